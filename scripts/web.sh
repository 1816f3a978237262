#!/usr/bin/env bash
# Builds the show for the web and serves it on this machine, printing the address to open.
#
#   scripts/web.sh [--port N]     build (the first time takes a few minutes), then serve
#   scripts/web.sh --build-only   build into build-web/site and stop
#
# The data comes from the desktop build (build/Data); the page, morvane.js, morvane.wasm,
# morvane.data and the high-resolution package morvane-hires.data end up in build-web/site, which
# any static web server can serve as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8640
serve=true
while (($#)); do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --build-only) serve=false; shift ;;
    *) echo "usage: scripts/web.sh [--port N | --build-only]" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh --quiet --web
log=build-web/build.log
mkdir -p build build-web
# Debian's emscripten finds its JavaScript modules through Node's global folder.
export NODE_PATH=/usr/share/nodejs
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release &&
       cmake --build build -j"$(nproc)" --target data &&
       emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
         -DMORVANE_DATA_DIR="$(pwd)/build/Data" &&
       cmake --build build-web -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "web.sh: the build failed; the whole log is in $log" >&2
  exit 1
fi
$serve || exit 0

echo "Morvane is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
