#!/bin/bash
# Plays the real game with its real sound for SECONDS against a private sound
# server that is killed and brought back every few seconds, and checks that
# the game never stops and that its sound comes back each time within 2 s.
#
#   audio_soak.sh SOAK_PROGRAM SECONDS
#
# SOAK_PROGRAM is the built pontivar-audio-soak. Exit status 0 when all went
# well, 77 when pulseaudio is not installed (the soak is skipped), 1 otherwise.
set -u

[ $# -eq 2 ] || {
    echo "usage: $0 SOAK_PROGRAM SECONDS" >&2
    exit 2
}
program=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
server="$here/sound_server.sh"

dir=$(mktemp -d)
cleanup() {
    "$server" stop "$dir/server" 2>/dev/null
    [ -n "${soak:-}" ] && kill "$soak" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

# The server goes with this script even where the trap cannot run (killed,
# or timed out by ctest).
envlines=$("$server" start "$dir/server" $$)
status=$?
[ $status -eq 0 ] || exit $status
while IFS= read -r line; do export "${line?}"; done <<<"$envlines"

now_ms() { date +%s%3N; }

# How long after the server came back the game's stream was on it again;
# 9999 when it never was, nothing when the soak ended meanwhile.
stream_back_ms() {
    local start=$1
    while [ $(($(now_ms) - start)) -lt 5000 ]; do
        kill -0 "$soak" 2>/dev/null || return
        if pactl list short sink-inputs 2>/dev/null | grep -q .; then
            echo $(($(now_ms) - start))
            return
        fi
        sleep 0.02
    done
    echo 9999
}

"$program" "$seconds" >"$dir/soak.out" 2>"$dir/soak.err" &
soak=$!

restarts=0
worst=0
late=0
delays=""
while kill -0 "$soak" 2>/dev/null; do
    sleep "$((2 + RANDOM % 4)).$((RANDOM % 10))"
    kill -0 "$soak" 2>/dev/null || break
    kill -9 "$(cat "$dir/server/server.pid")" 2>/dev/null
    # Out for a moment, or for longer than a client library would wait.
    sleep "$((RANDOM % 5)).$((RANDOM % 10))"
    "$server" start "$dir/server" $$ >/dev/null || {
        echo "the sound server did not come back" >&2
        exit 1
    }
    # From the moment the server answers.
    start=$(now_ms)
    back=$(stream_back_ms "$start")
    [ -n "$back" ] || break
    restarts=$((restarts + 1))
    delays="$delays $back"
    [ "$back" -gt "$worst" ] && worst=$back
    if [ "$back" -gt 2000 ]; then
        late=$((late + 1))
        # When, so that it can be set beside the machine's load and the log.
        echo "$(date +%T.%3N): restart $restarts: sound back only after $back ms" >&2
    fi
done

wait "$soak"
code=$?
soak=""
cat "$dir/soak.out"
sorted=$(echo "$delays" | tr ' ' '\n' | grep . | sort -n)
median=$(echo "$sorted" | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print 0}')
echo "server restarts: $restarts; sound back after a median $median ms, at worst $worst ms; later than 2 s: $late"
if [ $code -ne 0 ]; then
    echo "the soak program failed with status $code" >&2
    tail -50 "$dir/soak.err" >&2
    exit 1
fi
if grep -q "ERROR: AddressSanitizer\|runtime error:" "$dir/soak.err"; then
    grep -A30 "ERROR: AddressSanitizer\|runtime error:" "$dir/soak.err" | head -60 >&2
    exit 1
fi
[ $late -eq 0 ] || exit 1
exit 0
