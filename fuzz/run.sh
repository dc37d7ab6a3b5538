#!/usr/bin/env bash
# Builds the fuzzing configuration (build/fuzz) and runs each libFuzzer target for
# SECONDS, starting from its seed corpus in fuzz/corpus/ and the inputs it found before
# (build/fuzz/corpus/<target>). Fails when any target finds a crash, leak or hang; the
# input is then in build/fuzz/artifacts/<target>/.
#   fuzz/run.sh SECONDS [TARGET...]     (default: every target; FUZZ_JOBS: build jobs, 2)
set -uo pipefail
SECONDS_EACH=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build/fuzz
ALL=(fuzz_archive_test fuzz_archive_test_password fuzz_archive_list fuzz_split_command_line
     fuzz_zip_command fuzz_unzip_command fuzz_response_file)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")

seeds_of() {
  case "$1" in
    fuzz_archive_*) echo archive ;;
    *) echo "${1#fuzz_}" ;;
  esac
}

if [ ! -f "$BUILD/build.ninja" ]; then
  (cd "$ROOT" && cmake --preset fuzz >"$ROOT/build/fuzz.configure.log" 2>&1) ||
    { cat "$ROOT/build/fuzz.configure.log"; exit 1; }
fi
# One build at a time: runs started side by side share the build folder.
mkdir -p "$ROOT/build"
(flock 9 && cmake --build "$BUILD" --target fuzz_all -j "${FUZZ_JOBS:-2}") 9>"$ROOT/build/fuzz.build.lock" || exit 1

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
failed=()
printf '%-28s %8s %12s %8s %8s %8s  %s\n' target seconds executions exec/s cov ft result
for t in "${TARGETS[@]}"; do
  bin=$BUILD/fuzz/$t
  if [ ! -x "$bin" ]; then
    printf '%-28s not built (its module is missing)\n' "$t"
    continue
  fi
  work=$BUILD/corpus/$t
  artifacts=$BUILD/artifacts/$t/
  log=$BUILD/logs/$t.log
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  # -timeout: one input taking longer is a hang. The outer timeout is a last resort.
  # Memory: archives are fuzzed whatever they promise (see fuzz/support/memory_cap.h);
  # the engine fails softly above 64 MB per allocation, so one allocation of 128 MB or
  # more bypassed it and is a failure, and a whole run may touch one 2 GB entry.
  timeout --kill-after=30 $((SECONDS_EACH + 300)) "$bin" -max_total_time="$SECONDS_EACH" -timeout=20 \
    -rss_limit_mb=3072 -malloc_limit_mb=128 -print_final_stats=1 -artifact_prefix="$artifacts" \
    "$work" "$ROOT/fuzz/corpus/$(seeds_of "$t")" >"$log" 2>&1
  rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  result=ok
  if [ $rc -ne 0 ]; then
    result="FAILED (exit $rc; log $log)"
    failed+=("$t")
  fi
  printf '%-28s %8s %12s %8s %8s %8s  %s\n' "$t" "$SECONDS_EACH" "${execs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$result"
  if [ $rc -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|contract broken|Test unit written|#[0-9]+ 0x' "$log" | head -25
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]}"
  exit 1
fi
