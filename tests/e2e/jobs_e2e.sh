#!/usr/bin/env bash
# Job control from an interactive bash: Ctrl+Z gives the shell its screen back; fg brings the
# program back in its own modes (keys decoded, no echo) and repaints it; after bg it waits
# without drawing over the shell; a resize while it is stopped is painted as soon as fg runs.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

make_lines_help "$E2E_DIR/help" 60
PROMPT="jobs-e2e>"

start_cmd "env PS1=$(printf %q "$PROMPT ") bash --norc --noprofile -i"
wait_for "$PROMPT"
type_text "$(app_command tmux-256color "$E2E_DIR/help/")"
send_keys Enter
wait_row 4 "Line 01"

# stop_app: Ctrl+Z; the shell reports the stopped job on its normal screen.
stop_app() {
  send_keys C-z
  wait_for "Stopped"
  expect_restored
}
# shell_line TEXT: types a command line and waits for the shell to print its output.
shell_line() {
  type_text "$1"
  send_keys Enter
}

# Ctrl+Z, fg: the arrow keys scroll again (the keypad mode and raw input are back).
stop_app
shell_line "fg"
wait_row 4 "Line 01"
send_keys Down
wait_row 4 "Line 02"

# Ctrl+Z, bg: in the background the program draws nothing; the shell stays usable.
stop_app
shell_line "bg"
shell_line "echo still-the-shell"
wait_for "still-the-shell"
sleep 1
off_screen "Help: Contents" || fail "the program drew over the shell from the background"
[ "$(pane_flag alternate_on)" = 0 ] || fail "the program took the screen from the background"
shell_line "fg"
wait_row 4 "Line 02"
send_keys Down
wait_row 4 "Line 03"

# Ctrl+Z, resize, fg: the new size is painted without waiting for a key.
stop_app
resize_screen 100 30
shell_line "fg"
wait_for "Help: Contents"
poll "$E2E_TIMEOUT" on_row 28 "░░░░░░░░░░" || fail "the new size was not painted after fg"
send_keys Down
wait_row 4 "Line 04"

send_keys Escape
wait_for "$PROMPT"
expect_restored
shell_line "exit"
expect_exit 0
