#!/usr/bin/env bash
# Speed, memory and size figures of qhdec and qhpack against gzip, zstd and xz, on a
# corpus gathered from files of this machine. Prints figures only; it checks nothing.
#   bench/run.sh [BUILD_DIR] [hostile]   (BUILD_DIR: a host-release build, default
#   build/host-release; with `hostile`, only the hostile-input table of bench/hostile.sh)
# Environment: BENCH_RUNS (timed runs per case, default 5), BENCH_TEXT_MB (50),
# BENCH_BIN_MB (20), BENCH_SMALL_COUNT (10000), BENCH_SMALL_SIZE (bytes each, 1024).
# The corpus and the packed files stay in build/bench-corpus for later runs.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/host-release}" 2>/dev/null && pwd || echo "${1:-$ROOT/build/host-release}")
RUNS=${BENCH_RUNS:-5}
TEXT_MB=${BENCH_TEXT_MB:-50}
BIN_MB=${BENCH_BIN_MB:-20}
SMALL_COUNT=${BENCH_SMALL_COUNT:-10000}
SMALL_SIZE=${BENCH_SMALL_SIZE:-1024}
WORK=${BENCH_WORK:-$ROOT/build/bench-corpus}
QHPACK=$BUILD/qhpack/qhpack
QHDEC=$BUILD/qhdec/qhdec

if [ ! -x "$QHPACK" ] || [ ! -x "$QHDEC" ]; then
  (cd "$ROOT" && cmake --preset host-release -B "$BUILD" >/dev/null && cmake --build "$BUILD" --target qhpack qhdec -j 2)
fi
if [ "${2:-}" = hostile ]; then exec "$ROOT/bench/hostile.sh" "$BUILD"; fi
for tool in gzip zstd xz valgrind /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing"; exit 1; }
done

log() { printf '\n== %s\n' "$*"; }

# ---------------------------------------------------------------- corpus
# fill_from LIST FOLDER LIMIT_BYTES DECOMPRESS: copies the listed files (decompressed
# when DECOMPRESS is 1) as numbered entries until LIMIT_BYTES are gathered.
fill_from() {
  local list=$1 folder=$2 limit=$3 decompress=$4 total=0 n=0 f out size
  mkdir -p "$folder"
  while IFS= read -r f; do
    out=$folder/$(printf '%05d' $n)
    if [ "$decompress" = 1 ]; then gzip -dc "$f" >"$out" 2>/dev/null || { rm -f "$out"; continue; }
    else cp "$f" "$out" 2>/dev/null || continue; fi
    size=$(stat -c %s "$out")
    if [ "$size" -eq 0 ]; then rm -f "$out"; continue; fi
    total=$((total + size)); n=$((n + 1))
    if [ $total -ge "$limit" ]; then break; fi
  done <"$list"
  return 0
}

make_corpus() {
  rm -rf "$WORK"
  mkdir -p "$WORK"
  log "gathering the corpus in $WORK"
  # Text: changelogs and manual pages, decompressed, in a fixed order.
  find /usr/share/doc /usr/share/man -type f -name '*.gz' | LC_ALL=C sort >"$WORK/text.list"
  fill_from "$WORK/text.list" "$WORK/text" $((TEXT_MB << 20)) 1
  # Binaries: programs, libraries of them excluded, in a fixed order.
  find /usr/bin -maxdepth 1 -type f -size +8k | LC_ALL=C sort >"$WORK/bin.list"
  fill_from "$WORK/bin.list" "$WORK/bin" $((BIN_MB << 20)) 0
  # Many small entries of equal size cut from the text, and the same bytes as one entry.
  mkdir -p "$WORK/small" "$WORK/single"
  (cat "$WORK"/text/* || true) | head -c $((SMALL_COUNT * SMALL_SIZE)) >"$WORK/single/all"
  (cd "$WORK/small" && split -a 5 -d -b "$SMALL_SIZE" "$WORK/single/all" e)
  rm -f "$WORK"/*.list
}

CASES=(text bin small single)
if [ ! -f "$WORK/.complete" ]; then
  make_corpus
  touch "$WORK/.complete"
fi

bytes_of() { cat "$WORK/$1"/* | wc -c; }
largest_of() { find "$WORK/$1" -type f -printf '%s\n' | sort -n | tail -1; }
mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

# ---------------------------------------------------------------- packing
# Seconds (wall, user+system) of one command, stdout to /dev/null.
timed() {  # timed CMD... -> "wall cpu"
  local t
  t=$( { TIMEFORMAT='%3R %3U %3S'; time "$@" >/dev/null 2>&1 </dev/null; } 2>&1 | tail -1)
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.3f %.3f\n", a[1], a[2] + a[3] }'
}

log "packing (one run each; writer speed is qhpack's)"
printf '%-7s %6s %10s %10s %12s %12s %12s %12s %10s\n' case entries bytes largest qhpack gzip-9 xz-9 zstd-19 "qhpack MB/s"
declare -A RAW PACKSPEED
for c in "${CASES[@]}"; do
  RAW[$c]=$(bytes_of "$c")
  # Packed again when qhpack is newer than the archive: a changed writer changes the figures.
  if [ ! -f "$WORK/$c.qh1" ] || [ ! -f "$WORK/$c.cat.xz" ] || [ "$QHPACK" -nt "$WORK/$c.qh1" ]; then
    cat "$WORK/$c"/* >"$WORK/$c.cat"
    rm -f "$WORK/$c.qh1"
    read -r wall cpu < <(cd "$WORK/$c" && timed "$QHPACK" "$WORK/$c.qh1" .)
    echo "$wall $cpu" >"$WORK/$c.packtime"
    gzip -9 -c "$WORK/$c.cat" >"$WORK/$c.cat.gz"
    zstd -q -19 -T1 -f "$WORK/$c.cat" -o "$WORK/$c.cat.zst"
    xz -9 -T1 -c "$WORK/$c.cat" >"$WORK/$c.cat.xz"
  fi
  read -r wall cpu <"$WORK/$c.packtime"
  PACKSPEED[$c]=$(awk -v b="${RAW[$c]}" -v t="$cpu" 'BEGIN { printf "%.2f", (t > 0 ? b / 1048576 / t : 0) }')
  printf '%-7s %6s %10s %10s %12s %12s %12s %12s %10s\n' "$c" "$(ls "$WORK/$c" | wc -l)" "${RAW[$c]}" "$(largest_of "$c")" \
    "$(stat -c %s "$WORK/$c.qh1")" "$(stat -c %s "$WORK/$c.cat.gz")" "$(stat -c %s "$WORK/$c.cat.xz")" \
    "$(stat -c %s "$WORK/$c.cat.zst")" "${PACKSPEED[$c]}"
done
for c in text bin; do
  awk -v q="$(stat -c %s "$WORK/$c.qh1")" -v g="$(stat -c %s "$WORK/$c.cat.gz")" -v n="$c" \
    'BEGIN { printf "%s: qhpack size / gzip -9 size = %.3f\n", n, q / g }'
done

# ---------------------------------------------------------------- decoding speed
# Median of RUNS runs; figures in MB/s of decoded bytes, from wall and from CPU time.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
measure() {  # measure CASE LABEL CMD... -> prints a row, sets LAST_WALL LAST_CPU (median seconds)
  local c=$1 label=$2; shift 2
  local walls=() cpus=() i wall cpu
  for ((i = 0; i < RUNS; i++)); do
    read -r wall cpu < <(timed "$@")
    walls+=("$wall"); cpus+=("$cpu")
  done
  LAST_WALL=$(printf '%s\n' "${walls[@]}" | median)
  LAST_CPU=$(printf '%s\n' "${cpus[@]}" | median)
  awk -v c="$c" -v l="$label" -v b="${RAW[$c]}" -v w="$LAST_WALL" -v u="$LAST_CPU" \
    'BEGIN { printf "%-7s %-14s %9.3f %9.3f %10.1f %10.1f\n", c, l, w, u, (w > 0 ? b / 1048576 / w : 0), (u > 0 ? b / 1048576 / u : 0) }'
}

log "decoding without writing: median of $RUNS runs (the machine may be shared: CPU-time figures are steadier than wall)"
printf '%-7s %-14s %9s %9s %10s %10s\n' case decoder wall-s cpu-s "MB/s wall" "MB/s cpu"
declare -A QW QC GW GC ZW ZC
for c in text bin; do
  measure "$c" "qhdec -t" "$QHDEC" -t "$WORK/$c.qh1"; QW[$c]=$LAST_WALL; QC[$c]=$LAST_CPU
  measure "$c" "gzip -dc" gzip -dc "$WORK/$c.cat.gz"; GW[$c]=$LAST_WALL; GC[$c]=$LAST_CPU
  measure "$c" "zstd -dc" zstd -dc "$WORK/$c.cat.zst"; ZW[$c]=$LAST_WALL; ZC[$c]=$LAST_CPU
done
echo
echo "throughput ratios (qhdec speed / other speed; target against gzip: at least 2)"
for c in text bin; do
  awk -v c="$c" -v q="${QW[$c]}" -v g="${GW[$c]}" -v z="${ZW[$c]}" -v qc="${QC[$c]}" -v gc="${GC[$c]}" -v zc="${ZC[$c]}" \
    'BEGIN { printf "%-5s qhdec/gzip %.2f (cpu %.2f)   qhdec/zstd %.2f (cpu %.2f)\n", c, g / q, gc / qc, z / q, zc / qc }'
done

# ---------------------------------------------------------------- many entries
log "$SMALL_COUNT entries of $SMALL_SIZE bytes against one entry of the same bytes (target: at most 1.5x)"
printf '%-7s %-14s %9s %9s %10s %10s\n' case decoder wall-s cpu-s "MB/s wall" "MB/s cpu"
measure small "qhdec -t" "$QHDEC" -t "$WORK/small.qh1"; SW=$LAST_WALL; SC=$LAST_CPU
measure single "qhdec -t" "$QHDEC" -t "$WORK/single.qh1"; OW=$LAST_WALL; OC=$LAST_CPU
awk -v a="$SW" -v b="$OW" -v ac="$SC" -v bc="$OC" 'BEGIN { printf "many/one time: %.2f (cpu %.2f)\n", a / b, ac / bc }'
# Every entry is a block with a fresh match history, so small entries compress worse and
# the decoder has more codes to read for the same bytes: the compressed sizes show how much.
awk -v a="$(stat -c %s "$WORK/small.qh1")" -v b="$(stat -c %s "$WORK/single.qh1")" \
  'BEGIN { printf "many/one compressed input: %.2f (%d against %d bytes)\n", a / b, a, b }'

# ---------------------------------------------------------------- peak memory
log "peak memory of qhdec -t (maximum resident set; target: largest entry + 4 MB)"
printf '%-7s %12s %12s %12s %8s\n' case largest-B peak-KB target-KB within
for c in "${CASES[@]}"; do
  peak=$(/usr/bin/time -v "$QHDEC" -t "$WORK/$c.qh1" 2>&1 >/dev/null </dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
  largest=$(largest_of "$c")
  target=$(( (largest + 1023) / 1024 + 4096 ))
  printf '%-7s %12s %12s %12s %8s\n' "$c" "$largest" "$peak" "$target" "$([ "$peak" -le "$target" ] && echo yes || echo no)"
done

# ---------------------------------------------------------------- instructions
# Callgrind counts are independent of the machine's load. A sample keeps the run short.
log "instructions per decoded byte (valgrind --tool=callgrind, samples of the corpus)"
sample() {  # sample CASE MB: first entries of CASE up to MB, packed the same three ways
  local c=$1 limit=$(($2 << 20)) total=0 f s
  local dir=$WORK/sample-$c
  if [ ! -f "$dir.qh1" ] || [ "$QHPACK" -nt "$dir.qh1" ]; then
    rm -rf "$dir"; mkdir -p "$dir"
    for f in "$WORK/$c"/*; do
      s=$(stat -c %s "$f"); cp "$f" "$dir/"; total=$((total + s))
      if [ $total -ge $limit ]; then break; fi
    done
    cat "$dir"/* >"$dir.cat"
    (cd "$dir" && "$QHPACK" "$dir.qh1" . >/dev/null)
    gzip -9 -c "$dir.cat" >"$dir.cat.gz"
    zstd -q -19 -T1 -f "$dir.cat" -o "$dir.cat.zst"
  fi
}
instructions() {  # instructions CMD... -> total instructions executed
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null </dev/null |
    sed -n 's/.*Collected : *//p' | tail -1
}
printf '%-12s %10s %14s %14s %14s %8s %8s %8s\n' sample bytes qhdec-Ir gzip-Ir zstd-Ir "qhdec/B" "gzip/B" "zstd/B"
for c in text bin; do
  sample "$c" $([ "$c" = text ] && echo 8 || echo 4)
  dir=$WORK/sample-$c
  n=$(stat -c %s "$dir.cat")
  q=$(instructions "$QHDEC" -t "$dir.qh1")
  g=$(instructions gzip -dc "$dir.cat.gz")
  z=$(instructions zstd -dc "$dir.cat.zst")
  awk -v c="sample-$c" -v n="$n" -v q="$q" -v g="$g" -v z="$z" \
    'BEGIN { printf "%-12s %10d %14d %14d %14d %8.1f %8.1f %8.1f\n", c, n, q, g, z, q / n, g / n, z / n }'
done

# ---------------------------------------------------------------- hostile inputs
"$ROOT/bench/hostile.sh" "$BUILD"

echo
echo "bench: done ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
