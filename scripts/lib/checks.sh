# Shared by the shell checks: counted checks, their small predicates and the example log.
# Sourced; the sourcing script sets $scratch (a scratch directory) before running checks.

passed=0
failed=0
# check DESCRIPTION COMMAND...: runs one check and counts it; shows its output when it fails.
check() {
  local what=$1
  shift
  if "$@" >"$scratch/check.out" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what" >&2
    sed 's/^/    /' "$scratch/check.out" >&2
  fi
}
# The checks. Each one prints what is wrong and returns non-zero when it fails.
equal() { [ "$1" = "$2" ] || { echo "got:      $1"; echo "expected: $2"; return 1; }; }
# begins_with FILE BYTES, ends_with FILE BYTES: the file's first or last bytes are BYTES.
begins_with() { head -c "${#2}" "$1" | cmp - <(printf '%s' "$2"); }
ends_with() { tail -c "${#2}" "$1" | cmp - <(printf '%s' "$2"); }
# crlf_lines FILE: the file is not empty and every line end in it is CR LF.
crlf_lines() {
  local lf crlf
  [ -s "$1" ] || { echo "empty"; return 1; }
  lf=$(tr -cd '\n' <"$1" | wc -c)
  crlf=$(LC_ALL=C grep -ac $'\r$' "$1")
  [ "$lf" -gt 0 ] && [ "$lf" -eq "$crlf" ] || { echo "$lf LF, $crlf CR LF"; return 1; }
}

# dated_log TEMPLATE [DAY]: the example activity log with the dates of DAY (default today)
# and the day before in place of its placeholders.
dated_log() {
  local day=${2:-today}
  sed -e "s|@TODAY_DASH@|$(date -d "$day" +%m-%d-%y)|" \
      -e "s|@TODAY_SLASH@|$(date -d "$day" +%m/%d/%y)|" \
      -e "s|@TODAY_DOT@|$(date -d "$day" +%m.%d.%y)|" \
      -e "s|@YESTERDAY@|$(date -d "$day - 1 day" +%m-%d-%y)|" \
      "$1"
}
