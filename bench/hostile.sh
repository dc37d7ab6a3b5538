#!/usr/bin/env bash
# The hostile-input table: time, peak memory and exit status of qhdec on archives built to
# be expensive, and of qhpack on inputs that are not regular files. Prints figures only;
# it checks nothing. Every run has a time limit, and the runs that could take all memory
# an address-space limit as well.
#   bench/hostile.sh [BUILD_DIR]    (default build/host-release; run.sh calls it last)
# Environment: BENCH_HOSTILE_TIMEOUT (seconds per run, default 120),
# BENCH_HOSTILE_LIMIT_MB (address-space limit of the guarded runs, default 4096).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/host-release}" && pwd)
QHPACK=$BUILD/qhpack/qhpack
QHDEC=$BUILD/qhdec/qhdec
LIMIT_S=${BENCH_HOSTILE_TIMEOUT:-120}
LIMIT_MB=${BENCH_HOSTILE_LIMIT_MB:-4096}
WORK=$ROOT/build/bench-hostile
for tool in python3 timeout mkfifo /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing"; exit 1; }
done

rm -rf "$WORK"
mkdir -p "$WORK/tree"
python3 "$ROOT/bench/hostile_archives.py" "$WORK"
echo "some text" >"$WORK/tree/a.txt"
mkfifo "$WORK/tree/fifo"
ARCHIVES=$(cd "$WORK" && for f in *.qh1; do printf '%s %s B, ' "$f" "$(stat -c %s "$f")"; done)

# row CASE SECONDS MEMORY_MB OUTPUT CMD...: runs CMD under `timeout SECONDS` (and, when
# MEMORY_MB is not 0, `ulimit -v`), its output to OUTPUT, and prints one row of the table.
row() {
  local label=$1 seconds=$2 memory=$3 output=$4; shift 4
  local figures=$WORK/time.out status
  (
    [ "$memory" -gt 0 ] && ulimit -v $((memory * 1024))
    exec /usr/bin/time -f '%e %M' -o "$figures" timeout -k 5 "$seconds" "$@" >"$output" 2>&1 </dev/null
  ) && status=0 || status=$?
  local wall kb
  read -r wall kb < <(tail -1 "$figures")
  local outcome
  case $status in
    124) outcome="stopped by the time limit ($seconds s)" ;;
    134) outcome="aborted (SIGABRT)" ;;
    137) outcome="killed (SIGKILL)" ;;
    *)
      if [ "$output" = /dev/null ]; then outcome="-"
      else
        # The message code when qhdec reported one, else the last line of the output.
        outcome=$(grep -o -E '(Message|Information)\([0-9]+\)' "$output" | tail -1 || true)
        [ -n "$outcome" ] || outcome=$(tr '\r' '\n' <"$output" | grep -v '^ *$' | tail -1 | cut -c1-60)
      fi ;;
  esac
  printf '%-36s %6s %9s %10s  %s\n' "$label" "$status" "$wall" "$((kb / 1024))" "$outcome"
}

printf '\n== hostile inputs (limits: %s s per run; %s MB address space where marked [as])\n' "$LIMIT_S" "$LIMIT_MB"
printf '%-36s %6s %9s %10s  %s\n' case status seconds peak-MB outcome
row "qhdec -t, directory promised 2 GB" "$LIMIT_S" 0 "$WORK/out1" "$QHDEC" -t "$WORK/huge-directory.qh1"
row "qhdec -t, 450 MB directory (50M)" "$LIMIT_S" 0 "$WORK/out2" "$QHDEC" -t "$WORK/many-entries.qh1"
row "  the same under 1 GB [as]" "$LIMIT_S" 1024 "$WORK/out3" "$QHDEC" -t "$WORK/many-entries.qh1"
row "qhdec -l >/dev/null, the same" "$LIMIT_S" 0 /dev/null "$QHDEC" -l "$WORK/many-entries.qh1"
row "qhdec -t, entry promised 2 GB" "$LIMIT_S" 0 "$WORK/out5" "$QHDEC" -t "$WORK/huge-entry.qh1"
row "qhpack, a FIFO in the tree" 20 0 "$WORK/out6" "$QHPACK" "$WORK/fifo.qh1" "$WORK/tree"
row "qhpack, /dev/zero as input [as]" "$LIMIT_S" "$LIMIT_MB" "$WORK/out7" "$QHPACK" "$WORK/zero.qh1" /dev/zero
row "qhpack -s/dev/zero [as]" "$LIMIT_S" "$LIMIT_MB" "$WORK/out8" "$QHPACK" -s/dev/zero "$WORK/stub.qh1" "$WORK/tree/a.txt"
echo "(archives made by bench/hostile_archives.py: ${ARCHIVES%, })"
