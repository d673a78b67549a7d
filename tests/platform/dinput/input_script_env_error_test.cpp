/*
 * Checks that when VQ_INPUT_SCRIPT names a script with an unknown key and no input source is
 * installed, DirectInput8Create fails, leaves the out pointer null and writes an error to stderr
 * naming the variable, the line and the key, while InputScriptFinished stays false.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dinput/dinput.h"
#include "platform/dinput/input_source.h"
#include "platform/dinput/scripted_input.h"
#include "tests/support/scratch_dir.h"

namespace {

// A script that cannot be used stops the game's input with a clear message
// instead of silently reading the real keyboard.
TEST(InputScriptEnvironment, ABadScriptFailsTheCreation) {
  fixtures::TempDir dir("vq_input_script");
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("bad_script.txt");
  std::ofstream(path) << "2 key G\n3 key NOSUCHKEY\n";
  ::setenv("VQ_INPUT_SCRIPT", path.c_str(), 1);
  // With no source installed, creation is expected to load the script named by the variable.
  platform::SetInputSource(nullptr);

  LPVOID di = nullptr;
  testing::internal::CaptureStderr();
  HRESULT hr = DirectInput8Create(reinterpret_cast<HINSTANCE>(0x400000), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  &di, nullptr);
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(FAILED(hr));
  EXPECT_EQ(di, nullptr);
  EXPECT_NE(message.find("VQ_INPUT_SCRIPT"), std::string::npos) << message;
  EXPECT_NE(message.find("line 2: unknown key \"NOSUCHKEY\""), std::string::npos) << message;
  EXPECT_FALSE(platform::InputScriptFinished());

  ::unsetenv("VQ_INPUT_SCRIPT");
}

}  // namespace
