#!/usr/bin/env bash
# Start-up to the first frame at four render sizes: the program run five times at each, writing
# one frame (--frames, --to 0), and the median, least and most of what --stats reports. Above
# 640 x 480 the textures come from the high-resolution set (Data/hd), at three times the asked
# size for 1440 x 1080 and 1920 x 1440 and four times for 2880 x 2160. Expects a Release build in
# build/ (bench/run.sh makes one); a few seconds per size.
#
#   bench/startup_sizes.sh [PROGRAM]     (default: build/morvane)
set -euo pipefail
program=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
program=${program:-build/morvane}
export SDL_VIDEODRIVER=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
runs=5

printf '  %-10s %10s %10s %10s\n' size "median ms" "least ms" "most ms"
for size in 640x480 1440x1080 1920x1440 2880x2160; do
  for ((run = 1; run <= runs; ++run)); do
    "$program" --frames "$scratch/frames" --to 0 --stats --resolution "$size" 2>/dev/null |
      awk '/start-up to the first frame/ { print $(NF - 1) }'
    rm -rf "$scratch/frames"
  done | sort -n | awk -v size="$size" '{ v[NR] = $1 } END {
    printf "  %-10s %10d %10d %10d\n", size, v[int((NR + 1) / 2)], v[1], v[NR] }'
done
