#!/usr/bin/env bash
# The options: --find with its output piped and its exit codes, --topic and --file in the
# viewer, alone and combined, and an unknown option.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
BIN=$(realpath "$BIN")  # the --find runs below change directory

mkdir -p "$E2E_DIR/help" "$E2E_DIR/App"
printf '%s\n' ".TOPIC:" "Contents" $'See \x11Printing\x10.' ".TOPIC:" "Printing" \
  $'\tPrinting a caf\x82 menu.' ".TOPIC:" $'Caf\x82' $'On the caf\x82 page.' |
  make_help_file "$E2E_DIR/help/Vantrel.HLP"
cp "$E2E_DIR/help/Vantrel.HLP" "$E2E_DIR/App/app.hlp"
# A colour file beside app.hlp whose title bar is green (curses colour 2: SGR 42).
{
  for i in $(seq 11); do echo "free line $i"; done
  for v in 4 7 0 1 0 1 3 176 8 7 0 1 15 7 1 0 2 15; do echo "Setting $v"; done
} | make_help_file "$E2E_DIR/App/vantrel.ini"

# --find without a terminal, its output piped: every hit as Topic:line:text in UTF-8.
out=$(cd "$E2E_DIR" && env -u TERM LANG=C.UTF-8 "$BIN" --find CAFÉ help/ </dev/null | cat; echo "status=${PIPESTATUS[0]}")
expected=$'Printing:1:   Printing a café menu.\nCafé:0:Café\nCafé:1:On the café page.\nstatus=0'
[ "$out" = "$expected" ] || fail "--find printed: $out"
while IFS='|' read -r what args status; do
  # shellcheck disable=SC2086
  out=$(cd "$E2E_DIR" && "$BIN" $args 2>"$E2E_DIR/err" | cat; echo "status=${PIPESTATUS[0]}")
  [ "${out##*status=}" = "$status" ] || fail "$what: exit status ${out##*status=}, expected $status"
  if [ "$status" = 0 ]; then
    [ ! -s "$E2E_DIR/err" ] || fail "$what: wrote to standard error: $(cat "$E2E_DIR/err")"
  else
    [ "${out%status=*}" = "" ] || fail "$what: printed ${out%status=*}"
    [ "$status" = 1 ] || [ -s "$E2E_DIR/err" ] || fail "$what: no message on standard error"
  fi
done <<'TABLE'
found|--find printing help/|0
--file|--find menu --file App/APP.HLP|0
nothing found|--find nowhere help/|1
missing help file|--find printing nodir/|2
unknown option|--x help/|2
TABLE
grep -qF "Usage: vantrel" "$E2E_DIR/err" || fail "an unknown option does not show the usage"

# --topic: Contents first in the history, then the topic; Back returns to Contents.
start_app --topic printing "$E2E_DIR/help/"
wait_for "Help: printing"
wait_for "Printing a café menu."
type_text b
wait_for "Help: Contents"
send_keys Escape
expect_exit 0

# A missing topic is reported and Contents stays.
start_app --topic Nowhere "$E2E_DIR/help/"
wait_for "Help topic 'Nowhere' not found."
send_keys Enter
wait_for "Help: Contents"
send_keys Escape
expect_exit 0

# --file with --topic (a name in UTF-8): the file as given, found without regard to case,
# with the colour file beside it.
start_app --file "$E2E_DIR/app/APP.hlp" --topic CAFÉ
wait_for "Help: CAFÉ"  # the caption has the name as passed
wait_for "On the café page."
screen_colours | head -n 1 | grep -qE '[[;]42m' || fail "the colour file beside the help file was not read"
send_keys Escape
expect_exit 0
expect_restored
