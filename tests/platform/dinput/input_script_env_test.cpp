/*
 * Runs the game's DirectInput keyboard with VQ_INPUT_SCRIPT pointing at a script file in a scratch
 * folder. It checks that successive keyboard reads walk through the script's steps, and that
 * InputScriptFinished turns true once the last step has been read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dinput/dinput.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/input_source.h"
#include "platform/dinput/scripted_input.h"
#include "tests/support/scratch_dir.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(0x7720);

// The game, run with VQ_INPUT_SCRIPT set, reads its keyboard and pads from
// the script: one step per keyboard read.
TEST(InputScriptEnvironment, DrivesTheDevicesStepByStep) {
  fixtures::TempDir dir("vq_input_script");
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("script.txt");
  std::ofstream(path) << "pads 1\n1\n2 key G pad 0 button 2\n";
  ::setenv("VQ_INPUT_SCRIPT", path.c_str(), 1);
  // No source is installed by hand, so the environment variable alone decides what the devices
  // read.
  platform::SetInputSource(nullptr);
  // The keyboard is a foreground device, so the window must hold the focus for Acquire to succeed.
  platform::SetWindowFocus(kWindow, true);

  LPDIRECTINPUT8 di = nullptr;
  ASSERT_EQ(DirectInput8Create(reinterpret_cast<HINSTANCE>(0x400000), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                               reinterpret_cast<LPVOID*>(&di), nullptr),
            DI_OK);
  LPDIRECTINPUTDEVICE8 keyboard = nullptr;
  ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keyboard->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);

  BYTE keys[256];
  int heldG[4];
  bool finished[4];
  // The expectations show that the first, failed read already uses up the script's one empty step.
  // G is then held for reads 1 and 2, and read 3 is past the end with nothing held.
  for (int step = 0; step < 4; ++step) {
    if (keyboard->GetDeviceState(sizeof keys, keys) != DI_OK) {
      keyboard->Acquire();
      heldG[step] = -1;  // this step only acquired
    } else {
      heldG[step] = keys[DIK_G];
    }
    finished[step] = platform::InputScriptFinished();
  }
  EXPECT_EQ(heldG[0], -1);
  EXPECT_EQ(heldG[1], 0x80);
  EXPECT_EQ(heldG[2], 0x80);
  EXPECT_EQ(heldG[3], 0);
  EXPECT_FALSE(finished[1]);
  EXPECT_TRUE(finished[2]);
  EXPECT_TRUE(finished[3]);

  keyboard->Release();
  di->Release();
  ::unsetenv("VQ_INPUT_SCRIPT");
  platform::SetWindowFocus(kWindow, false);
}

}  // namespace
