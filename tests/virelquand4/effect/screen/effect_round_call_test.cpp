/*
 * Checks the screen-space effects: the round call 101, the banners 102 to 105 and the cut-in 510.
 * A frame table pins part fields at the frames where their curves switch. Loop tests cover each
 * effect's parts, its draw trace in each time window and its end by age. Two tests cover the
 * cut-in's flag gate and its failure when its picture is absent. A pixel test loads a round-call
 * sheet painted in solid bands and reads rendered pixels back to check where each part lands.
 */
#include "virelquand4/effect/screen/effect_round_call.h"

#include <gtest/gtest.h>

#include <utility>

#include "demo/writers/texture_writers.h"
#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/screen/effect_cut_in.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Expected alpha on frame 1 of the 12-frame rise, (1/12) squared; it is shared by the first-word
// and last-word rows.
constexpr float kAlphaSixth = (1.0f / 12.0f) * (1.0f / 12.0f);
// Each coordinate is a pixel edge plus half a texel, over 512: x 0.5 to 380.5 and y 0.5 to 80.5,
// the first-word band of the sheet, 380 wide like the word itself.
const std::vector<float> kFirstWord = {0.0009765625f, 0.0009765625f, 0.7431640625f, 0.1572265625f};
// The same rule gives x 0.5 to 410.5 and y 240.5 to 320.5, matching the 410 width the second word
// arrives with at frame 100.
const std::vector<float> kSecondWord = {0.0009765625f, 0.4697265625f, 0.8017578125f, 0.6259765625f};

// n picks the digit cell, n - 1, so Round(2) gives digit index 1, and it also sets which cell the
// RoundDigitCell rows expect.
AddCall Round(int n) {
  AddCall a;
  a.n = n;
  return a;
}
// n names the cut-in picture, which MissingPictureFailsTheAdd breaks by setting 42; m picks the
// side, 0 entering from the right (x 1000 to 500) and 1 from the left (x -200 to 300).
AddCall CutIn(int side) {
  AddCall a;
  a.n = 3;
  a.m = side;
  return a;
}

// The round call (101), the banners (102 to 105) and the cut-in (510) at
// the boundary frames of their curves.
const FrameCase kScreenFrames[] = {
    // Round call: the bar's first sweep, blue.
    {"RoundBarSweepsBlue", 101, true, {}, Round(3), 1, "D", Field::kColour, {0.02f, 0.02f, 1, 1}},
    {"RoundBarStartsLeft", 101, true, {}, Round(3), 1, "D", Field::kPosition, {-368, 300, 0}},
    {"RoundBarIsALine", 101, true, {}, Round(3), 1, "D", Field::kSize, {800, 10}},
    {"RoundBarUv", 101, true, {}, Round(3), 1, "D", Field::kUv, {0, 0.7822265625f, 1, 0.8212890625f}},
    // Its second sweep starts after frame 100, red.
    {"RoundBarSecondSweep", 101, true, {}, Round(3), 101, "D", Field::kColour, {1, 0.02f, 0.02f, 1}},
    // Where the second sweep and the closing line overlap, the line wins.
    {"RoundBarOverlapColour", 101, true, {}, Round(3), 145, "D", Field::kColour, {1, 0.3125f, 0.3125f, 0.625f}},
    {"RoundBarOverlapSize", 101, true, {}, Round(3), 145, "D", Field::kSize, {200, 43.75f}},
    {"RoundBarOverlapPlace", 101, true, {}, Round(3), 145, "D", Field::kPosition, {400, 380, 0}},
    {"RoundBarLineFull", 101, true, {}, Round(3), 150, "D", Field::kColour, {1, 0.5f, 0.5f, 1}},
    {"RoundBarLineFading", 101, true, {}, Round(3), 170, "D", Field::kColour, {1, 0.25f, 0.25f, 0.5f}},
    {"RoundBarLineThins", 101, true, {}, Round(3), 170, "D", Field::kSize, {1200, 12.5f}},
    // The first word: squashed tall while it rises over 12 frames.
    {"RoundWordRises", 101, true, {}, Round(3), 1, "A", Field::kSize, {380, 283.333333f}},
    {"RoundWordRisesAlpha", 101, true, {}, Round(3), 1, "A", Field::kAlpha, {kAlphaSixth}},
    {"RoundWordUv", 101, true, {}, Round(3), 1, "A", Field::kUv, kFirstWord},
    {"RoundWordPlace", 101, true, {}, Round(3), 1, "A", Field::kPosition, {320, 300, 0}},
    {"RoundWordRisen", 101, true, {}, Round(3), 12, "A", Field::kSize, {380, 100}},
    {"RoundWordStill", 101, true, {}, Round(3), 88, "A", Field::kAlpha, {1}},
    // ... and stretched wide while it falls from frame 89.
    {"RoundWordWidens", 101, true, {}, Round(3), 89, "A", Field::kSize, {443.333333f, 100}},
    {"RoundWordWidensAlpha", 101, true, {}, Round(3), 89, "A", Field::kAlpha, {0.840278f}},
    {"RoundWordWidest", 101, true, {}, Round(3), 99, "A", Field::kSize, {1076.666667f, 100}},
    // Frame 100 switches to the second word, at alpha 0 and squashed to 300.
    {"RoundSecondWordArrives", 101, true, {}, Round(3), 100, "A", Field::kSize, {410, 300}},
    {"RoundSecondWordAlpha", 101, true, {}, Round(3), 100, "A", Field::kAlpha, {0}},
    {"RoundSecondWordUv", 101, true, {}, Round(3), 100, "A", Field::kUv, kSecondWord},
    {"RoundSecondWordPlace", 101, true, {}, Round(3), 100, "A", Field::kPosition, {400, 300, 0}},
    // After 159 the word is no longer changed.
    {"RoundSecondWordLeft", 101, true, {}, Round(3), 160, "A", Field::kSize, {1161.666667f, 100}},
    {"RoundLastWordArrives", 101, true, {}, Round(3), 141, "B", Field::kSize, {390, 283.333333f}},
    {"RoundLastWordAlpha", 101, true, {}, Round(3), 141, "B", Field::kAlpha, {kAlphaSixth}},
    // The digit: cell n - 1 of the 70 x 80 cells, five to a row from row 80.
    {"RoundDigitArrives", 101, true, {}, Round(3), 41, "C", Field::kSize, {105, 340}},
    {"RoundDigitCell3", 101, true, {}, Round(3), 41, "C", Field::kUv, {0.274414f, 0.157227f, 0.411133f, 0.313477f}},
    {"RoundDigitCell1", 101, true, {}, Round(1), 50, "C", Field::kUv,
     {0.5f / 512, 80.5f / 512, 70.5f / 512, 160.5f / 512}},
    {"RoundDigitCell6", 101, true, {}, Round(6), 50, "C", Field::kUv, {0.000977f, 0.313477f, 0.137695f, 0.469727f}},
    {"RoundDigitPlace", 101, true, {}, Round(3), 60, "C", Field::kPosition, {630, 300, 0}},
    {"RoundLivesTwoHundred", 101, true, {}, Round(3), 1, "", Field::kLifetime, {200}},
    {"RoundHasNoKey", 101, true, {}, Round(3), 1, "", Field::kKey, {0}},
    // Banners: row rectangles, arriving tall and leaving wide.
    {"BannerKoRow", 102, true, {}, {}, 1, "banner", Field::kUv, {0.5f / 512, 0.5f / 512, 512.5f / 512, 100.5f / 512}},
    {"BannerDoubleKoRow", 103, true, {}, {}, 1, "banner", Field::kUv,
     {0.5f / 512, 200.5f / 512, 512.5f / 512, 300.5f / 512}},
    {"BannerTimeUpRow", 104, true, {}, {}, 1, "banner", Field::kUv,
     {0.5f / 512, 100.5f / 512, 512.5f / 512, 200.5f / 512}},
    {"BannerDrawRows", 105, true, {}, {}, 1, "banner", Field::kUv,
     {0.5f / 512, 100.5f / 512, 512.5f / 512, 300.5f / 512}},
    {"BannerDrawIsTwoRowsTall", 105, true, {}, {}, 1, "banner", Field::kSize, {512, 200}},
    {"BannerSize", 102, true, {}, {}, 1, "banner", Field::kSize, {512, 100}},
    {"BannerPlace", 102, true, {}, {}, 1, "banner", Field::kPosition, {400, 250, 0}},
    {"BannerArrivesTall", 102, true, {}, {}, 6, "banner", Field::kExtent, {1, 2, 1, 2}},
    {"BannerArrivesAlpha", 102, true, {}, {}, 6, "banner", Field::kAlpha, {0.25f}},
    {"BannerArrived", 102, true, {}, {}, 12, "banner", Field::kExtent, {1, 1, 1, 1}},
    {"BannerStands", 103, true, {}, {}, 60, "banner", Field::kAlpha, {1}},
    {"BannerLeavesWide", 104, true, {}, {}, 114, "banner", Field::kExtent, {2, 1, 2, 1}},
    {"BannerLeavesAlpha", 104, true, {}, {}, 114, "banner", Field::kAlpha, {0.25f}},
    {"BannerLivesOneTwenty", 105, true, {}, {}, 1, "", Field::kLifetime, {120}},
    // Cut-in, side 0: in from x = 1000 to 500 by frame 15, out to 220.
    {"CutInRightEnters", 510, true, {}, CutIn(0), 1, "picture", Field::kPosition, {935.555556f, 200, 0}},
    {"CutInRightOpens", 510, true, {}, CutIn(0), 1, "picture", Field::kUv, {0.000488f, 0.73444f, 1.000488f, 0.767513f}},
    {"CutInRightPictureSize", 510, true, {}, CutIn(0), 1, "picture", Field::kSize, {1024, 16.933333f}},
    {"CutInBandOpens", 510, true, {}, CutIn(0), 1, "band", Field::kUv, {-0.044444f, 0.475977f, 0.955556f, 0.525977f}},
    {"CutInBandSize", 510, true, {}, CutIn(0), 15, "band", Field::kSize, {800, 254}},
    {"CutInRightArrived", 510, true, {}, CutIn(0), 15, "picture", Field::kPosition, {500, 200, 0}},
    {"CutInRightLowerHalf", 510, true, {}, CutIn(0), 15, "picture", Field::kUv, {0.000488f, 0.50293f, 1.000488f, 0.999023f}},
    {"CutInRightStays", 510, true, {}, CutIn(0), 30, "picture", Field::kPosition, {500, 200, 0}},
    {"CutInBandScrollsLeft", 510, true, {}, CutIn(0), 20, "band", Field::kUv, {-0.888889f, 0.1259765625f, 0.111111f, 0.8759765625f}},
    {"CutInRightLeaves", 510, true, {}, CutIn(0), 44, "picture", Field::kPosition, {220, 200, 0}},
    {"CutInRightFades", 510, true, {}, CutIn(0), 44, "picture", Field::kAlpha, {0.3f}},
    {"CutInBandFades", 510, true, {}, CutIn(0), 44, "band", Field::kAlpha, {0.3f}},
    // Side 1: in from x = -200 to 300, the upper half of the sheet.
    {"CutInLeftEnters", 510, true, {}, CutIn(1), 1, "picture", Field::kPosition, {-135.555556f, 200, 0}},
    {"CutInLeftUpperHalf", 510, true, {}, CutIn(1), 15, "picture", Field::kUv, {0.000488f, 0.00293f, 1.000488f, 0.499023f}},
    {"CutInLeftArrived", 510, true, {}, CutIn(1), 15, "picture", Field::kPosition, {300, 200, 0}},
    {"CutInLeftLeaves", 510, true, {}, CutIn(1), 44, "picture", Field::kPosition, {580, 200, 0}},
    {"CutInBandScrollsRight", 510, true, {}, CutIn(1), 20, "band", Field::kUv, {0.888889f, 0.1259765625f, 1.888889f, 0.8759765625f}},
    {"CutInLivesFortyFive", 510, true, {}, CutIn(1), 1, "", Field::kLifetime, {45}},
};

using ScreenEffectTest = vq::test::EffectTest;

// Every row of the table above.
TEST_F(ScreenEffectTest, FrameTable) { CheckFrameTable(kScreenFrames); }

// Checks the make-up of the parts rather than their timing: 101 builds four planes, A to D, each
// with pre-transformed vertices and alpha blending, and 510 builds a band and a picture.
TEST_F(ScreenEffectTest, PartsAreScreenQuadsOfTheirSheets) {
  AddCall a = Round(2);
  ASSERT_EQ(Add(101, a), S_OK);
  // The dynamic_cast shows that Add(101) made a CEffect0101, which is needed to reach
  // GetDigitIndex.
  auto* round = dynamic_cast<CEffect0101*>(Newest());
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->PartNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
  // n - 1 = 1 for Round(2). For n = 3 the cell is index 2, at x 140.5 to 210.5 and y 80.5 to 160.5
  // over 512, the RoundDigitCell3 row.
  EXPECT_EQ(round->GetDigitIndex(), 1);
  for (const char* name : {"A", "B", "C", "D"}) {
    EXPECT_EQ(round->FindPlane(name)->GetVertexType(), VERTEXTYPE_TLV_T) << name;
    EXPECT_EQ(round->FindPlane(name)->GetBlendMode(), BLEND_ALPHA) << name;
  }
  AddCall cut = CutIn(1);
  ASSERT_EQ(Add(510, cut), S_OK);
  EXPECT_EQ(Newest()->PartNames(), (std::vector<std::string>{"band", "picture"}));
  // The band is a billboarded plane, and 510 carries key 0, like the round call in RoundHasNoKey.
  EXPECT_EQ(Newest()->FindPlane("band")->GetBillboard(), 1);
  EXPECT_EQ(Newest()->key, 0);
}

// Every part of the three classes is drawn with depth off; the bar is drawn
// once per window that holds, twice where the second sweep and the closing
// line overlap.
TEST_F(ScreenEffectTest, DrawOrderFollowsTheWindows) {
  struct Case {
    int number;
    int frame;
    const char* trace;
  };
  // At frame 30 the round call draws two parts, and at 45 three once the digit has arrived after
  // 40. At 145 it draws four, with the bar counted twice where its windows overlap, and at 185 it
  // draws one.
  const Case cases[] = {
      {101, 30, "W0 T0 P P"},        {101, 45, "W0 T0 P P P"}, {101, 120, "W0 T0 P P"},
      {101, 145, "W0 T0 P P P P"},   {101, 175, "W0 T0 P P"},  {101, 185, "W0 T0 P"},
      {102, 50, "W0 T0 P"},          {510, 20, "W0 T0 P P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " at frame " + std::to_string(c.frame));
    // The cut-in flag is set on every pass so that 510 gets past its gate.
    UseFlags(kEffectFlagCutIn);
    // 510 needs a side and a picture number, so it gets CutIn(0); every other number gets
    // Round(1).
    AddCall a = c.number == 510 ? CutIn(0) : Round(1);
    ASSERT_EQ(Add(c.number, a), S_OK);
    ASSERT_TRUE(StepTo(c.frame));
    EXPECT_EQ(DrawTrace(), c.trace);
    EXPECT_EQ(lastDraw_, S_OK);
  }
}

TEST_F(ScreenEffectTest, EndByAge) {
  // Each number is added with CutIn(0) as its call; the lifetimes match the table's lifetime rows.
  for (auto [number, life] : {std::pair{101, 200}, {102, 120}, {105, 120}, {510, 45}}) {
    SCOPED_TRACE(number);
    UseFlags(kEffectFlagCutIn);
    AddCall a = CutIn(0);
    ASSERT_EQ(Add(number, a), S_OK);
    // After life - 1 updates the effect is still there, and the next update removes it. Each pass
    // ends with an empty list, so Newest() going null shows that this pass's effect has gone.
    EXPECT_EQ(Updates(life - 1), 0);
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Updates(1), 0);
    EXPECT_EQ(Newest(), nullptr);
  }
}

// The cut-in's gate: without bit 2 the add answers 0 and makes nothing.
TEST_F(ScreenEffectTest, CutInNeedsItsFlag) {
  // Only the detail flag is set, so the cut-in's bit is clear.
  UseFlags(kEffectFlagDetail);
  AddCall a = CutIn(0);
  EXPECT_EQ(Add(510, a), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

TEST_F(ScreenEffectTest, MissingPictureFailsTheAdd) {
  vq::test::LogCapture log;
  AddCall a = CutIn(0);
  a.n = 42;  // no "obj/tex_cutin42.bmt"
  // A missing picture counts as a failure, unlike the gate: Add answers E_FAIL, no effect is kept,
  // and the manager's creation-failure line for ID 510 is logged exactly once.
  EXPECT_EQ(Add(510, a), E_FAIL);
  EXPECT_EQ(manager_.GetHead(), nullptr);
  EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 510）\n", 1));
}

// ---- pixels -----------------------------------------------------------------------------

// The round-call sheet in plain colours: the first word red, the digits
// green, the second word blue, the last word yellow, the bar white.
std::vector<std::uint8_t> ColouredRoundSheet() {
  // One palette index per texel, filled row by row, so each band of rows is one solid colour.
  std::vector<std::uint32_t> indices(512 * 512);
  for (int y = 0; y < 512; ++y) {
    // Rows 0-79 get index 0, 80-239 get 1, 240-319 get 2, 320-399 get 3, 400-419 get 4 and the
    // rest get 5. These match the table's UV rows; for example, the bar's 400.5 to 420.5 lands on
    // index 4.
    const std::uint32_t band = y < 80 ? 0 : y < 240 ? 1 : y < 320 ? 2 : y < 400 ? 3 : y < 420 ? 4 : 5;
    for (int x = 0; x < 512; ++x) indices[static_cast<std::size_t>(y) * 512 + x] = band;
  }
  // The palette is ARGB; index 5 has alpha 0, so rows from 420 down carry no colour.
  return writers::BuildBmt(512, 512, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFFFFFF, 0x00000000},
                           indices);
}

class RoundCallPixelTest : public vq::test::EffectTest {
 protected:
  // Base setup runs first, then the draw states are set on the fixture's environment before
  // anything is drawn.
  void SetUp() override {
    EffectTest::SetUp();
    vq::test::SetFrameDrawStates(environment_);
  }
  void DrawFrame() {
    IDirect3DDevice9* d = device_.device();
    // Clears to opaque black so that any pixel no part covers reads 0, 0, 0.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    // Draw runs between BeginScene and EndScene, as Direct3D 9 requires for drawing calls.
    EXPECT_EQ(manager_.Draw(), S_OK);
    d->EndScene();
  }
  // Reads red from bits 16-23, green from 8-15 and blue from 0-7, and accepts each channel within
  // 3 of the expected value; the hex pixel is printed on failure.
  static void ExpectColour(DWORD pixel, int r, int g, int b) {
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), r, 3) << std::hex << pixel;
    EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), g, 3) << std::hex << pixel;
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), b, 3) << std::hex << pixel;
  }

  // Serves the coloured sheet under obj/tex_sys07.bmt, the name whose bands the pixel checks below
  // depend on.
  vq::test::TestArchive sheet_{{{"obj/tex_sys07.bmt", ColouredRoundSheet()}}};
};

// Frame 30: the first word stands at (320, 300), 380 x 100, over the bar,
// which sweeps through x = 560, tinted (0.6, 0.6, 1). Frame 60: the digit
// stands at (630, 300), 105 x 120.
TEST_F(RoundCallPixelTest, WordDigitAndBarLandWhereTheyShould) {
  AddCall a = Round(1);
  ASSERT_EQ(Add(101, a), S_OK);
  // The round lives 200 frames, so stepping to 30 and then 60 keeps it alive.
  ASSERT_TRUE(StepTo(30));
  DrawFrame();
  IDirect3DDevice9* d = device_.device();
  ExpectColour(platform::d3d9::ReadPixel(d, 320, 260), 255, 0, 0);  // the word
  ExpectColour(platform::d3d9::ReadPixel(d, 320, 300), 255, 0, 0);  // the word over the bar
  // White bar texels times the (0.6, 0.6, 1) tint: 0.6 x 255 = 153 for red and green, with blue
  // left at 255.
  ExpectColour(platform::d3d9::ReadPixel(d, 700, 300), 153, 153, 255);  // the bar alone
  ExpectColour(platform::d3d9::ReadPixel(d, 700, 200), 0, 0, 0);
  // At frame 30 the digit has not arrived, so its spot shows only the bar.
  ExpectColour(platform::d3d9::ReadPixel(d, 630, 300), 153, 153, 255);  // no digit yet
  ASSERT_TRUE(StepTo(60));
  DrawFrame();
  ExpectColour(platform::d3d9::ReadPixel(d, 630, 300), 0, 255, 0);  // the digit
  // 120 rows centred on y = 300 span 240 to 360, so y = 230 lies just above the digit.
  ExpectColour(platform::d3d9::ReadPixel(d, 630, 230), 0, 0, 0);    // above its 120 rows
  // The word is still 380 wide and centred on x = 320, spanning 130 to 510, so x = 140 falls
  // inside it and x = 120 outside.
  ExpectColour(platform::d3d9::ReadPixel(d, 140, 300), 255, 0, 0);  // the word's left end
  ExpectColour(platform::d3d9::ReadPixel(d, 120, 300), 0, 0, 0);
}

}  // namespace
