#!/usr/bin/env bash
# Cross-builds kestrum.exe and its test program for 64-bit Windows (the `windows` preset) and
# runs them under wine: first the test suite, then boards run by kestrum.exe and by the Linux
# kestrum side by side, which must end with the same exit status and leave the very same
# files, byte for byte (bulletins, error log, console output), on a clock set after 2038. Last,
# paths that are another spelling of a run's file on Windows only, which kestrum.exe must
# refuse, and files past 4 GiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
jobs=$(nproc)

# shellcheck source=lib/wine.sh
. "$root/scripts/lib/wine.sh"
need_wine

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

# Wine makes a fresh prefix in the background of the first program it starts; a program the
# suite starts meanwhile can fail to start. The prefix is made first, and waited for.
"$wine" wineboot -i >/dev/null 2>&1 || true
"$wineserver" -w >/dev/null 2>&1 || true

echo "== windows test suite under wine"
suite_status=0
ctest --preset windows || suite_status=$?
echo "== kestrum.exe under wine beside the Linux kestrum"

. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/side_by_side.sh"
native=$linux
target=windows
target_program() { "$wine" "$windows" "$@"; }

windows_boards() {
  common_boards
  # Windows only: file names ignore case and take either slash.
  board spelling
  settings 6 '.\activity.1' >"$scratch/spelling/windows/KESTRUM.CFG"
  run spelling windows
  check "log under another spelling: exit status" target_status spelling 5
  check "log under another spelling: log untouched" \
    cmp "$scratch/spelling/windows/ACTIVITY.1" <(example_log)
  settings 7 kestrum.bbs >"$scratch/spelling/windows/KESTRUM.CFG"
  run spelling windows
  check "text bulletin under another spelling: exit status" target_status spelling 6
  check "text bulletin under another spelling: in KESTRUM.ERR" \
    grep -q 'Cannot open ANSI bulletin file : kestrum.bbs' "$scratch/spelling/windows/KESTRUM.ERR"
  over_4_gib_boards
}
after_2038 windows_boards

check "the test suite under wine" equal "$suite_status" 0
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
