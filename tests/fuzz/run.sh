#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan on) in build-fuzz/ and runs each for
# FUZZ_SECONDS (default 120) from its seed corpus in tests/fuzz/corpus/ (the bundled sample
# added). New inputs the fuzzer keeps go to build-fuzz/corpus/, never into the repository.
# Fails when a target crashes; the input that did it is left in build-fuzz/.
#
#   tests/fuzz/run.sh [--if-available] [TARGET...]     default: every target
# --if-available: without clang++ and libFuzzer, say so and succeed (make test uses it).
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${FUZZ_DIR:-$src/build-fuzz}
seconds=${FUZZ_SECONDS:-120}
optional=0
if [ "${1:-}" = --if-available ]; then optional=1; shift; fi
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null ||
  ! clang++ -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  rm -rf "$probe"
  echo "clang++ with libFuzzer (packages clang, libclang-rt-14-dev) is not installed: no fuzzing"
  [ "$optional" = 1 ] && exit 0
  exit 2
fi
rm -rf "$probe"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(index_fuzz color_fuzz keys_fuzz display_fuzz)

CXX=clang++ cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_FUZZ=ON \
  -DVANTREL_TESTS=OFF >"$out.log" 2>&1 || { cat "$out.log" >&2; exit 1; }
cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}" >>"$out.log" 2>&1 ||
  { tail -n 40 "$out.log" >&2; exit 1; }

printf '%s\n' '"\x0d\x0a"' '".TOPIC:"' '"\x11"' '"\x10"' '"\x1a"' '"\x00"' '"Contents"' '"\x09"' \
  >"$out/help.dict"
for t in "${targets[@]}"; do
  name=${t%_fuzz}
  corpus=$out/corpus/$name
  mkdir -p "$corpus"
  seeds=("$src/tests/fuzz/corpus/$name")
  case $name in
    display) cp "$src/examples/Vantrel.HLP" "$corpus/bundled" ;;
    index) printf '\x20' | cat - "$src/examples/Vantrel.HLP" >"$corpus/bundled" ;;
  esac
  dict=()
  [ "$name" = color ] || dict=(-dict="$out/help.dict")
  echo "== $t: $seconds s"
  (cd "$out" && "./tests/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    "${dict[@]}" "$corpus" "${seeds[@]}" 2>&1 | tail -n 12)
  status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] || { echo "$t failed (status $status)" >&2; exit 1; }
done
