# Shared by the checks of the release: what an archive holds, and the recipes of an archive's
# README run as written from the unpacked archive. Sourced by release_test.sh after
# checks.sh, readme.sh, side_by_side.sh and recipes.sh; it sets $root, $scratch, $work (the
# unpacked archives, $work/MACHINE), $version and $epoch, and for Windows $wine.
# listing ARCHIVE: "MODE OWNER TIME PATH" for each member; the zip keeps no owner ("-").
listing() {
  case $1 in
    *.zip) unzip -Z -T "$1" | awk '$3 == "unx" { print $1, "-", $7, $8 }' ;;
    *) tar --utc --full-time --numeric-owner -tzvf "$1" |
         awk '{ gsub(/[-:]/, "", $4); gsub(/[-:]/, "", $5); print $1, $2, $4 "." $5, $6 }' ;;
  esac
}
# fixed_members ARCHIVE FOLDER PROGRAM OWNER: owners, modes and times are the same in every member:
# directories and the program rwxr-xr-x, the rest rw-r--r--, all from the last commit (in a
# zip to two seconds, rounded up).
fixed_members() {
  local mode owner time path bad=0 expected_mode stamp=$epoch members=0
  [[ $1 != *.zip ]] || stamp=$(((epoch + 1) / 2 * 2))
  stamp=$(date -u -d "@$stamp" +%Y%m%d.%H%M%S)
  while read -r mode owner time path; do
    case $path in
      */ | "$2/$3") expected_mode=x ;;
      *) expected_mode=- ;;
    esac
    case $expected_mode$mode in
      x[d-]rwxr-xr-x | --rw-r--r--) ;;
      *) echo "$path: mode $mode"; bad=1 ;;
    esac
    [ "$owner" = "$4" ] || { echo "$path: owner $owner"; bad=1; }
    [ "$time" = "$stamp" ] || { echo "$path: time $time, not $stamp"; bad=1; }
    [[ $path == "$2/"* ]] || { echo "$path is outside $2/"; bad=1; }
    members=$((members + 1))
  done < <(listing "$1")
  [ "$members" -gt 0 ] || { echo "no member listed"; bad=1; }
  return "$bad"
}
# holds_the_documents DIR README: what every archive holds beside the program, the same as in
# the source tree apart from the line ends (its README from the tree's README for the
# archive, its example log the template of 25 December 2026), and the links of its Markdown
# pages all resolve.
holds_the_documents() {
  local file bad=0
  for file in README.md docs/kestrum.1 docs/copyright example/KESTRUM.CFG \
    example/ACTIVITY.template example/ACTIVITY.1 "$root"/docs/*.md; do
    file=${file#"$root/"}
    [ -f "$1/$file" ] || { echo "no $file"; bad=1; }
  done
  while read -r file; do
    case $file in
      kestrum | kestrum.exe | docs/kestrum.txt) ;;
      README.md) same_text <(sed 1d "$1/$file") \
        <(sed -e '/@SYSTEM@/d' -e "s|@VERSION@|$version|g" "$2") || { echo "README.md is not $2"; bad=1; } ;;
      example/ACTIVITY.1) same_text "$1/$file" \
        <(dated_log "$root/example/ACTIVITY.template" 2026-12-25) || { echo "$file"; bad=1; } ;;
      *) same_text "$1/$file" "$root/$file" >/dev/null 2>&1 || { echo "$file is not the tree's"; bad=1; } ;;
    esac
  done < <(cd "$1" && find . -type f | sed 's|^\./||')
  for file in "$1"/*.md "$1"/docs/*.md; do links_resolve "$file" || bad=1; done
  return "$bad"
}
# files_of DIR: the files under DIR, the program's name and the zip's plain manual aside.
files_of() { (cd "$1" && find . -type f | sed -e 's|^\./||' -e 's|^kestrum.exe$|kestrum|' |
  grep -vx 'docs/kestrum.txt' | sort); }


# archive_recipe README NAME: the recipe NAME of an unpacked archive's README, line ends
# aside, noted as run.
archive_recipe() {
  tr -d '\r' <"$1" >"$scratch/archive-readme.md"
  recipe "$2" "$scratch/archive-readme.md" || { echo "no recipe $2 in $1" >&2; return 1; }
  echo "$1: $2" >>"$work/archive-taken"
}
# all_archive_recipes_run README: every recipe of the archive's README was run.
all_archive_recipes_run() {
  local name bad=0
  while IFS= read -r name; do
    grep -qxF "$1: $name" "$work/archive-taken" || { echo "$name not run"; bad=1; }
  done < <(tr -d '\r' <"$1" | sed -n 's/^<!-- recipe: \(.*\) -->$/\1/p')
  return "$bad"
}

# linux_archive_recipes MACHINE: the Linux archive's README, as a sysop follows it in the
# unpacked folder: the example board tried there, the program and the manual page installed
# (into a prefix under $scratch in place of /usr/local), the check and the nightly job on a
# board of yesterday under cron's environment.
linux_archive_recipes() {
  local top=$work/$1 readme=$work/$1/README.md
  mkdir -p "$home" "$scratch/tmp"
  path=/usr/bin:/bin sh_block "$top" "$scratch/try-it" "$(archive_recipe "$readme" try-it)"
  check "$1 README, try-it: exit status" equal "$status" 0
  check "$1 README, try-it: shows the text bulletin" grep -q 'Calls:  5 New:  1 Carrier:  1' \
    "$scratch/try-it"
  example_bulletins "$1 README, try-it" "$(try_it_board "$scratch/try-it")"
  prefix=$scratch/usr-local board=$scratch/archive-bbs
  path=/usr/bin:/bin sh_block "$top" "$scratch/install" "$(on_board "$(archive_recipe "$readme" install)")"
  check "$1 README, install: exit status" equal "$status" 0
  check "$1 README, install: kestrum --version" equal "$("$prefix/bin/kestrum" --version)" \
    "kestrum $version"
  check "$1 README, install: man finds the manual page" equal \
    "$(MANPATH=$prefix/share/man man -w kestrum)" "$prefix/share/man/man1/kestrum.1"
  mkdir -p "$board"
  cp "$top/example/KESTRUM.CFG" "$board/"
  dated_log "$top/example/ACTIVITY.template" yesterday >"$board/ACTIVITY.1"
  path=$prefix/bin:/usr/bin:/bin sh_block "$board" "$scratch/check" \
    "$(on_board "$(archive_recipe "$readme" check)")"
  check "$1 README, check: exit status" equal "$status" 0
  cron_setup "$(archive_recipe "$readme" crontab)"
  cron_job "$scratch/mail" "${settings[@]}"
  check "$1 README, cron: exit status" equal "$status" 0
  check "$1 README, cron: nothing to mail" no_output "$scratch/mail"
  example_bulletins "$1 README, cron" "$board"
  check "$1 README: every recipe run" all_archive_recipes_run "$readme"
}

# windows_archive_recipes: the Windows archive's README under wine, each block a batch file:
# the example board tried from the unpacked folder, the program put in C:\BBS with a board
# of yesterday, its check, and BULLETIN.BAT started from another folder, as Task Scheduler
# starts it. The schtasks line is shown, not run.
windows_archive_recipes() {
  local top=$work/windows-x86_64 readme=$work/windows-x86_64/README.md drive
  drive=$WINEPREFIX/drive_c
  "$wine" wineboot -i >/dev/null 2>&1 || true
  rm -rf "$drive/BBS"
  archive_recipe "$readme" try-it >"$scratch/try-it.bat"
  status=0
  (cd "$top" && "$wine" cmd /c "$(winepath_of "$scratch/try-it.bat")") >"$scratch/try-it" 2>&1 ||
    status=$?
  check "windows README, try-it: exit status" equal "$status" 0
  check "windows README, try-it: shows the text bulletin" grep -qa 'Calls:  5 New:  1 Carrier:  1' \
    "$scratch/try-it"
  example_bulletins "windows README, try-it" "$(find "$drive" -type d -name kestrum-example | head -n 1)"
  archive_recipe "$readme" install >"$scratch/install.bat"
  (cd "$top" && "$wine" cmd /c "$(winepath_of "$scratch/install.bat")") >"$scratch/install" 2>&1 || true
  check "windows README, install: the program in C:\\BBS" cmp "$drive/BBS/kestrum.exe" "$top/kestrum.exe"
  dated_log "$top/example/ACTIVITY.template" yesterday >"$drive/BBS/ACTIVITY.1"
  archive_recipe "$readme" check >"$scratch/check.bat"
  (cd "$scratch" && "$wine" cmd /c "$(winepath_of "$scratch/check.bat")") >"$scratch/check" 2>&1 || true
  check "windows README, check: nothing found" grep -q '^Findings: none' <(tr -d '\r' <"$scratch/check")
  archive_recipe "$readme" bulletin-bat >"$drive/BBS/BULLETIN.BAT"
  status=0
  (cd "$scratch" && "$wine" cmd /c 'C:\BBS\BULLETIN.BAT') >"$scratch/bat" 2>&1 || status=$?
  check "windows README, BULLETIN.BAT: exit status" equal "$status" 0
  example_bulletins "windows README, BULLETIN.BAT" "$drive/BBS"
  check "windows README: every recipe run" all_archive_recipes_run "$readme"
}
# winepath_of FILE: FILE as wine's Z: drive names it.
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }
