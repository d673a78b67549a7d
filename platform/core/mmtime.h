#pragma once
// The multimedia timer and Sleep, behind a clock that tests can drive.
#include "platform/core/win32_types.h"

#include <atomic>

using MMRESULT = UINT;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

// Milliseconds since an arbitrary start; wraps like a 32-bit counter.
DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT periodMs);
MMRESULT timeEndPeriod(UINT periodMs);
void Sleep(DWORD ms);

namespace platform {

// Where time comes from. The default reads the monotonic clock and really sleeps.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual DWORD NowMs() = 0;
  virtual void SleepMs(DWORD ms) = 0;
};

// A clock that only moves when told to (or when somebody sleeps on it).
class DrivenClock : public ClockSource {
 public:
  explicit DrivenClock(DWORD start = 0) : now_(start) {}
  DWORD NowMs() override { return now_; }
  void SleepMs(DWORD ms) override { now_ += ms; ++sleeps_; }
  void Advance(DWORD ms) { now_ += ms; }
  void Set(DWORD ms) { now_ = ms; }
  int Sleeps() const { return sleeps_; }

 private:
  std::atomic<DWORD> now_;
  std::atomic<int> sleeps_{0};
};

// Installs a clock for timeGetTime and Sleep; nullptr restores the real one.
void SetClockSource(ClockSource* clock);

// Periods begun and not yet ended (timeBeginPeriod/timeEndPeriod balance).
int ActiveTimerPeriods();

}  // namespace platform
