#!/usr/bin/env bash
# Builds the Debian package in build/default and checks it: its fields and files, that
# lintian finds no error in it, that `cmake --install` installs the same files, that the
# manual page renders cleanly, that the installed README's links work, and that the packaged
# program runs the example board as the guide's try-it block does, twice. As root (as in CI) the package is installed
# with dpkg -i and removed again with dpkg -r; as anyone else, or when kestrum is already on
# this machine, it is unpacked into a scratch root instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
build=$root/build/default
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kestrum >/dev/null

scratch=$(mktemp -d)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then dpkg -r kestrum >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/readme.sh"
. "$root/scripts/lib/recipes.sh"
# More checks. Each one prints what is wrong and returns non-zero when it fails.
not_empty() { [ -n "$1" ] || { echo "empty"; return 1; }; }
# The C++ runtime is linked into the program, so the C library is the one run-time dependency.
names_runtimes() { [[ $1 == *libc6* && $1 != *libstdc++* ]] || { echo "Depends: $1"; return 1; }; }
holds_exactly() { printf '%s' "$2" | cmp - "$1"; }
renders_cleanly() {
  local out
  out=$(groff -man -Tutf8 -ww -z "$1" 2>&1) || { echo "$out"; return 1; }
  [ -z "$out" ] || { echo "$out"; return 1; }
}
root_owned_program() { dpkg-deb -c "$1" | grep '^-rwxr-xr-x root/root .* \./usr/bin/kestrum$' >/dev/null; }
help_shows_usage() { "$1" --help | grep '^Usage: kestrum \[OPTION\]\.\.\. \[PARAMETER-FILE\]' >/dev/null; }
gone() {
  local path
  for path in "$@"; do
    [ ! -e "$path" ] || { echo "$path is still there"; return 1; }
  done
}
not_installed() {
  local state
  state=$(dpkg-query -W -f='${Status}' kestrum 2>/dev/null) || return 0
  [ "$state" != "install ok installed" ] || { echo "$state"; return 1; }
}

echo "== Debian package"
rm -f "$build"/kestrum_*.deb
if ! (cd "$build" && cpack) >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  exit 1
fi
debs=("$build"/kestrum_*.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} -eq 1 ] || { echo "cpack made no single package" >&2; exit 1; }
deb=${debs[0]}
echo "$deb"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" equal "$(field Package)" kestrum
check "package version is the project's" equal "$(field Version)" "$version"
check "architecture" equal "$(field Architecture)" "$(dpkg --print-architecture)"
check "maintainer" equal "$(field Maintainer)" "KESTRUM developers <kestrum@example.org>"
check "section" equal "$(field Section)" utils
check "depends on the C runtime" names_runtimes "$(field Depends)"
check "description" not_empty "$(field Description)"

expected_files="./usr/bin/kestrum
./usr/share/bash-completion/completions/kestrum
./usr/share/doc/kestrum/README.md
./usr/share/doc/kestrum/changelog.gz
./usr/share/doc/kestrum/copyright
./usr/share/doc/kestrum/docs/activity-log.md
./usr/share/doc/kestrum/docs/bulletin.png
./usr/share/doc/kestrum/docs/developers.md
./usr/share/doc/kestrum/docs/exit-statuses.md
./usr/share/doc/kestrum/docs/installing.md
./usr/share/doc/kestrum/docs/parameter-file.md
./usr/share/doc/kestrum/docs/performance.md
./usr/share/doc/kestrum/docs/publishing.md
./usr/share/doc/kestrum/docs/reading-the-bulletin.md
./usr/share/doc/kestrum/docs/reliability.md
./usr/share/doc/kestrum/docs/scheduling.md
./usr/share/doc/kestrum/docs/templates.md
./usr/share/doc/kestrum/docs/webpage.png
./usr/share/kestrum/ACTIVITY.template
./usr/share/kestrum/KESTRUM.CFG
./usr/share/kestrum/LASTCALL.TPL
./usr/share/kestrum/STANDARD.TPL
./usr/share/man/man1/kestrum.1.gz"
deb_files=$(dpkg-deb -c "$deb" | awk '/^-/ { print $6 }' | sort)
check "package files" equal "$deb_files" "$expected_files"
check "program is executable and owned by root" root_owned_program "$deb"
# Errors only: the informational tags (hardening flags, the .comment section) are taken as
# they are.
lintian_clean() {
  local out status=0
  out=$(lintian --fail-on error "$1" 2>&1) || status=$?
  grep -v 'running with root privileges' <<<"$out" || true
  return "$status"
}
if command -v lintian >/dev/null; then
  check "lintian finds no error" lintian_clean "$deb"
fi

cmake --install "$build" --prefix "$scratch/cmake-install" >/dev/null
installed_files=$(cd "$scratch/cmake-install" && find . -type f | sed 's|^\.|./usr|' | sort)
check "cmake --install installs the files of the package" equal "$installed_files" "$deb_files"

if command -v groff >/dev/null; then
  check "manual page renders without warnings" renders_cleanly "$root/docs/kestrum.1"
fi

# Where the package goes: the system itself when that is safe, else a scratch root.
if [ "$(id -u)" -eq 0 ] && not_installed >/dev/null && [ ! -e /usr/bin/kestrum ]; then
  echo "== dpkg -i"
  dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; exit 1; }
  installed=yes
  prefix=/usr
  check "dpkg knows the package" equal "$(dpkg-query -W -f='${Status}' kestrum)" \
    "install ok installed"
  check "kestrum is on the PATH" equal "$(command -v kestrum)" /usr/bin/kestrum
  man_path=(env)
else
  echo "== dpkg-deb -x into a scratch root (not root, or kestrum already installed)"
  dpkg-deb -x "$deb" "$scratch/root"
  prefix=$scratch/root/usr
  man_path=(env MANPATH="$prefix/share/man")
fi

check "kestrum --version" equal "$("$prefix/bin/kestrum" --version)" "kestrum $version"
check "kestrum --help" help_shows_usage "$prefix/bin/kestrum"
check "example parameter file" cmp "$prefix/share/kestrum/KESTRUM.CFG" "$root/example/KESTRUM.CFG"
check "example activity log" cmp "$prefix/share/kestrum/ACTIVITY.template" \
  "$root/example/ACTIVITY.template"
check "README" cmp "$prefix/share/doc/kestrum/README.md" "$root/README.md"
for page in "$prefix"/share/doc/kestrum/README.md "$prefix"/share/doc/kestrum/docs/*.md; do
  check "the installed ${page#"$prefix"/share/doc/kestrum/}: its links lead somewhere" \
    links_resolve "$page"
done
check "manual page, gzipped" cmp <(gzip -dc "$prefix/share/man/man1/kestrum.1.gz") "$root/docs/kestrum.1"
check "changelog, gzipped, names this version" \
  grep -q "^kestrum ($version)" <(gzip -dc "$prefix/share/doc/kestrum/changelog.gz")
if command -v man >/dev/null; then
  if [ "$installed" = yes ] && grep -qs 'path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    echo "dpkg leaves manual pages out on this machine: man -w not checked"
  else
    check "man -w kestrum" equal "$("${man_path[@]}" man -w kestrum)" \
      "$prefix/share/man/man1/kestrum.1.gz"
  fi
fi

# The packaged program and example files on the example board, as the README shows it.
board=$scratch/board
mkdir "$board"
cp "$prefix/share/kestrum/KESTRUM.CFG" "$board/"
dated_log "$prefix/share/kestrum/ACTIVITY.template" >"$board/ACTIVITY.1"
status=0
(cd "$board" && "$prefix/bin/kestrum" >"$scratch/console") || status=$?
check "example board runs to status 0" equal "$status" 0
check "console begins with the banner" begins_with "$scratch/console" $'\nKESTRUM '
check "console ends in two line ends" ends_with "$scratch/console" $'\n\n'
check "nothing in KESTRUM.ERR" holds_exactly "$board/KESTRUM.ERR" ""
for bulletin in KESTRUM.BBS KESTRUM.SCR; do
  check "$bulletin written with CR LF line ends" crlf_lines "$board/$bulletin"
done
# The guide's try-it block, pasted twice, finds the package's example files.
for run in "try-it" "try-it again"; do
  status=0
  try_it "$prefix/bin" "$scratch/home" "$scratch/try-it.out" || status=$?
  check "$run: exit status" equal "$status" 0
  example_bulletins "$run" "$(try_it_board "$scratch/try-it.out")"
done

if [ "$installed" = yes ]; then
  echo "== dpkg -r"
  dpkg -r kestrum >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; exit 1; }
  installed=no
  hash -r
  check "dpkg -r removes the program" gone /usr/bin/kestrum
  check "kestrum is no longer on the PATH" equal "$(command -v kestrum || true)" ""
  check "dpkg -r removes the manual page, examples and README" \
    gone /usr/share/man/man1/kestrum.1 /usr/share/kestrum /usr/share/doc/kestrum
  check "dpkg no longer lists the package as installed" not_installed
fi

echo "== the installing page's package recipe"
# As root, when no kestrum is installed yet, on the build recipe's build; it is removed again.
build_program
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W kestrum >/dev/null 2>&1 && [ ! -e /usr/bin/kestrum ]; then
  # Lines marked "as root" run in root's shell, whose PATH has the sbin folders dpkg needs;
  # tried again while another program holds the package lock.
  for try in 1 2 3 4 5 6; do
    path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      sh_block "$root" "$scratch/package.log" "$(take "$installing" package)"
    [ "$status" -ne 0 ] && grep -q 'lock' "$scratch/package.log" || break
    sleep 10
  done
  check "package: exit status" equal "$status" 0
  [ "$status" -eq 0 ] || tail -20 "$scratch/package.log"
  check "package: removed again" missing /usr/bin/kestrum
  check "package: installed and removed" grep -q 'Removing kestrum' "$scratch/package.log"
else
  take "$installing" package >/dev/null
  echo "not root, or kestrum already installed: the package block not run"
fi

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
