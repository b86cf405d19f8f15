#!/usr/bin/env bash
# Fails when clang-format would change a C++ file of the tree, and names each such file. The
# version is pinned to Debian's clang-format 14: another version formats some lines otherwise.
# `clang-format-14 -i FILE` formats a file as this test wants it.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "format: $format is missing; scripts/setup.sh installs it" >&2
  exit 1
fi
# Every C++ file that git tracks or would add; build folders are ignored by git.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' |
  sort -u | while read -r file; do [ -f "$file" ] && echo "$file"; done)
status=0
findings=$(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 16 "$format" --dry-run -Werror 2>&1 >/dev/null) || status=$?
mapfile -t unformatted < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$findings" | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  for file in "${unformatted[@]}"; do echo "format: $format would change $file" >&2; done
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "$findings" >&2
  echo "format: $format failed" >&2
  exit 1
fi
echo "format: all ${#files[@]} C++ files as $format formats them"
