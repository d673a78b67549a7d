/*
 * Drives CD3DAppFrame through TestApp, whose overrides count logic steps and drawn frames, draw a
 * red quad on blue, and can either close the window at a chosen frame or run a test body in place
 * of the main loop. The AppFrameTest fixture resets the test surface, the message queue and the
 * shown boxes before each test, and drops the clock source and any retired windows afterwards.
 * Tests that check pacing install a PollingClock before Execute. Tests that check device traffic
 * call StartRecording and then query the recorded calls through Count, Recorded and IndexOf.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/messagebox.h"
#include "platform/core/mmtime.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/win/window_services.h"
#include "tests/support/log_capture.h"
#include "virelquand4/engine/frame/d3d_app_frame.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

using platform::d3d9::Call;
using platform::d3d9::RecordedCall;

// Each yield of the frame's deadline poll lasts 1 ms on this clock.
class PollingClock : public platform::DrivenClock {
 public:
  // A zero-length sleep becomes 1 ms, so every yield of a poll moves the driven clock and a
  // deadline is always reached; nonzero sleeps pass through unchanged.
  void SleepMs(DWORD ms) override { DrivenClock::SleepMs(ms ? ms : 1); }
};

// The frame with the test's own loop body, steps and draw.
class TestApp : public CD3DAppFrame {
 public:
  // The title is what the duplicate-copy check and the class registration key on, as
  // SecondCopyIsRefusedUnlessAllowed relies on; 640 x 480 is also what the full-screen test
  // expects the back buffer to be.
  explicit TestApp(const std::string& name) {
    title = name;
    width = 640;  // a size the adapters offer in full screen too
    height = 480;
    colourDepth = 24;
  }

  // With a body set, the body runs once instead of the frame loop and Run reports success whatever
  // it did; without one the real loop runs.
  HRESULT Run() override {
    if (body) {
      body();
      return S_OK;
    }
    return CD3DAppFrame::Run();
  }

  // Counts the step before calling onStep, so the callback sees 1 on the first step. It fails only
  // when updateResult is a failure and the count has reached failAtStep: with E_FAIL and 5, steps
  // 1 to 4 give S_OK and step 5 gives E_FAIL.
  HRESULT Update() override {
    ++steps;
    if (onStep) onStep(steps);
    return FAILED(updateResult) && steps >= failAtStep ? updateResult : S_OK;
  }

  // Clears to blue and draws a red quad over the middle through the
  // environment's clip-space shader.
  HRESULT Draw() override {
    ++frames;
    IDirect3DDevice9* dev = device;
    dev->BeginScene();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    // The vertex buffer is made on the first Draw and kept until AppTerm releases it, so later
    // frames reuse it.
    if (!quad) {
      // Clip-space corners at plus and minus 0.5 in triangle-strip order cover the middle half of
      // the view, so the centre pixel is red and the pixel at (2, 2) keeps the clear colour.
      const VertexTLV corners[4] = {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
      if (FAILED(dev->CreateVertexBuffer(sizeof corners, 0, FVF_VERTEX_TLV, D3DPOOL_MANAGED, &quad, nullptr)))
        return E_FAIL;
      void* data = nullptr;
      quad->Lock(0, 0, &data, 0);
      std::memcpy(data, corners, sizeof corners);
      quad->Unlock();
    }
    env->SetVertexShader(VERTEXTYPE_TLV);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // The colour travels in vertex shader constant 0; the rate test checks that the environment's
    // shader turns it into the quad's red.
    dev->SetVertexShaderConstantF(0, red, 1);
    env->ChangeBlendMode(BLEND_NONE);
    dev->SetStreamSource(0, quad, 0, sizeof(VertexTLV));
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    dev->EndScene();
    // Pixels are read after EndScene but before Present, and WM_CLOSE is posted rather than sent
    // so the frame finishes. A closeAtFrame of 0 never matches, because frames is already 1 here
    // on the first draw.
    if (frames == closeAtFrame) {
      centre = platform::d3d9::ReadPixel(dev, width / 2, height / 2);
      corner = platform::d3d9::ReadPixel(dev, 2, 2);
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
    dev->Present(nullptr, nullptr, nullptr, nullptr);
    return S_OK;
  }

  // Runs once per Execute on the way out; tests check that terminations is 1.
  HRESULT AppTerm() override {
    if (quad) quad->Release();
    quad = nullptr;
    ++terminations;
    return S_OK;
  }

  // What the tests look at and change.
  int& Active() { return active; }
  int& Ready() { return ready; }
  int Windowed() const { return windowed; }
  HWND Hwnd() const { return window; }
  int MenuDepth() const { return menuDepth; }
  IDirect3DDevice9* Device() const { return device; }
  const RECT& RememberedRect() const { return windowRect; }
  int RememberedStyle() const { return windowStyle; }
  void AllowSecond() { allowSecondInstance = 1; }
  int& RunWhileInactive() { return runWhileInactive; }

  std::function<void()> body;
  std::function<void(int)> onStep;
  int steps = 0;
  int frames = 0;
  // The frame number at which Draw reads the pixels and closes the window; 0 means never.
  int closeAtFrame = 0;
  int terminations = 0;
  HRESULT updateResult = S_OK;
  int failAtStep = 0;
  DWORD centre = 0, corner = 0;
  IDirect3DVertexBuffer9* quad = nullptr;
};

class AppFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears recorded calls, injected failures and any lost-device state left over from an earlier
    // test.
    platform::d3d9::ResetTestSurface();
    platform::ResetMessageQueue();
    platform::ClearShownBoxes();
    static int serial = 0;
    // Unique per process too: test programs run side by side in one folder,
    // where a title already shown counts as a running copy.
    name_ = "Frame test " + std::to_string(::getpid()) + "." + std::to_string(++serial);
  }
  void TearDown() override {
    // Without this, later tests would keep reading a clock object that has gone out of scope.
    platform::SetClockSource(nullptr);
    platform::d3d9::ResetTestSurface();
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
  }

  // Runs the test's body in place of the main loop, then closes the window.
  void RunBody(TestApp& app, const std::function<void()>& body) {
    // The wrapper destroys the window after the body if it still exists, so no window outlives the
    // test; app and body are captured by reference and must outlive Execute.
    app.body = [&] {
      body();
      if (IsWindow(app.Hwnd())) DestroyWindow(app.Hwnd());
    };
    ASSERT_EQ(app.Execute(nullptr), S_OK);
  }

  // Counts only the calls made since the test last called StartRecording.
  static int Count(Call call) {
    const auto& calls = platform::d3d9::RecordedCalls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.call == call; }));
  }
  static bool Recorded(const RecordedCall& call) {
    const auto& calls = platform::d3d9::RecordedCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // Returns the size of the list when the call is absent, so callers compare the result against
  // RecordedCalls().size().
  static std::size_t IndexOf(const RecordedCall& call) {
    const auto& calls = platform::d3d9::RecordedCalls();
    return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }

  vq::test::LogCapture log_;
  std::string name_;
};

struct RateCase {
  unsigned rate;       // as the settings give it
  unsigned runs;       // the rate the loop runs
  int stepsIn120;      // logic steps over 120 frames
};

class DoneWhenTest : public AppFrameTest, public ::testing::WithParamInterface<RateCase> {};

// Runs the real loop on the polling clock until Draw closes the window at frame 120. It then
// checks the steps taken, the reported rate, the elapsed time, the two sampled pixels, and that
// termination released the device and destroyed the window without a message box.
TEST_P(DoneWhenTest, RunsHeadlessFor120FramesDrawingAndEndsOnClose) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  app.SetDrawRate(GetParam().rate);
  app.closeAtFrame = 120;
  DWORD start = clock.NowMs();
  ASSERT_EQ(app.Execute(nullptr), S_OK);
  EXPECT_EQ(app.frames, 120);
  EXPECT_EQ(app.steps, GetParam().stepsIn120);
  EXPECT_EQ(app.GetFps(), GetParam().runs);
  // 119 whole frames have been paced (the window closed during the last one).
  EXPECT_GE(clock.NowMs() - start, 119u * 1000u / GetParam().runs);
  EXPECT_EQ(app.centre, 0xFFFF0000u);  // the quad, drawn with shader 4
  EXPECT_EQ(app.corner, 0xFF0000FFu);  // the clear colour
  EXPECT_EQ(app.terminations, 1);
  EXPECT_EQ(app.Device(), nullptr);  // released by the termination
  EXPECT_FALSE(IsWindow(app.Hwnd()));
  EXPECT_TRUE(platform::ShownBoxes().empty());
}

// At 30 the loop takes two steps per frame, giving 240 steps in 120 frames. Casting -45 to
// unsigned gives a large rate whose test name still differs from the others.
INSTANTIATE_TEST_SUITE_P(Rates, DoneWhenTest,
                         ::testing::Values(RateCase{60, 60, 120}, RateCase{30, 30, 240},
                                           // 1, 1, 2 steps a frame: 60 steps per 45 frames.
                                           RateCase{45, 45, 160},
                                           // Rates the loop cannot pace run at 60, dividing by nothing.
                                           RateCase{0, 60, 120}, RateCase{static_cast<unsigned>(-45), 60, 120},
                                           RateCase{500, 60, 120}),
                         [](const auto& info) { return "Rate" + std::to_string(info.param.rate); });

// Inside the body the window is already visible, active and ready, which means it was shown only
// after initialisation finished.
TEST_F(AppFrameTest, CreationOrderShowsTheWindowOnlyAfterInitialisation) {
  TestApp app(name_);
  RunBody(app, [&] {
    EXPECT_TRUE(IsWindowVisible(app.Hwnd()));
    EXPECT_EQ(app.Active(), 1);
    EXPECT_EQ(app.Ready(), 1);
    ASSERT_NE(app.GetEnvironment(), nullptr);
    EXPECT_EQ(app.GetEnvironment()->GetScreenWidth(), 640.0f);
    EXPECT_EQ(app.GetEnvironment()->GetBlendMode(), BLEND_ALPHA);
    EXPECT_EQ(static_cast<DWORD>(app.RememberedStyle()), 0x80CB0000u);
    // For the 640 x 480 client area, the remembered outer rect is 6 wider and 25 taller.
    EXPECT_EQ(app.RememberedRect().right - app.RememberedRect().left, 640 + 6);
    EXPECT_EQ(app.RememberedRect().bottom - app.RememberedRect().top, 480 + 25);
    EXPECT_EQ(app.GetPresentParameters().BackBufferWidth, 640u);
    std::string expected = std::string("HAL (hw vp): ") + app.GetAdapter(0).identifier.Description;
    EXPECT_EQ(app.GetDeviceDescription(), expected);
  });
  const std::string steps[] = {"・ウィンドウクラスの登録\n", "・メインウィンドウの作成\n", "・アプリケーションの初期化\n",
                               "・Direct3Dの初期化\n", "・Direct3D管理クラスの初期化\n", "・アプリケーションの終了処理\n",
                               "・Direct3Dの終了\n"};
  const std::vector<vq::test::LogLine> lines = log_.Lines();
  std::size_t at = 0;
  // Each search starts at the previous match, so the logged steps must appear in exactly this
  // order. A step equal to the one before it would match the same line again.
  for (const std::string& s : steps) {
    auto it = std::find_if(lines.begin() + static_cast<long>(at), lines.end(),
                           [&](const vq::test::LogLine& l) { return l.text == s; });
    ASSERT_NE(it, lines.end()) << s;
    at = static_cast<std::size_t>(it - lines.begin());
  }
}

TEST_F(AppFrameTest, SecondCopyIsRefusedUnlessAllowed) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = name_.c_str();
  // Registers a class and a window under the same title, so the frame finds a copy already
  // running.
  ASSERT_NE(RegisterClassExA(&wc), 0);
  HWND first = CreateWindowExA(0, name_.c_str(), name_.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(first, nullptr);
  TestApp second(name_);
  // A refused copy logs once and never creates a window.
  EXPECT_EQ(second.Execute(nullptr), E_FAIL);
  EXPECT_TRUE(log_.Has("二重起動は禁止されています\n", 1));
  EXPECT_EQ(second.Hwnd(), nullptr);

  // Allowed: the same title then fails at its class, which exists already.
  TestApp allowed(name_);
  allowed.AllowSecond();
  EXPECT_EQ(allowed.Execute(nullptr), E_FAIL);
  EXPECT_TRUE(log_.Has("ウィンドウクラスの登録に失敗しました\n", 1));
  DestroyWindow(first);
}

TEST_F(AppFrameTest, FailingStepOrDrawClosesTheWindowAndEndsTheLoop) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  // The first four steps succeed and the fifth fails, which closes the window and ends the loop.
  app.updateResult = E_FAIL;
  app.failAtStep = 5;
  ASSERT_EQ(app.Execute(nullptr), S_OK);
  EXPECT_EQ(app.steps, 5);
  EXPECT_EQ(app.frames, 4);  // the failing step's frame is not drawn
  EXPECT_FALSE(IsWindow(app.Hwnd()));
  EXPECT_EQ(app.terminations, 1);
}

TEST_F(AppFrameTest, MinimisingStopsTheFramesAndRestoringResumesThem) {
  TestApp app(name_);
  // Starting at -1 shows whether the thread never stored a value.
  std::atomic<int> stepsWhileMinimised{-1};
  std::thread restorer;
  // Step 10 minimises synchronously. The helper thread then waits 100 ms, records the step count
  // while the loop sleeps, and posts the restore. Step 20 posts the close.
  app.onStep = [&](int step) {
    if (step == 10) {
      SendMessageA(app.Hwnd(), WM_SIZE, SIZE_MINIMIZED, 0);
      HWND hwnd = app.Hwnd();
      restorer = std::thread([&, hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stepsWhileMinimised = app.steps;  // the loop waits in GetMessageA meanwhile
        PostMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
      });
    }
    if (step == 20) PostMessageA(app.Hwnd(), WM_CLOSE, 0, 0);
  };
  ASSERT_EQ(app.Execute(nullptr), S_OK);
  // The thread captures app by reference, so it is joined before app is destroyed.
  restorer.join();
  EXPECT_EQ(stepsWhileMinimised.load(), 10);
  EXPECT_EQ(app.steps, 20);
}

// A network battle asks the frame to go on without the focus: five seconds of
// logic steps in the background, on the driven clock, with no message to
// wake the loop, and the focus never coming back.
TEST_F(AppFrameTest, AskedToRunWhileInactiveTheLoopStepsOnWithoutTheFocus) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  int inactiveSteps = 0;
  DWORD lostAt = 0;
  app.onStep = [&](int step) {
    if (step == 10) {
      // The flag is set before the deactivation is sent, so the frame keeps stepping after losing
      // the focus.
      app.RunWhileInactive() = 1;
      SendMessageA(app.Hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
      lostAt = timeGetTime();
    }
    if (step > 10 && app.Active() == 0) ++inactiveSteps;
    // 300 steps after step 10 at 60 steps a second is the five seconds checked below.
    if (step == 10 + 5 * 60) PostMessageA(app.Hwnd(), WM_CLOSE, 0, 0);
  };
  ASSERT_EQ(app.Execute(nullptr), S_OK);
  // Cleared here as well as in TearDown, because the clock object goes away with this test's
  // scope.
  platform::SetClockSource(nullptr);
  EXPECT_EQ(inactiveSteps, 5 * 60);
  EXPECT_GE(clock.NowMs() - lostAt, 4900u) << "five seconds went by without the focus";
}

TEST_F(AppFrameTest, WindowProcedureTable) {
  TestApp app(name_);
  RunBody(app, [&] {
    HWND hwnd = app.Hwnd();
    platform::d3d9::StartRecording();

    // F4 held: requests arriving while a switch runs (ready 0) are swallowed.
    app.Ready() = 0;
    // While not ready, the maximise request returns 0 without switching modes or resetting the
    // device.
    EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
    EXPECT_EQ(app.Windowed(), 1);
    EXPECT_EQ(Count(Call::Reset), 0);
    // While not ready the windowed frame is presented on WM_PAINT.
    SendMessageA(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(Count(Call::Present), 1);
    app.Ready() = 1;
    // Once ready, WM_PAINT presents nothing more, so the count stays at 1.
    SendMessageA(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(Count(Call::Present), 1);

    // Maximise while inactive: nothing happens.
    SendMessageA(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(app.Active(), 0);
    EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
    EXPECT_EQ(app.Windowed(), 1);
    EXPECT_EQ(Count(Call::Reset), 0);
    SendMessageA(hwnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(app.Active(), 1);

    // Menu loops make the frame inactive until the last one ends.
    SendMessageA(hwnd, WM_ENTERMENULOOP, 0, 0);
    SendMessageA(hwnd, WM_ENTERMENULOOP, 0, 0);
    SendMessageA(hwnd, WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(app.Active(), 0);
    SendMessageA(hwnd, WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(app.Active(), 1);
    EXPECT_EQ(app.MenuDepth(), 0);

    // Minimising and restoring.
    SendMessageA(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(app.Active(), 0);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
    EXPECT_EQ(app.Active(), 1);

    // The mouse position goes to the device in client coordinates.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    platform::SetCursorScreenPos(origin.x + 30, origin.y + 40);
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
    EXPECT_TRUE(Recorded({Call::SetCursorPosition, 30, 40, 0}));

    // Windowed: the cursor, hit test and system commands are left to the desktop.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_NE(platform::CurrentCursor(), nullptr);
    // Windowed, SC_KEYMENU goes through to default handling and returns 0; in full screen the same
    // command returns 1.
    EXPECT_EQ(SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
  });
}

TEST_F(AppFrameTest, F4SwitchesToFullScreenAndBack) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  RunBody(app, [&] {
    HWND hwnd = app.Hwnd();
    platform::d3d9::StartRecording();
    // A maximise request is the switch to full screen: one Reset, the popup style, and a back
    // buffer of the requested size.
    EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
    EXPECT_EQ(app.Windowed(), 0);
    EXPECT_EQ(app.Ready(), 1);
    EXPECT_TRUE(platform::IsWindowFullscreen(hwnd));
    EXPECT_FALSE(app.GetPresentParameters().Windowed);
    EXPECT_EQ(app.GetBackBufferDesc().Width, 640u);  // the full-screen mode of the asked size
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(Count(Call::Reset), 1);

    // Full screen: no cursor, client area everywhere, window commands swallowed.
    EXPECT_EQ(SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_EQ(platform::CurrentCursor(), nullptr);
    // In full screen every hit test reports client area.
    EXPECT_EQ(SendMessageA(hwnd, WM_NCHITTEST, 0, 0), 1);
    for (WPARAM command : {SC_SIZE, SC_MOVE, SC_MAXIMIZE, SC_KEYMENU, SC_MONITORPOWER})
      EXPECT_EQ(SendMessageA(hwnd, WM_SYSCOMMAND, command, 0), 1) << command;

    // F4 still held: the requests of the same press are swallowed for a while.
    clock.Advance(kSwitchSettleMs - 1);
    EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
    EXPECT_EQ(app.Windowed(), 0);
    EXPECT_EQ(Count(Call::Reset), 1);

    // Exactly kSwitchSettleMs after the switch, the next request is accepted and switches back to
    // windowed. That restores the remembered style and rect and costs a second Reset.
    clock.Advance(1);
    EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
    EXPECT_EQ(app.Windowed(), 1);
    EXPECT_FALSE(platform::IsWindowFullscreen(hwnd));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), 0x80CB0000u | WS_VISIBLE);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, app.RememberedRect().left);
    EXPECT_EQ(r.top, app.RememberedRect().top);
    EXPECT_EQ(r.right, app.RememberedRect().right);
    EXPECT_EQ(r.bottom, app.RememberedRect().bottom);
    EXPECT_EQ(Count(Call::Reset), 2);
  });
}

TEST_F(AppFrameTest, FailedResetIntoFullScreenFallsBackToWindowedAndRunsOn) {
  TestApp app(name_);
  RunBody(app, [&] {
    HWND hwnd = app.Hwnd();
    // The next Reset fails, so the switch to full screen falls back to windowed. The frame stays
    // ready, and FrameStep still takes a logic step.
    platform::d3d9::FailNext(Call::Reset, D3DERR_INVALIDCALL);
    EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
    EXPECT_EQ(app.Windowed(), 1);
    EXPECT_EQ(app.Ready(), 1);  // frames go on
    EXPECT_FALSE(platform::IsWindowFullscreen(hwnd));
    EXPECT_TRUE(app.GetPresentParameters().Windowed);
    // WS_VISIBLE is masked off so only the remembered windowed style is compared.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & ~WS_VISIBLE, 0x80CB0000u);
    int steps = app.steps;
    EXPECT_EQ(app.FrameStep(), S_OK);
    EXPECT_EQ(app.steps, steps + 1);
  });
}

TEST_F(AppFrameTest, FailedResetBackToWindowedKeepsFullScreenAndRunsOn) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  RunBody(app, [&] {
    HWND hwnd = app.Hwnd();
    ASSERT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
    ASSERT_EQ(app.Windowed(), 0);
    // Waiting out the settle time keeps the second request from being swallowed as part of the
    // same press.
    clock.Advance(kSwitchSettleMs);
    platform::d3d9::FailNext(Call::Reset, D3DERR_INVALIDCALL);
    EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);
    EXPECT_EQ(app.Windowed(), 0);
    EXPECT_EQ(app.Ready(), 1);
  });
}

TEST_F(AppFrameTest, ClosingWorksWhileASwitchWaitsForTheLostDevice) {
  TestApp app(name_);
  RunBody(app, [&] {
    HWND hwnd = app.Hwnd();
    // The device stays lost for far more checks than the test makes, so the switch waits the whole
    // time. The close posted before the request is what lets that wait return.
    platform::d3d9::LoseDevice(1000000);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(SendMessageA(hwnd, WM_SIZE, SIZE_MAXIMIZED, 0), 0);  // returns: the wait saw the close
    EXPECT_FALSE(IsWindow(hwnd));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // The window is gone, but WM_QUIT stays queued for the main loop to see.
    EXPECT_EQ(msg.message, WM_QUIT);  // left for the main loop
    // Ends the lost state before RunBody destroys the window.
    platform::d3d9::ResetTestSurface();
  });
}

// Render, sampler and stage states changed before the loss must be sent again after the Reset,
// followed by the texture and the transforms.
TEST_F(AppFrameTest, LostDeviceSkipsFramesThenResetRestoresStatesTexturesAndTransforms) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  RunBody(app, [&] {
    CManageD3D* env = app.GetEnvironment();
    ASSERT_EQ(app.FrameStep(), S_OK);
    ASSERT_EQ(app.steps, 1);
    env->ChangeBlendMode(BLEND_ADD);
    env->SetRenderState(D3DRS_ALPHAREF, 100);
    env->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    env->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD);

    // With 2, the next two FrameSteps find the device lost and skip both step and draw; the third
    // can reset.
    platform::d3d9::LoseDevice(2);
    platform::d3d9::StartRecording();
    EXPECT_EQ(app.FrameStep(), S_OK);
    EXPECT_EQ(app.FrameStep(), S_OK);
    EXPECT_EQ(app.steps, 1);  // both frames skipped
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(Count(Call::Reset), 0);

    EXPECT_EQ(app.FrameStep(), S_OK);  // can be reset now
    EXPECT_EQ(Count(Call::Reset), 1);
    EXPECT_EQ(app.steps, 1);
    // The Reset is recorded with the 640 x 480 back buffer size; every expected call must come
    // after it.
    std::size_t reset = IndexOf({Call::Reset, 640, 480, 0});
    const RecordedCall expected[] = {
        {Call::SetRenderState, D3DRS_CULLMODE, D3DCULL_CCW},
        {Call::SetRenderState, D3DRS_CLIPPING, TRUE},
        {Call::SetRenderState, D3DRS_ZWRITEENABLE, FALSE},
        {Call::SetRenderState, D3DRS_ZENABLE, FALSE},
        {Call::SetRenderState, D3DRS_ALPHAREF, 100},
        {Call::SetRenderState, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {Call::SetRenderState, D3DRS_ALPHATESTENABLE, FALSE},
        {Call::SetRenderState, D3DRS_LIGHTING, FALSE},
        {Call::SetRenderState, D3DRS_ALPHABLENDENABLE, TRUE},  // blend mode 3
        {Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {Call::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_ONE},
        {Call::SetSamplerState, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
        {Call::SetSamplerState, 1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
        {Call::SetSamplerState, 3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
        {Call::SetTextureStageState, 0, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {Call::SetTextureStageState, 1, D3DTSS_COLORARG2, D3DTA_CURRENT},
        {Call::SetTextureStageState, 1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
        {Call::SetTextureStageState, 2, D3DTSS_COLOROP, D3DTOP_ADD},
        {Call::SetTexture, 0, 0},
        {Call::SetTransform, D3DTS_PROJECTION},
        {Call::SetTransform, D3DTS_VIEW},
    };
    std::size_t last = reset;
    // Only presence after the Reset is checked for each call; among them, only the
    // projection-before-view order is asserted below.
    for (const RecordedCall& c : expected) {
      std::size_t at = IndexOf(c);
      ASSERT_LT(at, platform::d3d9::RecordedCalls().size()) << static_cast<int>(c.call) << " " << c.a << " " << c.b;
      EXPECT_GT(at, reset);
      last = std::max(last, at);
    }
    EXPECT_LT(IndexOf({Call::SetTransform, D3DTS_PROJECTION}), IndexOf({Call::SetTransform, D3DTS_VIEW}));
    // Samplers and stages never set are not sent again.
    EXPECT_FALSE(Recorded({Call::SetSamplerState, 4, D3DSAMP_MAGFILTER, 0}));
    EXPECT_EQ(std::count_if(platform::d3d9::RecordedCalls().begin(), platform::d3d9::RecordedCalls().end(),
                            [](const RecordedCall& c) { return c.call == Call::SetTextureStageState && c.a > 2; }),
              0);

    EXPECT_EQ(app.FrameStep(), S_OK);
    EXPECT_EQ(app.steps, 2);  // frames run again
  });
}

TEST_F(AppFrameTest, FailedResetOfALostDeviceClosesTheWindow) {
  PollingClock clock;
  platform::SetClockSource(&clock);
  TestApp app(name_);
  // The loss and the failing Reset are armed at step 3, so the next frame's Reset fails and the
  // window closes with no further step.
  app.onStep = [&](int step) {
    if (step == 3) {
      platform::d3d9::LoseDevice(1);
      platform::d3d9::FailNext(Call::Reset, D3DERR_OUTOFVIDEOMEMORY);
    }
  };
  ASSERT_EQ(app.Execute(nullptr), S_OK);
  EXPECT_EQ(app.steps, 3);
  EXPECT_FALSE(IsWindow(app.Hwnd()));
  const std::vector<vq::test::LogLine> lines = log_.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const vq::test::LogLine& l) {
    // The failure is logged without a box and not as an error.
    return !l.show && !l.isError && l.text == "　デバイスリセット失敗：D3DERR_OUTOFVIDEOMEMORY\n";
  }));
}

}  // namespace
