#!/usr/bin/env bash
# Runs one Windows test program under 64-bit Wine (CMAKE_CROSSCOMPILING_EMULATOR of win64).
#
# Each build folder gets its own Wine prefix (build/<preset>/wineprefix) with one
# persistent wineserver, so a program starts in well under a second instead of about one.
# Stop the server at the end of a run with: cmake/wine-run.sh --stop <build folder>
set -u

find_build_dir() {
  local d=$PWD
  while [ "$d" != / ]; do
    [ -f "$d/CMakeCache.txt" ] && { echo "$d"; return; }
    d=$(dirname "$d")
  done
  echo "$PWD"
}

WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64

if [ "${1:-}" = --stop ]; then
  export WINEPREFIX="${QH_WINEPREFIX:-${2:-$(find_build_dir)}/wineprefix}"
  [ -d "$WINEPREFIX" ] && "$WINESERVER" -k 2>/dev/null
  exit 0
fi

export WINEPREFIX="${QH_WINEPREFIX:-$(find_build_dir)/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
# ANSI code page 932 inside Wine comes from the Unix locale of each process.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
# Without a display a message box returns at once instead of waiting for a click;
# tests that drive windows set QH_WINE_DISPLAY to an Xvfb display.
if [ -n "${QH_WINE_DISPLAY:-}" ]; then export DISPLAY=$QH_WINE_DISPLAY; else unset DISPLAY; fi

mkdir -p "$WINEPREFIX"
(
  # Parallel ctest jobs: only one of them creates the prefix and starts the server.
  flock 9
  # 9>&-: the server and Wine's services outlive this script and must not keep the lock.
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 9>&-
  if [ ! -f "$WINEPREFIX/.qh-ready" ]; then
    # The standard streams go to /dev/null: Wine's background services inherit them,
    # and a service holding ctest's pipe would make ctest wait for ever.
    "$WINE64" wineboot </dev/null >/dev/null 2>&1 9>&-
    touch "$WINEPREFIX/.qh-ready"
  fi
) 9>"$WINEPREFIX.lock"

exec "$WINE64" "$@"
