#!/usr/bin/env bash
# Stores the SHA-256 of every file directly under <build dir>/Data as tests/golden/data.sha256,
# the list that tests/data_hashes_test.cpp holds the generated data to. Run it only after a
# deliberate change of the data, and say why in the commit.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
data="$(cd "${1:?usage: update-data-hashes.sh <build dir>}/Data" && pwd)"
cd "$data"
find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | xargs sha256sum > "$here/data.sha256"
echo "$(wc -l < "$here/data.sha256") files listed in $here/data.sha256"
