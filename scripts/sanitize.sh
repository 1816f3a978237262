#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/, runs the unit tests, then plays two seconds of every scene off-screen.
# Any report from our own code fails the script. Leaks inside the system's graphics stack
# (Mesa, LLVM, SDL's video and the libraries under them) are suppressed by scripts/lsan.supp;
# nothing of ours may be listed there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build-sanitize

sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# -O1 and line tables: what the sanitizers' reports need (file and line of every frame), in
# half the compile time of -O2 with full debug information.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DMORVANE_BUILD_TESTS=ON -DMORVANE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j2

# SDL unloads the GL stack (libEGL, Mesa's driver, LLVM under it) when it quits. What those
# libraries still held then has lost its roots, and LeakSanitizer reports it with frames it can
# no longer name, so no suppression can match. A dlclose that keeps every library mapped until
# exit leaves their memory reachable, and anything they do leak traceable to them.
keep_loaded="$root/$build/keep_libraries_loaded.so"
echo 'int dlclose(void* library) { (void)library; return 0; }' |
  cc -x c -shared -fPIC -o "$keep_loaded" -
export LD_PRELOAD="$keep_loaded"

# Tests and the program inherit these; the suppressions path must be absolute because some
# tests run the program from another directory. The preload comes before the sanitizer runtime,
# which is harmless as it replaces nothing the runtime intercepts.
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen

# Two tests are left out. The soak asserts that resident memory stays flat over five whole
# shows, and AddressSanitizer's quarantine holds on to freed memory by design (leaks are
# LeakSanitizer's to find, here in every other test). The sound-server tests run the show
# through PulseAudio, whose client library SDL loads and unloads: now and then it leaves blocks
# of its own at exit that LeakSanitizer reports with frames no one can name (the normal build
# runs them).
excluded='^(SoakTest|SoundServerTest)\.'
echo "sanitize: unit tests"
failed=0
# LeakSanitizer's own tracer sometimes crashes as it checks a process's exit ("Tracer caught
# signal 11" in ScanRangeForPointers, "LeakSanitizer has encountered a fatal error"), the test's
# or that of a program it runs, which then fails the test: which one depends on the memory
# layout, down to the length of the program's path. Such a test is run once more without the
# leak check (its programs inherit that), keeping every other check; any other failure stays a
# failure, and a leak found in our code is reported as "detected memory leaks", not as this
# fatal error.
rerun_failed() {
  local status=0 number command output
  while IFS=: read -r number _; do
    # The same exclusion as the run: ctest numbers the tests it selects.
    command=$(cd "$build" && ctest -N -V -E "$excluded" -I "$number,$number" |
      sed -n 's/^[0-9]*: Test command: //p')
    output=$(cd "$build/tests" && eval "timeout 600 $command" 2>&1) && continue
    if grep -q 'LeakSanitizer has encountered a fatal error' <<<"$output" &&
       ! grep -q 'LeakSanitizer: detected memory leaks' <<<"$output"; then
      echo "sanitize: LeakSanitizer failed itself; run again without the leak check: $command"
      (cd "$build/tests" && ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" eval "$command" >/dev/null) ||
        { echo "sanitize: and it fails without the leak check too" >&2; status=1; }
    else
      echo "$output" | tail -n 40 >&2
      status=1
    fi
  done < "$build/Testing/Temporary/LastTestsFailed.log"
  return $status
}
(cd "$build" && ctest --output-on-failure -j2 --timeout 600 -E "$excluded") ||
  rerun_failed || failed=1

# One start inside each of the seven scenes (the timeline's windows): Schtar, Stekelz, Polez,
# Zwart en Wit, Test, Velmo, Marble.
starts=(1 15 62 76 103 130 144)
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
for start in "${starts[@]}"; do
  log="$frames/morvane-$start.log"
  echo "sanitize: morvane --frames --from $start --to $((start + 2)) --fps 10"
  status=0
  "$build/morvane" --frames "$frames/$start" --from "$start" --to "$((start + 2))" --fps 10 \
    >"$log" 2>&1 || status=$?
  if ((status != 0)) || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log"; then
    failed=1
    echo "sanitize: the run from $start s failed (status $status):" >&2
    cat "$log" >&2
  fi
  pictures=$(find "$frames/$start" -name '*.png' | wc -l)
  if ((pictures == 0)); then
    failed=1
    echo "sanitize: the run from $start s wrote no frame" >&2
  fi
done
if ((failed)); then
  echo "sanitize: FAILED" >&2
  exit 1
fi
echo "sanitize: every test and every scene ran clean"
