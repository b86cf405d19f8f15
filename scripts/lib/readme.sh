# Shared by the checks of the README's recipes: the blocks as a reader copies them, and what
# the example board must give. Sourced after checks.sh; the sourcing script sets $root.

# recipe NAME [README]: the fenced block that follows the line "<!-- recipe: NAME -->",
# exactly as it stands; fails when there is no such block.
recipe() {
  awk -v marker="<!-- recipe: $1 -->" '
    $0 == marker { found = 1; next }
    found == 1 && /^```/ { found = 2; next }
    found == 2 && /^```/ { complete = 1; exit }
    found == 2 { print }
    END { exit !complete }' "${2:-$root/README.md}"
}

# try_it BIN HOME OUT: the try-it block of the installing page pasted into a fresh shell whose PATH is cron's
# /usr/bin:/bin with BIN in front, as after installing, started in the directory HOME;
# the shell's output goes to OUT. Temporary folders go under $scratch/tmp.
try_it() {
  mkdir -p "$scratch/tmp"
  (cd "$2" && env -i PATH="$1:/usr/bin:/bin" HOME="$2" TMPDIR="$scratch/tmp" \
    sh -c "$(recipe try-it "$root/docs/installing.md")") >"$3" 2>&1
}
# try_it_board OUT: the board folder that the try-it block said it made.
try_it_board() { sed -n 's/^Example board in //p' "$1"; }

# The example board's callers, as a sysop's first run lists them: five calls today; the one
# tagged [Line 9] is left out by the example parameter file.
has_example_callers() {
  local text name
  text=$(iconv -f CP437 -t UTF-8 "$1") || return 1
  for name in "ROBIN EXAMPLE" "JANE DOE" "CHRIS QUESTIONS" "LEE LONGDISTANCE" "TAVO MERK"; do
    [[ $text == *"$name"* ]] || { echo "no \"$name\" in $1"; return 1; }
  done
  [[ $text != *"PAT CHANNELNINE"* ]] || { echo "the [Line 9] call is listed in $1"; return 1; }
}
empty_file() { [ -f "$1" ] && [ ! -s "$1" ] || { echo "$1 is missing or not empty"; return 1; }; }
# example_bulletins WHAT DIR: the checks of a good run of the example board in DIR.
example_bulletins() {
  check "$1: text bulletin begins with a form feed" begins_with "$2/KESTRUM.BBS" $'\f'
  check "$1: ANSI bulletin begins by clearing the screen" begins_with "$2/KESTRUM.SCR" \
    $'\e[2J'
  check "$1: ANSI bulletin ends with a colour reset" ends_with "$2/KESTRUM.SCR" $'\e[0m'
  for bulletin in KESTRUM.BBS KESTRUM.SCR; do
    check "$1: $bulletin has CR LF line ends" crlf_lines "$2/$bulletin"
    check "$1: $bulletin lists today's callers" has_example_callers "$2/$bulletin"
  done
  check "$1: the totals row counts them" grep -qa "Calls:  5 New:  1 Carrier:  1" "$2/KESTRUM.BBS"
  # The example's first title, 39 characters, centred between the bars: (75 - 39) / 2 puts
  # it in column 18, after 16 blanks, and 73 - 39 - 16 = 18 blanks follow it.
  check "$1: the title of the nightly job, centred" env LC_ALL=C grep -qaxF -- \
    $'\xb3'"$(printf '%16s' '')Callers of the day on the Example Board$(printf '%18s' '')"$'\xb3\r' \
    "$2/KESTRUM.BBS"
  check "$1: nothing in KESTRUM.ERR" empty_file "$2/KESTRUM.ERR"
}

# heading_anchors FILE: the anchors of the Markdown file's headings outside code blocks, made
# as GitHub makes them.
heading_anchors() {
  awk '/^```/ { code = !code } !code && /^#+ / { sub(/^#+ /, ""); print }' "$1" |
    tr '[:upper:]' '[:lower:]' | sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}

# links_resolve FILE: every link and picture of the Markdown file leads somewhere: a file
# or directory beside it, or a heading of the file itself or of the Markdown file it names.
# Web addresses are not followed.
links_resolve() {
  local file=$1 dir target path anchor bad=0
  dir=$(dirname "$file")
  while IFS= read -r target; do
    case $target in http://* | https://* | mailto:*) continue ;; esac
    path=${target%%#*}
    anchor=${target#"$path"}
    anchor=${anchor#\#}
    if [ -n "$path" ] && [ ! -e "$dir/$path" ]; then
      echo "$file: no $path beside it"
      bad=1
    elif [ -n "$anchor" ] &&
      ! heading_anchors "${path:+$dir/}${path:-$file}" | grep -qx -- "$anchor"; then
      echo "$file: no heading for ${path}#$anchor"
      bad=1
    fi
  done < <(grep -o '\]([^)]*)' "$file" | sed -e 's/^](//' -e 's/)$//')
  return "$bad"
}
