#!/usr/bin/env bash
# Makes docs/render-sizes.png for the README: the same crop of one frame, drawn at 640 x 480
# and enlarged three times (left), and drawn at 1920 x 1440 with 4x multisampling (right).
# Usage: scripts/readme-picture.sh [build dir] [second of the show]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
seconds="${2:-150.0}"
# The crop, in pixels of the 640 x 480 frame.
x=220 y=170 width=200 height=150

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen
render() {
  "$build/morvane" --frames "$work/$1" --from "$seconds" --to "$seconds" --fps 10 "${@:2}" \
    >/dev/null 2>&1
}
render small
render large --resolution 1920x1440 --msaa 4

ffmpeg -v error -y -i "$work"/small/*.png -i "$work"/large/*.png -filter_complex "
  [0]crop=$width:$height:$x:$y,scale=iw*3:ih*3:flags=neighbor,pad=iw+8:ih:0:0:white[left];
  [1]crop=$((width * 3)):$((height * 3)):$((x * 3)):$((y * 3))[right];
  [left][right]hstack" docs/render-sizes.png
echo "docs/render-sizes.png: $seconds s, 640 x 480 enlarged (left), 1920 x 1440 (right)"
