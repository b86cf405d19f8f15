#!/usr/bin/env bash
# clang-tidy's chosen checks (.clang-tidy: bugprone, performance, the house's names) over the
# product's sources, with the compile commands of the default build; any finding fails. The
# Windows files need Windows' headers: the Windows build's warnings stand for them.
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=clang-tidy-14
if ! command -v "$tidy" >/dev/null; then
  echo "lint: $tidy is missing; scripts/setup.sh installs it" >&2
  exit 1
fi
cmake --preset default >/dev/null # writes build/default/compile_commands.json
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' |
  grep -v -e '_test\.cpp$' -e '_windows\.cpp$' | sort -u)
status=0
findings=$(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 4 "$tidy" -p build/default --quiet 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
  # Each header's findings come once from every file that includes it.
  grep -E ': (warning|error): ' <<<"$findings" | sort -u >&2 || echo "$findings" >&2
  echo "lint: $tidy has findings" >&2
  exit 1
fi
echo "lint: ${#files[@]} product files, no finding of $tidy"
