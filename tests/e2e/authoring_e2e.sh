#!/usr/bin/env bash
# The authors' modes without a terminal: --check, --list, --print and --build, their output,
# messages and exit statuses; the bundled manual is what --build makes of its source and
# passes --check without a finding.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_DIR" || fail "no temp dir"

# run WANT_STATUS ARGS...: runs the program, keeps standard output in out and error in err.
run() {
  local want=$1 code=0
  shift
  "$BIN" "$@" </dev/null >out 2>err || code=$?
  [ "$code" = "$want" ] || fail "vantrel $* ended with $code, not $want; stderr: $(cat err)"
}
expect_out() { [ "$(cat out)" = "$1" ] || fail "output is \"$(cat out)\", not \"$1\""; }
expect_err() { grep -qF -- "$1" err || fail "no \"$1\" in the messages: $(cat err)"; }

# The bundled manual: built from its source byte for byte, and without a finding.
mkdir manual
run 0 --build "$SRC/examples/manual.txt" -o manual/
cmp manual/Vantrel.HLP "$SRC/examples/Vantrel.HLP" ||
  fail "examples/Vantrel.HLP is not what --build makes of examples/manual.txt"
run 0 --check "$SRC/examples/"
expect_out ""
[ ! -s err ] || fail "the manual has findings: $(cat err)"

# A small help file: file order, Search order, a topic, every topic, a missing one.
mkdir h
printf '%s\r\n' "pre" ".TOPIC:" "Contents" $'See \x11Zeta\x10 and \x11alpha\x10.' \
  ".TOPIC:" "Zeta" $'a\tb' ".TOPIC:" "alpha" $'caf\x82' >h/Vantrel.HLP
run 0 --list h/
expect_out $'Contents\nZeta\nalpha'
run 0 --list --sorted h/
expect_out $'alpha\nContents\nZeta'
run 0 --print zeta h/
expect_out $'a  b'
run 0 --print --all --file h/Vantrel.HLP
expect_out $'# Contents\nSee ◄Zeta► and ◄alpha►.\n# Zeta\na  b\n# alpha\ncafé'
run 1 --print Nowhere h/
expect_err "no topic named 'Nowhere'"
run 0 --check H/  # the directory is found without regard to case
expect_out ""
printf '%s\r\n' ".TOPIC:" $'Caf\x82' "body" >>h/Vantrel.HLP
run 0 --print CAFÉ h/  # typed in UTF-8, found without regard to case
expect_out "body"

# Exit statuses: 1 for errors, 2 for a file that cannot be read; findings on standard output.
printf '%s\r\n' ".TOPIC:" "Contents" $'\x11Gone\x10' >h/Vantrel.HLP
run 1 --check h/
expect_out "h/Vantrel.HLP:3:2: error: cross-reference to 'Gone', but no topic has that name"
expect_err "vantrel: h/Vantrel.HLP: 1 error, 0 warnings"
for mode in --check --list "--print Contents"; do
  # shellcheck disable=SC2086
  run 2 $mode --file nowhere/Vantrel.HLP
  expect_err "vantrel: nowhere/Vantrel.HLP: cannot open the help file"
done
run 2 --check --sorted
# A file without a topic is no help file to any mode that reads topics.
mkdir n
printf '%s\r\n' "no marker line" >n/Vantrel.HLP
for mode in --list "--list --sorted" "--print --all" "--print Contents" "--find marker"; do
  # shellcheck disable=SC2086
  run 2 $mode n/
  expect_err '/Vantrel.HLP: not a valid help file (no ".TOPIC:" line)'
done
# A nameless topic is in the file's list but not in the Search list's order, as in Search.
printf '%s\r\n' ".TOPIC:" "Contents" ".TOPIC:" "" "x" ".TOPIC:" "B" >n/Vantrel.HLP
run 0 --list n/
expect_out $'Contents\n\nB'
run 0 --list --sorted n/
expect_out $'B\nContents'

# --build: a source to a help file and back with --print --all.
cat >src.txt <<'SRC'
Notes before the first topic.
# Contents
Welcome. See [[Printing]], and \[[this]] is no reference.
	A tab: it stays one.
# Printing
How to print: café, ½, ┌─┐.
\# is a hash, back to [[contents]].
SRC
run 0 --build src.txt
[ ! -s err ] || fail "--build said: $(cat err)"
run 0 --print --all --file Vantrel.HLP
tab=$'\t'
sed -e '1d' -e 's/\\\[\[/@@/g' -e 's/\[\[\([A-Za-z]*\)\]\]/◄\1►/g' -e 's/@@/[[/g' -e 's/^\\#/#/' \
  -e "s/^$tab/   /" src.txt >want.txt
cmp out want.txt || fail "--print --all does not give the source back: $(diff out want.txt)"

# A failed build leaves the help file as it was and no temporary file behind.
cp Vantrel.HLP before.HLP
printf '# Contents\nan en dash – here, [[Nowhere]]\n' >bad.txt
run 1 --build bad.txt
expect_err "bad.txt:2:12: error: '–' (U+2013) not in code page 850"
cmp Vantrel.HLP before.HLP || fail "a failed build changed Vantrel.HLP"
run 1 --build bad.txt --translit
expect_err "bad.txt:2:24: error: cross-reference to 'Nowhere', but no topic has that name"
cmp Vantrel.HLP before.HLP || fail "a build with a check error changed Vantrel.HLP"
[ -z "$(find . -name '.Vantrel.HLP.*')" ] || fail "a temporary file was left behind"
mkdir out.d
printf '# Contents\nan en dash – here\n' >ok.txt
run 0 --build ok.txt --translit -o out.d
run 0 --print Contents --file out.d/Vantrel.HLP
expect_out "an en dash - here"
run 2 --build missing.txt
expect_err "vantrel: missing.txt: cannot read the source"
run 2 --build ok.txt --translit -o no/such/dir/
expect_err "cannot write"
echo "PASS"
