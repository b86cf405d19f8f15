#!/usr/bin/env bash
# Makes the example board's web page with the publishing page's aha recipe, copied from it,
# and opens it in a headless Chromium: the text of the page the browser shows must be the
# text bulletin's text, line for line. Also takes the screenshot that the README shows, as
# build/webpage/webpage.png (copy it to docs/webpage.png when the page's look changes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kestrum >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$root/scripts/lib/checks.sh"
. "$root/scripts/lib/readme.sh"
out=$root/build/webpage
mkdir -p "$out"

# browser ARG...: a headless Chromium with a fresh profile that reaches for no network
# service; its own messages go to $scratch/chromium.log.
browser() {
  local options=(--headless --disable-gpu --disable-quic --no-first-run
                 --disable-background-networking --disable-component-update --disable-sync
                 --user-data-dir="$(mktemp -d "$scratch/profile.XXXXXX")")
  # Chromium's sandbox refuses to run as root.
  [ "$(id -u)" -ne 0 ] || options+=(--no-sandbox)
  timeout 120 chromium "${options[@]}" "$@" 2>>"$scratch/chromium.log"
}
# page_text: the text of the <pre> element of the DOM on stdin, tags taken out and the
# characters that HTML escapes put back; what follows its last line end is no line.
page_text() {
  sed -n '/<pre>/,/<\/pre>/p' | sed -e '1s/^.*<pre>//' -e '$s/<\/pre>.*$//' |
    sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&nbsp;/ /g' -e 's/&amp;/\&/g' |
    sed '${/^$/d}'
}
same_text() { diff "$1" "$2" >"$scratch/diff" || { head -20 "$scratch/diff"; return 1; }; }
png_of() {
  local size
  size=$(file -b "$1")
  [[ $size == "PNG image data, $2 x $3,"* ]] || { echo "$1: $size"; return 1; }
}

echo "== the ANSI bulletin as a web page"
board=$scratch/board
mkdir "$board"
cp "$root/example/KESTRUM.CFG" "$board/"
dated_log "$root/example/ACTIVITY.template" >"$board/ACTIVITY.1"
(cd "$board" && "$root/build/default/kestrum" >/dev/null)
status=0
(cd "$board" && sh -e -c "$(recipe web-page "$root/docs/publishing.md")") || status=$?
check "the web page block" equal "$status" 0
page=$board/bulletin.html
check "the page is written" test -s "$page"

status=0
browser --dump-dom "file://$page" >"$scratch/dom.html" || status=$?
check "Chromium loads the page" equal "$status" 0
page_text <"$scratch/dom.html" >"$scratch/page.txt"
iconv -f CP437 -t UTF-8 "$board/KESTRUM.BBS" | tr -d '\r\f' >"$scratch/bulletin.txt"
check "the page's text is the text bulletin's, line for line" \
  same_text "$scratch/page.txt" "$scratch/bulletin.txt"
check "the page has the title" grep -q "<title>Callers of the day</title>" "$scratch/dom.html"

rm -f "$out/webpage.png"
status=0
(cd "$scratch" && browser --hide-scrollbars --window-size=604,344 \
  --screenshot="$out/webpage.png" "file://$page" >/dev/null) || status=$?
check "Chromium takes a screenshot" equal "$status" 0
if command -v file >/dev/null; then
  check "the screenshot is a picture of the window" png_of "$out/webpage.png" 604 344
fi
[ "$failed" -eq 0 ] || { echo "Chromium's messages:"; tail -20 "$scratch/chromium.log"; }

echo "webpage: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
