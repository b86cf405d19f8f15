#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are missing, and
# says which ones and what for before it starts. With "demo", only what building the program
# alone and the demo need: CMake, the make it writes its build for, and a compiler. Packages
# are installed without their recommendations, so each program a script calls is named
# here. When another program holds the package lock (an unattended upgrade, another
# apt-get), it waits for it instead of failing.
set -u
if [ "${1:-}" = demo ]; then
  packages=(cmake make g++)
else
  packages=(cmake make g++ clang libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
            dpkg-dev file lintian groff-base man-db g++-mingw-w64-x86-64-posix wine64
            aha chromium g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu
            qemu-user libfaketime zip unzip python3 git debootstrap clang-format-14
            clang-tidy-14)
fi
# What each package is for, shown when it is about to be installed.
purpose() {
  case $1 in
    cmake | g++) echo "building kestrum" ;;
    make) echo "running the build that CMake writes (its Unix Makefiles)" ;;
    libgtest-dev | libgmock-dev) echo "the test suite (GoogleTest)" ;;
    clang | libclang-rt-14-dev) echo "the sanitizer build and the fuzz targets" ;;
    libbenchmark-dev) echo "the benchmarks" ;;
    dpkg-dev | file) echo "the Debian package's dependencies (dpkg-shlibdeps)" ;;
    lintian) echo "checking the Debian package" ;;
    groff-base | man-db) echo "checking the manual page" ;;
    g++-mingw-w64-x86-64-posix) echo "the Windows build" ;;
    wine64) echo "running the Windows build's tests" ;;
    aha | chromium) echo "the web page recipe and its test in a headless browser" ;;
    g++-aarch64-linux-gnu | g++-arm-linux-gnueabihf | g++-s390x-linux-gnu)
      echo "the ARM and s390x builds" ;;
    qemu-user) echo "running the ARM and s390x builds' tests" ;;
    libfaketime) echo "a clock after 2038 for the ARM and s390x builds under qemu-user and the Windows build under wine" ;;
    zip | unzip) echo "making and checking the Windows release archive" ;;
    python3) echo "reading the --json file with a real JSON parser in the tests" ;;
    git) echo "the release's time stamps, taken from the last commit" ;;
    debootstrap) echo "a minimal Debian 12 in which the README's first command is tried" ;;
    clang-format-14 | clang-tidy-14) echo "the format and lint parts of the test run" ;;
    *) echo "building or testing" ;;
  esac
}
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

echo "setup.sh: installing ${#missing[@]} missing Debian packages with apt-get:"
for package in "${missing[@]}"; do
  printf '  %-28s for %s\n' "$package" "$(purpose "$package")"
done

# apt_get ARGS...: apt-get, retried while another program holds the package lock; gives up
# after half an hour. apt waits a minute by itself for the dpkg lock, not for its lists lock.
apt_get() {
  local log status start=$SECONDS
  log=$(mktemp)
  while :; do
    apt-get -o DPkg::Lock::Timeout=60 "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock\|Unable to lock\|Unable to acquire' "$log" ||
       [ $((SECONDS - start)) -ge 1800 ]; then
      rm -f "$log"
      return "$status"
    fi
    echo "setup.sh: another program is installing packages; waiting for it ($((SECONDS - start)) s so far)"
    sleep 15
  done
}
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq && apt_get install -y -qq --no-install-recommends "${missing[@]}"
