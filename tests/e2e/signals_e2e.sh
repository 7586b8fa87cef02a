#!/usr/bin/env bash
# Every signal that ends the program gives the terminal back first (normal screen, no mouse
# reports, cursor shown, keypad and flow control as before), and the program then dies of
# that very signal, so a calling shell sees how it ended: a loop stops at Ctrl+C.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

make_lines_help "$E2E_DIR/help" 40

# run_watched [COMMAND]: runs the program (or COMMAND) under a parent that notes its process
# id and how it ended. The parent ignores the keyboard's signals; the child gets them at their
# defaults.
run_watched() {
  local command=${1:-$(app_command tmux-256color "$E2E_DIR/help/")}
  local watcher='$SIG{INT} = $SIG{QUIT} = "IGNORE";
    my $pid = fork;
    if (!$pid) { $SIG{INT} = $SIG{QUIT} = "DEFAULT"; exec @ARGV; exit 127 }
    open my $f, ">", $ENV{PIDFILE}; print $f $pid; close $f;
    waitpid $pid, 0;
    open $f, ">", $ENV{ENDFILE}; printf $f "signal=%d status=%d\n", $? & 127, $? >> 8; close $f;'
  rm -f "$E2E_DIR/pid" "$E2E_DIR/end"
  start_cmd "ulimit -c 0; stty ixon; PIDFILE=$E2E_DIR/pid ENDFILE=$E2E_DIR/end perl -e '$watcher' \
    $command; stty -a >$E2E_DIR/stty"
  wait_for "Line 01"
}

# ended_by NAME: the program died of signal NAME and left the terminal as it found it.
ended_by() {
  local want
  want="signal=$(kill -l "$1") status=0"
  poll "$E2E_TIMEOUT" test -s "$E2E_DIR/end" || fail "SIG$1: the program did not end"
  [ "$(cat "$E2E_DIR/end")" = "$want" ] || fail "SIG$1: ended with $(cat "$E2E_DIR/end"), not $want"
  poll "$E2E_TIMEOUT" test -s "$E2E_DIR/stty" || fail "SIG$1: the shell did not go on"
  expect_restored
  grep -Eq '(^| )ixon( |$)' "$E2E_DIR/stty" || fail "SIG$1: flow control was not restored"
  grep -Eq '(^| )icanon( |$)' "$E2E_DIR/stty" || fail "SIG$1: the terminal stays raw"
  rm -f "$E2E_DIR/stty"
}

for sig in QUIT USR1 USR2 PIPE ALRM XCPU VTALRM PROF INT TERM HUP; do
  run_watched
  kill -s "$sig" "$(cat "$E2E_DIR/pid")"
  ended_by "$sig"
done

# From the keyboard: Ctrl+C and Ctrl+\.
run_watched
send_keys C-c
ended_by INT
run_watched
send_keys 'C-\'
ended_by QUIT

# A shell loop ends at Ctrl+C instead of starting the program again: the shell, seeing its
# child die of SIGINT, dies of it too.
run_watched "bash -c $(printf %q "for i in 1 2; do $(app_command tmux-256color "$E2E_DIR/help/"); done; echo LOOP-WENT-ON")"
send_keys C-c
ended_by INT
off_screen "LOOP-WENT-ON" || fail "the loop went on after Ctrl+C"
