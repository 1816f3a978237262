#!/usr/bin/env bash
# The live show full screen against a 640 x 480 window, on X servers of 1920 x 1080 and
# 3840 x 2160 (Xvfb, Mesa's llvmpipe): each scene's frames per second both ways and the time
# that full screen adds to a frame. Plays the whole show four times (about twelve minutes);
# SECONDS_PLAYED=N plays only the first N seconds of each run.
#
#   bench/full_screen.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
played=${SECONDS_PLAYED:-}
scratch=$(mktemp -d)
server=
trap '[[ -n "$server" ]] && kill "$server" 2>/dev/null; rm -rf "$scratch"' EXIT

# Plays the show on the display with the options, then prints its --stats table.
play() {
  local display=$1
  shift
  local out="$scratch/stats.txt"
  DISPLAY=$display SDL_VIDEODRIVER=x11 XDG_RUNTIME_DIR="$scratch" \
    "$build/morvane" --silent --stats "$@" >"$out" 2>/dev/null &
  local show=$!
  if [[ -n "$played" ]]; then
    sleep "$played"
    DISPLAY=$display xdotool search --name "Morvane" key Escape >/dev/null 2>&1 || true
  fi
  wait "$show"
  cat "$out"
}

for size in 1920x1080 3840x2160; do
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" 2>/dev/null &
  server=$!
  while [[ ! -s "$scratch/display" ]]; do sleep 0.1; done
  display=":$(cat "$scratch/display")"
  play "$display" --windowed >"$scratch/windowed.txt"
  play "$display" >"$scratch/full.txt"
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=
  rm -f "$scratch/display"
  echo "  screen $size: frames per second in a 640 x 480 window, full screen, and the time full screen adds to a frame"
  awk 'FNR == 1 { file++ }
       $1 == "whole" || $2 ~ /^[0-9]+$/ {
         name = ($1 == "whole") ? "whole show" : $1
         fps[file, name] = ($1 == "whole") ? $4 : $3
         if (file == 1) order[++n] = name
       }
       END {
         for (i = 1; i <= n; i++) {
           s = order[i]; w = fps[1, s]; f = fps[2, s]
           if (w > 0 && f > 0) printf "    %-12s %8.1f %8.1f fps   %+6.2f ms\n", s, w, f, 1000 / f - 1000 / w
         }
       }' "$scratch/windowed.txt" "$scratch/full.txt"
done
