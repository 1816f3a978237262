#!/usr/bin/env bash
# The tests that meet real servers and real windows (PulseAudio, PipeWire, X, Wayland), run
# several rounds on a busy machine, as a user's or a developer's machine is: BUSY processes that
# spin, and a build of the project at the lowest priority beside them, started again as it ends.
# Each round's result is printed; a failed round's output is kept in the build folder.
#
#   tests/scripts/under_load.sh [BUILD_DIR]     ROUNDS=5 BUSY=8 by default
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-5}
busy=${BUSY:-8}
filter='SoundServerTest.*:LiveWindowTest.*:X11WindowTest.*:WaylandWindowTest.*'
work=$(mktemp -d)

# Each load in a process group of its own, so that the build's compilers end with it.
groups=()
cleanup() {
  for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for ((i = 0; i < busy; i++)); do
  setsid bash -c 'while :; do :; done' &
  groups+=($!)
done
setsid bash -c '
  while :; do
    rm -rf "$1"
    nice -n 19 cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=OFF \
      -DMORVANE_BUILD_BENCH=OFF >/dev/null 2>&1 &&
      nice -n 19 cmake --build "$1" -j"$(nproc)" >/dev/null 2>&1 || true
  done' build-loop "$work/build" &
groups+=($!)

passed=0
for ((round = 1; round <= rounds; round++)); do
  log="$build/under-load-round-$round.txt"
  start=$SECONDS
  if SDL_VIDEODRIVER=offscreen "$build/tests/morvane_tests" --gtest_filter="$filter" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "round $round: passed in $((SECONDS - start)) s (load $(cut -d' ' -f1 /proc/loadavg))"
    rm -f "$log"
  else
    echo "round $round: FAILED in $((SECONDS - start)) s; the output is in $log"
    grep -E '^\[  FAILED  \] [A-Za-z]' "$log" | sort -u | sed 's/^/    /' || true
  fi
done
echo "$passed of $rounds rounds passed with $busy busy processes and a low-priority build"
((passed == rounds))
