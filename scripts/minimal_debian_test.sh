#!/usr/bin/env bash
# The README's opening commands on a minimal Debian 12, as a new sysop's machine may be: a
# root made with `debootstrap --variant=minbase bookworm` from this machine's own package
# sources, holding a copy of the source tree. In it, as root, scripts/demo.sh must write the
# example board's bulletins; then scripts/setup.sh must install all that the build and the
# tests call, and the default preset must build and pass its tests. The packages this
# machine has already downloaded are lent to the new root. Ends with status 77, saying why,
# when it cannot run here: not root, no debootstrap, or no Debian 12 package source that
# answers. Every mount is undone on every exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
skip() { echo "minimal Debian 12 not tried: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "it needs root (debootstrap, chroot and mount)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (apt-get install debootstrap)"

# mirror: the first Debian 12 (bookworm) source of the apt configuration, one-line
# (sources.list, *.list) or deb822 (*.sources).
mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      if ($(i + 1) == "bookworm") { print $i; exit } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Stanzas are separated by blank lines; the first with type deb and suite bookworm.
    awk 'function flush() { if (deb && suite && uri != "") { print uri; exit } deb = suite = 0; uri = "" }
      /^[[:space:]]*$/ { flush(); next }
      tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == "bookworm") suite = 1 }
      END { flush() }' "$file"
  done
}
source_uri=$(mirror | head -n 1)
[ -n "$source_uri" ] || skip "no Debian 12 (bookworm) package source in /etc/apt"
if command -v wget >/dev/null; then
  wget -q -T 20 -t 2 -O /dev/null "$source_uri/dists/bookworm/Release" ||
    skip "the package source $source_uri does not answer"
fi

. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/readme.sh"
work=$root/build/minimal-debian
new=$work/root
scratch=$work/scratch
# mounts_under DIR: the mount points under DIR, deepest first.
mounts_under() { awk -v dir="$1/" 'index($2, dir) == 1 { print $2 }' /proc/mounts | sort -r; }
# The new root is removed only once nothing is mounted in it any more: the lent package
# folder and /dev would go with it.
cleanup() {
  local point
  for point in $(mounts_under "$new"); do umount "$point" 2>/dev/null || umount -l "$point"; done
  if [ -n "$(mounts_under "$new")" ]; then
    echo "still mounted under $new, left in place:" >&2
    mounts_under "$new" >&2
    return 1
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
[ ! -d "$work" ] || cleanup
mkdir -p "$scratch"

echo "== debootstrap --variant=minbase bookworm from $source_uri"
start=$SECONDS
status=0
debootstrap --variant=minbase --cache-dir=/var/cache/apt/archives bookworm "$new" \
  "$source_uri" >"$scratch/debootstrap.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] && grep -q 'Failed getting release file\|Couldn.t download' \
  "$scratch/debootstrap.log"; then
  tail -3 "$scratch/debootstrap.log"
  skip "debootstrap could not fetch from $source_uri"
fi
check "debootstrap: exit status" equal "$status" 0
[ "$status" -eq 0 ] || { tail -20 "$scratch/debootstrap.log"; exit 1; }
echo "debootstrap: $((SECONDS - start)) s"

# The machine's own package sources, so that the packages it has downloaded are the ones
# asked for; no service is started by a package's install in the new root.
rm -f "$new/etc/apt/sources.list"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && grep -q bookworm "$file" && cp "$file" "$new$file"
done
printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
chmod 755 "$new/usr/sbin/policy-rc.d"
mount -t proc proc "$new/proc"
mount --bind /dev "$new/dev"
mount --bind /dev/pts "$new/dev/pts"
mount --bind /var/cache/apt/archives "$new/var/cache/apt/archives"
mkdir "$new/src"
tar -C "$root" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$new/src" -xf -

# in_new OUT COMMAND: the shell command run as root in the new root's copy of the source
# tree, with a login's PATH and nothing else of this environment; sets $status and $took.
in_new() {
  local out=$1 begin=$SECONDS
  status=0
  chroot "$new" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 /bin/sh -c "cd /src && $2" >"$out" 2>&1 || status=$?
  took=$((SECONDS - begin))
  [ "$status" -eq 0 ] || tail -20 "$out"
}
lacks() { ! chroot "$new" sh -c "command -v $1"; }
for program in cmake make g++; do
  check "the new root has no $program of its own" lacks "$program"
done

echo "== the README's first command"
opening=$(recipe opening "$root/README.md" | sed -n '1s/ *#.*//p')
check "the README opens with scripts/demo.sh" equal "$opening" scripts/demo.sh
in_new "$scratch/demo.log" "$opening"
echo "$opening: $took s"
check "demo: exit status" equal "$status" 0
check "demo: installs CMake, make and g++ alone" grep -qx \
  'setup.sh: installing 3 missing Debian packages with apt-get:' "$scratch/demo.log"
check "demo: shows the text bulletin" grep -q '^│Calls:  5 New:  1 Carrier:  1' "$scratch/demo.log"
example_bulletins "demo" "$new/src/build/demo"

echo "== scripts/setup.sh, then the default preset's build and tests"
in_new "$scratch/setup.log" scripts/setup.sh
echo "scripts/setup.sh: $took s"
check "setup.sh: exit status" equal "$status" 0
check "setup.sh: names what it installs and what for" grep -q '^  git  *for the release' "$scratch/setup.log"
in_new "$scratch/setup-again.log" scripts/setup.sh
check "setup.sh again: nothing left to install" equal "$status:$(cat "$scratch/setup-again.log")" 0:
in_new "$scratch/build.log" 'cmake --preset default && cmake --build --preset default -j "$(nproc)"'
echo "default build: $took s"
check "default build: exit status" equal "$status" 0
in_new "$scratch/ctest.log" 'ctest --preset default -j "$(nproc)"'
echo "default tests: $took s"
check "default tests: exit status" equal "$status" 0
grep -E '^[0-9]+% tests passed' "$scratch/ctest.log" || true

echo "minimal-debian: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
