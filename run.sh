#!/usr/bin/env bash
# Installs what the show needs, builds it and plays it; without a display, captures it to
# morvane.mp4. Options go to the program (./run.sh --windowed, ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"

# Only what building and playing need: the test tools come with ./test.sh.
./scripts/install-deps.sh --quiet

# Quiet unless something is wrong: the build's output is kept in a log, shown only on failure.
log=build/run-build.log
if [[ ! -x build/morvane ]]; then
  echo "Building Morvane and generating its data (the first time takes a few minutes)..."
fi
mkdir -p build
# Only what the show needs: the program and its data, not the tests and benchmarks.
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
         -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_BENCH=OFF &&
       cmake --build build -j"$(nproc)" --target show; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "run.sh: the build failed; the whole log is in $log" >&2
  exit 1
fi

has_display() {
  [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]]
}

# What the user asked for, when it needs no screen: the program as it is.
screen_only=()
for argument in "$@"; do
  case "$argument" in
    -h | --help | --version | --frames | --frames=* | --capture | --capture=*)
      exec build/morvane "$@" ;;
    --windowed | --vsync | --stats) screen_only+=("$argument") ;;
  esac
done
has_display && exec build/morvane "$@"

# Nowhere to show it: make the show a video file instead, with its music, keeping the options
# that apply to a video.
video=morvane.mp4
kept=()
for argument in "$@"; do
  case "$argument" in
    --windowed | --vsync | --stats) ;;
    *) kept+=("$argument") ;;
  esac
done
if ((${#screen_only[@]})); then
  echo "${screen_only[*]}: the live show needs a display, and none was found; capturing it to $video instead."
else
  echo "No display was found, so the show is captured to a video file instead (a few minutes)."
fi
status=0
build/morvane --capture "$video" ${kept[@]+"${kept[@]}"} || status=$?
if ((status != 0)) || [[ ! -s "$video" ]]; then
  exit $((status != 0 ? status : 1))
fi
cat <<MSG
The show is in $(pwd)/$video (H.264 with its music). Play it with any video player,
for example: mpv $video, ffplay $video or vlc $video.
Other ways without a display: build/morvane --frames DIR (one PNG per frame), build/morvane --help.
MSG
