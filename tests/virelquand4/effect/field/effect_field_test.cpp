/*
 * Checks effects 601, 602 and 603 through the shared effect fixture. It uses a table of per-frame
 * values for named parts, each row run under a scripted list of random draws, and also checks part
 * counts, the draw trace, the end of life, where a particle lands and adds that fail when a
 * texture file is missing. The draw lists are consumed in order by the effect's random calls, so
 * changing or reordering an entry changes every value derived from it. Rows with an empty part
 * name read a value of the effect itself, such as lifetime or key, rather than of a plane.
 */
#include "virelquand4/effect/field/effect_field.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/virelquand4/effect/effect_fixture.h"

using namespace vq4;

namespace {

using vq::test::AddCall;
using vq::test::Field;
using vq::test::FrameCase;

// Builds an add call at the origin with a colour in p. An empty vector leaves p empty, which 601
// draws as white with only the alpha ramp, as A601WhiteWithoutColour expects.
AddCall Centre(std::vector<float> colour = {0.5f, 0.6f, 0.7f, 1}) {
  AddCall a;
  a.position = {0, 0, 0};
  a.p = std::move(colour);
  return a;
}

// 601's draws: lifetime 180, offset (-150, 3, 0), size 50 x 100, depth drift
// 0.1, peak 0.8, angle 5 + 180 - 15.
const std::vector<int> kMist = {30, 50, 20, 100, 10, 20, 7, 30, 5, 1};
// 602's draws: lifetime 240, depth -120 on side -1 (z = 120), height 10,
// x -200, size 20 x 150, no drift, peak 0.5, angle 180.
const std::vector<int> kVeil = {0, 30, 0, 5, 50, 5, 50, 5, 50, 1};
// Differs from kVeil only in the third draw, the side. A602LeansBack expects the y rotation to
// turn from 0 to 180 when that draw is 1 instead of 0.
const std::vector<int> kVeilOtherSide = {0, 30, 1, 5, 50, 5, 50, 5, 50, 1};
// 603's draws: x 0, z -90, velocity (0.2, -0.6, 0).
const std::vector<int> kFall = {100, 10, 4, 5, 4};

const FrameCase kFieldFrames[] = {
    {"A601Lifetime", 601, true, kMist, Centre(), 1, "", Field::kLifetime, {180}},
    {"A601Keyless", 601, true, kMist, Centre(), 1, "", Field::kKey, {-1}},
    {"A601FadeIn", 601, true, kMist, Centre(), 1, "sheet", Field::kAlpha, {0.04f}},
    {"A601FadeInEnd", 601, true, kMist, Centre(), 19, "sheet", Field::kAlpha, {0.76f}},
    {"A601Keeps", 601, true, kMist, Centre(), 159, "sheet", Field::kAlpha, {0.76f}},
    {"A601Peak", 601, true, kMist, Centre(), 160, "sheet", Field::kAlpha, {0.8f}},
    {"A601FadeOut", 601, true, kMist, Centre(), 179, "sheet", Field::kAlpha, {0.04f}},
    {"A601Drifts", 601, true, kMist, Centre(), 1, "sheet", Field::kPosition, {-148.333333f, 3, 0.1f}},
    {"A601Crosses", 601, true, kMist, Centre(), 179, "sheet", Field::kPosition, {148.333333f, 3, 17.9f}},
    {"A601Flat", 601, true, kMist, Centre(), 1, "sheet", Field::kRotation, {90, 0, 0}},
    {"A601Size", 601, true, kMist, Centre(), 1, "sheet", Field::kSize, {50, 100}},
    {"A601Angle", 601, true, kMist, Centre(), 1, "sheet", Field::kAngle, {170}},
    {"A601Colour", 601, true, kMist, Centre(), 1, "sheet", Field::kColour, {0.5f, 0.6f, 0.7f, 0.04f}},
    {"A601WhiteWithoutColour", 601, true, kMist, Centre({}), 1, "sheet", Field::kColour, {1, 1, 1, 0.04f}},
    {"A602Lifetime", 602, true, kVeil, Centre(), 1, "", Field::kLifetime, {240}},
    {"A602Place", 602, true, kVeil, Centre(), 1, "sheet", Field::kPosition, {-198.333333f, 10, 120}},
    {"A602Leans", 602, true, kVeil, Centre(), 1, "sheet", Field::kRotation, {45, 0, 90}},
    {"A602LeansBack", 602, true, kVeilOtherSide, Centre(), 1, "sheet", Field::kRotation, {45, 180, 90}},
    {"A602Size", 602, true, kVeil, Centre(), 1, "sheet", Field::kSize, {20, 150}},
    {"A602Angle", 602, true, kVeil, Centre(), 1, "sheet", Field::kAngle, {180}},
    {"A602FadeIn", 602, true, kVeil, Centre(), 10, "sheet", Field::kAlpha, {0.25f}},
    {"A603Falls", 603, true, kFall, Centre(), 1, "particle", Field::kPosition, {0.2f, 99.4f, -90}},
    {"A603Scale", 603, true, kFall, Centre(), 1, "particle", Field::kScale, {0.65f}},
    {"A603Lifetime", 603, true, kFall, Centre(), 1, "", Field::kLifetime, {360}},
};

using FieldEffectTest = vq::test::EffectTest;

TEST_F(FieldEffectTest, FrameTable) { CheckFrameTable(kFieldFrames); }

// Each of the three effects is built from one plane and gives the same trace at frame 5.
TEST_F(FieldEffectTest, PartsDrawOrderAndDepthStates) {
  for (int number : {601, 602, 603}) {
    SCOPED_TRACE(number);
    AddCall a = Centre();
    ASSERT_EQ(Add(number, a), S_OK);
    EXPECT_EQ(Newest()->PlaneCount(), 1);
    ASSERT_TRUE(StepTo(5));
    EXPECT_EQ(DrawTrace(), "W0 T1 P");
    EXPECT_EQ(lastDraw_, S_OK);
    // Deleting by key -1, the key the table shows these effects carry, empties the manager so the
    // next number's Newest and DrawTrace see only its own effect.
    manager_.DeleteByKey(-1);
  }
}

// 601 and 602 end by age; 603 ends on the step it reaches the floor.
TEST_F(FieldEffectTest, EndByAgeOrOnTheFloor) {
  // 603's 167 follows from kFall: the particle starts at y 100 and falls 0.6 per step. Step 166
  // leaves it at 0.4, and step 167 would take it below the floor, so it ends long before its
  // 360-frame lifetime.
  for (auto [number, script, life] : {std::tuple{601, kMist, 180}, {602, kVeil, 240}, {603, kFall, 167}}) {
    SCOPED_TRACE(number);
    // rand is scoped to one pass of the loop, so each effect gets its own draw list.
    vq::test::ScriptedRand rand(script);
    CheckEndsAfter(number, Centre(), life);
  }
}

// A particle that lands keeps its last place above the floor.
TEST_F(FieldEffectTest, LandingParticleIsNotMovedBelowTheFloor) {
  vq::test::ScriptedRand rand(kFall);
  AddCall a = Centre();
  ASSERT_EQ(Add(603, a), S_OK);
  // 166 steps is one short of the step that ends 603, so the effect is still there to be
  // inspected, at y = 100 - 166 * 0.6 = 0.4.
  ASSERT_EQ(Updates(166), 0);
  EXPECT_NEAR(Newest()->FindPlane("particle")->GetPosition().y, 0.4f, 1e-3f);
}

TEST_F(FieldEffectTest, MissingTextureFailsTheAdd) {
  for (auto [number, file] : {std::pair{601, "obj/tex_sys06.bmt"}, {602, "obj/tex_sys06.bmt"},
                              {603, "obj/tex_sys85.bmt"}}) {
    SCOPED_TRACE(number);
    // 601 and 602 share one texture, so dropping it must fail either add.
    CheckAddFailsWithout(number, Centre(), file);
  }
}

}  // namespace
