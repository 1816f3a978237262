#!/usr/bin/env bash
# Frame times while the textures are made, live: the show plays off-screen and silent for its
# first 16 seconds at four render sizes, logging each frame's monotonic time and music position
# (MORVANE_POSITION_LOG). Above 640 x 480 the larger pictures of the later scenes are made in the
# background and become textures one a frame during the first seconds; this prints, per size, the
# median frame time, the longest frame in the first 13 seconds (while that happens) and the
# longest frame around the first change of scene (Schtar to Stekelz at 13.65 s, from 0.5 s before
# to 1.5 s after). Expects a Release build in build/; about a minute and a half.
#
#   bench/texture_hitches.sh [PROGRAM]     (default: build/morvane)
set -euo pipefail
program=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
program=${program:-build/morvane}
export SDL_VIDEODRIVER=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
play_seconds=16
bytes_per_second=176400  # the music's 44100 Hz, two channels of 16 bits
scene_change=13.65

printf '  %-10s %10s %16s %22s\n' size "median ms" "longest 0-13 s" "longest at 13.65 s"
for size in 640x480 1440x1080 1920x1440 2880x2160; do
  MORVANE_POSITION_LOG="$scratch/positions" timeout -s INT "$play_seconds" \
    "$program" --silent --windowed --resolution "$size" >/dev/null 2>&1 || true
  # Each frame's time, then the longest ones in the two windows.
  awk -v rate="$bytes_per_second" -v change="$scene_change" '
    NR > 1 {
      ms = ($1 - last) / 1e6; music = $2 / rate
      print ms > "/dev/stderr"
      if (music < 13 && ms > early) early = ms
      if (music > change - 0.5 && music < change + 1.5 && ms > around) around = ms
    }
    { last = $1 }
    END { print early, around }' "$scratch/positions" 2>"$scratch/frames" >"$scratch/longest"
  median=$(sort -n "$scratch/frames" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  read -r early around <"$scratch/longest"
  printf '  %-10s %10.1f %16.1f %22.1f\n' "$size" "$median" "$early" "$around"
done
