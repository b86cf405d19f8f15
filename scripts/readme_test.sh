#!/usr/bin/env bash
# Runs the README's recipes and those of the guide's pages on the way from a clone to a
# scheduled bulletin, as a sysop runs them, each copied from its page: the build, the
# install and its removal, the example board, the crontab jobs under cron's environment,
# keeping yesterday's bulletins, a board under dosemu2 and callers left out by name. Shell
# blocks run in a fresh shell with cron's PATH; the board's folder and the install prefix
# are the only things put in place of what a page says. The publishing and systemd recipes
# are publishing_test.sh's, the guide's checks of slips and wrong settings guide_test.sh's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" demo

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/readme.sh"
. "$root/scripts/lib/recipes.sh"

echo "== build and install"
check "the README's build block is the installing page's" equal \
  "$(take "$readme" build)" "$(take "$installing" build)"
# A fresh build, so that every compiler message would show.
rm -rf "$root/build/release"
status=0
(cd "$root" && env -i PATH=/usr/bin:/bin HOME="$home" sh -e -c "$(take "$installing" build)") \
  >"$scratch/build.log" 2>&1 || status=$?
check "the build block: exit status" equal "$status" 0
[ "$status" -eq 0 ] || cat "$scratch/build.log"
check "the build prints no compiler note or warning" no_compiler_note "$scratch/build.log"
check "the build leaves the test suite out" missing "$root/build/release/kestrum_tests"
check "the build leaves the log generator out" missing "$root/build/release/make_activity_log"
for library in loggen memory_disk reference_run test_support; do
  check "the build leaves the $library library out" \
    missing "$root/build/release/libkestrum_$library.a"
done
# The demo, as a new user runs it first (on the build above, which it makes the same way);
# the whole test run is what runs this test.
opening=$(take "$readme" opening)
check "the opening: the demo, then the whole test run" equal \
  "$(sed 's/ *#.*//' <<<"$opening")" "$(printf '%s\n' scripts/demo.sh scripts/test.sh)"
sh_block "$root" "$scratch/demo.log" "$(sed -n 1p <<<"$opening")"
check "the demo: exit status" equal "$status" 0
check "the demo: shows the text bulletin" grep -q '^│Calls:  5 New:  1 Carrier:  1' "$scratch/demo.log"
example_bulletins "the demo" "$root/build/demo"
check "the demo: needs only CMake, make and a compiler" grep -q 'cmake make g++)$' "$root/scripts/setup.sh"

check "the README's install block is the installing page's" equal \
  "$(take "$readme" install)" "$(take "$installing" install)"
dest=$scratch/dest
status=0
(cd "$root" && env -i PATH=/usr/bin:/bin DESTDIR="$dest" sh -e -c "$(take "$installing" install)") \
  >"$scratch/install.log" 2>&1 || status=$?
check "the install block, into a DESTDIR: exit status" equal "$status" 0
prefix=$dest/usr/local
bin=$prefix/bin
manifest=$scratch/manifest
cp "$root/build/release/install_manifest.txt" "$manifest"
path=$bin:/usr/bin:/bin
check "kestrum installed into /usr/local/bin" test -x "$bin/kestrum"
for page in "$readme" "$root"/docs/*.md; do
  check "${page#"$root"/}: its links lead somewhere" links_resolve "$page"
done
for page in "$prefix"/share/doc/kestrum/README.md "$prefix"/share/doc/kestrum/docs/*.md; do
  check "the installed ${page#"$prefix"/share/doc/kestrum/}: its links lead somewhere" \
    links_resolve "$page"
done

echo "== try the installed program"
take "$installing" try-it >/dev/null
status=0
try_it "$bin" "$home" "$scratch/try-1" || status=$?
check "try-it: exit status" equal "$status" 0
board_1=$(try_it_board "$scratch/try-1")
check "try-it: shows the banner" grep -q '^KESTRUM .* Daily Caller Bulletin' "$scratch/try-1"
check "try-it: shows the text bulletin" grep -q 'Calls:  5 New:  1 Carrier:  1' "$scratch/try-1"
example_bulletins "try-it" "$board_1"
status=0
try_it "$bin" "$home" "$scratch/try-2" || status=$?
check "try-it again: exit status" equal "$status" 0
board_2=$(try_it_board "$scratch/try-2")
check "try-it again: made another folder" different "$board_2" "$board_1"
example_bulletins "try-it again" "$board_2"
check "try-it: nothing left in the directory it was pasted in" empty_dir "$home"

echo "== the example board's files"
board=$board_1
# The example log's tags, counted from its template: three calls on each of the two lines,
# one local and one on line 9.
sh_block "$board" "$scratch/tags" "$(take "$parameters" tags)"
check "tags: exit status" equal "$status" 0
check "tags: counted" equal "$(sed 's/^ *//' "$scratch/tags")" \
  "$(printf '%s\n' "3 [Line 1]" "3 [Line 2]" "1 [Line 9]" "1 [Local]")"
sh_block "$board" "$scratch/line-ends" "$(take "$activity" line-ends)"
check "line ends: exit status" equal "$status" 0
lines=$(wc -l <"$root/example/ACTIVITY.template")
check "line ends: what file says, the lines, the CRs and no Ctrl-Z" equal \
  "$(cat "$scratch/line-ends")" \
  "$(printf '%s\n' "ACTIVITY.1: ASCII text, with CRLF line terminators" "$lines" "$lines" 0)"
sh_block "$board" "$scratch/preview" "$(take "$reading" preview)"
check "preview: exit status" equal "$status" 0
check "preview: the ANSI bulletin clears the screen" grep -q $'\e\\[2J' "$scratch/preview"
check "preview: the text bulletin's totals" grep -q '^│Calls:  5 New:  1 Carrier:  1' "$scratch/preview"
before=$(ls "$board" | tr '\n' ' ')
sh_block "$board" "$scratch/check" "$(on_board "$(take "$readme" check)")"
check "check: exit status 0 for the example board" equal "$status" 0
check "check: no file made or removed" equal "$(ls "$board" | tr '\n' ' ')" "$before"
sh_block "$board" "$scratch/check-status" "$(on_board "$(take "$statuses" check-status)")"
check "check-status: says 0" has_line "$scratch/check-status" "a run would end with status 0"

echo "== the crontab under cron's environment"
# day_options TEXT: the options that choose the listed day, as they stand in TEXT.
day_options() { grep -oE -- '--(yesterday|date[= ][0-9-]+)' <<<"$1" | sort | tr '\n' ' '; }
job_day=$(day_options "$(take "$readme" crontab | grep kestrum)")
check "the nightly job lists yesterday" equal "$job_day" "--yesterday "
check "the README's check checks the day its job lists" equal \
  "$(day_options "$(take "$readme" check)")" "$job_day"
check "the exit status page's check foretells the nightly job" equal \
  "$(day_options "$(take "$statuses" check-status)")" "$job_day"
check "the scheduling page's check before the nightly job" quotes "$scheduling" \
  "\`cd /srv/bbs && kestrum --check ${job_day% }\`"
check "the README's crontab is the scheduling page's" equal \
  "$(take "$readme" crontab)" "$(take "$scheduling" crontab)"
check "the README's publishing crontab is the publishing page's" equal \
  "$(take "$readme" crontab-publish)" "$(take "$publishing" crontab-publish)"
board=$scratch/bbs
# The job runs after midnight with --yesterday: the example's calls are of the day before.
new_board "$board" yesterday
cron_setup "$(take "$scheduling" crontab)"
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
# says_each_line FILE PAGE: every line of FILE, with /srv/bbs for the board, is quoted in
# PAGE between backquotes (the page's words may break the quote across lines).
says_each_line() {
  local line text bad=0
  text=$(tr '\n' ' ' <"$2" | tr -s ' ')
  while IFS= read -r line; do
    [[ $text == *"\`${line//$board//srv/bbs}\`"* ]] || { echo "not quoted: $line"; bad=1; }
  done <"$1"
  return "$bad"
}
check "cron, log missing: the mail is the reason and the echo" equal "$(wc -l <"$scratch/mail")" 2
check "cron, log missing: the README quotes the mail line for line" says_each_line \
  "$scratch/mail" "$readme"
check "cron, log missing: KESTRUM.ERR says why" \
  ends_with "$board/KESTRUM.ERR" $'Cannot find logfile : ACTIVITY.1\r\n'
sh_block "$board" "$scratch/errors" "$(take "$statuses" read-errors)"
check "read-errors: shows the message" has_line "$scratch/errors" "Cannot find logfile : ACTIVITY.1"

echo "== keeping yesterday's bulletins"
board=$scratch/stage
new_board "$board" yesterday
sh_block "$board" "$scratch/stage-cfg" "$(take "$scheduling" stage-cfg)"
check "stage-cfg: exit status" equal "$status" 0
check "stage-cfg: lines 6 and 7 renamed, CR LF kept" equal \
  "$(sed -n '6,7l' "$board/STAGE.CFG")" "$(printf '%s\n' 'NEW.BBS\r$' 'NEW.SCR\r$')"
check "stage-cfg: the other lines as they were" equal \
  "$(sed 6,7d "$board/STAGE.CFG")" "$(sed 6,7d "$board/KESTRUM.CFG")"
cron_setup "$(take "$scheduling" crontab-stage)"
cron_job "$scratch/mail" "${settings[@]}"
check "staged cron: exit status" equal "$status" 0
check "staged cron: nothing to mail" no_output "$scratch/mail"
example_bulletins "staged cron" "$board"
check "staged cron: nothing left under the new names" missing "$board/NEW.BBS"
cp "$board/KESTRUM.BBS" "$scratch/kept.BBS"
cp "$board/KESTRUM.SCR" "$scratch/kept.SCR"
rm "$board/ACTIVITY.1"
cron_job "$scratch/mail" "${settings[@]}"
check "staged cron, log missing: the mail" \
  has_line "$scratch/mail" "kestrum failed: status 1, see $board/KESTRUM.ERR"
check "staged cron, log missing: the text bulletin kept" cmp "$board/KESTRUM.BBS" "$scratch/kept.BBS"
check "staged cron, log missing: the ANSI bulletin kept" cmp "$board/KESTRUM.SCR" "$scratch/kept.SCR"

echo "== the weekly and monthly bulletins"
period_board=$scratch/period-bbs
new_board "$period_board" yesterday
board_before=$board
board=$period_board
sh_block "$board" "$scratch/period-cfg" "$(take "$scheduling" period-cfg)"
check "period-cfg: exit status" equal "$status" 0
for period in weekly monthly; do
  case $period in
    weekly) bulletin=WEEK words="Weekly Caller Bulletin" ;;
    monthly) bulletin=MONTH words="Monthly Caller Bulletin" ;;
  esac
  cron_setup "$(take "$scheduling" "crontab-$period")"
  cron_job "$scratch/mail" "${settings[@]}"
  check "$period cron: exit status" equal "$status" 0
  check "$period cron: nothing to mail" no_output "$scratch/mail"
  check "$period cron: the daily bulletins not written" missing "$board/KESTRUM.BBS"
  for form in BBS SCR; do
    check "$period cron: $bulletin.$form written with CR LF line ends" crlf_lines "$board/$bulletin.$form"
    check "$period cron: $bulletin.$form has the banner" grep -q "$words" "$board/$bulletin.$form"
  done
  check "$period cron: a row for yesterday" grep -qF "$(LC_ALL=C date -d yesterday '+%a %e %b')" \
    "$board/$bulletin.BBS"
done
board=$board_before

echo "== boards under dosemu2"
board=$scratch/dosemu
new_board "$board"
on_board "$(take "$scheduling" kestrum-board)" >"$scratch/kestrum-board"
# The script sets its own PATH, as dosemu's host environment may have none.
path=/usr/bin:/bin sh_block "$home" "$scratch/dosemu.out" "sh $scratch/kestrum-board"
check "kestrum-board: exit status" equal "$status" 0
example_bulletins "kestrum-board" "$board"

echo "== leaving callers out by name"
board=$scratch/hide
new_board "$board"
sh_block "$board" "$scratch/hide.out" "$(take "$parameters" hide)"
check "hide: exit status" equal "$status" 0
# The example lists five calls of today; TAVO MERK's one on [Line 2] goes, his local one is
# left out by line 3 anyway.
check "hide: the operator's call left out" equal \
  "$(grep -c 'TAVO MERK' <(iconv -f CP437 -t UTF-8 "$board/KESTRUM.BBS"))" 0
check "hide: the totals without it" grep -qa "Calls:  4 New:  1 Carrier:  1" "$board/KESTRUM.BBS"
check "hide: the hide file" equal "$(cat "$board/HIDDEN.TXT")" \
  "$(printf '%s\n' "# the sysop and the test account" "TAVO MERK" "TEST USER")"


echo "== removing a cmake --install"
rm -f "$bin/kestrum-publish"
# The install went into a DESTDIR, which its manifest does not name: the manifest too with
# the prefix in place of /usr/local.
sed "s|^/usr/local/|$prefix/|" "$manifest" >"$scratch/install_manifest.txt"
on_board "$(take "$installing" uninstall)" |
  sed "s|build/release/install_manifest.txt|$scratch/install_manifest.txt|g" >"$scratch/uninstall.sh"
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  sh_block "$root" "$scratch/uninstall.log" "$(cat "$scratch/uninstall.sh")"
check "uninstall: exit status" equal "$status" 0
# Left: the folders a fresh Debian has under /usr/local, and nothing in them.
check "uninstall: no file left" equal "$(cd "$dest" && find . -type f)" ""
check "uninstall: no folder the install made left" equal \
  "$(cd "$dest" && find . -type d | sort | tr '\n' ' ')" \
  ". ./usr ./usr/local ./usr/local/bin ./usr/local/share ./usr/local/share/man "

echo "readme: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
