#!/usr/bin/env bash
# Picture against sound: the show plays live with its music through a PulseAudio server of its
# own (a null sink, no hardware), logging the music position of every frame with the monotonic
# time (MORVANE_POSITION_LOG), while av_sync records what leaves the server and compares.
# Goal: within 20 ms, steady over the run.
#
#   bench/av_sync.sh [BUILD_DIR]     (default: build, with the benchmarks built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
play_seconds=20
work=$(mktemp -d)
server=""
show=""
cleanup() {
  [[ -n "$show" ]] && kill "$show" 2>/dev/null
  [[ -n "$server" ]] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=disabled:
pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit \
  --load="module-null-sink sink_name=null rate=44100" \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$work/socket" \
  >"$work/server.log" 2>&1 &
server=$!
export PULSE_SERVER=unix:$work/socket
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done

"$build/bench/av_sync" "$build/Data/Demo.mp3" "$work/positions.txt" $((play_seconds + 3)) &
recorder=$!
sleep 0.5
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=pulseaudio MORVANE_POSITION_LOG="$work/positions.txt" \
  "$build/morvane" --windowed >/dev/null 2>"$work/show.err" &
show=$!
sleep "$play_seconds"
kill -TERM "$show"
wait "$show" || true
show=""
wait "$recorder"
