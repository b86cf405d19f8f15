#!/usr/bin/env bash
# Makes the release into dist/: for 64-bit x86 Linux, 64-bit and 32-bit ARM Linux and 64-bit
# Windows an archive holding one folder named for its system, kestrum-VERSION-MACHINE/, with
# the fully static program, a README of its own for that archive (archive/README-linux.md or
# README-windows.md), every page under docs/ with the pictures they link to, the manual page
# (and on Windows a plain-text copy of it), the example board with a log of a fixed day and
# the copyright file; a
# Debian package for each Linux machine; and SHA256SUMS over them all. Every build starts
# from a fresh folder and every time stamp is the last commit's, so that the same commit
# gives the same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
start=$SECONDS
jobs=$(nproc)
umask 022
export LC_ALL=C TZ=UTC
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

# What is released: the release preset's machine name, as it stands in the archive's name,
# and its Debian architecture ("-" for none: Windows has no package).
releases=("linux-x86_64 amd64" "linux-aarch64 arm64" "linux-armhf armhf" "windows-x86_64 -")

dist=$root/dist
stage=$root/build/release-stage
rm -rf "$dist" "$stage"
mkdir -p "$dist" "$stage"

# build MACHINE DEBIAN-ARCH: the release preset's build, from a fresh folder; its output is
# shown only when it fails.
build() {
  local dir=$root/build/release-$1 log=$stage/build-$1.log
  local targets=(kestrum_static)
  [ "$2" = - ] || targets+=(kestrum)
  rm -rf "$dir"
  if ! { cmake --preset "release-$1" && cmake --build --preset "release-$1" -j "$jobs" \
           --target "${targets[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "release.sh: the release-$1 build failed" >&2
    exit 1
  fi
}

# linked FILE: the files of the source tree that the Markdown FILE's links and pictures lead
# to, as paths from the top of the tree; web addresses and links within the page left out.
# An archive's README links as from the archive's top.
linked() {
  local dir target path
  dir=$(dirname "$1")
  [[ $1 != archive/* ]] || dir=.
  { grep -o '\]([^)]*)' "$1" || true; } | sed -e 's/^](//' -e 's/)$//' |
    while IFS= read -r target; do
      case $target in http://* | https://* | mailto:* | '#'*) continue ;; esac
      path=$(realpath -m --relative-to="$root" "$dir/${target%%#*}")
      if [ ! -f "$root/$path" ] || [[ $path == ../* ]]; then
        echo "release.sh: $1 links to $target, which is no file of the source tree" >&2
        return 1
      fi
      echo "$path"
    done
}

# documents: the text and pictures every archive holds, as paths from the top of the source
# tree, sorted: every page under docs/ and whatever these and the archives' READMEs link to,
# the manual page, the copyright file and the example board.
documents() {
  local -A seen=()
  local todo=(archive/README-*.md docs/*.md) file links
  links=$stage/links
  while [ ${#todo[@]} -gt 0 ]; do
    file=${todo[0]}
    todo=("${todo[@]:1}")
    [ -z "${seen[$file]:-}" ] || continue
    seen[$file]=1
    if [[ $file == *.md ]]; then
      linked "$file" >"$links"
      mapfile -t -O ${#todo[@]} todo <"$links"
    fi
  done
  printf '%s\n' "${!seen[@]}" docs/kestrum.1 docs/copyright example/KESTRUM.CFG \
    example/ACTIVITY.template example/STANDARD.TPL example/LASTCALL.TPL | grep -v '^archive/' |
    sort -u
}
# system_of MACHINE: the system an archive is for, in its README's words.
system_of() {
  case $1 in
    linux-x86_64) echo "64-bit x86 Linux" ;;
    linux-aarch64) echo "64-bit ARM Linux (aarch64: 64-bit Raspberry Pi OS and others)" ;;
    linux-armhf) echo "32-bit ARM Linux (armhf: 32-bit Raspberry Pi OS and others)" ;;
    windows-x86_64) echo "64-bit Windows" ;;
  esac
}
# The example board's log of the archives, dated 25 December 2026 (and the day before), as
# their READMEs say.
. "$root/scripts/lib/checks.sh"
dated_log "$root/example/ACTIVITY.template" 2026-12-25 >"$stage/ACTIVITY.1"

echo "== release builds"
for release in "${releases[@]}"; do
  read -r machine debian_arch <<<"$release"
  build "$machine" "$debian_arch"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/release-linux-x86_64/CMakeCache.txt")
[ -n "$version" ] || { echo "release.sh: no project version in the build" >&2; exit 1; }
documents >"$stage/documents"

echo "== archives and packages of kestrum $version"
for release in "${releases[@]}"; do
  read -r machine debian_arch <<<"$release"
  folder=kestrum-$version-$machine
  top=$stage/$machine/$folder
  while IFS= read -r file; do
    install -D -m 644 "$root/$file" "$top/$file"
  done <"$stage/documents"
  install -m 644 "$stage/ACTIVITY.1" "$top/example/ACTIVITY.1"
  readme=$root/archive/README-linux.md
  [ "$debian_arch" != - ] || readme=$root/archive/README-windows.md
  sed -e "s|@VERSION@|$version|g" -e "s|@SYSTEM@|$(system_of "$machine")|g" "$readme" \
    >"$top/README.md"
  chmod 644 "$top/README.md"
  if [ "$debian_arch" = - ]; then
    install -m 755 "$root/build/release-$machine/static/kestrum.exe" "$top/kestrum.exe"
    # For Windows: the manual page as plain text, and every text file with CR LF line ends.
    groff -man -Tascii -P-c -P-b -P-o -P-u "$root/docs/kestrum.1" >"$top/docs/kestrum.txt"
    while IFS= read -r file; do
      if LC_ALL=C grep -qI . "$file"; then sed -i -e 's/\r$//' -e 's/$/\r/' "$file"; fi
    done < <(find "$top" -type f ! -name kestrum.exe)
  else
    install -m 755 "$root/build/release-$machine/static/kestrum" "$top/kestrum"
  fi
  find "$stage/$machine" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  if [ "$debian_arch" = - ]; then
    # zip stores local times: TZ is UTC above. -X leaves out the owners and extra times.
    (cd "$stage/$machine" && find "$folder" | sort | zip -q -X -9 -@ "$dist/$folder.zip")
  else
    tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner -C "$stage/$machine" \
      -cf - "$folder" | gzip -9n >"$dist/$folder.tar.gz"
    deb=kestrum_${version}_$debian_arch.deb
    (cd "$root/build/release-$machine" && cpack) >"$stage/cpack-$machine.log" 2>&1 ||
      { cat "$stage/cpack-$machine.log" >&2; exit 1; }
    cp "$root/build/release-$machine/$deb" "$dist/$deb"
  fi
done

(cd "$dist" && ls | sort | xargs sha256sum --) >"$stage/SHA256SUMS"
mv "$stage/SHA256SUMS" "$dist/SHA256SUMS"
(cd "$dist" && stat -c '  %n: %s bytes' -- *)
echo "release.sh: kestrum $version in $dist in $((SECONDS - start)) s"
