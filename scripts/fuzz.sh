#!/usr/bin/env bash
# Builds the fuzz targets (clang, -DQUARLO_FUZZ=ON) and runs them side by
# side, each for the same number of seconds, from a copy of its seed corpus.
#
#   scripts/fuzz.sh [seconds] [target...]     (default: 20 seconds, every target)
#
# Each target works in <build>/fuzz-work/<target>/ (emptied first): corpus/
# the seeds and every input it found new, findings/ what broke it (crash-*,
# leak-*, timeout-*, oom-*), log the fuzzer's output. The seed corpora in
# tests/fuzz/corpus/ are never written to. Fails on any finding and names
# each reproducer.
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_FLAGS (more
# libFuzzer flags, e.g. "-fork=8" to use eight cores for one target).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${1:-20}
[ $# -gt 0 ] && shift

"$here/scripts/deps.sh" fuzz
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQUARLO_FUZZ=ON -DQUARLO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_all

if [ $# -gt 0 ]; then targets=("$@"); else mapfile -t targets <"$build/tests/fuzz/fuzz_targets.txt"; fi
work=$build/fuzz-work
for t in "${targets[@]}"; do
  [ -x "$build/tests/fuzz/$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
  rm -rf "${work:?}/$t"
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  cp "$here/tests/fuzz/corpus/$t/"* "$work/$t/corpus/"
done

# A leak is a finding like a crash; an input that takes 10 seconds is a hang.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for t in "${targets[@]}"; do
  # shellcheck disable=SC2086
  "$build/tests/fuzz/$t" "$work/$t/corpus" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$t/findings/" ${FUZZ_FLAGS:-} >"$work/$t/log" 2>&1 &
  pids+=($!)
done

failed=0
for k in "${!targets[@]}"; do
  t=${targets[$k]}
  rc=0
  wait "${pids[$k]}" || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log" | tail -n 1)
  findings=$(find "$work/$t/findings" -type f | sort)
  if [ "$rc" -eq 0 ] && [ -z "$findings" ]; then
    printf '%-22s %12s runs in %ss\n' "$t" "${runs:-?}" "$seconds"
    continue
  fi
  failed=1
  echo "FAILED: $t (exit $rc)" >&2
  grep -E '^property failed|ERROR: |runtime error:' "$work/$t/log" | head -n 5 >&2 || true
  echo "its log, $work/$t/log, ends:" >&2
  tail -n 25 "$work/$t/log" >&2
  for f in $findings; do
    echo "reproducer: $f  (run again: $build/tests/fuzz/$t $f)" >&2
  done
done
exit $failed
