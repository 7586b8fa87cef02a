#!/usr/bin/env bash
# The same screen under every terminal type that can run the program, through scrolling and
# paging (each type writes it with its own sequences: scroll regions or not, erasing,
# repeating, eight colours or none), and the shell's screen back after exit under every one.
# Terminals that cannot place the cursor are refused, and an unknown terminal type is quoted
# on standard error with nothing in it that a terminal would obey.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

KEYS=("" Down Down Down NPage Up C-End PPage C-Home)
REF=$E2E_DIR/ref

# The screen as text; under ansi the bottom-right cell stays unwritten (writing it would
# scroll a terminal that wraps at once), so it is left out everywhere.
shown() { screen | perl -CSA -pe 's/^(.{79}).*$/$1/ if eof'; }
same_as() { [ "$(shown)" = "$(cat "$1")" ]; }

# settled FILE: the screen, once it has stayed the same for a moment, in FILE.
settled() {
  local tries=40
  shown >"$1"
  while [ $((tries -= 1)) -gt 0 ]; do
    sleep 0.25
    same_as "$1" && return 0
    shown >"$1"
  done
  fail "the screen never settled"
}

i=0
start_app "$SRC/examples/"
wait_for "Help: Contents"
for key in "${KEYS[@]}"; do
  [ -z "$key" ] || send_keys "$key"
  settled "$REF.$i"
  i=$((i + 1))
done
send_keys Escape
expect_exit 0

for term in xterm-256color xterm screen-256color screen linux vt100 vt220 ansi; do
  start_app_as "$term" "$SRC/examples/"
  wait_for "Help: Contents"
  i=0
  for key in "${KEYS[@]}"; do
    [ -z "$key" ] || send_keys "$key"
    poll "$E2E_TIMEOUT" same_as "$REF.$i" ||
      fail "$term, after \"$key\": the screen differs from tmux-256color's:
$(diff <(shown) "$REF.$i")"
    i=$((i + 1))
  done
  send_keys Escape
  expect_exit 0
  expect_restored
  off_screen "Help: Contents" || fail "$term: the help window stays on the screen after exit"
done

# No cursor addressing, or no terminal type at all: refused before the screen is touched.
while IFS='|' read -r term message; do
  start_cmd "$(app_command "$term" "$SRC/examples/") 2>$E2E_DIR/err"
  expect_exit 2
  grep -qF "$message" "$E2E_DIR/err" || fail "TERM=$term: no clear message: $(cat "$E2E_DIR/err")"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "TERM=$term: the screen was taken"
done <<'TABLE'
dumb|the terminal type "dumb" cannot place the cursor
|the terminal type is not set
TABLE

# An unknown type holding C1 controls, raw and UTF-8-encoded: quoted, but not as controls.
printf '#!/bin/sh\nTERM=$(printf "vt\\302\\23331m\\233x\\033y") exec %s\n' \
  "$(app_command tmux-256color "$SRC/examples/" | sed 's/TERM=[^ ]* //')" >"$E2E_DIR/run.sh"
start_cmd "sh $E2E_DIR/run.sh 2>$E2E_DIR/err"
expect_exit 2
grep -qF 'unknown terminal type "vt?31m?x?y"' "$E2E_DIR/err" ||
  fail "the terminal type is not quoted as expected: $(od -c "$E2E_DIR/err")"
if LC_ALL=C grep -q $'[\x80-\x9f\x1b]' "$E2E_DIR/err"; then
  fail "control bytes reached standard error: $(od -c "$E2E_DIR/err")"
fi
