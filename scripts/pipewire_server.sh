#!/bin/sh
# A private PipeWire server with one null sink, the twin of sound_server.sh
# for the tests and the soak that need the sound server most desktops run
# now: pipewire, its session manager wireplumber, and pipewire-pulse, which
# the game reaches through libpulse as it would reach PulseAudio. Nothing of
# the user's own sound setup is used or touched: the servers, their
# configuration, state, sockets and logs live in DIR.
#
#   pipewire_server.sh start DIR [OWNER]
#                               starts it (DIR is made if need be); prints the
#                               environment a client needs, as shell lines.
#                               With OWNER, a process id, the servers end
#                               once that process has ended, however it ended
#   pipewire_server.sh stop DIR ends it
#   pipewire_server.sh env DIR  prints that environment again
#
# Exit status 77 from start when PipeWire is not installed, so that a test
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

servers="pipewire wireplumber pipewire-pulse"

print_env() {
    echo "PULSE_SERVER=unix:$dir/run/native"
    echo "PULSE_CLIENTCONFIG=$dir/client.conf"
    echo "PULSE_RUNTIME_PATH=$dir/run"
}

# Runs server NAME in the background, its pid in DIR/NAME.pid and in
# $started.
run() {
    name=$1
    shift
    (
        # Whatever points at the user's own session would lead our servers
        # there: PIPEWIRE_REMOTE would connect them to the user's PipeWire,
        # on the user's session bus pipewire-pulse would claim PulseAudio's
        # name and the session manager would reserve sound cards. Our
        # configuration keeps them off D-Bus; the bus named here, never
        # made, keeps them off it should anything still look for one.
        unset PIPEWIRE_REMOTE PIPEWIRE_CORE PIPEWIRE_PROPS PIPEWIRE_NODE \
            PIPEWIRE_CONFIG_NAME PIPEWIRE_CONFIG_PREFIX PIPEWIRE_LATENCY \
            PIPEWIRE_QUANTUM PIPEWIRE_RATE WIREPLUMBER_DATA_DIR \
            DISPLAY WAYLAND_DISPLAY
        export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" \
            XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/home/data" \
            XDG_CACHE_HOME="$dir/home/cache" XDG_RUNTIME_DIR="$dir/run" \
            PIPEWIRE_RUNTIME_DIR="$dir/run" PULSE_RUNTIME_PATH="$dir/run" \
            PIPEWIRE_CONFIG_DIR="$dir/pipewire" \
            WIREPLUMBER_CONFIG_DIR="$dir/wireplumber" \
            DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/run/bus"
        exec "$@"
    ) </dev/null >"$dir/$name.log" 2>&1 &
    echo $! >"$dir/$name.pid"
    started="$started $!"
}

# A server that has ended stays a zombie until whoever adopted it reaps it,
# which some containers' init does only every second or two.
running() {
    kill -0 "$1" 2>/dev/null &&
        [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)" != Z ]
}

# Prints the pid of server NAME of DIR if it runs: the pid file of a server
# that crashed may name another process by now.
server_pid() {
    [ -f "$dir/$1.pid" ] || return 1
    pid=$(cat "$dir/$1.pid")
    running "$pid" && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$1" ] &&
        echo "$pid"
}

# Ends the processes PID..., and waits for them to be gone.
end_pids() {
    for pid in "$@"; do
        kill "$pid" 2>/dev/null || true
    done
    i=0
    for pid in "$@"; do
        while running "$pid" && [ $i -lt 50 ]; do
            sleep 0.05
            i=$((i + 1))
        done
        if running "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
    done
}

# pactl on our server. Its home is ours too, as libpulse makes a cookie there
# when there is none.
answers() {
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" \
        PULSE_SERVER="unix:$dir/run/native" PULSE_CLIENTCONFIG="$dir/client.conf" \
        pactl "$@" 2>/dev/null
}

case "$cmd" in
start)
    for p in pipewire pipewire-pulse wireplumber; do
        command -v $p >/dev/null 2>&1 || {
            echo "$p is not installed" >&2
            exit 77
        }
    done
    # WIREPLUMBER_CONFIG_DIR hides the machine's and the user's configuration
    # of the session manager, and its stock one with them, which is copied
    # into DIR: the stock one as WirePlumber 0.4 lays it out.
    wp_data=/usr/share/wireplumber
    if ! [ -d "$wp_data/main.lua.d" ] || ! [ -d "$wp_data/policy.lua.d" ]; then
        echo "no WirePlumber 0.4 configuration in $wp_data" >&2
        exit 1
    fi
    # A second start would take the sockets from under the first, which
    # nothing would stop then.
    for name in $servers; do
        if server_pid "$name" >/dev/null; then
            echo "a sound server runs in $dir already; stop it first" >&2
            exit 1
        fi
    done
    mkdir -p "$dir/run" "$dir/home" "$dir/state" "$dir/pipewire" "$dir/wireplumber"
    chmod 700 "$dir" "$dir/run" "$dir/home" "$dir/state"

    # What each of the three loads first: the converters, real-time priority
    # and the protocol they speak among themselves.
    common="context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-rt
        args = { nice.level = -11 }
        flags = [ ifexists nofail ]
    }
    { name = libpipewire-module-protocol-native }"

    # Debian's pipewire.conf, less what reaches outside DIR: D-Bus, the
    # portal, the X11 bell and the plugins for devices. The graph runs at
    # the sink's rate, as PulseAudio's sink does, so that the game's 44100 Hz
    # is not resampled on the way.
    cat >"$dir/pipewire/pipewire.conf" <<CONF
context.properties = {
    link.max-buffers = 16
    core.daemon = true
    core.name = pipewire-0
    support.dbus = false
    default.clock.rate = 44100
    default.clock.allowed-rates = [ 44100 ]
    default.clock.min-quantum = 16
    vm.overrides = {
        default.clock.min-quantum = 1024
    }
}
$common
    { name = libpipewire-module-profiler }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-device-factory }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-client-device }
    { name = libpipewire-module-access }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    { name = libpipewire-module-session-manager }
]
context.objects = [
    { factory = spa-node-factory
        args = {
            factory.name = support.node.driver
            node.name = Dummy-Driver
            node.group = pipewire.dummy
            priority.driver = 20000
        }
    }
    { factory = spa-node-factory
        args = {
            factory.name = support.node.driver
            node.name = Freewheel-Driver
            priority.driver = 19000
            node.group = pipewire.freewheel
            node.freewheel = true
        }
    }
    # No sound card is needed, nor touched if there is one: the null sink
    # drives the graph from the system clock, so what is played to it takes
    # as long as it would on a card.
    { factory = adapter
        args = {
            factory.name = support.null-audio-sink
            node.name = out
            node.description = "Null output"
            media.class = Audio/Sink
            audio.rate = 44100
            audio.channels = 2
            audio.position = [ FL FR ]
        }
    }
]
CONF

    # Debian's pipewire-pulse.conf with the socket in DIR, and without the
    # module that makes a sink when there is none: ours is always there.
    cat >"$dir/pipewire/pipewire-pulse.conf" <<CONF
context.properties = {
    support.dbus = false
}
$common
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-protocol-pulse }
]
pulse.properties = {
    server.address = [ "unix:$dir/run/native" ]
    vm.overrides = {
        pulse.min.quantum = 1024/48000
    }
}
CONF

    # WirePlumber's own configuration, less bluetooth; the stock policy
    # fragments, less the monitors that would open the machine's sound
    # cards and cameras, and the flatpak portal, which wants D-Bus.
    cat >"$dir/wireplumber/wireplumber.conf" <<CONF
context.properties = {
    log.level = 2
    support.dbus = false
    wireplumber.script-engine = lua-scripting
}
$common
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-client-device }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-session-manager }
]
wireplumber.components = [
    { name = libwireplumber-module-lua-scripting, type = module }
    { name = main.lua, type = config/lua }
    { name = policy.lua, type = config/lua }
]
CONF
    rm -rf "$dir/wireplumber/main.lua.d" "$dir/wireplumber/policy.lua.d"
    cp -R "$wp_data/main.lua.d" "$wp_data/policy.lua.d" "$dir/wireplumber/"
    # After the stock settings, before 90-enable-all acts on them.
    cat >"$dir/wireplumber/main.lua.d/60-private.lua" <<CONF
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
default_access.properties["enable-flatpak-portal"] = false
CONF

    echo "autospawn = no" >"$dir/client.conf"
    rm -f "$dir/run/native" "$dir/run/pipewire-0"

    # Whatever is started before a failure is ended with it.
    started=""
    trap 'end_pids $started; for name in $servers; do rm -f "$dir/$name.pid"; done' EXIT
    trap 'exit 1' HUP INT TERM
    fail() {
        echo "the sound server did not start: $1; see $dir/*.log" >&2
        exit 1
    }

    run pipewire pipewire
    # Its clients give up at once when its socket is not there yet.
    i=0
    until [ -S "$dir/run/pipewire-0" ]; do
        running "$(cat "$dir/pipewire.pid")" || fail "pipewire ended"
        [ $i -lt 100 ] || fail "no pipewire socket"
        sleep 0.05
        i=$((i + 1))
    done
    run wireplumber wireplumber
    run pipewire-pulse pipewire-pulse -c pipewire-pulse.conf

    if [ -n "$owner" ]; then
        # The servers outlive this script, and would outlive a test that was
        # killed or timed out before it could stop them. This watch goes with
        # them, or takes them down once the owner is gone.
        (
            up() {
                for pid in $started; do
                    running "$pid" && return 0
                done
                return 1
            }
            while running "$owner" && up; do
                sleep 0.2
            done
            if ! running "$owner"; then
                for pid in $started; do
                    if running "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
                done
            fi
        ) </dev/null >/dev/null 2>&1 &
    fi

    # Ready once its socket answers and the session manager has made our
    # sink the default: before that a stream would wait unlinked, and a
    # test's first sound would come late.
    i=0
    while [ $i -lt 100 ]; do
        if [ -S "$dir/run/native" ] &&
            answers info | grep -qx 'Default Sink: out'; then
            # Chosen, not only the best there is: a sink that a test loads
            # beside it might otherwise take its place.
            answers set-default-sink out || fail "out not made the default"
            trap - EXIT HUP INT TERM
            print_env
            exit 0
        fi
        for name in $servers; do
            running "$(cat "$dir/$name.pid")" || fail "$name ended"
        done
        sleep 0.05
        i=$((i + 1))
    done
    fail "no answer on $dir/run/native"
    ;;
stop)
    pids=""
    for name in $servers; do
        if pid=$(server_pid "$name"); then pids="$pids $pid"; fi
        rm -f "$dir/$name.pid"
    done
    # shellcheck disable=SC2086
    end_pids $pids
    ;;
env)
    print_env
    ;;
*)
    usage
    ;;
esac
