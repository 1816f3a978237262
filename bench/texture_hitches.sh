#!/usr/bin/env bash
# Frame times while the textures are made, live: the show plays off-screen and silent for 20 s
# from the program's start at four render sizes, logging when each frame starts and at what
# music position (MORVANE_POSITION_LOG). Above 640 x 480 the larger pictures of the later scenes are
# made in the background after the first frame and become textures one a frame. Printed per
# size, in milliseconds: the mean and the longest frame of the first scene's first 13 seconds
# (while that happens), then, at the first change of scene (Schtar to Stekelz at 13.65 s), the
# new scene's first frame beside its mean over the next two seconds (a mean: on a software
# rasteriser short and long frames alternate). Expects a Release build in build/; under two
# minutes.
#
#   bench/texture_hitches.sh [PROGRAM]     (default: build/morvane)
set -euo pipefail
program=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
program=${program:-build/morvane}
export SDL_VIDEODRIVER=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
play_seconds=20  # from the start of the program: the music starts with the first frame
bytes_per_second=176400  # the music's 44100 Hz, two channels of 16 bits
scene_change=13.65

mean() { awk '{ sum += $1 } END { printf "%.1f", NR ? sum / NR : 0 }' "$1"; }

printf '  %-10s %12s %15s %16s %15s\n' size "mean 0-13 s" "longest 0-13 s" "Stekelz's first" "Stekelz's mean"
for size in 640x480 1440x1080 1920x1440 2880x2160; do
  MORVANE_POSITION_LOG="$scratch/positions" timeout -s INT "$play_seconds" \
    "$program" --silent --windowed --resolution "$size" >/dev/null 2>&1 || true
  # A frame lasts from its line to the next; it belongs to the music time of its own line.
  awk -v rate="$bytes_per_second" -v change="$scene_change" -v dir="$scratch" '
    NR > 1 {
      ms = ($1 - start) / 1e6
      if (music < 13) { print ms > (dir "/early"); if (ms > longest) longest = ms }
      if (music >= change && !first) first = ms
      else if (music >= change && music < change + 2) print ms > (dir "/later")
    }
    { start = $1; music = $2 / rate }
    END { printf "%.1f %.1f\n", longest, first > (dir "/summary") }' "$scratch/positions"
  read -r longest first <"$scratch/summary"
  printf '  %-10s %12s %15s %16s %15s\n' "$size" "$(mean "$scratch/early")" "$longest" "$first" \
    "$(mean "$scratch/later")"
  rm -f "$scratch/early" "$scratch/later" "$scratch/summary"
done
