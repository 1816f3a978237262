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

./scripts/install-deps.sh --tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=ON -DMORVANE_BUILD_BENCH=ON
cmake --build build -j"$(nproc)"

# No display is needed: windows open on SDL's off-screen driver (Mesa's software OpenGL).
(cd build && SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300)

if $full; then
  # The golden frames again on a second OpenGL driver, Mesa's Zink (tests/CMakeLists.txt).
  (cd build && ctest -C Zink -L zink --no-tests=error --output-on-failure -j"$(nproc)" \
    --timeout 300)
  ./scripts/package-test.sh build
  ./scripts/web-test.sh
  # The sanitizer build (the tests, then two seconds of each scene) and a short fuzz of each
  # loader; both scripts work from the repository's root.
  ./scripts/sanitize.sh
  ./scripts/fuzz.sh 30
fi
