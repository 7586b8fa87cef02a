#!/usr/bin/env bash
# Scroll keys on a 60-line Contents topic; the 20 text rows are screen rows 4 to 23 at 80x25.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

make_lines_help "$E2E_DIR/help" 60

start_app "$E2E_DIR/help/"
wait_for "Help: Contents"
wait_row 4 "Line 01"

# key | row | text it must then hold
while IFS='|' read -r key r text; do
  send_keys "$key"
  wait_row "$r" "$text"
done <<'TABLE'
Down|4|Line 02
Up|4|Line 01
NPage|4|Line 21
C-End|23|Line 60
C-Home|4|Line 01
PPage|4|Line 01
Down|4|Line 02
TABLE
# The last Down shows that Page Up at the top left the view on line 1.

send_keys Escape
expect_exit 0
