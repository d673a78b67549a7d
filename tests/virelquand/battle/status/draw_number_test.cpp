// The number drawer of the earlier edition: where each digit of a number
// sits and which cell of the sheet it shows (the layout both editions'
// drawers share), what one call draws, the word glyphs of kinds 10 to 36 and
// the refusals.
#include "virelquand/battle/status/draw_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/core/number_layout.h"
#include "demo/writers/texture_writers.h"
#include "platform/core/messagebox.h"
#include "tests/support/d3d8_test_env.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;

namespace {

using platform::d3d8::Call;

// One row of the layout table, laid out at (100, 200) with scale 1; digits 0 draws every digit of
// the value's magnitude, so zero shows one digit and INT_MIN ten.
struct LayoutCase {
  const char* name;
  int value, digits, style;
  int centred;
  std::vector<int> shown;  // digits drawn, least significant first
  float firstX;            // x of the least significant digit's centre (scale 1, at 100)
};

class NumberLayoutTable : public testing::TestWithParam<LayoutCase> {};

// Pure layout, with no device: checks the digit count, each digit, the first digit's x, and y,
// which sits 10 below the point unless the number is centred.
TEST_P(NumberLayoutTable, DigitsFromTheUnitsUpInTheRightmostCells) {
  const LayoutCase& c = GetParam();
  const vq::NumberLayout layout = vq::LayOutNumber(c.value, c.digits, c.style, 100.0f, 200.0f, 1.0f, c.centred);
  ASSERT_EQ(layout.count, static_cast<int>(c.shown.size()));
  for (int i = 0; i < layout.count; ++i) EXPECT_EQ(layout.glyphs[i].digit, c.shown[i]) << i;
  EXPECT_FLOAT_EQ(layout.glyphs[0].x, c.firstX);
  EXPECT_FLOAT_EQ(layout.glyphs[0].y, c.centred ? 200.0f : 210.0f);
  // Each further digit one cell to the left, the cells overlapping by a fifth.
  for (int i = 1; i < layout.count; ++i)
    EXPECT_FLOAT_EQ(layout.glyphs[i - 1].x - layout.glyphs[i].x, layout.cellWidth * 0.8f);
}

// The non-centred rows put the units digit 0.8 × (digits × cell − half a cell) right of x: "zero"
// with 50-wide cells gives 100 + 0.8 × 25 = 120, and "higher_digits_dropped" keeps three cells,
// 100 + 0.8 × 125 = 200. The last lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberLayoutTable,
    testing::Values(LayoutCase{"zero", 0, 0, 0, 0, {0}, 100.0f + 0.8f * (50.0f - 25.0f)},
                    LayoutCase{"negative_drops_the_sign", -12, 0, 0, 0, {2, 1}, 100.0f + 0.8f * (100.0f - 25.0f)},
                    // (7, 3, style 1): the third cell, x + 2.5 x 25 x 0.8.
                    LayoutCase{"short_number_right_aligned", 7, 3, 1, 0, {7}, 100.0f + 2.5f * 25.0f * 0.8f},
                    LayoutCase{"higher_digits_dropped", 12345, 3, 0, 0, {5, 4, 3}, 100.0f + 0.8f * (150.0f - 25.0f)},
                    LayoutCase{"centred", 12, 2, 2, 1, {2, 1}, 100.0f + 0.8f * 12.5f},
                    LayoutCase{"lowest_int", INT_MIN, 0, 0, 0, {8, 4, 6, 3, 8, 4, 7, 4, 1, 2}, 100.0f + 0.8f * 475.0f}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The uv values are fractions of the 512 × 256 sheet, in the order left, top, right, bottom; the
// large digit's cell is 50 texels wide, with only its left and right moved half a texel in.
TEST(NumberLayoutTest, CellsOfTheSheet) {
  // Large digit 7: column 2, row 1, half a texel in.
  vq::NumberLayout large = vq::LayOutNumber(7, 0, 0, 0, 0, 1.0f, 0);
  EXPECT_FLOAT_EQ(large.glyphs[0].uv[0], 100.5f / 512.0f);
  EXPECT_FLOAT_EQ(large.glyphs[0].uv[1], 55.0f / 256.0f);
  EXPECT_FLOAT_EQ(large.glyphs[0].uv[2], 150.5f / 512.0f);
  EXPECT_FLOAT_EQ(large.glyphs[0].uv[3], 110.0f / 256.0f);
  // Small digit 3 of style 2: row 140.
  vq::NumberLayout small = vq::LayOutNumber(3, 0, 2, 0, 0, 1.0f, 0);
  EXPECT_FLOAT_EQ(small.cellWidth, 25.0f);
  // Style 2's digit 3 starts at 3 × 25 texels.
  EXPECT_FLOAT_EQ(small.glyphs[0].uv[0], 75.0f / 512.0f);
  EXPECT_FLOAT_EQ(small.glyphs[0].uv[1], 140.0f / 256.0f);
  EXPECT_FLOAT_EQ(small.glyphs[0].uv[3], 169.0f / 256.0f);
}

// The fixture's archive holds only the number sheet, 512 × 256 and fully transparent; recording
// starts after Create, so Draws counts only the draws of the test itself.
class DrawNumberTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    ASSERT_EQ(numbers_.Create(&environment_), S_OK);
    platform::ClearShownBoxes();
    platform::d3d8::StartRecording();
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }
  int Draws() const { return static_cast<int>(platform::d3d8::RecordedCallsOf(Call::DrawPrimitive).size()); }
  // The drawer's square keeps the corners of the last glyph drawn, so the helpers below read that
  // glyph back in pixels.
  const CD3DSquare& Square() const { return *numbers_.GetSquare(); }
  // Clip x from −1 to 1 maps onto 0 to 800: corners at −0.75 and −0.5 give a centre of (−0.625 +
  // 1) × 400 = 150. Clip y grows upward, so y is flipped against 300.
  float CentreX() const { return ((Square().Corner(0).x + Square().Corner(1).x) / 2 + 1.0f) * 400.0f; }
  float CentreY() const { return (1.0f - (Square().Corner(0).y + Square().Corner(3).y) / 2) * 300.0f; }
  float Width() const { return (Square().Corner(1).x - Square().Corner(0).x) * 400.0f; }
  float Height() const { return (Square().Corner(0).y - Square().Corner(3).y) * 300.0f; }

  vq::test::TestDevice8 device_{800, 600};
  vq::test::TestArchive archive_{
      {{"obj/tex_sys05.bmt", writers::BuildBmt(512, 256, {0xFFFFFFFF}, std::vector<std::uint32_t>(512 * 256, 0))}}};
  CManageD3D environment_;
  CDrawNumber numbers_;
  vq::test::LogCapture log_;
  const float at_[2] = {100.0f, 200.0f};
};

// An uncreated drawer has no square; both calls fail and log the surface message at level 1, and
// nothing is drawn.
TEST_F(DrawNumberTest, NothingIsDrawnBeforeCreate) {
  CDrawNumber fresh;
  EXPECT_EQ(fresh.GetSquare(), nullptr);
  EXPECT_EQ(fresh.DrawNumber(5, 0, 0, at_, 1.0f, 1.0f, 0), E_FAIL);
  int texture = -1;
  EXPECT_EQ(fresh.GetTexture(&texture), E_FAIL);
  EXPECT_TRUE(log_.Has("数字描画クラス：数字・文字のテクスチャの取得：数字・文字サーフェスが無効です。\n", 1));
  EXPECT_EQ(Draws(), 0);
}

TEST_F(DrawNumberTest, TheSheetsTextureIsHandedOut) {
  int texture = 0;
  EXPECT_EQ(numbers_.GetTexture(&texture), S_OK);
  EXPECT_GT(texture, 0);
  EXPECT_EQ(texture, Square().GetTextureIndex());
}

// −345 in five digits of style 1 gives three draws, with the sign dropped. The square ends on the
// most significant digit. At scale 2 the 25 × 29 cell becomes 50 × 58, and the 0.5 lands in the
// diffuse alpha.
TEST_F(DrawNumberTest, EachDigitIsOneDrawAtItsLayout) {
  ASSERT_EQ(numbers_.DrawNumber(-345, 5, 1, at_, 0.5f, 2.0f, 0), S_OK);
  EXPECT_EQ(Draws(), 3);
  // The last drawn is the most significant digit, 3.
  const vq::NumberLayout layout = vq::LayOutNumber(-345, 5, 1, 100.0f, 200.0f, 2.0f, 0);
  const vq::NumberGlyph& last = layout.glyphs[2];
  EXPECT_EQ(last.digit, 3);
  EXPECT_NEAR(CentreX(), last.x, 1e-3f);
  EXPECT_NEAR(CentreY(), last.y, 1e-3f);
  EXPECT_NEAR(Width(), 50.0f, 1e-3f);  // 25 x scale 2
  EXPECT_NEAR(Height(), 58.0f, 1e-3f);
  EXPECT_NEAR(Square().Corner(0).u, last.uv[0], 1e-6f);
  EXPECT_NEAR(Square().Corner(0).v, last.uv[1], 1e-6f);
  EXPECT_NEAR(Square().Corner(2).u, last.uv[2], 1e-6f);
  EXPECT_NEAR(Square().Corner(2).v, last.uv[3], 1e-6f);
  EXPECT_FLOAT_EQ(Square().GetDiffuse()[3], 0.5f);
}

// A word glyph's top-left texel on the sheet and its size in texels.
struct GlyphCase {
  int kind;
  float u0, v0, width, height;
};

class GlyphTable : public DrawNumberTest, public testing::WithParamInterface<GlyphCase> {};

// Uncentred word glyphs put their left edge on the point's x. Their vertical centre sits half the
// height plus an offset below y.
TEST_P(GlyphTable, DrawsItsRectangleWithItsTopLeftAtThePoint) {
  const GlyphCase& c = GetParam();
  ASSERT_EQ(numbers_.DrawChar(c.kind, at_, 1.0f, 1.0f, 0), S_OK);
  EXPECT_EQ(Draws(), 1);
  EXPECT_NEAR(Square().Corner(0).u, c.u0 / 512.0f, 1e-6f);
  EXPECT_NEAR(Square().Corner(0).v, c.v0 / 256.0f, 1e-6f);
  EXPECT_NEAR(Square().Corner(2).u, (c.u0 + c.width) / 512.0f, 1e-6f);
  EXPECT_NEAR(Square().Corner(2).v, (c.v0 + c.height) / 256.0f, 1e-6f);
  EXPECT_NEAR(Width(), c.width, 1e-3f);
  EXPECT_NEAR(CentreX(), 100.0f + c.width / 2, 1e-3f);
  // Glyphs 19 high half a pixel lower; the 9-high one 10 more.
  EXPECT_NEAR(CentreY(), 200.0f + c.height / 2 + (c.height == 19 ? 0.5f : 10.5f), 1e-3f);
}

// A sample of kinds across the range 10 to 36, including the only 9-high glyph, 36.
INSTANTIATE_TEST_SUITE_P(Kinds, GlyphTable,
                         testing::Values(GlyphCase{10, 256.5f, 0.5f, 110, 19}, GlyphCase{18, 256.5f, 80.5f, 75, 19},
                                         GlyphCase{26, 496.5f, 40.5f, 16, 19}, GlyphCase{33, 352.5f, 260.5f, 160, 19},
                                         GlyphCase{35, 0.5f, 200.5f, 160, 19}, GlyphCase{36, 496.5f, 50.5f, 16, 9}));

// With centring on, kind 20 at scale 2 is 108 wide, and its centre lies on the point apart from
// the half-pixel drop.
TEST_F(DrawNumberTest, CentredGlyphsSitOnThePoint) {
  ASSERT_EQ(numbers_.DrawChar(20, at_, 1.0f, 2.0f, 1), S_OK);
  EXPECT_NEAR(CentreX(), 100.0f, 1e-3f);
  EXPECT_NEAR(CentreY(), 200.5f, 1e-3f);
  EXPECT_NEAR(Width(), 108.0f, 1e-3f);
}

// Kinds below 10 or above 36, INT_MAX included, return E_INVALIDARG with exactly one message box
// each, and never reach a draw.
TEST_F(DrawNumberTest, KindsOutsideTheTableAreRefusedWithABox) {
  for (int kind : {9, 37, -1, INT_MAX}) {
    platform::ClearShownBoxes();
    EXPECT_EQ(numbers_.DrawChar(kind, at_, 1.0f, 1.0f, 0), E_INVALIDARG) << kind;
    ASSERT_EQ(platform::ShownBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownBoxes()[0].text, "数字描画クラス：文字描画：種類が不正です。\n");
  }
  EXPECT_EQ(Draws(), 0);
}

}  // namespace
