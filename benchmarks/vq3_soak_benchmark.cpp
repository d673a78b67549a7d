// Memory over a long run of the earlier edition (virelquand), headless, on a
// copy of its demo data: the game starts as its entry routine starts it and
// is left on its title, whose time-out starts a demonstration battle, which
// goes back to the title at its end, and so on, for VQ_SOAK_MINUTES minutes
// (default 30; 5 gives a quicker look, with two or three battles). Every
// demonstration is the same battle, so that one minute's work is another's.
// - Vq3DemoSoak: first_minute_mb and last_minute_mb are the process's peak
//   resident memory in the first and the last minute of the run (the kernel's
//   peak, reset at each minute's start, so no short peak is missed);
//   growth_mb is the second less the first and difference_mb how far apart
//   they are, either way (target: under 5 MB: memory that stays flat).
//   battles counts the demonstration battles started, frames the
//   frames drawn. A run shorter than two minutes compares its first and last
//   halves instead.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/manage_random.h"
#include "platform/win/winuser.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/app/mode_factory.h"
#include "vq3_game_start.h"

using namespace vq3;

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Where each demonstration starts in the random table.
constexpr DWORD kDemonstrationSeed = 11;

double SoakMinutes() {
  const char* text = std::getenv("VQ_SOAK_MINUTES");
  if (!text || !*text) return 30.0;
  char* end = nullptr;
  const double minutes = std::strtod(text, &end);
  return end != text && minutes > 0.0 ? minutes : 30.0;
}

// A field of /proc/self/status in kB; -1 when it cannot be read.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length);
  return -1;
}

// Starts a new peak: the kernel's high-water mark falls back to what is
// resident now. False where the kernel does not allow it.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// The peak resident memory of each window of the run (a minute, or half of a
// shorter run), read at every drawn frame.
class PeakWindows {
 public:
  explicit PeakWindows(Seconds window) : window_(window) {}
  void Start(Clock::time_point now) {
    start_ = now;
    resets_ = ResetPeak();
    peaks_.assign(1, 0);
  }
  void Sample(Clock::time_point now) {
    const std::size_t index = static_cast<std::size_t>((now - start_) / window_);
    // Without resets the high-water mark only ever rises: the resident size
    // at each frame stands in for it.
    const long kb = resets_ ? StatusKb("VmHWM:") : StatusKb("VmRSS:");
    if (index >= peaks_.size()) {
      peaks_.back() = std::max(peaks_.back(), kb);
      peaks_.resize(index + 1, 0);
      if (resets_) resets_ = ResetPeak();
      return;
    }
    peaks_[index] = std::max(peaks_[index], kb);
  }
  // Complete windows only: the one running when the run stopped is dropped.
  std::vector<long> Complete() const {
    return peaks_.size() > 1 ? std::vector<long>(peaks_.begin(), peaks_.end() - 1) : std::vector<long>{};
  }

 private:
  Seconds window_;
  Clock::time_point start_;
  bool resets_ = false;
  std::vector<long> peaks_;
};

// The game's application, noting memory at every frame and the battles
// started, closing itself once the run's time is up.
class SoakApp : public CMainApp {
 public:
  SoakApp(Seconds span, Seconds window) : span_(span), windows_(window) {}
  HRESULT Draw() override {
    const HRESULT hr = CMainApp::Draw();
    const Clock::time_point now = Clock::now();
    if (!started_) {
      started_ = true;
      start_ = now;
      windows_.Start(now);
    }
    windows_.Sample(now);
    ++frames_;
    // Every return to the title sets the random table to the same place,
    // so that every demonstration is the same battle: which fighters and
    // stage a minute loads moves its peak by more than 10 MB (116 to 130 MB
    // in one run of the game's own picks), and the first and last minute
    // are to differ only by what stays behind.
    const bool inTitle = GetModeNumber() == kModeTitleMenu;
    if (inTitle && !wasInTitle_ && g_pManageRandom) g_pManageRandom->Seed(kDemonstrationSeed);
    wasInTitle_ = inTitle;
    const bool inBattle = GetModeNumber() == kModeBattle;
    if (inBattle && !wasInBattle_) ++battles_;
    wasInBattle_ = inBattle;
    if (now - start_ >= span_ + Seconds(0.5)) Close();
    return hr;
  }

  std::vector<long> Peaks() const { return windows_.Complete(); }
  int battles() const { return battles_; }
  long frames() const { return frames_; }

 private:
  void Close() {
    if (!closing_) PostMessageA(Window(), WM_CLOSE, 0, 0);
    closing_ = true;
  }

  Seconds span_;
  PeakWindows windows_;
  Clock::time_point start_;
  bool started_ = false;
  bool wasInTitle_ = false;
  bool wasInBattle_ = false;
  bool closing_ = false;
  int battles_ = 0;
  long frames_ = 0;
};

void Vq3DemoSoak(benchmark::State& state) {
  ::unsetenv("VQ_UNPACED");  // the game runs at its own rate, as a player leaves it
  const Seconds span(SoakMinutes() * 60.0);
  const Seconds window = std::min(Seconds(60.0), span / 2.0);
  const vq3bench::ScratchDemoData scratch(VQ3_DEMO_DATA_DIR, "vq3_soak");
  if (!scratch.ok()) {
    state.SkipWithError("no scratch folder");
    return;
  }

  std::vector<long> peaks;
  int battles = 0;
  long frames = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    {
      SoakApp app(span, window);
      if (const char* error = vq3bench::RunAsEntryStartsIt(app)) {
        state.SkipWithError(error);
      } else {
        peaks = app.Peaks();
        battles = app.battles();
        frames = app.frames();
      }
    }
    state.SetIterationTime(Seconds(Clock::now() - start).count());
  }

  if (peaks.size() < 2 || battles == 0) {
    state.SkipWithError("the demonstration battles did not run");
    return;
  }
  const double first = static_cast<double>(peaks.front()) / 1024.0, last = static_cast<double>(peaks.back()) / 1024.0;
  state.counters["first_minute_mb"] = first;
  state.counters["last_minute_mb"] = last;
  state.counters["growth_mb"] = last - first;
  state.counters["difference_mb"] = std::fabs(last - first);
  state.counters["max_minute_mb"] = static_cast<double>(*std::max_element(peaks.begin(), peaks.end())) / 1024.0;
  state.counters["minutes"] = static_cast<double>(peaks.size()) * window.count() / 60.0;
  state.counters["battles"] = battles;
  state.counters["frames"] = static_cast<double>(frames);
  // Every window's peak, for a look at how memory moved over the run.
  std::string trace;
  for (long kb : peaks) trace += std::to_string(kb / 1024) + " ";
  std::fprintf(stderr, "Vq3DemoSoak: peak MB per window of %.0f s: %s\n", window.count(), trace.c_str());
}
BENCHMARK(Vq3DemoSoak)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
