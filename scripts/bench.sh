#!/usr/bin/env bash
# `make bench`: builds a release tree with the benchmarks (build/bench, or
# $BUILD_DIR), runs every benchmark program headless and prints one table of
# the results against their targets (benchmarks/targets.tsv).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR="${BUILD_DIR:-build/bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_TESTS=OFF -DVQ_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-3}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VQ_NO_MESSAGEBOX=1
out="$BUILD_DIR/bench-results"
rm -rf "$out"
mkdir -p "$out"
status=0
for program in "$BUILD_DIR"/benchmarks/*_benchmark; do
  name=$(basename "$program")
  echo "running $name" >&2
  # One core for the programs whose targets say so (as their own scripts run them).
  pin=()
  case "$name" in
    bmt_tools_benchmark|battle_benchmark|vq3_battle_benchmark|bone_model_benchmark) pin=(taskset -c 0) ;;
  esac
  # The software rasteriser on one thread, but for the frame pacing and the
  # soak run, which run the game as it runs (its rasteriser threads included).
  threads=(env LP_NUM_THREADS=0)
  case "$name" in frame_pacing_benchmark|vq3_frame_pacing_benchmark|vq3_soak_benchmark) threads=() ;; esac
  # The soak run takes VQ_SOAK_MINUTES (30 unless set) of the game's time.
  if [ "$name" = vq3_soak_benchmark ]; then
    echo "  (${VQ_SOAK_MINUTES:-30} minutes; VQ_SOAK_MINUTES shortens it)" >&2
  fi
  if ! "${threads[@]}" "${pin[@]}" "$program" --benchmark_format=json --benchmark_out="$out/$name.json" \
       --benchmark_out_format=json >/dev/null; then
    echo "$name failed" >&2
    status=1
  fi
done
python3 scripts/bench_table.py benchmarks/targets.tsv "$out"/*.json
exit $status
