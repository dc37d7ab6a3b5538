#!/bin/sh
# Runs a static check of the 32-bit deliverables when the win32 build has made them.
#   win32-check.sh FILE... -- COMMAND [ARG...]
# Exit 77 (ctest counts the test as skipped) when a FILE is missing: a host build on its
# own, such as a fresh clone's, has no win32 build. ./make.sh test builds win32 first.
missing=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  [ -f "$1" ] || missing="$missing $1"
  shift
done
[ "${1:-}" = -- ] && shift
if [ -n "$missing" ]; then
  echo "skipped: the win32 build is absent (missing:$missing); cmake --preset win32 && cmake --build build/win32"
  exit 77
fi
exec "$@"
