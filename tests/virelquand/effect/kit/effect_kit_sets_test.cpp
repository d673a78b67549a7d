// The kit pieces the character sets brought: staggered copies and ring
// tables, the colour cycles, tri and the fade over the last frames, held
// lifetimes, the settled ranges, depth writing, a mesh's pass and
// two-sided renders in the draw order.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "tests/virelquand/effect/effect_test_fixture.h"

namespace {

using Visits = std::vector<std::pair<long long, float>>;

// Collects each (copy index, phase) pair ForEachCopy hands back, in call order, so a test compares
// the whole sequence.
Visits Visit(const Stagger& s, int frame) {
  Visits v;
  ForEachCopy(s, frame, [&](long long i, float d) { v.emplace_back(i, d); });
  return v;
}

TEST(Stagger, CopiesAreDrawnInTheirClosedWindows) {
  // Five copies started seven frames apart, each drawn for twenty frames with phase (frame - 7i) /
  // 20: at frame 7 copy 0 is at 7 / 20 = 0.35 and copy 1 just begins.
  const Stagger rings{5, 7, 20};
  EXPECT_EQ(Visit(rings, 0), (Visits{{0, 0.0f}}));
  EXPECT_EQ(Visit(rings, 7), (Visits{{0, 0.35f}, {1, 0.0f}}));
  // Copy 0 is still drawn at its phase 1, and gone a frame later.
  EXPECT_EQ(Visit(rings, 20).front(), (std::pair<long long, float>{0, 1.0f}));
  EXPECT_EQ(Visit(rings, 21).front().first, 1);
  // The last copy starts at 28 and ends at 48.
  EXPECT_EQ(Visit(rings, 48), (Visits{{4, 1.0f}}));
  // Nothing is visited past the last window, before frame 0, or with a count or spacing of zero or
  // below.
  EXPECT_TRUE(Visit(rings, 49).empty());
  EXPECT_TRUE(Visit(rings, -1).empty());
  EXPECT_TRUE(Visit(Stagger{0, 7, 20}, 0).empty());
  EXPECT_TRUE(Visit(Stagger{-3, 7, 20}, 0).empty());
  EXPECT_TRUE(Visit(Stagger{3, 0, 20}, 0).empty());
}

TEST(Stagger, AHugeCountVisitsOnlyTheVisibleCopies) {
  // At frame 1000000 only copies started within the last 20 frames are live: indices (999980 + 6)
  // / 7 = 142855 through 1000000 / 7 = 142857, three in all.
  const Stagger many{CopyCount(0x7FFFFFFF, 30, 7), 7, 20};
  EXPECT_EQ(many.count, (0x7FFFFFFFLL - 30) / 7);
  const Visits v = Visit(many, 1000000);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v.front().first, (1000000 - 20 + 6) / 7);
  EXPECT_EQ(v.back().first, 1000000 / 7);
}

TEST(Stagger, CountsAreTheRowsIntegerDivision) {
  // The count is (first - second) / third, floored at zero: 36 gives 6 / 7 = 0, 70 gives 40 / 7 =
  // 5, and negative inputs, even the lowest int, give 0.
  EXPECT_EQ(CopyCount(36, 30, 7), 0);
  EXPECT_EQ(CopyCount(37, 30, 7), 1);
  EXPECT_EQ(CopyCount(70, 30, 7), 5);
  EXPECT_EQ(CopyCount(-100, 30, 7), 0);
  EXPECT_EQ(CopyCount(-0x7FFFFFFF - 1, 50, 7), 0);
}

TEST(Stagger, StepPhasesAreTheRowsProducts) {
  Visits v;
  // The step variant multiplies the frames since each copy began by the step instead of dividing
  // by the length: copy 1 began at 5, so at 12 its phase is 7 x 0.05.
  ForEachCopyStep(Stagger{3, 5, 20}, 12, 0.05f, [&](long long i, float d) { v.emplace_back(i, d); });
  EXPECT_EQ(v, (Visits{{0, 12 * 0.05f}, {1, 7 * 0.05f}, {2, 2 * 0.05f}}));
}

class RingTableTest : public vq3::test::EffectTest {};

// The table draws an angle and then a width for each ring, ten times; ring
// i takes entry i mod 10.
TEST_F(RingTableTest, AnglesAndWidthsAlternate) {
  std::vector<int> draws;
  // Draws alternate angle 10k + 1 and width k, so Fill takes an angle draw, then a width draw, for
  // each of the ten entries; the stored width is k x 0.005 + 0.5.
  for (int k = 0; k < 10; ++k) draws.insert(draws.end(), {10 * k + 1, k});
  vq3::test::ScriptedRand rand(draws);
  RingTable table;
  table.Fill(100, 0.005f, 0.5f);
  EXPECT_EQ(rand.draws(), 20u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_FLOAT_EQ(table.Angle(k), 10.0f * k + 1.0f);
    EXPECT_FLOAT_EQ(table.Width(k), k * 0.005f + 0.5f);
  }
  EXPECT_FLOAT_EQ(table.Angle(13), table.Angle(3));
  CD3DSquare plane;
  ASSERT_EQ(
      plane.Create(&environment_, VERTEXTYPE_LV_T, nullptr, nullptr, nullptr, nullptr, 3, "obj/tex_eff002.bmt", 1),
      S_OK);
  // Ring 12 uses entry 2: angle 21 and width 0.51, set on extents 0 and 2, while 1 and 3 keep 1.
  table.Apply(&plane, 12);
  EXPECT_FLOAT_EQ(plane.GetAngle(), 21.0f);
  EXPECT_FLOAT_EQ(plane.GetExtent(0), 0.51f);
  EXPECT_FLOAT_EQ(plane.GetExtent(1), 1.0f);
  EXPECT_FLOAT_EQ(plane.GetExtent(2), 0.51f);
  EXPECT_FLOAT_EQ(plane.GetExtent(3), 1.0f);
}

void ExpectColour(const Colour4& c, float r, float g, float b) {
  EXPECT_NEAR(c.r, r, 1e-5f);
  EXPECT_NEAR(c.g, g, 1e-5f);
  EXPECT_NEAR(c.b, b, 1e-5f);
  EXPECT_EQ(c.a, 1.0f);
}

TEST(ColourCycles, StepsAsTheRowsWriteThem) {
  // Each cycle is sampled inside each fifth of 0 to 1; at exactly 1, A gives black and B gives
  // (0.5, 0, 0).
  ExpectColour(ColourCycleA(0.1f), 0.5f, 0, 0);
  ExpectColour(ColourCycleA(0.3f), 0.5f, 0.5f, 0);
  ExpectColour(ColourCycleA(0.5f), 0, 0.5f, 0.5f);
  ExpectColour(ColourCycleA(0.7f), 0.5f, 0, 0.5f);
  ExpectColour(ColourCycleA(0.9f), 0.5f, 0, 0);
  ExpectColour(ColourCycleA(1.0f), 0, 0, 0);
  ExpectColour(ColourCycleB(0.0f), 0.5f, 0.5f, 0.5f);
  ExpectColour(ColourCycleB(0.3f), 0.75f, 0.75f, 0.5f);
  ExpectColour(ColourCycleB(0.5f), 0.5f, 0.75f, 0.75f);
  ExpectColour(ColourCycleB(0.7f), 0.75f, 0.5f, 0.75f);
  ExpectColour(ColourCycleB(1.0f), 0.5f, 0, 0);
  ExpectColour(ColourCycleC(0.1f), 0.1f, 0.025f, 0.025f);
  ExpectColour(ColourCycleC(0.3f), 0.625f, 0.625f, 0.25f);
  ExpectColour(ColourCycleC(0.5f), 0.25f, 0.625f, 0.625f);
  ExpectColour(ColourCycleC(0.7f), 0.625f, 0.25f, 0.625f);
  ExpectColour(ColourCycleC(0.9f), 0.5f, 0.125f, 0.125f);
}

// A and B run on without a jump; C jumps where its rows meet at 0.2 (its
// first step ends dim) and at 0.8 (blue).
TEST(ColourCycles, WhereTheStepsMeet) {
  const float kJust = 1e-4f;
  for (float edge : {0.2f, 0.4f, 0.6f, 0.8f}) {
    SCOPED_TRACE(edge);
    for (auto cycle : {ColourCycleA, ColourCycleB}) {
      const Colour4 before = cycle(edge - kJust), after = cycle(edge + kJust);
      EXPECT_NEAR(before.r, after.r, 1e-3f);
      EXPECT_NEAR(before.g, after.g, 1e-3f);
      EXPECT_NEAR(before.b, after.b, 1e-3f);
    }
  }
  // Just under 0.2, C's red is 0.2, and at 0.2 it is 1; just under 0.8, its blue is 0.25, and at
  // 0.8 it is 0.
  EXPECT_NEAR(ColourCycleC(0.2f - kJust).r, 0.2f, 1e-3f);
  EXPECT_NEAR(ColourCycleC(0.2f).r, 1.0f, 1e-3f);
  EXPECT_NEAR(ColourCycleC(0.8f - kJust).b, 0.25f, 1e-3f);
  EXPECT_NEAR(ColourCycleC(0.8f).b, 0.0f, 1e-3f);
}

TEST(Timeline, TriAndTheLastFrames) {
  EXPECT_FLOAT_EQ(Tri(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(Tri(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(Tri(0.75f), 0.5f);
  EXPECT_FLOAT_EQ(Tri(1.5f), -1.0f);  // past a fixed timeline: the engine clamps
  EXPECT_FALSE(LastFrames(10, 20));
  // A value comes only while second minus first is under 10, as that gap over 10: 20 - 11 = 9
  // gives 0.9, while a gap of -2147483648 gives -214748364.8, held as the float -214748368.
  EXPECT_FLOAT_EQ(*LastFrames(11, 20), 0.9f);
  EXPECT_FLOAT_EQ(*LastFrames(19, 20), 0.1f);
  EXPECT_FLOAT_EQ(*LastFrames(0, 5), 0.5f);
  EXPECT_FALSE(LastFrames(0, 0x7FFFFFFF));
  EXPECT_FLOAT_EQ(*LastFrames(0, -0x7FFFFFFF - 1), -214748368.0f);
}

TEST(EffectInputs, LifetimesHoldToTheIntRange) {
  // Values 40 past either end of int land on that end.
  EXPECT_EQ(WideLifetime(70), 70);
  EXPECT_EQ(WideLifetime(0x7FFFFFFFLL + 40), 0x7FFFFFFF);
  EXPECT_EQ(WideLifetime(-0x80000000LL - 40), -0x7FFFFFFF - 1);
}

TEST(EffectInputs, SettledRangesTakeZeroQuietly) {
  vq::test::LogCapture log;
  vq::test::ScriptedRand rand({37});
  // Unlike RandBelow, a range of exactly 0 returns 0 with no draw and no log line; only a negative
  // range is logged.
  EXPECT_EQ(RandBelowSettled(0), 0);
  EXPECT_EQ(rand.draws(), 0u);
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(RandBelowSettled(-3), 0);
  EXPECT_EQ(rand.draws(), 0u);
  EXPECT_TRUE(log.Has(kEffectBadRangeText, 0));
  EXPECT_EQ(RandBelowSettled(10), 7);
}

// One flat textured plane and one mesh, under key 0 with no position; Draw does nothing, so the
// test drives DrawOrder itself.
class DrawOrderSetsTest : public vq3::test::EffectTest {
 protected:
  class Parts : public CPartEffect {
   public:
    Parts() {
      lifetime = 10;
      blendMode = BLEND_ADD;
    }
    HRESULT Make(CManageD3D* environment) {
      Begin(environment, 0, nullptr);
      disc = MakePlane("disc", FlatQuad("obj/tex_sys14.bmt", 0, 0, 0));
      mesh = MakeMesh("mesh", Mesh("obj/mod_sys001.nmd"));
      return Created();
    }
    HRESULT Draw() override { return 0; }
    CD3DSquare* disc = nullptr;
    CD3DModel* mesh = nullptr;
  };
};

// Depth writing and a mesh's pass hold for the renders after them; a
// two-sided render turns the plane half round x for its back.
TEST_F(DrawOrderSetsTest, DepthWritingPassesAndBothSides) {
  Parts e;
  ASSERT_EQ(e.Make(&environment_), S_OK);
  const CPartEffect* watched = &e;
  vq3::test::RenderRecorder recorder(environment_, watched);
  DrawOrder draw(e);
  // With nothing set, a render writes no depth and takes the effect's blend mode as its pass.
  draw.Render(e.mesh);
  // ZWrite and Pass stay in force for the renders after them; the blend stays the effect's.
  draw.ZWrite(1).Pass(2).Render(e.mesh);
  // kPassOfBlend ties the pass back to the blend, so this render passes as alpha.
  draw.Blend(BLEND_ALPHA).Pass(DrawOrder::kPassOfBlend).Render(e.mesh);
  // Two renders: the front with the given rotation and the first angle, then the back with 180
  // added to x (10 becomes 190) and the second angle; the plane keeps the back's rotation
  // afterwards.
  draw.ZWrite(0).RenderTwoSided(e.disc, D3DXVECTOR3(10, 20, 30), 15.0f, -15.0f);
  EXPECT_EQ(draw.Result(), S_OK);
  const auto& r = recorder.records;
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].zWrite, 0);
  EXPECT_EQ(r[0].pass, BLEND_ADD);
  EXPECT_EQ(r[1].zWrite, 1);
  EXPECT_EQ(r[1].pass, 2);
  EXPECT_EQ(r[1].blend, BLEND_ADD);
  EXPECT_EQ(r[2].pass, BLEND_ALPHA);
  EXPECT_EQ(r[3].zWrite, 0);
  EXPECT_EQ(r[3].rotation, std::vector<float>({10, 20, 30}));
  EXPECT_EQ(r[3].angle, 15.0f);
  EXPECT_EQ(r[4].rotation, std::vector<float>({190, 20, 30}));
  EXPECT_EQ(r[4].angle, -15.0f);
  EXPECT_EQ(e.disc->GetRotation(), D3DXVECTOR3(190, 20, 30));
  // Without angles both sides keep the plane's own.
  e.disc->SetAngle(40.0f);
  recorder.records.clear();
  draw.RenderTwoSided(e.disc, D3DXVECTOR3(0, 0, 0));
  ASSERT_EQ(recorder.records.size(), 2u);
  EXPECT_EQ(recorder.records[0].angle, 40.0f);
  EXPECT_EQ(recorder.records[1].angle, 40.0f);
}

}  // namespace
