#!/usr/bin/env bash
# Mouse reporting: asked for only where terminfo knows a mouse (not under vt100 or ansi, where
# a report's bytes must still never act as keys), in the SGR encoding wherever the terminal
# is xterm-like (tmux included), so that a click past column 223 still arrives.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The reference sits 40 columns into the text area.
mkdir "$E2E_DIR/help"
{
  echo ".TOPIC:"
  echo "Contents"
  printf '%40s\x11Other\x10 is far right.\n' ""
  echo ".TOPIC:"
  echo "Other"
  echo "The other topic."
} | make_help_file "$E2E_DIR/help/Vantrel.HLP"

mouse_flags() { echo "$(pane_flag mouse_button_flag)$(pane_flag mouse_sgr_flag)"; }

# No mouse: nothing asked for, and a report typed at the program (column byte "c", button
# byte "b") neither shows Contents nor goes back.
for term in vt100 ansi; do
  start_app_as "$term" "$E2E_DIR/help/"
  wait_for "Help: Contents"
  [ "$(mouse_flags)" = 00 ] || fail "$term: mouse reports were asked for"
  send_keys Tab Enter
  wait_for "Help: Other"
  tmx send-keys -t S -H 1b 5b 4d 62 63 30 1b 5b 4d 20 63 21
  type_text s  # Search...: proves the bytes before it were read
  wait_for "Select topic to display:"
  send_keys Escape
  wait_gone "Select topic to display:"
  on_screen "Help: Other" || fail "$term: the report's bytes acted as keys"
  send_keys Escape
  expect_exit 0
  expect_restored
done

# tmux-256color: button events in SGR form. In a 480-column pane the window is centred at
# column 200; shrunk to 300 columns it keeps its place, so the reference stands at column 242,
# past the 223 columns the X10 encoding can report.
start_app "$E2E_DIR/help/"
wait_for "Help: Contents"
[ "$(mouse_flags)" = 11 ] || fail "tmux-256color: no SGR button reports asked for ($(mouse_flags))"
send_keys Escape
expect_exit 0

E2E_COLS=480 start_cmd "$(app_command tmux-256color "$E2E_DIR/help/")"
wait_for "Help: Contents"
resize_screen 300 25
poll "$E2E_TIMEOUT" test "$(pane_flag window_width)" = 300 || fail "the pane is not 300 columns wide"
ref_column=$(screen | sed -n 5p | perl -CSA -ne 'print index($_, "\x{25C4}Other")')
[ "$ref_column" -gt 223 ] || fail "the reference is at column $ref_column, not past 223"
sgr_click $((ref_column + 2)) 4
wait_for "Help: Other"
send_keys Escape
expect_exit 0
expect_restored
