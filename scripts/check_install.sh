#!/bin/sh
# Installs a built tree into a temporary prefix, as a player or a distribution
# would, and checks what lands there: the desktop entry, the metainfo, the
# icons and the manual page pass their validators and agree with each other,
# and the installed programs run without touching the source or build folders.
#
# usage: scripts/check_install.sh [BUILD_DIR]    (build by default)
set -eu
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build=$(cd "${1:-build}" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "check_install: $*" >&2
    exit 1
}

# Quiet when it passes, the validator's own words when it does not.
quietly() {
    "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "$1 failed"; }
}

set -- "$prefix"/share/metainfo/*.metainfo.xml
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "expected one metainfo file, found: $*"
fi
id=$(basename "$1" .metainfo.xml)
desktop=$prefix/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry named after $id"

quietly desktop-file-validate "$desktop"
quietly appstreamcli validate --no-net --pedantic "$1"
# The installed tree as a whole: the launchable finds its desktop entry.
quietly appstreamcli validate-tree --no-net --pedantic "$prefix"

# The entry starts an installed program and names icons that are there,
# square PNGs at every size of the theme.
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$program" ] || fail "Exec=$program is not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no $size pixel icon: $png"
    # The signature, then IHDR's width and height, big-endian.
    header=$(od -An -tu1 -N24 "$png" | tr -s ' \n' '  ')
    case "$header" in
    " 137 80 78 71 13 10 26 10 "*) ;;
    *) fail "$png is not a PNG" ;;
    esac
    # shellcheck disable=SC2086 # a field for each byte
    set -- $header
    shift 16
    width=$(($1 * 16777216 + $2 * 65536 + $3 * 256 + $4))
    height=$(($5 * 16777216 + $6 * 65536 + $7 * 256 + $8))
    [ "$width" -eq "$size" ] || fail "$png is $width pixels wide, not $size"
    [ "$height" -eq "$size" ] || fail "$png is $height pixels high, not $size"
done

# Both manual pages read without a warning, and the game's lists every key of
# the README's table.
for page in pontivar pontivar-replay; do
    MANPATH=$prefix/share/man LC_ALL=C.UTF-8 MANWIDTH=80 \
        man --warnings -E UTF-8 -Tutf8 -Z "$page" >/dev/null 2>"$work/warnings" ||
        fail "man $page failed"
    [ ! -s "$work/warnings" ] || { cat "$work/warnings" >&2; fail "man $page warns"; }
done
MANPATH=$prefix/share/man LC_ALL=C.UTF-8 MANWIDTH=80 man pontivar 2>/dev/null | col -b >"$work/manual"
sed -n '/^## Keys$/,/^## /p' README.md | sed -n 's/^| \([^|]*[^ |]\) *|.*/\1/p' | sed 1d >"$work/keys"
[ -s "$work/keys" ] || fail "no keys table in README.md"
while IFS= read -r key; do
    grep -qF -- "$key" "$work/manual" || fail "the manual page lacks the key $key"
done <"$work/keys"

# The installed programs, started away from the source tree, replay a game
# exactly as the build's runner does and start the real window; every file
# they open is recorded, and none may lie in the source or build folders.
mkdir "$work/run"
cp tests/scripts/title_voice_help.script "$work/run/"
cd "$work/run"
export XDG_CACHE_HOME="$work/run/cache" XDG_CONFIG_HOME="$work/run/config"
export XDG_RUNTIME_DIR="$work/run/runtime" QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Where strace may not trace (a container without ptrace), they still run.
if strace -qq -o /dev/null true 2>/dev/null; then
    tracing=yes
else
    tracing=no
    echo "check_install: strace cannot trace here; the programs run untraced" >&2
fi
traced() {
    name=$1
    shift
    if [ "$tracing" = yes ]; then
        strace -f -qq -e trace=file -o "$work/$name.trace" "$@"
    else
        "$@"
    fi
}
traced replay "$prefix/bin/pontivar-replay" title_voice_help.script >transcript ||
    fail "the installed pontivar-replay failed"
cmp -s transcript "$source_dir/tests/scripts/title_voice_help.transcript" ||
    fail "the installed pontivar-replay tells another game"
status=0
traced game timeout 4 "$prefix/bin/pontivar" || status=$?
# Still running when the time ran out: it started.
[ "$status" -eq 124 ] || fail "the installed pontivar ended with status $status"
for trace in replay game; do
    [ "$tracing" = yes ] || break
    grep -qF "\"$prefix/bin/" "$work/$trace.trace" || fail "strace recorded nothing of the $trace"
    for folder in "$source_dir" "$build"; do
        if grep -F "\"$folder/" "$work/$trace.trace" >"$work/found"; then
            head -5 "$work/found" >&2
            fail "the installed $trace looked into $folder"
        fi
    done
done
echo "check_install: $id installed and checked"
