// bmtview read back headless: the first dropped texture is drawn at 1:1 over
// black after every message, and wrong or damaged files show nothing but a box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/texture_writers.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/bmt/tool_test_util.h"
#include "tools/bmt/bmtview.h"
#include "tools/bmt/texture_files.h"

namespace {

using bmt_test::ToolSession;

// kHalfBlue has alpha 0x80 and kClear alpha 0, so kClear's white must not show at all.
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kHalfBlue = 0x800000FFu, kClear = 0x00FFFFFFu;

// Reads the back buffer at (x, y) with the alpha byte masked off, so only the colour is compared.
DWORD Pixel(int x, int y) { return platform::d3d9::ReadPixel(g_pd3dDevice, x, y) & 0xFFFFFF; }

// The viewer has no output folder, so a drop is only the paths.
class BmtViewTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = dir_.File(name);
    writers::WriteBytes(path, bytes);
    return path;
  }

  fixtures::TempDir dir_{"vq_bmtview"};
  ToolSession session_{bmtview::Tool()};
};

TEST_F(BmtViewTest, WindowHasTheTitleAndSizeAndShowsBlackAtFirst) {
  RECT outer{}, client{};
  GetWindowRect(session_.hwnd(), &outer);
  GetClientRect(session_.hwnd(), &client);
  EXPECT_EQ(outer.right - outer.left, 800);
  EXPECT_EQ(outer.bottom - outer.top, 600);
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 100);
  D3DVIEWPORT9 view{};
  g_pd3dDevice->GetViewport(&view);
  // The back buffer matches the client area in size, which is what keeps texels 1:1 with pixels.
  EXPECT_EQ(static_cast<LONG>(view.Width), client.right);  // the back buffer is the client area
  EXPECT_EQ(FindWindowA("D3D Tutorial", "口爱的Virelquand图像察看器"), session_.hwnd());
  EXPECT_TRUE(IsWindowVisible(session_.hwnd()));
  // Black before anything is dropped.
  EXPECT_EQ(Pixel(10, 10), 0u);
}

TEST_F(BmtViewTest, ABmtIsDrawnTexelForPixelAndItsAlphaBlendsOverBlack) {
  // 4 x 3, rows from the top: red, green, then half-transparent blue and clear.
  const std::vector<std::uint32_t> palette = {kRed, kGreen, kHalfBlue, kClear};
  const std::string path =
      Write("t.bmt", writers::BuildBmt(4, 3, palette, {0, 0, 0, 0, 1, 1, 1, 1, 2, 3, 2, 3}));
  session_.Drop({path});
  EXPECT_TRUE(ToolSession::Boxes().empty());
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(3, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(0, 1), 0x00FF00u);
  // 0xFF blue at alpha 0x80 over black gives about 0xFF * 0x80 / 0xFF = 0x80; one either way
  // allows for rounding.
  EXPECT_NEAR(static_cast<int>(Pixel(0, 2)), 0x80, 1);  // half of blue over black
  // Index 3 is kClear, white at alpha 0, so black shows through.
  EXPECT_EQ(Pixel(1, 2), 0u);
  EXPECT_EQ(Pixel(4, 0), 0u);  // right of the picture
  EXPECT_EQ(Pixel(0, 3), 0u);  // below it
  // Every message draws the frame again, the same.
  PostMessageA(session_.hwnd(), WM_USER, 0, 0);
  session_.Pump();
  EXPECT_NEAR(static_cast<int>(Pixel(2, 2)), 0x80, 1);
}

TEST_F(BmtViewTest, SeveralFilesShowOnlyTheFirst) {
  const std::string first = Write("a.bma", writers::BuildBma(2, 2, {kGreen, kGreen, kGreen, kGreen}));
  const std::string second = Write("b.bma", writers::BuildBma(8, 8, std::vector<std::uint32_t>(64, kRed)));
  session_.Drop({first, second});
  EXPECT_EQ(Pixel(1, 1), 0x00FF00u);
  // The second file's 8 x 8 red would cover (5, 5); black there shows it was not drawn.
  EXPECT_EQ(Pixel(5, 5), 0u);
}

TEST_F(BmtViewTest, WrongOrDamagedFilesShowNothingAndSayWhy) {
  const std::string good = Write("a.bma", writers::BuildBma(2, 2, {kGreen, kGreen, kGreen, kGreen}));
  const std::vector<std::uint8_t> bmt = writers::BuildBmt(2, 2, {kRed}, {0, 0, 0, 0});
  struct Case {
    std::string path;
    const char* text;
  };
  // pic.tga is not of a texture type, cut.bmt is two bytes short, bad.bmt uses index 1 with one
  // palette colour, and missing.bmt is never written.
  const Case cases[] = {
      {Write("pic.tga", {0, 0, 2, 0, 0}), bmt::kWrongTypeText},
      {Write("cut.bmt", {bmt.begin(), bmt.end() - 2}), bmt::kShortFile},
      {Write("bad.bmt", writers::BuildBmt(2, 2, {kRed}, {0, 0, 1, 0})), bmt::kIndexBeyondPalette},
      {dir_.File("missing.bmt"), bmt::kCannotOpen},
  };
  for (const Case& c : cases) {
    // A good picture is shown first, so the checks below can see it taken away.
    session_.Drop({good});
    ASSERT_EQ(Pixel(0, 0), 0x00FF00u);
    // Only the boxes from the bad file are counted.
    platform::ClearShownBoxes();
    session_.Drop({c.path});
    ASSERT_EQ(platform::ShownBoxes().size(), 1u) << c.path;
    EXPECT_EQ(platform::ShownBoxes()[0].caption, "Something is wrong");
    EXPECT_TRUE(bmt_test::ShownBoxStartingWith(c.text)) << c.path;
    // The texture is released, not kept from the good picture.
    EXPECT_EQ(g_pTexture, nullptr);
    EXPECT_EQ(Pixel(0, 0), 0u) << c.path;  // the previous picture is gone
  }
}

}  // namespace
