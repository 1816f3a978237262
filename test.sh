#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

# No display is needed: windows open on SDL's off-screen driver (Mesa's software OpenGL).
cd build
SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300

# The sanitizer build (the tests, then two seconds of each scene) and a short fuzz of each
# loader; both scripts work from the repository's root.
../scripts/sanitize.sh
../scripts/fuzz.sh 30
