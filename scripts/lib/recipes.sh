# Shared by the scripts that run the recipes of the README and of the guide's pages as a
# sysop runs them: the pages, the blocks taken from them, the shells and the cron that run
# them, and the checks they share. Sourced after checks.sh and readme.sh; the sourcing script
# sets $root and $scratch (a scratch directory it removes).
missing() { [ ! -e "$1" ] || { echo "$1 exists"; return 1; }; }
empty_dir() { [ -z "$(ls -A "$1")" ] || { echo "$1 holds:"; ls -A "$1"; return 1; }; }
has_line() { grep -qxF -- "$2" "$1" || { echo "no line \"$2\" in $1:"; cat "$1"; return 1; }; }
no_output() { [ ! -s "$1" ] || { echo "output:"; cat "$1"; return 1; }; }
quotes() { grep -qF -- "$2" "$1" || { echo "$1 does not quote: $2"; return 1; }; }
different() { [ "$1" != "$2" ] || { echo "both $1"; return 1; }; }
no_compiler_note() {
  ! grep -iE '(note|warning)( \(dev\))?:' "$1" || { echo "in the build's output"; return 1; }
}

readme=$root/README.md
installing=$root/docs/installing.md
parameters=$root/docs/parameter-file.md
activity=$root/docs/activity-log.md
scheduling=$root/docs/scheduling.md
publishing=$root/docs/publishing.md
reading=$root/docs/reading-the-bulletin.md
statuses=$root/docs/exit-statuses.md
# The pages a sysop reads, whose every shell, crontab and unit block is a tested recipe.
pages=("$readme" "$installing" "$parameters" "$activity" "$scheduling" "$publishing"
       "$reading" "$statuses")

# take FILE NAME: the recipe NAME of FILE, as recipe gives it, noted as run by this script in
# build/recipes-run/, where the suite's last part finds that no recipe went unrun.
taken=$root/build/recipes-run/$(basename "$0" .sh)
mkdir -p "$(dirname "$taken")"
: >"$taken"
take() {
  recipe "$2" "$1" || { echo "no recipe $2 in $1" >&2; return 1; }
  echo "${1#"$root"/}: $2" >>"$taken"
}
# sh_block DIR OUT BLOCK: the block's lines run by sh -e in DIR, in a fresh environment whose
# PATH is $path (cron's, with the installed program's folder in front once it is installed),
# with whatever NAME=value arguments follow; sets $status, output in OUT.
path=/usr/bin:/bin
sh_block() {
  local dir=$1 out=$2 block=$3
  shift 3
  status=0
  (cd "$dir" && env -i PATH="$path" HOME="$home" TMPDIR="$scratch/tmp" "$@" \
    sh -e -c "$block") >"$out" 2>&1 || status=$?
}
# on_board BLOCK: the block with the board's folder and the install prefix in place of
# /srv/bbs and /usr/local.
on_board() { sed -e "s|/srv/bbs|$board|g" -e "s|/usr/local|$prefix|g" <<<"$1"; }
home=$scratch/home
mkdir "$home" "$scratch/tmp"

# cron_setup CRONTAB: the crontab's settings (NAME=value lines) in $settings and its one job,
# less the five time fields, in $job; the board and the program where they are here.
cron_setup() {
  local crontab jobs
  crontab=$(on_board "$1")
  mapfile -t settings < <(grep -E '^[A-Za-z_][A-Za-z0-9_]*=' <<<"$crontab")
  mapfile -t jobs < <(grep -Ev '^[A-Za-z_][A-Za-z0-9_]*=|^#|^$' <<<"$crontab")
  check "crontab: one job" equal "${#jobs[@]}" 1
  job=$(sed -E 's/^([^[:space:]]+[[:space:]]+){5}//' <<<"${jobs[0]}")
  # cron would turn a % into a line end.
  check "crontab: no % in the job" equal "${job//[^%]/}" ""
}
# cron_job OUT [SETTING...]: the job as cron runs it: sh in the home directory, with only
# HOME, LOGNAME, SHELL and PATH=/usr/bin:/bin, then the crontab's settings; sets $status.
cron_job() {
  local out=$1
  shift
  status=0
  (cd "$home" && env -i HOME="$home" LOGNAME="$(id -un)" SHELL=/bin/sh PATH=/usr/bin:/bin \
    "$@" /bin/sh -c "$job") >"$out" 2>&1 || status=$?
}
# new_board DIR [DAY]: the installed example board in DIR, its log dated for a run on DAY.
new_board() {
  mkdir "$1"
  cp "$prefix/share/kestrum/KESTRUM.CFG" "$1/"
  dated_log "$prefix/share/kestrum/ACTIVITY.template" "${2:-today}" >"$1/ACTIVITY.1"
}

# build_program: the program alone in build/release, built as the build recipe builds it.
build_program() {
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKESTRUM_TESTS=OFF \
    >"$scratch/build.log" 2>&1 && cmake --build "$root/build/release" -j "$(nproc)" \
    >>"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; return 1; }
}
# install_program: build_program, then installed as the install recipe installs it, into a
# DESTDIR under $scratch; sets $prefix and $bin, and puts $bin in front of cron's PATH for
# the blocks.
install_program() {
  build_program
  DESTDIR=$scratch/dest cmake --install "$root/build/release" >/dev/null
  prefix=$scratch/dest/usr/local
  bin=$prefix/bin
  path=$bin:/usr/bin:/bin
}
