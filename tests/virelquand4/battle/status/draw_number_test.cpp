/*
 * Checks CDrawNumber against a recording test device. SetUp builds a texture manager over an
 * archive that holds only the 512×256 digit sheet, creates the drawer, and then starts recording,
 * so each test counts only its own DrawPrimitive calls. After each draw, the drawer's square holds
 * the last glyph, and the helpers turn its corners back into texture coordinates and 800×600
 * screen pixels. The tests cover digit order and field cells, small styles with scale, alpha and
 * centring, label rectangles, rejected kinds, and failure after a missing sheet or Release.
 */
#include "virelquand4/battle/status/draw_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d_test_env.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

using platform::d3d9::Call;

// Texture coordinates of a glyph, as fractions of the sheet.
struct Rect {
  float left, top, right, bottom;
};

// The sheet's texels are all zero. Only its 512×256 size matters, since every expected coordinate
// is divided by it.
std::vector<writers::Dat1File> Sheet() {
  return {{"obj/tex_sys05.bmt", writers::BuildBmt(512, 256, {0xFFFFFFFF}, std::vector<std::uint32_t>(512 * 256, 0))}};
}

class DrawNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    environment_.SetScreenSize(800.0f, 600.0f);
    ASSERT_EQ(numbers_.Create(&environment_), S_OK);
    // Recording starts after Create, so Draws does not count the setup calls.
    platform::d3d9::StartRecording();
  }
  void TearDown() override { platform::d3d9::ResetTestSurface(); }

  int Draws() const {
    int n = 0;
    for (const auto& c : platform::d3d9::RecordedCalls())
      if (c.call == Call::DrawPrimitive) ++n;
    return n;
  }
  const CD3DSquare& Square() const { return *numbers_.GetSquare(); }
  // The last glyph drawn: its texture rectangle, centre and size in pixels.
  Rect Uv() const { return {Square().Corner(0).u, Square().Corner(0).v, Square().Corner(2).u, Square().Corner(2).v}; }
  // Converts clip space to pixels on the 800×600 screen: x = (ndc + 1) × 400 and y = (1 − ndc) ×
  // 300, so y grows downward. Corners 0, 1 and 3 are top-left, top-right and bottom-left.
  float CentreX() const { return ((Square().Corner(0).x + Square().Corner(1).x) / 2 + 1.0f) * 400.0f; }
  float CentreY() const { return (1.0f - (Square().Corner(0).y + Square().Corner(3).y) / 2) * 300.0f; }
  float Width() const { return (Square().Corner(1).x - Square().Corner(0).x) * 400.0f; }
  float Height() const { return (Square().Corner(0).y - Square().Corner(3).y) * 300.0f; }
  static void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.left, want.left, 1e-6f);
    EXPECT_NEAR(got.top, want.top, 1e-6f);
    EXPECT_NEAR(got.right, want.right, 1e-6f);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-6f);
  }

  vq::test::TestDevice device_;
  vq::test::TestArchive archive_{Sheet()};
  CManageD3D environment_;
  CDrawNumber numbers_;
  // The draw position, in pixels, used by every test.
  const float at_[2] = {100.0f, 200.0f};
};

}  // namespace

TEST_F(DrawNumberTest, DigitsAreTakenFromTheUnitsUpWithoutLeadingZeros) {
  struct Case {
    int value;
    int count;
    int draws;
    int lastDigit;  // the most significant digit drawn
    int lastCell;   // its cell, counted from the left from 1
    int fieldCells;
  };
  // A count of 0 sizes the field to the digits of the absolute value; INT_MIN gives 10 digits,
  // with 2 as the highest.
  const Case cases[] = {
      {-120, 0, 3, 1, 1, 3},  // the sign is dropped; three cells
      {7, 3, 1, 7, 3, 3},     // a single 7 in the rightmost cell
      {12345, 3, 3, 3, 1, 3},  // only the three lowest digits
      {0, 0, 1, 0, 1, 1},
      {0, 4, 1, 0, 4, 4},
      {INT_MIN, 0, 10, 2, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Clearing per case makes Draws count this case only, one DrawPrimitive per digit drawn.
    platform::d3d9::ClearRecordedCalls();
    ASSERT_EQ(numbers_.DrawNumber(c.value, c.count, 0, at_, 1.0f, 1.0f, 0), S_OK);
    EXPECT_EQ(Draws(), c.draws);
    const int v = c.lastDigit;
    // Large digits lie in a five-by-two grid of 50×55 cells, so v = 3 starts at u 150.5/512 and v
    // 0. Only u carries the half-texel offset.
    const float left = (50.0f * (v % 5) + 0.5f) / 512.0f, top = 55.0f * (v / 5) / 256.0f;
    ExpectRect(Uv(), {left, top, left + 50.0f / 512.0f, top + 55.0f / 256.0f});
    // Not centred: cell i (from the units) at x + 0.8 (50 (count - i) - 25).
    const int i = c.fieldCells - c.lastCell;
    // With i counted from the units, this reduces to 100 + 0.8 (50 lastCell − 25): the 7 in cell 3
    // of 3 lands at 200, and the 1 of −120 in cell 1 lands at 120.
    EXPECT_NEAR(CentreX(), 100.0f + 0.8f * (50.0f * (c.fieldCells - i) - 25.0f), 1e-3f);
    // Uncentred digits share one y in every case.
    EXPECT_NEAR(CentreY(), 210.0f, 1e-3f);
  }
}

TEST_F(DrawNumberTest, SmallDigitsScaleAlphaAndCentring) {
  ASSERT_EQ(numbers_.DrawNumber(4, 1, 2, at_, 0.5f, 2.0f, 1), S_OK);
  // Style 2 small digits sit in a 25-wide, 29-high row at y 80 + 30 × 2 = 140, and digit 4 starts
  // at u 25 × 4 = 100.
  ExpectRect(Uv(), {100.0f / 512.0f, 140.0f / 256.0f, 125.0f / 512.0f, 169.0f / 256.0f});
  EXPECT_NEAR(Width(), 50.0f, 1e-3f);  // 25 x scale 2
  EXPECT_NEAR(Height(), 58.0f, 1e-3f);
  EXPECT_EQ(Square().GetDiffuse()[3], 0.5f);
  EXPECT_NEAR(CentreX(), 100.0f, 1e-3f);  // centred: a single digit sits on the position
  EXPECT_NEAR(CentreY(), 200.0f, 1e-3f);

  // Centred three-digit field: the units cell lies right of the position.
  ASSERT_EQ(numbers_.DrawNumber(5, 3, 0, at_, 1.0f, 1.0f, 1), S_OK);
  // Cells stay 0.8 × 50 = 40 pixels apart. Centring puts the middle of three cells on the
  // position, so the units cell is one cell to the right.
  EXPECT_NEAR(CentreX(), 100.0f + 0.8f * 50.0f, 1e-3f);
  ExpectRect(Uv(), {0.5f / 512.0f, 55.0f / 256.0f, 50.5f / 512.0f, 110.0f / 256.0f});
}

TEST_F(DrawNumberTest, LabelsComeFromTheirRectangles) {
  ASSERT_EQ(numbers_.DrawChar(10, at_, 1.0f, 1.0f, 0), S_OK);
  // Kind 10 reads a 110×19 region of the sheet.
  ExpectRect(Uv(), {256.5f / 512.0f, 0.5f / 256.0f, 366.5f / 512.0f, 19.5f / 256.0f});
  // The position is the top-left corner; 19-high labels move half a unit down.
  EXPECT_NEAR(CentreX(), 100.0f + 55.0f, 1e-3f);
  EXPECT_NEAR(CentreY(), 200.0f + 9.5f + 0.5f, 1e-3f);
  EXPECT_NEAR(Width(), 110.0f, 1e-3f);

  // Kind 36 reads a 16×9 region, and scale 2 doubles its height to 18.
  ASSERT_EQ(numbers_.DrawChar(36, at_, 1.0f, 2.0f, 1), S_OK);  // the 9-high label, centred
  ExpectRect(Uv(), {496.5f / 512.0f, 50.5f / 256.0f, 512.5f / 512.0f, 59.5f / 256.0f});
  EXPECT_NEAR(CentreX(), 100.0f, 1e-3f);
  EXPECT_NEAR(CentreY(), 200.0f + 20.0f + 0.5f, 1e-3f);
  EXPECT_NEAR(Height(), 18.0f, 1e-3f);

  ASSERT_EQ(numbers_.DrawChar(35, at_, 1.0f, 1.0f, 1), S_OK);
  ExpectRect(Uv(), {0.5f / 512.0f, 200.5f / 256.0f, 160.5f / 512.0f, 219.5f / 256.0f});
  ASSERT_EQ(numbers_.DrawChar(33, at_, 1.0f, 1.0f, 1), S_OK);
  // Kind 33 is checked only for staying within v 1.0.
  EXPECT_LE(Uv().bottom, 1.0f);  // kept inside the sheet
}

TEST_F(DrawNumberTest, InvalidKindsDrawNothing) {
  vq::test::LogCapture log;
  // 9 and 37 lie just outside the kinds 10 to 36 used by the other tests.
  for (int kind : {9, 37, -1}) {
    EXPECT_EQ(numbers_.DrawChar(kind, at_, 1.0f, 1.0f, 0), E_INVALIDARG);
  }
  EXPECT_EQ(Draws(), 0);
  // Each rejected call logs one line; the first is logged with show flag 1.
  ASSERT_EQ(log.Count(), 3u);
  EXPECT_EQ(log.Lines()[0].text, "数字描画クラス：文字描画：種類が不正です。\n");
  EXPECT_EQ(log.Lines()[0].show, 1);
}

TEST_F(DrawNumberTest, CreateFailsWithoutTheSheetAndReleaseEnds) {
  vq::test::LogCapture log;
  // The archive made here holds no digit sheet.
  vq::test::TestArchive empty({{"other.bmt", writers::BuildBmt(1, 1, {0}, {0})}});
  CManageD3D fresh;  // a texture manager that has not loaded the sheet yet
  ASSERT_EQ(fresh.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  CDrawNumber numbers;
  // Creation returns E_FAIL and logs its message with show flag 0.
  EXPECT_EQ(numbers.Create(&fresh), E_FAIL);
  EXPECT_TRUE(log.Has("数字描画クラス：クラス生成：数字・文字画像の読み込みに失敗しました。\n", 0));
  // Release clears the square, after which DrawNumber returns E_FAIL instead of drawing.
  numbers_.Release();
  EXPECT_EQ(numbers_.GetSquare(), nullptr);
  EXPECT_EQ(numbers_.DrawNumber(1, 1, 0, at_, 1.0f, 1.0f, 0), E_FAIL);
}
