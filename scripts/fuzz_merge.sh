#!/usr/bin/env bash
# Folds what `make fuzz` found into the saved corpus of each target, keeping
# only the inputs that reach code the saved corpus does not.
#   scripts/fuzz_merge.sh <build folder> [target...]
set -euo pipefail
build=$(realpath "$1")
shift
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" _fuzz.cpp)"); done
fi
for t in "${targets[@]}"; do
  mkdir -p "$root/tests/fuzz/corpus/$t" "$build/corpus/$t" "$build/seeds/$t" "$build/logs"
  "$build/tests/fuzz/${t}_fuzzer" -merge=1 -close_fd_mask=3 "$root/tests/fuzz/corpus/$t" \
    "$build/seeds/$t" "$build/corpus/$t" >"$build/logs/$t.merge.log" 2>&1
  echo "$t: $(ls "$root/tests/fuzz/corpus/$t" | wc -l) inputs saved"
done
