#!/usr/bin/env bash
# ./run.sh as a new user meets it, with and without a display: which program line it runs and
# what it says. The installer, CMake and the program are stand-ins here, so that only the
# script's own decisions are under test; the program records its arguments and, for --capture,
# makes the file unless told to fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/tree/build" "$work/bin"
cp "$root/run.sh" "$work/tree/"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
cat >"$work/tree/build/morvane" <<'PROGRAM'
#!/usr/bin/env bash
printf '%s\n' "$*" >"$(dirname "$0")/arguments"
[[ -z "${FAKE_FAILS:-}" ]] || { echo "morvane: $FAKE_FAILS" >&2; exit 1; }
while (($#)); do
  [[ "$1" == --capture ]] && echo video >"$2"
  shift
done
exit 0
PROGRAM
chmod +x "$work/tree/run.sh" "$work/tree/scripts/install-deps.sh" "$work/bin/cmake" \
  "$work/tree/build/morvane"

failures=0
checks=0
# check NAME DISPLAY FAILS EXPECTED_STATUS EXPECTED_ARGUMENTS SAID NOT_SAID -- RUN.SH ARGUMENTS
check() {
  local name=$1 display=$2 fails=$3 want_status=$4 want_arguments=$5 said=$6 not_said=$7
  shift 8
  checks=$((checks + 1))
  rm -f "$work/tree/build/arguments" "$work/tree/morvane.mp4"
  local status=0 output
  output=$(cd "$work/tree" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    ${display:+DISPLAY=$display} ${fails:+FAKE_FAILS=$fails} PATH="$work/bin:$PATH" \
    ./run.sh "$@" 2>&1) || status=$?
  local arguments
  arguments=$(cat "$work/tree/build/arguments" 2>/dev/null || echo "(not run)")
  local problem=""
  ((status == want_status)) || problem+=" exit $status, not $want_status;"
  [[ "$arguments" == "$want_arguments" ]] || problem+=" ran 'morvane $arguments';"
  [[ -z "$said" || "$output" == *"$said"* ]] || problem+=" did not say '$said';"
  [[ -z "$not_said" || "$output" != *"$not_said"* ]] || problem+=" said '$not_said';"
  if [[ -n "$problem" ]]; then
    echo "FAIL $name:$problem"
    echo "$output" | sed 's/^/    | /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

shown="The show is in"
# name                        display fails status program arguments              said          not said
check "no display: a video"        "" "" 0 "--capture morvane.mp4"           "$shown"          "" --
check "no display: --help"         "" "" 0 "--help"                          ""                "$shown" -- --help
check "no display: --version"      "" "" 0 "--version"                       ""                "$shown" -- --version
check "no display: --frames"       "" "" 0 "--frames out --to 2"             ""                "$shown" -- --frames out --to 2
check "no display: --capture"      "" "" 0 "--capture=my.mp4"                ""                "$shown" -- --capture=my.mp4
check "no display: --frames="      "" "" 0 "--frames=out"                    ""                "$shown" -- --frames=out
check "no display: options kept"   "" "" 0 "--capture morvane.mp4 --msaa 4"  "$shown"          "" -- --msaa 4
check "no display: --windowed"     "" "" 0 "--capture morvane.mp4 --silent"  "needs a display" "" -- --windowed --silent
check "no display: --stats"        "" "" 0 "--capture morvane.mp4"           "--stats: the live show needs a display" "" -- --stats
check "no display: --vsync"        "" "" 0 "--capture morvane.mp4 --fps 30"  "--vsync: the live show needs a display" "" -- --vsync --fps 30
check "no display: a failed video" "" "ffmpeg-failed" 1 "--capture morvane.mp4"  "ffmpeg-failed"       "$shown" --
check "display: live"              ":9" "" 0 "--windowed"                    ""                "$shown" -- --windowed

echo "$((checks - failures)) passed, $failures failed"
((failures == 0))
