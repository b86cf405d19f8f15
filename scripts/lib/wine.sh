# Sourced by the scripts that run the Windows build: finds wine and its wineserver.
# find_wine: sets $wine (empty when wine is not installed) and $wineserver.
find_wine() {
  wine=$(command -v wine64 || true)
  [ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
  [ -n "$wine" ] || wine=$(command -v wine || true)
  wineserver=
  [ -n "$wine" ] || return 0
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)
}
# need_wine: find_wine, or stop the script when wine is missing.
need_wine() {
  find_wine
  [ -n "$wine" ] || { echo "wine is missing (Debian: apt-get install wine64)" >&2; exit 1; }
}
