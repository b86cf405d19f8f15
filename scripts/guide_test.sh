#!/usr/bin/env bash
# Holds the guide's pages to what the program does: the slips in the log and the wrong
# parameter files they describe, with the messages and the check's words they quote; the
# bulletin's columns, explained in the reading page and the manual page; the help, the
# manual page and the guide saying the same (the quoted --help, every option, the manual's
# crontab, conversion and example, its FILES); and that no command needs sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" demo

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/readme.sh"
. "$root/scripts/lib/recipes.sh"
install_program
# A board of the example, run once, for its bulletin and for a run from another folder.
board_1=$scratch/example
new_board "$board_1"
(cd "$board_1" && "$bin/kestrum" >/dev/null)

echo "== slips in the log, as the check shows them"
# slip_log NAME: a log of 21 December 2026 with that slip, written out from the log's layout.
slip_log() {
  local good=$'----------\r\n10:00 ROBIN EXAMPLE        [Line 1]  12-21-26\r\n10:07 Signed off NORMALLY   Time Logged: 7\r\n'
  case $1 in
    lower-case-sign-off)
      printf '%s' $'----------\r\n09:35 JANE DOE             [Line 1]  12-21-26\r\n09:40 Signed off normally   Time Logged: 5\r\n' "$good" ;;
    ctrl-z) printf '%s\032%s' "$good" "$good" ;;
    cr-only) printf '%s%s' "$good" "$good" | tr -d '\n' ;;
    four-digit-year) printf '%s' "$good" | sed 's/12-21-26/12-21-2026/' ;;
    day-first) printf '%s' "$good" | sed 's/12-21-26/21-12-26/' ;;
    hour-over-24) printf '%s' "$good" "$good" | sed '5s/^10:00/25:00/' ;;
    locally) printf '%s' "$good" "$good" | sed '5s/12-21-26/12-21-26 locally/' ;;
    another-day) printf '%s' "$good" "$good" | sed '5s/12-21-26/12-20-26/' ;;
  esac
}
# Each slip, the check's exit status, and what it says, as the activity log page quotes it.
slips=(
  "lower-case-sign-off|8|has no sign-off line and takes in the call after it"
  "ctrl-z|8|ends it for a run"
  "cr-only|8|line ends CR alone"
  "cr-only|8|CRs without an LF after it"
  "four-digit-year|8|the date in another form"
  "four-digit-year|8|(a four-digit year)"
  "day-first|8|(the day first)"
  "hour-over-24|0|with a logon time out of range"
  "locally|0|as local logons"
  "another-day|0|the newest dates:"
)
for slip in "${slips[@]}"; do
  IFS='|' read -r name expected said <<<"$slip"
  board=$scratch/slip-$name
  [ -d "$board" ] || { new_board "$board" && slip_log "$name" >"$board/ACTIVITY.1"; }
  status=0
  (cd "$board" && "$bin/kestrum" --check --date 2026-12-21 >"$board/report") || status=$?
  check "$name: the check's exit status" equal "$status" "$expected"
  check "$name: the check says \"$said\"" quotes "$board/report" "$said"
  check "$name: the activity log page quotes it" quotes "$activity" "\`$said\`"
done

echo "== what a wrong parameter file shows"
kestrum=$bin/kestrum
# settings_file LINE TEXT: the example parameter file with line LINE replaced by TEXT, or
# left out when TEXT is "-".
settings_file() {
  awk -v n="$1" -v text="$2" 'NR == n { if (text != "-") print text "\r"; next } { print }' \
    "$root/example/KESTRUM.CFG"
}
# wrong_board NAME LINE TEXT: a fresh example board with that parameter file, run once;
# sets $status and leaves the console in $scratch/NAME/console.
wrong_board() {
  mkdir "$scratch/$1"
  settings_file "$2" "$3" >"$scratch/$1/KESTRUM.CFG"
  dated_log "$root/example/ACTIVITY.template" >"$scratch/$1/ACTIVITY.1"
  status=0
  (cd "$scratch/$1" && "$kestrum" >console 2>reason) || status=$?
}
wrong_board missing-line 3 -
check "line 3 left out: exit status 1" equal "$status" 1
check "line 3 left out: the garbled log name" has_line "$scratch/missing-line/console" \
  "Cannot find logfile : VITY.1"
check "line 3 left out: as the page quotes it" quotes "$parameters" "Cannot find logfile : VITY.1"
check "line 3 left out: text bulletin emptied" empty_file "$scratch/missing-line/KESTRUM.BBS"
# The check of the page's NONE example: every line the page quotes of its report.
mkdir "$scratch/none"
settings_file 3 NONE >"$scratch/none/KESTRUM.CFG"
dated_log "$root/example/ACTIVITY.template" >"$scratch/none/ACTIVITY.1"
status=0
(cd "$scratch/none" && "$kestrum" --check >"$scratch/none-report") || status=$?
check "NONE, checked: no file made" equal "$(ls "$scratch/none" | tr '\n' ' ')" \
  "ACTIVITY.1 KESTRUM.CFG "
mapfile -t quoted < <(awk '/^\$ kestrum --check$/ { on = 1; next }
  on && /^```/ { exit } on && $0 != "..." { print }' "$parameters")
check "NONE, checked: the page quotes the report" test "${#quoted[@]}" -ge 8
for line in "${quoted[@]}"; do
  check "NONE, checked: \"$line\"" has_line "$scratch/none-report" "$line"
done
# A good board's parameter file, run from another directory: its relative paths miss the
# board.
mkdir "$scratch/elsewhere"
status=0
(cd "$scratch/elsewhere" && "$kestrum" "$board_1/KESTRUM.CFG" >/dev/null 2>&1) || status=$?
check "run from the wrong directory: exit status 1" equal "$status" 1
check "run from the wrong directory: leaves three files" equal \
  "$(ls "$scratch/elsewhere" | tr '\n' ' ')" "KESTRUM.BBS KESTRUM.ERR KESTRUM.SCR "
check "run from the wrong directory: empty bulletins" \
  empty_file "$scratch/elsewhere/KESTRUM.BBS"
wrong_board text-is-log 6 ACTIVITY.1
check "line 6 names the log: exit status 5" equal "$status" 5
check "line 6 names the log: no bulletin made" missing "$scratch/text-is-log/KESTRUM.BBS"
# Line 7 is refused after the text bulletin was opened, and so emptied.
wrong_board ansi-is-text 7 KESTRUM.BBS
check "line 7 names the text bulletin: exit status 6" equal "$status" 6
check "line 7 names the text bulletin: text bulletin emptied" \
  empty_file "$scratch/ansi-is-text/KESTRUM.BBS"
# A title saved as UTF-8 with a byte-order mark, then converted with the page's recipe.
title=$'Caf\xc3\xa9 Board \xe2\x80\x93 nightly'
wrong_board utf-8 1 $'\xef\xbb\xbf'"$title"
check "UTF-8 title: exit status 0" equal "$status" 0
shown=$(iconv -f CP437 -t UTF-8 "$scratch/utf-8/KESTRUM.BBS")
check "UTF-8 title: shows as the page quotes it" quotes "$parameters" "Caf├⌐ Board ΓÇô nightly"
check "UTF-8 title: garbled as quoted" grep -qF 'Caf├⌐ Board ΓÇô nightly' <<<"$shown"
check "byte-order mark: shows as the page quotes it" quotes "$parameters" '`∩╗┐`'
check "byte-order mark: before the title as quoted" grep -qF '∩╗┐Caf├⌐' <<<"$shown"
sh_block "$scratch/utf-8" "$scratch/convert" "$(take "$parameters" to-cp437)"
check "the conversion block: exit status" equal "$status" 0
(cd "$scratch/utf-8" && "$kestrum" >/dev/null) || true
# The 20 characters of the converted title (the e acute one CP437 byte, the dash a
# hyphen), centred: bar, 25 blanks, the title, 28 blanks, bar.
centred=$'\xb3'"$(printf '%25s' '')"$'Caf\x82 Board - nightly'"$(printf '%28s' '')"$'\xb3\r'
check "converted title: centred in the text bulletin" \
  env LC_ALL=C grep -qaxF -- "$centred" "$scratch/utf-8/KESTRUM.BBS"

echo "== the bulletin's columns and the commands"
# Every column heading of the bulletin has its row in the reading page and its entry in the
# manual page.
headings=$(iconv -f CP437 -t UTF-8 "$board_1/KESTRUM.BBS" | tr -d '\r' | grep '^│Logon│' |
  tr '│' '\n' | grep -v '^$')
check "the bulletin has twelve column headings" equal "$(wc -l <<<"$headings")" 12
explains_columns() {
  local label bad=0
  for label in $headings; do
    grep -q "^| $label |" "$reading" || { echo "reading page: no row for $label"; bad=1; }
    grep -q "^\.B $label\b" "$root/docs/kestrum.1" || { echo "manual page: no $label"; bad=1; }
  done
  return "$bad"
}
check "the reading page and the manual page explain every column" explains_columns
# A minimal Debian root shell has no sudo: no command in a page may need it.
no_sudo() { ! grep -nE '^[[:space:]]*(\(|[^#]*&& *)?sudo ' "$1"; }
for page in "${pages[@]}"; do
  check "no command in ${page#"$root"/} starts with sudo" no_sudo "$page"
done

echo "== the help, the manual page and the guide say the same"
# quoted_blocks FILE WHAT: the blocks of FILE that follow "<!-- quoted: WHAT -->", each
# ended by a line "--".
quoted_blocks() {
  awk -v marker="<!-- quoted: $2 -->" '$0 == marker { on = 1; next }
    on == 1 && /^```/ { on = 2; next } on == 2 && /^```/ { on = 0; print "--"; next }
    on == 2 { print }' "$1"
}
"$kestrum" --help >"$scratch/help"
in_help() {
  local block="" line found=0
  while IFS= read -r line; do
    if [ "$line" = -- ]; then
      found=1
      [[ $(cat "$scratch/help") == *"$block"* ]] || { echo "not in --help:"; echo "$block"; return 1; }
      block=""
    else
      block+="${block:+$'\n'}$line"
    fi
  done
  [ "$found" -eq 1 ] || { echo "nothing quoted"; return 1; }
}
check "the parameter file page quotes --help line for line" \
  in_help < <(quoted_blocks "$parameters" "kestrum --help")
# Every option --help lists is told of in a page of the guide, in the words a sysop types.
options_in_guide() {
  local option bad=0
  for option in $(grep -oE '^  (-[A-Za-z], )?--[a-z-]+' "$scratch/help" | grep -oE -- '--[a-z-]+'); do
    grep -qE -- "\`(kestrum [^\`]*)?$option[ =\`]" "${pages[@]}" ||
      { echo "no page tells of $option"; bad=1; }
  done
  return "$bad"
}
check "every option of --help is in the guide" options_in_guide
check "--help points to the manual page and the guide" grep -q 'man kestrum.*guide' "$scratch/help"
check "--help: an empty or lower-case line 5 lists no call" \
  grep -q 'lower-case e or i, lists no call at all' "$scratch/help"
if command -v groff >/dev/null; then
  groff -man -Tutf8 -P-cbou "$root/docs/kestrum.1" 2>/dev/null | sed 's/^ *//' >"$scratch/manual"
  # in_manual BLOCK: every line of the block, less its leading blanks, is a line of the manual.
  in_manual() {
    local line bad=0
    while IFS= read -r line; do
      grep -qxF -- "${line#"${line%%[! ]*}"}" "$scratch/manual" || { echo "not in the manual: $line"; bad=1; }
    done <<<"$1"
    return "$bad"
  }
  check "the manual's crontab is the guide's" in_manual "$(recipe crontab "$scheduling")"
  check "the manual's web page line is the guide's" in_manual "$(recipe web-page "$publishing")"
  check "the manual's picture line is the guide's" in_manual "$(recipe picture "$publishing")"
  check "the manual's conversion is the guide's" in_manual "$(recipe to-cp437 "$parameters")"
  check "the manual's example is the example board's" in_manual "$(tr -d '\r' <"$root/example/KESTRUM.CFG")"
  check "the manual points to --help and the guide" \
    grep -q 'kestrum --help for a summary' "$scratch/manual"
  # What the manual's FILES says of KESTRUM.ERR, run by run: the arguments, the exit status
  # and whether the error log is there afterwards.
  # Its words in one line, a word broken at a line's end made whole.
  tr '\n' ' ' <"$scratch/manual" | tr -s ' ' | sed 's/‐ //g' >"$scratch/manual-words"
  check "the manual: the runs after which KESTRUM.ERR exists" quotes "$scratch/manual-words" \
    "exists, possibly empty, after a run that ended with status 0 to 3, 5, 6, 10 or 11."
  check "the manual: the runs that make none" quotes "$scratch/manual-words" \
    "A command line refused with status 7, a clock that gives no date (status 9), --check, --help and --version neither create it nor write to it, nor touch any other file."
  for case in "|0|yes" "--yesterday|0|yes" "NOSUCH.CFG|2|yes" "--nosuch|7|no" \
    "--date 2026-02-30|7|no" "--check|0|no" "--help|0|no" "--version|0|no"; do
    IFS='|' read -r arguments expected made <<<"$case"
    rm -rf "$scratch/err-log" && mkdir "$scratch/err-log"
    cp "$root/example/KESTRUM.CFG" "$scratch/err-log/"
    dated_log "$root/example/ACTIVITY.template" >"$scratch/err-log/ACTIVITY.1"
    status=0
    # shellcheck disable=SC2086 # the arguments are words
    (cd "$scratch/err-log" && "$kestrum" $arguments >/dev/null 2>&1) || status=$?
    there=no
    [ ! -e "$scratch/err-log/KESTRUM.ERR" ] || there=yes
    check "kestrum $arguments: status $expected, KESTRUM.ERR made: $made" equal \
      "$status $there" "$expected $made"
  done
fi

echo "guide: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
