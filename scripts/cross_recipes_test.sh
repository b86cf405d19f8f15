#!/usr/bin/env bash
# Runs the installing page's recipes for other systems as written, in the source tree, where
# their compilers are installed: the Windows and aarch64 builds into the presets' own build
# folders, which the Windows and cross tests then build on; then the scheduling page's
# BULLETIN.BAT under wine, started from another folder as Task Scheduler starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/readme.sh"
. "$root/scripts/lib/recipes.sh"
install_program

echo "== the cross builds, where their compilers are installed"
# As written, in the source tree: the presets' own build folders, which the Windows and
# cross tests then build on.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cross_build() {
  local name=$1 compiler=$2 program=$3
  take "$installing" "$name" >"$scratch/$name.sh"
  if command -v "$compiler" >/dev/null; then
    sh_block "$root" "$scratch/$name.log" "$(cat "$scratch/$name.sh")" \
      CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"
    check "$name: exit status" equal "$status" 0
    [ "$status" -eq 0 ] || tail -20 "$scratch/$name.log"
    check "$name: no compiler note or warning" no_compiler_note "$scratch/$name.log"
    check "$name: writes $program" test -f "$root/$program"
  else
    echo "$compiler not installed: the $name block not run"
  fi
}
cross_build windows x86_64-w64-mingw32-g++-posix build/windows/kestrum.exe
cross_build aarch64 aarch64-linux-gnu-g++ build/aarch64/kestrum

echo "== the Windows batch file under wine"
# The scheduling page's BULLETIN.BAT in C:\BBS beside kestrum.exe and the example board of
# yesterday, started from another folder, as Task Scheduler starts it.
# shellcheck source=lib/wine.sh
. "$root/scripts/lib/wine.sh"
find_wine
take "$scheduling" bulletin-bat >"$scratch/BULLETIN.BAT"
if [ -n "$wine" ] && [ -f "$root/build/windows/kestrum.exe" ]; then
  export WINEDEBUG=-all WINEPREFIX=$scratch/wine
  "$wine" wineboot -i >/dev/null 2>&1 || true
  board=$WINEPREFIX/drive_c/BBS
  new_board "$board" yesterday
  cp "$root/build/windows/kestrum.exe" "$scratch/BULLETIN.BAT" "$board/"
  status=0
  (cd "$scratch" && "$wine" cmd /c 'C:\BBS\BULLETIN.BAT') >"$scratch/bat.out" 2>&1 || status=$?
  check "BULLETIN.BAT: exit status" equal "$status" 0
  example_bulletins "BULLETIN.BAT" "$board"
  if [ -n "$wineserver" ]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
  unset WINEPREFIX
else
  echo "wine or kestrum.exe missing: BULLETIN.BAT not run"
fi

echo "cross recipes: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
