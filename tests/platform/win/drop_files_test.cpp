// Files dropped from the desktop reach a window that accepts them as one
// WM_DROPFILES per drop, and the mouse wheel as WM_MOUSEWHEEL.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/hwnd.h"
#include "platform/win/shellapi.h"
#include "platform/win/window_services.h"

namespace {

// With only drop and wheel messages kept, the first entry in a test without wheel input is its
// first drop; TearDown finishes every drop handle still listed here.
std::vector<MSG> g_seen;

// Records only the two message kinds under test and hands every message on to DefWindowProcA, so
// creation, sizing and destruction go ahead as usual.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES || message == WM_MOUSEWHEEL) g_seen.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class DropFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "DropFilesTestClass";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }

  void SetUp() override {
    // Clears messages left queued by an earlier test so they cannot be dispatched into this one.
    platform::ResetMessageQueue();
    g_seen.clear();
  }

  // Order matters: windows go first, then queued and retired state, and only then are the handles
  // still in g_seen finished, after which none may stay live; a test that finishes a handle itself
  // must clear g_seen or it would be finished twice.
  void TearDown() override {
    for (HWND hwnd : windows_)
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
    for (const MSG& m : g_seen)
      if (m.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(m.wParam));
    g_seen.clear();
    EXPECT_EQ(platform::LiveDrops(), 0);
  }

  // Each window is remembered so TearDown destroys it even when a test stops early; EXPECT is used
  // because a gtest ASSERT cannot sit in a function that returns a value.
  HWND Window(DWORD exStyle = 0) {
    HWND hwnd = CreateWindowExA(exStyle, "DropFilesTestClass", "drop", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, nullptr,
                                nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    windows_.push_back(hwnd);
    return hwnd;
  }

  // Dispatches every queued message without TranslateMessage, so each posted drop or wheel message
  // reaches RecordingProc.
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }

  // The drop handles the windows received, in order.
  static std::vector<HDROP> Drops() {
    std::vector<HDROP> out;
    for (const MSG& m : g_seen)
      if (m.message == WM_DROPFILES) out.push_back(reinterpret_cast<HDROP>(m.wParam));
    return out;
  }

  std::vector<HWND> windows_;
};

TEST_F(DropFilesTest, AcceptingWindowGetsTheFilesOfOneDropInOrder) {
  HWND hwnd = Window();
  DragAcceptFiles(hwnd, TRUE);
  EXPECT_NE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  // One drop carries three names, one of them containing a space, and they must come back through
  // a single handle in the order given.
  ASSERT_TRUE(platform::SimulateFileDrop(hwnd, {"/tmp/a.bmt", "/tmp/second file.tga", "/tmp/c"}));
  Drain();

  std::vector<HDROP> drops = Drops();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(g_seen[0].hwnd, hwnd);
  HDROP drop = drops[0];
  // 0xFFFFFFFF asks for the count, a null buffer asks for one name's length without its terminator
  // (20 for "/tmp/second file.tga"), and with a buffer the return is the number of characters
  // copied (10 for "/tmp/a.bmt").
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 3u);
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), std::string("/tmp/second file.tga").size());
  char name[64];
  EXPECT_EQ(DragQueryFileA(drop, 0, name, sizeof name), 10u);
  EXPECT_STREQ(name, "/tmp/a.bmt");
  EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 6u);
  EXPECT_STREQ(name, "/tmp/c");
  // The handle counts as live from delivery until DragFinish.
  EXPECT_EQ(platform::LiveDrops(), 1);
  DragFinish(drop);
  EXPECT_EQ(platform::LiveDrops(), 0);
  // A finished handle names nothing any more.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
  // Forgets the finished handle so TearDown does not pass it to DragFinish a second time.
  g_seen.clear();
}

TEST_F(DropFilesTest, NamesAreCutToTheBufferAndUnknownIndicesGiveNothing) {
  HWND hwnd = Window(WS_EX_ACCEPTFILES);  // the style alone accepts files
  ASSERT_TRUE(platform::SimulateFileDrop(hwnd, {"/tmp/abcdef"}));
  Drain();
  ASSERT_EQ(Drops().size(), 1u);
  HDROP drop = Drops()[0];
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  // A 5-byte buffer holds only 4 characters beside the terminator, so "/tmp/abcdef" comes back as
  // "/tmp" with a return of 4; the 'x' fill shows the terminator is written.
  EXPECT_EQ(DragQueryFileA(drop, 0, small, sizeof small), 4u);
  EXPECT_STREQ(small, "/tmp");
  // Index 1 does not exist in a one-name drop, and a null handle reports a count of 0.
  EXPECT_EQ(DragQueryFileA(drop, 1, small, sizeof small), 0u);
  EXPECT_EQ(DragQueryFileA(nullptr, 0xFFFFFFFFu, nullptr, 0), 0u);
}

TEST_F(DropFilesTest, WindowsThatDoNotAcceptFilesGetNoDrop) {
  // One window never accepts files and the other withdraws acceptance; SimulateFileDrop still
  // reports success for both, but no drop is delivered and no handle is left live.
  HWND never = Window();
  HWND stopped = Window();
  DragAcceptFiles(stopped, TRUE);
  DragAcceptFiles(stopped, FALSE);
  ASSERT_TRUE(platform::SimulateFileDrop(never, {"/tmp/a"}));
  ASSERT_TRUE(platform::SimulateFileDrop(stopped, {"/tmp/b"}));
  Drain();
  EXPECT_TRUE(Drops().empty());
  EXPECT_EQ(platform::LiveDrops(), 0);
}

TEST_F(DropFilesTest, ADropNeverDispatchedIsFreedWithItsWindow) {
  HWND hwnd = Window();
  DragAcceptFiles(hwnd, TRUE);
  ASSERT_TRUE(platform::SimulateFileDrop(hwnd, {"/tmp/a", "/tmp/b"}));
  // Events are pumped into the queue but nothing is dispatched, so the drop handle waits there,
  // live yet unseen by RecordingProc.
  platform::PumpWindowEvents();
  EXPECT_EQ(platform::LiveDrops(), 1);
  // Destroying the window discards its queued drop and frees the handle with it.
  DestroyWindow(hwnd);
  EXPECT_EQ(platform::LiveDrops(), 0);
  EXPECT_TRUE(Drops().empty());
}

TEST_F(DropFilesTest, WheelTurnsBecomeWheelMessagesInStepsOf120) {
  HWND hwnd = Window();
  // Wheel y values 1 and -2 become deltas of 120 and -240 in the high word of wParam; casting
  // HIWORD to SHORT restores the sign of the negative turn.
  for (int y : {1, -2}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(platform::WindowFromHandle(hwnd));
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  Drain();
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(static_cast<SHORT>(HIWORD(g_seen[0].wParam)), WHEEL_DELTA);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(g_seen[1].wParam)), -2 * WHEEL_DELTA);
}

}  // namespace
