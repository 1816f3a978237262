#!/usr/bin/env bash
# The web build's figures: what a visitor downloads (as served, and gzip-compressed as a server
# would send it; goal: under 12 MB compressed), and in headless Chromium on SwiftShader (a
# software GPU: any real one is far faster) the time to the Play button and from Play to the
# first frame, frames per second over the whole show, and the page's memory.
#
#   bench/web.sh      (after scripts/web.sh --build-only and a desktop build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/site

total=0
compressed=0
for file in index.html page.js page.css morvane.js morvane.wasm morvane.data; do
  size=$(stat -c %s "$site/$file")
  packed=$(gzip -9c "$site/$file" | wc -c)
  printf "  %-13s %10d bytes, %10d compressed\n" "$file" "$size" "$packed"
  total=$((total + size))
  compressed=$((compressed + packed))
done
awk -v t="$total" -v c="$compressed" \
  'BEGIN { printf "  the whole download: %.2f MB, %.2f MB compressed\n", t / 1e6, c / 1e6 }'
# Fetched besides only for a canvas above 640 x 480 on a GPU (or ?hires=1).
echo "  and, on large screens with a GPU, the high-resolution textures:"
for file in hires.js morvane-hires.data; do
  printf "  %-18s %10d bytes, %10d compressed\n" "$file" "$(stat -c %s "$site/$file")" \
    "$(gzip -9c "$site/$file" | wc -c)"
done

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/web_test.mjs --site "$site" --golden tests/golden --native build/morvane \
  --only live | sed -n '/^figures:/,$p' | sed 's/^/  /'
