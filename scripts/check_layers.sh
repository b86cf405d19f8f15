#!/usr/bin/env bash
# Every include of the product goes down its layers, io <- scan <- render <- run <- check <-
# program: a file may include its own layer and those below it, and no product file includes
# test support. A file in a folder of a layer (src/scan/sets/) belongs to that layer. And no two
# modules (foo.h and foo.cpp) use each other. And no file of the product, its tests, benchmarks,
# fuzzers or tools asks the preprocessor which system it is built for: that is the business of
# NAME_posix.cpp and NAME_windows.cpp, of which the build takes one.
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
system_test='^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__MINGW32__|__MINGW64__|__CYGWIN__|_MSC_VER)\b'
while read -r file; do
  echo "$file asks which system it is built for; that belongs in NAME_posix.cpp / NAME_windows.cpp" >&2
  bad=1
done < <(grep -rlE "$system_test" src tests bench fuzz tools --include='*.h' --include='*.cpp' |
  grep -vE '_(posix|windows)\.cpp$' | sort)
[ "$bad" -eq 0 ] && echo "layers: every include goes down $layers; no two modules use each other; no system test outside the system files"
exit "$bad"
