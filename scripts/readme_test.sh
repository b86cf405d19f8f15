#!/usr/bin/env bash
# Runs the recipes of the README and of every page of the sysop's guide as a sysop runs them,
# each copied from its page: shell blocks in a fresh shell with cron's PATH, crontab jobs
# under cron's environment, systemd units through `systemd-analyze verify` where it is
# installed, the publishing recipes with the packages their own line installs. The board's
# folder and the install prefix are the only things put in place of what a page says. Also
# checks the bulletins of each run, that every link leads somewhere, that the symptoms the
# pages quote are what the program shows, and that no shell, crontab or unit block of a page
# goes untested.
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
quotes() { grep -qF -- "$2" "$1" || { echo "$1 does not quote: $2"; return 1; }; }
different() { [ "$1" != "$2" ] || { echo "both $1"; return 1; }; }
no_compiler_note() {
  ! grep -iE '(note|warning)( \(dev\))?:' "$1" || { echo "in the build's output"; return 1; }
}

readme=$root/README.md
installing=$root/docs/installing.md
parameters=$root/docs/parameter-file.md
activity=$root/docs/activity-log.md
scheduling=$root/docs/scheduling.md
publishing=$root/docs/publishing.md
reading=$root/docs/reading-the-bulletin.md
statuses=$root/docs/exit-statuses.md
# The pages a sysop reads, whose every shell, crontab and unit block is a tested recipe.
pages=("$readme" "$installing" "$parameters" "$activity" "$scheduling" "$publishing"
       "$reading" "$statuses")

# take FILE NAME: the recipe NAME of FILE, as recipe gives it, noted as tested.
take() {
  recipe "$2" "$1" || { echo "no recipe $2 in $1" >&2; return 1; }
  echo "${1#"$root"/}: $2" >>"$scratch/taken"
}
# sh_block DIR OUT BLOCK: the block's lines run by sh -e in DIR, in a fresh environment whose
# PATH is $path (cron's, with the installed program's folder in front once it is installed),
# with whatever NAME=value arguments follow; sets $status, output in OUT.
path=/usr/bin:/bin
sh_block() {
  local dir=$1 out=$2 block=$3
  shift 3
  status=0
  (cd "$dir" && env -i PATH="$path" HOME="$home" TMPDIR="$scratch/tmp" "$@" \
    sh -e -c "$block") >"$out" 2>&1 || status=$?
}
# on_board BLOCK: the block with the board's folder and the install prefix in place of
# /srv/bbs and /usr/local.
on_board() { sed -e "s|/srv/bbs|$board|g" -e "s|/usr/local|$prefix|g" <<<"$1"; }
home=$scratch/home
mkdir "$home" "$scratch/tmp"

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
# cron_setup CRONTAB: the crontab's settings (NAME=value lines) in $settings and its one job,
# less the five time fields, in $job; the board and the program where they are here.
cron_setup() {
  local crontab jobs
  crontab=$(on_board "$1")
  mapfile -t settings < <(grep -E '^[A-Za-z_][A-Za-z0-9_]*=' <<<"$crontab")
  mapfile -t jobs < <(grep -Ev '^[A-Za-z_][A-Za-z0-9_]*=|^#|^$' <<<"$crontab")
  check "crontab: one job" equal "${#jobs[@]}" 1
  job=$(sed -E 's/^([^[:space:]]+[[:space:]]+){5}//' <<<"${jobs[0]}")
  # cron would turn a % into a line end.
  check "crontab: no % in the job" equal "${job//[^%]/}" ""
}
# cron_job OUT [SETTING...]: the job as cron runs it: sh in the home directory, with only
# HOME, LOGNAME, SHELL and PATH=/usr/bin:/bin, then the crontab's settings; sets $status.
cron_job() {
  local out=$1
  shift
  status=0
  (cd "$home" && env -i HOME="$home" LOGNAME="$(id -un)" SHELL=/bin/sh PATH=/usr/bin:/bin \
    "$@" /bin/sh -c "$job") >"$out" 2>&1 || status=$?
}
# new_board DIR [DAY]: the installed example board in DIR, its log dated for a run on DAY.
new_board() {
  mkdir "$1"
  cp "$prefix/share/kestrum/KESTRUM.CFG" "$1/"
  dated_log "$prefix/share/kestrum/ACTIVITY.template" "${2:-today}" >"$1/ACTIVITY.1"
}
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

echo "== the day as JSON"
board=$scratch/json
new_board "$board"
sh_block "$board" "$scratch/json.out" "$(take "$publishing" json)"
check "json: exit status" equal "$status" 0
check "json: python3 reads it" has_line "$scratch/json.out" "bulletin.json is well-formed"
check "json: the five calls of the example board" equal \
  "$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["calls"]))' \
    "$board/bulletin.json")" 5
check "json: no temporary file left" missing "$board/bulletin.json.tmp"
check "json: the page's example has the example board's titles" quotes "$publishing" \
  "\"titles\": $(python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))["titles"]))' \
    "$board/bulletin.json")"

echo "== publishing"
# The packages come from the recipe's own line; apt-get asks before it installs what they
# need, and the sysop says yes.
install_line=$(take "$publishing" publish-packages)
check "the README names the packages the publishing page installs" \
  quotes "$readme" "\`$install_line\`"
if [ "$(id -u)" -eq 0 ]; then
  # Tried again while another program holds the package lock, as setup.sh waits for it.
  for try in 1 2 3 4 5 6; do
    status=0
    env DEBIAN_FRONTEND=noninteractive sh -e -c "$install_line" < <(yes) >"$scratch/apt.log" 2>&1 ||
      status=$?
    [ "$status" -ne 0 ] && grep -q 'Could not get lock' "$scratch/apt.log" || break
    sleep 10
  done
  check "publish-packages: exit status" equal "$status" 0
  [ "$status" -eq 0 ] || tail -5 "$scratch/apt.log"
fi
if command -v aha >/dev/null && command -v ansilove >/dev/null; then
  # picture FILE: a PNG of the 80 columns and 21 lines of a bulletin, 8 by 16 pixels each.
  picture() {
    [[ $(file -b "$1") == "PNG image data, 640 x 336,"* ]] || { file "$1"; return 1; }
  }
  titled() { grep -qF '<title>Callers of the day</title>' "$1" || { head -5 "$1"; return 1; }; }
  board=$scratch/publish
  new_board "$board"
  (cd "$board" && "$bin/kestrum" >/dev/null)
  sh_block "$board" "$scratch/web-page" "$(take "$publishing" web-page)"
  check "web-page: exit status" equal "$status" 0
  check "web-page: the page has the example board's title" titled "$board/bulletin.html"
  # The desktop's opener, a stand-in that notes what it was given to open.
  mkdir -p "$scratch/opener"
  printf '#!/bin/sh\nrealpath -- "$@" >"%s"\n' "$scratch/opened" >"$scratch/opener/xdg-open"
  chmod 755 "$scratch/opener/xdg-open"
  path=$scratch/opener:/usr/bin:/bin sh_block "$board" "$scratch/preview-page" \
    "$(take "$publishing" preview-page)"
  check "preview-page: exit status" equal "$status" 0
  check "preview-page: opens the page the recipe above made" equal \
    "$(cat "$scratch/opened")" "$(realpath "$board/bulletin.html")"
  sh_block "$board" "$scratch/picture" "$(take "$publishing" picture)"
  check "picture: exit status" equal "$status" 0
  check "picture: says nothing" no_output "$scratch/picture"
  check "picture: the bulletin drawn" picture "$board/bulletin.png"

  board=$scratch/publish-cron
  new_board "$board" yesterday
  cron_setup "$(take "$publishing" crontab-publish)"
  cron_job "$scratch/mail" "${settings[@]}"
  check "publishing cron: exit status" equal "$status" 0
  check "publishing cron: nothing to mail" no_output "$scratch/mail"
  example_bulletins "publishing cron" "$board"
  check "publishing cron: the page" titled "$board/bulletin.html"
  check "publishing cron: the picture" picture "$board/bulletin.png"
  rm "$board/ACTIVITY.1" "$board/bulletin.html"
  cron_job "$scratch/mail" "${settings[@]}"
  check "publishing cron, log missing: the mail" \
    has_line "$scratch/mail" "kestrum or publishing failed: status 1, see $board/KESTRUM.ERR"
  check "publishing cron, log missing: no page of empty bulletins" missing "$board/bulletin.html"

  board=$scratch/publish-script
  new_board "$board" yesterday
  # Where the page puts it; the script sets its own PATH, as systemd's may differ.
  on_board "$(take "$publishing" publish-script)" >"$bin/kestrum-publish"
  chmod 755 "$bin/kestrum-publish"
  path=/usr/bin:/bin sh_block "$home" "$scratch/publish.out" "$bin/kestrum-publish"
  check "publish script: exit status" equal "$status" 0
  example_bulletins "publish script" "$board"
  check "publish script: the page" titled "$board/bulletin.html"
  check "publish script: the picture" picture "$board/bulletin.png"
  rm "$board/ACTIVITY.1" "$board/bulletin.html"
  path=/usr/bin:/bin sh_block "$home" "$scratch/publish.out" "$bin/kestrum-publish"
  check "publish script, log missing: exit status 1" equal "$status" 1
  check "publish script, log missing: no page" missing "$board/bulletin.html"
else
  echo "aha or ansilove not installed (not root?): the publishing recipes not run"
fi

echo "== systemd units"
# The units with the board's folder and the program where they are here, under the names
# the pages give them.
units=$scratch/units
mkdir -p "$units/bulletin" "$units/publish"
board=$scratch/bbs
unit_of() { on_board "$1" | sed "s|^ExecStart=kestrum |ExecStart=$bin/kestrum |"; }
unit_of "$(take "$scheduling" systemd-service)" >"$units/bulletin/kestrum-bulletin.service"
unit_of "$(take "$scheduling" systemd-timer)" >"$units/bulletin/kestrum-bulletin.timer"
unit_of "$(take "$scheduling" systemd-path)" >"$units/bulletin/kestrum-bulletin.path"
unit_of "$(take "$publishing" systemd-publish)" >"$units/publish/kestrum-bulletin.service"
cp "$units/bulletin/kestrum-bulletin.timer" "$units/publish/"
# The publishing service starts the script where the page puts it.
[ -x "$bin/kestrum-publish" ] || { : >"$bin/kestrum-publish" && chmod 755 "$bin/kestrum-publish"; }
# in_section SECTION SETTING: the unit file on stdin has the line SETTING in [SECTION].
in_section() {
  awk -v section="[$1]" -v setting="$2" '/^\[/ { in_it = ($0 == section) }
    in_it && $0 == setting { found = 1 } END { exit !found }'
}
check "timer: Persistent=true, so that a missed run is made up" \
  in_section Timer Persistent=true <"$units/bulletin/kestrum-bulletin.timer"
check "service: starts kestrum, found where either install puts it" \
  in_section Service "ExecStart=kestrum --yesterday KESTRUM.CFG" \
  < <(recipe systemd-service "$scheduling")
check "publishing service: starts the publishing page's script" \
  in_section Service "ExecStart=/usr/local/bin/kestrum-publish" \
  < <(recipe systemd-publish "$publishing")
# systemctl names the units the page writes.
names_units() {
  local unit bad=0
  for unit in $(grep -o 'kestrum-bulletin\.[a-z]*' <<<"$1" | sort -u); do
    grep -qF "/etc/systemd/system/$unit\`" "$scheduling" || { echo "no unit $unit"; bad=1; }
  done
  return "$bad"
}
check "systemctl: the page's units" names_units "$(take "$scheduling" systemctl)"
if command -v systemd-analyze >/dev/null; then
  verify() { (cd "$1" && systemd-analyze verify "${@:2}"); }
  check "systemd-analyze verify: service, timer and path" verify "$units/bulletin" \
    kestrum-bulletin.service kestrum-bulletin.timer kestrum-bulletin.path
  check "systemd-analyze verify: the publishing service and its timer" verify "$units/publish" \
    kestrum-bulletin.service kestrum-bulletin.timer
  calendar=$(sed -n 's/^OnCalendar=//p' "$units/bulletin/kestrum-bulletin.timer")
  check "timer: OnCalendar is a valid time" systemd-analyze calendar "$calendar"
fi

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

echo "== the cross builds, where their compilers are installed"
# As written, in the source tree: the presets' own build folders, which the Windows and
# cross tests then build on.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cross_build() {
  local name=$1 compiler=$2 program=$3
  take "$installing" "$name" >"$scratch/$name.sh"
  if command -v "$compiler" >/dev/null; then
    sh_block "$root" "$scratch/$name.log" "$(cat "$scratch/$name.sh")" \
      CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"
    check "$name: exit status" equal "$status" 0
    [ "$status" -eq 0 ] || tail -20 "$scratch/$name.log"
    check "$name: no compiler note or warning" no_compiler_note "$scratch/$name.log"
    check "$name: writes $program" test -f "$root/$program"
  else
    echo "$compiler not installed: the $name block not run"
  fi
}
cross_build windows x86_64-w64-mingw32-g++-posix build/windows/kestrum.exe
cross_build aarch64 aarch64-linux-gnu-g++ build/aarch64/kestrum

echo "== the Windows batch file under wine"
# The scheduling page's BULLETIN.BAT in C:\BBS beside kestrum.exe and the example board of
# yesterday, started from another folder, as Task Scheduler starts it.
# shellcheck source=lib/wine.sh
. "$root/scripts/lib/wine.sh"
find_wine
take "$scheduling" bulletin-bat >"$scratch/BULLETIN.BAT"
if [ -n "$wine" ] && [ -f "$root/build/windows/kestrum.exe" ]; then
  export WINEDEBUG=-all WINEPREFIX=$scratch/wine
  "$wine" wineboot -i >/dev/null 2>&1 || true
  board=$WINEPREFIX/drive_c/BBS
  new_board "$board" yesterday
  cp "$root/build/windows/kestrum.exe" "$scratch/BULLETIN.BAT" "$board/"
  status=0
  (cd "$scratch" && "$wine" cmd /c 'C:\BBS\BULLETIN.BAT') >"$scratch/bat.out" 2>&1 || status=$?
  check "BULLETIN.BAT: exit status" equal "$status" 0
  example_bulletins "BULLETIN.BAT" "$board"
  if [ -n "$wineserver" ]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
  unset WINEPREFIX
else
  echo "wine or kestrum.exe missing: BULLETIN.BAT not run"
fi

echo "== removing a cmake --install"
rm "$bin/kestrum-publish"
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

echo "== the Debian package"
# As root, when no kestrum is installed yet, as the package test does; it is removed again.
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W kestrum >/dev/null 2>&1 && [ ! -e /usr/bin/kestrum ]; then
  # Lines marked "as root" run in root's shell, whose PATH has the sbin folders dpkg needs;
  # tried again while another program holds the package lock.
  for try in 1 2 3 4 5 6; do
    path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      sh_block "$root" "$scratch/package.log" "$(take "$installing" package)"
    [ "$status" -ne 0 ] && grep -q 'lock' "$scratch/package.log" || break
    sleep 10
  done
  check "package: exit status" equal "$status" 0
  [ "$status" -eq 0 ] || tail -20 "$scratch/package.log"
  check "package: removed again" missing /usr/bin/kestrum
  check "package: installed and removed" grep -q 'Removing kestrum' "$scratch/package.log"
else
  take "$installing" package >/dev/null
  echo "not root, or kestrum already installed: the package block not run"
fi

echo "== every recipe tested"
# Every shell, crontab and unit block of a sysop's page has its recipe marker, and every
# recipe of every page was taken above.
marked_blocks() {
  local page bad=0
  for page in "${pages[@]}"; do
    awk -v page="${page#"$root"/}" '
      /^```(sh|crontab|ini)$/ && last !~ /^<!-- recipe: / { print page ": line " NR ": no recipe marker"; bad = 1 }
      /^```/ { code = !code } { last = $0 } END { exit bad }' "$page" || bad=1
  done
  return "$bad"
}
check "every shell, crontab and unit block is a recipe" marked_blocks
all_taken() {
  local page name bad=0
  for page in "${pages[@]}"; do
    while IFS= read -r name; do
      grep -qxF "${page#"$root"/}: $name" "$scratch/taken" || { echo "${page#"$root"/}: $name not run"; bad=1; }
    done < <(sed -n 's/^<!-- recipe: \(.*\) -->$/\1/p' "$page")
  done
  return "$bad"
}
check "every recipe of every page was run" all_taken

echo "readme: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
