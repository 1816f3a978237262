#!/usr/bin/env bash
# The web build, made from a clean tree, checked in headless Chromium and in Firefox (in a window
# on an X display of its own) against the desktop's frames, and on a phone in Chromium's mobile
# emulation (tests/web/web_test.mjs). Needs the desktop build in build/ (./test.sh makes it).
#
#   scripts/web-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

rm -rf build-web
./scripts/web.sh --build-only
# playwright-core drives the machine's own Chromium, puppeteer-core its Firefox (WebDriver BiDi);
# pngjs reads the pictures.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/web_test.mjs --site build-web/site --golden tests/golden --native build/morvane
