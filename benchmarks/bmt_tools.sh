#!/usr/bin/env bash
# bmtmake and bmtconv on a 2048 x 2048 picture of 60,000 distinct colours,
# headless, pinned to one core. Builds a release tree first (build/bench, or
# $BUILD_DIR). usage: benchmarks/bmt_tools.sh [google benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR="${BUILD_DIR:-build/bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_TESTS=OFF -DVQ_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-3}" --target bmt_tools_benchmark
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VQ_NO_MESSAGEBOX=1 LP_NUM_THREADS=0
exec taskset -c 0 "$BUILD_DIR"/benchmarks/bmt_tools_benchmark "$@"
