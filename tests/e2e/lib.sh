# Shared helpers for the end-to-end tests, sourced by each tests/e2e/*_e2e.sh.
# Runs a program in a private tmux server at 80x25 (TERM=tmux-256color, UTF-8 locale), types
# into it, reads the screen back and cleans the server and the temp dir up however the test ends.
#
# Usage in a test:   . "$(dirname "$0")/lib.sh"; e2e_init "$@"
#   start_app ARGS...       run $BIN ARGS in the pane; start_cmd 'SHELL COMMAND' runs anything
#   start_app_as TERM ARGS  the same under another terminal type; app_command TERM ARGS prints
#                           that command line (to embed in a start_cmd)
#   send_keys KEY...        tmux key names: Enter Escape Tab BTab Up NPage C-Home M-c ...
#   type_text TEXT          literal text
#   wait_for TEXT           until TEXT is on the screen      wait_gone TEXT   until it is not
#   wait_row N TEXT         until screen row N (from 0) holds TEXT
#   wait_exit               prints the program's exit code once it has ended
#   screen / screen_colours / row N     the pane's text (with SGR colours for screen_colours)
#   mouse_press X Y [B] / mouse_release X Y / mouse_click X Y / mouse_wheel up|down X Y
#                           (X10 reports); sgr_press X Y [B] / sgr_release / sgr_click (SGR)
#   expect_restored         the pane is back on the normal screen, mouse off, cursor on
#   fail MESSAGE            print MESSAGE and the screen, end the test with failure
#   make_help_file FILE     stdin to FILE with CR LF line ends; make_lines_help DIR N: a
#                           Contents topic of N lines "Line 01".. in DIR/Vantrel.HLP
set -u

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_DIR=$(mktemp -d /tmp/vt.XXXXXX)
E2E_SOCKET=""
E2E_SOCKETS=()
BIN=""
SRC=""

tmx() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_cleanup() {
  local s
  for s in "${E2E_SOCKETS[@]}"; do tmux -L "$s" kill-server >/dev/null 2>&1; done
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# e2e_init BINARY SOURCE_DIR: the arguments every test script is given.
e2e_init() {
  BIN=${1:-}
  SRC=${2:-}
  if [ -z "$BIN" ] || [ -z "$SRC" ]; then
    echo "usage: $0 PATH_TO_VANTREL SOURCE_DIR" >&2
    exit 2
  fi
  [ -x "$BIN" ] || { echo "FAIL: $BIN is not an executable" >&2; exit 1; }
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
}

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_SOCKET" ] && tmx has-session -t S 2>/dev/null; then
    echo "---- screen ----" >&2
    tmx capture-pane -t S -p >&2
    echo "----------------" >&2
  fi
  exit 1
}

# start_cmd 'COMMAND': runs a shell command in a fresh pane (80x25, or E2E_COLS x E2E_ROWS);
# its exit status is kept for wait_exit.
# Each start gets a server of its own (one shutting down could take the next one's socket), and
# its private config turns set-clipboard on before the program can write its first OSC 52.
start_cmd() {
  [ -z "$E2E_SOCKET" ] || tmx kill-server >/dev/null 2>&1
  E2E_SOCKET="vt-e2e-$$-${#E2E_SOCKETS[@]}"
  E2E_SOCKETS+=("$E2E_SOCKET")
  printf 'set -g set-clipboard on\n' >"$E2E_DIR/tmux.conf"
  rm -f "$E2E_DIR/exit"
  tmx -f "$E2E_DIR/tmux.conf" new-session -d -s S -x "${E2E_COLS:-80}" -y "${E2E_ROWS:-25}" \
    "$1; echo EXIT=\$? > $(printf %q "$E2E_DIR/exit"); sleep 600" ||
    fail "tmux could not start"
}

# app_command TERM ARGS...: the shell command that runs $BIN with ARGS in a UTF-8 locale.
app_command() {
  local cmd="env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=$(printf %q "$1") $(printf %q "$BIN")" a
  shift
  for a in "$@"; do cmd+=" $(printf %q "$a")"; done
  printf '%s' "$cmd"
}

# start_app ARGS...: runs $BIN with ARGS in a UTF-8 locale under TERM=tmux-256color.
start_app() { start_cmd "$(app_command tmux-256color "$@")"; }
start_app_as() { start_cmd "$(app_command "$@")"; }

send_keys() { tmx send-keys -t S "$@"; }
type_text() { tmx send-keys -t S -l "$1"; }
screen() { tmx capture-pane -t S -p; }
screen_colours() { tmx capture-pane -t S -p -e; }
row() { screen | sed -n "$(($1 + 1))p"; }
pane_flag() { tmx display -p -t S "#{$1}"; }

# poll SECONDS COMMAND...: succeeds as soon as COMMAND does, fails when time runs out.
poll() {
  local tries=$(($1 * 20))
  shift
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

on_screen() { screen | grep -qF -- "$1"; }
off_screen() { ! on_screen "$1"; }
on_row() { row "$1" | grep -qF -- "$2"; }
exited() { [ -s "$E2E_DIR/exit" ]; }

wait_for() { poll "$E2E_TIMEOUT" on_screen "$1" || fail "\"$1\" did not appear"; }
wait_gone() { poll "$E2E_TIMEOUT" off_screen "$1" || fail "\"$1\" did not go away"; }
wait_row() { poll "$E2E_TIMEOUT" on_row "$1" "$2" || fail "row $1 never held \"$2\" (it holds \"$(row "$1")\")"; }

# wait_exit: the exit code of the program started last (after it has ended).
wait_exit() {
  poll "$E2E_TIMEOUT" exited || fail "the program did not end"
  sed -n 's/^EXIT=//p' "$E2E_DIR/exit"
}

# expect_exit CODE: waits for the program to end with exactly CODE.
expect_exit() {
  local code
  code=$(wait_exit) || exit 1
  [ "$code" = "$1" ] || fail "exit code $code, expected $1"
}

# The terminal is as a shell left it: normal screen, no mouse reporting, cursor shown.
expect_restored() {
  local name want
  for name in alternate_on=0 mouse_any_flag=0 mouse_button_flag=0 mouse_standard_flag=0 \
    mouse_sgr_flag=0 cursor_flag=1 keypad_cursor_flag=0; do
    want=${name#*=}
    name=${name%=*}
    [ "$(pane_flag "$name")" = "$want" ] || fail "terminal not restored: $name is $(pane_flag "$name")"
  done
}

# Mouse reports in the X10 encoding that ncurses uses under TERM=tmux-256color; x, y from 0.
mouse_x10() { tmx send-keys -t S -H 1b 5b 4d "$(printf %02x $((32 + $1)))" "$(printf %02x $((33 + $2)))" "$(printf %02x $((33 + $3)))"; }
mouse_press() { mouse_x10 "${3:-0}" "$1" "$2"; }  # B: 0 left, 1 middle, 2 right
mouse_release() { mouse_x10 3 "$1" "$2"; }
mouse_click() { mouse_press "$1" "$2" && mouse_release "$1" "$2"; }
mouse_wheel() { mouse_x10 "$([ "$1" = up ] && echo 64 || echo 65)" "$2" "$3"; }
# The same in the SGR encoding (any column, however wide the screen); x, y from 0.
sgr_report() { tmx send-keys -t S -l $'\e[<'"$1;$(($2 + 1));$(($3 + 1))$4"; }
sgr_press() { sgr_report "${3:-0}" "$1" "$2" M; }
sgr_release() { sgr_report "${3:-0}" "$1" "$2" m; }
sgr_click() { sgr_press "$1" "$2" && sgr_release "$1" "$2"; }

resize_screen() { tmx resize-window -t S -x "$1" -y "$2"; }
clipboard() { tmx show-buffer 2>/dev/null; }

# The program's process id (the pane's shell runs it as its only child until it ends).
app_pid() { pgrep -P "$(pane_flag pane_pid)" | head -n 1; }

# make_help_file FILE: writes standard input to FILE with CR LF line ends, as help files have.
make_help_file() { sed 's/$/\r/' >"$1"; }
# make_lines_help DIR N: DIR/Vantrel.HLP with one topic, Contents, of lines "Line 01".."Line N".
make_lines_help() {
  mkdir -p "$1"
  { echo ".TOPIC:"; echo "Contents"; for i in $(seq -w 1 "$2"); do echo "Line $i"; done; } |
    make_help_file "$1/Vantrel.HLP"
}
