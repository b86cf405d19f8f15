#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are missing.
set -u
# dpkg-dev and file: the Debian package's dependencies (dpkg-shlibdeps); groff-base and man-db:
# the manual page checks of scripts/package_test.sh; g++-mingw-w64-x86-64-posix and wine64:
# the Windows build and its run under wine in scripts/windows_test.sh; the g++ cross compilers
# and qemu-user: the ARM and s390x builds and their runs in scripts/cross_test.sh.
# With "demo", only what building the program itself needs.
if [ "${1:-}" = demo ]; then
  packages=(cmake g++ libgtest-dev)
else
  packages=(cmake g++ clang libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
            dpkg-dev file groff-base man-db g++-mingw-w64-x86-64-posix wine64
            g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu qemu-user)
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "Please install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
