#!/bin/sh
# Installs every Debian package that building, running and testing the game
# needs. Does nothing when they are all present already.
#
#   setup.sh [--tests]
#
# With --tests, also what only the tests and benchmarks use: a private
# PipeWire server to play into beside the private PulseAudio one. Never for
# a player's machine: Debian's pipewire-pulse takes over every user's sound
# at their next login.
set -eu

PACKAGES="
cmake
ninja-build
g++
pkg-config
qt6-base-dev
qt6-base-dev-tools
qt6-qpa-plugins
qt6-wayland
libwayland-dev
libxcb1-dev
qt6-multimedia-dev
libqt6multimedia6
libespeak-ng-dev
espeak-ng-data
libsndfile1-dev
libgif-dev
fonts-liberation
libgtest-dev
libgmock-dev
libbenchmark-dev
clang
libclang-rt-14-dev
libpulse-dev
libsoxr-dev
pulseaudio
pulseaudio-utils
locales
desktop-file-utils
appstream
man-db
groff
strace
xvfb
x11-utils
xdotool
"
if [ "${1:-}" = "--tests" ]; then
    PACKAGES="$PACKAGES pipewire pipewire-pulse wireplumber"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# The saved-file tests also run under a desktop locale that writes numbers
# with a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "Generating the de_DE.UTF-8 locale"
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
