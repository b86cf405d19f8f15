#!/usr/bin/env bash
# The installed bash completion against the program's own --help: every option it lists is
# offered, a FILE value completes file names, any other value nothing, and after -- every word
# is a name.
#   bash_completion_test.sh COMPLETION KESTRUM
set -u
completion=$1
kestrum=$2
failures=0

# shellcheck source=/dev/null
. "$completion"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch day.json KESTRUM.CFG ./-odd.cfg

# complete WORD...: what the completion offers for the last word, one a line, sorted. The
# words are split as bash splits them, an '=' a word of its own.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kestrum
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

expect() {
  local what=$1 got=$2 wanted=$3
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: $what"
    echo "  got:    $(tr '\n' ' ' <<<"$got")"
    echo "  wanted: $(tr '\n' ' ' <<<"$wanted")"
    failures=$((failures + 1))
  fi
}

"$kestrum" --help >help.txt
options=$(grep -oE '^  (-[A-Za-z], )?--[a-z-]+' help.txt | grep -oE -- '-{1,2}[A-Za-z-]+' | sort)
[ -n "$options" ] || { echo "FAIL: no option in --help"; exit 1; }
expect "every option of --help, long and short" "$(complete_words kestrum -)" "$options"
expect "a long option by its beginning" "$(complete_words kestrum --hid)" \
  "$(grep -- '^--hid' <<<"$options")"

# Each option with a value, as --help gives it: "--NAME VALUE, --NAME=VALUE".
while read -r option value; do
  if [ "$value" = FILE ]; then wanted=day.json; else wanted=; fi
  expect "the value of $option ($value)" "$(complete_words kestrum "$option" d)" "$wanted"
  expect "the value of $option= ($value)" "$(complete_words kestrum "$option" = d)" "$wanted"
  expect "the value of $option after another" \
    "$(complete_words kestrum -q "$option" d)" "$wanted"
done < <(grep -oE '^  --[a-z-]+ [A-Z-]+,' help.txt | tr -d ,)
# An option whose value is one of a few words: "--NAME one|two, --NAME=one|two".
while read -r option choices; do
  expect "the choices of $option" "$(complete_words kestrum "$option" '')" \
    "$(tr '|' '\n' <<<"$choices" | sort)"
  expect "the choices of $option=" "$(complete_words kestrum "$option" = '')" \
    "$(tr '|' '\n' <<<"$choices" | sort)"
done < <(grep -oE '^  --[a-z-]+ [a-z0-9-]+(\|[a-z0-9-]+)+,' help.txt | tr -d ,)

expect "a parameter file" "$(complete_words kestrum --yesterday K)" KESTRUM.CFG
expect "after --, a name that looks like an option" "$(complete_words kestrum -- -)" -odd.cfg

[ "$failures" -eq 0 ] && echo "bash completion: every case passed"
exit "$((failures > 0))"
