/*
 * Routes timeGetTime and Sleep through one replaceable clock held in an atomic pointer, which
 * starts on a steady-clock implementation. timeBeginPeriod and timeEndPeriod only count open
 * periods and never change a real timer resolution.
 */
#include "platform/core/mmtime.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class RealClock : public ClockSource {
 public:
  DWORD NowMs() override {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The cast keeps the low 32 bits, so the value wraps after 2^32 ms (about 49.7 days) of
    // steady-clock time.
    return static_cast<DWORD>(ms);
  }
  void SleepMs(DWORD ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

RealClock g_realClock;
std::atomic<ClockSource*> g_clock{&g_realClock};
std::atomic<int> g_periods{0};

}  // namespace

// Null falls back to the built-in clock, so g_clock is never null and timeGetTime and Sleep can
// always dereference it.
void SetClockSource(ClockSource* clock) { g_clock.store(clock ? clock : &g_realClock); }
int ActiveTimerPeriods() { return g_periods.load(); }

}  // namespace platform

DWORD timeGetTime() { return platform::g_clock.load()->NowMs(); }

MMRESULT timeBeginPeriod(UINT periodMs) {
  if (periodMs == 0) return TIMERR_NOCANDO;
  ++platform::g_periods;
  return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT periodMs) {
  // Ending with no period open is refused, which keeps the count from going negative.
  if (periodMs == 0 || platform::g_periods.load() <= 0) return TIMERR_NOCANDO;
  --platform::g_periods;
  return TIMERR_NOERROR;
}

void Sleep(DWORD ms) { platform::g_clock.load()->SleepMs(ms); }
