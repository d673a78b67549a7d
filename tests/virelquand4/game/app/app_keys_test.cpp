// Escape and F4 count only while the game's own window has the focus.
#include "virelquand4/game/app/app_keys.h"

#include <gtest/gtest.h>

#include "platform/win/window_services.h"
#include "platform/win/window_table.h"
#include "platform/win/winuser.h"
#include "virelquand4/engine/frame/app_window.h"

using namespace vq4;

namespace {

// Registers one window class for the suite and creates two popup windows per test, one standing
// for the game's window and one for another application's.
class AppKeysTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // The default procedure is enough, since the tests only move focus and key state between the
    // windows.
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "AppKeysTestClass";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }
  void SetUp() override {
    // Clearing the queue first keeps messages from an earlier test out of this one.
    platform::ResetMessageQueue();
    game_ = CreateWindowExA(0, "AppKeysTestClass", "game", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    other_ = CreateWindowExA(0, "AppKeysTestClass", "other", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(game_, nullptr);
    ASSERT_NE(other_, nullptr);
  }
  void TearDown() override {
    // Key state is global to the platform layer, so both keys are released before the windows go
    // away.
    platform::win::SetKeyDown(VK_ESCAPE, false);
    platform::win::SetKeyDown(VK_F4, false);
    DestroyWindow(game_);
    DestroyWindow(other_);
    platform::ResetMessageQueue();
  }

  HWND game_ = nullptr;
  HWND other_ = nullptr;
};

// A change of focus forgets the keys, so each case presses after it.
TEST_F(AppKeysTest, KeysCountOnlyInTheFocusedWindow) {
  // The key is pressed before any window is activated, so no window can report it.
  platform::win::SetKeyDown(VK_F4, true);
  EXPECT_FALSE(IsKeyDownInWindow(game_, VK_F4)) << "no window has the focus";

  // Each case activates a window and presses only afterwards, because a change of focus forgets
  // the keys.
  platform::win::Activate(other_);
  platform::win::SetKeyDown(VK_F4, true);
  EXPECT_FALSE(IsKeyDownInWindow(game_, VK_F4)) << "another window has the focus";
  EXPECT_TRUE(IsKeyDownInWindow(other_, VK_F4));

  platform::win::Deactivate(other_);
  platform::win::Activate(game_);
  platform::win::SetKeyDown(VK_F4, true);
  EXPECT_TRUE(IsKeyDownInWindow(game_, VK_F4));
  EXPECT_FALSE(IsKeyDownInWindow(game_, VK_ESCAPE)) << "only the key that is down";
  // A null window never reports a key, even when the focused window has it down.
  EXPECT_FALSE(IsKeyDownInWindow(nullptr, VK_F4));
}

// A window object whose window is the test's game window.
class TestAppWindow : public CAppWindow {
 public:
  // Sets the inherited window handle, so IsAppEscapeDown reads keys through this object; before
  // one exists it reports false.
  explicit TestAppWindow(HWND hwnd) { window = hwnd; }
};

TEST_F(AppKeysTest, EscapeIsReadFromTheApplicationsWindow) {
  platform::win::Activate(game_);
  platform::win::SetKeyDown(VK_ESCAPE, true);
  EXPECT_FALSE(IsAppEscapeDown()) << "no application object";
  TestAppWindow app(game_);
  EXPECT_TRUE(IsAppEscapeDown());
  platform::win::SetKeyDown(VK_ESCAPE, false);
  EXPECT_FALSE(IsAppEscapeDown());

  // Focus moves to the other window, so Escape pressed there must not count for the game.
  platform::win::Deactivate(game_);
  platform::win::Activate(other_);
  platform::win::SetKeyDown(VK_ESCAPE, true);
  EXPECT_FALSE(IsAppEscapeDown()) << "Escape pressed in another window";
}

}  // namespace
