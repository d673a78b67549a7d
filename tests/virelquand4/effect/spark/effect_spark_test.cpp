/*
 * Checks the hit sparks and bursts numbered 111 to 179 through the shared effect fixture. A frame
 * table pins part fields at the frames where their curves change. Further tests count planes and
 * meshes with and without the detail flag, and record depth states and draw order. They also show
 * detail parts pausing while the global detail flag is cleared, count the random draws of 131's
 * flickering rays, and expect a failed add with a log line when an asset is absent. The last test
 * confirms that only 145 goes when its key is deleted. The small builders fill just the AddCall
 * fields the effects read.
 */
#include "virelquand4/effect/spark/effect_hit_spark.h"

#include <gtest/gtest.h>

#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/spark/effect_burst.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Expected kUv values for burst planes and for streak planes; S172StreakUv shows 172's streak
// sharing the rectangle of 114's.
const std::vector<float> kBurstUv = {0, 0.25f, 1, 1};
const std::vector<float> kStreakUv = {0, 0, 1, 0.25f};

// Sets only the position; S111BurstAtThePoint expects the burst plane at (1, 2, 3) unchanged.
AddCall At() {
  AddCall a;
  a.position = {1, 2, 3};
  return a;
}
// Adds a turn vector; 113's meshes add 180 to y, so (10, 20, 30) gives the (10, 200, 30) of
// S113ShockTurn, while 120's ring E keeps (5, 6, 7) as given.
AddCall Turned(float x, float y, float z) {
  AddCall a = At();
  a.vector = {x, y, z};
  return a;
}
// Sets x, which scales 131's rays: with x = 1, s = 30 and a draw of 49, the reach is (49 + 50) × 1
// × 30 × 0.015 = 44.55, and a draw of 0 gives 50 × 0.45 = 22.5, as S131RayReach and
// S131RayShortest expect.
AddCall Sized(float x) {
  AddCall a = At();
  a.x = x;
  return a;
}
// Turns by y = 10 and puts the side in m, which picks the sign s of the rings' turn: draw 20 gives
// r = -10, so ring C's x is 0 + 90 - (-10)(-1) = 80 for side 1 and 0 + 90 - (-10)(1) = 100 for
// side 0.
AddCall Streak(int side) {
  AddCall a = Turned(0, 10, 0);
  a.m = side;
  return a;
}
// The only builder here that sets a key (7), with n = 20 and x = 10; field picks the colour, 2
// giving white, and S145OnTheGround expects the y of (5, 9, 6) to become the ground height 2.
AddCall Dust(int field) {
  AddCall a;
  a.key = 7;
  a.position = {5, 9, 6};
  a.n = 20;
  a.x = 10;
  a.field = field;
  return a;
}

// The hit sparks and bursts at the boundary frames of their curves. Life 18
// unless said: t = 0.5 at frame 9, 0.75 at 13.5.
const FrameCase kSparkFrames[] = {
    // 111: a burst and (detail) a star; generator draws: A's angle, B's.
    {"S111BurstAngle", 111, true, {100, 200}, At(), 1, "A", Field::kAngle, {100}},
    {"S111BurstUv", 111, true, {100, 200}, At(), 1, "A", Field::kUv, kBurstUv},
    {"S111BurstAtThePoint", 111, true, {100, 200}, At(), 1, "A", Field::kPosition, {1, 2, 3}},
    {"S111BurstGrows", 111, true, {100, 200}, At(), 1, "A", Field::kScale, {8.333333f}},
    {"S111NoFadeAtHalf", 111, true, {100, 200}, At(), 9, "A", Field::kAlpha, {1}},
    {"S111FadeAfterHalf", 111, true, {100, 200}, At(), 10, "A", Field::kAlpha, {0.888889f}},
    {"S111StarAngle", 111, true, {100, 200}, At(), 1, "B", Field::kAngle, {200}},
    {"S111StarEasesOut", 111, true, {100, 200}, At(), 9, "B", Field::kScale, {6}},
    {"S111StarFades", 111, true, {100, 200}, At(), 17, "B", Field::kAlpha, {0.111111f}},
    {"S111Keyless", 111, true, {0}, At(), 1, "", Field::kKey, {-1}},
    {"S111Lifetime", 111, true, {0}, At(), 1, "", Field::kLifetime, {18}},
    // 112: larger; the star turns warm after half.
    {"S112Burst", 112, true, {0}, At(), 10, "A", Field::kScale, {21.111111f}},
    {"S112StarWhiteAtHalf", 112, true, {0}, At(), 9, "B", Field::kColour, {1, 1, 1, 1}},
    {"S112StarWarm", 112, true, {0}, At(), 10, "B", Field::kColour, {1, 0.944444f, 0.888889f, 0.888889f}},
    {"S112StarScale", 112, true, {0}, At(), 10, "B", Field::kScale, {20.061728f}},
    // 113 (life 36): meshes turned by (x, y + 180, z); M2 grows for the
    // first quarter, scrolls, fades after 0.8; M1 and the spike run over
    // 24 frames, the burst and the star over 18.
    {"S113ShockTurn", 113, true, {0}, Turned(10, 20, 30), 1, "M1", Field::kRotation, {10, 200, 30}},
    {"S113ShockAdds", 113, true, {0}, Turned(10, 20, 30), 1, "M1", Field::kBlend, {BLEND_ADD}},
    {"S113SwirlBlends", 113, true, {0}, Turned(10, 20, 30), 1, "M2", Field::kBlend, {BLEND_ALPHA}},
    {"S113ShockUnlit", 113, true, {0}, Turned(10, 20, 30), 1, "M1", Field::kVertexType, {VERTEXTYPE_LV_T}},
    {"S113SwirlUnlit", 113, true, {0}, Turned(10, 20, 30), 1, "M2", Field::kVertexType, {VERTEXTYPE_LV_T}},
    {"S113BurstTexture", 113, true, {0}, Turned(10, 20, 30), 1, "A", Field::kTexture, {}, "obj/tex_sys53.bmt"},
    {"S113StarTexture", 113, true, {0}, Turned(10, 20, 30), 1, "B", Field::kTexture, {}, "obj/tex_sys54.bmt"},
    {"S113SpikeTexture", 113, true, {0}, Turned(10, 20, 30), 1, "C", Field::kTexture, {}, "obj/tex_sys64.bmt"},
    {"S113ShockGrows", 113, true, {0}, Turned(10, 20, 30), 1, "M1", Field::kScale, {0.483333f, 0.483333f, 0.483333f}},
    {"S113ShockColour", 113, true, {0}, Turned(10, 20, 30), 1, "M1", Field::kColour, {1, 0.8f, 0.5f, 1}},
    {"S113ShockFades", 113, true, {0}, Turned(10, 20, 30), 13, "M1", Field::kAlpha, {0.916667f}},
    {"S113SwirlQuarter", 113, true, {0}, Turned(10, 20, 30), 9, "M2", Field::kScale, {3.75f, 3.75f, 3.75f}},
    {"S113SwirlStopsGrowing", 113, true, {0}, Turned(10, 20, 30), 10, "M2", Field::kScale, {3.75f, 3.75f, 3.75f}},
    {"S113SwirlScrolls", 113, true, {0}, Turned(10, 20, 30), 10, "M2", Field::kScroll, {-0.138889f, 0}},
    {"S113SwirlColourBeforeFade", 113, true, {0}, Turned(10, 20, 30), 28, "M2", Field::kColour, {1, 0.9f, 0.8f, 1}},
    {"S113SwirlFades", 113, true, {0}, Turned(10, 20, 30), 29, "M2", Field::kAlpha, {0.972222f}},
    {"S113SpikeLength", 113, true, {10}, Turned(10, 20, 30), 1, "C", Field::kSize, {1, 0.6f}},
    {"S113SpikeWhiteAtThreeQuarters", 113, true, {0}, Turned(10, 20, 30), 18, "C", Field::kColour, {1, 1, 1, 1}},
    {"S113SpikeTurnsWarm", 113, true, {0}, Turned(10, 20, 30), 19, "C", Field::kColour, {1, 0.958333f, 0.833333f, 0.833333f}},
    {"S113SpikeScale", 113, true, {0}, Turned(10, 20, 30), 19, "C", Field::kScale, {39.583333f}},
    {"S113SpikeLeftAfter24", 113, true, {0}, Turned(10, 20, 30), 25, "C", Field::kScale, {50}},
    {"S113BurstEnd", 113, true, {0}, Turned(10, 20, 30), 18, "A", Field::kAlpha, {0}},
    {"S113BurstLeftAfter18", 113, true, {0}, Turned(10, 20, 30), 20, "A", Field::kScale, {37.5f}},
    {"S113StarWarm", 113, true, {0}, Turned(10, 20, 30), 10, "B", Field::kColour, {1, 0.944444f, 0.888889f, 0.888889f}},
    {"S113StarScale", 113, true, {0}, Turned(10, 20, 30), 10, "B", Field::kScale, {40.123457f}},
    // 114 / 117 (angle 90): draws: the streak's turn, the burst's.
    {"S117StreakAngle", 117, true, {10, 20}, At(), 1, "A", Field::kAngle, {70}},
    {"S117BurstAngle", 117, true, {10, 20}, At(), 1, "B", Field::kAngle, {65}},
    {"S114StreakUv", 114, true, {10, 20}, At(), 1, "A", Field::kUv, kStreakUv},
    {"S114StreakAtHalf", 114, true, {0}, At(), 9, "A", Field::kSize, {24, 7}},
    {"S114BurstAtHalf", 114, true, {0}, At(), 9, "B", Field::kScale, {15}},
    {"S114StreakLastFullWidth", 114, true, {0}, At(), 13, "A", Field::kSize, {32.888889f, 7}},
    {"S114StreakThins", 114, true, {0}, At(), 14, "A", Field::kSize, {35.111111f, 6.222222f}},
    {"S114Late", 114, true, {0}, At(), 15, "A", Field::kSize, {37.333333f, 4.666667f}},
    {"S114BurstFades", 114, true, {0}, At(), 15, "B", Field::kAlpha, {0.333333f}},
    {"S115StreakAtHalf", 115, true, {0}, At(), 9, "A", Field::kSize, {42, 12}},
    {"S118BurstAtHalf", 118, true, {0}, At(), 9, "B", Field::kScale, {20}},
    // 116 / 119: r = draw - 30 turns the streak by r and the burst by 1.5 r;
    // the rings turn by (x + angle - r s, y, z), s = -1 for side 1.
    {"S119StreakAngle", 119, true, {20}, Streak(1), 1, "A", Field::kAngle, {80}},
    {"S119BurstAngle", 119, true, {20}, Streak(1), 1, "B", Field::kAngle, {75}},
    {"S119RingSide1", 119, true, {20}, Streak(1), 1, "C", Field::kRotation, {80, 10, 0}},
    {"S119BackSide1", 119, true, {20}, Streak(1), 1, "D", Field::kRotation, {260, 10, 0}},
    {"S119RingSide0", 119, true, {20}, Streak(0), 1, "C", Field::kRotation, {100, 10, 0}},
    {"S116RingColour", 116, true, {20}, Streak(0), 9, "C", Field::kColour, {1, 0.75f, 0.5f, 0.5f}},
    {"S116RingFades", 116, true, {20}, Streak(0), 10, "C", Field::kColour, {1, 0.694444f, 0.444444f, 0.444444f}},
    {"S116RingGrows", 116, true, {20}, Streak(0), 10, "D", Field::kScale, {33.333333f}},
    {"S116StreakAtHalf", 116, true, {20}, Streak(0), 9, "A", Field::kSize, {84, 25}},
    {"S116BurstAtHalf", 116, true, {20}, Streak(0), 9, "B", Field::kScale, {30}},
    // 120 (life 24; bursts over 18).
    {"S120ShockTurn", 120, true, {0}, Turned(0, 0, 0), 1, "M", Field::kRotation, {0, 180, 0}},
    // The colours given at creation, before anything animates them.
    {"S120ShockDefaultColour", 120, true, {0}, Turned(0, 0, 0), 1, "M", Field::kColour, {1, 1, 1, 1}},
    {"S120ShockAdds", 120, true, {0}, Turned(0, 0, 0), 1, "M", Field::kBlend, {BLEND_ADD}},
    {"S120RingCreated", 120, true, {0}, Turned(0, 0, 0), 1, "E", Field::kColour, {1, 0.75f, 0.5f, 0.5f}},
    {"S120RingKeepsItToHalf", 120, true, {0}, Turned(0, 0, 0), 12, "E", Field::kColour, {1, 0.75f, 0.5f, 0.5f}},
    {"S120BurstWhite", 120, true, {0}, Turned(0, 0, 0), 1, "A", Field::kColour, {1, 1, 1, 1}},
    {"S120RingTexture", 120, true, {0}, Turned(0, 0, 0), 1, "E", Field::kTexture, {}, "obj/tex_sys13.bmt"},
    {"S120GlowTexture", 120, true, {0}, Turned(0, 0, 0), 1, "F", Field::kTexture, {}, "obj/tex_sys63.bmt"},
    {"S120ShockAtHalf", 120, true, {0}, Turned(0, 0, 0), 12, "M", Field::kScale, {2.45f, 2.45f, 2.45f}},
    {"S120ShockOpaqueAtHalf", 120, true, {0}, Turned(0, 0, 0), 12, "M", Field::kAlpha, {1}},
    {"S120ShockFades", 120, true, {0}, Turned(0, 0, 0), 13, "M", Field::kAlpha, {0.916667f}},
    {"S120SpikeWhite", 120, true, {0}, Turned(0, 0, 0), 18, "D", Field::kColour, {1, 1, 1, 1}},
    {"S120SpikeScale", 120, true, {0}, Turned(0, 0, 0), 18, "D", Field::kScale, {48.75f}},
    {"S120SpikeWarm", 120, true, {0}, Turned(0, 0, 0), 19, "D", Field::kColour, {1, 0.958333f, 0.833333f, 0.833333f}},
    {"S120RingTurn", 120, true, {0}, Turned(5, 6, 7), 1, "E", Field::kRotation, {5, 6, 7}},
    {"S120RingFades", 120, true, {0}, Turned(0, 0, 0), 13, "E", Field::kColour, {1, 0.708333f, 0.458333f, 0.458333f}},
    {"S120RingGrows", 120, true, {0}, Turned(0, 0, 0), 13, "E", Field::kScale, {43.333333f}},
    {"S120GlowWarm", 120, true, {0}, Turned(0, 0, 0), 13, "F", Field::kColour, {1, 1.208333f, 1.833333f, 1.833333f}},
    {"S120GlowScale", 120, true, {0}, Turned(0, 0, 0), 13, "F", Field::kScale, {15.798611f}},
    {"S120BurstAtHalf", 120, true, {0}, Turned(0, 0, 0), 9, "A", Field::kAlpha, {1}},
    {"S120BurstEnds", 120, true, {0}, Turned(0, 0, 0), 18, "A", Field::kScale, {52.5f}},
    {"S120BurstLeft", 120, true, {0}, Turned(0, 0, 0), 20, "A", Field::kAlpha, {0}},
    {"S120StarsWarm", 120, true, {0}, Turned(0, 0, 0), 10, "C", Field::kColour, {1, 0.944444f, 0.888889f, 0.888889f}},
    {"S120StarB", 120, true, {0}, Turned(0, 0, 0), 10, "B", Field::kScale, {36.111111f}},
    {"S120StarC", 120, true, {0}, Turned(0, 0, 0), 10, "C", Field::kScale, {48.148148f}},
    {"S120NoDetailBurst", 120, false, {0}, Turned(0, 0, 0), 9, "A", Field::kScale, {35}},
    // 121: draws: the spark's length, its angle, the rings' y, their x.
    {"S121SparkLength", 121, true, {5, 100, 50}, At(), 1, "A", Field::kSize, {1, 0.55f}},
    {"S121SparkAngle", 121, true, {5, 100, 50}, At(), 1, "A", Field::kAngle, {100}},
    {"S121RingTilt", 121, true, {5, 100, 50}, At(), 1, "B", Field::kRotation, {-40, 50, 0}},
    {"S121BackTilt", 121, true, {5, 100, 50}, At(), 1, "C", Field::kRotation, {140, 50, 0}},
    {"S121RingColour", 121, true, {0}, At(), 9, "B", Field::kColour, {1, 0.6f, 0.3f, 0.5f}},
    {"S121SparkAtHalf", 121, true, {0}, At(), 9, "A", Field::kScale, {28}},
    {"S121Late", 121, true, {0}, At(), 17, "C", Field::kScale, {49.845679f}},
    {"S121LateAlpha", 121, true, {0}, At(), 17, "A", Field::kAlpha, {0.111111f}},
    // 131 (x = 1, s = 30): rays reach e = (draw + 50) x s x 0.015.
    {"S131RayReach", 131, true, {49, 7}, Sized(1), 1, "ray0", Field::kExtent, {0, 0, 44.55f, 44.55f}},
    {"S131RayAngle", 131, true, {49, 7}, Sized(1), 1, "ray7", Field::kAngle, {7}},
    {"S131RayShortest", 131, true, {0}, Sized(1), 1, "ray3", Field::kExtent, {0, 0, 22.5f, 22.5f}},
    {"S131RayFlicker", 131, true, {49, 7}, Sized(1), 1, "ray3", Field::kSize, {0.77f, 0.89f}},
    {"S131RayFades", 131, true, {0}, Sized(1), 10, "ray5", Field::kAlpha, {0.888889f}},
    {"S131Glow", 131, true, {0}, Sized(1), 9, "A", Field::kScale, {22.5f}},
    {"S131GlowColour", 131, true, {0}, Sized(1), 9, "A", Field::kColour, {0.75f, 0.75f, 1, 1}},
    {"S131Ring", 131, true, {0}, Sized(1), 9, "B", Field::kScale, {11.25f}},
    {"S131RingUv", 131, true, {0}, Sized(1), 9, "B", Field::kUv, {0.25f, 0, 1, 1}},
    {"S131RingLate", 131, true, {0}, Sized(1), 13, "B", Field::kAlpha, {1}},
    {"S131RingFades", 131, true, {0}, Sized(1), 15, "B", Field::kAlpha, {0.666667f}},
    {"S131Core", 131, true, {0}, Sized(1), 15, "C", Field::kAlpha, {0.333333f}},
    {"S131CoreScale", 131, true, {0}, Sized(1), 9, "C", Field::kScale, {6.75f}},
    // 133: two stars.
    {"S133Angles", 133, true, {30, 60}, At(), 1, "B", Field::kAngle, {60}},
    {"S133AtHalf", 133, true, {30, 60}, At(), 9, "A", Field::kScale, {11.25f}},
    {"S133Second", 133, true, {30, 60}, At(), 9, "B", Field::kScale, {13.5f}},
    {"S133Fades", 133, true, {30, 60}, At(), 10, "B", Field::kAlpha, {0.888889f}},
    // 145 (life 20, x 10): on the ground at height 2, white on field 2.
    {"S145Key", 145, true, {40}, Dust(0), 1, "", Field::kKey, {7}},
    {"S145Lifetime", 145, true, {40}, Dust(0), 1, "", Field::kLifetime, {20}},
    {"S145OnTheGround", 145, true, {40}, Dust(0), 1, "A", Field::kPosition, {5, 2, 6}},
    {"S145Tilt", 145, true, {40}, Dust(0), 1, "A", Field::kAngle, {10}},
    {"S145Flat", 145, true, {40}, Dust(0), 1, "A", Field::kSize, {1, 0.75f}},
    {"S145Warm", 145, true, {40}, Dust(0), 1, "A", Field::kColour, {1, 0.9f, 0.8f, 1}},
    {"S145WhiteOnField2", 145, true, {40}, Dust(2), 1, "A", Field::kColour, {1, 1, 1, 1}},
    {"S145NotYetFading", 145, true, {40}, Dust(0), 13, "A", Field::kAlpha, {1}},
    {"S145Grows", 145, true, {40}, Dust(0), 13, "A", Field::kScale, {9}},
    {"S145Fades", 145, true, {40}, Dust(0), 14, "A", Field::kAlpha, {0.9f}},
    // 171 (x 2, s 8), 172 (s 6), 179 (s 8).
    {"S171Glow", 171, true, {0}, Sized(2), 9, "A", Field::kScale, {4.8f}},
    {"S171StarAtHalf", 171, true, {0}, Sized(2), 9, "B", Field::kScale, {12}},
    {"S171StarWarm", 171, true, {0}, Sized(2), 10, "B", Field::kColour, {1, 0.944444f, 0.888889f, 0.888889f}},
    {"S171GlowFades", 171, true, {0}, Sized(2), 10, "A", Field::kAlpha, {0.888889f}},
    {"S172StreakTilt", 172, true, {0, 45}, Sized(2), 1, "B", Field::kAngle, {15}},
    {"S172StreakUv", 172, true, {0, 45}, Sized(2), 1, "B", Field::kUv, kStreakUv},
    {"S172StreakAtHalf", 172, true, {0}, Sized(2), 9, "B", Field::kSize, {7.2f, 4}},
    {"S172Glow", 172, true, {0}, Sized(2), 9, "A", Field::kScale, {3.6f}},
    {"S179StarOrange", 179, true, {0}, Sized(2), 9, "B", Field::kColour, {1, 0.5f, 0.25f, 1}},
    {"S179StarFades", 179, true, {0}, Sized(2), 10, "B", Field::kColour, {1, 0.444444f, 0.222222f, 0.888889f}},
    {"S179StarScale", 179, true, {0}, Sized(2), 10, "B", Field::kScale, {12.839506f}},
    {"S179Spark", 179, true, {0}, Sized(2), 9, "A", Field::kScale, {4.8f}},
};

using SparkTest = vq::test::EffectTest;

// Every row of the table above.
TEST_F(SparkTest, FrameTable) { CheckFrameTable(kSparkFrames); }

// Planes and meshes each class makes with and without the detail flag.
TEST_F(SparkTest, PartCountsWithAndWithoutDetail) {
  struct Case {
    int number;
    int planesDetail, meshesDetail, planes, meshes;
  };
  // One row per effect number: plane and mesh counts with detail, then without.
  const Case cases[] = {
      {111, 2, 0, 1, 0}, {112, 2, 0, 1, 0}, {113, 3, 2, 2, 0}, {114, 2, 0, 2, 0}, {115, 2, 0, 2, 0},
      {116, 4, 0, 2, 0}, {117, 2, 0, 2, 0}, {118, 2, 0, 2, 0}, {119, 4, 0, 2, 0}, {120, 6, 1, 2, 1},
      {121, 3, 0, 3, 0}, {131, 11, 0, 3, 0}, {133, 2, 0, 2, 0}, {145, 1, 0, 1, 0}, {171, 2, 0, 1, 0},
      {172, 2, 0, 2, 0}, {179, 2, 0, 1, 0},
  };
  // Every number runs under both flag states, so each is added twice; Newest() reads back the
  // effect just added.
  for (const Case& c : cases) {
    for (bool detail : {true, false}) {
      SCOPED_TRACE(std::to_string(c.number) + (detail ? " with detail" : " without detail"));
      // The flag is set before the add, because the counts checked right after Add already differ
      // with it.
      UseFlags(detail ? kEffectFlagDetail : 0);
      // n = 18 and x = 1 are the same for every number, so only the number and the flag vary the
      // counts.
      AddCall a = Turned(0, 0, 0);
      a.n = 18;
      a.x = 1;
      ASSERT_EQ(Add(c.number, a), S_OK);
      EXPECT_EQ(Newest()->PlaneCount(), detail ? c.planesDetail : c.planes);
      EXPECT_EQ(Newest()->MeshCount(), detail ? c.meshesDetail : c.meshes);
      for (const std::string& name : Newest()->PartNames()) {
        // Names that FindPlane does not resolve to a plane are skipped; each plane must use
        // VERTEXTYPE_LV_T and additive blending, except 145's planes, which alpha-blend.
        if (CD3DSquare* plane = Newest()->FindPlane(name)) {
          EXPECT_EQ(plane->GetVertexType(), VERTEXTYPE_LV_T) << name;
          EXPECT_EQ(plane->GetBlendMode(), c.number == 145 ? BLEND_ALPHA : BLEND_ADD) << name;
        }
      }
    }
  }
}

// Depth states and parts as the device sees them: "W" z-writing, "T"
// z-testing, "P" a plane, "M" a mesh.
TEST_F(SparkTest, DrawOrderAndDepthStates) {
  struct Case {
    int number;
    bool detail;
    int frame;
    const char* trace;
  };
  const Case cases[] = {
      {111, true, 5, "W0 T0 P P"},
      {111, false, 5, "W0 T0 P"},
      // 113: swirl, shock, then depth testing off for the spike, burst, star.
      {113, true, 10, "W0 T1 M M T0 P P P"},
      {113, true, 20, "W0 T1 M M T0 P"},
      {113, true, 30, "W0 T1 M"},
      {113, false, 10, "W0 T1 T0 P P"},
      {116, true, 5, "W0 T0 P P P P"},
      {116, false, 5, "W0 T0 P P"},
      // 120: the shock mesh with depth testing, then the planes without.
      {120, true, 10, "W0 T1 M T0 P P P P P P"},
      {120, true, 20, "W0 T1 M T0 P P P"},
      {120, false, 10, "W0 T1 M T0 P P"},
      {121, true, 5, "W0 T0 P P P"},
      {131, true, 5, "W0 T0 P P P P P P P P P P P"},
      {131, false, 5, "W0 T0 P P P"},
      {145, true, 5, "W0 T1 P"},
      {172, false, 5, "W0 T0 P P"},
  };
  // Each case adds with n = 18 and x = 1, steps to its frame and compares the recorded depth
  // states and parts; the traces show parts dropping out as their spans end, 113 losing two planes
  // between frames 10 and 20 and all of them by 30.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " at frame " + std::to_string(c.frame));
    UseFlags(c.detail ? kEffectFlagDetail : 0);
    AddCall a = Turned(0, 0, 0);
    a.n = 18;
    a.x = 1;
    ASSERT_EQ(Add(c.number, a), S_OK);
    ASSERT_TRUE(StepTo(c.frame));
    EXPECT_EQ(DrawTrace(), c.trace);
    // The draw that produced the trace must itself have returned S_OK.
    EXPECT_EQ(lastDraw_, S_OK);
  }
}

// A part marked "(detail, flag)" is left alone while another manager has
// cleared the flag: 111's star keeps its last values and is not drawn.
TEST_F(SparkTest, DetailPartsWaitWhileTheFlagIsCleared) {
  AddCall a = At();
  ASSERT_EQ(Add(111, a), S_OK);
  // By frame 2 the star has run; its scale is kept as the value that must stay frozen.
  ASSERT_TRUE(StepTo(2));
  CD3DSquare* star = Newest()->FindPlane("B");
  const float scale = star->GetScale();
  // While the global flag is 0, the star is not updated over frames 3 to 5 and drops out of the
  // draw, leaving the burst alone.
  g_effectDetail = 0;  // another manager without detail added an effect
  ASSERT_TRUE(StepTo(5));
  EXPECT_EQ(star->GetScale(), scale);
  EXPECT_EQ(DrawTrace(), "W0 T0 P");
  // Setting the flag back lets the star run again at frame 6: its scale changes and it is drawn
  // again.
  g_effectDetail = 1;
  ASSERT_TRUE(StepTo(6));
  EXPECT_NE(star->GetScale(), scale);
  EXPECT_EQ(DrawTrace(), "W0 T0 P P");
}

// The rays flicker: each update draws a new size, also a held one.
TEST_F(SparkTest, RaysDrawNewSizesOnEveryUpdate) {
  // The script repeats every four draws, so draws 16 to 19 read 0, 0, 10 and 20.
  vq::test::ScriptedRand rand({0, 0, 10, 20});
  AddCall a = Sized(1);
  ASSERT_EQ(Add(131, a), S_OK);  // draws 0 to 15: each ray's reach and angle
  ASSERT_EQ(Updates(1), 0);      // draws 16 to 31: each ray's height, then width
  CD3DSquare* ray = Newest()->FindPlane("ray0");
  // Each ray's height and width come from consecutive draws: 0 gives 0.7, 10 gives 0.8 and 20
  // gives 0.9.
  EXPECT_FLOAT_EQ(ray->GetHeight(), 0.7f);  // draw 16: value 0
  EXPECT_FLOAT_EQ(ray->GetWidth(), 0.7f);   // draw 17: value 0
  EXPECT_FLOAT_EQ(Newest()->FindPlane("ray1")->GetHeight(), 0.8f);  // draw 18: 10
  EXPECT_FLOAT_EQ(Newest()->FindPlane("ray1")->GetWidth(), 0.9f);   // draw 19: 20
  // The hold keeps the frame at 1, yet the update still makes all 16 size draws, giving 48 after
  // the add and two updates.
  manager_.Hold(-1);
  ASSERT_EQ(Updates(1), 0);  // held: the frame stands, the rays flicker on
  EXPECT_EQ(Newest()->frame, 1);
  EXPECT_EQ(rand.draws(), 16u + 16u + 16u);
}

TEST_F(SparkTest, MissingTextureOrMeshFailsTheAdd) {
  // 113 is paired with a mesh file rather than a texture, so a missing mesh must fail the add as
  // well.
  for (auto [number, file] : {std::pair{111, "obj/tex_sys53.bmt"}, {113, "obj/mod_sys013.nmd"}}) {
    SCOPED_TRACE(number);
    // The capture is made inside each pass, so each log check sees only that pass's lines.
    vq::test::LogCapture log;
    // The archive holds every effect file except the named one; the lambda runs at once to build
    // that list for the constructor.
    vq::test::TestArchive without{[&] {
      std::vector<writers::Dat1File> files;
      for (writers::Dat1File& f : vq::test::EffectFiles())
        if (f.name != file) files.push_back(f);
      return files;
    }()};
    AddCall a = Turned(0, 0, 0);
    // A failed add returns E_FAIL, links nothing into the list and logs the manager's creation
    // failure with the effect number.
    EXPECT_EQ(Add(number, a), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                            std::to_string(number) + "）\n",
                        1));
  }
}

// Keyless sparks stay when their attack is deleted; 145 goes with it.
TEST_F(SparkTest, OnlyTheDustCarriesTheKey) {
  // The spark gets key 7 like the dust, yet is stored with -1 (as S111Keyless shows), so
  // DeleteByKey(7) removes only the dust.
  AddCall spark = Turned(0, 0, 0);
  spark.key = 7;
  ASSERT_EQ(Add(111, spark), S_OK);
  AddCall dust = Dust(0);
  ASSERT_EQ(Add(145, dust), S_OK);
  manager_.DeleteByKey(7);
  ASSERT_NE(manager_.GetHead(), nullptr);
  // A null next shows exactly one effect is left, and its key of -1 shows it is the spark.
  EXPECT_EQ(manager_.GetHead()->next, nullptr);
  EXPECT_EQ(manager_.GetHead()->key, -1);
}

}  // namespace
