#!/usr/bin/env bash
# Passes when Mesa's Zink is what draws for the program in this environment, as the program itself
# reports it. The golden frames under Zink must not pass on llvmpipe: without a Vulkan driver,
# or when Zink fails to load, Mesa may fall back to it or to no OpenGL at all.
#
#   tests/scripts/zink_renderer_test.sh <program>
set -uo pipefail
program="${1:?usage: zink_renderer_test.sh <program>}"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

report=$("$program" --version 2>"$errors")
status=$?
renderer=$(sed -n 's/^OpenGL: //p' <<<"$report")
if ((status != 0)) || [[ "$renderer" != zink* ]]; then
  echo "FAIL: the OpenGL renderer is '${renderer:-not reported}', not Zink" \
       "(Zink needs Vulkan's lavapipe: the package mesa-vulkan-drivers)" >&2
  ((status != 0)) && echo "$program --version ended with status $status" >&2
  cat "$errors" >&2
  exit 1
fi
echo "ok: OpenGL: $renderer"
