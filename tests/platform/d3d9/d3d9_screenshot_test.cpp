// A program asks for a PNG of one presented frame through VQ_SCREENSHOT and
// VQ_SCREENSHOT_FRAME.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/core/files.h"
#include "tests/support/scratch_dir.h"
#include "tests/platform/d3d9/d3d9_test_util.h"

namespace {

using namespace d3d9_test;

// A device that writes a picture of presented frame `frame` to `path`.
void OpenWithScreenshot(TestDevice& t, const std::string& path, const char* frame) {
  setenv("VQ_SCREENSHOT", path.c_str(), 1);
  setenv("VQ_SCREENSHOT_FRAME", frame, 1);
  const bool opened = t.Open();
  unsetenv("VQ_SCREENSHOT");
  unsetenv("VQ_SCREENSHOT_FRAME");
  ASSERT_TRUE(opened);
}

TEST(ScreenshotTest, TheNamedFrameIsWrittenAsPng) {
  fixtures::TempDir dir("vq_screenshot");
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("frame.png");
  TestDevice t;
  ASSERT_NO_FATAL_FAILURE(OpenWithScreenshot(t, path, "2"));

  t.device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0);
  ASSERT_EQ(t.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "frame 1 is not the one asked for";
  t.device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
  D3DRECT corner{0, 0, 8, 4};
  t.device->Clear(1, &corner, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0);
  ASSERT_EQ(t.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  EXPECT_NE(access((path + ".part").c_str(), F_OK), 0) << "written under another name, then renamed";

  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, kSize);
  EXPECT_EQ(height, kSize);
  auto at = [&](int x, int y) { return pixels + (y * width + x) * 4; };
  EXPECT_EQ(at(1, 1)[1], 255) << "top-left corner green: rows run from the top";
  EXPECT_EQ(at(1, 1)[0], 0);
  EXPECT_EQ(at(30, 30)[2], 255);
  EXPECT_EQ(at(30, 30)[3], 255);
  stbi_image_free(pixels);
  t.Close();
}

// A picture that cannot be written whole never appears under its name (the
// smoke run and the start-up benchmark stop as soon as it does).
TEST(ScreenshotTest, APartlyWrittenPictureNeverTakesTheName) {
  fixtures::TempDir dir("vq_screenshot");
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.File("frame.png");
  TestDevice t;
  ASSERT_NO_FATAL_FAILURE(OpenWithScreenshot(t, path, "1"));
  platform::SetFileFault({"frame.png", false, 64});  // the disk fills after 64 bytes
  t.device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0);
  ASSERT_EQ(t.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  platform::ClearFileFaults();
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0) << "nothing is left beside it";
  t.Close();
}

}  // namespace
