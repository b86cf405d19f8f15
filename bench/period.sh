#!/usr/bin/env bash
# A period run beside a day run on the same generated log, in ONE hyperfine run over the file in
# the page cache: the day, --week, --month and --days 366 around the log's "today", whose
# month also holds calls of the log's earlier years; then the peak memory of each.
#
#   bench/period.sh            the 1 GiB log
#   bench/period.sh --quick    a 64 MiB log, fewer runs (a smoke test, no targets)
#
# Environment: KESTRUM_BENCH_DIR (default /dev/shm when it exists, else build/bench-logs) holds
# the log and the bulletins for the run, removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

size=1G runs=10
if [ "${1:-}" = "--quick" ]; then size=64M runs=3; fi
command -v hyperfine >/dev/null || { echo "Please install: hyperfine" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "Please install: time" >&2; exit 1; }

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
bin=$root/build/bench
base=${KESTRUM_BENCH_DIR:-}
if [ -z "$base" ]; then
  base=$root/build/bench-logs
  [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
fi
mkdir -p "$base"
board=$(mktemp -d "$base/kestrum-period.XXXXXX")
trap 'rm -rf "$board"' EXIT

"$bin/make_activity_log" --size "$size" --today 12-22-26 --seed 1 --output "$board/ACTIVITY.1"
printf 'Callers\r\nAll lines\r\nY\r\nACTIVITY.1\r\nE [Line 9]\r\nKESTRUM.BBS\r\nKESTRUM.SCR\r\n' \
  >"$board/KESTRUM.CFG"
cd "$board"
day="$bin/kestrum -q --date 2026-12-22 KESTRUM.CFG"
hyperfine -N -w 2 -r "$runs" "$day" "$day --week" "$day --month" "$day --days 366"
for period in "" --week --month "--days 366"; do
  # shellcheck disable=SC2086
  peak=$(/usr/bin/time -f %M "$bin/kestrum" -q --date 2026-12-22 $period KESTRUM.CFG 2>&1 >/dev/null)
  echo "peak memory ${period:-(day)}: $peak KiB"
done
