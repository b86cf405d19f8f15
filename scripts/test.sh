#!/usr/bin/env bash
# Builds and runs the whole test suite: the plain build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the Debian package, the Windows
# build under wine, and the ARM and s390x builds under qemu-user.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
scripts/check_layers.sh
jobs=$(nproc)
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The benchmarks are run by hand (bench/compare.sh), but must always build.
echo "== bench build"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"
"$root/scripts/fuzz.sh" 60  # then each fuzz target for a minute under the same sanitizers
scripts/package_test.sh
scripts/windows_test.sh
scripts/cross_test.sh
