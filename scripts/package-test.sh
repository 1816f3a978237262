#!/usr/bin/env bash
# The release as a user gets it, from a Release build tree: installed into a temporary prefix,
# as the Debian package (dpkg -i, then removed) and as the unpacked archive. Each copy runs from
# another working directory: --version, and two seconds of the show to frames. The menu entry,
# the AppStream file and the manual page are checked, and lintian must find no error.
#
#   scripts/package-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen

sudo=""
((EUID == 0)) || sudo="sudo"

fail() {
  echo "package-test: $*" >&2
  exit 1
}

# --version and two seconds of frames, from a working directory of its own.
check_program() {
  local program=$1 name=$2
  local elsewhere="$work/elsewhere-$name"
  mkdir -p "$elsewhere"
  (cd "$elsewhere" && "$program" --version) | grep -q '^Morvane ' ||
    fail "$name: --version did not name the program"
  (cd "$elsewhere" && "$program" --frames "$elsewhere/frames" --to 2 2>/dev/null) ||
    fail "$name: two seconds of frames failed"
  local frames
  frames=$(find "$elsewhere/frames" -name 'frame_*.png' | wc -l)
  ((frames == 121)) || fail "$name: $frames frames instead of 121"
  echo "package-test: $name runs from another directory ($frames frames)"
}

# The menu entry, the AppStream file and the manual page of an installed tree.
check_files() {
  local share=$1 name=$2
  desktop-file-validate "$share/applications/org.morvane.morvane.desktop" ||
    fail "$name: the desktop entry does not validate"
  appstreamcli validate --no-net --pedantic "$share/metainfo/org.morvane.morvane.metainfo.xml" \
    >"$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt"; fail "$name: metainfo"; }
  # Pedantic notes do not fail the validation; this one names the id itself.
  ! grep -q 'cid-contains-uppercase-letter' "$work/appstream.txt" ||
    fail "$name: the AppStream id has capitals"
  local warnings
  warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man6/morvane.6.gz" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "$name: the manual page has warnings: $warnings"
  MANWIDTH=80 man -l "$share/man/man6/morvane.6.gz" 2>/dev/null | grep -q -- '--resolution' ||
    fail "$name: the manual page does not show"
  for size in 16 32 48 256; do
    [[ -s "$share/icons/hicolor/${size}x${size}/apps/org.morvane.morvane.png" ]] ||
      fail "$name: no ${size}x${size} icon"
  done
}

echo "package-test: cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_files "$work/prefix/share" prefix
check_program "$work/prefix/bin/morvane" prefix

echo "package-test: making the packages"
(cd "$build" && cpack -G "DEB;TGZ" >/dev/null)
deb=$(ls "$build"/morvane_*.deb)
archive=$(ls "$build"/morvane-*.tar.gz)

# The OpenGL the program loads at run time, and the drivers behind it, are asked for.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in libgl1 libegl1 libsdl2-2.0-0; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
for package in libgl1-mesa-dri libglx-mesa0 libegl-mesa0 ffmpeg; do
  [[ ", $recommends," == *", $package"[\ ,]* ]] || fail "Recommends lacks $package: $recommends"
done
echo "package-test: Depends: $depends"

lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
! grep -q '^E:' "$work/lintian.txt" || fail "lintian found errors"

echo "package-test: dpkg -i $(basename "$deb")"
$sudo dpkg -i "$deb" >/dev/null
dpkg -L morvane >"$work/installed.txt"
check_files /usr/share deb
check_program /usr/bin/morvane deb
$sudo dpkg --purge morvane >/dev/null
while read -r path; do
  [[ -d "$path" || ! -e "$path" ]] || fail "$path is left after removing the package"
done <"$work/installed.txt"
[[ ! -e /usr/share/morvane ]] || fail "/usr/share/morvane is left after removing the package"
echo "package-test: the package is gone without a trace"

echo "package-test: the archive $(basename "$archive")"
mkdir "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked"
check_program "$(ls -d "$work"/unpacked/morvane-*)/bin/morvane" archive
check_files "$(ls -d "$work"/unpacked/morvane-*)/share" archive
rm -rf "$work/unpacked"
echo "package-test: all good"
