#!/bin/sh
# The Wayland display lost under the game. Qt's Wayland client ends the
# program itself with _exit(1), from its event thread or from the game's own
# as it flushes to the display, so no end of the game's runs: nothing is kept
# beyond the last placing, as after a kill. Starts the real program on a
# headless weston in a fresh home, ends weston
# under it, and prints for each try the status, what Qt said, whether the end
# left a line in pontivar.log, and how many files of the player's folder
# were written once the display had gone.
#
#     bench/wayland_display_lost.sh BUILD_DIR [TRIES] [SECONDS_BEFORE_THE_END]
#
# Needs weston (Debian's package) and Qt's Wayland plugin (qt6-wayland).
set -u
build=$(cd "$1" && pwd)
tries=${2:-5}
before=${3:-6}

try() {
    top=$(mktemp -d)
    mkdir -m 700 "$top/run"
    export XDG_RUNTIME_DIR="$top/run" HOME="$top" XDG_CACHE_HOME="$top/cache"
    export XDG_CONFIG_HOME="$top/config"
    mkdir -p "$XDG_CACHE_HOME/pontivar"
    weston --backend=headless-backend.so --socket=pontivar-bench --idle-time=0 \
        >"$top/weston.log" 2>&1 &
    weston=$!
    for _ in $(seq 50); do
        [ -S "$XDG_RUNTIME_DIR/pontivar-bench" ] && break
        sleep 0.1
    done
    env -u DISPLAY WAYLAND_DISPLAY=pontivar-bench QT_QPA_PLATFORM=wayland \
        "$build/pontivar" >/dev/null 2>"$top/stderr" &
    game_pid=$!
    sleep "$before"
    touch "$top/gone"
    kill "$weston"
    wait "$game_pid"
    status=$?
    wait "$weston" 2>/dev/null
    said=$(sort -u "$top/stderr" | tr '\n' ' ')
    log=none
    [ -e "$XDG_CACHE_HOME/pontivar/pontivar.log" ] && log=$(grep -c ' end' \
        "$XDG_CACHE_HOME/pontivar/pontivar.log")
    written=$(find "$XDG_CACHE_HOME/pontivar" -type f -newer "$top/gone" | wc -l)
    echo "status $status; said: $said; end lines in the log: $log;" \
        "files written after the display went: $written"
    rm -rf "$top"
}

for _ in $(seq "$tries"); do try; done
