#!/usr/bin/env bash
# Runs the README's recipes as a sysop runs them, copied from the README itself: the release
# build and `cmake --install` (into a scratch DESTDIR), then the try-it block twice in a
# fresh shell with cron's PATH and the installed program, the crontab's job twice under
# cron's environment, and the parameter file conversion. Checks the bulletins of each run,
# the systemd timer, that the README's links lead somewhere, and that the symptoms the README
# quotes are what the program shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" demo

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/readme.sh"
missing() { [ ! -e "$1" ] || { echo "$1 exists"; return 1; }; }
empty_dir() { [ -z "$(ls -A "$1")" ] || { echo "$1 holds:"; ls -A "$1"; return 1; }; }
has_line() { grep -qxF -- "$2" "$1" || { echo "no line \"$2\" in $1:"; cat "$1"; return 1; }; }
no_output() { [ ! -s "$1" ] || { echo "output:"; cat "$1"; return 1; }; }
readme_quotes() { grep -qF -- "$1" "$root/README.md" || { echo "the README does not quote: $1"; return 1; }; }
different() { [ "$1" != "$2" ] || { echo "both $1"; return 1; }; }
# run_block NAME BLOCK: runs a recipe's lines with sh, stopping at the first failure; its
# output goes to $scratch/NAME.log and is shown when it fails.
run_block() {
  sh -e -c "$2" >"$scratch/$1.log" 2>&1 || { cat "$scratch/$1.log"; return 1; }
}

echo "== README: build and install"
check "the build block" run_block build "$(recipe build)"
check "the build leaves the test suite out" missing "$root/build/release/kestrum_tests"
export DESTDIR=$scratch/dest
check "the install block, into a DESTDIR" run_block install "$(recipe install)"
unset DESTDIR
bin=$scratch/dest/usr/local/bin
check "kestrum installed into /usr/local/bin" test -x "$bin/kestrum"
check "the installed README's links lead somewhere" \
  links_resolve "$scratch/dest/usr/local/share/doc/kestrum/README.md"
check "the README's links lead somewhere" links_resolve "$root/README.md"

echo "== README: try it, twice"
home=$scratch/home
mkdir "$home"
status=0
try_it "$bin" "$home" "$scratch/try-1" || status=$?
check "try-it: exit status" equal "$status" 0
board_1=$(try_it_board "$scratch/try-1")
check "try-it: shows the banner" grep -q '^KESTRUM .* Daily Caller Bulletin' "$scratch/try-1"
check "try-it: shows the text bulletin" grep -q 'Calls:  5 New:  1 Carrier:  1' "$scratch/try-1"
check "try-it: made a folder" test -d "$board_1"
example_bulletins "try-it" "$board_1"
status=0
try_it "$bin" "$home" "$scratch/try-2" || status=$?
check "try-it again: exit status" equal "$status" 0
board_2=$(try_it_board "$scratch/try-2")
check "try-it again: made another folder" different "$board_2" "$board_1"
example_bulletins "try-it again" "$board_2"
check "try-it: nothing left in the directory it was pasted in" empty_dir "$home"

echo "== README: the crontab under cron's environment"
# The crontab with the board in a scratch directory and the program where it was installed.
board=$scratch/bbs
crontab=$(recipe crontab | sed -e "s|/srv/bbs|$board|g" -e "s|/usr/local/bin|$bin|g")
# Its settings (NAME=value lines) and its one job, less the five time fields.
mapfile -t settings < <(grep -E '^[A-Za-z_][A-Za-z0-9_]*=' <<<"$crontab")
mapfile -t jobs < <(grep -Ev '^[A-Za-z_][A-Za-z0-9_]*=|^#|^$' <<<"$crontab")
check "crontab: one job" equal "${#jobs[@]}" 1
job=$(sed -E 's/^([^[:space:]]+[[:space:]]+){5}//' <<<"${jobs[0]}")
# cron would turn a % into a line end.
check "crontab: no % in the job" equal "${job//[^%]/}" ""
# cron_job OUT [SETTING...]: the job as cron runs it: sh in the home directory, with only
# HOME, LOGNAME, SHELL and PATH=/usr/bin:/bin, then the crontab's settings; sets $status.
cron_job() {
  local out=$1
  shift
  status=0
  (cd "$home" && env -i HOME="$home" LOGNAME="$(id -un)" SHELL=/bin/sh PATH=/usr/bin:/bin \
    "$@" /bin/sh -c "$job") >"$out" 2>&1 || status=$?
}
mkdir "$board"
cp "$scratch/dest/usr/local/share/kestrum/KESTRUM.CFG" "$board/"
# The job runs after midnight with --yesterday: the example's calls are of the day before.
dated_log "$scratch/dest/usr/local/share/kestrum/ACTIVITY.template" yesterday >"$board/ACTIVITY.1"
for run in "cron" "cron again"; do
  cron_job "$scratch/mail" "${settings[@]}"
  check "$run: exit status" equal "$status" 0
  check "$run: nothing to mail" no_output "$scratch/mail"
  example_bulletins "$run" "$board"
done
check "cron: nothing left in the home directory" empty_dir "$home"
# Without the crontab's settings, cron's own PATH does not reach /usr/local/bin.
cron_job "$scratch/mail"
check "cron without the PATH line: kestrum not found" \
  has_line "$scratch/mail" "kestrum failed: status 127, see $board/KESTRUM.ERR"
# A failing run mails a line that points at a file which says why.
rm -f "$board/ACTIVITY.1" "$board/KESTRUM.ERR"
cron_job "$scratch/mail" "${settings[@]}"
check "cron, log missing: the mail" \
  has_line "$scratch/mail" "kestrum failed: status 1, see $board/KESTRUM.ERR"
check "cron, log missing: KESTRUM.ERR says why" \
  ends_with "$board/KESTRUM.ERR" $'Cannot find logfile : ACTIVITY.1\r\n'

echo "== README: the systemd timer"
# in_section SECTION SETTING: the unit file on stdin has the line SETTING in [SECTION].
in_section() {
  awk -v section="[$1]" -v setting="$2" '/^\[/ { in_it = ($0 == section) }
    in_it && $0 == setting { found = 1 } END { exit !found }'
}
check "timer: Persistent=true, so that a missed run is made up" \
  in_section Timer Persistent=true < <(recipe systemd-timer)
check "service: starts kestrum, found where either install puts it" \
  in_section Service "ExecStart=kestrum --yesterday KESTRUM.CFG" < <(recipe systemd-service)
if command -v systemd-analyze >/dev/null; then
  calendar=$(recipe systemd-timer | sed -n 's/^OnCalendar=//p')
  check "timer: OnCalendar is a valid time" systemd-analyze calendar "$calendar"
fi

echo "== README: what a wrong parameter file shows"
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
  (cd "$scratch/$1" && "$kestrum" >console) || status=$?
}
wrong_board missing-line 3 -
check "line 3 left out: exit status 1" equal "$status" 1
check "line 3 left out: the garbled log name" has_line "$scratch/missing-line/console" \
  "Cannot find logfile : VITY.1"
check "line 3 left out: as the README quotes it" readme_quotes "Cannot find logfile : VITY.1"
check "line 3 left out: text bulletin emptied" empty_file "$scratch/missing-line/KESTRUM.BBS"
# The check of the README's NONE example: every line the README quotes of its report.
mkdir "$scratch/none"
settings_file 3 NONE >"$scratch/none/KESTRUM.CFG"
dated_log "$root/example/ACTIVITY.template" >"$scratch/none/ACTIVITY.1"
status=0
(cd "$scratch/none" && "$kestrum" --check >"$scratch/none-report") || status=$?
check "NONE, checked: exit status 0" equal "$status" 0
check "NONE, checked: no file made" equal "$(ls "$scratch/none" | tr '\n' ' ')" \
  "ACTIVITY.1 KESTRUM.CFG "
mapfile -t quoted < <(awk '/^\$ kestrum --check$/ { on = 1; next }
  on && /^```/ { exit } on && $0 != "..." { print }' "$root/README.md")
check "NONE, checked: the README quotes the report" test "${#quoted[@]}" -ge 8
for line in "${quoted[@]}"; do
  check "NONE, checked: \"$line\"" has_line "$scratch/none-report" "$line"
done
# A good board's parameter file, run from another directory: its relative paths miss the
# board.
mkdir "$scratch/elsewhere"
status=0
(cd "$scratch/elsewhere" && "$kestrum" "$board_1/KESTRUM.CFG" >/dev/null) || status=$?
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
# A title saved as UTF-8 with a byte-order mark, then converted with the README's recipe.
title=$'Caf\xc3\xa9 Board \xe2\x80\x93 nightly'
wrong_board utf-8 1 $'\xef\xbb\xbf'"$title"
check "UTF-8 title: exit status 0" equal "$status" 0
shown=$(iconv -f CP437 -t UTF-8 "$scratch/utf-8/KESTRUM.BBS")
check "UTF-8 title: shows as the README quotes it" readme_quotes "Caf├⌐ Board ΓÇô nightly"
check "UTF-8 title: garbled as quoted" grep -qF 'Caf├⌐ Board ΓÇô nightly' <<<"$shown"
check "byte-order mark: shows as the README quotes it" readme_quotes '`∩╗┐`'
check "byte-order mark: before the title as quoted" grep -qF '∩╗┐Caf├⌐' <<<"$shown"
check "the conversion block" run_block utf-8/convert "cd '$scratch/utf-8' && $(recipe to-cp437)"
(cd "$scratch/utf-8" && "$kestrum" >/dev/null) || true
# The 20 characters of the converted title (the e acute one CP437 byte, the dash a
# hyphen), centred: bar, 25 blanks, the title, 28 blanks, bar.
centred=$'\xb3'"$(printf '%25s' '')"$'Caf\x82 Board - nightly'"$(printf '%28s' '')"$'\xb3\r'
check "converted title: centred in the text bulletin" \
  env LC_ALL=C grep -qaxF -- "$centred" "$scratch/utf-8/KESTRUM.BBS"

echo "== README: the bulletin's columns and the commands"
# Every column heading of the bulletin has its row in "Reading the bulletin" and its entry
# in the manual page.
headings=$(iconv -f CP437 -t UTF-8 "$board_1/KESTRUM.BBS" | tr -d '\r' | grep '^│Logon│' |
  tr '│' '\n' | grep -v '^$')
check "the bulletin has twelve column headings" equal "$(wc -l <<<"$headings")" 12
explains_columns() {
  local label bad=0
  for label in $headings; do
    grep -q "^| $label |" "$root/README.md" || { echo "README: no row for $label"; bad=1; }
    grep -q "^\.B $label\b" "$root/docs/kestrum.1" || { echo "manual page: no $label"; bad=1; }
  done
  return "$bad"
}
check "README and manual page explain every column" explains_columns
# A minimal Debian root shell has no sudo: no command in the README may need it.
no_sudo() { ! grep -nE '^[[:space:]]*(\(|[^#]*&& *)?sudo ' "$1"; }
check "no command in the README starts with sudo" no_sudo "$root/README.md"

echo "readme: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
