#!/usr/bin/env bash
# Captures the whole show to video at four render sizes, one after the other in one run, and
# prints for each its wall time, that time as a share of the show's 171.5 s and of the
# 640 x 480 capture's, and the program's peak resident memory (from --stats; ffmpeg is a
# process of its own). Expects a Release build in build/ (bench/run.sh makes one). About half
# an hour on two cores; run it on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
show_seconds=171.5

printf '  %-22s %10s %12s %12s %10s\n' size "wall s" "x real time" "x 640x480" "peak RSS"
base=""
for size in "640x480 0" "1280x960 0" "1920x1440 0" "1920x1440 4"; do
  read -r resolution samples <<<"$size"
  start=$(date +%s.%N)
  build/morvane --capture "$scratch/show.mp4" --resolution "$resolution" --msaa "$samples" \
    --stats 2>/dev/null >"$scratch/stats.txt"
  end=$(date +%s.%N)
  wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }')
  base=${base:-$wall}
  peak=$(awk '/peak resident memory/ { print $(NF - 1), $NF }' "$scratch/stats.txt")
  awk -v name="$resolution, msaa $samples" -v wall="$wall" -v base="$base" -v show="$show_seconds" \
      -v peak="$peak" 'BEGIN {
    printf "  %-22s %10.1f %12.2f %12.2f %10s\n", name, wall, wall / show, wall / base, peak }'
done
