#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a bounded time, starting from its seed
# corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [SECONDS] [JOBS]
#
# SECONDS: how long each target runs (default 60). JOBS: fuzzing processes per target, each
# on its own core (default 1). The corpus grows in build/fuzz/corpus/<target>/; logs go to
# build/fuzz/logs/<target>/. Any crash, sanitizer report, leak, timeout or broken invariant
# fails the script, and the input that caused it is kept in build/fuzz/findings/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
cd "$root"
"$root/scripts/setup.sh"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

failed=0
for target in parameter_file run scan_strategy template; do
  exe="$root/build/fuzz/fuzz/fuzz_$target"
  corpus="$root/build/fuzz/corpus/$target"
  logs="$root/build/fuzz/logs/$target"
  findings="$root/build/fuzz/findings/$target"
  rm -rf "$logs"
  mkdir -p "$corpus" "$logs" "$findings"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384
           -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "$root/fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  echo "== fuzz $target: $seconds s x $jobs job(s)"
  status=0
  # Each job logs to fuzz-N.log in the current directory.
  (cd "$logs" && "$exe" "${options[@]}" -jobs="$jobs" -workers="$jobs" \
    "$corpus" "$root/fuzz/corpus/$target" >/dev/null 2>&1) || status=$?
  runs=$(cat "$logs"/fuzz-*.log | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}')
  reports=$(cat "$logs"/fuzz-*.log |
    awk '/ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:/ {n++} END {print n + 0}')
  echo "   $runs executions, $reports reports, exit status $status"
  if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
    failed=1
    grep -hE -A20 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|^(run|parameter file): ' \
      "$logs"/fuzz-*.log | head -60 || true
    ls "$findings"
  fi
done
exit "$failed"
