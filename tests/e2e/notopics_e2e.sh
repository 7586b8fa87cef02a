#!/usr/bin/env bash
# A help file with lines but no topic marker: the not-valid message, then OK ends the program.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

mkdir "$E2E_DIR/help"
printf '%s\n' "Just some text." ".topic:" "Contents" "  .TOPIC:" |
  make_help_file "$E2E_DIR/help/Vantrel.HLP"
start_app "$E2E_DIR/help/"
wait_for "is not a valid Help file."
send_keys Enter
expect_exit 0
expect_restored
