#!/usr/bin/env bash
# Writes the seed corpus of both fuzz targets into fuzz/corpus/ from the example board and the
# fixtures of the parameter-file and bad-input tests. Run it again when those change.
#   parameter_file/: one byte for the size of each raw read, then the parameter file.
#   run/: two date bytes (22 December 2026), three fault bytes, the parameter file, 0xFF 0x00,
#         then the activity log; some then 0xFF 0x01 and a command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/fuzz/corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out/parameter_file" "$out/run"

crlf() { sed 's/$/\r/'; }

# The example board on 22 December 2026, the day before it yesterday.
sed -e 's|@TODAY_DASH@|12-22-26|' -e 's|@TODAY_SLASH@|12/22/26|' -e 's|@TODAY_DOT@|12.22.26|' \
    -e 's|@YESTERDAY@|12-21-26|' "$root/example/ACTIVITY.template" >"$work/example.log"
cp "$root/example/KESTRUM.CFG" "$work/example.cfg"

# Parameter files.
printf '' >"$work/empty.cfg"
printf 'Title one\nTitle two\nN\nACTIVITY.1\nE [Line 9]\nKESTRUM.BBS\nKESTRUM.SCR\n' | crlf \
  >"$work/plain.cfg"
printf 'T1\nT2\nNONE\nlog\nE [A]\ntext\nansi\nnever\n' | crlf >"$work/none.cfg"
printf '\n\n\n\n\n\n\n' | crlf >"$work/seven-empty.cfg"
printf '1\n2\n3\n4\n5\n6\n' >"$work/six.cfg"
printf '1\n2\n3\x1a\n4\n5\n6\n7\n' >"$work/ctrl-z.cfg"
printf 'Title one\rTitle two\rN\rACTIVITY.1\rE [Line 9]\rKESTRUM.BBS\rKESTRUM.SCR\r' \
  >"$work/bare-cr.cfg"
printf 'Title one\nTitle two\nN\nACTIVITY.1\0.OLD\nE\0[Line 2]\nKESTRUM.BBS\nKESTRUM.SCR\n' | crlf \
  >"$work/nul.cfg"
{ head -c 400 /dev/zero | tr '\0' 'A'; printf '\r\n'; } >"$work/long-line.cfg"
{ printf 'T1\r\nT2\r\nN\r\n'; head -c 59 /dev/zero | tr '\0' 'p'; printf '\r\nE\r\nB\r\nS\r\n'; } \
  >"$work/path-of-59.cfg"

for cfg in "$work"/*.cfg; do
  name=$(basename "$cfg" .cfg)
  { printf '\xff'; cat "$cfg"; } >"$out/parameter_file/$name"
  { printf '\x00'; cat "$cfg"; } >"$out/parameter_file/$name-bytewise"
done

# Activity logs.
separator=------------------------------------------------------------
robin=$(printf '%s\n07:05 ROBIN EXAMPLE       [Line 2]  12-22-26\n07:09 TEST.ZIP UPLOADED\n%s' \
  "$separator" '07:20 Signed off NORMALLY   Time Logged: 15')
printf '%s\n' "$robin" | crlf >"$work/robin.log"
# Every byte value but Ctrl-Z and the hyphen, then a call.
{
  for value in $(seq 0 255); do printf "\\x$(printf %02x "$value")"; done | tr -d '\032-'
  printf '\r\n'
  cat "$work/robin.log"
} >"$work/garbage.log"
{ printf '\0'; cat "$work/robin.log"; printf '07:09 TEST\0.ZIP UPLOADED\r\n'; } >"$work/nul.log"
{ cat "$work/robin.log"; printf '\x1a'; cat "$work/robin.log"; } >"$work/ctrl-z.log"
printf '%s\n' "$robin" | tr '\n' '\r' >"$work/bare-cr.log"
printf '%s' "$robin" | tr -d '\n' >"$work/no-line-ends.log"
{ head -c 400 /dev/zero | tr '\0' '-'; printf '\r\n'; cat "$work/robin.log" "$work/robin.log"; } \
  >"$work/long-hyphens.log"
printf '%s\n-1:-5 NEGATIVE TIME       [Line 2]  12-22-26\n%s\n' "$separator" \
  '+7:+9 Signed off NORMALLY   Time Logged: 123456789' | crlf >"$work/numbers.log"
printf '%s\n%s\n99:99 LATE [Line 2] 12-22-26\n%s\n24:60 EDGE [Line 2] 12.22.26 locally\n' \
  "$separator" "$separator" "$separator" | crlf >"$work/bounds.log"

run_seed() {  # name, fault bytes, parameter file, log
  { printf '\x42\x44'; printf '%b' "$2"; cat "$3"; printf '\xff\x00'; cat "$4"; } >"$out/run/$1"
}
run_seed example '\x00\x00\x00' "$work/example.cfg" "$work/example.log"
run_seed example-old-files '\x03\x00\x00' "$work/example.cfg" "$work/example.log"
run_seed example-full-disk '\x04\x50\x00' "$work/example.cfg" "$work/example.log"
run_seed example-read-error '\x10\x08\x00' "$work/example.cfg" "$work/example.log"
run_seed example-log-missing '\x20\x00\x00' "$work/example.cfg" "$work/example.log"
run_seed example-closes-fail '\x01\x00\x07' "$work/example.cfg" "$work/example.log"
# With a command line after 0xFF 0x01: pairs of bytes, a row of the option table and its
# value (see run_fuzz.cpp): --json day.json; --json pub/day.json --hide-file H.TXT; --json
# H.TXT --hide-file H.TXT; --json KESTRUM.BBS; --yesterday --json day.json.
command_seed() {  # name, command-line bytes
  { printf '\x42\x44\x00\x00\x00'; cat "$work/example.cfg"; printf '\xff\x00'
    cat "$work/example.log"; printf '\xff\x01'; printf '%b' "$2"; } >"$out/run/$1"
}
command_seed example-json '\x07\x07'
command_seed example-json-hide '\x07\x08\x06\x05'
command_seed example-json-is-the-hide-file '\x07\x05\x06\x05'
command_seed example-json-is-a-bulletin '\x07\x02'
command_seed example-yesterday-json '\x01\x00\x07\x07'
for log in "$work"/*.log; do
  name=$(basename "$log" .log)
  [ "$name" = example ] && continue
  run_seed "$name" '\x00\x00\x00' "$work/plain.cfg" "$log"
done
for cfg in "$work"/*.cfg; do
  name=$(basename "$cfg" .cfg)
  [ "$name" = plain ] && continue
  run_seed "settings-$name" '\x00\x00\x00' "$cfg" "$work/robin.log"
done
echo "seeds: $(ls "$out/parameter_file" | wc -l) parameter files, $(ls "$out/run" | wc -l) runs"
