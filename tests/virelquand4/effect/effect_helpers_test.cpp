#include "virelquand4/effect/effect_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectHelpers, TimeFractionIsAFloatQuotient) {
  EXPECT_EQ(vq::TimeFraction(1, 3), 1.0f / 3.0f);
  EXPECT_EQ(vq::TimeFraction(15, 30), 0.5f);
  struct Bare : CEffect {
    HRESULT Draw() override { return 0; }
  } e;
  e.frame = 3;
  e.lifetime = 4;
  EXPECT_EQ(vq::TimeFraction(e), 0.75f);
}

TEST(EffectHelpers, FadeShapesAtTheirBoundaries) {
  EXPECT_EQ(vq::FadeAfterHalf(0.5f), 1.0f);  // not yet past half
  EXPECT_EQ(vq::FadeAfterHalf(0.75f), 0.5f);
  EXPECT_EQ(vq::FadeTail(0.75f, 0.75f, 4.0f), 1.0f);
  EXPECT_EQ(vq::FadeTail(0.875f, 0.75f, 4.0f), 0.5f);
  EXPECT_EQ(vq::RiseHead(0.2f, 0.2f, 5.0f), 5.0f * 0.2f);  // still rising at the bound
  EXPECT_EQ(vq::RiseHead(0.25f, 0.2f, 5.0f), 1.0f);
  // Shapes that meet 1 at their bound cannot show which side the bound
  // belongs to; these do not meet it.
  EXPECT_EQ(vq::FadeTail(0.5f, 0.5f, 4.0f), 1.0f);   // the bound itself does not fade yet
  EXPECT_EQ(vq::RiseHead(0.25f, 0.25f, 2.0f), 0.5f);  // the bound itself still rises
}

// The envelope of the colour quads: rises over 10 frames, falls over the last 10.
TEST(EffectHelpers, EdgeEnvelope) {
  EXPECT_FLOAT_EQ(vq::EdgeEnvelope(1, 40), 0.1f);
  EXPECT_FLOAT_EQ(vq::EdgeEnvelope(10, 40), 1.0f);
  EXPECT_EQ(vq::EdgeEnvelope(11, 40), 1.0f);
  EXPECT_EQ(vq::EdgeEnvelope(29, 40), 1.0f);
  EXPECT_FLOAT_EQ(vq::EdgeEnvelope(30, 40), 1.0f);  // the fall begins at L - 10
  EXPECT_FLOAT_EQ(vq::EdgeEnvelope(39, 40), 0.1f);
  // Short lives: the fall wins.
  EXPECT_FLOAT_EQ(vq::EdgeEnvelope(1, 12), 0.1f);
  EXPECT_FLOAT_EQ(vq::EdgeEnvelope(2, 12), 1.0f);
  EXPECT_FLOAT_EQ(vq::EdgeEnvelope(5, 12), 0.7f);
}

TEST(EffectHelpers, PackedColoursSaturate) {
  EXPECT_EQ(vq::PackColour(1.0f, 0.0f, 0.0f, 1.0f), 0xFFFF0000u);
  EXPECT_EQ(vq::PackColour(1.6f, 2.0f, -0.5f, 31.0f / 30.0f), 0xFFFFFF00u);  // no wrap past 255
  const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(vq::PackColour(half), 0x80808080u);
  EXPECT_EQ(vq::ClampUnit(-0.1f), 0.0f);
  EXPECT_EQ(vq::ClampUnit(0.3f), 0.3f);
}

TEST(EffectHelpers, FloatBitsRoundTrip) {
  EXPECT_EQ(vq::FloatBits(1.0f), 0x3F800000);
  EXPECT_EQ(vq::BitsFloat(0x3F800000), 1.0f);
}

TEST(EffectHelpers, RandomRangesFollowTheRuntimeSequence) {
  vq::SRand(1);
  EXPECT_EQ(vq::RandMod(360), 41);  // first values 41, 18467, 6334
  EXPECT_EQ(vq::RandRange(-30, 29), -30 + 18467 % 60);
  EXPECT_EQ(vq::RandRange(50, 99), 50 + 6334 % 50);
  vq::SRand(7);
  for (int i = 0; i < 1000; ++i) {
    int v = vq::RandRange(-15, 14);
    ASSERT_GE(v, -15);
    ASSERT_LE(v, 14);
  }
}

}  // namespace
