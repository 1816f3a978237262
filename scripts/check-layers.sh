#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder its layer may not use (src/layers.txt
# says which it may), or a file of tools/datagen one of src/ other than formats/. Prints every
# such include as file:line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0

# Every include of a header in a folder, under a directory: "file:line:#include "folder/...".
includes() { grep -rnE '^#include "[a-z_]+/' "$1" | sed "s|^$root/||" || true; }
included_folder() { sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$1"; }
refuse() {
  echo "layering: ${1%%:#*} includes $2/, which $3/ may not use" >&2
  status=1
}

while IFS=: read -r layer allowed; do
  [[ -z "$layer" || "$layer" == \#* ]] && continue
  allowed=" $layer $allowed "
  while IFS= read -r hit; do
    folder=$(included_folder "$hit")
    [[ "$allowed" == *" $folder "* ]] || refuse "$hit" "$folder" "$layer"
  done < <(includes "$root/src/$layer")
done < "$root/src/layers.txt"

while IFS= read -r hit; do
  folder=$(included_folder "$hit")
  if [[ -d "$root/src/$folder" && "$folder" != formats ]]; then
    refuse "$hit" "$folder" tools/datagen
  fi
done < <(includes "$root/tools/datagen")
exit $status
