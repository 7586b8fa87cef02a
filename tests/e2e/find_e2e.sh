#!/usr/bin/env bash
# Find in a real terminal on the bundled manual: "/" opens the dialog, the typed word and Enter
# list the hits --find prints, Enter shows the first with the match in the link colour, F3 and
# Shift+F3 go to the next and back, Esc in the dialog changes nothing.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

WORD=mouse
TITLE="Find text in all topics:"

# The bundled manual with a colour file whose link colour is 1 (blue, SGR 34).
mkdir "$E2E_DIR/help"
cp "$SRC/examples/Vantrel.HLP" "$E2E_DIR/help/"
{
  for i in $(seq 11); do echo "free line $i"; done
  for v in 1 7 0 0 0 3 15 176 0 7 0 0 7 7 0 0 1 15; do echo "Setting $v"; done
} | make_help_file "$E2E_DIR/help/vantrel.ini"
LINK=$'\e[34m'

# The hits as --find prints them: "Topic:line:text".
mapfile -t hits < <("$BIN" --find "$WORD" "$E2E_DIR/help/")
[ "${#hits[@]}" -ge 2 ] || fail "the manual holds fewer than two hits for $WORD"
topic_of() { sed 's/:[0-9]*:.*//' <<<"$1"; }
line_of() { sed 's/^[^:]*:\([0-9]*\):.*/\1/' <<<"$1"; }
# match_of HIT: the matching text as the line writes it.
match_of() { sed 's/^[^:]*:[0-9]*://' <<<"$1" | perl -CSA -ne "print \$1 if /($WORD)/i"; }
if [ "${#hits[@]}" -eq 1 ]; then count="1 hit"; else count="${#hits[@]} hits"; fi
[ "${#hits[@]}" -le 1000 ] || count="1,000+ hits"

# expect_hit N: hit N (from 0) is on display, its match marked when it is in a body line.
expect_hit() {
  local hit=${hits[$1]}
  wait_for "Help: $(topic_of "$hit")"
  wait_gone "$TITLE"
  if [ "$(line_of "$hit")" -gt 0 ]; then
    poll "$E2E_TIMEOUT" marked "$(match_of "$hit")" || fail "hit $1 ($hit) is not marked"
  fi
}
marked() { screen_colours | grep -qF -- "$LINK$1"; }
unmarked() { ! marked "$1"; }

start_app "$E2E_DIR/help/"
wait_for "Help: Contents"

# Esc closes the dialog and changes nothing.
type_text /
wait_for "$TITLE"
type_text "$WORD"
send_keys Escape
wait_gone "$TITLE"
row 0 | grep -qF "Help: Contents" || fail "Esc changed the topic"

type_text /
wait_for "$TITLE"
type_text "$WORD"
send_keys Enter
wait_for "$count"
first_row=$(topic_of "${hits[0]}")
wait_for "│$first_row"
send_keys Enter
expect_hit 0

# Any key takes the mark away.
if [ "$(line_of "${hits[0]}")" -gt 0 ]; then
  send_keys Home
  poll "$E2E_TIMEOUT" unmarked "$(match_of "${hits[0]}")" || fail "the mark stayed after a key"
fi

send_keys F3
expect_hit 1
send_keys S-F3
expect_hit 0

send_keys Escape
expect_exit 0
expect_restored
