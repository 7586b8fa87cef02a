#!/usr/bin/env bash
# Benchmarks: indexing and first-screen time and memory on large generated help files,
# side by side with a plain sequential read of the same file (wc -l); the authors' modes:
# vantrel --check of the 100 MB file beside wc -l, and vantrel --build of a 10 MB UTF-8
# source beside iconv -f UTF-8 -t CP850 of the same source.
#
#   bench/run.sh <build-dir>
#
# Generates bench/data/help-1mb, help-20mb and help-100mb (each a directory holding
# Vantrel.HLP; regenerated only when the parameters or gen_help.cpp changed), then for
# each runs
#   wc -l                      best of 5, with the file warm in the page cache
#   <build-dir>/bench/bench_index <dir>/ <last-topic-name>
#                              best of BENCH_RUNS (default 3) runs
# and prints one table. bench_index must print these lines on standard output
# (other lines are ignored) and exit with status 0:
#   index_ms=<float>   open the help file, index it and show "Contents"
#   last_ms=<float>    then show the last topic of the file
#   peak_kb=<int>      peak resident memory of the process, in KB
#
# Then, for each file, finding words (BENCH_FIND, default "er marker pr": about 850 lines of
# the 100 MB file), side by side, each the best of 5 runs with the file in the page cache:
#   grep -c -i -F WORDS FILE     in the C locale and in C.UTF-8 (output to a file: grep stops
#                                at the first match when its output is /dev/null)
#   vantrel --find WORDS DIR/    output to a file
#   bench_find DIR/ WORDS        the Find dialog: first_ms (first hits on the screen) and
#                                all_ms (the whole search), best of its own 5 runs
# Then it counts the bytes the release binary writes to an 80 x 25 terminal (through
# <build-dir>/bench/pty_bytes, a pseudo-terminal recorder) for the first screen, one line
# down (twice) and one page down of a dense topic, under tmux-256color and xterm-256color,
# with less on the same text beside it: the same key bytes go to both.
#
# Environment: BENCH_SETS (default "1mb 20mb 100mb") picks the files,
# BENCH_RUNS the number of bench_index runs, BENCH_FIND the words to find.
set -euo pipefail

usage() { echo "usage: bench/run.sh <build-dir>" >&2; exit 2; }
[ $# -eq 1 ] || usage
[ -d "$1" ] || { echo "bench/run.sh: no build directory $1" >&2; exit 2; }
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
data=$here/data
sets=${BENCH_SETS:-1mb 20mb 100mb}
runs=${BENCH_RUNS:-3}
find_words=${BENCH_FIND:-er marker pr}
mkdir -p "$data"

# name, size in MB, number of topics
declare -A size_of=([1mb]=1 [10mb]=10 [20mb]=20 [100mb]=100)
declare -A topics_of=([1mb]=300 [10mb]=3200 [20mb]=6400 [100mb]=32000)

now_ns() { date +%s%N; }

# The generator: the build's gen_help target, or a direct compile when that fails.
gen=$build/bench/gen_help
log=$data/gen_help.log
if ! cmake --build "$build" --target gen_help >"$log" 2>&1 || [ ! -x "$gen" ]; then
  gen=$data/gen_help
  if [ ! -x "$gen" ] || [ "$here/gen_help.cpp" -nt "$gen" ]; then
    echo "building gen_help with ${CXX:-c++} (the build's target failed, see $log)"
    "${CXX:-c++}" -std=c++20 -O2 -o "$gen" "$here/gen_help.cpp"
  fi
fi
gen_sum=$(cksum < "$here/gen_help.cpp" | cut -d' ' -f1)

# Makes data/help-<set>/Vantrel.HLP unless it is there with the same parameters;
# sets $last to the name of its last topic.
prepare() {
  local set=$1 dir=$data/help-$1
  local params="size=${size_of[$set]} topics=${topics_of[$set]} gen=$gen_sum"
  local stamp=$dir/params
  if [ -f "$dir/Vantrel.HLP" ] && [ -f "$stamp" ] && [ "$(head -n1 "$stamp")" = "$params" ]; then
    last=$(sed -n 2p "$stamp")
    return
  fi
  mkdir -p "$dir"
  rm -f "$stamp"
  echo "generating $dir/Vantrel.HLP (${size_of[$set]} MB, ${topics_of[$set]} topics)"
  last=$("$gen" "$dir/Vantrel.HLP" "${size_of[$set]}" "${topics_of[$set]}" 2>/dev/null)
  printf '%s\n%s\n' "$params" "$last" > "$stamp"
}

# Best of 5 runs of wc -l on a warm file, in milliseconds.
time_wc() {
  local file=$1 best="" t0 t1 ms
  cat "$file" > /dev/null
  for _ in 1 2 3 4 5; do
    t0=$(now_ns)
    wc -l < "$file" > /dev/null
    t1=$(now_ns)
    ms=$(( t1 - t0 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.1f", ns / 1e6 }'
}

# Runs bench_index $runs times; sets idx, lst, peak (best times, largest peak) or "-".
bench_index_bin=$build/bench/bench_index
run_bench_index() {
  local dir=$1 name=$2 out rc i v
  idx=- lst=- peak=-
  [ -x "$bench_index_bin" ] || return 0
  for ((i = 0; i < runs; i++)); do
    rc=0
    out=$("$bench_index_bin" "$dir/" "$name") || rc=$?
    if [ "$rc" -ne 0 ]; then
      echo "bench_index $dir/ '$name' failed with status $rc; its output:" >&2
      printf '%s\n' "$out" >&2
      idx=fail lst=fail peak=fail
      return 0
    fi
    v=$(printf '%s\n' "$out" | sed -n 's/^index_ms=\([0-9.]*\).*/\1/p' | head -n1)
    [ -n "$v" ] && idx=$(awk -v a="$idx" -v b="$v" 'BEGIN { print (a == "-" || b + 0 < a + 0) ? b : a }')
    v=$(printf '%s\n' "$out" | sed -n 's/^last_ms=\([0-9.]*\).*/\1/p' | head -n1)
    [ -n "$v" ] && lst=$(awk -v a="$lst" -v b="$v" 'BEGIN { print (a == "-" || b + 0 < a + 0) ? b : a }')
    v=$(printf '%s\n' "$out" | sed -n 's/^peak_kb=\([0-9]*\).*/\1/p' | head -n1)
    [ -n "$v" ] && peak=$(awk -v a="$peak" -v b="$v" 'BEGIN { print (a == "-" || b + 0 > a + 0) ? b : a }')
  done
  if [ "$idx" = - ] || [ "$lst" = - ] || [ "$peak" = - ]; then
    echo "bench_index printed no index_ms=, last_ms= or peak_kb= line; its output:" >&2
    printf '%s\n' "$out" >&2
  fi
}

rows=()
for set in $sets; do
  [ -n "${size_of[$set]:-}" ] || { echo "bench/run.sh: unknown set $set" >&2; exit 2; }
  prepare "$set"
  dir=$data/help-$set
  file=$dir/Vantrel.HLP
  bytes=$(stat -c %s "$file")
  wc_ms=$(time_wc "$file")
  run_bench_index "$dir" "$last"
  rows+=("$(awk -v f="help-$set" -v b="$bytes" -v t="${topics_of[$set]}" -v w="$wc_ms" \
              -v i="$idx" -v l="$lst" -v p="$peak" 'BEGIN {
      mb = (p ~ /^[0-9]+$/) ? sprintf("%.1f", p / 1024) : p
      r = (i ~ /^[0-9.]+$/ && w + 0 > 0) ? sprintf("%.1fx", i / w) : "-"
      printf "%-11s %8.1f %7d %9s %14s %9s %8s %9s\n", f, b / 1e6, t, w, i, l, mb, r }')")
done

echo
if [ ! -x "$bench_index_bin" ]; then
  echo "bench_index is not built ($bench_index_bin missing): only the wc -l figures are shown."
fi
printf '%-11s %8s %7s %9s %14s %9s %8s %9s\n' \
  file "size MB" topics "wc -l ms" "index+Contents" "last ms" "peak MB" "index/wc"
for row in "${rows[@]}"; do printf '%s\n' "$row"; done
empty=$(mktemp); base=$(time_wc "$empty"); rm -f "$empty"
echo "(milliseconds; wc -l best of 5, with the file in the page cache, including about"
echo " $base ms to start wc, measured on an empty file; bench_index best of $runs)"

# Search... on 32767 topics: the sorted list filled and the dialog's first page drawn.
if cmake --build "$build" --target bench_search >"$data/bench_search.log" 2>&1 &&
  [ -x "$build/bench/bench_search" ]; then
  search=$("$build/bench/bench_search" | sed -n 's/^search_ms=//p')
  echo "search: 32767 topics, list filled and first page drawn: ${search:-?} ms (best of 5)"
else
  echo "bench_search could not be built (see $data/bench_search.log)"
fi

# Finding words: grep, vantrel --find and the Find dialog on each file.
# best_ms COMMAND...: the best of 5 runs in milliseconds, standard output to a file.
best_ms() {
  local best="" t0 t1 ns out
  out=$(mktemp)
  for _ in 1 2 3 4 5; do
    t0=$(now_ns)
    "$@" > "$out" 2>/dev/null || true
    t1=$(now_ns)
    ns=$(( t1 - t0 ))
    if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
  done
  rm -f "$out"
  awk -v ns="$best" 'BEGIN { printf "%.1f", ns / 1e6 }'
}
vantrel_bin=$build/vantrel
if ! cmake --build "$build" --target bench_find >"$data/bench_find.log" 2>&1; then
  echo "bench_find could not be built (see $data/bench_find.log)"
fi
echo
echo "find \"$find_words\" (milliseconds, best of 5; ratios to grep in the C locale and to --find)"
printf '%-11s %7s %8s %11s %10s %7s %10s %9s %7s\n' \
  file lines "grep C" "grep UTF-8" "--find" ratio "dlg first" "dlg all" ratio
for set in $sets; do
  dir=$data/help-$set
  file=$dir/Vantrel.HLP
  cat "$file" > /dev/null
  lines=$(LC_ALL=C grep -c -i -F -- "$find_words" "$file" || true)
  grep_c=$(best_ms env LC_ALL=C grep -c -i -F -- "$find_words" "$file")
  grep_u=$(best_ms env LC_ALL=C.UTF-8 grep -c -i -F -- "$find_words" "$file")
  find_ms=-
  [ -x "$vantrel_bin" ] && find_ms=$(best_ms "$vantrel_bin" --find "$find_words" "$dir/")
  first=- all=-
  if [ -x "$build/bench/bench_find" ]; then
    out=$("$build/bench/bench_find" "$dir/" "$find_words" || true)
    first=$(printf '%s\n' "$out" | sed -n 's/^first_ms=//p')
    all=$(printf '%s\n' "$out" | sed -n 's/^all_ms=//p')
  fi
  awk -v f="help-$set" -v l="$lines" -v gc="$grep_c" -v gu="$grep_u" -v fm="$find_ms" \
      -v a="${first:--}" -v b="${all:--}" 'BEGIN {
    r1 = (fm ~ /^[0-9.]+$/ && gc + 0 > 0) ? sprintf("%.2fx", fm / gc) : "-"
    r2 = (b ~ /^[0-9.]+$/ && fm + 0 > 0) ? sprintf("%.2fx", b / fm) : "-"
    printf "%-11s %7s %8s %11s %10s %7s %10s %9s %7s\n", f, l, gc, gu, fm, r1, a, b, r2 }'
done
echo "(lines: grep -c's count; --find also lists topic names that hold the words)"

# Files made to exhaust time or memory.
"$here/hostile.sh" "$build"
# Bytes written to the terminal: a topic of 200 lines of words, each filling the text area's
# 78 columns, so that both programs write lines of the same length.
bytes_table() {
  local pty=$build/bench/pty_bytes dir=$data/dense term
  if ! cmake --build "$build" --target pty_bytes >"$data/pty_bytes.log" 2>&1 || [ ! -x "$pty" ]; then
    echo "pty_bytes could not be built (see $data/pty_bytes.log)"
    return
  fi
  mkdir -p "$dir"
  awk 'BEGIN {
    srand(7)
    split("the quick brown fox jumps over lazy dog help topic window screen line text page file read show", w)
    for (i = 0; i < 200; i++) {
      l = w[int(rand() * 18) + 1]
      while (length(l) < 78) l = l " " w[int(rand() * 18) + 1]
      print substr(l, 1, 78)
    }
  }' >"$dir/dense.txt"
  { printf '.TOPIC:\r\nContents\r\n'; sed 's/$/\r/' "$dir/dense.txt"; } >"$dir/Vantrel.HLP"
  local keys=(- '\eOB' '\eOB' '\e[6~')
  local steps=("first screen" "one line down" "one line down again" "one page down")
  echo
  echo "bytes written to an 80 x 25 terminal (dense topic; less on the same text, same keys):"
  printf '%-16s %-20s %8s %8s\n' TERM step vantrel less
  for term in tmux-256color xterm-256color; do
    local ours theirs i
    mapfile -t ours < <("$pty" "$term" 80 25 "${keys[@]}" -- "$build/vantrel" "$dir/" | sed 's/^bytes=//')
    if command -v less >/dev/null; then
      mapfile -t theirs < <(LESS= LESSHISTFILE=- "$pty" "$term" 80 25 "${keys[@]}" -- less "$dir/dense.txt" |
        sed 's/^bytes=//')
    else
      theirs=()
    fi
    for i in "${!steps[@]}"; do
      printf '%-16s %-20s %8s %8s\n' "$([ "$i" = 0 ] && echo "$term")" "${steps[$i]}" \
        "${ours[$i]:--}" "${theirs[$i]:--}"
    done
  done
}
bytes_table

# The authors' modes, timed by bench/measure (best of BENCH_RUNS_CLI runs, default 7, and the
# largest peak resident size of them).
runs_cli=${BENCH_RUNS_CLI:-7}
measure=$build/bench/measure
if ! cmake --build "$build" --target measure >"$data/measure.log" 2>&1 || [ ! -x "$measure" ]; then
  echo "bench/measure could not be built (see $data/measure.log)"
  exit 0
fi
field() { printf '%s\n' "$1" | sed -n "s/^$2=//p"; }
echo
prepare 100mb
file=$data/help-100mb/Vantrel.HLP
cat "$file" >/dev/null
wc_out=$("$measure" "$runs_cli" wc -l "$file")
check_out=$("$measure" "$runs_cli" "$build/vantrel" --check --file "$file")
wc_ms=$(field "$wc_out" best_ms)
check_ms=$(field "$check_out" best_ms)
check_kb=$(field "$check_out" peak_kb)
awk -v w="$wc_ms" -v c="$check_ms" -v k="$check_kb" -v s="$(field "$check_out" status)" 'BEGIN {
  printf "check: help-100mb: wc -l %.1f ms, vantrel --check %.1f ms (%.1fx, goal 3x), peak %.1f MB (goal 16), status %s\n", w, c, c / w, k / 1024, s }'

# A 10 MB source: the 10 MB help file written back as UTF-8 source, with some accented
# letters and line-drawing characters, which both converters have to look up.
prepare 10mb
src_dir=$data/source-10mb
src=$src_dir/manual.txt
if [ ! -f "$src" ] || [ "$data/help-10mb/Vantrel.HLP" -nt "$src" ]; then
  mkdir -p "$src_dir"
  LC_ALL=C tr -d '\r' <"$data/help-10mb/Vantrel.HLP" |
    LC_ALL=C awk '$0 == ".TOPIC:" { marker = 1; next } marker { print "# " $0; marker = 0; next } { print }' |
    LC_ALL=C sed -e 's/\x11/[[/g' -e 's/\x10/]]/g' -e 's/note/caf\xc3\xa9/g' \
      -e 's/table/\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90/g' >"$src"
fi
out_dir=$(mktemp -d)
iconv_out=$("$measure" "$runs_cli" iconv -f UTF-8 -t CP850 "$src")
build_out=$("$measure" "$runs_cli" "$build/vantrel" --build "$src" -o "$out_dir/")
rm -rf "$out_dir"
awk -v b="$(stat -c %s "$src")" -v i="$(field "$iconv_out" best_ms)" -v v="$(field "$build_out" best_ms)" \
  -v s="$(field "$build_out" status)" 'BEGIN {
  printf "build: %.1f MB source: iconv -f UTF-8 -t CP850 %.1f ms, vantrel --build %.1f ms (%.1fx, goal 2x), status %s\n", b / 1e6, i, v, v / i, s }'
echo "(best of $runs_cli runs each; the machine may be shared, so take the best of several calls)"
