#!/usr/bin/env bash
# Whole-process comparison on generated activity logs. For each scenario it generates a log
# dated today (cached between runs), checks that kestrum writes the very same bulletins and
# console output as kestrum_reference (the plain scan and the general caller row), then
# times, in ONE hyperfine run over the same file in the page cache, kestrum,
# `grep -c -F -- ----------` and `wc -l`, and prints the ratios kestrum/grep and wc/grep. In
# the scenario with 2 % of the calls today's, the same run also times `cat LOG >/dev/null` (the
# floor of reading the file at all) and the program with each instruction set's fast routines
# that this processor runs (kestrum_any_set, checked first for the same output). Then --check
# and --json beside a run, the cost over logs of three sizes, and last the peak memory of
# kestrum on a small and a large log.
#
#   bench/compare.sh                  both scenarios, the check and the memory check
#   bench/compare.sh --quick          smaller logs, fewer runs (a smoke test, no targets)
#
# Environment: KESTRUM_BENCH_DIR (default build/bench-logs) holds the generated logs, which
# are deleted at the end unless KESTRUM_BENCH_KEEP=1 (then they are reused the same day);
# KESTRUM_BENCH_OUT (default /dev/shm when it exists) receives the bulletins, so that the
# disk's writeback does not enter the times.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

quick=false
[ "${1:-}" = "--quick" ] && quick=true

# The tools, through Debian's packages when missing, as scripts/setup.sh does.
missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "Please install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$root/scripts/setup.sh"

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
bin=$root/build/bench
kestrum=$bin/kestrum
reference=$bin/bench/kestrum_reference
any_set=$bin/bench/kestrum_any_set
floor=$bin/bench/io_floor
generator=$bin/make_activity_log

logs=${KESTRUM_BENCH_DIR:-$root/build/bench-logs}
mkdir -p "$logs"
out_default=$logs
[ -d /dev/shm ] && [ -w /dev/shm ] && out_default=/dev/shm
out=$(mktemp -d "${KESTRUM_BENCH_OUT:-$out_default}/kestrum-bench.XXXXXX")
cleanup() {
  rm -rf "$out"
  [ "${KESTRUM_BENCH_KEEP:-0}" = 1 ] || rm -f "$logs"/activity-*.log
}
trap cleanup EXIT

today=$(date +%m-%d-%y)

bytes_of() {  # 10M, 1G ... in bytes
  numfmt --from=iec "$1"
}

# Makes sure there is room for a log of $1 bytes (plus its bulletins) below $2.
check_room() {
  local need=$(($1 * 2)) have
  have=$(df -P -B1 "$2" | awk 'NR == 2 { print $4 }')
  if [ "$have" -lt "$need" ]; then
    echo "Not enough room in $2 for a $(numfmt --to=iec "$1") log" >&2
    exit 1
  fi
}

# A log of size $1 with today's share $2, seed $3; generated once per day and mix.
make_log() {
  local size=$1 share=$2 seed=$3
  local file=$logs/activity-$size-$share-$seed-${today//-/}.log
  if [ ! -s "$file" ]; then
    rm -f "$logs"/activity-"$size"-"$share"-"$seed"-*.log
    check_room "$(bytes_of "$size")" "$logs"
    "$generator" --size "$size" --today "$today" --today-share "$share" --seed "$seed" \
      --output "$file"
  fi
  echo "$file"
}

# The parameter file for log $1 with tag filter $2, named after $3. Every run happens in $out
# with short relative names, since a path setting holds at most 58 characters.
make_config() {
  local log=$1 filter=$2 stem=$3
  ln -sf "$log" "$out/$stem.log"
  printf 'Callers of the benchmark board\r\nAll lines\r\nY\r\n%s\r\n%s\r\n%s\r\n%s\r\n' \
    "$stem.log" "$filter" "$stem.bbs" "$stem.scr" >"$out/$stem.cfg"
  echo "$stem.cfg"
}

# The instruction sets of the fast routines that this processor runs.
sets=(portable)
grep -qw sse2 /proc/cpuinfo && sets+=(sse2)
grep -qw avx2 /proc/cpuinfo && sets+=(avx2)

# Both bulletins and the console output of kestrum must be those of kestrum_reference; with
# "sets", those of kestrum_any_set with each instruction set too.
check_same_output() {
  local config=$1 stem=$2 with_sets=${3:-}
  "$reference" "$config" >"$out/$stem.reference.console"
  mv "$out/$stem.bbs" "$out/$stem.reference.bbs"
  mv "$out/$stem.scr" "$out/$stem.reference.scr"
  local runs=(kestrum) set
  [ "$with_sets" = sets ] && runs+=("${sets[@]}")
  for run in "${runs[@]}"; do
    if [ "$run" = kestrum ]; then
      "$kestrum" "$config" >"$out/$stem.console"
    else
      KESTRUM_INSTRUCTION_SET=$run "$any_set" "$config" >"$out/$stem.console"
    fi
    local file
    for file in bbs scr console; do
      if ! cmp -s "$out/$stem.$file" "$out/$stem.reference.$file"; then
        echo "FAIL: $stem: the $file output of $run differs from kestrum_reference's" >&2
        exit 1
      fi
    done
  done
  echo "$stem: bulletins and console output of ${runs[*]} byte-identical to kestrum_reference" \
    "($(wc -c <"$out/$stem.bbs") + $(wc -c <"$out/$stem.scr") bulletin bytes)"
  rm -f "$out/$stem".reference.* "$out/$stem.console"
}

# One hyperfine run of the three commands over log $1; prints the ratios, checks $3. With
# "floor", io_floor runs beside them: it reads the log and writes as many bytes as kestrum's
# bulletins and looks at nothing, the least that any one program writing them pays. With
# "sets", kestrum_any_set runs beside them once for each instruction set.
compare() {
  local stem=$1 config=$2 target=$3 runs=$4 with=${5:-}
  local log=$stem.log csv=$out/$stem.csv
  local extra=() set
  if [ "$with" = floor ]; then
    extra=(-n floor "$floor $log $stem.floor.bbs $(wc -c <"$stem.bbs") $stem.floor.scr $(wc -c <"$stem.scr")")
  fi
  if [ "$with" = sets ]; then
    extra=(-n cat "sh -c 'exec cat $log >/dev/null'")
    for set in "${sets[@]}"; do
      extra+=(-n "$set" "env KESTRUM_INSTRUCTION_SET=$set $any_set $config")
    done
  fi
  hyperfine -N --output=pipe --warmup 3 --runs "$runs" --export-csv "$csv" \
    -n kestrum "$kestrum $config" \
    -n grep "grep -c -F -- ---------- $log" \
    -n wc "wc -l $log" "${extra[@]}" >"$out/$stem.hyperfine.txt" 2>&1
  awk -F, -v stem="$stem" -v target="$target" '
    NR > 1 {
      mean[$1] = $2
      printf "  %-8s %7.1f ms +- %5.1f (min %7.1f)\n", $1, $2 * 1000, $3 * 1000, $7 * 1000
    }
    END {
      k = mean["kestrum"] / mean["grep"]; w = mean["wc"] / mean["grep"]
      verdict = (k <= target) ? "met" : "MISSED"
      printf "%s: kestrum/grep %.2f (target at most %.1f: %s), wc/grep %.2f", stem, k, target, verdict, w
      if ("floor" in mean) printf ", floor/grep %.2f", mean["floor"] / mean["grep"]
      if ("cat" in mean) printf ", kestrum/cat %.2f", mean["kestrum"] / mean["cat"]
      printf "\n"
      # AVX2 at most 0.55 times grep and twice cat; the other sets at most the scenario target.
      split("avx2 sse2 portable", names, " ")
      for (i = 1; i <= 3; i++) {
        if (!(names[i] in mean)) continue
        r = mean[names[i]] / mean["grep"]
        t = (names[i] == "avx2") ? 0.55 : target
        printf "  %s: %s/grep %.2f (target at most %.2f: %s)", stem, names[i], r, t, \
          (r <= t) ? "met" : "MISSED"
        if (names[i] == "avx2" && ("cat" in mean)) {
          c = mean["avx2"] / mean["cat"]
          printf ", avx2/cat %.2f (target at most 2.0: %s)", c, (c <= 2.0) ? "met" : "MISSED"
        }
        printf "\n"
      }
    }' "$csv"
}

# The highest of three runs' peak resident memory, in KiB.
peak_memory_kib() {
  local run peak=0 kib
  for run in 1 2 3; do
    kib=$(/usr/bin/time -v "$kestrum" "$1" 2>&1 >/dev/null | awk '/Maximum resident/ { print $NF }')
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  echo "$peak"
}

echo "Machine: $(nproc) cores; today $today; logs in $logs; bulletins in $out"
cd "$out"
if $quick; then
  big=64M all=16M small=1M large=64M runs=3
else
  big=1G all=256M small=10M large=4G runs=10
fi

log=$(make_log "$big" 0.02 1)
config=$(make_config "$log" "E [Line 9]" some-today)
check_same_output "$config" some-today sets
compare some-today "$config" 0.8 "$runs" sets

log=$(make_log "$all" 1 2)
config=$(make_config "$log" "E" all-today)
check_same_output "$config" all-today
compare all-today "$config" 2.0 "$runs" floor

# kestrum --check and a run with --json beside a run on the same log: the check reads what a
# run reads, with the date of every call header and the log's bytes counted, in at most 1.3
# times a run's time; --json at most 1.1 times. The check's exit status is 8 when it has
# findings, which hyperfine is told to accept.
log=$(make_log "$big" 0.02 1)
config=$(make_config "$log" "E [Line 9]" check)
hyperfine -N -i --output=pipe --warmup 3 --runs "$runs" --export-csv "$out/check.csv" \
  -n run "$kestrum $config" -n check "$kestrum --check $config" \
  -n json "$kestrum --json check.json $config" >"$out/check.hyperfine.txt" 2>&1
awk -F, '
  NR > 1 {
    mean[$1] = $2
    printf "  %-8s %7.1f ms +- %5.1f (min %7.1f)\n", $1, $2 * 1000, $3 * 1000, $7 * 1000
  }
  END {
    r = mean["check"] / mean["run"]
    printf "check: check/run %.2f (target at most 1.3: %s)\n", r, (r <= 1.3) ? "met" : "MISSED"
    r = mean["json"] / mean["run"]
    printf "json: json/run %.2f (target at most 1.1: %s)\n", r, (r <= 1.1) ? "met" : "MISSED"
  }' "$out/check.csv"

# A run with --template beside a plain run on the same log: the standard look written from its
# bundled template (checked first to give the same bulletins) against the built-in rows, at
# most 1.3 times a plain run on the 1 GiB log; and the same on the log of every call today's,
# where the rows are most of the work.
cp "$root/example/STANDARD.TPL" "$out/standard.tpl"
compare_template() {
  local stem=$1 size=$2 share=$3 seed=$4 target=$5
  local log config csv=$out/$stem.csv
  log=$(make_log "$size" "$share" "$seed")
  config=$(make_config "$log" "E [Line 9]" "$stem")
  "$kestrum" -q "$config"
  mv "$stem.bbs" "$stem.plain.bbs"
  mv "$stem.scr" "$stem.plain.scr"
  "$kestrum" -q --template standard.tpl "$config"
  if ! cmp -s "$stem.bbs" "$stem.plain.bbs" || ! cmp -s "$stem.scr" "$stem.plain.scr"; then
    echo "FAIL: $stem: the standard template's bulletins differ from the built-in ones" >&2
    exit 1
  fi
  rm -f "$stem".plain.*
  hyperfine -N --output=pipe --warmup 3 --runs "$runs" --export-csv "$csv" \
    -n plain "$kestrum -q $config" -n template "$kestrum -q --template standard.tpl $config" \
    >"$out/$stem.hyperfine.txt" 2>&1
  awk -F, -v stem="$stem" -v target="$target" '
    NR > 1 {
      mean[$1] = $2
      printf "  %-8s %7.1f ms +- %5.1f (min %7.1f)\n", $1, $2 * 1000, $3 * 1000, $7 * 1000
    }
    END {
      r = mean["template"] / mean["plain"]
      printf "%s: template/plain %.2f", stem, r
      if (target != "-") printf " (target at most %s: %s)", target, (r <= target) ? "met" : "MISSED"
      printf "\n"
    }' "$csv"
}
compare_template template "$big" 0.02 1 1.3
compare_template template-all "$all" 1 2 -

# The cost in the log's size: one hyperfine run over logs of three sizes, 2 % of calls today's,
# and the time per GiB of each.
# Each size with the seed of a log made above where there is one.
sizes=(256M:5 "$big:1" "$large:4")
$quick && sizes=(4M:5 16M:5 "$big:1")
linear=()
for entry in "${sizes[@]}"; do
  size=${entry%:*}
  config=$(make_config "$(make_log "$size" 0.02 "${entry#*:}")" "E [Line 9]" "linear-$size")
  linear+=(-n "$size" "$kestrum $config")
done
hyperfine -N --output=pipe --warmup 1 --runs 5 --export-csv "$out/linear.csv" "${linear[@]}" \
  >"$out/linear.hyperfine.txt" 2>&1
while IFS=, read -r name mean _; do
  [ "$name" = command ] && continue
  awk -v name="$name" -v mean="$mean" -v bytes="$(bytes_of "$name")" 'BEGIN {
    printf "  linear: %-5s %8.1f ms, %6.1f ms per GiB\n", name, mean * 1000, mean * 1000 * 2^30 / bytes
  }'
done <"$out/linear.csv"

small_log=$(make_log "$small" 0.02 3)
large_log=$(make_log "$large" 0.02 4)
small_rss=$(peak_memory_kib "$(make_config "$small_log" "E [Line 9]" small)")
large_rss=$(peak_memory_kib "$(make_config "$large_log" "E [Line 9]" large)")
echo "peak memory (highest of 3 runs): $small_rss KiB on the $small log, $large_rss KiB on" \
  "the $large log (target: the same, at most 4096 KiB)"
