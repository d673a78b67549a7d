// Frame pacing of virelquand4's real main loop, headless, on a copy of the
// demo data: the game runs as its entry routine runs it (archives, random
// table, settings at 60 frames a second, the frame's loop and pacing), the
// title menu's idle demo starts a computer battle, and the time between two
// presented battle frames is taken for 10 seconds of the battle.
// - FramePacing: p99_ms is the 99th percentile of those intervals,
//   p99_off_ms its distance from 1000 / 60 ms (target: under 1 ms);
//   max_ms the longest interval, frames the intervals taken.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/mmtime.h"
#include "platform/win/window_services.h"
#include "virelquand4/engine/files/ext_file.h"
#include "virelquand4/engine/files/manage_random.h"
#include "virelquand4/game/app/main_app.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr auto kBattleSpan = std::chrono::seconds(10);
// Past this the run gives up (the idle demo starts after 10 s of the menu).
constexpr auto kRunLimit = std::chrono::seconds(90);

// The game's application, noting when each frame was presented during a
// battle; closes itself once 10 seconds of battle frames are taken.
class PacedApp : public CMainApp {
 public:
  HRESULT Draw() override {
    const HRESULT hr = CMainApp::Draw();
    const Clock::time_point now = Clock::now();
    const bool inBattle = GetModeNumber() == kModeBattle;
    // The first frame after the mode change carries the battle's loading.
    if (inBattle && wasInBattle_) {
      if (stamps_.empty()) battleStart_ = now;
      stamps_.push_back(now);
      if (now - battleStart_ >= kBattleSpan) Close();
    }
    wasInBattle_ = inBattle;
    if (now - launched_ >= kRunLimit) Close();
    return hr;
  }

  const std::vector<Clock::time_point>& Stamps() const { return stamps_; }

 private:
  void Close() {
    if (!closing_) PostMessageA(window, WM_CLOSE, 0, 0);
    closing_ = true;
  }

  Clock::time_point launched_ = Clock::now();
  Clock::time_point battleStart_;
  std::vector<Clock::time_point> stamps_;
  bool wasInBattle_ = false;
  bool closing_ = false;
};

void FramePacing(benchmark::State& state) {
  char pattern[] = "/tmp/vq_pacing_XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (!made) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const fs::path dir = made;
  for (const auto& entry : fs::directory_iterator(VQ_DEMO_DATA_DIR))
    fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);

  std::vector<double> intervals;
  for (auto _ : state) {
    timeBeginPeriod(1);
    CExtFile archives;
    for (const char* name : {"vsobj.dat", "vsdat.dat", "vswav.dat"}) archives.AddArchive(name);
    g_pExtFile = &archives;
    CManageRandom table;
    g_pManageRandom = &table;
    const Clock::time_point start = Clock::now();
    {
      PacedApp app;
      if (FAILED(table.Load())) {
        state.SkipWithError("no random table (demo data missing?)");
      } else {
        app.LoadConfig();
        app.Execute(reinterpret_cast<HINSTANCE>(0x400000));
        const auto& stamps = app.Stamps();
        for (std::size_t i = 1; i < stamps.size(); ++i)
          intervals.push_back(std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count());
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    g_pManageRandom = nullptr;
    g_pExtFile = nullptr;
    timeEndPeriod(1);
  }
  fs::current_path(previous);
  std::error_code ec;
  fs::remove_all(dir, ec);

  // 10 seconds at 60 frames a second are 600 intervals.
  if (intervals.size() < 590) {
    state.SkipWithError("the battle did not run 10 seconds");
    return;
  }
  std::vector<double> sorted = intervals;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
  const double p99 = sorted[rank];
  double sum = 0;
  for (double v : intervals) sum += v;
  state.counters["p99_ms"] = p99;
  state.counters["p99_off_ms"] = std::fabs(p99 - kFrameMs);
  state.counters["mean_ms"] = sum / static_cast<double>(intervals.size());
  state.counters["max_ms"] = sorted.back();
  state.counters["frames"] = static_cast<double>(intervals.size());
}
BENCHMARK(FramePacing)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
