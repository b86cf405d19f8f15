#!/usr/bin/env bash
# What the suite holds itself to, checked after the parts that run the guide's recipes: every
# shell, crontab and unit block of a sysop's page is a marked recipe, every recipe of every
# page was run by one of those parts (each notes what it ran in build/recipes-run/), and no
# script of the project is longer than 300 lines, so that each stays about one subject.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$root/scripts/lib/checks.sh"
# The pages, as the recipes' parts know them; what they note is read, not written, here.
pages=(README.md docs/installing.md docs/parameter-file.md docs/activity-log.md
       docs/scheduling.md docs/publishing.md docs/reading-the-bulletin.md docs/exit-statuses.md)
runners=(readme_test guide_test publishing_test cross_recipes_test package_test)

echo "== every recipe tested"
marked_blocks() {
  local page bad=0
  for page in "${pages[@]}"; do
    awk -v page="$page" '
      /^```(sh|crontab|ini)$/ && last !~ /^<!-- recipe: / { print page ": line " NR ": no recipe marker"; bad = 1 }
      /^```/ { code = !code } { last = $0 } END { exit bad }' "$page" || bad=1
  done
  return "$bad"
}
check "every shell, crontab and unit block is a recipe" marked_blocks
all_taken() {
  local page name runner bad=0
  for runner in "${runners[@]}"; do
    [ -f "build/recipes-run/$runner" ] || { echo "scripts/$runner.sh has not run"; bad=1; }
  done
  cat build/recipes-run/* >"$scratch/taken" 2>/dev/null || true
  for page in "${pages[@]}"; do
    while IFS= read -r name; do
      grep -qxF "$page: $name" "$scratch/taken" || { echo "$page: $name not run"; bad=1; }
    done < <(sed -n 's/^<!-- recipe: \(.*\) -->$/\1/p' "$page")
  done
  return "$bad"
}
check "every recipe of every page was run" all_taken

echo "== scripts of one subject each"
# short_scripts: no shell script of the tree (the build's folders aside) has over 300 lines.
short_scripts() {
  local script lines bad=0
  while IFS= read -r script; do
    lines=$(wc -l <"$script")
    [ "$lines" -le 300 ] || { echo "$script: $lines lines"; bad=1; }
  done < <(find . \( -path ./build -o -path ./dist -o -path ./.git \) -prune -o \
             \( -name '*.sh' -o -path ./.ci/run \) -type f -print | sort)
  return "$bad"
}
check "no script is over 300 lines" short_scripts

echo "completeness: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
