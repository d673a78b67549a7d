#include "common/font/d3d_text_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/mbstring.h"
#include "tests/support/d3d_test_env.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 64;
constexpr DWORD kBackground = 0x0BEE;  // alpha 0: a texel the font never writes

// A 16-bit A4R4G4B4 texture filled with the background, read back as texels.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(device_.device()->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture_,
                                              nullptr),
              S_OK);
    Fill();
    ASSERT_EQ(font_.Create(28), S_OK);
  }
  void TearDown() override {
    if (texture_) texture_->Release();
  }
  void Fill() {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture_->LockRect(0, &locked, nullptr, 0), S_OK);
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<WORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < kWidth; ++x) row[x] = kBackground;
    }
    texture_->UnlockRect(0);
  }
  HRESULT Add(const std::string& utf8, float x, float y, const float* colour = nullptr) {
    std::string text = platform::Utf8ToCp932(utf8);
    const float position[2] = {x, y};
    HRESULT hr = font_.AddText(text.c_str(), texture_, position, colour);
    texels_ = vq::test::ReadTexels(texture_, 2);
    return hr;
  }
  DWORD At(int x, int y) const { return texels_[y * kWidth + x]; }
  // The columns and rows the last text changed, as a box (right and bottom exclusive).
  struct Box {
    int left = kWidth, top = kHeight, right = 0, bottom = 0;
  };
  Box Changed() const {
    Box b;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (At(x, y) != kBackground) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x + 1);
          b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }
  // True when some texel in columns [from, to) of the given rows has ink.
  bool InkIn(int from, int to, int top, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = from; x < to; ++x)
        if (At(x, y) != kBackground && (At(x, y) >> 12) != 0) return true;
    return false;
  }

  vq::test::TestDevice device_;
  IDirect3DTexture9* texture_ = nullptr;
  CD3DTextFont font_;
  std::vector<DWORD> texels_;
};

}  // namespace

TEST_F(FontTest, CreateSelectsAFontOfTheCellHeight) {
  EXPECT_EQ(font_.GetCellSize(), 28);
  EXPECT_EQ(font_.GetMetrics().tmHeight, 28);
  EXPECT_GT(font_.GetMetrics().tmAscent, 0);
}

TEST_F(FontTest, CreateFailsAndReportsWhenNoFontCanBeMade) {
  vq::test::LogCapture log;
  platform::SetGlyphFontPath("/nonexistent.ttf");
  CD3DTextFont font;
  EXPECT_EQ(font.Create(20), E_FAIL);
  platform::SetGlyphFontPath("");
  EXPECT_TRUE(log.Has("フォント：クラス生成：フォントの作成に失敗しました。\n", 1));
}

TEST_F(FontTest, SingleByteCharactersAdvanceHalfACell) {
  const float white[4] = {1, 1, 1, 1};
  ASSERT_EQ(Add("ab", 10, 5, white), S_OK);
  Box box = Changed();
  // The whole line area is replaced: two half cells wide, one cell high.
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 10 + 28);
  EXPECT_EQ(box.bottom, 5 + 28);
  EXPECT_TRUE(InkIn(10, 24, 5, 33));
  EXPECT_TRUE(InkIn(24, 38, 5, 33));
  // Background inside the area becomes 0 (transparent).
  EXPECT_EQ(At(10, 5), 0u);
}

TEST_F(FontTest, DoubleByteCharactersAdvanceAWholeCell) {
  ASSERT_EQ(Add("あa", 0, 0), S_OK);
  Box box = Changed();
  EXPECT_EQ(box.right, 28 + 14);
  EXPECT_TRUE(InkIn(0, 28, 0, 28));
  EXPECT_TRUE(InkIn(28, 42, 0, 28));
}

TEST_F(FontTest, ColourWordHoldsFourBitsPerChannelAndAlphaIsCoverage) {
  struct Case {
    float colour[4];
    DWORD word;
  };
  const Case cases[] = {{{1.0f, 0.5f, 0.0f, 1.0f}, 0xF70}, {{1.0f, 1.0f, 1.0f, 0.0f}, 0xFFF}, {{0.2f, 0.0f, 1.0f, 0.5f}, 0x30F}};
  for (const Case& c : cases) {
    Fill();
    ASSERT_EQ(Add("MW", 4, 4, c.colour), S_OK);
    int solid = 0;
    for (int y = 4; y < 32; ++y)
      for (int x = 4; x < 32; ++x) {
        DWORD t = At(x, y);
        if (t == 0) continue;
        EXPECT_EQ(t & 0x0FFF, c.word) << x << "," << y;
        if ((t >> 12) == 15) ++solid;
      }
    // Alpha comes from coverage alone, so a colour with alpha 0 still shows.
    EXPECT_GT(solid, 10);
  }
  Fill();
  ASSERT_EQ(Add("M", 4, 4, nullptr), S_OK);  // null is white
  EXPECT_TRUE(InkIn(4, 18, 4, 32));
  for (DWORD t : texels_) {
    if (t != kBackground && t != 0) {
      EXPECT_EQ(t & 0x0FFF, 0xFFFu);
    }
  }
}

TEST_F(FontTest, EmptyTextWritesNothingAndANullTextureFails) {
  ASSERT_EQ(Add("", 10, 10), S_OK);
  EXPECT_EQ(Changed().right, 0);
  vq::test::LogCapture log;
  const float position[2] = {0, 0};
  EXPECT_EQ(font_.AddText("a", nullptr, position, nullptr), E_FAIL);
  EXPECT_TRUE(log.Has("フォント：テキスト追加：テキスト用テクスチャが存在しません。\n", 1));
}

TEST_F(FontTest, TextIsClippedToTheTexture) {
  // Past the right edge: only the columns inside are written; the next row's
  // start is untouched (no wrap-around).
  ASSERT_EQ(Add("abcdefgh", kWidth - 20, 10), S_OK);
  Box box = Changed();
  EXPECT_EQ(box.left, kWidth - 20);
  EXPECT_EQ(box.right, kWidth);
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(At(0, y), kBackground);

  // Past the bottom, and before the top-left corner.
  Fill();
  ASSERT_EQ(Add("あいう", 30, kHeight - 10), S_OK);
  box = Changed();
  EXPECT_EQ(box.top, kHeight - 10);
  EXPECT_EQ(box.bottom, kHeight);
  Fill();
  ASSERT_EQ(Add("あいう", -40, -20), S_OK);
  box = Changed();
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 3 * 28 - 40);
  EXPECT_EQ(box.bottom, 28 - 20);
}

TEST_F(FontTest, ALoneLeadByteEndsTheText) {
  const float position[2] = {0, 0};
  ASSERT_EQ(font_.AddText("ab\x82", texture_, position, nullptr), S_OK);
  texels_ = vq::test::ReadTexels(texture_, 2);
  EXPECT_EQ(Changed().right, 28);  // two half cells, nothing for the lead byte
}
