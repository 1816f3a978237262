#!/usr/bin/env bash
# The generated data: how long datagen takes to write all of Data/ (the high-resolution set
# included), how much it holds on disk, and what the set costs a 1920 x 1440 capture in
# start-up time and peak memory. Expects a Release build in build/ (bench/run.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

start=$(date +%s.%N)
build/tools/datagen/datagen --out "$scratch/Data" >/dev/null
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "  datagen, all of Data/: %.1f s\n", e - s }'
printf '  on disk: Data/ %s without hd/, Data/hd/ %s\n' \
  "$(find "$scratch/Data" -maxdepth 1 -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.1f MB", s / 1e6 }')" \
  "$(find "$scratch/Data/hd" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.1f MB", s / 1e6 }')"

# The same ten seconds of capture from a program copy with the set and one without.
for set in with without; do
  mkdir -p "$scratch/$set"
  cp build/morvane "$scratch/$set/"
  cp -r "$scratch/Data" "$scratch/$set/Data"
  [ "$set" = without ] && rm -r "$scratch/$set/Data/hd"
  "$scratch/$set/morvane" --capture "$scratch/$set/show.mp4" --to 10 --resolution 1920x1440 \
    --stats 2>/dev/null | awk -v set="$set" '
      /start-up to the first frame/ { startup = $(NF - 1) " " $NF }
      /peak resident memory/ { peak = $(NF - 1) " " $NF }
      END { printf "  1920x1440 capture %-7s the set: start-up %s, peak memory %s\n", set, startup, peak }'
done
