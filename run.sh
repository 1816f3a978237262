#!/usr/bin/env bash
# Installs what the project needs, builds it and plays the show; without a display, captures it
# to morvane.mp4. Options go to the program (./run.sh --windowed, ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"

# Quiet unless something is wrong: the build's output is kept in a log, shown only on failure.
./scripts/install-deps.sh --quiet
log=build/run-build.log
if [[ ! -x build/morvane ]]; then
  echo "Building Morvane and generating its data (the first time takes a few minutes)..."
fi
mkdir -p build
# Only what the show needs: the program and its data, not the tests and benchmarks.
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release &&
       cmake --build build -j"$(nproc)" --target morvane data; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "run.sh: the build failed; the whole log is in $log" >&2
  exit 1
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  # Nowhere to show it: make the show a video file instead, with its music.
  echo "No display was found, so the show is captured to a video file instead (a few minutes)."
  build/morvane --capture morvane.mp4 "$@"
  cat <<MSG
The show is in $(pwd)/morvane.mp4 (H.264 with its music). Play it with any video player,
for example: mpv morvane.mp4, ffplay morvane.mp4 or vlc morvane.mp4.
Other ways without a display: build/morvane --frames DIR (one PNG per frame), build/morvane --help.
MSG
  exit 0
fi
exec build/morvane "$@"
