#!/usr/bin/env bash
# Smoke runs of the shipping 32-bit programs: this kernel runs no 32-bit code, so each
# program goes through 32-bit Wine under qemu-i386 (about a minute per process). Each run
# is one process that performs many checks, so a handful of runs covers every deliverable.
#   tools/win32-smoke.sh BUILD_WIN32_DIR [HOST_BUILD_DIR]
set -uo pipefail
W32=$(cd "$1" && pwd)
HOST=${2:-$(dirname "$W32")/host}
ROOT=$(cd "$(dirname "$0")/.." && pwd)

BINFMT=/proc/sys/fs/binfmt_misc
export WINEPREFIX=$W32/wineprefix-qemu
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset DISPLAY
WINE=/usr/lib/wine/wine64   # it hands 32-bit programs to the 32-bit loader itself
WINESERVER=/usr/lib/wine/wineserver64

[ -x /usr/lib/wine/wine ] || { echo "32-bit Wine (wine32:i386) missing"; exit 1; }
[ -d "$BINFMT" ] && [ -e "$BINFMT/register" ] || mount -t binfmt_misc binfmt_misc "$BINFMT" || exit 1

registered=0
cleanup() {
  "$WINESERVER" -k 2>/dev/null
  [ $registered = 1 ] && echo -1 > "$BINFMT/qemu-i386"
}
trap cleanup EXIT
if [ ! -e "$BINFMT/qemu-i386" ]; then
  echo ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' > "$BINFMT/register" || exit 1
  registered=1
fi

mkdir -p "$WINEPREFIX"
"$WINESERVER" -p </dev/null >/dev/null 2>&1
timeout 600 "$WINE" wineboot </dev/null >/dev/null 2>&1

passed=0 failed=0
run() {  # run NAME COMMAND...: one process, its exit code decides
  local name=$1; shift
  local start=$SECONDS
  if timeout 900 "$@" </dev/null >"$W32/smoke-$name.log" 2>&1; then
    passed=$((passed + 1)); echo "smoke $name: ok ($((SECONDS - start)) s)"
  else
    failed=$((failed + 1)); echo "smoke $name: FAILED ($((SECONDS - start)) s)"; tail -20 "$W32/smoke-$name.log"
  fi
}

# The 32-bit runtime and platform layer.
[ -f "$W32/platform/platform_tests.exe" ] &&
  run platform "$WINE" "$W32/platform/platform_tests.exe" --gtest_brief=1
# The extractor on an archive made by the host writer.
if [ -f "$W32/qhdec/qhdec.exe" ] && [ -x "$HOST/qhpack/qhpack" ]; then
  work=$(mktemp -d)
  (cd "$ROOT" && "$HOST/qhpack/qhpack" "$work/smoke.qh1" README.md engine >/dev/null)
  run qhdec bash -c "cd '$work' && '$WINE' '$W32/qhdec/qhdec.exe' -y -dout smoke.qh1 && diff -r '$ROOT/engine' out/engine && cmp '$ROOT/README.md' out/README.md"
  rm -rf "$work"
fi
# The DLL and its exports, through the fake back end.
[ -f "$W32/pakko/pakko_smoke32.exe" ] &&
  run pakko "$WINE" "$W32/pakko/pakko_smoke32.exe"

echo "$passed passed, $failed failed"
[ $failed = 0 ]
