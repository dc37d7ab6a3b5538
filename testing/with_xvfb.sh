#!/usr/bin/env bash
# Runs a Windows test program under Wine with a real (virtual) screen, so that its message
# boxes and dialogs show as windows that the test can read and answer.
# Usage: with_xvfb.sh <wine-run.sh> <program> [arguments...]
# Uses its own Wine prefix (next to the build's), with Wine's virtual desktop turned on so
# that closing a window does not wait for a window manager.
set -u
WINE_RUN=$1; shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }

display=
for n in $(seq 91 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
xvfb=$!
build=$PWD
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
export QH_WINEPREFIX=$build/wineprefix-xvfb
cleanup() {
  "$WINE_RUN" --stop >/dev/null 2>&1
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export QH_WINE_DISPLAY=":$display"

"$WINE_RUN" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 </dev/null
"$WINE_RUN" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1 </dev/null
timeout 200 "$WINE_RUN" "$@"
