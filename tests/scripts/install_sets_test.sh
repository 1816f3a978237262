#!/usr/bin/env bash
# ./run.sh installs only what building and playing need: no package of the test or web sets
# (test frameworks, servers, checkers, compilers of other kinds, browsers) is in the play set.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps="$root/scripts/install-deps.sh"

play=$("$deps" --list)
all=$("$deps" --list --tests --web)
extra=$(comm -13 <(sort <<<"$play") <(sort -u <<<"$all"))
[[ -n "$extra" ]] || { echo "FAIL: the test and web sets add nothing"; exit 1; }

status=0
for tool in gtest gmock benchmark xvfb openbox xdotool weston mesa-vulkan pulseaudio pipewire \
            wireplumber lintian appstream \
            clang llvm emscripten chromium nodejs; do
  if grep -q -- "$tool" <<<"$play"; then
    echo "FAIL: the play set installs $(grep -- "$tool" <<<"$play" | tr '\n' ' ')"
    status=1
  fi
done
((status == 0)) && echo "ok: the play set ($(wc -l <<<"$play") packages) holds no test or web tool"
exit $status
