#!/bin/sh
# Builds the saved-file readers' fuzz target with libFuzzer and runs it for a
# while (seconds as the first argument, 20 by default).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-20}
mkdir -p build-fuzz/corpus
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
    fuzz/saved_files_fuzz.cpp src/flow/saved_files.cpp src/table/shoe.cpp \
    -o build-fuzz/saved_files_fuzz
cp fuzz/corpus/* build-fuzz/corpus/
./build-fuzz/saved_files_fuzz -max_total_time="$seconds" -max_len=40000 \
    -print_final_stats=0 build-fuzz/corpus 2>&1 | tail -3
