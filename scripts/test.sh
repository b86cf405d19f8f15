#!/usr/bin/env bash
# Builds and runs the whole test suite: the layers and the format, the plain build, then the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, the lint; then the Debian
# package, the recipes of the README and the guide, the opening commands on a minimal Debian
# 12 made by debootstrap, the web page, the Windows build under wine, the ARM and s390x builds
# under qemu-user, and the release made twice. Ends with one summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# step NAME COMMAND...: runs one part of the suite; a failed part is reported and the rest
# still run, so that the summary line at the end names every part that failed. A part that
# ends with status 77 could not run on this machine: it has said why, and fails nothing.
steps_passed=()
steps_failed=()
steps_skipped=()
step() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  case $status in
    0) steps_passed+=("$name") ;;
    77) steps_skipped+=("$name") && echo "SKIPPED: $name" ;;
    *) steps_failed+=("$name") && echo "FAILED: $name" >&2 ;;
  esac
  echo "== $name: $((SECONDS - start)) s"
}
# listed NAME...: the names as " (a, b)", or nothing for none.
listed() { [ $# -eq 0 ] || { local list; list=$(printf '%s, ' "$@"); echo " (${list%, })"; }; }
summary() {
  local total=$((${#steps_passed[@]} + ${#steps_failed[@]} + ${#steps_skipped[@]}))
  echo "test.sh: $total parts ran in $SECONDS s: ${#steps_passed[@]} passed, ${#steps_failed[@]} failed$(listed "${steps_failed[@]}"), ${#steps_skipped[@]} skipped$(listed "${steps_skipped[@]}")"
}
trap summary EXIT

# Without the packages the other parts cannot run.
step "setup" "$root/scripts/setup.sh"
[ ${#steps_failed[@]} -eq 0 ] || exit 1
step "source layers" scripts/check_layers.sh
step "format" scripts/format_test.sh
jobs=$(nproc)
build_and_test() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs" &&
    ctest --preset "$1" -j "$jobs"
}
for preset in default sanitize; do
  step "$preset build and tests" build_and_test "$preset"
done
# Over the default build's compile commands.
step "lint" scripts/lint_test.sh
# The benchmarks are run by hand (bench/compare.sh), but must always build.
bench_build() { cmake --preset bench >/dev/null && cmake --build --preset bench -j "$jobs"; }
step "bench build" bench_build
step "fuzz, a minute per target" "$root/scripts/fuzz.sh" 60 # under the same sanitizers
step "Debian package" scripts/package_test.sh
step "setup.sh against stand-ins" scripts/setup_test.sh
step "the opening commands on a minimal Debian 12" scripts/minimal_debian_test.sh
step "README recipes" scripts/readme_test.sh
step "the guide held to the program" scripts/guide_test.sh
step "publishing and systemd recipes" scripts/publishing_test.sh
step "the guide's Windows and ARM recipes" scripts/cross_recipes_test.sh
step "web page" scripts/webpage_test.sh
step "Windows build under wine" scripts/windows_test.sh
step "ARM and s390x builds under qemu-user" scripts/cross_test.sh
step "release archives and packages, made twice" scripts/release_test.sh
step "every recipe run, every script short" scripts/completeness_test.sh
[ ${#steps_failed[@]} -eq 0 ]
