#!/usr/bin/env bash
# Builds the libFuzzer programs with clang in build-fuzz/, makes their seed corpora, and runs
# each target for a fixed time on a copy of its seeds. Prints one row per target; exits non-zero
# when any run found a crash, a leak, a timeout or ran out of memory (the input that did it is
# kept under build-fuzz/findings/<target>/).
#
#   scripts/fuzz.sh [seconds per target]     (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds per target]" >&2
  exit 2
fi
targets=(mesh heightmap bmp jpeg mp3)
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANE_BUILD_FUZZ=ON -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j2

rm -rf "$build/seeds" "$build/corpus" "$build/findings" "$build/logs"
mkdir -p "$build/corpus" "$build/findings" "$build/logs"
"$build/fuzz/fuzz_seeds" "$build/seeds"

# Leaks are findings too; a finding stops the run at once with its input saved.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

classify() {  # exit status, log
  local status=$1 log=$2
  if ((status == 0)); then echo ok; return; fi
  if grep -q "ERROR: LeakSanitizer" "$log"; then echo leak
  elif grep -q "ERROR: libFuzzer: timeout" "$log"; then echo timeout
  elif grep -q "out-of-memory" "$log"; then echo out-of-memory
  else echo crash
  fi
}

stat_of() {  # name, log
  sed -n "s/^stat::$1: *//p" "$2" | tail -n 1
}

# Runs one target for its time; its exit status goes beside its log.
fuzz_one() {  # name
  local name=$1 status=0
  local work="$build/corpus/$name" log="$build/logs/$name.log"
  mkdir -p "$build/findings/$name"
  cp -r "$build/seeds/$name" "$work"  # the seeds stay as made; the run grows its own copy
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name/" "$work" >"$log" 2>&1 ||
    status=$?
  echo "$status" >"$build/logs/$name.status"
}

# One target a core at a time: each still gets its whole time.
at_once=$(nproc)
for name in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= at_once)); do wait -n || true; done
  echo "fuzz: $name for ${seconds} s"
  fuzz_one "$name" &
done
wait

rows=()
failed=0
for name in "${targets[@]}"; do
  work="$build/corpus/$name"
  log="$build/logs/$name.log"
  result=$(classify "$(cat "$build/logs/$name.status")" "$log")
  if [[ "$result" != ok ]]; then
    failed=1
    echo "fuzz: $name: $result; the end of $log:" >&2
    tail -n 40 "$log" >&2
  fi
  executions=$(stat_of number_of_executed_units "$log")
  rate=$(stat_of average_exec_per_sec "$log")
  files=$(find "$work" -type f | wc -l)
  rows+=("$(printf '%-10s %12s %8s %8s  %s' "$name" "${executions:--}" "${rate:--}" "$files" \
    "$result")")
done

echo
printf '%-10s %12s %8s %8s  %s\n' target executions exec/s corpus result
printf '%s\n' "${rows[@]}"
exit "$failed"
