#!/bin/sh
# Sets up the machine, builds the game and runs every test: once as built for
# players and once under the address and undefined-behaviour sanitizers.
set -eu
cd "$(dirname "$0")/.."

./scripts/setup.sh --tests

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPONTIVAR_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure
./scripts/check_install.sh build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPONTIVAR_SANITIZE=ON \
  -DPONTIVAR_WERROR=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
# Leaks are looked for too; tests/lsan.supp names the few in libraries we do
# not own.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize -j "$jobs" --output-on-failure

# The saved-file readers against arbitrary bytes, briefly.
./scripts/fuzz.sh 15
