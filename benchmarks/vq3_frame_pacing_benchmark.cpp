// Frame pacing of the earlier edition's main loop (virelquand), headless, on
// a copy of its demo data: the game starts as its entry routine starts it
// (settings, records, archives, random table, the frame's loop and pacing at
// the demo settings' 60 frames a second); the title's time-out starts the
// demonstration battle, whose frame intervals are taken for 10 seconds
// (argument 6; argument 3 takes 8 seconds of the title menu instead).
// A frame interval runs from the first logic step of one drawn frame to the
// first of the next: the loop's heartbeat, which the pacing sets.
// - Vq3FramePacing: p99_ms is the 99th percentile of those intervals,
//   p99_off_ms its distance from 1000 / 60 ms (target: under 1 ms); max_ms
//   the longest, frames the intervals taken, busy_p99_ms the 99th percentile
//   of the frames' own work (steps and drawing): above 16.67 ms no pacing can
//   hold the rate.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/win/winuser.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/app/mode_factory.h"
#include "vq3_game_start.h"

using namespace vq3;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr auto kBattleSpan = std::chrono::seconds(10);
constexpr auto kMenuSpan = std::chrono::seconds(8);
// Past this the run gives up (the logo, 10 s of title, the battle start).
constexpr auto kRunLimit = std::chrono::seconds(90);

// The game's application, noting when each drawn frame's first logic step
// began and how long its steps and drawing took while the measured mode
// runs; closes itself once its span is taken.
class PacedApp : public CMainApp {
 public:
  explicit PacedApp(int measured) : measured_(measured) {}
  HRESULT Update() override {
    if (GetLogicStepIndex() == 0) {
      frameBegin_ = Clock::now();
      if (measuring_) starts_.push_back(frameBegin_);
    }
    return CMainApp::Update();
  }
  HRESULT Draw() override {
    const HRESULT hr = CMainApp::Draw();
    const Clock::time_point now = Clock::now();
    const bool inMode = GetModeNumber() == measured_;
    if (measuring_ && inMode) {
      if (busy_.empty()) modeStart_ = now;
      busy_.push_back(std::chrono::duration<double, std::milli>(now - frameBegin_).count());
      if (now - modeStart_ >= (measured_ == kModeBattle ? kBattleSpan : kMenuSpan)) Close();
    }
    measuring_ = inMode && !closing_;
    if (now - launched_ >= kRunLimit) Close();
    return hr;
  }

  const std::vector<Clock::time_point>& Starts() const { return starts_; }
  const std::vector<double>& Busy() const { return busy_; }

 private:
  void Close() {
    if (!closing_) PostMessageA(Window(), WM_CLOSE, 0, 0);
    closing_ = true;
  }

  int measured_;
  Clock::time_point launched_ = Clock::now();
  Clock::time_point modeStart_;
  Clock::time_point frameBegin_;
  std::vector<Clock::time_point> starts_;
  std::vector<double> busy_;
  bool measuring_ = false;
  bool closing_ = false;
};

std::vector<double> Intervals(const std::vector<Clock::time_point>& stamps) {
  std::vector<double> intervals;
  for (std::size_t i = 1; i < stamps.size(); ++i)
    intervals.push_back(std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count());
  return intervals;
}

double Percentile99(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size()))) - 1];
}

void Vq3FramePacing(benchmark::State& state) {
  // The pacing is what is measured: a switch left on for scripted runs
  // would turn it off.
  ::unsetenv("VQ_UNPACED");
  const vq3bench::ScratchDemoData scratch(VQ3_DEMO_DATA_DIR, "vq3_pacing");
  if (!scratch.ok()) {
    state.SkipWithError("no scratch folder");
    return;
  }

  std::vector<double> intervals, busy;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    {
      PacedApp app(static_cast<int>(state.range(0)));
      if (const char* error = vq3bench::RunAsEntryStartsIt(app)) {
        state.SkipWithError(error);
      } else {
        intervals = Intervals(app.Starts());
        busy = app.Busy();
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }

  // 10 seconds at 60 frames a second are 600 intervals; a machine too busy
  // to draw them shows in the figures (fewer frames, longer intervals).
  if (intervals.size() < 60) {
    state.SkipWithError("the mode did not run");
    return;
  }
  const double p99 = Percentile99(intervals);
  double sum = 0;
  for (double v : intervals) sum += v;
  state.counters["p99_ms"] = p99;
  state.counters["p99_off_ms"] = std::fabs(p99 - kFrameMs);
  state.counters["mean_ms"] = sum / static_cast<double>(intervals.size());
  state.counters["max_ms"] = *std::max_element(intervals.begin(), intervals.end());
  state.counters["busy_p99_ms"] = Percentile99(busy);
  state.counters["frames"] = static_cast<double>(intervals.size());
}
// The demonstration battle (the target), and the title menu, whose light
// frames show the pacing alone.
BENCHMARK(Vq3FramePacing)->Arg(kModeBattle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Vq3FramePacing)->Arg(kModeTitleMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
