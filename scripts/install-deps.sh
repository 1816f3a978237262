#!/usr/bin/env bash
# Installs the Debian packages Morvane needs, in three sets: what building and playing the show
# need (always), the test tools (--tests: GoogleTest, Google Benchmark, Xvfb, PulseAudio and
# PipeWire, the package checkers, clang's sanitizers and fuzzer), and the web build's tools
# (--web: emscripten, Node.js, and the browsers its checks run in, Chromium and Firefox, the
# latter in a window on Xvfb with a PulseAudio server: large, and needed by nobody who only plays
# the show).
# Packages already present are skipped, so a second run takes seconds. --quiet says nothing when there is nothing
# to install; --list prints the chosen packages, one a line, and installs nothing.
#
#   scripts/install-deps.sh [--quiet] [--tests] [--web] [--list]
set -euo pipefail
quiet=false
tests=false
web=false
list=false
for option in "$@"; do
  case "$option" in
    --quiet) quiet=true ;;
    --tests) tests=true ;;
    --web) web=true ;;
    --list) list=true ;;
    *) echo "usage: scripts/install-deps.sh [--quiet] [--tests] [--web] [--list]" >&2; exit 2 ;;
  esac
done

# Building the program and its data, and playing it: on a screen through GLX or EGL on Mesa, or
# without one as a video through ffmpeg.
play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libjpeg62-turbo-dev libmpg123-dev libmp3lame-dev libpng-dev
  libfreetype-dev fonts-dejavu-core
  libcli11-dev
  ffmpeg
)
test_packages=(
  lame
  xvfb openbox xdotool
  mesa-vulkan-drivers
  libgtest-dev libgmock-dev libbenchmark-dev
  lintian desktop-file-utils appstream man-db file dpkg-dev
  pulseaudio pulseaudio-utils libpulse-dev
  pipewire pipewire-bin pipewire-pulse wireplumber dbus-daemon
  clang libclang-rt-14-dev llvm
  weston
)
web_packages=(emscripten chromium firefox-esr xvfb pulseaudio nodejs)

packages=("${play_packages[@]}")
$tests && packages+=("${test_packages[@]}")
$web && packages+=("${web_packages[@]}")
if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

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
