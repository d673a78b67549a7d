// The glyph canvas on the device: a 1024 x 1024 texture of 4-bit alpha and
// colour, cleared to 0, with glyphs written where the pen stood.
#include "virelquand/game/story/text/novel_text_texture.h"

#include <gtest/gtest.h>

#include "common/font/d3d_text_font.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/texels.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;

namespace {

class NovelTextTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    ASSERT_EQ(font_.Create(28), S_OK);
    ASSERT_EQ(canvas_.Create(&env_, &font_), S_OK);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }
  // The box of texels that are not 0 (right and bottom exclusive).
  struct Box {
    int left = 1024, top = 1024, right = 0, bottom = 0;
    bool empty() const { return right == 0; }
  };
  Box Written() {
    const std::vector<DWORD> texels = vq::test::ReadTexels(canvas_.GetTexture(), 2);
    Box b;
    for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 1024; ++x)
        if (texels[static_cast<std::size_t>(y) * 1024 + x] != 0) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x + 1);
          b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }

  vq::test::TestDevice8 device_{64, 64};
  vq::test::LogCapture log_;
  CManageD3D env_;
  CD3DTextFont font_;
  CNovelTextTexture canvas_;
};

TEST_F(NovelTextTextureTest, AGlyphIsWrittenAtThePenAndClearingEmptiesTheTexture) {
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(canvas_.GetTexture()->GetLevelDesc(0, &desc), S_OK);
  EXPECT_EQ(desc.Width, 1024u);
  EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
  EXPECT_TRUE(Written().empty());
  // 「あ」 of the word stream: 0x82A0 inverted.
  char text[3];
  NovelGlyphText(static_cast<WORD>(~0x82A0), text);
  const float white[4] = {1, 1, 1, 1};
  ASSERT_EQ(canvas_.DrawGlyph(text, 88, 122, white), S_OK);
  const Box b = Written();
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.left, 88);
  EXPECT_GE(b.top, 122);
  EXPECT_LE(b.right, 88 + 28);
  EXPECT_LE(b.bottom, 122 + 28);
  ASSERT_EQ(canvas_.Clear(), S_OK);
  EXPECT_TRUE(Written().empty());
}

}  // namespace
