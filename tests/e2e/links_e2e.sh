#!/usr/bin/env bash
# Cross-references in a real terminal: Tab draws the first one in the link colour, Enter and
# a mouse click follow one, b goes back, Shift+Tab right after loading picks the last one.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# Text rows 0..2 of the topic are screen rows 4..6; text column c is screen column c.
mkdir "$E2E_DIR/help"
printf '%s\n' ".TOPIC:" "Contents" "Welcome to the links test." \
  $'Read \x11Printing\x10 or \x11Saving\x10.' $'Last: \x11Closing\x10' \
  ".TOPIC:" "Printing" "print body" ".TOPIC:" "Saving" "save body" \
  ".TOPIC:" "Closing" "close body" | make_help_file "$E2E_DIR/help/Vantrel.HLP"
# Colour file: 11 free lines, then settings 0..17; setting 0, the link colour, is 1 (blue).
{
  for i in $(seq 11); do echo "free line $i"; done
  for v in 1 7 0 0 0 3 15 176 0 7 0 0 7 7 0 0 1 15; do echo "Setting $v"; done
} | make_help_file "$E2E_DIR/help/vantrel.ini"
LINK=34    # PC colour 1 is curses colour 4: SGR 34
NORMAL=30  # the text area's foreground 0

# text_colours ROW TEXT: the SGR foreground of the cell before TEXT, of TEXT (or "mixed")
# and of the cell after it, on screen row ROW; "absent" when TEXT is not on the row.
# capture-pane -e writes a colour only where it changes, so the whole screen is read.
text_colours() {
  screen_colours | ROW=$1 TEXT=$2 perl -CSA -0777 -ne '
    my (@ch, @fg);
    my ($fg, $row) = ("39", 0);
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        my @p = length $1 ? split(/;/, $1) : (0);
        while (@p) {
          my $q = shift @p;
          if ($q == 0 || $q == 39) { $fg = "39" }
          elsif (($q >= 30 && $q <= 37) || ($q >= 90 && $q <= 97)) { $fg = $q }
          elsif ($q == 38 || $q == 48) {
            my $m = shift @p;
            my @v = splice(@p, 0, $m == 5 ? 1 : 3);
            $fg = "38;$m;" . join(";", @v) if $q == 38;
          }
        }
      } elsif (s/^\e[^a-zA-Z]*[a-zA-Z]//) {
      } else {
        s/^(.)//s;
        if ($1 eq "\n") { $row++; next }
        next unless $row == $ENV{ROW};
        push @ch, $1;
        push @fg, $fg;
      }
    }
    my $at = index(join("", @ch), $ENV{TEXT});
    if ($at < 1) { print "absent\n"; exit }
    my $end = $at + length($ENV{TEXT});
    my %seen = map { $_ => 1 } @fg[$at .. $end - 1];
    my $inside = keys %seen == 1 ? $fg[$at] : "mixed";
    print "$fg[$at - 1] $inside $fg[$end]\n";'
}
highlighted() { [ "$(text_colours "$1" "$2")" = "$NORMAL $LINK $NORMAL" ]; }
plain() { [ "$(text_colours "$1" "$2")" = "$NORMAL $NORMAL $NORMAL" ]; }
# expect_highlight ROW TEXT [OTHER ROW:TEXT ...]: TEXT in the link colour with its markers in
# the normal one, and every OTHER reference in the normal colour.
expect_highlight() {
  local r=$1 t=$2 o
  shift 2
  poll "$E2E_TIMEOUT" highlighted "$r" "$t" ||
    fail "\"$t\" is not in the link colour: $(text_colours "$r" "$t")"
  for o in "$@"; do
    plain "${o%%:*}" "${o#*:}" ||
      fail "\"${o#*:}\" is highlighted too: $(text_colours "${o%%:*}" "${o#*:}")"
  done
}

start_app "$E2E_DIR/help/"
wait_for "Help: Contents"
wait_row 5 "Read"
plain 5 Printing || fail "a cross-reference is highlighted before Tab: $(text_colours 5 Printing)"

send_keys Tab
expect_highlight 5 Printing 5:Saving 6:Closing

send_keys Enter
wait_row 0 "Help: Printing"
wait_row 4 "print body"

type_text b
wait_row 0 "Help: Contents"
wait_row 5 "Read"
plain 5 Printing || fail "the selection survived going back: $(text_colours 5 Printing)"

mouse_click 23 5  # the "v" of Saving
wait_row 0 "Help: Saving"
wait_row 4 "save body"

type_text b
wait_row 0 "Help: Contents"

send_keys BTab
expect_highlight 6 Closing 5:Printing 5:Saving
send_keys Enter
wait_row 0 "Help: Closing"

send_keys Escape
expect_exit 0
expect_restored
