// The earlier edition's battle on its demo data, headless, in this process:
// - Vq3BattleLogicStep: one logic step of a fight (two fighters sparring with
//   their attacks and effects, no drawing). Target: under 33 us.
// - Vq3BattleFrameDraw: one drawn battle frame at 640 x 480 (clear, stage,
//   fighters, effects, present), the mean of the fight's first 600 frames,
//   which take in its first hit sparks. The frame before them is drawn
//   untimed: the first frame links the programs and has the renderer build
//   its code for them (40 to 60 ms once), which is no frame's cost.
//   Target: under 8 ms.
// - peak_rss_mb: the process's peak resident memory once the battle has run.
//   Target: under 200 MB.
// - Vq3LayerFrame: the busiest frame of the fight's first 600 steps (the most
//   draws: fighters, hit sparks, status display) drawn again and again through
//   the Direct3D 8 layer, the battle held still. Each iteration also draws the
//   same frame's GL work, captured from the layer, straight on GL on a context
//   of its own (bench::GlFrameReplay); raw_gl_ms is that frame's median time
//   and layer_ratio the layer's median over it (target: under 1.1). Both
//   paths must give the same pixels before anything is timed.
//   VQ3_HELD_FRAME_PNG=<file> writes the held frame as a picture.
// - Vq3RawGlFrame: the replayed frame alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/gl_frame_replay.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "platform/gl/gl_device.h"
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

// One battle frame as the game's loop draws it, presented or not.
void DrawFrame(Vq3BattleRunner& runner, bool present) {
  IDirect3DDevice8* device = runner.environment().GetDevice();
  device->BeginScene();
  runner.battle().Draw();
  runner.battle().DrawFps(60);
  runner.battle().DrawMenu();
  device->EndScene();
  if (present) device->Present(nullptr, nullptr, nullptr, nullptr);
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
  DrawFrame(runner, true);
  for (auto _ : state) {
    state.PauseTiming();
    WORD words[2] = {0, 0};
    vq3::test::Vq3SparringInputs(step++, words, &runner.battle());
    if (runner.Step(words[0], words[1]) != S_OK && !StartFight(runner, &step))
      state.SkipWithError("the battle could not be restarted");
    state.ResumeTiming();
    DrawFrame(runner, true);
  }
  state.counters["target_ms"] = 8.0;
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["target_rss_mb"] = 200.0;
}
BENCHMARK(Vq3BattleFrameDraw)->Unit(benchmark::kMillisecond)->Iterations(600);

constexpr int kSearchSteps = 600;
using Clock = std::chrono::steady_clock;

gl::Device& CoreOf(Vq3BattleRunner& runner) {
  return *platform::d3d8::CoreOf(runner.environment().GetDevice());
}

std::vector<std::uint32_t> LayerPixels(Vq3BattleRunner& runner) {
  gl::Device& core = CoreOf(runner);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(core.backBuffer().width) * core.backBuffer().height);
  core.ReadPixels(gl::Rect{0, 0, core.backBuffer().width, core.backBuffer().height}, pixels.data());
  return pixels;
}

// One battle frame held still, its GL work captured and ready to replay.
struct HeldFrame {
  Vq3BattleRunner runner;
  gl::FrameCapture capture;
  bench::GlFrameReplay replay;
  int step = 0;
  std::uint64_t draws = 0;
};

// Finds the step of the fight's first steps whose frame has the most draws,
// plays the fight again to it (the battle is deterministic), captures its
// frame and checks the replay against it pixel for pixel.
std::unique_ptr<HeldFrame> HoldBusiestFrame(std::string* error) {
  auto held = std::make_unique<HeldFrame>();
  Vq3BattleRunner& runner = held->runner;
  int step = 0;
  if (!StartFight(runner, &step)) {
    *error = "the battle could not be started";
    return nullptr;
  }
  const int fightStart = step;
  int busiest = step;
  for (int i = 0; i < kSearchSteps; ++i, ++step) {
    WORD words[2] = {0, 0};
    vq3::test::Vq3SparringInputs(step, words, &runner.battle());
    if (runner.Step(words[0], words[1]) != S_OK) break;
    const std::uint64_t before = CoreOf(runner).drawCalls();
    DrawFrame(runner, false);
    const std::uint64_t draws = CoreOf(runner).drawCalls() - before;
    if (draws > held->draws) {
      held->draws = draws;
      busiest = step;
    }
  }
  if (!StartFight(runner, &step) || step != fightStart) {
    *error = "the battle could not be started again";
    return nullptr;
  }
  for (; step <= busiest; ++step) {
    WORD words[2] = {0, 0};
    vq3::test::Vq3SparringInputs(step, words, &runner.battle());
    runner.Step(words[0], words[1]);
    DrawFrame(runner, false);
  }
  held->step = busiest;
  // Programs linked and textures made by earlier frames; then the capture.
  DrawFrame(runner, true);
  const std::vector<std::uint32_t> before = LayerPixels(runner);
  CoreOf(runner).SetCapture(&held->capture);
  DrawFrame(runner, true);
  CoreOf(runner).SetCapture(nullptr);
  const std::vector<std::uint32_t> layer = LayerPixels(runner);
  if (const char* png = std::getenv("VQ3_HELD_FRAME_PNG")) CoreOf(runner).WritePng(png);
  if (layer != before) {
    *error = "the held battle frame changes from one drawing to the next";
    return nullptr;
  }
  if (!held->replay.Open(held->capture, error)) return nullptr;
  for (int i = 0; i < 2; ++i) held->replay.Frame();
  const std::vector<std::uint32_t> raw = held->replay.Pixels();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < layer.size() && i < raw.size(); ++i)
    if ((layer[i] & 0xFFFFFFu) != (raw[i] & 0xFFFFFFu)) ++differing;
  std::fprintf(stderr, "Vq3LayerFrame: fight step %d, %llu draws, %zu programs, %zu textures; %zu of %zu pixels differ\n",
               busiest - fightStart, static_cast<unsigned long long>(held->draws), held->capture.programs.size(),
               held->capture.textures.size(), differing, layer.size());
  if (differing != 0 || raw.size() != layer.size()) {
    *error = "the raw GL replay does not draw the layer's frame";
    return nullptr;
  }
  return held;
}

// Made once for both benchmarks and every run of them.
HeldFrame* SharedFrame(std::string* error) {
  static std::unique_ptr<HeldFrame> held;
  static std::string heldError;
  static bool tried = false;
  if (!tried) {
    tried = true;
    held = HoldBusiestFrame(&heldError);
  }
  *error = heldError;
  return held.get();
}

void Vq3LayerFrame(benchmark::State& state) {
  std::string error;
  HeldFrame* held = SharedFrame(&error);
  if (!held) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> layerTimes, rawTimes;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    DrawFrame(held->runner, true);
    const Clock::time_point middle = Clock::now();
    held->replay.Frame();
    const Clock::time_point end = Clock::now();
    const double layer = std::chrono::duration<double>(middle - start).count();
    layerTimes.push_back(layer);
    rawTimes.push_back(std::chrono::duration<double>(end - middle).count());
    state.SetIterationTime(layer);
  }
  // Medians: a frame that another process delays does not move them.
  auto median = [](std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  };
  if (layerTimes.empty()) return;
  const double layerMedian = median(layerTimes), rawMedian = median(rawTimes);
  state.counters["layer_median_ms"] = layerMedian * 1000.0;
  state.counters["raw_gl_ms"] = rawMedian * 1000.0;
  state.counters["layer_ratio"] = rawMedian > 0 ? layerMedian / rawMedian : 0.0;
  state.counters["draws_per_frame"] = static_cast<double>(held->draws);
  state.counters["target_ratio"] = 1.1;
}
BENCHMARK(Vq3LayerFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void Vq3RawGlFrame(benchmark::State& state) {
  std::string error;
  HeldFrame* held = SharedFrame(&error);
  if (!held) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) held->replay.Frame();
  state.counters["draws_per_frame"] = static_cast<double>(held->draws);
}
BENCHMARK(Vq3RawGlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
