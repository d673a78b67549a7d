#include "virelquand4/effect/core/effect_helpers.h"

#include <gtest/gtest.h>

using namespace vq4;

namespace {

TEST(EffectHelpers, TimeFractionIsAFloatQuotient) {
  EXPECT_EQ(vq4::TimeFraction(1, 3), 1.0f / 3.0f);
  EXPECT_EQ(vq4::TimeFraction(15, 30), 0.5f);
  struct Bare : CEffect {
    HRESULT Draw() override { return 0; }
  } e;
  e.frame = 3;
  e.lifetime = 4;
  EXPECT_EQ(vq4::TimeFraction(e), 0.75f);
}

TEST(EffectHelpers, FadeShapesAtTheirBoundaries) {
  EXPECT_EQ(vq4::FadeAfterHalf(0.5f), 1.0f);  // not yet past half
  EXPECT_EQ(vq4::FadeAfterHalf(0.75f), 0.5f);
  EXPECT_EQ(vq4::FadeTail(0.75f, 0.75f, 4.0f), 1.0f);
  EXPECT_EQ(vq4::FadeTail(0.875f, 0.75f, 4.0f), 0.5f);
  EXPECT_EQ(vq4::RiseHead(0.2f, 0.2f, 5.0f), 5.0f * 0.2f);  // still rising at the bound
  EXPECT_EQ(vq4::RiseHead(0.25f, 0.2f, 5.0f), 1.0f);
  // Shapes that meet 1 at their bound cannot show which side the bound
  // belongs to; these do not meet it.
  EXPECT_EQ(vq4::FadeTail(0.5f, 0.5f, 4.0f), 1.0f);   // the bound itself does not fade yet
  EXPECT_EQ(vq4::RiseHead(0.25f, 0.25f, 2.0f), 0.5f);  // the bound itself still rises
}

// The envelope of the colour quads: rises over 10 frames, falls over the last 10.
TEST(EffectHelpers, EdgeEnvelope) {
  EXPECT_FLOAT_EQ(vq4::EdgeEnvelope(1, 40), 0.1f);
  EXPECT_FLOAT_EQ(vq4::EdgeEnvelope(10, 40), 1.0f);
  EXPECT_EQ(vq4::EdgeEnvelope(11, 40), 1.0f);
  EXPECT_EQ(vq4::EdgeEnvelope(29, 40), 1.0f);
  EXPECT_FLOAT_EQ(vq4::EdgeEnvelope(30, 40), 1.0f);  // the fall begins at L - 10
  EXPECT_FLOAT_EQ(vq4::EdgeEnvelope(39, 40), 0.1f);
  // Short lives: the fall wins.
  EXPECT_FLOAT_EQ(vq4::EdgeEnvelope(1, 12), 0.1f);
  EXPECT_FLOAT_EQ(vq4::EdgeEnvelope(2, 12), 1.0f);
  EXPECT_FLOAT_EQ(vq4::EdgeEnvelope(5, 12), 0.7f);
}

TEST(EffectHelpers, PackedColoursSaturate) {
  EXPECT_EQ(vq4::PackColour(1.0f, 0.0f, 0.0f, 1.0f), 0xFFFF0000u);
  EXPECT_EQ(vq4::PackColour(1.6f, 2.0f, -0.5f, 31.0f / 30.0f), 0xFFFFFF00u);  // no wrap past 255
  const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(vq4::PackColour(half), 0x80808080u);
  EXPECT_EQ(vq4::ClampUnit(-0.1f), 0.0f);
  EXPECT_EQ(vq4::ClampUnit(0.3f), 0.3f);
}

TEST(EffectHelpers, FloatBitsRoundTrip) {
  EXPECT_EQ(vq4::FloatBits(1.0f), 0x3F800000);
  EXPECT_EQ(vq4::BitsFloat(0x3F800000), 1.0f);
}

TEST(EffectHelpers, RandomRangesFollowTheRuntimeSequence) {
  vq::SRand(1);
  EXPECT_EQ(vq4::RandMod(360), 41);  // first values 41, 18467, 6334
  EXPECT_EQ(vq4::RandRange(-30, 29), -30 + 18467 % 60);
  EXPECT_EQ(vq4::RandRange(50, 99), 50 + 6334 % 50);
  vq::SRand(7);
  for (int i = 0; i < 1000; ++i) {
    int v = vq4::RandRange(-15, 14);
    ASSERT_GE(v, -15);
    ASSERT_LE(v, 14);
  }
}

TEST(EffectHelpers, TimeFractionOfAZeroLifetimeIsTheStart) {
  // Only a hold keeps such an effect animating, at frame 0.
  EXPECT_EQ(vq4::TimeFraction(0, 0), 0.0f);
}

// Edges leave the value alone between them; the rise includes its bound,
// the fall does not.
TEST(EffectHelpers, EdgesRiseFallAndLeaveTheMiddle) {
  EXPECT_EQ(vq4::Edges(0.2f, 0.2f, 5.0f, 0.8f, 5.0f), 5.0f * 0.2f);
  EXPECT_FALSE(vq4::Edges(0.5f, 0.2f, 5.0f, 0.8f, 5.0f).has_value());
  EXPECT_FALSE(vq4::Edges(0.8f, 0.2f, 5.0f, 0.8f, 5.0f).has_value());
  EXPECT_FLOAT_EQ(*vq4::Edges(0.9f, 0.2f, 5.0f, 0.8f, 5.0f), 0.5f);
  EXPECT_FLOAT_EQ(*vq4::Edges(0.1f, 0.1f, 6.0f, 0.6f, 1.5f), 0.6f);
  EXPECT_FALSE(vq4::FallEdge(0.75f, 0.75f, 4.0f).has_value());
  EXPECT_FLOAT_EQ(*vq4::FallEdge(0.875f, 0.75f, 4.0f), 0.5f);
}

TEST(EffectHelpers, TentAndEaseOut) {
  EXPECT_FLOAT_EQ(vq4::Tent(0.25f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(vq4::Tent(0.5f, 1.6f), 0.8f);
  EXPECT_FLOAT_EQ(vq4::Tent(0.75f, 2.0f), 0.5f);
  EXPECT_EQ(vq4::EaseOut(0.0f), 0.0f);
  EXPECT_EQ(vq4::EaseOut(0.5f), 0.75f);
  EXPECT_EQ(vq4::EaseOut(1.0f), 1.0f);
}

// Staggered parts: hidden before their start, after their end, and when
// the span is 0 (no NaN reaches a part).
TEST(EffectHelpers, StaggerPhases) {
  EXPECT_FALSE(vq4::StaggerPhase(17, 3, 6, 16).has_value());   // starts at 18
  EXPECT_EQ(*vq4::StaggerPhase(18, 3, 6, 16), 0.0f);
  EXPECT_EQ(*vq4::StaggerPhase(16, 0, 6, 16), 1.0f);
  EXPECT_FALSE(vq4::StaggerPhase(17, 0, 6, 16).has_value());   // past 1
  EXPECT_FLOAT_EQ(*vq4::StaggerPhase(1, 0, 4, 13), 1.0f / 13.0f);
  for (int frame : {0, 6, 12, 30}) EXPECT_FALSE(vq4::StaggerPhase(frame, 1, 6, 0).has_value()) << frame;
}

TEST(EffectHelpers, ColoursPassAsFourFloats) {
  const vq4::Colour4 warm = vq4::WarmFade(0.75f, 1.5f, 2.0f);
  const float* p = warm;
  EXPECT_EQ(p[0], 1.0f);
  EXPECT_EQ(p[1], 0.75f);
  EXPECT_EQ(p[2], 0.5f);
  EXPECT_EQ(p[3], 0.5f);
  const float given[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(vq4::ColourOrWhite(given).b, 0.3f);
  EXPECT_EQ(vq4::ColourOrWhite(nullptr).a, 1.0f);
  EXPECT_EQ(vq4::ColourOrWhite(nullptr).r, 1.0f);
}

// Sheet cells: the round call's digits (70 x 80, five to a row from texel
// row 80, sampled from texel centres), a 3-wide grid of 160-texel cells,
// and the quarters of a texture.
TEST(EffectHelpers, CellRectangles) {
  const vq4::CellGrid digits = {5, 70.0f, 80.0f, 0.0f, 80.0f, 512.0f, 512.0f, 0.5f};
  vq4::UvRect one = vq4::CellRect(digits, 0);
  EXPECT_EQ(one.left, 0.5f / 512.0f);
  EXPECT_EQ(one.top, 80.5f / 512.0f);
  EXPECT_EQ(one.right, 70.5f / 512.0f);
  EXPECT_EQ(one.bottom, 160.5f / 512.0f);
  vq4::UvRect six = vq4::CellRect(digits, 5);
  EXPECT_EQ(six.left, 0.5f / 512.0f);
  EXPECT_EQ(six.top, 160.5f / 512.0f);
  const vq4::CellGrid grid = {3, 160.0f, 160.0f, 0.0f, 0.0f, 512.0f, 512.0f, 0.5f};
  vq4::UvRect four = vq4::CellRect(grid, 4);
  EXPECT_EQ(four.left, 0.3134765625f);
  EXPECT_EQ(four.top, 0.3134765625f);
  EXPECT_EQ(four.right, 0.6259765625f);
  EXPECT_EQ(four.bottom, 0.6259765625f);
  vq4::UvRect quarter = vq4::QuarterCell(1, 0);
  EXPECT_EQ(quarter.left, 0.5f);
  EXPECT_EQ(quarter.top, 0.0f);
  EXPECT_EQ(quarter.right, 1.0f);
  EXPECT_EQ(quarter.bottom, 0.5f);
  vq4::UvRect row = vq4::TexelRect(0.5f, 200.5f, 512.5f, 300.5f, 512.0f, 512.0f);
  EXPECT_EQ(row.top, 200.5f / 512.0f);
  EXPECT_EQ(row.right, 512.5f / 512.0f);
}

}  // namespace
