#!/usr/bin/env bash
# Cross-builds kestrum and its test program for other Linux machines (the aarch64, armhf and
# s390x presets, or those named on the command line) and runs them under qemu-user: first the
# test suite, then boards run by the cross-built kestrum and by the native one side by side,
# which must end with the same exit status and leave the very same files, byte for byte
# (bulletins, error log, console output). The boards run on a clock set after 2038, which
# libfaketime, preloaded into qemu-user and the native program alike, shows to both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
jobs=$(nproc)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(aarch64 armhf s390x)

echo "== native build"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target kestrum make_activity_log >/dev/null
native=$root/build/default/kestrum
make_log=$root/build/default/make_activity_log

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/side_by_side.sh"

# rough LOG: LOG with a NUL, a lone CR, a bare LF or a hyphen put in every 9973 bytes, so that
# the fast paths meet them at every place in a block; then a Ctrl-Z, which ends the text.
rough() {
  perl -0777 -pe 'my $i = 0; s/(.{9972})./$1 . ("\0", "\r", "\n", "-")[$i++ % 4]/gse' "$1"
  printf '\032 after the end\r\n'
}

# The failures and odd boards beyond the common ones; the files all stay on this machine, so
# the cross-built program must give the same bytes as the native one in each.
cross_boards() {
  local side mdy
  common_boards
  mdy=$(date -d "$today" +%m-%d-%y)

  board six-lines
  on_both six-lines sh -c 'head -n 6 KESTRUM.CFG >six && mv six KESTRUM.CFG'
  twin six-lines 3

  board error-log-unopenable
  on_both error-log-unopenable mkdir KESTRUM.ERR
  twin error-log-unopenable 4

  board ansi-bulletin-unopenable
  for side in native "$target"; do
    settings 7 NOSUCH/KESTRUM.SCR >"$scratch/ansi-bulletin-unopenable/$side/KESTRUM.CFG"
  done
  twin ansi-bulletin-unopenable 6

  # Status 0 only with both bulletins complete: a full disk under one is a failure.
  board text-bulletin-on-full-disk
  for side in native "$target"; do
    settings 6 /dev/full >"$scratch/text-bulletin-on-full-disk/$side/KESTRUM.CFG"
  done
  twin text-bulletin-on-full-disk 5

  board empty-log
  on_both empty-log truncate -s 0 ACTIVITY.1
  twin empty-log 0

  # Logs of many reader blocks: the scan's fast paths, on whole blocks and at their ends.
  board generated
  "$make_log" --size 3M --today "$mdy" --today-share 0.3 --seed 7 \
    --output "$scratch/generated/native/ACTIVITY.1"
  cp "$scratch/generated/native/ACTIVITY.1" "$scratch/generated/$target/"
  twin generated 0

  # Files past 4 GiB: a 32-bit build reads, counts and appends past the end of a 32-bit size.
  if [ "$target" = armhf ]; then over_4_gib_boards; fi

  board rough
  "$make_log" --size 1M --today "$mdy" --today-share 0.5 --seed 8 --output "$scratch/rough.log"
  for side in native "$target"; do rough "$scratch/rough.log" >"$scratch/rough/$side/ACTIVITY.1"; done
  twin rough 0
}

total_failed=0
for target in "${targets[@]}"; do
  echo "== $target build"
  start=$SECONDS
  cmake --preset "$target" >/dev/null
  cmake --build --preset "$target" -j "$jobs"
  qemu=$(sed -n 's/^KESTRUM_QEMU:FILEPATH=//p' "$root/build/$target/CMakeCache.txt")
  [ -x "$qemu" ] || { echo "qemu-user is missing (Debian: apt-get install qemu-user)" >&2; exit 1; }
  echo "$target build: $((SECONDS - start)) s"

  echo "== $target test suite under qemu-user"
  start=$SECONDS
  suite_status=0
  ctest --preset "$target" || suite_status=$?
  echo "$target test suite: $((SECONDS - start)) s"

  echo "== $target kestrum under qemu-user beside the native kestrum"
  cross=$root/build/$target/kestrum
  target_program() { "$qemu" "$cross" "$@"; }
  # Both programs have glibc's words for the reasons on standard error.
  same_reasons=1
  after_2038 cross_boards
  check "the test suite under qemu-user" equal "$suite_status" 0
  echo "$target: $passed passed, $failed failed"
  total_failed=$((total_failed + failed))
done
[ "$total_failed" -eq 0 ]
