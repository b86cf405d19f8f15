#!/usr/bin/env bash
# Every include of the product goes down its layers, io <- scan <- render <- run <- check <-
# program: a file may include its own layer and those below it, and no product file includes
# test support. A file in a folder of a layer (src/scan/sets/) belongs to that layer. And no two
# modules (foo.h and foo.cpp) use each other.
set -euo pipefail
cd "$(dirname "$0")/.."
layers="io <- scan <- render <- run <- check <- program"
rank() {
  case "$1" in
    io) echo 0 ;; scan) echo 1 ;; render) echo 2 ;; run) echo 3 ;; check) echo 4 ;; program) echo 5 ;;
    *) echo 9 ;;
  esac
}
bad=0
uses=$(mktemp)
trap 'rm -f "$uses"' EXIT
while read -r file; do
  case "$file" in *_test.cpp) continue ;; esac
  layer=${file#src/}
  layer=${layer%%/*}
  if [ "$(rank "$layer")" -eq 9 ]; then
    echo "$file is in no layer of $layers" >&2
    bad=1
  fi
  while read -r included; do
    if [ "$(rank "$included")" -gt "$(rank "$layer")" ]; then
      echo "$file includes $included/, which is not below $layer/" >&2
      bad=1
    fi
  done < <(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file")
  module=${file#src/}
  module=${module%.*}
  sed -n 's|^#include "\([a-z_/]*\)\.h"|\1|p' "$file" | while read -r used; do
    [ "$used" = "$module" ] || echo "$module $used"
  done >>"$uses"
done < <(find src -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) | sort)
while read -r first second; do
  if [[ "$first" < "$second" ]] && grep -qx "$second $first" "$uses"; then
    echo "$first and $second use each other" >&2
    bad=1
  fi
done < <(sort -u "$uses")
[ "$bad" -eq 0 ] && echo "layers: every include goes down $layers; no two modules use each other"
exit "$bad"
