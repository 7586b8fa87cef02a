#!/usr/bin/env bash
# Configuring needs only the compiler, CMake and ncursesw: without GoogleTest the tests are
# left out with a note (VANTREL_TESTS=AUTO, the default), and asking for them fails clearly.
# Usage: configure_test.sh PATH_TO_VANTREL SOURCE_DIR
set -uo pipefail
SRC=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d /tmp/vt-configure.XXXXXX)
trap 'rm -rf "$work"' EXIT

no_gtest=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
if out=$(cmake -S "$SRC" -B "$work/auto" "$no_gtest" 2>&1); then
  grep -q "GoogleTest not found" <<<"$out" || fail "no note that the tests are left out: $out"
  targets=$(cmake --build "$work/auto" --target help)
  grep -qw vantrel <<<"$targets" || fail "no vantrel target without GoogleTest"
  ! grep -qw unit_tests <<<"$targets" || fail "a unit_tests target without GoogleTest"
else
  fail "configuring without GoogleTest failed: $out"
fi

if out=$(cmake -S "$SRC" -B "$work/on" -DVANTREL_TESTS=ON "$no_gtest" 2>&1); then
  fail "VANTREL_TESTS=ON without GoogleTest configured"
else
  grep -q "GTest" <<<"$out" || fail "VANTREL_TESTS=ON without GoogleTest does not name it: $out"
fi

[ "$failures" -eq 0 ] || exit 1
echo "configure: all checks passed"
