#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test (a few minutes). With --full,
# then the release as a user gets it (installed, packaged, dpkg -i and removed), the web build in
# headless Chromium, the sanitizer build and a short fuzz of each loader as well (what CI runs).
#
#   ./test.sh [--full]
set -euo pipefail
cd "$(dirname "$0")"

full=false
case "${1:-}" in
  "") ;;
  --full) full=true ;;
  *)
    echo "usage: ./test.sh [--full]" >&2
    exit 2
    ;;
esac

# Each stage says how long it took, so that a slow one stands out in a long run's log.
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test.sh: $name took $((SECONDS - start)) s"
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=ON -DMORVANE_BUILD_BENCH=ON
  cmake --build build -j"$(nproc)"
}

# No display is needed: windows open on SDL's off-screen driver (Mesa's software OpenGL).
run_tests() {
  (cd build && SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300)
}

# The golden frames again on a second OpenGL driver, Mesa's Zink (tests/CMakeLists.txt).
run_zink_tests() {
  (cd build && ctest -C Zink -L zink --no-tests=error --output-on-failure -j"$(nproc)" \
    --timeout 300)
}

stage "installing packages" ./scripts/install-deps.sh --tests
stage "the build" build
stage "the tests" run_tests

if $full; then
  stage "the Zink tests" run_zink_tests
  stage "the package checks" ./scripts/package-test.sh build
  stage "the web checks" ./scripts/web-test.sh
  # The sanitizer build (the tests, then two seconds of each scene) and a short fuzz of each
  # loader; both scripts work from the repository's root.
  stage "the sanitizer run" ./scripts/sanitize.sh
  stage "fuzzing" ./scripts/fuzz.sh 30
fi
