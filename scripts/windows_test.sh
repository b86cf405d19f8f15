#!/usr/bin/env bash
# Cross-builds kestrum.exe and its test program for 64-bit Windows (the `windows` preset) and
# runs them under wine: first the test suite, then boards run by kestrum.exe and by the Linux
# kestrum side by side, which must end with the same exit status and leave the very same
# files, byte for byte (bulletins, error log, console output). Last, paths that are another
# spelling of a run's file on Windows only, which kestrum.exe must refuse.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
jobs=$(nproc)

wine=$(command -v wine64 || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || wine=$(command -v wine || true)
[ -n "$wine" ] || { echo "wine is missing (Debian: apt-get install wine64)" >&2; exit 1; }
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)

echo "== windows build"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target kestrum >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
linux=$root/build/default/kestrum
windows=$root/build/windows/kestrum.exe

export WINEDEBUG=-all WINEPREFIX=$root/build/windows/wine
scratch=$(mktemp -d)
cleanup() {
  # Ends this prefix's wineserver (and nothing else) instead of leaving it to linger.
  if [ -n "$wineserver" ]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "== windows test suite under wine"
suite_status=0
ctest --preset windows || suite_status=$?
echo "== kestrum.exe under wine beside the Linux kestrum"

. "$root/scripts/lib/checks.sh"
same_files() { diff -r "$1" "$2"; }
empty_file() { [ -f "$1" ] && [ ! -s "$1" ] || { echo "$1 is missing or not empty"; return 1; }; }
# windows_status NAME EXPECTED: the status of kestrum.exe, with wine's messages when it is wrong.
windows_status() { equal "$status" "$2" || { cat "$scratch/$1/windows.wine"; return 1; }; }
missing() { [ ! -e "$1" ] || { echo "$1 exists"; return 1; }; }

# settings LINE TEXT: the example parameter file with line LINE replaced by TEXT.
settings() {
  awk -v n="$1" -v text="$2" 'NR == n { print text "\r"; next } { print }' \
    "$root/example/KESTRUM.CFG"
}
# example_log: the example activity log with today's and yesterday's dates.
example_log() {
  dated_log "$root/example/ACTIVITY.template" "$today"
}
# board NAME: an example board for each program, $scratch/NAME/linux and $scratch/NAME/windows.
board() {
  local side
  for side in linux windows; do
    mkdir -p "$scratch/$1/$side"
    cp "$root/example/KESTRUM.CFG" "$scratch/$1/$side/"
    example_log >"$scratch/$1/$side/ACTIVITY.1"
  done
}
# run NAME SIDE [ARG]: runs that side's program on the board; sets $status, console to a file.
run() {
  local dir=$scratch/$1/$2 side=$2
  shift 2
  status=0
  if [ "$side" = windows ]; then
    (cd "$dir" && "$wine" "$windows" "$@" >"$dir.console" 2>"$dir.wine") || status=$?
  else
    (cd "$dir" && "$linux" "$@" >"$dir.console") || status=$?
  fi
}
# twin NAME EXPECTED [ARG]: both programs on their copies of the board, checked against each
# other and against the expected exit status.
twin() {
  local name=$1 expected=$2
  shift 2
  run "$name" linux "$@"
  local linux_status=$status
  run "$name" windows "$@"
  check "$name: Linux exit status" equal "$linux_status" "$expected"
  check "$name: Windows exit status" windows_status "$name" "$expected"
  check "$name: same console output" cmp "$scratch/$name/linux.console" \
    "$scratch/$name/windows.console"
  check "$name: same files" same_files "$scratch/$name/linux" "$scratch/$name/windows"
}

# The runs must see the same date as the fixtures: start again when midnight passed.
for attempt in 1 2 3; do
  today=$(date +%F)
  passed=0
  failed=0
  rm -rf "${scratch:?}"/*

  board example
  twin example 0
  for bulletin in KESTRUM.BBS KESTRUM.SCR; do
    check "example: $bulletin has CR LF line ends" crlf_lines "$scratch/example/windows/$bulletin"
  done
  check "example: nothing in KESTRUM.ERR" empty_file "$scratch/example/windows/KESTRUM.ERR"
  # Again, now that both bulletins exist: they are other files than the log, parameter file
  # and error log, so they are rewritten, not refused.
  twin example 0
  check "example again: nothing in KESTRUM.ERR" empty_file "$scratch/example/windows/KESTRUM.ERR"

  board no-parameter-file
  twin no-parameter-file 2 NOSUCH.CFG
  check "no-parameter-file: no bulletin" missing "$scratch/no-parameter-file/windows/KESTRUM.BBS"

  board no-log
  for side in linux windows; do
    settings 4 MISSING.1 >"$scratch/no-log/$side/KESTRUM.CFG"
    echo old >"$scratch/no-log/$side/KESTRUM.BBS"
    echo old >"$scratch/no-log/$side/KESTRUM.SCR"
  done
  twin no-log 1
  check "no-log: text bulletin emptied" empty_file "$scratch/no-log/windows/KESTRUM.BBS"
  check "no-log: ANSI bulletin emptied" empty_file "$scratch/no-log/windows/KESTRUM.SCR"

  board text-bulletin-is-log
  for side in linux windows; do
    settings 6 ACTIVITY.1 >"$scratch/text-bulletin-is-log/$side/KESTRUM.CFG"
  done
  twin text-bulletin-is-log 5
  check "text-bulletin-is-log: log untouched" \
    cmp "$scratch/text-bulletin-is-log/windows/ACTIVITY.1" <(example_log)

  # Windows only: file names ignore case and take either slash.
  board spelling
  settings 6 '.\activity.1' >"$scratch/spelling/windows/KESTRUM.CFG"
  run spelling windows
  check "log under another spelling: exit status" windows_status spelling 5
  check "log under another spelling: log untouched" \
    cmp "$scratch/spelling/windows/ACTIVITY.1" <(example_log)
  settings 7 kestrum.bbs >"$scratch/spelling/windows/KESTRUM.CFG"
  run spelling windows
  check "text bulletin under another spelling: exit status" windows_status spelling 6
  check "text bulletin under another spelling: in KESTRUM.ERR" \
    grep -q 'Cannot open ANSI bulletin file : kestrum.bbs' "$scratch/spelling/windows/KESTRUM.ERR"

  [ "$(date +%F)" != "$today" ] || break
  echo "midnight passed during the runs: once more"
done

check "the test suite under wine" equal "$suite_status" 0
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
