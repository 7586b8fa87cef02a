#!/usr/bin/env bash
# Other terminal types: their own Ctrl+Home/Ctrl+End codes, mouse encodings and colour counts.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

sgr_click() {  # x, y from 0, in the SGR encoding the xterm entries ask for
  tmx send-keys -t S -l $'\e[<0;'"$(($1 + 1));$(($2 + 1))M"
  tmx send-keys -t S -l $'\e[<0;'"$(($1 + 1));$(($2 + 1))m"
}

for term in xterm-256color xterm screen; do
  start_cmd "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=$term $(printf %q "$BIN") $(printf %q "$SRC/examples/")"
  wait_for "Help: Contents"
  send_keys C-End
  wait_for "Glossary"
  send_keys C-Home
  wait_for "VANTREL"
  # Row 14 of the Contents topic holds the reference "Reading help" from column 5.
  wait_row 14 "Reading help"
  case $term in xterm*) sgr_click 8 14 ;; *) mouse_click 8 14 ;; esac
  poll "$E2E_TIMEOUT" on_screen "Help: Reading help" || fail "$term: the click did not follow"
  send_keys b
  wait_for "Help: Contents"
  send_keys Escape
  [ "$(wait_exit)" = 0 ] || fail "$term: exit code was not 0"
  expect_restored
done
