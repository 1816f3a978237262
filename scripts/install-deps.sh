#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Morvane; with --web, also what
# the web build and its browser checks need (emscripten, Chromium, Node.js: large, and needed
# by nobody who only plays the show). Packages already present are skipped, so a second run
# takes seconds. --quiet says nothing when there is nothing to install.
set -euo pipefail
quiet=false
web=false
for option in "$@"; do
  case "$option" in
    --quiet) quiet=true ;;
    --web) web=true ;;
    *) echo "usage: scripts/install-deps.sh [--quiet] [--web]" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libepoxy-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libjpeg62-turbo-dev libmpg123-dev libmp3lame-dev libpng-dev
  libfreetype-dev fonts-dejavu-core
  ffmpeg lame
  xvfb openbox xdotool libglx-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev
  lintian desktop-file-utils appstream man-db file dpkg-dev
  pulseaudio pulseaudio-utils libpulse-dev
  clang libclang-rt-14-dev llvm
)
$web && packages+=(emscripten chromium nodejs)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  $quiet || echo "install-deps: every package is already installed"
  exit 0
fi

sudo=""
if ((EUID != 0)); then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
