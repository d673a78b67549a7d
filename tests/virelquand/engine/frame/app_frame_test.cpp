// The earlier edition's application frame on Direct3D 8: start-up order and
// refusals, the logic steps and their indices per drawn frame, the statistics
// text, the window procedure table, pauses, the size and display switches and
// the lost device, run headless on a driven clock.
#include "virelquand/engine/frame/d3d_app_frame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/messagebox.h"
#include "platform/core/mmtime.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "platform/win/window_services.h"
#include "tests/support/log_capture.h"

using namespace vq3;

namespace {

using platform::d3d8::Call;
using platform::d3d8::RecordedCall;

// Each yield of the frame's deadline poll lasts 1 ms on this clock.
class PollingClock : public platform::DrivenClock {
 public:
  // A zero-length sleep, which is how the frame yields while it polls its deadline, moves this
  // clock by 1 ms instead of 0. A polling loop therefore always reaches its deadline. Every other
  // length passes through unchanged.
  void SleepMs(DWORD ms) override { DrivenClock::SleepMs(ms ? ms : 1); }
};

// The frame with the test's own steps and draw, recording its slots in order.
class TestApp : public CD3DAppFrame {
 public:
  // Sets the frame's protected fields before Create reads them. snprintf cuts the name to the
  // title buffer and always terminates it. The window is 640x480 at depth 24, and the rate is as
  // given, including the 0 of one rate case.
  explicit TestApp(const std::string& name, unsigned rate = 60) {
    std::snprintf(title, sizeof title, "%s", name.c_str());
    windowed = 1;
    width = 640;
    height = 480;
    colourDepth = 24;
    drawRate = rate;
  }

  HRESULT InitDeviceObjects() override { return Slot("init", initResult); }
  HRESULT RestoreDeviceObjects() override { return Slot("restore", S_OK); }
  HRESULT InvalidateDeviceObjects() override { return Slot("invalidate", S_OK); }
  HRESULT DeleteDeviceObjects() override { return Slot("delete", S_OK); }
  HRESULT AppTerm() override { return Slot("term", S_OK); }
  // Appends the step index to the last entry of frameIndices, so each entry collects the steps run
  // before the next Draw opens a new one. When stallClock is set, every stallEvery-th step jumps
  // the clock by stallMs. The result is E_FAIL only when steps equals failAtStep; because steps is
  // at least 1 here, a failAtStep of 0 never fails.
  HRESULT Update() override {
    frameIndices.back().push_back(logicStepIndex);
    ++steps;
    // A step that takes the machine's time away (a loaded or stopped process).
    if (stallClock && steps % stallEvery == 0) stallClock->Advance(stallMs);
    return steps == failAtStep ? E_FAIL : S_OK;
  }
  // Posting WM_CLOSE on frame closeAtFrame ends the loop once the queue is read; a closeAtFrame of
  // 0 never matches, since frames is at least 1 here. The empty entry pushed last is where the
  // following steps land, so after a run the final entry holds the steps that no draw followed.
  HRESULT Draw() override {
    ++frames;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    if (frames == closeAtFrame) PostMessageA(window, WM_CLOSE, 0, 0);
    frameIndices.push_back({});
    return S_OK;
  }

  // Runs the loop until the window closes; the steps of each drawn frame are
  // in frameIndices (the last entry holds the steps after the last draw).
  WPARAM RunLoop() {
    // Update calls back() on frameIndices, so an entry must exist before the first step; assign(1,
    // {}) also drops the entries of any earlier run.
    frameIndices.assign(1, {});
    return Run();
  }

  // These return references to protected frame state, so a test can both read it and force it, as
  // with Ready() = 0 before WM_PAINT.
  int& Active() { return active; }
  int& Ready() { return ready; }
  int Windowed() const { return windowed; }
  unsigned& Rate() { return drawRate; }
  const RECT& RememberedRect() const { return windowRect; }
  LONG RememberedStyle() const { return windowStyle; }
  const char* Title() const { return title; }

  // slots lists the device-object and term callbacks in the order they ran; the tests compare it
  // with whole start-up and teardown sequences.
  std::vector<std::string> slots;
  std::vector<std::vector<unsigned>> frameIndices;
  int steps = 0;
  int frames = 0;
  int closeAtFrame = 0;
  int failAtStep = 0;
  platform::DrivenClock* stallClock = nullptr;
  int stallEvery = 1;
  DWORD stallMs = 0;
  HRESULT initResult = S_OK;

 private:
  // Records the callback's name first, so a failing result such as initResult still shows in
  // slots.
  HRESULT Slot(const char* name, HRESULT result) {
    slots.push_back(name);
    return result;
  }
};

class EarlierFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the recorded Direct3D calls, queued messages and shown boxes, so counts like
    // Count(Call::Reset) start from this test alone.
    platform::d3d8::ResetTestSurface();
    platform::ResetMessageQueue();
    platform::ClearShownBoxes();
    // serial grows by one per test in the process, so with a pid of 1234 the third test is named
    // "Frame8 test 1234.3".
    static int serial = 0;
    // Unique per process too: a title already shown counts as a running copy.
    name_ = "Frame8 test " + std::to_string(::getpid()) + "." + std::to_string(++serial);
  }
  void TearDown() override {
    // The clocks are locals of the test bodies and are already destroyed here, so the clock source
    // is cleared before anything else can read it.
    platform::SetClockSource(nullptr);
    platform::d3d8::ResetTestSurface();
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
  }

  // Counts the recorded calls of one kind since the last StartRecording.
  static int Count(Call call) { return static_cast<int>(platform::d3d8::RecordedCallsOf(call).size()); }

  vq::test::LogCapture log_;
  std::string name_;
};

TEST_F(EarlierFrameTest, CreateBuildsTheListMakesTheWindowAndTheDeviceInOrder) {
  TestApp app(name_);
  ASSERT_EQ(app.Create(nullptr), S_OK);
  EXPECT_TRUE(IsWindowVisible(app.Window()));
  EXPECT_EQ(app.Ready(), 1);
  EXPECT_EQ(app.Active(), 1);
  EXPECT_EQ(static_cast<DWORD>(app.RememberedStyle()) & ~WS_VISIBLE, 0x80CB0000u);
  // The remembered window rect is the 640x480 client area plus 6 across and 25 down for the frame;
  // the resize test uses the same margins.
  EXPECT_EQ(app.RememberedRect().right - app.RememberedRect().left, 640 + 6);
  EXPECT_EQ(app.RememberedRect().bottom - app.RememberedRect().top, 480 + 25);
  EXPECT_EQ(app.GetPresentParameters().BackBufferWidth, 640u) << "the client area";
  EXPECT_EQ(app.GetBackBufferDesc().Height, 480u);
  // rfind with position 0 matches only at the start, so this checks that the device text begins
  // with the HAL prefix.
  EXPECT_EQ(std::string(app.GetDeviceStats()).rfind("HAL (hw vp): ", 0), 0u) << app.GetDeviceStats();
  EXPECT_STREQ(app.GetFrameStats(), "start!");
  EXPECT_EQ(app.slots, (std::vector<std::string>{"init", "restore"}));
  const std::string steps[] = {"・Direct3Dオブジェクトの初期化\n", "・Direct3Dオブジェクトを生成\n",
                               "・デバイスリストを生成\n", "・レンダリングウィンドウを生成\n", "・基本素材を初期化\n",
                               "・3D環境を初期化\n"};
  const std::vector<vq::test::LogLine> lines = log_.Lines();
  auto at = lines.begin();
  // Each search begins where the previous line was found, so the steps must appear in this order.
  // !l.show requires each line to be logged only, not shown in a box.
  for (const std::string& s : steps) {
    at = std::find_if(at, lines.end(), [&](const vq::test::LogLine& l) { return l.text == s && !l.show; });
    ASSERT_NE(at, lines.end()) << s;
  }
  EXPECT_TRUE(log_.Contains("・Direct3Dデバイスを生成（640x480 X8R8G8B8 WindowMode)\n　　　Device=HAL (hw vp)"));

  // SendMessageA runs the close at once, so the whole teardown and the release of the device have
  // happened when it returns.
  SendMessageA(app.Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.slots, (std::vector<std::string>{"init", "restore", "invalidate", "delete", "term"}));
  EXPECT_EQ(app.GetDevice(), nullptr);
  EXPECT_FALSE(IsWindow(app.Window()));
}

// The first window, with the class and title of the second app and a plain DefWindowProcA, stands
// for a running copy. Create returns -1 before it makes any window, log line or box.
TEST_F(EarlierFrameTest, ASecondCopyIsRefusedAtOnceAndSilently) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = name_.c_str();
  ASSERT_NE(RegisterClassExA(&wc), 0);
  HWND first = CreateWindowExA(0, name_.c_str(), name_.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(first, nullptr);
  TestApp second(name_);
  EXPECT_EQ(second.Create(nullptr), -1);
  EXPECT_EQ(second.Window(), nullptr);
  EXPECT_EQ(log_.Count(), 0u);
  EXPECT_TRUE(platform::ShownBoxes().empty());
  DestroyWindow(first);
}

// frames is where the app closes itself; totalSteps is the count of updates over the whole run;
// firstFrames checks only the leading entries of frameIndices.
struct RateCase {
  unsigned rate;
  int frames;
  std::vector<std::vector<unsigned>> firstFrames;  // the step indices of the first frames
  int totalSteps;
  int stallEvery = 0;  // every this many steps the clock jumps by stallMs (0: never)
  DWORD stallMs = 0;
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << "rate " << c.rate;
  if (c.stallEvery) *os << ", " << c.stallMs << " ms lost every " << c.stallEvery << " steps";
}

class StepIndexTest : public EarlierFrameTest, public ::testing::WithParamInterface<RateCase> {};

// Beyond the step indices, the clock must have moved at least (frames − 1) × 1000 / rate ms. For
// rate 60 and 60 frames that is 59 × 1000 / 60 = 983 ms; a rate of 0 is bounded as 60.
TEST_P(StepIndexTest, EachDrawnFrameRunsItsStepsNumberedFromZero) {
  const RateCase& c = GetParam();
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_, c.rate);
  app.closeAtFrame = c.frames;
  if (c.stallEvery) {
    app.stallClock = &clock;
    app.stallEvery = c.stallEvery;
    app.stallMs = c.stallMs;
  }
  ASSERT_EQ(app.Create(nullptr), S_OK);
  const DWORD start = clock.NowMs();
  EXPECT_EQ(app.RunLoop(), 0u);
  ASSERT_GE(app.frameIndices.size(), c.firstFrames.size());
  for (std::size_t i = 0; i < c.firstFrames.size(); ++i) EXPECT_EQ(app.frameIndices[i], c.firstFrames[i]) << i;
  EXPECT_EQ(app.steps, c.totalSteps);
  const unsigned rate = c.rate ? c.rate : 60;
  EXPECT_GE(clock.NowMs() - start, static_cast<DWORD>((c.frames - 1) * 1000 / rate)) << "every frame was paced";
}

// At 60 a second each frame runs one step (60 frames, 60 steps); at 30 each runs two (30 frames,
// 60 steps). The last case loses 5000 ms on every step and still gets exactly two steps per frame.
INSTANTIATE_TEST_SUITE_P(Rates, StepIndexTest,
                         ::testing::Values(RateCase{60, 60, {{0}, {0}, {0}}, 60},
                                           RateCase{30, 30, {{0, 1}, {0, 1}, {0, 1}}, 60},
                                           // 45 frames a second: the carry makes 1, 1, 2 steps, 60 in all.
                                           RateCase{45, 45, {{0}, {0}, {0, 1}, {0}, {0}, {0, 1}}, 60},
                                           // A rate of 0 divides nothing: it runs as 60.
                                           RateCase{0, 10, {{0}, {0}}, 10},
                                           // A machine that falls behind does not catch up with
                                           // more steps: a frame is its steps, whatever the clock
                                           // says (the peer of a network battle counts on it).
                                           RateCase{20, 20, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, 60, 4, 400},
                                           RateCase{30, 30, {{0, 1}, {0, 1}, {0, 1}}, 60, 1, 5000}));

// One formatting case: the frame count and draw time handed to FormatFrameStats, and the text
// expected back.
struct StatsCase {
  unsigned fps;
  DWORD drawTime;
  const char* text;
};

class FrameStatsTest : public ::testing::TestWithParam<StatsCase> {};

TEST_P(FrameStatsTest, TextAtItsEdges) {
  char text[100];
  // The 100-byte buffer is far larger than any expected text, so these cases test the format, not
  // truncation.
  CD3DAppFrame::FormatFrameStats(text, sizeof text, GetParam().fps, GetParam().drawTime);
  EXPECT_STREQ(text, GetParam().text);
}

// The milliseconds are drawTime / fps: 1000 / 60 gives 16.67. A count of 0 prints 0.00 instead of
// dividing, anything above 999.99 shows as 999.99 (2500 for 5000 / 2), and 120 widens the two-wide
// count field.
INSTANTIATE_TEST_SUITE_P(Values, FrameStatsTest,
                         ::testing::Values(StatsCase{0, 800, " 0 FPS  ( 0.00 ms)"},
                                           StatsCase{60, 1000, "60 FPS  (16.67 ms)"},
                                           StatsCase{1, 1000, " 1 FPS  (1000.00 ms)"},
                                           StatsCase{1, 1001, " 1 FPS  (999.99 ms)"},
                                           StatsCase{2, 5000, " 2 FPS  (999.99 ms)"},
                                           StatsCase{120, 0, "120 FPS  ( 0.00 ms)"}));

TEST_F(EarlierFrameTest, TheStatisticsShowThePreviousSecondsCount) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_, 60);
  // 130 frames at 60 a second run past two whole seconds, so both counts are complete before the
  // app closes itself.
  app.closeAtFrame = 130;
  ASSERT_EQ(app.Create(nullptr), S_OK);
  app.RunLoop();
  // The frame that ends a second is counted in the next one: the first second
  // counts 59 frames, the second 60; the text shows the second before.
  EXPECT_EQ(app.GetFps(), 60u);
  EXPECT_STREQ(app.GetFrameStats(), "59 FPS  ( 0.00 ms)");
}

// At 60 a second there is one step per frame. Steps 1 to 3 are each followed by a draw, and step 4
// fails before the fourth draw, so frames stays 3 and the full teardown still runs.
TEST_F(EarlierFrameTest, AFailingStepClosesTheWindowAndTearsDownInOrder) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  app.failAtStep = 4;
  ASSERT_EQ(app.Create(nullptr), S_OK);
  app.RunLoop();
  EXPECT_EQ(app.steps, 4);
  EXPECT_EQ(app.frames, 3);
  EXPECT_FALSE(IsWindow(app.Window()));
  EXPECT_EQ(app.slots, (std::vector<std::string>{"init", "restore", "invalidate", "delete", "term"}));
}

TEST_F(EarlierFrameTest, WindowProcedureTable) {
  TestApp app(name_);
  ASSERT_EQ(app.Create(nullptr), S_OK);
  HWND hwnd = app.Window();

  // Menu loops pause the frame; nested pauses need as many resumes.
  SendMessageA(hwnd, WM_ENTERMENULOOP, 0, 0);
  SendMessageA(hwnd, WM_ENTERMENULOOP, 0, 0);
  // PauseCount is static, shared by every frame; Ready stays 0 until each enter has met its exit.
  EXPECT_EQ(CD3DAppFrame::PauseCount(), 2);
  SendMessageA(hwnd, WM_EXITMENULOOP, 0, 0);
  EXPECT_EQ(app.Ready(), 0);
  SendMessageA(hwnd, WM_EXITMENULOOP, 0, 0);
  EXPECT_EQ(app.Ready(), 1);
  EXPECT_EQ(CD3DAppFrame::PauseCount(), 0);

  MINMAXINFO info{};
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 100);
  EXPECT_EQ(info.ptMinTrackSize.y, 100);
  // Both power messages answer 1: a suspend query is granted, and a resume returns 1.
  EXPECT_EQ(SendMessageA(hwnd, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), 1);
  EXPECT_EQ(SendMessageA(hwnd, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0), 1);

  // Minimising clears Active and activating sets it again. While inactive a maximise request
  // answers 0 and keeps the window, and a restore with a size makes the frame active again.
  SendMessageA(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(app.Active(), 0);
  SendMessageA(hwnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  EXPECT_EQ(app.Active(), 1);
  SendMessageA(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(app.Active(), 0);
  EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0) << "inactive: no switch";
  EXPECT_EQ(app.Windowed(), 1);
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
  EXPECT_EQ(app.Active(), 1);

  // While not ready the windowed frame is presented on WM_PAINT.
  platform::d3d8::StartRecording();
  app.Ready() = 0;
  SendMessageA(hwnd, WM_PAINT, 0, 0);
  app.Ready() = 1;
  // The paint with Ready at 1 presents nothing, so the count stays at the one Present of the paint
  // before.
  SendMessageA(hwnd, WM_PAINT, 0, 0);
  EXPECT_EQ(Count(Call::Present), 1);

  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // The platform cursor and the message agree on client point (30, 40); the device records exactly
  // one SetCursorPosition with those client coordinates.
  platform::SetCursorScreenPos(origin.x + 30, origin.y + 40);
  SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(Call::SetCursorPosition),
            (std::vector<RecordedCall>{{Call::SetCursorPosition, 30, 40, 0}}));
  // Windowed: the cursor, hit test and system commands are left to the desktop.
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  // The arrow set just before is still there afterwards, so windowed WM_SETCURSOR does not clear
  // it.
  SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(platform::CurrentCursor(), nullptr);
  EXPECT_EQ(SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
}

TEST_F(EarlierFrameTest, TheMaximiseRequestSwitchesTheDisplayBothWays) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  ASSERT_EQ(app.Create(nullptr), S_OK);
  HWND hwnd = app.Window();
  platform::d3d8::StartRecording();
  EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
  EXPECT_EQ(app.Windowed(), 0);
  EXPECT_EQ(app.Ready(), 1);
  EXPECT_TRUE(platform::IsWindowFullscreen(hwnd));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(app.GetPresentParameters().BackBufferFormat, D3DFMT_X8R8G8B8) << "the mode of the colour depth";
  // The switch keeps the device objects: one invalidate and one restore around the reset, with no
  // delete or init.
  EXPECT_EQ(app.slots, (std::vector<std::string>{"init", "restore", "invalidate", "restore"}));
  // Full screen: no cursor, client area everywhere, window commands swallowed.
  EXPECT_EQ(SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(platform::CurrentCursor(), nullptr);
  EXPECT_EQ(SendMessageA(hwnd, WM_NCHITTEST, 0, 0), 1);
  for (WPARAM command : {SC_SIZE, SC_MOVE, SC_MAXIMIZE, SC_KEYMENU, SC_MONITORPOWER})
    EXPECT_EQ(SendMessageA(hwnd, WM_SYSCOMMAND, command, 0), 1) << command;

  // Requests of the same key press are swallowed for a while.
  clock.Advance(CD3DAppFrame::kSwitchSettleMs - 1);
  SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0);
  EXPECT_EQ(app.Windowed(), 0);
  clock.Advance(1);
  SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0);
  EXPECT_EQ(app.Windowed(), 1);
  EXPECT_FALSE(platform::IsWindowFullscreen(hwnd));
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, app.RememberedRect().left);
  EXPECT_EQ(r.bottom, app.RememberedRect().bottom);
  // Two resets: one into full screen and one back to the window.
  EXPECT_EQ(Count(Call::Reset), 2);

  // A reset into full screen that fails goes back to windowed display and runs on.
  clock.Advance(CD3DAppFrame::kSwitchSettleMs);
  // FailNext fails only the next Reset, so the return to windowed display can itself reset.
  platform::d3d8::FailNext(Call::Reset, D3DERR_INVALIDCALL);
  SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0);
  EXPECT_EQ(app.Windowed(), 1);
  EXPECT_EQ(app.Ready(), 1);
  EXPECT_TRUE(app.GetPresentParameters().Windowed);
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
}

TEST_F(EarlierFrameTest, ANewClientSizeAfterDraggingResetsTheDevice) {
  TestApp app(name_);
  ASSERT_EQ(app.Create(nullptr), S_OK);
  HWND hwnd = app.Window();
  platform::d3d8::StartRecording();
  // WM_EXITSIZEMOVE compares the client size with the back buffer; they still match, so nothing is
  // reset.
  SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);  // the same size: nothing
  EXPECT_EQ(Count(Call::Reset), 0);
  // A window of 406x325 leaves a 400x300 client area with the 6 and 25 margins, and that is the
  // size the reset receives.
  SetWindowPos(hwnd, nullptr, 0, 0, 400 + 6, 300 + 25, SWP_NOMOVE | SWP_NOZORDER);
  SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(Call::Reset), (std::vector<RecordedCall>{{Call::Reset, 400, 300}}));
  EXPECT_EQ(app.GetBackBufferDesc().Width, 400u);
  EXPECT_EQ(app.Ready(), 1);
  // A reset that fails shows the reset box and closes the window.
  platform::d3d8::FailNext(Call::Reset, D3DERR_INVALIDCALL);
  SetWindowPos(hwnd, nullptr, 0, 0, 500 + 6, 300 + 25, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0), 0);
  EXPECT_TRUE(log_.Has("Direct3D デバイスをリセット出来ませんでした。\n", 1));
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(EarlierFrameTest, ALostDeviceSkipsFramesThenIsResetInTheDesktopFormat) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  ASSERT_EQ(app.Create(nullptr), S_OK);
  // FrameStep is called here without RunLoop, so frameIndices needs the entry Update appends to.
  app.frameIndices.assign(1, {});
  ASSERT_EQ(app.FrameStep(), S_OK);
  // The next two frame steps find the device lost; they run no update and try no reset, so steps
  // stays at the 1 of the first call.
  platform::d3d8::LoseDevice(2);
  platform::d3d8::StartRecording();
  EXPECT_EQ(app.FrameStep(), S_OK);
  EXPECT_EQ(app.FrameStep(), S_OK);
  EXPECT_EQ(app.steps, 1) << "both frames skipped";
  EXPECT_EQ(Count(Call::Reset), 0);
  EXPECT_EQ(app.FrameStep(), S_OK);  // not reset: reset now
  EXPECT_EQ(Count(Call::Reset), 1);
  // The reset runs invalidate then restore, with no delete, as in a display switch.
  EXPECT_EQ(app.slots, (std::vector<std::string>{"init", "restore", "invalidate", "restore"}));
  EXPECT_TRUE(log_.Has("・ウィンドウのリサイズ\n", 0));
  EXPECT_EQ(app.FrameStep(), S_OK);
  EXPECT_EQ(app.steps, 2);
  SendMessageA(app.Window(), WM_CLOSE, 0, 0);
}

// Without a HAL adapter, Create fails before any window exists and shows two boxes in order: the
// reason, then the display box.
TEST_F(EarlierFrameTest, AReferenceOnlyMachineShowsItsReasonThenTheDisplayBox) {
  platform::d3d8::AdapterShape shape;
  shape.hal = false;
  platform::d3d8::ShapeAdapters({shape});
  TestApp app(name_);
  EXPECT_EQ(app.Create(nullptr), static_cast<HRESULT>(0x82000004u));
  EXPECT_EQ(log_.Shown(), (std::vector<std::string>{
                              "ハードウェアアクセラレータ Direct3D デバイス（HAL）が存在しません。\n",
                              "このディスプレイの設定では、実行できません。\n（デスクトップをコンフィグで設定したカラー"
                              "モードに変更して下さい）\n"}));
  EXPECT_EQ(app.Window(), nullptr) << "the list comes before the window";
}

TEST_F(EarlierFrameTest, AHalDeviceRendersToAWindowOnlyWithTheCapabilityBit) {
  platform::d3d8::AdapterShape shape;
  // With Caps2 cleared the HAL adapter has no capability bits there, so Create fails with the same
  // result, and the first shown box names the missing windowed HAL device.
  shape.halCaps.Caps2 = 0;
  platform::d3d8::ShapeAdapters({shape});
  TestApp app(name_);
  EXPECT_EQ(app.Create(nullptr), static_cast<HRESULT>(0x82000004u));
  ASSERT_FALSE(log_.Shown().empty());
  EXPECT_EQ(log_.Shown()[0],
            "現在のデスクトップの設定に対応した、ウィンドウにレンダリング可能な HAL デバイスは存在しません。\n");
}

// When InitDeviceObjects fails, restore never runs, yet invalidate, delete and term still run. The
// failure also leaves no device and no window.
TEST_F(EarlierFrameTest, FailingDeviceObjectsReleaseTheDeviceAndEndTheStart) {
  TestApp app(name_);
  app.initResult = E_OUTOFMEMORY;
  EXPECT_EQ(app.Create(nullptr), E_OUTOFMEMORY);
  EXPECT_TRUE(log_.Has("メモリが足りません。\n", 1));
  EXPECT_EQ(app.GetDevice(), nullptr);
  EXPECT_FALSE(IsWindow(app.Window())) << "the box's close took the window";
  EXPECT_EQ(app.slots, (std::vector<std::string>{"init", "invalidate", "delete", "term"}));
}

}  // namespace
