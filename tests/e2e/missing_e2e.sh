#!/usr/bin/env bash
# A directory without a help file: the not-found message, then OK ends the program.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

mkdir "$E2E_DIR/empty"
start_app "$E2E_DIR/empty/"
wait_for "not found."
wait_for "Vantrel.HLP"
send_keys Enter
expect_exit 0
expect_restored
