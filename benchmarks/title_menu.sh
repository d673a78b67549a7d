#!/usr/bin/env bash
# Start-up time, title menu frame cost and peak memory of virelquand4 on the
# demo data, headless. Builds a release tree first (build/bench, or $BUILD_DIR).
# usage: benchmarks/title_menu.sh [google benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR="${BUILD_DIR:-build/bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_TESTS=OFF -DVQ_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-3}" --target title_menu_benchmark
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VQ_NO_MESSAGEBOX=1
exec "$BUILD_DIR"/benchmarks/title_menu_benchmark "$@"
