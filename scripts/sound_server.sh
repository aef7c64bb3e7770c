#!/bin/sh
# A private PulseAudio server with one null sink, for the tests and the soak
# that need a real sound server. Nothing of the user's own sound setup is used
# or touched: the server, its socket and its clients live in DIR.
#
#   sound_server.sh start DIR [OWNER]
#                               starts it (DIR is made if need be); prints the
#                               environment a client needs, as shell lines.
#                               With OWNER, a process id, the server ends
#                               once that process has ended, however it ended
#   sound_server.sh stop DIR    ends it
#   sound_server.sh env DIR     prints that environment again
#
# Exit status 77 from start when pulseaudio is not installed, so that a test
# can report itself skipped.
set -eu

usage() {
    echo "usage: $0 start DIR [OWNER] | stop DIR | env DIR" >&2
    exit 2
}

[ $# -eq 2 ] || { [ $# -eq 3 ] && [ "$1" = start ]; } || usage
cmd=$1
dir=$2
owner=${3:-}

print_env() {
    echo "PULSE_SERVER=unix:$dir/run/native"
    echo "PULSE_CLIENTCONFIG=$dir/client.conf"
    echo "PULSE_RUNTIME_PATH=$dir/run"
}

case "$cmd" in
start)
    command -v pulseaudio >/dev/null 2>&1 || {
        echo "pulseaudio is not installed" >&2
        exit 77
    }
    mkdir -p "$dir/run" "$dir/home"
    chmod 700 "$dir" "$dir/run" "$dir/home"
    cat >"$dir/server.pa" <<PA
load-module module-null-sink sink_name=out rate=44100
set-default-sink out
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/run/native
PA
    echo "autospawn = no" >"$dir/client.conf"
    rm -f "$dir/run/native"
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" PULSE_RUNTIME_PATH="$dir/run" \
        PULSE_STATE_PATH="$dir/home" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        --use-pid-file=no --system=false --log-target=file:"$dir/server.log" \
        -F "$dir/server.pa" </dev/null >/dev/null 2>&1 &
    server=$!
    echo $server >"$dir/server.pid"
    if [ -n "$owner" ]; then
        # The server outlives this script, and would outlive a test that was
        # killed or timed out before it could stop it. This watch goes with
        # the server, or takes it down once the owner is gone.
        (
            while kill -0 "$owner" 2>/dev/null && kill -0 $server 2>/dev/null; do
                sleep 0.2
            done
            kill -0 "$owner" 2>/dev/null || kill -9 $server 2>/dev/null || true
        ) </dev/null >/dev/null 2>&1 &
    fi
    # Ready once its socket answers.
    i=0
    while [ $i -lt 100 ]; do
        if [ -S "$dir/run/native" ] &&
            PULSE_SERVER="unix:$dir/run/native" PULSE_CLIENTCONFIG="$dir/client.conf" \
                pactl info >/dev/null 2>&1; then
            print_env
            exit 0
        fi
        if ! kill -0 "$(cat "$dir/server.pid")" 2>/dev/null; then break; fi
        sleep 0.05
        i=$((i + 1))
    done
    echo "the sound server did not start; see $dir/server.log" >&2
    exit 1
    ;;
stop)
    if [ -f "$dir/server.pid" ]; then
        pid=$(cat "$dir/server.pid")
        kill "$pid" 2>/dev/null || true
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
            sleep 0.05
            i=$((i + 1))
        done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$dir/server.pid"
    fi
    ;;
env)
    print_env
    ;;
*)
    usage
    ;;
esac
