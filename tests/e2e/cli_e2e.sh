#!/usr/bin/env bash
# Command-line options, and refusing to start where the screen cannot be used.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

out=$("$BIN" --help </dev/null) || fail "--help exited with $?"
grep -qF "Vantrel.HLP" <<<"$out" || fail "--help does not mention Vantrel.HLP: $out"
out=$("$BIN" --version </dev/null) || fail "--version exited with $?"
grep -q "[0-9]" <<<"$out" || fail "--version prints no version: $out"

# Started in the pane with the environment and redirections of each row (OUT is a file), the
# program must end non-zero with a message, without escape sequences in the file and with
# the terminal left as it was.
bin=$(printf %q "$BIN")
examples=$(printf %q "$SRC/examples/")
while IFS='|' read -r what env redirect; do
  rm -f "$E2E_DIR/out" "$E2E_DIR/err"
  start_cmd "env $env $bin $examples ${redirect//OUT/$E2E_DIR/out} 2>$E2E_DIR/err"
  code=$(wait_exit) || exit 1
  [ "$code" != 0 ] || fail "$what: exit code 0"
  [ -s "$E2E_DIR/err" ] || fail "$what: no message on standard error"
  [ ! -e "$E2E_DIR/out" ] || ! grep -q $'\e' "$E2E_DIR/out" || fail "$what: escape sequences in the output file"
  expect_restored
done <<'TABLE'
standard output a file|LANG=C.UTF-8 TERM=tmux-256color|>OUT
standard input not a terminal|LANG=C.UTF-8 TERM=tmux-256color|</dev/null
unknown terminal type|LANG=C.UTF-8 TERM=no-such-terminal|
locale without UTF-8|LANG=C LC_ALL=C TERM=tmux-256color|
TABLE
