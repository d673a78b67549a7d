// The earlier edition's texture font: cell and line sizes from the font size,
// bytes per texture line, the texels it writes, and the row of quads it draws.
#include "common/font/d3d_text_font.h"
#include "virelquand/engine/draw/d3d_texture_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/d3d8_test_env.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

using namespace vq3;

namespace {

using platform::d3d8::Call;
using platform::d3d8::RecordedCall;

constexpr WORD kMarker = 0x0BEE;  // alpha 0: a texel the font never writes

class TextureFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    // This is the same environment as the plane tests, so fonts share its 800 by 600 logical
    // screen.
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  // The font's texture filled with the marker.
  static void Fill(CD3DTextureFont& font) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(font.GetTexture()->LockRect(0, &locked, nullptr, 0), S_OK);
    // Rows are stepped by locked.Pitch, because a row in memory can be wider than the texture
    // width times two bytes.
    for (int y = 0; y < font.GetTextureHeight(); ++y) {
      auto* row = reinterpret_cast<WORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < font.GetTextureWidth(); ++x) row[x] = kMarker;
    }
    font.GetTexture()->UnlockRect(0);
  }
  // The texels are returned row by row, width entries per row, so texel x, y sits at y × width +
  // x.
  static std::vector<WORD> Texels(CD3DTextureFont& font) {
    std::vector<WORD> out;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(font.GetTexture()->LockRect(0, &locked, nullptr, 0), S_OK);
    for (int y = 0; y < font.GetTextureHeight(); ++y) {
      auto* row = reinterpret_cast<const WORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
      out.insert(out.end(), row, row + font.GetTextureWidth());
    }
    font.GetTexture()->UnlockRect(0);
    return out;
  }
  static void Record() {
    platform::d3d8::ClearRecordedCalls();
    platform::d3d8::StartRecording();
  }

  vq::test::TestDevice8 device_{64, 64};
  vq::test::LogCapture log_;
  CManageD3D env_;
};

TEST_F(TextureFontTest, CellLineAndBytesPerLine) {
  struct Case {
    int size, half;
    DWORD cell, line;
    int perLine, maxBytes, maxLines;
  };
  // The fields give font size, half the texture width, expected cell width and line height, bytes
  // per line, total bytes and lines. For example, size 16 with half 128 means 256 / 12 = 21 cells,
  // rounded down to 20, and 20 × 10 lines = 200 bytes.
  const Case cases[] = {
      {16, 128, 12, 25, 20, 200, 10},  // 21 cells rounded down to even
      {16, 64, 12, 25, 10, 50, 5},
      {20, 64, 16, 32, 8, 32, 4},
      {18, 64, 14, 28, 8, 32, 4},     // 9 cells, even: 8
      {3, 4, 1, 4, 8, 16, 2},         // only the lines that fit: 2 of the 4 asked for
  };
  for (const Case& c : cases) {
    CD3DTextureFont font;
    ASSERT_EQ(font.Create(&env_, "ＭＳ ゴシック", c.size, 0, c.half), S_OK) << c.size;
    EXPECT_EQ(font.GetCellWidth(), c.cell) << c.size;
    EXPECT_EQ(font.GetLineHeight(), c.line) << c.size;
    EXPECT_EQ(font.GetTextureWidth(), 2 * c.half);
    EXPECT_EQ(font.BytesPerLine(), c.perLine) << c.size;
    // Four hundred bytes exceed every case's capacity, so the character count is capped at bytes
    // per line times lines.
    ASSERT_EQ(font.SetText(std::string(400, 'a').c_str()), S_OK);
    EXPECT_EQ(font.GetCharacterCount(), c.maxBytes) << c.size;
    EXPECT_EQ(font.GetTextHeight(), c.maxLines * static_cast<int>(c.line)) << c.size;
    EXPECT_LE(font.GetTextHeight(), font.GetTextureHeight()) << c.size;
    for (int i = 0; i < c.maxLines; ++i) EXPECT_EQ(font.GetLineLength(i), static_cast<DWORD>(c.perLine));
    // Every full line holds bytesPerLine bytes, and the line after the last one is empty.
    EXPECT_EQ(font.GetLineLength(c.maxLines), 0u);
  }
}

TEST_F(TextureFontTest, LinesAreCutByBytesAndTheLastHoldsTheRest) {
  CD3DTextureFont font;
  ASSERT_EQ(font.Create(&env_, "face", 16, 0, 128), S_OK);
  ASSERT_EQ(font.SetText(std::string(30, 'x').c_str()), S_OK);
  EXPECT_EQ(font.GetLineLength(0), 20u);
  EXPECT_EQ(font.GetLineLength(1), 10u);
  // Thirty bytes at 20 per line split into 20 and 10, so two lines of 25 texels give a height of
  // 50.
  EXPECT_EQ(font.GetTextHeight(), 50);
  // A Shift-JIS character split by the cut: the byte count rules.
  std::string text(19, 'x');
  text += "\x82\xa0" "ab";
  ASSERT_EQ(font.SetText(text.c_str()), S_OK);
  EXPECT_EQ(font.GetLineLength(0), 20u);
  EXPECT_EQ(font.GetLineLength(1), 3u);
}

TEST_F(TextureFontTest, TexelsAreWhiteWithFourBitAlphaInsideTheLineOnly) {
  CD3DTextureFont font;
  ASSERT_EQ(font.Create(&env_, "face", 16, 0, 64), S_OK);
  // The texture is filled with the marker first, so any texel written outside the used cells shows
  // up.
  Fill(font);
  ASSERT_EQ(font.SetText("AB"), S_OK);
  const std::vector<WORD> texels = Texels(font);
  const int width = font.GetTextureWidth();
  int inked = 0;
  for (int y = 0; y < font.GetTextureHeight(); ++y) {
    for (int x = 0; x < width; ++x) {
      const WORD t = texels[static_cast<std::size_t>(y) * width + x];
      // "AB" uses 2 cells of 12 texels in the first 25-texel line, and only that box may change.
      const bool inside = y < 25 && x < 2 * 12;
      if (!inside) {
        ASSERT_EQ(t, kMarker) << x << "," << y;
        continue;
      }
      // In A4R4G4B4 the low 12 bits are colour, so a written texel is either fully clear or white
      // with alpha in the top 4 bits.
      ASSERT_TRUE(t == 0 || (t & 0x0FFF) == 0x0FFF) << x << "," << y << " " << t;
      if (t >> 12) ++inked;
    }
  }
  EXPECT_GT(inked, 20);
  // A shorter string clears its own cells and leaves the rest of the old one.
  ASSERT_EQ(font.SetText(" "), S_OK);
  const std::vector<WORD> after = Texels(font);
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(after[static_cast<std::size_t>(y) * width + x], 0);
    for (int x = 12; x < 24; ++x) EXPECT_EQ(after[static_cast<std::size_t>(y) * width + x], texels[static_cast<std::size_t>(y) * width + x]);
  }
}

// Each byte owns one cell of the line (12 texels at size 16), whatever the
// face's own advance: a glyph at any place of a full line lands in its own
// cell, the last one included, so long lines neither drift nor lose their end.
TEST_F(TextureFontTest, GlyphsStandOnTheirCells) {
  CD3DTextureFont font;
  ASSERT_EQ(font.Create(&env_, "ＭＳ ゴシック", 16, 0, 128), S_OK);
  const int width = font.GetTextureWidth();
  // A lone 'H' is placed at each of the 20 places in turn. Texels with ink are counted by cell, x
  // / 12, across the 240 texels of a full line.
  for (int j = 0; j < 20; ++j) {
    std::string text(20, ' ');
    text[static_cast<std::size_t>(j)] = 'H';
    ASSERT_EQ(font.SetText(text.c_str()), S_OK);
    const std::vector<WORD> texels = Texels(font);
    int inside = 0, outside = 0;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 240; ++x)
        if (texels[static_cast<std::size_t>(y) * width + x] >> 12) (x / 12 == j ? inside : outside)++;
    EXPECT_GT(inside, 10) << "cell " << j;
    EXPECT_EQ(outside, 0) << "cell " << j;
  }
}

TEST_F(TextureFontTest, LockIsRetriedAFewTimesThenGivenUp) {
  CD3DTextureFont font;
  ASSERT_EQ(font.Create(&env_, "face", 16, 0, 64), S_OK);
  // With one failure fewer than the limit, the last lock succeeds. With exactly kLockTries
  // failures, every try fails, SetText returns E_FAIL, and a silent error is recorded.
  platform::d3d8::FailNext(Call::LockTexture, D3DERR_WASSTILLDRAWING, CD3DSquare::kLockTries - 1);
  EXPECT_EQ(font.SetText("abc"), S_OK);
  platform::d3d8::FailNext(Call::LockTexture, D3DERR_WASSTILLDRAWING, CD3DSquare::kLockTries);
  EXPECT_EQ(font.SetText("abc"), E_FAIL);
  EXPECT_FALSE(log_.SilentErrors().empty());
}

// Screen x and y of a vertex back from clip space.
float ScreenX(const float* v) { return (v[0] + 1.0f) / 0.003125f; }
// These invert clip space onto a 640 by 480 screen: 0.003125 is 1/320 and 0.004166667 is about
// 1/240.
float ScreenY(const float* v) { return (1.0f - v[1]) / 0.004166667f; }

TEST_F(TextureFontTest, DrawShowsTheFirstCharactersAsOneQuad) {
  CD3DTextureFont font;
  ASSERT_EQ(font.Create(&env_, "face", 16, 0, 128), S_OK);
  ASSERT_EQ(font.SetText("abcdefgh"), S_OK);
  struct Case {
    int count;
    int cells;
  };
  // A count of 5 shows 5 cells, while 0 and any count of 8 or more show all 8 characters.
  for (const Case c : {Case{5, 5}, Case{0, 8}, Case{8, 8}, Case{100, 8}}) {
    Record();
    const float position[2] = {100.7f, 50.2f};
    ASSERT_EQ(font.Draw(c.count, position, 1.0f, 0.5f), S_OK);
    platform::d3d8::StopRecording();
    EXPECT_EQ(platform::d3d8::RecordedCallsOf(Call::DrawPrimitive),
              (std::vector<RecordedCall>{{Call::DrawPrimitive, D3DPT_TRIANGLEFAN, 0, 2}}));
    const float* v = font.GetVertices();
    // The position (100.7, 50.2) is expected at (100, 50), so Draw drops the fraction.
    EXPECT_NEAR(ScreenX(v), 100.0f, 1e-3f);
    EXPECT_NEAR(ScreenY(v), 50.0f, 1e-3f);
    // Vertices are 5 floats apart. The right edge lies at cells × 12 texels × 0.625 screen units
    // per texel.
    EXPECT_NEAR(ScreenX(v + 5), 100.0f + c.cells * 12 * 0.625f, 1e-2f) << c.count;
    EXPECT_NEAR(ScreenY(v + 10), 50.0f + 25 * 0.625f, 1e-2f);
    // Elements 3 and 4 of a vertex are u and v, each taken at a half-texel offset across the
    // 256-texel texture.
    EXPECT_NEAR(v[5 + 3], (c.cells * 12 + 0.5f) / 256.0f, 1e-6f);
    EXPECT_NEAR(v[10 + 4], (25 + 0.5f) / 256.0f, 1e-6f);
    // The colour is white, and the last argument to Draw becomes the alpha.
    EXPECT_EQ(vq::test::VertexConstants8(device_.device(), 0), (std::vector<float>{1, 1, 1, 0.5f}));
  }
  // After drawing, stage 0 reports no current texture in the manager.
  EXPECT_EQ(env_.GetTextureManager()->CurrentTexture(0), -1);
}

TEST_F(TextureFontTest, TwoLinesDrawSideBySide) {
  CD3DTextureFont font;
  ASSERT_EQ(font.Create(&env_, "face", 16, 0, 128), S_OK);
  ASSERT_EQ(font.SetText(std::string(30, 'q').c_str()), S_OK);
  Record();
  const float position[2] = {10, 20};
  ASSERT_EQ(font.Draw(0, position, 1.0f, 1.0f), S_OK);
  platform::d3d8::StopRecording();
  // Thirty bytes make two lines, and each line is drawn as its own quad.
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(Call::DrawPrimitive).size(), 2u);
  // The last quad drawn is the second line: it starts where the first ended
  // (20 cells of 12 texels at 0.625) and reads the texture's second line.
  const float* v = font.GetVertices();
  // The second line starts where the first ended: 10 + 20 × 12 × 0.625 = 160.
  EXPECT_NEAR(ScreenX(v), 10.0f + 150.0f, 1e-2f);
  EXPECT_NEAR(ScreenX(v + 5), 10.0f + 150.0f + 10 * 12 * 0.625f, 1e-2f);
  EXPECT_NEAR(ScreenY(v), 20.0f, 1e-2f);
  // Its v starts at the top of the texture's second line, 25 texels down.
  EXPECT_NEAR(v[4], (25 + 0.5f) / 256.0f, 1e-6f);
}

TEST_F(TextureFontTest, DrawWithoutTextAndFailedCreation) {
  CD3DTextureFont font;
  ASSERT_EQ(font.Create(&env_, "face", 16, 0, 64), S_OK);
  const float position[2] = {0, 0};
  // Draw before any SetText fails and logs the no-text line.
  EXPECT_EQ(font.Draw(0, position, 1.0f, 1.0f), E_FAIL);
  EXPECT_TRUE(log_.Has("フォントクラス：描画：文字列が設定されていません。\n", 1));

  struct Case {
    Call call;
    const char* text;
  };
  for (const Case& c : {Case{Call::CreateTexture, "フォントクラス：クラス生成：フォント用テクスチャの生成に失敗"},
                        Case{Call::CreateVertexBuffer, "フォントクラス：クラス生成：頂点バッファの生成に失敗"}}) {
    platform::d3d8::FailNext(c.call, E_OUTOFMEMORY);
    CD3DTextureFont broken;
    EXPECT_EQ(broken.Create(&env_, "face", 16, 0, 64), E_FAIL);
    EXPECT_TRUE(log_.Has(c.text, 1)) << c.text;
    // When creation fails partway, SetText works only if the texture was made. It fails after the
    // texture failure and succeeds after the vertex-buffer failure.
    EXPECT_EQ(broken.SetText("a"), broken.GetTexture() ? S_OK : E_FAIL);
  }
}

TEST_F(TextureFontTest, GlyphFontWritesIntoADirect3D8Texture) {
  // The glyph font is the later edition's, linked as it is.
  IDirect3DTexture8* texture = nullptr;
  // A 64 by 32 A4R4G4B4 texture in the managed pool takes the glyphs.
  ASSERT_EQ(device_.device()->CreateTexture(64, 32, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture), S_OK);
  CD3DTextFont glyphs;
  ASSERT_EQ(glyphs.Create(16), S_OK);
  const float position[2] = {0, 0};
  ASSERT_EQ(glyphs.AddText("AB", texture, position, nullptr), S_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
  int inked = 0;
  for (int y = 0; y < 16; ++y) {
    const auto* row = reinterpret_cast<const WORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < 16; ++x)
      if (row[x] >> 12) {
        ++inked;
        // Each texel with ink has all 12 colour bits set, so it is white.
        EXPECT_EQ(row[x] & 0x0FFF, 0x0FFF);
      }
  }
  texture->UnlockRect(0);
  texture->Release();
  EXPECT_GT(inked, 10);
}

}  // namespace
