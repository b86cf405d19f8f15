# Boards run side by side by the native kestrum and by a build of it for another system, which
# must end with the same exit status and leave the very same files, byte for byte (bulletins,
# error log, console output). Sourced after checks.sh; the sourcing script sets $root,
# $scratch, $native (the native program) and $target (the other side's name: windows,
# aarch64, ...) and defines `target_program ARG...`, which runs the other build in the current
# directory, its console on standard output and its runner's own messages on standard error.

# settings LINE TEXT: the example parameter file with line LINE replaced by TEXT.
settings() {
  awk -v n="$1" -v text="$2" 'NR == n { print text "\r"; next } { print }' \
    "$root/example/KESTRUM.CFG"
}
# example_log: the example activity log with today's and yesterday's dates.
example_log() {
  dated_log "$root/example/ACTIVITY.template" "$today"
}
# board NAME: an example board for each program, $scratch/NAME/native and $scratch/NAME/$target.
board() {
  local side
  for side in native "$target"; do
    mkdir -p "$scratch/$1/$side"
    cp "$root/example/KESTRUM.CFG" "$scratch/$1/$side/"
    example_log >"$scratch/$1/$side/ACTIVITY.1"
  done
}
# on_both NAME COMMAND...: runs COMMAND in each side's copy of the board.
on_both() {
  local name=$1 side
  shift
  for side in native "$target"; do (cd "$scratch/$name/$side" && "$@"); done
}
# limit_files: with $file_limit set (in KiB), no file can grow past that size, as on a full
# disk: a write that reaches it writes what fits, the next one fails.
limit_files() {
  [ -n "${file_limit:-}" ] || return 0
  trap '' XFSZ
  ulimit -f "$file_limit"
}
# run NAME SIDE [ARG]: runs that side's program on the board; sets $status, console to a file
# (and the native program's standard error to another).
run() {
  local dir=$scratch/$1/$2 side=$2
  shift 2
  status=0
  if [ "$side" = native ]; then
    (cd "$dir" && limit_files && "$native" "$@" >"$dir.console" 2>"$dir.errors") || status=$?
  else
    (cd "$dir" && limit_files && target_program "$@" >"$dir.console" 2>"$dir.runner") || status=$?
  fi
}
# target_status NAME EXPECTED: the status of the other build, with its runner's messages when
# it is wrong.
target_status() { equal "$status" "$2" || { cat "$scratch/$1/$target.runner"; return 1; }; }
same_files() { diff -r "$1" "$2"; }
empty_file() { [ -f "$1" ] && [ ! -s "$1" ] || { echo "$1 is missing or not empty"; return 1; }; }
missing() { [ ! -e "$1" ] || { echo "$1 exists"; return 1; }; }

# without_root_note: the check's console, less its Notes section when that holds only notes
# that the check runs as root.
without_root_note() {
  perl -0777 -pe 's/^Notes:\r?\n(?:  the check runs as root[^\n]*\n)+\r?\n//m'
}

# twin NAME EXPECTED [ARG]: both programs on their copies of the board, checked against each
# other and against the expected exit status; with $same_reasons set, their standard error
# too (the reasons of failures, in the words of the same C library); with
# $native_console_filter set, the native console passes through that command first.
twin() {
  local name=$1 expected=$2
  shift 2
  run "$name" native "$@"
  local native_status=$status
  run "$name" "$target" "$@"
  check "$name: native exit status" equal "$native_status" "$expected"
  check "$name: $target exit status" target_status "$name" "$expected"
  check "$name: same console output" cmp <(${native_console_filter:-cat} \
    <"$scratch/$name/native.console") "$scratch/$name/$target.console"
  check "$name: same files" same_files "$scratch/$name/native" "$scratch/$name/$target"
  if [ -n "${same_reasons:-}" ]; then
    check "$name: same standard error" cmp "$scratch/$name/native.errors" \
      "$scratch/$name/$target.runner"
  fi
}

# common_boards: the example board and the failures every system must report alike.
common_boards() {
  local side
  board example
  twin example 0
  for bulletin in KESTRUM.BBS KESTRUM.SCR; do
    check "example: $bulletin has CR LF line ends" crlf_lines "$scratch/example/$target/$bulletin"
  done
  check "example: nothing in KESTRUM.ERR" empty_file "$scratch/example/$target/KESTRUM.ERR"
  check "example: dated by the clock after 2038" \
    grep -q -a "Caller Activity for $clock_day" "$scratch/example/$target/KESTRUM.BBS"
  # Again, now that both bulletins exist: they are other files than the log, parameter file
  # and error log, so they are rewritten, not refused.
  twin example 0
  check "example again: nothing in KESTRUM.ERR" empty_file "$scratch/example/$target/KESTRUM.ERR"

  board no-parameter-file
  twin no-parameter-file 2 NOSUCH.CFG
  check "no-parameter-file: no bulletin" missing "$scratch/no-parameter-file/$target/KESTRUM.BBS"

  board no-log
  for side in native "$target"; do
    settings 4 MISSING.1 >"$scratch/no-log/$side/KESTRUM.CFG"
    echo old >"$scratch/no-log/$side/KESTRUM.BBS"
    echo old >"$scratch/no-log/$side/KESTRUM.SCR"
  done
  twin no-log 1
  check "no-log: text bulletin emptied" empty_file "$scratch/no-log/$target/KESTRUM.BBS"
  check "no-log: ANSI bulletin emptied" empty_file "$scratch/no-log/$target/KESTRUM.SCR"

  board text-bulletin-is-log
  for side in native "$target"; do
    settings 6 ACTIVITY.1 >"$scratch/text-bulletin-is-log/$side/KESTRUM.CFG"
  done
  twin text-bulletin-is-log 5
  check "text-bulletin-is-log: log untouched" \
    cmp "$scratch/text-bulletin-is-log/$target/ACTIVITY.1" <(example_log)

  # The options: the check of the settings, another day's calls, and a refused command line.
  board check
  # The check as root on Linux notes that it cannot tell which user a scheduled run runs as;
  # Windows has no such user to tell. That note is held to the native side, then left out of
  # the comparison, and of it alone.
  if [ "$target" = windows ] && [ "$(id -u)" -eq 0 ]; then native_console_filter=without_root_note; fi
  twin check 0 --check
  if [ -n "${native_console_filter:-}" ]; then
    check "check: as root, the native check notes it cannot tell the job's user" \
      grep -q "the check runs as root, and the parameter file belongs to root" \
      "$scratch/check/native.console"
  fi
  native_console_filter=
  check "check: no bulletin" missing "$scratch/check/$target/KESTRUM.BBS"
  board yesterday
  twin yesterday 0 --yesterday
  board last-day
  twin last-day 0 --date 2099-12-31
  board bad-option
  twin bad-option 7 --nosuch
  # The day as JSON, written twice: the second run renames its file over the first one's.
  board json
  twin json 0 --hide "tavo merk" --json day.json
  twin json 0 --hide "tavo merk" --json day.json
  check "json: no temporary file left" missing "$scratch/json/$target/day.json.tmp"
  check "json: four calls without the operator's" \
    equal "$(grep -c '"logon"' "$scratch/json/$target/day.json")" 4
}

# over_4_gib_boards: files past 4 GiB, each a hole that takes no room on the disk, for builds
# whose C library has 32-bit file sizes unless asked (32-bit ARM, Windows).
over_4_gib_boards() {
  local side log record
  # The calls after the hole, a Ctrl-Z after them: a run reads the log to its end and lists
  # what the example board lists; the check counts its bytes and finds the Ctrl-Z past 4 GiB.
  board over-4-gib
  for side in native "$target"; do
    log=$scratch/over-4-gib/$side/ACTIVITY.1
    truncate -s 0 "$log" && truncate -s 4200M "$log"
    { printf '\r\n' && example_log && printf '\032tail\r\n'; } >>"$log"
  done
  twin over-4-gib 0
  check "over-4-gib: the example board's text bulletin" \
    cmp "$scratch/over-4-gib/$target/KESTRUM.BBS" "$scratch/example/$target/KESTRUM.BBS"
  if [ "$target" = windows ] && [ "$(id -u)" -eq 0 ]; then native_console_filter=without_root_note; fi
  # Its findings (exit status 8): the NULs of the hole, the bytes after the Ctrl-Z.
  twin over-4-gib 8 --check
  native_console_filter=
  local size lines
  size=$(stat -c %s "$log")
  lines=$(($(example_log | wc -l) + 2))
  check "over-4-gib: the check counts the log's bytes" \
    grep -q "^  $size bytes, $lines lines" "$scratch/over-4-gib/$target.console"
  check "over-4-gib: the check finds the Ctrl-Z, 7th byte from the end" \
    grep -q "a Ctrl-Z on line $lines (byte $((size - 6)))" "$scratch/over-4-gib/$target.console"

  # An error log past 4 GiB on a full disk: the run's record does not fit, and the log is
  # left as it was, not cut back to its size modulo 4 GiB.
  board error-log-past-4-gib
  record=$'01-01-80\r\nCannot find logfile : ACTIVITY.1\r\n'
  for side in native "$target"; do
    settings 4 MISSING.1 >"$scratch/error-log-past-4-gib/$side/KESTRUM.CFG"
    log=$scratch/error-log-past-4-gib/$side/KESTRUM.ERR
    truncate -s $((4 * 1024 * 1024 * 1024 + 1014 - ${#record})) "$log"
    printf '%s' "$record" >>"$log"
  done
  # Room for 10 more bytes: fewer than a record.
  file_limit=$((4 * 1024 * 1024 + 1))
  twin error-log-past-4-gib 1
  file_limit=
  check "error-log-past-4-gib: the error log as it was" \
    equal "$(stat -c %s "$log")" $((4 * 1024 * 1024 * 1024 + 1014))
  check "error-log-past-4-gib: its last record kept" ends_with "$log" "$record"
}

# The boards' clock: a leap day past the end of a 32-bit time_t, running on from there.
clock="2040-02-29 12:00:00"
clock_day="Wednesday 29th February, 2040"
# after_2038 BOARDS: on_one_day BOARDS on that clock, which libfaketime, preloaded into both
# programs (and qemu-user or wine, which run threads of their own: the library's thread-safe
# build), shows to both.
after_2038() {
  local faketime
  faketime=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -n 1 || true)
  [ -n "$faketime" ] || { echo "libfaketime is missing (Debian: apt-get install libfaketime)" >&2; exit 1; }
  # The library leaves a shared-memory pair in /dev/shm for every preloaded process that
  # execs another program: those that appear while the boards run, of processes gone since,
  # are removed after them.
  local before name
  before=$(ls /dev/shm 2>/dev/null || true)
  export LD_PRELOAD=$faketime FAKETIME="@$clock"
  on_one_day "$1"
  unset LD_PRELOAD FAKETIME
  for name in $(comm -13 <(echo "$before") <(ls /dev/shm 2>/dev/null || true)); do
    [[ $name =~ ^(faketime_shm|sem\.faketime_sem)_([0-9]+)$ ]] || continue
    [ -e "/proc/${BASH_REMATCH[2]}" ] || rm -f "/dev/shm/$name"
  done
}

# on_one_day BOARDS: runs the function BOARDS (from fresh counts and an empty $scratch) until
# the date is the same before and after it, so the runs see the same date as the fixtures.
on_one_day() {
  local attempt
  for attempt in 1 2 3; do
    today=$(date +%F)
    passed=0
    failed=0
    rm -rf "${scratch:?}"/*
    "$1"
    [ "$(date +%F)" != "$today" ] || break
    echo "midnight passed during the runs: once more"
  done
}
