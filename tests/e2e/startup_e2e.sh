#!/usr/bin/env bash
# Start-up on the bundled sample: the help window with the Contents topic and its buttons;
# Esc ends the program and gives the shell its normal screen back.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The first plain-ASCII line of the Contents topic among the 20 rows the window shows.
first_line=$(LC_ALL=C awk '
  { sub(/\r$/, "") }
  named { named = 0; inside = ($0 == "Contents"); n = 0; next }
  /^\.TOPIC: *$/ { named = 1; inside = 0; next }
  inside && ++n <= 20 && /^[ -~]*[A-Za-z][ -~]*$/ { sub(/^ +/, ""); print substr($0, 1, 30); exit }
' "$SRC/examples/Vantrel.HLP")

start_app "$SRC/examples/"
wait_for "Help: Contents"
row 0 | grep -qF "Help: Contents" || fail "the caption is not on the top border row"
buttons=$(screen | sed -n 2,4p)
for caption in "Contents" "Search..." "Back" "History..." "Copy..." "Exit"; do
  grep -qF -- "$caption" <<<"$buttons" || fail "button \"$caption\" is not on rows 1 to 3"
done
[ -z "$first_line" ] || wait_for "$first_line"

send_keys Escape
expect_exit 0
expect_restored
off_screen "Help: Contents" || fail "the help window is still on the screen after exit"
