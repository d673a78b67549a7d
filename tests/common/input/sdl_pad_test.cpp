// The input manager reading a pad through DirectInput over SDL, with a pad
// attached to SDL whose controls the test sets.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "common/input/manage_input.h"
#include "platform/core/messagebox.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/input_source.h"
#include "tests/support/log_capture.h"
#include "tests/support/virtual_pad.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(0x5151);
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

class SdlPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("VQ_INPUT_SCRIPT");
    platform::SetMessageBoxesEnabled(false);
    platform::SetInputSource(nullptr);
    platform::SetWindowFocus(kWindow, true);
    ASSERT_TRUE(pad_.ok()) << SDL_GetError();
    // Player 1 takes the first pad DirectInput offers; a machine with pads
    // of its own would hand it one of those.
    if (SDL_NumJoysticks() != 1) GTEST_SKIP() << "other pads are attached";
  }
  void TearDown() override {
    manager_.reset();
    platform::SetWindowFocus(kWindow, false);
  }
  void Start() {
    manager_ = std::make_unique<CManageInput>();
    ASSERT_EQ(manager_->Create(kWindow, kInstance, FALSE, TRUE), S_OK);
    ASSERT_EQ(manager_->Update(0), S_OK);
  }

  vq::test::VirtualPad pad_{2, 12, 0, "Virtual test pad"};
  vq::test::LogCapture log_;
  std::unique_ptr<CManageInput> manager_;
};

TEST_F(SdlPadTest, StickAndButtonsMakePlayerOnesInputWord) {
  Start();
  EXPECT_EQ(manager_->GetInputWord(0), 0);
  // Left and down past the threshold, button 3 (input 7 by default: button 4).
  pad_.SetAxis(0, -32768);
  pad_.SetAxis(1, 32767);
  pad_.SetButton(3, true);
  ASSERT_EQ(manager_->Update(16), S_OK);
  EXPECT_EQ(manager_->GetInputWord(0), 0x0004 | 0x0002 | 0x0080);
  EXPECT_EQ(manager_->GetInputWord(1), 0) << "player 2 has no pad";
  EXPECT_TRUE(manager_->IsTriggered(0, 7));

  // A stick inside the dead zone holds nothing; right and up past it do.
  pad_.SetAxis(0, 8000);
  pad_.SetAxis(1, -8000);
  pad_.SetButton(3, false);
  ASSERT_EQ(manager_->Update(16), S_OK);
  EXPECT_EQ(manager_->GetInputWord(0), 0);
  pad_.SetAxis(0, 32767);
  pad_.SetAxis(1, -32768);
  ASSERT_EQ(manager_->Update(16), S_OK);
  EXPECT_EQ(manager_->GetInputWord(0), 0x0001 | 0x0008);
}

TEST_F(SdlPadTest, TheAssignedButtonsAreTheOnesRead) {
  Start();
  // Player 1: inputs 4 to 9 on buttons 11, 10, 9, 8, 7, 6.
  int codes[CManageInput::kAssignmentWords] = {34, 36, 21, 35, 44, 45, 46, 47, 59, 60, 11, 10, 9, 8, 7, 6};
  ASSERT_EQ(manager_->SetAssignment(0, codes), S_OK);
  pad_.SetButton(11, true);  // input 4: button 1
  pad_.SetButton(6, true);   // input 9
  pad_.SetButton(0, true);   // no longer assigned
  ASSERT_EQ(manager_->Update(16), S_OK);
  EXPECT_EQ(manager_->GetInputWord(0), 0x0010 | 0x8000);
}

}  // namespace
