#!/usr/bin/env bash
# Run by the test suite on x86-64: in the AVX2 room of the product library ($1), every function
# whose code uses AVX2's (VEX-encoded) instructions is the room's own, local to its object
# file. A shared function (an inline one, a template of the standard library) built there for
# AVX2 could be the copy the linker keeps for the whole program, and stop a processor without
# AVX2.
set -euo pipefail
library=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
member=$(ar t "$library" | grep -x 'avx2\.cpp\.o\|avx2\.cpp\.obj' | head -n 1)
[ -n "$member" ] || { echo "no avx2 room in $library" >&2; exit 1; }
(cd "$scratch" && ar x "$library" "$member")
object=$scratch/$member
uses_avx2=$(objdump -d --no-show-raw-insn "$object" |
  awk '/^[0-9a-f]+ <.*>:$/ { name = substr($2, 2, length($2) - 3) } $2 ~ /^v/ { print name }' |
  sort -u)
[ -n "$uses_avx2" ] || { echo "the avx2 room uses no AVX2 instruction" >&2; exit 1; }
nm "$object" >"$scratch/symbols"
bad=0
for name in $uses_avx2; do
  kind=$(awk -v name="$name" '$3 == name { print $2; exit }' "$scratch/symbols")
  if [ "$kind" != t ]; then
    echo "built for AVX2 but shared ($kind): $(echo "$name" | c++filt)" >&2
    bad=1
  fi
done
[ "$bad" -eq 0 ] && echo "avx2 room: $(echo "$uses_avx2" | wc -l) functions use AVX2, all the room's own"
exit "$bad"
