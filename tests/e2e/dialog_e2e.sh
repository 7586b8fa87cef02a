#!/usr/bin/env bash
# Search, History and Copy in a real terminal: s and Enter show the alphabetically first
# topic, t lists the history newest first, p and Enter put the topic on the tmux clipboard,
# and Esc in each dialog leaves topic, history and clipboard as they were.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

# Topics in file order: Contents, Zeta, alpha, Beta. Byte 0x82 is an e acute.
mkdir "$E2E_DIR/help"
printf '%s\n' ".TOPIC:" "Contents" $'See \x11Zeta\x10, \x11alpha\x10 and \x11Beta\x10.' \
  ".TOPIC:" "Zeta" "Zeta body" ".TOPIC:" "alpha" "alpha body" \
  ".TOPIC:" "Beta" "Beta line one" $'Caf\x82 line two' | make_help_file "$E2E_DIR/help/Vantrel.HLP"

# On 80x25 the 55-column dialog stands at row 3, column 12; its list shows items from row 7.
LIST_ROW=7
SEARCH_TITLE="Select topic to display:"
COPY_TITLE="Select text to copy to the Clipboard:"

# clipboard_is TEXT: the tmux paste buffer holds exactly TEXT (trailing line ends included).
clipboard_is() {
  local got
  got=$(clipboard; echo .)
  [ "${got%.}" = "$1" ]
}
expect_clipboard() {
  poll "$E2E_TIMEOUT" clipboard_is "$1" || fail "clipboard holds \"$(clipboard)\", expected \"$1\""
}
# expect_list NAME...: the dialog's list shows these names from its first row on.
expect_list() {
  local r=$LIST_ROW name
  for name in "$@"; do
    wait_row "$r" "│$name "
    r=$((r + 1))
  done
}
# close_with_esc TITLE: Esc closes the dialog showing TITLE and the topic stays CAPTION.
close_with_esc() {
  send_keys Escape
  wait_gone "$1"
  on_screen "Help: $2" || fail "Esc changed the topic"
}

start_app "$E2E_DIR/help/"
wait_for "Help: Contents"

# Search: sorted without regard to case, the first selected; Esc shows nothing.
type_text s
wait_for "$SEARCH_TITLE"
wait_for " Search "
expect_list alpha Beta Contents Zeta
send_keys Down
close_with_esc "$SEARCH_TITLE" Contents

type_text s
wait_for "$SEARCH_TITLE"
send_keys Enter
wait_for "Help: alpha"

type_text s
wait_for "$SEARCH_TITLE"
type_text b
send_keys Enter
wait_for "Help: Beta"

# History: newest first; Esc leaves it as it was, so it lists the same again.
for attempt in 1 2; do
  type_text t
  wait_for " History "
  expect_list Beta alpha Contents
  close_with_esc " History " Beta
done

# Copy: Esc copies nothing; a selection, then the whole topic (CR line ends become LF).
clipboard_is "" || fail "the clipboard is not empty at the start"
type_text p
wait_for "$COPY_TITLE"
close_with_esc "$COPY_TITLE" Beta
sleep 0.3
clipboard_is "" || fail "Esc in the copy box changed the clipboard"

type_text p
wait_for "$COPY_TITLE"
send_keys S-Down Enter
wait_gone "$COPY_TITLE"
expect_clipboard $'Beta line one\n'

type_text p
wait_for "$COPY_TITLE"
send_keys Enter
wait_gone "$COPY_TITLE"
expect_clipboard $'Beta line one\nCafé line two\n'
on_screen "Help: Beta" || fail "Copy changed the topic"

# A double-click on a name shows it at once (Zeta is the fourth row of the list).
type_text s
wait_for "$SEARCH_TITLE"
mouse_click 20 $((LIST_ROW + 3))
mouse_click 20 $((LIST_ROW + 3))
wait_for "Help: Zeta"

send_keys Escape
expect_exit 0
