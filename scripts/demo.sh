#!/usr/bin/env bash
# Builds kestrum alone, as the README's build recipe does, and writes today's bulletins from
# the bundled example board in build/demo. Needs only CMake, make and a C++ compiler.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" demo
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_TESTS=OFF >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" >/dev/null
demo="$root/build/demo"
mkdir -p "$demo"
cp "$root/example/KESTRUM.CFG" "$demo/"
# The example log is written from its template with today's and yesterday's dates, so the
# bulletin always shows callers.
. "$root/scripts/lib/checks.sh"
dated_log "$root/example/ACTIVITY.template" >"$demo/ACTIVITY.1"
cd "$demo"
status=0
"$root/build/release/kestrum" KESTRUM.CFG || status=$?
echo "kestrum exit status: $status"
echo "Text bulletin $demo/KESTRUM.BBS, shown as UTF-8:"
iconv -f CP437 -t UTF-8 KESTRUM.BBS | tr -d '\r\f'
echo "ANSI bulletin: $demo/KESTRUM.SCR (view it with: iconv -f CP437 -t UTF-8 $demo/KESTRUM.SCR)"
exit "$status"
