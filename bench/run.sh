#!/usr/bin/env bash
# Builds Release and measures the show: the micro-benchmarks, the start-up time, the whole show
# played live off-screen (--stats) and captured to video, as one report on standard output.
# Takes about an hour; run it on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --tests >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

export SDL_VIDEODRIVER=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
show_seconds=171.5

echo "== Micro-benchmarks (items are vertices, nodes searched for the puzzle, or texels)"
build/bench/morvane_bench --benchmark_color=false \
    --benchmark_filter='VertexPipeline|VertexNormals|MeshObjectRenderCpuSide|RippleStretch|TestBlobPoint|ChooseMove|EmptyFrame|PictureScale|ResampleTriangle' \
    2>/dev/null | grep -E '^(BM_|Benchmark|-)' | sed 's/^/  /'

echo
echo "== Start-up to the first frame at four render sizes (5 runs each, from main)"
bench/startup_sizes.sh

echo
echo "== Frame times (ms) while the larger textures are made, live, the first 20 s"
bench/texture_hitches.sh

echo
echo "== The whole show, live off-screen (--silent --windowed --stats)"
build/morvane --silent --windowed --stats 2>/dev/null | sed 's/^/  /'

echo
echo "== Full screen against a 640 x 480 window, live on X servers of two sizes (Xvfb, llvmpipe)"
bench/full_screen.sh build

echo
echo "== Capture of the whole show to video (60 fps, 640 x 480, with music)"
start=$(date +%s.%N)
build/morvane --capture "$scratch/show.mp4" --stats 2>/dev/null > "$scratch/capture.txt"
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v show="$show_seconds" 'BEGIN {
    printf "  %.1f s of wall time = %.2f x real time\n", e - s, (e - s) / show }'
sed 's/^/  /' "$scratch/capture.txt"

echo
echo "== Capture of the whole show at four render sizes"
bench/render_sizes.sh

echo
echo "== The generated data and the high-resolution set"
bench/data.sh

echo
echo "== Picture against sound, and the breaks in it, through each sound server (20 s each): the"
echo "   show, then pacat playing the soundtrack as the control; idle, then with 8 busy processes"
for server in pulseaudio pipewire pipewire-pulse; do
  for player in show reference; do
    for busy in 0 8; do
      echo "  -- $server, $player, $busy busy"
      SERVER=$server PLAYER=$player BUSY=$busy bench/av_sync.sh build | sed 's/^/  /'
    done
  done
done

echo
echo "== The web build: download, start and frames per second in headless Chromium"
scripts/web.sh --build-only
bench/web.sh
