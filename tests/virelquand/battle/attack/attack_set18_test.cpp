// Set 18's attacks without a figure, as rows of (block, inputs, random
// draws, setter calls) → what each step shows: the bolts' flight and end,
// the pillar, the placed columns and their holds, the glow that never hits,
// the fixed spheres' decorations and last frames, the re-armed sphere; and
// a homing bolt that turns round to its target.
#include "virelquand/battle/attack/classes/set18/attack_set18.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/virelquand/battle/attack/attack_sets_late_support.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

using namespace vq3;
using namespace vq3::test;

namespace {

using V = D3DXVECTOR3;

// 1801's scatter with draws 5, 20, 0: speed factor 15, pitch 30, turn 120.
const V kScattered = attack::FlightVelocity(V(30.0f, 120.0f, 0.0f), 1.5f);
const V kHigh(0.0f, 50.0f, 0.0f);

// Used in the rows' .more checks, which get the attack at the step they are listed under.
void ReactionFlags(const CAttack& a, int want) { EXPECT_EQ(a.params.reactionFlags, want); }

// The slowing bolt keeps 0.97 of its speed each step. It moves kScattered at step 1, 0.97 ×
// kScattered more at step 2 (1.97 in all) and 0.97² more at step 3. Column 1804, held 9 steps from
// its placement at step 2, sits at target + 0.5 through step 11 and at target + 1 from step 12.
// Sphere 1811, re-armed at step 25, stays active for 40 steps, 25 to 64, and is inactive at 65.
const SetsCase kCases[] = {
    {.name = "Bolt1801WithoutTargetFliesStraightSlowing",
     .number = 1801, .duration = 30, .radius = 1.0f, .offset = kHigh, .angles = V(0, 0, 0), .table = {5, 20, 0},
     .seen = {{.step = 1, .position = kHigh + kScattered, .active = 1, .effects = std::vector<int>{1814},
               .more = [](const CAttack&) {
                 // param1 scales with this row's duration of 30. This trail's alpha of 0.75
                 // differs from the 1.0 of the aimed 1812's trail.
                 const AddedEffect trail = LateSetsFixture::EffectsOf(1814).at(0);
                 EXPECT_EQ(trail.param1, 39);  // 1.3 × 30
                 EXPECT_EQ(trail.param2, 10);
                 ExpectNear(*trail.vector, kHigh - V(0, 2, 0), "trail point 2 below");
                 EXPECT_FLOAT_EQ(trail.colour->w, 0.75f);
               }},
              {.step = 2, .position = kHigh + kScattered * 1.97f},
              {.step = 3, .position = kHigh + kScattered * (1.97f + 0.97f * 0.97f), .answer = 0}}},
    {.name = "Bolt1801OnTheGroundGoesAfterItsLiveTime",
     .number = 1801, .duration = 10, .radius = 1.0f, .offset = V(1, 0, 1), .table = {0, 0, 0},
     .seen = {{.step = 1, .position = V(1, 0, 1), .active = 0},
              {.step = 3, .active = 0, .answer = 0},
              {.step = 4, .answer = 1}}},
    {.name = "Bolt1812AimedDownLandsAndEnds",
     .number = 1812, .duration = 20, .radius = 1.0f, .offset = V(0, 5, 0), .angles = V(0, 0, 0),
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(0, 0, -1.25f)}},
     .seen = {{.step = 1, .position = V(0, 5, -1.25f), .effects = std::vector<int>{1814},
               .more = [](const CAttack&) { EXPECT_FLOAT_EQ(LateSetsFixture::EffectsOf(1814).at(0).colour->w, 1.0f); }},
              {.step = 2, .position = V(0, 3.75f, -1.25f), .active = 1},
              {.step = 5, .position = V(0, 0, -1.25f), .active = 1},
              {.step = 6, .position = V(0, 0, -1.25f), .active = 0},
              {.step = 11, .answer = 0},
              {.step = 12, .answer = 1}}},
    {.name = "Pillar1802RisesFromAScatteredSpot",
     .number = 1802, .duration = 5, .radius = 6.0f, .offset = V(10, 0, 0), .table = {3, 9},
     .seen = {{.step = 1, .position = V(13, -2, -3), .active = 1, .effects = std::vector<int>{1805, 1802},
               .more = [](const CAttack&) {
                 // The pillar starts 2 below the ground at the scattered spot and stands at y 6,
                 // this row's radius, from step 2. The flash stays on the ground.
                 ExpectNear(LateSetsFixture::EffectsOf(1805).at(0).position, V(13, 0, -3), "flash at the spot");
               }},
              {.step = 2, .position = V(13, 6, -3)},
              {.step = 5, .active = 1},
              {.step = 6, .active = 0},
              {.step = 15, .answer = 0},
              {.step = 16, .answer = 1}}},
    {.name = "Column1803WithoutTargetWaitsOnTheGround",
     .number = 1803, .duration = 40, .radius = 2.0f, .offset = V(4, 9, 6),
     .seen = {{.step = 1, .position = V(4, 0, 6), .active = 0},
              {.step = 25, .active = 0},
              {.step = 26, .position = V(4, 0, 6), .active = 1}}},
    {.name = "Column1803PlacedAboveItsTarget",
     .number = 1803, .duration = 40, .radius = 2.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(7, 3, -2)}},
     .seen = {{.step = 2, .position = V(7, 10, -2), .active = 0, .effects = std::vector<int>{1804},
               .more = [](const CAttack&) {
                 // The column is placed 7 above its target (3 + 7 = 10), while the mark lies on
                 // the ground beneath it. param2 equals this row's duration of 40.
                 const AddedEffect mark = LateSetsFixture::EffectsOf(1804).at(0);
                 ExpectNear(mark.position, V(7, 0, -2), "marker below the target");
                 EXPECT_EQ(mark.param1, 60);
                 EXPECT_EQ(mark.param2, 40);
                 EXPECT_FLOAT_EQ(mark.colour->y, 0.25f);
               }}}},
    {.name = "Column1804RisesFromItsTargetAfterItsHold",
     .number = 1804, .duration = 30, .radius = 2.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(5, 4, 5)}},
     // Unheld with a level: live from its first step, before it is placed.
     .seen = {{.step = 1, .active = 1},
              {.step = 2, .position = V(5, 4.5f, 5), .effects = std::vector<int>{1806},
               .more = [](const CAttack& a) { EXPECT_EQ(a.hold, 9u); }},
              {.step = 11, .position = V(5, 4.5f, 5)},
              {.step = 12, .position = V(5, 5, 5), .active = 1, .effects = std::vector<int>{}},
              {.step = 13, .effects = std::vector<int>{}},
              {.step = 14, .effects = std::vector<int>{146},
               .more = [](const CAttack&) {
                 // The hold of 9 counts from the placement at step 2. Steps 3 to 11 keep the
                 // column at y 4.5, and step 12 lifts it to 5.
                 ExpectNear(LateSetsFixture::EffectsOf(146).at(0).position, V(5, 1, 5), "spark at the foot");
               }}},
     .block = [](AttackParams& p) { p.level = 1; }},
    {.name = "Column1804OfLevel0NeverHits",
     .number = 1804, .duration = 30, .radius = 2.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(5, 4, 5)}},
     .seen = {{.step = 12, .active = 0}, {.step = 20, .active = 0}}},
    {.name = "Glow1805FliesToItsTargetAndNeverHits",
     .number = 1805, .duration = 10, .radius = 2.0f, .offset = V(0, 10, 0), .table = {40, 15, 10},
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(-20, 15, -5)}},
     .seen = {{.step = 1, .position = V(-20, 15, 10), .active = 0, .effects = std::vector<int>{1807}},
              {.step = 2, .position = V(-20, 15, 5), .active = 0},
              {.step = 4, .position = V(-20, 15, -5), .active = 0},
              {.step = 5, .position = V(-20, 15, -5), .active = 0},
              {.step = 10, .active = 0, .answer = 0},
              {.step = 11, .answer = 1}}},
    {.name = "Column1806LiveAtOnceAtItsTarget",
     .number = 1806, .duration = 30, .radius = 2.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(1, 2, 3)}},
     .seen = {{.step = 2, .position = V(1, 3, 3), .active = 1, .effects = std::vector<int>{1808}},
              {.step = 3, .effects = std::vector<int>{}},
              {.step = 4, .position = V(1, 4, 3), .effects = std::vector<int>{1803}}}},
    {.name = "Sphere1807FlashesAndEndsWithReaction4",
     .number = 1807, .duration = 12, .radius = 2.0f, .offset = V(3, 4, 5),
     .seen = {{.step = 1, .position = V(3, 4, 5), .active = 1, .effects = std::vector<int>{}},
              {.step = 2, .effects = std::vector<int>{1809},
               .more = [](const CAttack&) {
                 // The ground flash comes at step 2 and again at the last step, 12. The reaction
                 // flags read 0 through step 9 and 4 from step 10.
                 const AddedEffect flash = LateSetsFixture::EffectsOf(1809).at(0);
                 ExpectNear(flash.position, V(3, 0, 5), "on the ground");
                 EXPECT_EQ(flash.param2, 3);  // radius × 1.5
               }},
              {.step = 6, .effects = std::vector<int>{146}},
              {.step = 9, .more = [](const CAttack& a) { ReactionFlags(a, 0); }},
              {.step = 10, .more = [](const CAttack& a) { ReactionFlags(a, 4); }},
              {.step = 12, .answer = 0, .effects = std::vector<int>{1809}},
              {.step = 13, .answer = 1}}},
    {.name = "Sphere1807WithoutDecorationsOnlyFlashes",
     .number = 1807, .duration = 12, .radius = 2.0f,
     .seen = {{.step = 2, .effects = std::vector<int>{1809}}, {.step = 6, .effects = std::vector<int>{}}},
     .flags = 0},
    {.name = "Sphere1817PlainEndsWithReaction4",
     .number = 1817, .duration = 12, .radius = 2.0f, .offset = V(3, 4, 5),
     .seen = {{.step = 2, .position = V(3, 4, 5), .active = 1, .effects = std::vector<int>{}},
              {.step = 9, .more = [](const CAttack& a) { ReactionFlags(a, 0); }},
              {.step = 10, .more = [](const CAttack& a) { ReactionFlags(a, 4); }},
              {.step = 13, .answer = 1}}},
    {.name = "Sphere1818DiscsAndFlashes",
     .number = 1818, .duration = 30, .radius = 2.0f,
     .seen = {{.step = 2, .effects = std::vector<int>{}},
              {.step = 9, .effects = std::vector<int>{1801}},
              {.step = 16, .effects = std::vector<int>{1801}},
              {.step = 17, .effects = std::vector<int>{1813}},
              {.step = 23, .effects = std::vector<int>{}},
              {.step = 31, .answer = 1}}},
    {.name = "Sphere1811GivenATargetWaitsThenLivesAFresh40",
     .number = 1811, .duration = 30, .radius = 3.0f, .offset = V(2, 0, 2),
     .setters = {{.step = 5, .call = Call::kTarget, .v = V(8, 1, 8)}},
     .seen = {{.step = 1, .position = V(2, 0, 2), .active = 1, .effects = std::vector<int>{1811, 1802, 140, 1805, 1802},
               .more = [](const CAttack&) {
                 // A target set before step 5 moves the sphere onto it and makes it inactive. It
                 // becomes active again at step 25, with the same burst of effects and sound as at
                 // step 1, and answers 1 at step 85.
                 EXPECT_EQ(LateSetsFixture::EffectsOf(140).at(0).param2, 24);  // radius × 8
                 ExpectNear(LateSetsFixture::EffectsOf(1805).at(0).position, V(0.8f, 0, 0.8f), "scattered by rand 0");
               },
               .sounds = std::vector<int>{242}},
              {.step = 2, .sounds = std::vector<int>{}},
              {.step = 5, .position = V(8, 1, 8), .active = 0},
              {.step = 14, .active = 0, .effects = std::vector<int>{1811}},
              {.step = 24, .active = 0, .effects = std::vector<int>{}, .sounds = std::vector<int>{}},
              {.step = 25, .position = V(8, 1, 8), .active = 1, .effects = std::vector<int>{1802, 140, 1805, 1802},
               .sounds = std::vector<int>{242}},
              {.step = 64, .active = 1},
              {.step = 65, .active = 0},
              {.step = 84, .answer = 0},
              {.step = 85, .answer = 1}}},
    {.name = "Sphere1811WithoutDecorationsIsSilent",
     .number = 1811, .duration = 30, .radius = 3.0f,
     .seen = {{.step = 1, .active = 1, .effects = std::vector<int>{1811, 1802}, .sounds = std::vector<int>{}},
              {.step = 11, .effects = std::vector<int>{}, .sounds = std::vector<int>{}}},
     .flags = 0},
    {.name = "Sphere1811Setters",
     .number = 1811, .duration = 30, .radius = 3.0f,
     .setters = {{.step = 2, .call = Call::kVector, .v = V(0, 1, 0)},
                 {.step = 3, .call = Call::kVector, .v = V(0, -1, 0)},
                 {.step = 4, .call = Call::kDuration, .n = 50},
                 {.step = 4, .call = Call::kValue, .n = 77}},
     .seen = {{.step = 2, .more = [](const CAttack& a) { EXPECT_FLOAT_EQ(a.params.knockHorizontal, 7.0f); }},
              {.step = 3, .more = [](const CAttack& a) { EXPECT_FLOAT_EQ(a.params.knockHorizontal, 0.0f); }},
              {.step = 4, .more = [](const CAttack& a) {
                 // Duration 50, set before step 4, restarts the count, so the frame reads 1 at
                 // step 4 rather than 4. Earlier, the vector (0, 1, 0) kept knockHorizontal at 7
                 // and (0, -1, 0) set it to 0.
                 EXPECT_EQ(a.params.duration, 50);
                 EXPECT_EQ(a.frame, 1u);
                 EXPECT_EQ(dynamic_cast<const CAttack1811&>(a).StoredValue(), 77);
               }}},
     .block = [](AttackParams& p) { p.knockHorizontal = 7.0f; }},
};

class Set18Table : public LateSetsFixture, public testing::WithParamInterface<SetsCase> {};

// Run returns null when the attack could not be built. The streamed front() is evaluated only on
// failure, that is, only when the log is not empty.
TEST_P(Set18Table, StepsAsListed) {
  ASSERT_NE(Run(GetParam()), nullptr);
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
}

// Test names come from each row's name field.
INSTANTIATE_TEST_SUITE_P(Set18, Set18Table, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SetsCase>& i) { return i.param.name; });

class Set18 : public LateSetsFixture {};

// Straight-line distance, used to measure how close the bolt gets to its target.
float Distance(const V& a, const V& b) {
  const V d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Scattered away from its target, the bolt turns round and closes on it,
// reading the point every step (it moves once; the bolt follows).
TEST_F(Set18, HomingBoltTurnsRoundAndClosesOnItsTarget) {
  // Draws 5, 20 and 60 scatter the bolt so that it faces away from (0, 40, -60), which the
  // dot-product check below confirms.
  const SetsCase c{.name = "homing", .number = 1801, .duration = 200, .radius = 1.0f, .offset = V(0, 40, 0),
                   .angles = V(0, 0, 0), .table = {5, 20, 60}};
  CAttack* a = Run(c);
  ASSERT_NE(a, nullptr);
  auto* bolt = dynamic_cast<CAttack1801*>(a);
  ASSERT_NE(bolt, nullptr);
  V target(0, 40, -60);
  // SetTarget receives the address of target. AimedAt returning that same address shows the bolt
  // keeps the pointer, so moving target at i == 60 reaches it without another call.
  ASSERT_EQ(attacks_.SetTarget(a->key, target), S_OK);
  EXPECT_EQ(bolt->AimedAt(), static_cast<const float*>(target));
  const V start = a->position;
  // Flying away at first: the scatter turns it 180 degrees from the facing.
  const V towards = target - start;
  // A negative dot product of velocity and the direction to the target means the bolt starts out
  // flying away.
  EXPECT_LT(D3DXVec3Dot(&bolt->Velocity(), &towards), 0.0f);
  float closest = Distance(start, target);
  // Each of the 120 updates answers 0; with duration 200 the bolt is still running throughout.
  for (int i = 0; i < 120; ++i) {
    ASSERT_EQ(a->Update(), 0);
    closest = std::min(closest, Distance(a->position, target));
    if (i == 60) target = V(0, 40, -90);  // the target moves; the bolt reads it
  }
  // Coming within 6 shows the bolt closed on the point. Ending within 15 of the moved target shows
  // it followed the move.
  EXPECT_LT(closest, 6.0f) << "from " << Distance(start, target);
  EXPECT_LT(Distance(a->position, target), 15.0f);
  // A null target is no target: the bolt flies on as it goes (only its
  // own position as the target slows it).
  ASSERT_EQ(attacks_.SetTarget(a->key, nullptr), S_OK);
  EXPECT_EQ(bolt->AimedAt(), nullptr);
  const V before = bolt->Velocity();
  const V from = a->position;
  ASSERT_EQ(a->Update(), 0);
  ExpectNear(bolt->Velocity(), before, "unchanged");
  ExpectNear(a->position, from + before, "straight on");
}

// A failed trail makes the bolt's creation fail; the manager keeps nothing.
TEST_F(Set18, AFailedTrailFailsTheBolt) {
  // 1812 adds the 1814 trail when created, so making 1814 fail makes the creation itself fail.
  FailingEffects() = {1814};
  AttackParams block = Block(20);
  // Add passes the E_FAIL on and keeps nothing, so the list head stays null.
  EXPECT_EQ(attacks_.Add(1, 1812, &block, nullptr, V(0, 5, 0), nullptr), E_FAIL);
  EXPECT_EQ(attacks_.GetHead(), nullptr);
}

}  // namespace
