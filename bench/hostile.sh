#!/usr/bin/env bash
# Benchmarks of files that try to exhaust time or memory, beside `wc -l` on the same file.
#
#   bench/hostile.sh <build-dir>
#
#   nul-2gb     a topic of one line of 2 GiB of NUL bytes (a sparse file): indexing the file
#               and showing the topic, against wc -l.
#   topic-1gb   the largest topic the format allows, 32767 lines of 32765 bytes: peak memory
#               for showing it and for Copy... (refused: too large for the copy box).
#   topic-15mb  a topic just under the copy box's bound: peak memory for showing and copying.
# Files go to bench/data/ and are made once.
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: bench/hostile.sh <build-dir>" >&2; exit 2; }
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
data=$here/data
mkdir -p "$data"
cmake --build "$build" --target bench_index bench_memory >"$data/hostile-build.log" 2>&1 ||
  { echo "bench_index or bench_memory could not be built (see $data/hostile-build.log)"; exit 0; }

ms_of() { awk -v ns="$1" 'BEGIN { printf "%.0f", ns / 1e6 }'; }
# best_ns COMMAND...: the best of 3 wall times of COMMAND, in nanoseconds.
best_ns() {
  local best="" t0 t1
  for _ in 1 2 3; do
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    if [ -z "$best" ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  echo "$best"
}
field() { sed -n "s/^$1=//p"; }

nul=$data/nul-2gb
if [ ! -f "$nul/params" ]; then
  mkdir -p "$nul"
  printf '.TOPIC:\r\nContents\r\nbefore\r\n.TOPIC:\r\nZeros\r\n' >"$nul/Vantrel.HLP"
  truncate -s $((2 << 30)) "$nul/Vantrel.HLP"
  printf '\r\nafter\r\n' >>"$nul/Vantrel.HLP"
  echo 1 >"$nul/params"
fi
wc_ns=$(best_ns wc -l "$nul/Vantrel.HLP")
idx="" show=""
for _ in 1 2 3; do
  out=$("$build/bench/bench_index" "$nul/" Zeros)
  v=$(printf '%s\n' "$out" | field index_ms)
  idx=$(awk -v a="$idx" -v b="$v" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }')
  v=$(printf '%s\n' "$out" | field last_ms)
  show=$(awk -v a="$show" -v b="$v" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }')
done
echo
echo "Hostile files (best of 3)"
printf '%-12s %10s %10s %9s %14s %9s\n' file "wc -l ms" "index ms" "index/wc" "show topic ms" "show/wc"
awk -v f=nul-2gb -v w="$wc_ns" -v i="$idx" -v s="$show" 'BEGIN {
  w /= 1e6; printf "%-12s %10.0f %10.0f %8.2fx %14.0f %8.2fx\n", f, w, i, i / w, s, s / w }'

# make_topic DIR LINES WIDTH: Contents, then the topic Big of LINES lines of WIDTH bytes.
make_topic() {
  [ -f "$1/Vantrel.HLP" ] && return
  mkdir -p "$1"
  local line
  line=$(head -c "$3" /dev/zero | tr '\0' x)
  { printf '.TOPIC:\r\nContents\r\nsee Big\r\n.TOPIC:\r\nBig\r\n'
    (yes "$line"$'\r' || true) | head -n "$2"; } >"$1/Vantrel.HLP"
}
make_topic "$data/topic-1gb" 32767 32765
make_topic "$data/topic-15mb" 480 32765
printf '\n%-12s %12s %14s %14s %8s %8s\n' file "topic MB" "show peak MB" "copy peak MB" "peak/size" copied
for set in topic-1gb topic-15mb; do
  out=$("$build/bench/bench_memory" "$data/$set/" Big)
  printf '%s\n' "$out" | awk -F= -v f="$set" '
    { v[$1] = $2 }
    END {
      size = v["topic_bytes"] / 1048576
      printf "%-12s %12.1f %14.1f %14.1f %7.2fx %8s\n", f, size, v["show_peak_kb"] / 1024,
        v["copy_peak_kb"] / 1024, v["copy_peak_kb"] / 1024 / size, v["copied"] ? "yes" : "no"
    }'
done
echo "(peak: resident memory of the whole process; the goal is under 1.5x the topic's size)"
