#!/usr/bin/env bash
# `make deb`: CPack's DEB generator on the build gives a package whose control fields name the
# libraries the program needs and whose files are the installed layout under /usr (the man
# page gzip-compressed); the program unpacked from it opens its manual in tmux.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"

build=$(dirname "$BIN")
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake"
(cd "$E2E_DIR" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_DIR/pkg") \
  >"$E2E_DIR/cpack.log" 2>&1 || fail "cpack failed: $(cat "$E2E_DIR/cpack.log")"
version=$("$BIN" --version | awk '{ print $2 }')
deb="$E2E_DIR/pkg/vantrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$E2E_DIR/pkg")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the program says $version"
[ "$(field Section)" = doc ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 3 ] && grep -q "help viewer" <<<"$description" ||
  fail "Description: $description"
depends=$(field Depends)
packages=$(tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }')
# Every shared library the binary needs comes from a package it depends on.
for so in $(objdump -p "$BIN" | awk '$1 == "NEEDED" { print $2 }'); do
  owner=$(dpkg -S "*/$so" 2>/dev/null | head -n1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no package holds $so"
  grep -qxF "$owner" <<<"$packages" || fail "Depends lacks $owner (for $so): $depends"
done
for lib in libc6 libtinfo6 libstdc++6; do
  grep -qxF "$lib" <<<"$packages" || fail "Depends lacks $lib: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '$6 !~ /\/$/ { print $2, $1, $6 }' | LC_ALL=C sort -k3)
want="root/root -rwxr-xr-x ./usr/bin/vantrel
root/root -rw-r--r-- ./usr/share/bash-completion/completions/vantrel
root/root -rw-r--r-- ./usr/share/doc/vantrel/README.md
root/root -rw-r--r-- ./usr/share/man/man1/vantrel.1.gz
root/root -rw-r--r-- ./usr/share/vantrel/Vantrel.HLP
root/root -rw-r--r-- ./usr/share/vantrel/vantrel.ini"
[ "$files" = "$want" ] || fail "dpkg-deb -c lists:
$files
expected:
$want"

root="$E2E_DIR/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
zcmp -s "$root/usr/share/man/man1/vantrel.1.gz" "$SRC/packaging/vantrel.1" ||
  fail "the packaged man page is not packaging/vantrel.1"
! readelf -S "$root/usr/bin/vantrel" | grep -q '\.symtab' || fail "the packaged program is not stripped"

# The unpacked program, started through a relative path from its own directory, opens the manual.
start_cmd "cd $(printf %q "$root/usr/bin") && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color ./vantrel --manual --topic Mouse"
wait_for "Help: Mouse"
send_keys Escape
expect_exit 0
expect_restored
