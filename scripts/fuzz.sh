#!/usr/bin/env bash
# Runs every fuzzer of a VQ_FUZZ build for a bounded time, a few at a time.
#   scripts/fuzz.sh <build folder> <seconds per target> <targets at once> [target...]
# Each fuzzer starts from the writers' seeds and the saved corpus
# (tests/fuzz/corpus/<target>); what it finds new goes to <build>/corpus/<target>,
# faults to <build>/artifacts/<target>/. `make fuzz-merge` folds new coverage
# into the saved corpus.
set -euo pipefail
build=$(realpath "$1")
seconds=$2
jobs=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/tests/fuzz/*_fuzz.cpp; do
    n=$(basename "$f" _fuzz.cpp)
    targets+=("$n")
  done
fi

rm -rf "$build/seeds"
"$build/tests/fuzz/fuzz_seeds" "$build/seeds"

run_one() {
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$build/logs" "$root/tests/fuzz/corpus/$t" "$build/seeds/$t"
  local dict=()
  [ -f "$root/tests/fuzz/dicts/$t.dict" ] && dict=(-dict="$root/tests/fuzz/dicts/$t.dict")
  if "$build/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" "${dict[@]}" \
       "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" "$build/seeds/$t" >"$build/logs/$t.log" 2>&1; then
    echo "$t: $(grep -m1 'stat::number_of_executed_units' "$build/logs/$t.log" | awk '{print $2}') runs, no fault"
  else
    echo "$t: FAULT, see $build/logs/$t.log and $build/artifacts/$t/"
    return 1
  fi
}
# A small quarantine reuses freed memory sooner: far fewer page faults per run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export -f run_one
export build seconds root
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
