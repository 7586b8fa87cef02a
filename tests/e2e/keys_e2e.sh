#!/usr/bin/env bash
# Keys as real terminals send them: the keypad in application mode (its Enter follows a
# reference under every TERM), modified and unknown function keys (dropped whole, never read
# as letters that open dialogs), Alt+F4 closing a dialog, and Ctrl+S/Ctrl+Q that neither
# freeze the screen nor outlive the program in the terminal's settings.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

mkdir "$E2E_DIR/help"
{
  echo ".TOPIC:"
  echo "Contents"
  printf 'Go to \x11Other\x10 from here.\n'
  for i in $(seq -w 2 40); do echo "Line $i"; done
  echo ".TOPIC:"
  echo "Other"
  echo "The other topic."
} | make_help_file "$E2E_DIR/help/Vantrel.HLP"
SEARCH_TITLE="Select topic to display:"
COPY_TITLE="Select text to copy to the Clipboard:"

for term in tmux-256color screen-256color xterm-256color xterm linux; do
  start_cmd "stty ixon; $(app_command "$term" "$E2E_DIR/help/"); echo EXIT=\$? >$E2E_DIR/code; stty -a >$E2E_DIR/stty"
  wait_for "Help: Contents"
  wait_row 4 "Go to"

  # Shift+F1 once opened Copy (its bytes ended in "P") and Shift+F4 Search ("S").
  send_keys S-F1 S-F4 C-F1 C-M-F4 F12 M-F1
  type_text $'\e[1;2X\e[99~\eO5Z\e[?5;1c'
  send_keys Down
  wait_row 4 "Line 02"
  off_screen "$COPY_TITLE" || fail "$term: a function key opened Copy"
  off_screen "$SEARCH_TITLE" || fail "$term: a function key opened Search"
  send_keys Up
  wait_row 4 "Go to"

  # Alt+F4 closes a dialog like its Cancel button.
  type_text s
  wait_for "$SEARCH_TITLE"
  send_keys M-F4
  wait_gone "$SEARCH_TITLE"
  on_screen "Help: Contents" || fail "$term: Alt+F4 changed the topic"

  # Keypad Enter, as the keypad sends it in application mode, follows the reference.
  send_keys Tab
  tmx send-keys -t S -H 1b 4f 4d
  wait_for "Help: Other"
  type_text b
  wait_for "Help: Contents"

  # Ctrl+S would stop all output while flow control is on: the scroll must still show.
  send_keys C-s Down
  wait_row 4 "Line 02"
  send_keys C-q Up
  wait_row 4 "Go to"

  send_keys Escape
  poll "$E2E_TIMEOUT" test -s "$E2E_DIR/stty" || fail "$term: the program did not end"
  grep -qx "EXIT=0" "$E2E_DIR/code" || fail "$term: exit code $(cat "$E2E_DIR/code")"
  grep -Eq '(^| )ixon( |$)' "$E2E_DIR/stty" || fail "$term: flow control stays off after exit"
  expect_restored
  rm -f "$E2E_DIR/stty" "$E2E_DIR/code"
done
