#!/usr/bin/env bash
# Checks scripts/setup.sh against stand-ins for dpkg-query, apt-get, id and sleep, so that
# nothing is installed: it names what it installs and what for, waits while another program
# holds the package lock, gives up at once on any other apt-get failure, and as a user other
# than root only says what to install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$root/scripts/lib/checks.sh"
has_line() { grep -qxF -- "$2" "$1" || { echo "no line \"$2\" in:"; cat "$1"; return 1; }; }
has_text() { grep -qF -- "$2" "$1" || { echo "no \"$2\" in:"; cat "$1"; return 1; }; }

# The stand-ins. Every package is missing; apt-get install answers as told by $scratch/answers
# (one line per call: "lock", "fail" or "ok") and logs its calls.
fake=$scratch/bin
mkdir "$fake"
cat >"$fake/dpkg-query" <<'EOF'
#!/bin/sh
exit 1
EOF
cat >"$fake/id" <<'EOF'
#!/bin/sh
echo "${FAKE_UID:-0}"
EOF
cat >"$fake/sleep" <<'EOF'
#!/bin/sh
echo "sleep $*" >>"$FAKE_LOG"
EOF
cat >"$fake/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
case " $* " in *" update "*) exit 0 ;; esac
answer=$(sed -n 1p "$FAKE_ANSWERS")
sed -i 1d "$FAKE_ANSWERS"
case $answer in
  lock) echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)"
        exit 100 ;;
  fail) echo "E: Unable to locate package nosuch"; exit 100 ;;
esac
echo "installed"
EOF
chmod +x "$fake"/*
export FAKE_LOG=$scratch/log FAKE_ANSWERS=$scratch/answers
# setup ANSWERS... [-- ARG]: runs setup.sh with those apt-get answers; sets $status.
setup() {
  local answers=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do answers+=("$1"); shift; done
  [ $# -eq 0 ] || shift
  printf '%s\n' "${answers[@]}" >"$FAKE_ANSWERS"
  : >"$FAKE_LOG"
  status=0
  PATH=$fake:/usr/bin:/bin "$root/scripts/setup.sh" "$@" >"$scratch/out" 2>&1 || status=$?
}
installs() { grep -c '^apt-get.* install ' "$FAKE_LOG" || true; }

echo "== setup.sh"
setup lock lock ok
check "lock held twice: exit status" equal "$status" 0
check "lock held twice: apt-get install tried three times" equal "$(installs)" 3
check "lock held twice: waits between the tries" equal "$(grep -c '^sleep ' "$FAKE_LOG")" 2
check "lock held twice: says it waits" has_text "$scratch/out" \
  "another program is installing packages; waiting for it"
check "says how many packages it installs" has_text "$scratch/out" \
  "installing 29 missing Debian packages with apt-get:"
check "says what a package is for" has_line "$scratch/out" \
  "  chromium                     for the web page recipe and its test in a headless browser"
check "apt-get waits for the dpkg lock itself too" grep -q 'DPkg::Lock::Timeout=' "$FAKE_LOG"

setup fail
check "another failure: exit status" equal "$status" 100
check "another failure: no second try" equal "$(installs)" 1

setup ok -- demo
check "demo: exit status" equal "$status" 0
# CMake, make and a compiler, nothing else: the demo builds the program without the test suite.
check "demo: only what the demo needs" has_line "$scratch/log" \
  "apt-get -o DPkg::Lock::Timeout=60 install -y -qq --no-install-recommends cmake make g++"

FAKE_UID=1000 setup
check "not root: exit status" equal "$status" 1
check "not root: says what to install" has_text "$scratch/out" "Please install: cmake make g++ clang"
check "not root: apt-get not run" equal "$(wc -l <"$FAKE_LOG")" 0

echo "setup: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
