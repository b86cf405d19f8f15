#!/usr/bin/env bash
# Makes the release with scripts/release.sh and checks it: the eight files of dist/ and their
# checksums; that each archive unpacks to one folder named for its system with the static
# program for it, the archive's own README, the pages, the manual page, the example board
# and the copyright file, with fixed owners, modes and times (and CR LF text in the zip);
# that the program of each archive runs the example board beside the native build, under
# qemu-user or wine, with the very same bytes; that each archive's README's recipes run as
# written in the unpacked archive (the Windows ones under wine); that the Debian packages are lintian-clean, name their
# architecture and install the same files in the same places; that the amd64 package
# installs and removes cleanly (as root, when kestrum is not already on this machine); and
# last that release.sh run again, from a copy of the source tree in another folder, makes
# the very same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
# The release takes its time stamps from the last commit, not from whoever calls this.
unset SOURCE_DATE_EPOCH
export LC_ALL=C TZ=UTC

echo "== native build"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kestrum >/dev/null
native=$root/build/default/kestrum
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/default/CMakeCache.txt")
epoch=$(git -C "$root" log -1 --format=%ct)

# shellcheck source=lib/wine.sh
. "$root/scripts/lib/wine.sh"
need_wine
export WINEDEBUG=-all WINEPREFIX=$root/build/release-wine

# $scratch holds the boards (side_by_side.sh empties it for each program), $work the rest.
scratch=$(mktemp -d)
work=$(mktemp -d)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then dpkg -r kestrum >/dev/null 2>&1 || true; fi
  # Ends this prefix's wineserver (and nothing else) instead of leaving it to linger.
  if [ -n "$wineserver" ]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
  rm -rf "$scratch" "$work"
}
trap cleanup EXIT
. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/readme.sh"
. "$root/scripts/lib/side_by_side.sh"
. "$root/scripts/lib/recipes.sh"
. "$root/scripts/lib/release.sh"
no_line() { ! grep -n -- "$2" "$1" || { echo "in $1"; return 1; }; }
# says FILE TEXT: FILE's text, its lines joined and its runs of spaces made one, holds TEXT.
says() {
  local text
  text=$(tr -d '\r' <"$1" | tr -s ' \n' '  ')
  [[ $text == *"$2"* ]] || { echo "no \"$2\" in $1"; return 1; }
}
# imports_only EXE DLL...: the Windows program needs no DLL but these.
imports_only() {
  local dll bad=0
  while read -r dll; do
    [[ " ${*:2} " == *" ${dll,,} "* ]] || { echo "imports $dll"; bad=1; }
  done < <(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p')
  return "$bad"
}
no_build_path() { ! strings -a "$1" | grep -F -- "$root"; }
# same_text FILE SOURCE: FILE holds SOURCE's text, its line ends aside.
same_text() { cmp <(tr -d '\r' <"$1") <(tr -d '\r' <"$2"); }
not_installed() {
  local state
  state=$(dpkg-query -W -f='${Status}' kestrum 2>/dev/null) || return 0
  [ "$state" != "install ok installed" ] || { echo "$state"; return 1; }
}
gone() {
  local path
  for path in "$@"; do
    [ ! -e "$path" ] || { echo "$path is still there"; return 1; }
  done
}

echo "== release.sh"
release_start=$SECONDS
"$root/scripts/release.sh"
echo "release.sh: $((SECONDS - release_start)) s"
dist=$root/dist
folder=kestrum-$version
archives="$folder-linux-aarch64.tar.gz
$folder-linux-armhf.tar.gz
$folder-linux-x86_64.tar.gz
$folder-windows-x86_64.zip"
packages="kestrum_${version}_amd64.deb
kestrum_${version}_arm64.deb
kestrum_${version}_armhf.deb"

echo "== dist/ and SHA256SUMS"
check "kestrum --version is the project's version" equal "$("$native" --version)" "kestrum $version"
check "dist/ holds the archives, the packages and SHA256SUMS" equal "$(ls "$dist")" \
  "$(printf '%s\n' SHA256SUMS $archives $packages | sort)"
check "SHA256SUMS names every other file" equal "$(awk '{ print $2 }' "$dist/SHA256SUMS")" \
  "$(printf '%s\n' $archives $packages | sort)"
check "sha256sum -c passes" sh -c 'cd "$1" && sha256sum --strict -c SHA256SUMS' - "$dist"

echo "== archives"
# Each archive unpacked in a folder of its own, $work/MACHINE, its one folder moved there.
for archive in $archives; do
  machine=${archive#"$folder-"}
  machine=${machine%%.*}
  unpacked=$work/unpacked-$machine
  mkdir "$unpacked"
  readme=$root/archive/README-linux.md
  case $archive in
    *.zip) program=kestrum.exe owner=- readme=$root/archive/README-windows.md &&
             unzip -q "$dist/$archive" -d "$unpacked" ;;
    *) program=kestrum owner=0/0 && tar -xzf "$dist/$archive" -C "$unpacked" ;;
  esac
  check "$archive: one folder named for its system" equal "$(ls "$unpacked")" "$folder-$machine"
  mv "$unpacked/$folder-$machine" "$work/$machine"
  check "$archive: owners, modes and times fixed" fixed_members "$dist/$archive" \
    "$folder-$machine" "$program" "$owner"
  check "$archive: its README, pages, manual page, example board and copyright" \
    holds_the_documents "$work/$machine" "$readme"
  check "$archive: no build path in the program" no_build_path "$work/$machine/$program"
done
for machine in linux-aarch64 linux-armhf windows-x86_64; do
  check "$machine: the same files as linux-x86_64" equal "$(files_of "$work/$machine")" \
    "$(files_of "$work/linux-x86_64")"
done
for pair in "linux-x86_64:ELF 64-bit LSB executable, x86-64," \
  "linux-aarch64:ELF 64-bit LSB executable, ARM aarch64," \
  "linux-armhf:ELF 32-bit LSB executable, ARM, EABI5"; do
  machine=${pair%%:*}
  check "$machine: the program is for its machine and statically linked" grep -q \
    "^${pair#*:} .*, statically linked" <(file -b "$work/$machine/kestrum")
done
exe=$work/windows-x86_64/kestrum.exe
check "windows-x86_64: the program is a 64-bit Windows console program" grep -q \
  '^PE32+ executable (console) x86-64' <(file -b "$exe")
check "windows-x86_64: it needs no DLL beyond those of Windows" imports_only "$exe" \
  kernel32.dll msvcrt.dll
manual=$work/windows-x86_64/docs/kestrum.txt
check "windows-x86_64: the plain manual begins with its header line" \
  grep -q '^KESTRUM(1) .* KESTRUM(1)'$'\r''$' <(head -n 1 "$manual")
check "windows-x86_64: the plain manual names the program" says "$manual" \
  "NAME kestrum - write today's caller activity bulletins for a bulletin board system SYNOPSIS"
check "windows-x86_64: the plain manual holds no overstrike or escape" \
  no_line "$manual" $'[\b\e]'
for file in README.md docs/*.md docs/copyright docs/kestrum.1 docs/kestrum.txt \
  example/KESTRUM.CFG example/ACTIVITY.template; do
  check "windows-x86_64: $file has CR LF line ends" crlf_lines "$work/windows-x86_64/$file"
done

echo "== each archive's program on the example board, beside the native build"
native_boards() {
  board example
  twin example 0
  board version
  twin version 0 --version
}
# boards_of TARGET: the boards for the program that target_program runs; on_one_day starts
# its counts afresh, so those of the checks so far are added back.
boards_of() {
  local before_passed=$passed before_failed=$failed
  target=$1
  on_one_day native_boards
  passed=$((passed + before_passed))
  failed=$((failed + before_failed))
}
target_program() { "$work/linux-x86_64/kestrum" "$@"; }
boards_of linux-x86_64
qemu_aarch64=$(command -v qemu-aarch64-static || command -v qemu-aarch64)
target_program() { "$qemu_aarch64" "$work/linux-aarch64/kestrum" "$@"; }
boards_of linux-aarch64
qemu_arm=$(command -v qemu-arm-static || command -v qemu-arm)
target_program() { "$qemu_arm" "$work/linux-armhf/kestrum" "$@"; }
boards_of linux-armhf
target_program() { "$wine" "$exe" "$@"; }
boards_of windows-x86_64

echo "== each archive's README, as written, in the unpacked archive"
linux_archive_recipes linux-x86_64
# The ARM programs do not run here without qemu-user in front: their READMEs are the x86-64
# one, which ran, but for the system its title names.
for machine in linux-aarch64 linux-armhf; do
  check "$machine: the README's recipes are linux-x86_64's" equal \
    "$(sed 1d "$work/$machine/README.md")" "$(sed 1d "$work/linux-x86_64/README.md")"
done
windows_archive_recipes

echo "== Debian packages"
# Errors and warnings both; informational tags are taken as they are.
lintian_clean() {
  local out status=0
  out=$(lintian --fail-on error,warning "$1" 2>&1) || status=$?
  grep -v 'running with root privileges' <<<"$out" || true
  return "$status"
}
# placed DEB: "MODE OWNER PATH" of each file and folder the package installs.
placed() { dpkg-deb -c "$1" | awk '{ print $1, $2, $6 }'; }
# runs_as_packaged DEB RUNNER...: the package's program, run by RUNNER, prints the version.
runs_as_packaged() {
  local deb=$1 dir
  shift
  dir=$work/deb-$(basename "$deb" .deb)
  dpkg-deb -x "$deb" "$dir"
  equal "$("$@" "$dir/usr/bin/kestrum" --version)" "kestrum $version"
}
for pair in amd64: arm64:"$qemu_aarch64 -L /usr/aarch64-linux-gnu" \
  armhf:"$qemu_arm -L /usr/arm-linux-gnueabihf"; do
  arch=${pair%%:*}
  deb=$dist/kestrum_${version}_$arch.deb
  check "$arch: package name" equal "$(dpkg-deb -f "$deb" Package)" kestrum
  check "$arch: package version" equal "$(dpkg-deb -f "$deb" Version)" "$version"
  check "$arch: architecture" equal "$(dpkg-deb -f "$deb" Architecture)" "$arch"
  check "$arch: depends on the C library alone" grep -qx 'libc6 (>= [0-9.]*)' \
    <(dpkg-deb -f "$deb" Depends)
  check "$arch: lintian finds no error or warning" lintian_clean "$deb"
  check "$arch: installs its files where amd64 does" equal "$(placed "$deb")" \
    "$(placed "$dist/kestrum_${version}_amd64.deb")"
  # shellcheck disable=SC2086 # the runner is a command and its options
  check "$arch: its program runs and prints the version" runs_as_packaged "$deb" ${pair#*:}
done

if [ "$(id -u)" -eq 0 ] && not_installed >/dev/null && [ ! -e /usr/bin/kestrum ]; then
  echo "== dpkg -i and dpkg -r of the amd64 package"
  deb=$dist/kestrum_${version}_amd64.deb
  status=0
  dpkg -i "$deb" >"$work/dpkg-i.log" 2>&1 || status=$?
  installed=yes
  check "dpkg -i: exit status" equal "$status" 0
  check "dpkg -i: no warning" no_line "$work/dpkg-i.log" '[Ww]arning'
  check "dpkg knows the package" equal "$(dpkg-query -W -f='${Status} ${Version}' kestrum)" \
    "install ok installed $version"
  check "kestrum on the PATH prints the version" equal "$(/usr/bin/kestrum --version)" \
    "kestrum $version"
  status=0
  dpkg -r kestrum >"$work/dpkg-r.log" 2>&1 || status=$?
  installed=no
  check "dpkg -r: exit status" equal "$status" 0
  check "dpkg -r: no warning" no_line "$work/dpkg-r.log" '[Ww]arning'
  check "dpkg -r removes every file" gone /usr/bin/kestrum /usr/share/man/man1/kestrum.1.gz \
    /usr/share/kestrum /usr/share/doc/kestrum
  check "dpkg no longer lists the package as installed" not_installed
else
  echo "dpkg -i and -r not checked: not root, or kestrum already on this machine"
fi

echo "== release.sh again, from a copy of the source tree in another folder"
again=$work/again
mkdir "$again"
tar -C "$root" --exclude=./build --exclude=./dist -cf - . | tar -C "$again" -xf -
release_start=$SECONDS
"$again/scripts/release.sh" >"$work/again.log" 2>&1 || { cat "$work/again.log" >&2; exit 1; }
echo "release.sh again: $((SECONDS - release_start)) s"
check "the second run writes the same files" equal "$(ls "$again/dist")" "$(ls "$dist")"
for file in $archives $packages SHA256SUMS; do
  check "the second run: the same bytes in $file" cmp "$again/dist/$file" "$dist/$file"
done

echo "release: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
