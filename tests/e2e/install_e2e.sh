#!/usr/bin/env bash
# `make install`: under DESTDIR and any PREFIX the files land where packagers expect them; the
# installed program opens the installed manual, with its colours, from any directory, also
# through a symbolic link; a copy without the manual says where the manual belongs.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

build=$(dirname "$BIN")
[ -f "$build/cmake_install.cmake" ] || fail "$build holds no install rules (cmake_install.cmake)"

# prefix-relative path, source file it is a copy of
layout() {
  cat <<LAYOUT
bin/vantrel|$BIN
share/bash-completion/completions/vantrel|$SRC/packaging/vantrel.bash
share/doc/vantrel/README.md|$SRC/README.md
share/man/man1/vantrel.1|$SRC/packaging/vantrel.1
share/vantrel/Vantrel.HLP|$SRC/examples/Vantrel.HLP
share/vantrel/vantrel.ini|$SRC/examples/vantrel.ini
LAYOUT
}

for prefix in /usr/local "/opt/help viewer"; do
  root="$E2E_DIR/root"
  rm -rf "$root"
  DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 ||
    fail "cmake --install --prefix $prefix failed: $(cat "$E2E_DIR/install.log")"
  want=$(layout | cut -d'|' -f1 | sed "s|^|.$prefix/|" | LC_ALL=C sort)
  got=$(cd "$root" && find . ! -type d | LC_ALL=C sort)
  [ "$got" = "$want" ] || fail "installed under $prefix: $(echo $got), expected: $(echo $want)"
  while IFS='|' read -r path from; do
    cmp -s "$root$prefix/$path" "$from" || fail "$prefix/$path differs from $from"
  done < <(layout)
  [ -x "$root$prefix/bin/vantrel" ] || fail "$prefix/bin/vantrel is not executable"
done

# The last prefix, which has a blank in it: the manual from a directory that has none.
installed="$root/opt/help viewer/bin/vantrel"
mkdir -p "$E2E_DIR/empty"
run_installed() {  # run_installed PROGRAM ARGS...: in tmux, from the empty directory
  local cmd="cd $(printf %q "$E2E_DIR/empty") && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color" a
  for a in "$@"; do cmd+=" $(printf %q "$a")"; done
  start_cmd "$cmd"
}
run_installed "$installed" --manual
wait_for "Help: Contents"
resize_screen 100 30
wait_row 29 "░░░░"
# The installed vantrel.ini: desktop colour 3 (cyan) on 1 (blue), not the 15 on 3 without it.
screen_colours | grep -q $'\e\\[36m\e\\[44m░' ||
  fail "the desktop does not have the installed colour file's colours: $(screen_colours | tail -n 1 | cut -c1-40 | cat -v)"
# Search..., the last topic of the list, and Enter: a topic read from the installed manual.
send_keys s
wait_for "Select topic to display:"
send_keys End Enter
wait_for "Help: Writing help files"
send_keys Escape
expect_exit 0
expect_restored

# Through a symbolic link in another directory, as a user's ~/bin would hold it.
mkdir -p "$E2E_DIR/links"
ln -s "$installed" "$E2E_DIR/links/vantrel"
run_installed "$E2E_DIR/links/vantrel" --manual --topic Keys
wait_for "Help: Keys"
send_keys Escape
expect_exit 0

# A copy of the program without its share/ directory: a message that names the place, no screen.
mkdir -p "$E2E_DIR/lone/bin"
cp "$installed" "$E2E_DIR/lone/bin/vantrel"
"$E2E_DIR/lone/bin/vantrel" --manual </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
code=$?
[ "$code" = 2 ] || fail "--manual without the manual: exit code $code, expected 2"
[ ! -s "$E2E_DIR/out" ] || fail "--manual without the manual wrote to standard output"
grep -qF "the manual is not installed" "$E2E_DIR/err" &&
  grep -qF "$E2E_DIR/lone/share/vantrel/Vantrel.HLP" "$E2E_DIR/err" ||
  fail "--manual without the manual says: $(cat "$E2E_DIR/err")"

# The installed completion script defines the completion for vantrel.
bash -c '. "$1" && complete -p vantrel' _ "$root/opt/help viewer/share/bash-completion/completions/vantrel" \
  >/dev/null 2>&1 || fail "the installed completion script does not complete vantrel"
