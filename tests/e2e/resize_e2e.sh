#!/usr/bin/env bash
# Small screens and a resize while running: the window is cut off but stays usable.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

make_lines_help "$E2E_DIR/help" 60

start_app "$E2E_DIR/help/"
wait_for "Line 01"
resize_screen 60 20
wait_for "Line 16"
send_keys NPage
wait_for "Line 21"
resize_screen 80 24
send_keys C-Home
wait_for "Line 01"
resize_screen 100 40
wait_for "Help: Contents"
send_keys Escape
expect_exit 0
expect_restored
