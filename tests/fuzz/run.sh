#!/usr/bin/env bash
# Builds the help file fuzz target with clang's libFuzzer, ASan and UBSan, and runs it for
# FUZZ_SECONDS (default 120) from the bundled sample. Not part of `make test`.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${FUZZ_DIR:-$src/build-fuzz}
mkdir -p "$out/corpus"
cp "$src/examples/Vantrel.HLP" "$out/corpus/sample"
sources=$(ls "$src"/forms/core/*.cpp "$src"/forms/files/*.cpp "$src"/forms/terminal/memory_backend.cpp \
  "$src"/engine/*.cpp "$src"/window/*.cpp "$src"/dialog/*.cpp)
# shellcheck disable=SC2086
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I"$src" \
  "$src/tests/fuzz/help_file_fuzz.cpp" $sources -o "$out/help_file_fuzz"
printf '%s\n' '"\x0d\x0a"' '".TOPIC:"' '"\x11"' '"\x10"' '"\x1a"' '"\x00"' '"Contents"' '"\x09"' \
  >"$out/dict.txt"
"$out/help_file_fuzz" -max_total_time="${FUZZ_SECONDS:-120}" -max_len=4096 \
  -dict="$out/dict.txt" "$out/corpus"
