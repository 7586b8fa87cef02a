#!/usr/bin/env bash
# A cross-reference to a topic that does not exist shows in the disabled-text colour (setting
# 8) in a real terminal; selected, it takes the link colour; followed, it is reported.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

mkdir "$E2E_DIR/help"
printf '%s\n' ".TOPIC:" "Contents" $'Read \x11Keys\x10 or \x11Nowhere\x10 now.' \
  ".TOPIC:" "Keys" "keys body" | make_help_file "$E2E_DIR/help/Vantrel.HLP"
# Colour settings 0..17 after 11 free lines: the link colour 0 is 1 (blue, SGR 34), the
# disabled-text colour 8 is 12 (light red, SGR 91), the text area's foreground is 0 (SGR 30).
{
  for i in $(seq 11); do echo "free line $i"; done
  for v in 1 7 0 0 0 3 15 176 12 7 0 0 7 7 0 0 1 15; do echo "Setting $v"; done
} | make_help_file "$E2E_DIR/help/vantrel.ini"

# coloured ROW SGR TEXT: screen row ROW shows TEXT in the colour SGR, and the marker after it
# in the normal colour again.
coloured() { screen_colours | sed -n "$(($1 + 1))p" | grep -qF $'\e['"$2m$3"$'\e[30m►'; }

start_app "$E2E_DIR/help/"
wait_for "Help: Contents"
wait_row 4 "Read"
poll "$E2E_TIMEOUT" coloured 4 91 Nowhere ||
  fail "Nowhere is not in the disabled colour: $(screen_colours | sed -n 5p | cat -v)"
screen_colours | sed -n 5p | grep -qF "◄Keys►" || fail "Keys is not in the normal colour"

send_keys Tab Tab
poll "$E2E_TIMEOUT" coloured 4 34 Nowhere || fail "the selected Nowhere is not in the link colour"
send_keys Enter
wait_for "Help topic 'Nowhere' not found."
send_keys Enter
wait_gone "not found"
send_keys BTab
poll "$E2E_TIMEOUT" coloured 4 91 Nowhere || fail "Nowhere lost its colour after another selection"

send_keys Escape
expect_exit 0
expect_restored
