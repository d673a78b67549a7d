// Threads, events and waits of the kernel-object layer.
#include "platform/net/win_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/core/mmtime.h"

namespace {

// Shared between a test and WaitThenSet: the event the thread waits on, and an atomic the thread
// writes so the test can read it without a data race.
struct Shared {
  HANDLE event = nullptr;
  std::atomic<int> value{0};
};

// Thread body. It exits with 1 if the event is not signalled within five seconds; otherwise it
// stores 42 and exits with 7, so the exit code shows which way it ended.
unsigned WaitThenSet(void* arg) {
  auto* s = static_cast<Shared*>(arg);
  if (WaitForSingleObject(s->event, 5000) != WAIT_OBJECT_0) return 1;
  s->value = 42;
  return 7;
}

TEST(WinEvent, AutoResetEventWakesOneWaitAndResets) {
  // Auto-reset and initially unsignalled.
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(e));
  // This successful wait resets the event, so the next zero-timeout wait times out.
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(e));
}

TEST(WinEvent, ManualResetEventStaysSignalledUntilReset) {
  // Manual-reset and created signalled; waiting does not reset it.
  HANDLE e = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(e));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
  CloseHandle(e);
}

TEST(WinEvent, TimeoutIsRealTimeEvenWithADrivenClock) {
  platform::DrivenClock clock;
  // Swaps in a driven clock, yet the wait must still last 30 ms of steady_clock time. The source
  // is set back to nullptr at the end so later tests use the default.
  platform::SetClockSource(&clock);
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(e, 30), WAIT_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  CloseHandle(e);
  platform::SetClockSource(nullptr);
}

TEST(WinEvent, ClosedAndStaleHandlesFailSafely) {
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(e);
  // Once closed, the handle is rejected by every call, a second close included.
  EXPECT_FALSE(SetEvent(e));
  EXPECT_FALSE(CloseHandle(e));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(WinThread, ThreadRunsWaitsAndReportsItsExitCode) {
  // Baseline used to check that the thread and event handles are all given back.
  int before = platform::OpenHandleCount();
  Shared s;
  s.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE t = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitThenSet, &s, 0, nullptr));
  ASSERT_NE(t, nullptr);
  // The thread is blocked on the event, so the 20 ms wait times out and the exit code reads
  // STILL_ACTIVE.
  EXPECT_EQ(WaitForSingleObject(t, 20), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  SetEvent(s.event);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(s.value, 42);
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(t);
  CloseHandle(s.event);
  EXPECT_EQ(platform::OpenHandleCount(), before);
}

TEST(WinThread, ClosingTheHandleOfARunningThreadLetsItFinish) {
  // Static so it stays valid after the test body returns: the thread's handle is closed at once,
  // so the thread cannot be waited on and may still be running.
  static Shared s;
  s.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE t = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitThenSet, &s, 0, nullptr));
  ASSERT_TRUE(CloseHandle(t));
  SetEvent(s.event);
  // Polls for up to about two seconds.
  for (int i = 0; i < 2000 && s.value != 42; ++i) Sleep(1);
  EXPECT_EQ(s.value, 42);
  CloseHandle(s.event);
}

TEST(WinThread, InjectedStartAndEventFaultsCountThrough) {
  // With this setting, the second of the three starts below fails while the first and third run.
  platform::SetThreadStartFault({1, 1});
  Shared s;
  // Manual-reset and signalled, so each started thread returns at once and the waits below finish.
  s.event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  std::uintptr_t first = _beginthreadex(nullptr, 0, WaitThenSet, &s, 0, nullptr);
  std::uintptr_t second = _beginthreadex(nullptr, 0, WaitThenSet, &s, 0, nullptr);
  std::uintptr_t third = _beginthreadex(nullptr, 0, WaitThenSet, &s, 0, nullptr);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(second, 0u);
  EXPECT_NE(third, 0u);
  for (std::uintptr_t t : {first, third}) {
    WaitForSingleObject(reinterpret_cast<HANDLE>(t), INFINITE);
    CloseHandle(reinterpret_cast<HANDLE>(t));
  }
  // With this setting the next event creation fails and the one after it succeeds.
  platform::SetEventCreateFault({0, 1});
  EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, nullptr), nullptr);
  HANDLE ok = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_NE(ok, nullptr);
  CloseHandle(ok);
  CloseHandle(s.event);
  // Clears both fault settings so later tests start normally.
  platform::ClearThreadFaults();
}

}  // namespace
