/*
 * Tests CAppWindow through PlainWindow, whose hooks record the registered class style and
 * procedure and the outer size and style of the window being created. Its Create posts WM_CLOSE
 * straight away, so Execute runs one short message loop and returns. Each test gets a title unique
 * to its process and serial number, and the message queue is reset on both sides of every test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win/window_services.h"
#include "tests/support/log_capture.h"
#include "virelquand4/engine/frame/app_window.h"

using namespace vq4;

namespace {

// The plain window: the test's Create closes it at once, so Run's loop ends.
class PlainWindow : public CAppWindow {
 public:
  // The title also serves as the window class name, so a second window with the same title fails
  // at registration.
  explicit PlainWindow(const std::string& name) { title = name; }
  void PreRegisterClass(WNDCLASSEXA* wc) override {
    registeredStyle = wc->style;
    registeredProc = wc->lpfnWndProc;
  }
  void PreCreateWindow(CREATESTRUCTA* cs) override {
    outerWidth = cs->cx;
    outerHeight = cs->cy;
    createdStyle = static_cast<DWORD>(cs->style);
    // Pointing the create struct at a class that does not exist makes window creation fail after
    // the class was registered.
    if (badClass) cs->lpszClass = "No such class";
  }
  HRESULT Create() override {
    HRESULT hr = CAppWindow::Create();
    // Visibility and activation are sampled before the close is posted.
    visibleAfterCreate = IsWindowVisible(window);
    activeAfterCreate = GetActiveWindow() == window;
    PostMessageA(window, WM_CLOSE, 0, 0);
    return hr;
  }
  HRESULT Terminate() override {
    ++terminations;
    return CAppWindow::Terminate();
  }

  UINT registeredStyle = 0;
  WNDPROC registeredProc = nullptr;
  int outerWidth = 0, outerHeight = 0;
  DWORD createdStyle = 0;
  bool badClass = false;
  BOOL visibleAfterCreate = FALSE;
  bool activeAfterCreate = true;
  int terminations = 0;
};

class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMessageQueue();
    static int serial = 0;
    name_ = "Plain window " + std::to_string(::getpid()) + "." + std::to_string(++serial);
  }
  void TearDown() override {
    platform::ResetMessageQueue();
    platform::DestroyRetiredWindows();
  }
  vq::test::LogCapture log_;
  std::string name_;
};

TEST_F(AppWindowTest, ConstructorDefaultsAndTheProcessWideApplication) {
  // Application is process-wide: constructing a window sets it and destroying the window clears
  // it. StaticWndProc forwards messages to it, so a null window handle still gets HTCLIENT while
  // one exists and 0 when none does.
  EXPECT_EQ(CAppWindow::Application(), nullptr);
  {
    PlainWindow app(name_);
    EXPECT_EQ(CAppWindow::Application(), &app);
    // Messages reach the application's window procedure through the class's procedure.
    EXPECT_EQ(CAppWindow::StaticWndProc(nullptr, WM_NCHITTEST, 0, 0), HTCLIENT);
  }
  EXPECT_EQ(CAppWindow::Application(), nullptr);
  EXPECT_EQ(CAppWindow::StaticWndProc(nullptr, WM_NCHITTEST, 0, 0), 0);  // nobody to ask
}

TEST_F(AppWindowTest, ExecuteRegistersCreatesShowsWithoutActivatingAndRunsUntilClose) {
  PlainWindow app(name_);
  ASSERT_EQ(app.Execute(nullptr), S_OK);
  EXPECT_EQ(app.registeredStyle, CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(app.registeredProc, &CAppWindow::StaticWndProc);
  EXPECT_EQ(app.createdStyle, 0x80CB0000u);
  EXPECT_EQ(app.outerWidth, 640 + 6);  // the default 640 x 480 client area
  EXPECT_EQ(app.outerHeight, 480 + 25);
  EXPECT_TRUE(app.visibleAfterCreate);
  // The window is shown without taking activation.
  EXPECT_FALSE(app.activeAfterCreate);
  EXPECT_EQ(app.terminations, 1);
  // The plain window's close only ends the loop; the window itself stays.
  EXPECT_TRUE(IsWindow(app.Window()));
  RECT client;
  GetClientRect(app.Window(), &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_TRUE(log_.Shown().empty());
  DestroyWindow(app.Window());
}

TEST_F(AppWindowTest, FailuresShowTheirBoxAndSkipTheLoop) {
  PlainWindow first(name_);
  first.badClass = true;
  // A failed creation shows exactly one box, returns E_FAIL, and skips both the loop and
  // Terminate.
  EXPECT_EQ(first.Execute(nullptr), E_FAIL);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{"メインウィンドウの作成に失敗しました\n"});
  EXPECT_EQ(first.terminations, 0);

  log_.Clear();
  PlainWindow second(name_);  // its class was registered by the first
  EXPECT_EQ(second.Execute(nullptr), E_FAIL);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{"ウィンドウクラスの登録に失敗しました\n"});
  // Unregisters the class the first window left behind.
  UnregisterClassA(name_.c_str(), nullptr);
}

}  // namespace
