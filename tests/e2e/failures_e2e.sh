#!/usr/bin/env bash
# A help file that cannot be read any more when a key asks for a topic: the message, then the
# program ends with status 0 and the terminal as it was.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

dir=$E2E_DIR/help
mkdir -p "$dir"
# Contents is longer than the read buffer, so Alpha is read from the file again.
{
  printf '.TOPIC:\nAlpha\nalpha text\n.TOPIC:\nContents\nSee \021Alpha\020.\n'
  for i in $(seq 1 30000); do printf '%078d\n' "$i"; done
} | make_help_file "$dir/Vantrel.HLP"
start_app "$dir/"
wait_for "Help: Contents"
: >"$dir/Vantrel.HLP"
send_keys Tab Enter
wait_for "could not be read."
send_keys Enter
expect_exit 0
expect_restored
