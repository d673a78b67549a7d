// The earlier edition's battle on its demo data, headless, in this process:
// - Vq3BattleLogicStep: one logic step of a fight (two fighters sparring with
//   their attacks and effects, no drawing). Target: under 33 us.
// - Vq3BattleFrameDraw: one drawn battle frame at 640 x 480 (clear, stage,
//   fighters, effects, present). Target: under 8 ms.
// - peak_rss_mb: the process's peak resident memory once the battle has run.
//   Target: under 200 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "tests/support/vq3_battle_runner.h"

namespace {

using vq3::CModeBattle;
using vq3::test::Vq3BattleRunner;

// A battle in its fight, ready to be stepped.
bool StartFight(Vq3BattleRunner& runner, int* step) {
  if (!runner.ok() || runner.Start(vq3::test::Vq3BattleSetup{}) != S_OK) return false;
  for (*step = 0; runner.battle().GetPhase() != CModeBattle::kFight && *step < 2000; ++*step) {
    WORD words[2] = {0, 0};
    vq3::test::Vq3SparringInputs(*step, words, &runner.battle());
    if (runner.Step(words[0], words[1]) != S_OK) return false;
  }
  return runner.battle().GetPhase() == CModeBattle::kFight;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Vq3BattleLogicStep(benchmark::State& state) {
  Vq3BattleRunner runner;
  int step = 0;
  if (!StartFight(runner, &step)) {
    state.SkipWithError("the battle could not be started");
    return;
  }
  for (auto _ : state) {
    WORD words[2] = {0, 0};
    vq3::test::Vq3SparringInputs(step++, words, &runner.battle());
    if (runner.Step(words[0], words[1]) != S_OK) {
      // A finished or failed battle starts again outside the timing.
      state.PauseTiming();
      if (!StartFight(runner, &step)) state.SkipWithError("the battle could not be restarted");
      state.ResumeTiming();
    }
  }
  state.counters["target_us"] = 33.0;
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(Vq3BattleLogicStep)->Unit(benchmark::kMicrosecond);

void Vq3BattleFrameDraw(benchmark::State& state) {
  Vq3BattleRunner runner;
  int step = 0;
  if (!StartFight(runner, &step)) {
    state.SkipWithError("the battle could not be started");
    return;
  }
  IDirect3DDevice8* device = runner.environment().GetDevice();
  for (auto _ : state) {
    state.PauseTiming();
    WORD words[2] = {0, 0};
    vq3::test::Vq3SparringInputs(step++, words, &runner.battle());
    if (runner.Step(words[0], words[1]) != S_OK && !StartFight(runner, &step))
      state.SkipWithError("the battle could not be restarted");
    state.ResumeTiming();
    device->BeginScene();
    runner.battle().Draw();
    runner.battle().DrawFps(60);
    runner.battle().DrawMenu();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  state.counters["target_ms"] = 8.0;
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["target_rss_mb"] = 200.0;
}
BENCHMARK(Vq3BattleFrameDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
