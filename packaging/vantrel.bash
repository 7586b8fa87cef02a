# bash completion for vantrel: its options, directories for the help file, files for --file
# and --build, and the topic names of the help file the command line names (--topic, --print).

_vantrel_options='--topic --file --manual --find --check --list --sorted --print --all --build
-o --output --translit -h --help --version'

# The word as the shell will read it: one level of quotes and backslashes taken off.
_vantrel_dequote() {
  local word=$1
  case $word in
    \'*) word=${word#\'}; word=${word%\'} ;;
    \"*) word=${word#\"}; word=${word%\"} ;;
    *) word=$(printf '%s' "$word" | sed 's/\\\(.\)/\1/g') ;;
  esac
  [[ $word == "~/"* ]] && word=$HOME/${word#"~/"}
  printf '%s' "$word"
}

# Topic names of the help file that the words before the cursor name, for --topic and --print.
# The names come from a file: they are matched and quoted here, never evaluated.
_vantrel_topics() {
  local cur=$1 program i word args=() name
  program=$(_vantrel_dequote "${COMP_WORDS[0]}")
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --file | --topic | --print | --find | --build | -o | --output)
        # The value follows, after an "=" word when it was written --option=value.
        [[ ${COMP_WORDS[i + 1]-} == = ]] && ((i += 1))
        ((i += 1))
        [[ $word == --file ]] && ((i < COMP_CWORD)) &&
          args+=(--file "$(_vantrel_dequote "${COMP_WORDS[i]}")") ;;
      --manual) args+=(--manual) ;;
      -* | =) ;;
      *) args+=("$(_vantrel_dequote "$word")") ;;
    esac
  done
  # Inside an open quote the shell keeps the quote and closes it after the name: the name is
  # given as that quote needs it.
  local quote=
  [[ $cur == [\'\"]* ]] && quote=${cur:0:1}
  cur=$(_vantrel_dequote "$cur")
  while IFS= read -r name; do
    [[ ${name,,} == "${cur,,}"* ]] || continue
    case $quote in
      \') COMPREPLY+=("${name//\'/\'\\\'\'}") ;;
      \") COMPREPLY+=("$(printf '%s' "$name" | sed 's/[\\"$`]/\\&/g')") ;;
      *) COMPREPLY+=("$(printf '%q' "$name")") ;;
    esac
  done < <("$program" --list "${args[@]}" </dev/null 2>/dev/null)
}

_vantrel() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # --option=value arrives as three words: --option, "=", value.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  COMPREPLY=()
  case $prev in
    --file | --build)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$(_vantrel_dequote "$cur")")
      return ;;
    -o | --output)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$(_vantrel_dequote "$cur")")
      return ;;
    --topic | --print)
      [[ $prev == --print && --all == "$cur"* ]] && COMPREPLY+=(--all)
      _vantrel_topics "$cur"
      return ;;
    --find)
      return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$_vantrel_options" -- "$cur")
    return
  fi
  # The directory argument: directories, which the shell marks with the "/" it needs.
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -d -- "$(_vantrel_dequote "$cur")")
}

complete -F _vantrel vantrel
