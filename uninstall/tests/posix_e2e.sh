#!/usr/bin/env bash
# Runs arcuninst and qh1uninst on the POSIX stand-in of the system: a registry kept in
# files, a recording INF runner in the system folder, WININIT.INI in the Windows folder,
# and message boxes and the dialog on the console.
# Usage: posix_e2e.sh <arcuninst> <qh1uninst>
set -u
ARC=$1
QH1=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then :; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
values() {  # values <key folder> name data name data ...: writes the key's values file
  mkdir -p "$1"; local folder=$1; shift
  : > "$folder/.values"
  while [ $# -ge 2 ]; do printf '%s\0%s\0' "$1" "$2" >> "$folder/.values"; shift 2; done
}

export QH_REGISTRY_DIR=$WORK/registry QH_WINDOWS_DIR=$WORK/windows QH_SYSTEM_DIR=$WORK/system
export QH_PROGRAMS_DIR=$WORK/programs LC_ALL=C.UTF-8
mkdir -p "$QH_WINDOWS_DIR" "$QH_SYSTEM_DIR" "$QH_PROGRAMS_DIR/ZovaduzoRUR"
# The INF runner stand-in writes down its arguments.
cat > "$QH_SYSTEM_DIR/rundll32.exe" <<RUNNER
#!/bin/sh
printf '%s\n' "\$*" > "$WORK/runner-args"
RUNNER
chmod +x "$QH_SYSTEM_DIR/rundll32.exe"

# --- arcuninst -l -u EXAMPLE32 ---
D=$WORK/files
mkdir -p "$D/data/sub" "$D/full"
echo a > "$D/data/a.txt"; echo b > "$D/data/sub/b.txt"; echo x > "$D/full/inside.txt"; echo k > "$D/keep.txt"
echo inf > "$D/ex.inf"
touch "$QH_PROGRAMS_DIR/ZovaduzoRUR/EXAMPLE32 Help.lnk" "$QH_PROGRAMS_DIR/ZovaduzoRUR/OTHER.lnk"
printf '[rename]\r\nNUL=C:\\EARLIER.TMP\r\n[other]\r\nx=y\r\n' > "$QH_WINDOWS_DIR/WININIT.INI"
KEY=$QH_REGISTRY_DIR/HKLM/Software/ZovaduzoRUR/EXAMPLE32
values "$KEY/install" InfFile "$D/ex.inf" Uninstall Ex32 1 "$D/full" 2 "$D/data/*.*"
values "$QH_REGISTRY_DIR/HKLM/Software/Microsoft/Windows/CurrentVersion/Uninstall/Ex32" DisplayName "Example 32"
values "$QH_REGISTRY_DIR/HKLM/Software/ZovaduzoRUR/OTHER/install" InfFile x

"$ARC" -l EXAMPLE32 </dev/null >"$WORK/out" 2>&1
check "no -u: nothing said" test ! -s "$WORK/out"
check "no -u: record kept" test -f "$KEY/install/.values"

"$ARC" -l -u EXAMPLE32 </dev/null >"$WORK/out" 2>&1
check "arcuninst exit code" test $? -eq 0
check "runner started with the INF path last" grep -qx "setupapi,InstallHinfSection DefaultUninstall 132 $D/ex.inf" "$WORK/runner-args"
check "wildcard contents removed" test ! -e "$D/data/a.txt" -a ! -e "$D/data/sub"
check "pattern folder itself kept" test -d "$D/data"
check "unrecorded file kept" test -f "$D/keep.txt"
check "full folder left for the restart" test -d "$D/full"
check "earlier rename entries kept in front" grep -q $'NUL=C:\\\\EARLIER.TMP\r' "$QH_WINDOWS_DIR/WININIT.INI"
check "deferred folder recorded" grep -q "^NUL=.*files.full" "$QH_WINDOWS_DIR/WININIT.INI"
check "other sections kept" grep -q '^x=y' "$QH_WINDOWS_DIR/WININIT.INI"
check "entry order" test "$(grep -n NUL= "$QH_WINDOWS_DIR/WININIT.INI" | cut -d: -f1 | tr '\n' ' ')" = "2 3 "
check "Start Menu item of the DLL removed" test ! -e "$QH_PROGRAMS_DIR/ZovaduzoRUR/EXAMPLE32 Help.lnk"
check "other Start Menu item kept" test -e "$QH_PROGRAMS_DIR/ZovaduzoRUR/OTHER.lnk"
check "DLL key removed" test ! -e "$KEY"
check "sibling key kept" test -d "$QH_REGISTRY_DIR/HKLM/Software/ZovaduzoRUR/OTHER/install"
check "closing message with the display name" grep -q '^\[Example 32\]' "$WORK/out"
check "closing message says restart" grep -q 'Delete process will be complete after re-boot.' "$WORK/out"

"$ARC" -u -l EXAMPLE32 </dev/null >"$WORK/out" 2>&1
check "second run: already deleted" grep -q 'May be already deleted.' "$WORK/out"

# --- names without a CP932 form, and brackets taken literally (arcuninst -l -u NAMES) ---
N=$WORK/names
mkdir -p "$N/data/café" "$N/inst"
echo c > "$N/data/café/c.txt"; echo e > "$N/data/é.txt"; echo m > "$N/data/Maß.txt"
echo 1 > "$N/inst/keep1.txt"; echo k > "$N/inst/[k]eep.txt"
NKEY=$QH_REGISTRY_DIR/HKLM/Software/ZovaduzoRUR/NAMES
values "$NKEY/install" InfFile "$N/none.inf" 1 "$N/data/*" 2 "$N/inst/[k]*"
"$ARC" -l -u NAMES </dev/null >"$WORK/out" 2>&1
check "names: exit code" test $? -eq 0
check "names: file in a folder without a CP932 name removed" test ! -e "$N/data/café/c.txt"
check "names: that folder removed" test ! -e "$N/data/café"
check "names: é.txt removed" test ! -e "$N/data/é.txt"
check "names: Maß.txt removed" test ! -e "$N/data/Maß.txt"
check "names: nothing left, nothing deferred" test -z "$(ls -A "$N/data")"
check "names: done without a restart" grep -qx 'Done.' "$WORK/out"
check "names: no restart announced" test -z "$(grep re-boot "$WORK/out")"
check "brackets: [k]* takes [k]eep.txt" test ! -e "$N/inst/[k]eep.txt"
check "brackets: keep1.txt kept" test -f "$N/inst/keep1.txt"

# Something that stays is said: a folder in use (here: one the pattern does not empty).
mkdir -p "$N/busy/inner"; echo x > "$N/busy/inner/x.txt"
values "$NKEY/install" InfFile "$N/none.inf" 1 "$N/busy"
"$ARC" -l -u NAMES </dev/null >"$WORK/out" 2>&1
check "stays: folder still there" test -d "$N/busy"
check "stays: the restart is announced" grep -q 'Delete process will be complete after re-boot.' "$WORK/out"

# --- qh1uninst -u ---
mkdir -p "$D/qh1"; echo q > "$D/qh1/qh1.dll"
cp "$QH1" "$D/qh1/qh1uninst"
QKEY=$QH_REGISTRY_DIR/HKCU/Software/ZovaduzoRUR/QH1
values "$QKEY/install" InfFile "$D/qh1.inf" 1 "$D/qh1/qh1.dll"
values "$QH_REGISTRY_DIR/HKLM/Software/Microsoft/Windows/CurrentVersion/Uninstall/Qh1.dll" DisplayName Qh1
echo c | "$D/qh1/qh1uninst" -u >"$WORK/out" 2>&1
check "cancelled: record kept" test -f "$QKEY/install/.values"
check "cancelled: file kept" test -f "$D/qh1/qh1.dll"
check "dialog text shown" grep -q 'Are you ready to uninstall ?' "$WORK/out"
echo o | "$D/qh1/qh1uninst" -u >"$WORK/out" 2>&1
check "qh1uninst exit code" test $? -eq 0
check "listed file removed" test ! -e "$D/qh1/qh1.dll"
check "user record removed (the key is matched without regard to case)" test ! -e "$QKEY/install"
check "uninstall entry removed" test ! -e "$QH_REGISTRY_DIR/HKLM/Software/Microsoft/Windows/CurrentVersion/Uninstall/Qh1.dll"
check "successful run is silent after the dialog" test "$(grep -c . "$WORK/out")" -le 3
echo o | "$QH1" -u >"$WORK/out" 2>&1
check "no record: exit code 1" test $? -eq 1
check "no record: message" grep -q 'Cannot open HKCU|HKLM' "$WORK/out"

[ $failures -eq 0 ] && echo "posix end-to-end: ok"
exit $((failures > 0))
