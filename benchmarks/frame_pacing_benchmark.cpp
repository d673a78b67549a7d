// Frame pacing of virelquand4's real main loop, headless, on a copy of the
// demo data: the game runs as its entry routine runs it (archives, random
// table, settings at 60 frames a second, the frame's loop and pacing), the
// title menu's idle demo starts a computer battle, and the frame intervals
// are taken for 10 seconds of the battle (argument 6; argument 3 takes 8
// seconds of the title menu instead).
// A frame interval runs from the start of one frame (steps, drawing and its
// present, then the wait for the frame's deadline) to the start of the next:
// the loop's own heartbeat, which the pacing sets.
// - FramePacing: p99_ms is the 99th percentile of those intervals,
//   p99_off_ms its distance from 1000 / 60 ms (target: under 1 ms);
//   max_ms the longest interval, frames the intervals taken, busy_p99_ms
//   the 99th percentile of the frames' own work (steps and drawing): above
//   16.67 ms no pacing can hold the rate. present_p99_ms is the 99th
//   percentile of the intervals between presents: headless, a present
//   returns at once (no vertical blank holds it), so these intervals also
//   carry the frame-to-frame changes in the frames' own work.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/mmtime.h"
#include "tests/support/free_ports.h"
#include "platform/win/window_services.h"
#include "platform/win/winuser.h"
#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "virelquand4/game/app/main_app.h"

using namespace vq4;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);
constexpr auto kBattleSpan = std::chrono::seconds(10);
// The title menu's span: it ends in the idle demo after 10 seconds.
constexpr auto kMenuSpan = std::chrono::seconds(8);
// Past this the run gives up (the idle demo starts after 10 s of the menu).
constexpr auto kRunLimit = std::chrono::seconds(90);

// The game's application, noting when each frame started and when it was
// presented while the measured mode runs; closes itself once its span of
// frames is taken.
class PacedApp : public CMainApp {
 public:
  explicit PacedApp(int measured) : measured_(measured) {}
  HRESULT FrameStep() override {
    frameBegin_ = Clock::now();
    // The first frame of the mode carries its loading: taken are the frames
    // whose previous frame was already the mode's.
    if (measuring_) starts_.push_back(frameBegin_);
    return CMainApp::FrameStep();
  }
  HRESULT Draw() override {
    const HRESULT hr = CMainApp::Draw();
    const Clock::time_point now = Clock::now();
    const bool inMode = GetModeNumber() == measured_;
    if (measuring_ && inMode) {
      if (presents_.empty()) modeStart_ = now;
      presents_.push_back(now);
      busy_.push_back(std::chrono::duration<double, std::milli>(now - frameBegin_).count());
      if (now - modeStart_ >= (measured_ == kModeBattle ? kBattleSpan : kMenuSpan)) Close();
    }
    measuring_ = inMode && !closing_;
    if (now - launched_ >= kRunLimit) Close();
    return hr;
  }

  const std::vector<Clock::time_point>& Starts() const { return starts_; }
  const std::vector<Clock::time_point>& Presents() const { return presents_; }
  // The time each of those frames took from its start to its present
  // (steps and drawing, without the wait).
  const std::vector<double>& Busy() const { return busy_; }

 private:
  void Close() {
    if (!closing_) PostMessageA(window, WM_CLOSE, 0, 0);
    closing_ = true;
  }

  int measured_;
  Clock::time_point launched_ = Clock::now();
  Clock::time_point modeStart_;
  Clock::time_point frameBegin_;
  std::vector<Clock::time_point> starts_;
  std::vector<Clock::time_point> presents_;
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

void FramePacing(benchmark::State& state) {
  // The pacing is what is measured: a switch left on for scripted runs
  // would turn it off.
  ::unsetenv("VQ_UNPACED");
  char pattern[] = "/tmp/vq_pacing_XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (!made) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const fs::path dir = made;
  for (const auto& entry : fs::directory_iterator(VQ_DEMO_DATA_DIR))
    fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
  // A lobby port of its own: the demo data's may be taken by another game
  // running here.
  const std::vector<int> ports = vq::test::ClaimFreePorts(1);
  if (!ports.empty())
    std::ofstream(dir / "net.txt") << "NAME=pacing\nPORT=" << ports.front() << "\nCOMMENT=frame pacing\nBOOST=0\n";
  const fs::path previous = fs::current_path();
  fs::current_path(dir);

  std::vector<double> intervals, presents, busy;
  for (auto _ : state) {
    timeBeginPeriod(1);
    CExtFile archives;
    for (const char* name : {"vsobj.dat", "vsdat.dat", "vswav.dat"}) archives.AddArchive(name);
    g_pExtFile = &archives;
    CManageRandom table;
    g_pManageRandom = &table;
    const Clock::time_point start = Clock::now();
    {
      PacedApp app(static_cast<int>(state.range(0)));
      if (FAILED(table.Load())) {
        state.SkipWithError("no random table (demo data missing?)");
      } else {
        app.LoadConfig();
        app.Execute(kInstance);
        // The next run registers the window class again.
        UnregisterClassA(app.GetTitle().c_str(), kInstance);
        intervals = Intervals(app.Starts());
        presents = Intervals(app.Presents());
        busy = app.Busy();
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
  state.counters["present_p99_ms"] = Percentile99(presents);
  state.counters["frames"] = static_cast<double>(intervals.size());
}
// The battle (the target), and the title menu, whose light frames show the
// pacing alone.
BENCHMARK(FramePacing)->Arg(kModeBattle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(FramePacing)->Arg(kModeTitleMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
