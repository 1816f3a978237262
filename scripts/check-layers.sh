#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder its layer may not use (src/layers.txt
# says which it may). Prints every such include as file:line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0
while IFS=: read -r layer allowed; do
  [[ -z "$layer" || "$layer" == \#* ]] && continue
  allowed=" $layer $allowed "
  while IFS= read -r hit; do
    folder=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$hit")
    if [[ "$allowed" != *" $folder "* ]]; then
      echo "layering: ${hit%%:#*} includes $folder/, which $layer/ may not use" >&2
      status=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$root/src/$layer" | sed "s|^$root/||" || true)
done < "$root/src/layers.txt"
exit $status
