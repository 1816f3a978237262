#!/usr/bin/env bash
# Picture against sound: the show plays live with its music through a sound server of its own
# (a null sink, or through PipeWire a sink that writes into a pipe; no hardware), logging the
# music position of every frame with the monotonic time (MORVANE_POSITION_LOG), while av_sync
# records what leaves the server and compares.
# Goal: within 20 ms, steady over the run. It also counts the breaks in the sound that left the
# server (jumps, silence, noise): none is the goal, idle or busy.
#
#   [SERVER=KIND] [PLAYER=show|reference] [BUSY=N] bench/av_sync.sh [BUILD_DIR]
#
# BUILD_DIR: build by default, with the benchmarks built. KIND: pulseaudio (the default),
# pipewire (SDL's own PipeWire driver) or pipewire-pulse (SDL's PulseAudio driver through
# PipeWire's PulseAudio service). PLAYER=reference plays the decoded soundtrack with pacat
# instead of the show, as the control for the breaks. BUSY=N keeps N busy processes running
# while it plays (eight on two cores is a build in the background). KEEP=1 leaves the work folder
# (the servers' logs) in place.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
play_seconds=20
work=$(mktemp -d)
servers=()
server_kind=${SERVER:-pulseaudio}
player=${PLAYER:-show}
busy=${BUSY:-0}
show=""
busy_loops=()
cleanup() {
  # Every step, whatever the one before returned: a kill of a process already gone fails, and
  # under set -e that ended the clean-up before the work folder was removed.
  set +e
  [[ -n "$show" ]] && kill "$show" 2>/dev/null
  for pid in "${busy_loops[@]}"; do kill "$pid" 2>/dev/null; done
  # The servers in the reverse order of their start, then what is left after a grace is killed:
  # PipeWire's PulseAudio service outlived its TERM when it came with the others'.
  for ((i = ${#servers[@]} - 1; i >= 0; i--)); do kill "${servers[i]}" 2>/dev/null; done
  for _ in $(seq 20); do
    alive=false
    for pid in "${servers[@]}"; do kill -0 "$pid" 2>/dev/null && alive=true; done
    $alive || break
    sleep 0.1
  done
  for pid in "${servers[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [[ -n "${KEEP:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work XDG_RUNTIME_DIR=$work
started() { servers+=("$!"); }
# Threads of the server at real-time priority, as a desktop session's sound server runs (given it
# by RTKit), so that under load the figures are the show's own; where the system refuses, as is.
real_time() { for pid in "${servers[@]}"; do chrt -a -r -p 20 "$pid" >/dev/null 2>&1 || true; done; }
wait_for_pactl() {
  for _ in $(seq 100); do
    pactl "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "the sound server did not come up: see $work" >&2
  exit 1
}
case "$server_kind" in
  pulseaudio)
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit \
      --load="module-null-sink sink_name=null rate=44100" \
      --load="module-native-protocol-unix auth-anonymous=1 socket=$work/socket" \
      >"$work/server.log" 2>&1 &
    started
    export PULSE_SERVER=unix:$work/socket
    wait_for_pactl info
    sdl_driver=pulseaudio
    recording=(10)  # ms a fragment, from the sink's monitor
    ;;
  pipewire | pipewire-pulse)
    # A PipeWire session of its own (its bus, WirePlumber, the PulseAudio service), its graph at
    # the show's rate, a sink that writes into a pipe made the default.
    mkdir -p "$work/config/pipewire/pipewire.conf.d"
    printf 'context.properties = {\n  default.clock.rate = 44100\n  default.clock.allowed-rates = [ 44100 ]\n}\n' \
      >"$work/config/pipewire/pipewire.conf.d/rate.conf"
    export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state PIPEWIRE_RUNTIME_DIR=$work
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
    unset PIPEWIRE_REMOTE PULSE_SERVER PULSE_RUNTIME_PATH
    dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/bus.log" 2>&1 &
    started
    for _ in $(seq 50); do [[ -S $work/bus ]] && break; sleep 0.1; done
    pipewire >"$work/pipewire.log" 2>&1 &
    started
    for _ in $(seq 50); do [[ -S $work/pipewire-0 ]] && break; sleep 0.1; done
    wireplumber >"$work/wireplumber.log" 2>&1 &
    started
    pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
    started
    wait_for_pactl info
    # (PipeWire's PulseAudio service names a pipe sink asked to be "null" "pipewire" instead.)
    pactl load-module module-pipe-sink sink_name=pipe file="$work/sink.pipe" format=s16le \
      rate=44100 channels=2 >/dev/null
    wait_for_pactl set-default-sink pipe
    sdl_driver=$([[ $server_kind == pipewire ]] && echo pipewire || echo pulseaudio)
    # Recorded from the sink's monitor, the figure moved by 40 ms with the recorder's fragment
    # (10, 40 and 100 ms: -18, -0.4 and -43 ms) at the same graph cycle, and at 10 ms PipeWire
    # now and then repeated a cycle in the recording. The pipe is written in the graph's own
    # cycle, with no stream of the recorder's to change it.
    recording=(--pipe "$work/sink.pipe")
    ;;
  *)
    echo "SERVER must be pulseaudio, pipewire or pipewire-pulse" >&2
    exit 2
    ;;
esac
real_time

# The recorder too, so that a busy machine does not make it lose what it records.
rt_prefix=()
chrt -r 20 true 2>/dev/null && rt_prefix=(chrt -r 20)
case "$player" in
  show) positions=$work/positions.txt ;;
  reference)
    positions=-
    "$build/bench/av_sync" --decode "$build/Data/Demo.mp3" "$work/music.raw"
    ;;
  *)
    echo "PLAYER must be show or reference" >&2
    exit 2
    ;;
esac
[[ "$busy" =~ ^[0-9]+$ ]] || { echo "BUSY must be a number of processes" >&2; exit 2; }
for _ in $(seq "$busy"); do
  (while :; do :; done) &
  busy_loops+=("$!")
done

"${rt_prefix[@]}" "$build/bench/av_sync" "$build/Data/Demo.mp3" "$positions" $((play_seconds + 3)) \
  "${recording[@]}" &
recorder=$!
sleep 0.5
if [[ $player == show ]]; then
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=$sdl_driver MORVANE_POSITION_LOG="$positions" \
    "$build/morvane" --windowed >/dev/null 2>"$work/show.err" &
else
  pacat --raw --format=s16le --rate=44100 --channels=2 --client-name=reference \
    "$work/music.raw" 2>"$work/show.err" &
fi
show=$!
sleep "$play_seconds"
kill -TERM "$show"
wait "$show" || true
show=""
wait "$recorder"
