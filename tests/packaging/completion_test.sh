#!/usr/bin/env bash
# The bash completion: every option --help prints, directories for the directory argument,
# files and directories where options want them, and topic names taken from `--list` of the
# help file the line names, matched and quoted but never evaluated.
# Usage: completion_test.sh PATH_TO_VANTREL SOURCE_DIR
set -uo pipefail
BIN=$1
SRC=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d /tmp/vt-completion.XXXXXX)
trap 'rm -rf "$work"' EXIT
# shellcheck source=/dev/null
. "$SRC/packaging/vantrel.bash"
complete -p vantrel | grep -q -- '-F _vantrel' || fail "vantrel has no completion function"

# complete WORD...: the completions of the last word, sorted, one a line.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _vantrel
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}
# expect "WORD,WORD,..." "EXPECTED LINES": the words as bash splits the line (an "=" is a word
# of its own, quotes and backslashes stay), the last one being completed.
expect() {
  local -a words
  IFS=, read -r -a words <<<"$1,"
  local got
  got=$(complete_words "${words[@]}")
  [ "$got" = "$2" ] || fail "completing '$1': got [$(tr '\n' '|' <<<"$got")], expected [$(tr '\n' '|' <<<"$2")]"
}

# Every option that --help prints is offered after "-".
offered=$(complete_words vantrel -)
while read -r option; do
  grep -qxF -- "$option" <<<"$offered" || fail "--help prints $option, the completion does not offer it"
done < <("$BIN" --help | grep -oE '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' | grep -oE -- '--?[[:alpha:]].*' | sort -u)
[ -n "$offered" ] || fail "no option offered"

cd "$work" || exit 1
mkdir -p docs "my docs" data/sub
touch doc.txt data/app.hlp
while IFS='|' read -r words expected; do
  expect "$words" "$(printf '%b' "$expected")"
done <<'TABLE'
vantrel,--ver|--version
vantrel,--so|--sorted
vantrel,d|data\ndocs
vantrel,|data\ndocs\nmy docs
vantrel,my\ d|my docs
vantrel,"my|my docs
vantrel,--file,do|doc.txt\ndocs
vantrel,--file,=,da|data
vantrel,--build,data/|data/app.hlp\ndata/sub
vantrel,--build,doc.txt,-o,d|data\ndocs
vantrel,--output,=,|data\ndocs\nmy docs
vantrel,--find,|
vantrel,--find,d|
TABLE

# Topic names: from a stand-in program that records its arguments and prints names a
# hostile help file could hold.
cat >"$work/fake" <<'FAKE'
#!/usr/bin/env bash
printf '%s\n' "$*" >>"$(dirname "$0")/fake.args"
printf '%s\n' "Contents" "Reading help" "reading aloud" 'Rules $(touch pwned)' "Keys" "it's \"here\""
FAKE
chmod +x "$work/fake"
expect "$work/fake,--topic,Rea" "$(printf '%s\n' 'Reading\ help' 'reading\ aloud')"
expect "$work/fake,--topic,ru" 'Rules\ \$\(touch\ pwned\)'
[ ! -e "$work/pwned" ] || fail "a topic name was evaluated"
expect "$work/fake,--print," "$(printf '%s\n' '--all' 'Contents' 'Keys' 'Reading\ help' 'Rules\ \$\(touch\ pwned\)' "it\\'s\\ \\\"here\\\"" 'reading\ aloud')"
# Inside an open quote the shell keeps the quote and closes it: each name as that quote needs.
expect "$work/fake,--topic,\"Rea" "$(printf '%s\n' 'Reading help' 'reading aloud')"
expect "$work/fake,--topic,'ru" 'Rules $(touch pwned)'
expect "$work/fake,--topic,\"ru" 'Rules \$(touch pwned)'
expect "$work/fake,--topic,'it" "it'\\''s \"here\""
expect "$work/fake,--topic,\"it" 'it'"'"'s \"here\"'
[ ! -e "$work/pwned" ] || fail "a topic name was evaluated"
expect "$work/fake,--print,k" "Keys"
rm -f "$work/fake.args"
complete_words "$work/fake" --file data/app.hlp --topic K >/dev/null
complete_words "$work/fake" --find x --manual --print K >/dev/null
complete_words "$work/fake" "my\ docs/" --topic K >/dev/null
complete_words "$work/fake" --file = "data/app.hlp" --topic = K >/dev/null
want=$(printf '%s\n' "--list --file data/app.hlp" "--list --manual" "--list my docs/" "--list --file data/app.hlp")
[ "$(cat "$work/fake.args")" = "$want" ] ||
  fail "--list was run as [$(tr '\n' '|' <"$work/fake.args")], expected [$(tr '\n' '|' <<<"$want")]"

[ "$failures" -eq 0 ] || exit 1
echo "completion: all checks passed"
