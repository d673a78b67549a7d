#!/usr/bin/env bash
# Runs the tests that play our programs (the scripted, smoke, story, network
# and tool runs) pinned to a few cores beside a CPU-heavy load on the same
# cores, each up to ROUNDS times until it fails: a run that counts on the
# machine's speed fails here. After `make test` (the tree is built).
#
#   scripts/loaded_runs.sh                     # cores 0,1, 3 rounds, 2 busy loops
#   CORES=2,3 ROUNDS=2 LOAD=4 scripts/loaded_runs.sh
#   LOAD=0 scripts/loaded_runs.sh              # the same without the load
#   RUNS='vq3_game_mode_runs' scripts/loaded_runs.sh   # some of them
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tree=${TREE:-build/test}
cores=${CORES:-0,1}
rounds=${ROUNDS:-3}
load=${LOAD:-2}
runs=${RUNS:-'_run$|_runs$|_run\.|SmokeRunTest|NetMatchRun|PlayRunTest|netpilot_match|programs_run'}
jobs=$(($(tr ',' '\n' <<<"$cores" | wc -l)))

busy=()
stop_load() { for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_load EXIT
for _ in $(seq 1 "$load"); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy+=($!)
done
echo "cores $cores, $load busy loops on them, up to $rounds rounds of each run"

cd "$tree"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VQ_NO_MESSAGEBOX=1 \
  ASAN_OPTIONS=fast_unwind_on_malloc=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
  taskset -c "$cores" ctest -R "$runs" -j "$jobs" --repeat until-fail:"$rounds" --output-on-failure --timeout 900
