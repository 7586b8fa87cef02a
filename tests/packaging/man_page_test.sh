#!/usr/bin/env bash
# The man page renders without a warning (groff as `man -l` runs it, in UTF-8 and in ASCII;
# mandoc's lint), has the sections users look for, documents every option --help prints,
# documents no option the program does not know, and names the version the program prints.
# Usage: man_page_test.sh PATH_TO_VANTREL SOURCE_DIR
set -uo pipefail
BIN=$1
PAGE=$2/packaging/vantrel.1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for device in utf8 ascii; do
  warnings=$(LC_ALL=C.UTF-8 groff -mandoc -T"$device" -wall "$PAGE" 2>&1 >/dev/null) ||
    fail "groff -T$device failed"
  [ -z "$warnings" ] || fail "groff -T$device warns: $warnings"
done
lint=$(mandoc -T lint -W warning "$PAGE" 2>&1) || fail "mandoc -T lint failed: $lint"
[ -z "$lint" ] || fail "mandoc -T lint warns: $lint"

text=$(LC_ALL=C.UTF-8 groff -mandoc -Tascii -P-cbou "$PAGE" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS MOUSE "HELP FILE FORMAT" ENVIRONMENT \
  FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  grep -qx "$section" <<<"$text" || fail "no section $section"
done

# Options as they appear in a text: "-h", "--help", "--file" (not "cross-reference").
options_in() { grep -oE '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' | grep -oE -- '--?[[:alpha:]].*' | sort -u; }
help=$("$BIN" --help) || fail "--help failed"
while read -r option; do
  grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|\$)" <<<"$text" ||
    fail "--help prints $option, the man page does not document it"
done < <(options_in <<<"$help")

# Each option the OPTIONS list describes is one the program accepts.
documented=$(sed -n '/^\.Sh OPTIONS/,/^\.Sh /p' "$PAGE" | grep '^\.It Fl' | sed 's/ Ar [^,]*//g; s/ Ns .*//' |
  grep -oE 'Fl [^ ,]+' | sed 's/^Fl /-/')
[ -n "$documented" ] || fail "no option found in the OPTIONS section"
for option in $documented; do
  [ "$option" = "--" ] && continue
  err=$("$BIN" "$option" </dev/null 2>&1 >/dev/null)
  grep -q "unknown option" <<<"$err" && fail "the man page documents $option, the program does not know it"
done

version=$("$BIN" --version | awk '{ print $2 }')
grep -qx "\.Os Vantrel $version" "$PAGE" || fail "the page's .Os line does not name version $version"

[ "$failures" -eq 0 ] || exit 1
echo "man page: all checks passed"
