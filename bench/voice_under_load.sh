#!/bin/sh
# The voice heard through a private PulseAudio server (a null sink) beside
# busy loops: runs each given build of pontivar-voice-bench in turn, RUNS
# times, so that builds compared meet the same load, and prints each run's
# holes a minute of speech and key to sound.
#
#   bench/voice_under_load.sh [-l LOOPS] [-r RUNS] BENCH...
#
# LOOPS busy loops (default: twice as many as processors; 0 for none) run at
# the game's own priority for the whole time; each run speaks for about two
# minutes. Other work on the machine adds to the load: compare builds from
# the same call, and look at the spread over the runs.
set -eu

loops=$(($(nproc) * 2))
runs=3
while getopts l:r: opt; do
    case $opt in
    l) loops=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || {
    echo "usage: $0 [-l LOOPS] [-r RUNS] BENCH..." >&2
    exit 2
}

here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
busy=""
cleanup() {
    for pid in $busy; do kill "$pid" 2>/dev/null || true; done
    "$here/../scripts/sound_server.sh" stop "$dir/server" || true
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM

eval "$("$here/../scripts/sound_server.sh" start "$dir/server" $$)"
export PULSE_SERVER PULSE_CLIENTCONFIG PULSE_RUNTIME_PATH
export XDG_RUNTIME_DIR="$PULSE_RUNTIME_PATH"

i=0
while [ "$i" -lt "$loops" ]; do
    sh -c 'while :; do :; done' &
    busy="$busy $!"
    i=$((i + 1))
done

echo "$loops busy loops, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
run=1
while [ "$run" -le "$runs" ]; do
    for bench in "$@"; do
        printf '%s run %d (load %s): ' "$bench" "$run" "$(cut -d' ' -f1 /proc/loadavg)"
        QT_QPA_PLATFORM=offscreen "$bench" out
    done
    run=$((run + 1))
done
