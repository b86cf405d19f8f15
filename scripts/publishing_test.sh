#!/usr/bin/env bash
# Runs the publishing page's recipes as a sysop runs them, each copied from its page: the day
# as JSON, the web page, the preview, the picture, the publishing crontab under cron's
# environment and its script, with the packages the page's own apt-get line installs (as
# root); then the systemd units of the scheduling and publishing pages, through
# `systemd-analyze verify` where it is installed.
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

echo "publishing: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
