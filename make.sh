#!/usr/bin/env bash
# The kit's one entry point. See README.md.
#   ./make.sh demo      build host, pack a sample archive from the repository, list, test, extract it
#   ./make.sh test      install what is missing, build all presets, run every test set
#   PREFIX=DIR ./make.sh install   build qhdec and qhpack for this system (a C++ compiler and
#                       CMake suffice) and install them in DIR/bin, their man pages in
#                       DIR/share/man/man1 (default DIR: /usr/local)
#   ./make.sh package   the shipping 32-bit folder and zip (with PREFIX=DIR: also install)
#   ./make.sh bench     speed, memory and size figures (host release build)
#   ./make.sh fuzz [SECONDS]  run every fuzz target for SECONDS each (default 600)
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=$(nproc)

APT_PACKAGES=(g++ cmake ninja-build googletest locales
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 xvfb qemu-user clang libclang-rt-14-dev
  zstd xz-utils gzip valgrind time
  wine32:i386)

log() { printf '== %s\n' "$*"; }

install_deps() {
  local missing=()
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  # 32-bit Wine for the qemu smoke runs of the shipping 32-bit programs.
  dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
  for p in "${APT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  # Wine takes its ANSI code page (932) from the Unix locale of each process.
  if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
    log "making the ja_JP.UTF-8 locale"
    $SUDO localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  fi
}

build() {  # build PRESET [TARGET...]
  local preset=$1; shift
  log "configure and build $preset"
  cmake --preset "$preset" >"$ROOT/build/$preset.configure.log" 2>&1 || { cat "$ROOT/build/$preset.configure.log"; return 1; }
  cmake --build --preset "$preset" -j "$JOBS" ${1:+--target "$@"}
}

run_tests() {  # run_tests PRESET
  log "tests of $1"
  local rc=0
  local repeat=()
  # Under load a Wine process now and then dies before the test program starts (no
  # output, a tenth of a second); one more try tells that apart from a failing test,
  # which fails both times. The host builds run the same tests with no second try.
  [ "$1" = win64 ] && repeat=(--repeat until-pass:2)
  ctest --preset "$1" -j "$JOBS" --timeout 300 "${repeat[@]}" || rc=$?
  [ "$1" = win64 ] && "$ROOT/cmake/wine-run.sh" --stop "$ROOT/build/win64"
  return $rc
}

cmd_test() {
  install_deps
  mkdir -p build
  local failed=()
  for preset in host host-asan win64 win32; do
    build "$preset" || failed+=("build:$preset")
  done
  for preset in host host-asan win64; do
    [[ " ${failed[*]} " == *" build:$preset "* ]] && continue
    run_tests "$preset" || failed+=("tests:$preset")
  done
  if [ -x "$ROOT/tools/win32-smoke.sh" ] && [[ " ${failed[*]} " != *" build:win32 "* ]]; then
    log "32-bit smoke runs"
    "$ROOT/tools/win32-smoke.sh" "$ROOT/build/win32" || failed+=("smoke:win32")
  fi
  if [ -x "$ROOT/fuzz/smoke.sh" ]; then
    log "fuzz smoke"
    "$ROOT/fuzz/smoke.sh" "${FUZZ_SMOKE_SECONDS:-30}" || failed+=("fuzz")
  fi
  if [ ${#failed[@]} -gt 0 ]; then
    log "FAILED: ${failed[*]}"
    return 1
  fi
  log "all test sets passed"
}

cmd_demo() {
  mkdir -p build
  build host qhdec qhpack
  local bin="$ROOT/build/host"
  if [ ! -x "$bin/qhpack/qhpack" ]; then
    "$bin/qhdec/qhdec" || true
    return 0
  fi
  local work
  work=$(mktemp -d)
  trap "rm -rf '$work'" EXIT
  log "packing README.md, make.sh and engine/ into $work/sample.qh1"
  (cd "$ROOT" && "$bin/qhpack/qhpack" "$work/sample.qh1" README.md make.sh engine)
  log "qhdec -l";  "$bin/qhdec/qhdec" -l "$work/sample.qh1"
  log "qhdec -t";  "$bin/qhdec/qhdec" -t "$work/sample.qh1"
  log "qhdec -y -d$work/out"; "$bin/qhdec/qhdec" -y "-d$work/out" "$work/sample.qh1"
  log "extracted files:"; (cd "$work/out" && find . -type f | sort)
  diff -r "$ROOT/engine" "$work/out/engine" && log "extracted engine/ equals the original"
}

cmd_package() {
  install_deps
  mkdir -p build
  build win32
  local dist="$ROOT/build/dist/qhkit-win32"
  rm -rf "$dist"
  cmake --install "$ROOT/build/win32" --prefix "$dist" --component shipping
  (cd "$ROOT/build/dist" && rm -f qhkit-win32.zip && python3 -m zipfile -c qhkit-win32.zip qhkit-win32)
  log "shipping folder: $dist"; ls -l "$dist"
  log "zip: $ROOT/build/dist/qhkit-win32.zip"
  if [ -n "${PREFIX:-}" ]; then cmd_install; fi
}

# Only what the two programs need: no package installs, no Windows toolchain, no tests
# (so no GoogleTest), and Ninja only when it is there.
cmd_install() {
  local prefix=${PREFIX:-/usr/local} dir="$ROOT/build/install" generator="Unix Makefiles"
  command -v ninja >/dev/null && generator=Ninja
  # A folder configured by the other generator cannot be reused.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  mkdir -p "$dir"
  log "configure and build qhdec and qhpack ($generator, release, no tests)"
  cmake -S "$ROOT" -B "$dir" -G "$generator" -DCMAKE_BUILD_TYPE=Release -DQH_BUILD_TESTS=OFF \
    >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
  cmake --build "$dir" -j "$JOBS" --target qhdec qhpack
  cmake --install "$dir" --prefix "$prefix" --component programs --strip
  log "installed $prefix/bin/qhdec, $prefix/bin/qhpack and their man pages in $prefix/share/man/man1"
}

cmd_bench() {
  install_deps
  mkdir -p build
  build host-release
  "$ROOT/bench/run.sh" "$ROOT/build/host-release" "$@"
}

cmd_fuzz() {
  install_deps
  "$ROOT/fuzz/run.sh" "${1:-600}"
}

case "${1:-}" in
  test) cmd_test ;;
  demo) cmd_demo ;;
  install) cmd_install ;;
  package) cmd_package ;;
  bench) shift; cmd_bench "$@" ;;
  fuzz) shift; cmd_fuzz "$@" ;;
  *) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 1 ;;
esac
