#!/bin/sh
# The voice heard through a private sound server (a null sink) quiet or beside
# busy loops: runs each given build of pontivar-voice-bench in turn, RUNS
# times, so that builds compared meet the same load, and prints each run's
# holes a minute of speech, the stream's underruns, a probe's and a key's
# time to sound.
#
#   bench/voice_under_load.sh [-S pulseaudio|pipewire] [-l LOOPS] [-r RUNS]
#                             [-t SECONDS] [-m RECORD_MS] [-g GAMES] [-p] BENCH...
#
# -S the server (default pulseaudio); -l LOOPS busy loops (default: twice as
# many as processors; 0 for none) at the game's own priority for the whole
# time; -t how long each run reads the help pages aloud (default 180 s);
# -m the recording's latency, which the sink honours too (default 5 ms; a
# long one leaves the sink's pace to the game, as on a desktop); -g GAMES
# copies of the build played at once on the one server, each on a null sink
# of its own (default 1); -p plays into pipe sinks on the system clock
# instead, read from their files: a null sink's monitor loses what a rewind
# takes back, so a sound's time from a key or beside another is read there.
# Other work on the machine adds to the load: compare
# builds from the same call, and look at the spread over the runs.
set -eu

server=pulseaudio
loops=$(($(nproc) * 2))
runs=1
seconds=180
record=5
games=1
pipe=""
while getopts S:l:r:t:m:g:p opt; do
    case $opt in
    S) server=$OPTARG ;;
    l) loops=$OPTARG ;;
    r) runs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    m) record=$OPTARG ;;
    g) games=$OPTARG ;;
    p) pipe=1 ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || {
    echo "usage: $0 [-S pulseaudio|pipewire] [-l LOOPS] [-r RUNS] [-t SECONDS] [-m RECORD_MS] [-g GAMES] BENCH..." >&2
    exit 2
}
case $server in
pulseaudio) start="sound_server.sh" ;;
pipewire) start="pipewire_server.sh" ;;
*)
    echo "no such server: $server" >&2
    exit 2
    ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
busy=""
cleanup() {
    for pid in $busy; do kill "$pid" 2>/dev/null || true; done
    "$here/../scripts/$start" stop "$dir/server" || true
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM

eval "$("$here/../scripts/$start" start "$dir/server" $$)"
export PULSE_SERVER PULSE_CLIENTCONFIG PULSE_RUNTIME_PATH
export XDG_RUNTIME_DIR="$PULSE_RUNTIME_PATH"
# Each game beyond the first plays to a null sink of its own, so that each
# recording holds one game's voice.
game=1
while [ "$game" -le "$games" ]; do
    if [ -n "$pipe" ]; then
        pactl load-module module-pipe-sink sink_name="pipe$game" file="$dir/pipe$game" \
            format=s16le rate=44100 channels=2 use_system_clock_for_timing=yes >/dev/null
    elif [ "$game" -gt 1 ]; then
        pactl load-module module-null-sink sink_name="out$game" rate=44100 >/dev/null
    fi
    game=$((game + 1))
done

i=0
while [ "$i" -lt "$loops" ]; do
    sh -c 'while :; do :; done' &
    busy="$busy $!"
    i=$((i + 1))
done

echo "$server, $loops busy loops, $(nproc) processors, $games games, load $(cut -d' ' -f1-3 /proc/loadavg)"
run=1
while [ "$run" -le "$runs" ]; do
    for bench in "$@"; do
        printf '%s run %d (load %s)\n' "$bench" "$run" "$(cut -d' ' -f1 /proc/loadavg)"
        pids=""
        game=1
        while [ "$game" -le "$games" ]; do
            sink=out
            [ "$game" -eq 1 ] || sink="out$game"
            recording=$sink
            if [ -n "$pipe" ]; then
                sink="pipe$game"
                recording="$dir/$sink"
            fi
            (
                figures=$(PULSE_SINK=$sink QT_QPA_PLATFORM=offscreen "$bench" "$recording" "$seconds" "$record")
                echo "  game $game: $figures"
            ) &
            pids="$pids $!"
            game=$((game + 1))
        done
        # The monitor has each frame as the sink renders it, which may be
        # ahead of when it is heard by the sink's own latency: sampled
        # while the games play, to be added to a probe's or a key's time.
        (
            while :; do
                pactl list sinks 2>/dev/null | awk -v sink="${pipe:+pipe1}" '/^\tName: / { on = $2 == (sink == "" ? "out" : sink) }
                    on && /^\tLatency:/ { print $2 / 1000; exit }'
                sleep 1
            done
        ) >"$dir/latency" &
        sampler=$!
        for pid in $pids; do wait "$pid"; done
        kill "$sampler" 2>/dev/null || true
        sort -n "$dir/latency" | awk '{ v[NR] = $1 } END {
            if (NR) printf "  the sink rendered ahead: median %.1f ms, most %.1f ms\n", v[int((NR + 1) / 2)], v[NR] }'
    done
    run=$((run + 1))
done
