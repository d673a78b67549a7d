// Sets 21, 22 and 23 as rows of steps: the falling shots and the burst
// into an explosion with new hit data, the scattered shot, the steered and
// growing sphere, the fountains, the thrown ball, the curving slash to
// either side, the shots that land, the bolt that homes for three frames
// and the shard that falls.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/virelquand/battle/attack/attack_sets_late_support.h"
#include "virelquand/battle/attack/classes/set18/attack_set18.h"
#include "virelquand/battle/attack/classes/set21/attack_set21.h"
#include "virelquand/battle/attack/classes/set22/attack_set22.h"
#include "virelquand/battle/attack/classes/set23/attack_set23.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

using namespace vq3;
using namespace vq3::test;

namespace {

using V = D3DXVECTOR3;
using Check = std::function<void(const CAttack&)>;

// Zero angles for the rows that name `.angles`. The runner then passes a pointer to a copy of
// these, while a row without `.angles` passes null, so those rows differ in the input itself and
// not only in its value.
const V kFacing(0, 0, 0);
// The shots of set 21 at a pitch of -45, 3 a step: from height 25 the
// twelfth step lands.
const V kShot = attack::FlightVelocity(V(-45, 0, 0), 3.0f);
// Start point of the set-21 shots. A speed of 3 at 45 degrees has a vertical part of 3 × 0.707 ≈
// 2.12, so 11 steps fall about 23.3 and the shot is still active at step 11. Twelve steps would
// fall about 25.5, which is why step 12 shows y at 0. Step 1 already shows one step of flight
// because Add runs that step.
const V kHigh(0, 25, 0);
// 2103 from (2, 20, 0) at a pitch of -30, 3.5 a step (draws 7, 10, 9, 0).
const V k2103After1 = V(2, 20, 0) + attack::FlightVelocity(V(-30, 0, 0), 3.5f);
// A pitch that points straight down (the rotation's own sign).
const int kDown = attack::FlightVelocity(V(90, 0, 0), 1.0f).y < 0.0f ? 90 : 270;

// Builds a check of an attack's velocity for the three classes that expose one. An attack of any
// other class passes unchecked, so a row using Vel must name one of these numbers for the check to
// mean anything.
Check Vel(V want) {
  return [want](const CAttack& a) {
    // Each comparison runs only when the cast to its class succeeds, since a pointer dynamic_cast
    // yields null for a class that does not match.
    if (auto* b = dynamic_cast<const CBoltAttack*>(&a)) ExpectNear(b->Velocity(), want, "velocity");
    if (auto* s = dynamic_cast<const CAttack2201*>(&a)) ExpectNear(s->Velocity(), want, "velocity");
    if (auto* s = dynamic_cast<const CAttack2103*>(&a)) ExpectNear(s->Velocity(), want, "velocity");
  };
}
// What a row saw at one step, for a later step of the same row.
V& HomedVelocity() {
  // A function-local static, so the value outlives each row and is never reset. The homing row
  // writes it at step 9 and reads it at step 12, which works only because Run walks the steps
  // upward within one case. Any other row reading it first would see zeros or an earlier row's
  // value.
  static V seen(0, 0, 0);
  return seen;
}
// Checks only that no coordinate of the position is NaN or infinite. The slash of duration 0 uses
// it at steps 1 and 5, where no exact position is asserted.
Check Finite() {
  return [](const CAttack& a) {
    EXPECT_TRUE(std::isfinite(a.position.x) && std::isfinite(a.position.y) && std::isfinite(a.position.z));
  };
}

// One SetsCase per row, each run as its own test. Step 1 is what Add does, and each later step is
// one Update, with the row's setters for that step applied just before it. A Seen entry checks
// only the fields it names. Designated initializers must follow the declaration order of SetsCase
// and Seen, which is why `.more` comes before `.sounds` and `.block` after `.seen`.
const SetsCase kCases[] = {
    {.name = "Shot2101LandsAtStep12",
     .number = 2101, .duration = 30, .radius = 2.0f, .point = kHigh, .offset = V(9, 9, 9), .angles = kFacing,
     .seen = {{.step = 1, .position = kHigh + kShot, .active = 1, .effects = std::vector<int>{2101, 1401, 2105},
               .more = [](const CAttack&) {
                 // at(0) throws std::out_of_range when no 2101 was recorded, and gtest reports
                 // that as a failure of the case. EffectsOf scans everything added since the case
                 // began, and step 1 expects exactly one 2101, so this is that ball. Its vector
                 // carries the -45 pitch even though the row faces (0, 0, 0).
                 const AddedEffect ball = LateSetsFixture::EffectsOf(2101).at(0);
                 ExpectNear(*ball.vector, V(-45, 0, 0), "flight angles");
                 // Equals the row's duration of 30.
                 EXPECT_EQ(ball.param1, 30);
                 // The 2102 row expects 7 in the same word of its 2105, so this value tells the
                 // two shot numbers apart at step 1.
                 EXPECT_EQ(LateSetsFixture::EffectsOf(2105).at(0).param2, 5);
               }},
              {.step = 9, .effects = std::vector<int>{1401, 2105}},
              {.step = 11, .active = 1, .sounds = std::vector<int>{}},
              {.step = 12, .active = 0, .effects = std::vector<int>{140},
               .more = [](const CAttack& a) { EXPECT_FLOAT_EQ(a.position.y, 0.0f); }, .sounds = std::vector<int>{40}},
              {.step = 13, .effects = std::vector<int>{}, .sounds = std::vector<int>{}},
              {.step = 40, .answer = 0},
              {.step = 41, .answer = 1}}},
    // The burst at frame 12: live to frame 27 with 1.75 times the radius.
    {.name = "Shot2102BurstsIntoAnExplosion",
     .number = 2102, .duration = 30, .radius = 2.0f, .point = kHigh, .angles = kFacing,
     .seen = {{.step = 1, .effects = std::vector<int>{2101, 1401, 2105},
               .more = [](const CAttack&) { EXPECT_EQ(LateSetsFixture::EffectsOf(2105).at(0).param2, 7); }},
              {.step = 11, .radius = 2.0f, .sounds = std::vector<int>{}},
              {.step = 12, .active = 1, .effects = std::vector<int>{140, 2102}, .radius = 3.5f,
               .more = [](const CAttack& a) {
                 // Worked from the row: the new duration of 27 keeps the burst active through step
                 // 27 but not at 28. The answer turns 1 at step 38, eleven steps later, just as
                 // 2101 answers 1 at 41 after a duration of 30 and the shot that never lands at 31
                 // after 20. The radius of 3.5 is 2.0 × 1.75.
                 EXPECT_EQ(a.params.duration, 27);
                 EXPECT_EQ(a.params.hitSound, 28);
                 EXPECT_FLOAT_EQ(a.params.knockVertical, 60.0f);
                 EXPECT_FLOAT_EQ(a.params.hitProration, 0.35f);
                 // Step 1 added no 140, so at(0) here is the one the burst added at step 12, just
                 // before its 2102.
                 EXPECT_EQ(LateSetsFixture::EffectsOf(140).at(0).param2, 17);
                 EXPECT_EQ(LateSetsFixture::EffectsOf(2102).at(0).param2, 5);
               },
               .sounds = std::vector<int>{40}},
              {.step = 13, .sounds = std::vector<int>{}},
              {.step = 27, .active = 1},
              {.step = 28, .active = 0},
              {.step = 37, .answer = 0},
              {.step = 38, .answer = 1}}},
    {.name = "Shot2102ThatNeverLands",
     .number = 2102, .duration = 20, .radius = 2.0f, .point = V(0, 1000, 0), .angles = kFacing,
     .seen = {{.step = 21, .active = 0, .radius = 2.0f}, {.step = 30, .answer = 0}, {.step = 31, .answer = 1}}},
    {.name = "Shot2103ScatteredThenAtItsTarget",
     .number = 2103, .duration = 30, .radius = 2.0f, .point = V(0, 20, 0), .angles = kFacing,
     .table = {7, 10, 9, 0},
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(k2103After1.x, 0, k2103After1.z)}},
     .seen = {{.step = 1, .position = k2103After1, .effects = std::vector<int>{2105}},
              {.step = 2, .position = k2103After1 - V(0, 3, 0), .more = Vel(V(0, -3, 0))},
              {.step = 6, .effects = std::vector<int>{2105}},
              {.step = 7, .active = 1, .sounds = std::vector<int>{}},
              {.step = 8, .active = 0, .effects = std::vector<int>{140},
               .more = [](const CAttack& a) { EXPECT_EQ(a.params.duration, 28); }, .sounds = std::vector<int>{40}},
              {.step = 9, .sounds = std::vector<int>{}},
              {.step = 48, .answer = 0},
              {.step = 49, .answer = 1}}},
    {.name = "Sphere2201SteeredGrowingStillAfterAHit",
     .number = 2201, .duration = 40, .radius = 2.0f, .offset = V(0, 5, 0),
     .setters = {{.step = 2, .call = Call::kVector, .v = V(1, 0, 0)},
                 {.step = 2, .call = Call::kValue, .n = BitsFromFloat(0.1f)},
                 {.step = 4, .call = Call::kHit}},
     .seen = {{.step = 1, .effects = std::vector<int>{},
               .more = [](const CAttack& a) { EXPECT_EQ(a.params.victimFlags, 256); }},
              {.step = 2, .position = V(1, 5, 0), .effects = std::vector<int>{2202}, .radius = 2.5f},
              {.step = 3, .position = V(2, 5, 0)},
              {.step = 6, .position = V(2, 5, 0), .effects = std::vector<int>{140, 2202},
               .more = [](const CAttack&) { EXPECT_EQ(LateSetsFixture::EffectsOf(140).at(0).param2, 21); }},
              {.step = 7, .position = V(3, 5, 0)}},
     .block = [](AttackParams& p) { p.rehitInterval = 3; }},
    {.name = "Sphere2201OfKind13HasNoPicture",
     .number = 2201, .duration = 40, .radius = 2.0f,
     .seen = {{.step = 2, .effects = std::vector<int>{}}, {.step = 6, .effects = std::vector<int>{}}},
     .block = [](AttackParams& p) { p.kind = 13; }},
    {.name = "Fountain2202",
     .number = 2202, .duration = 20, .radius = 2.0f, .offset = V(0, 30, 0),
     .seen = {{.step = 1, .effects = std::vector<int>{}},
              {.step = 2, .effects = std::vector<int>{134, 113, 142},
               .more = [](const CAttack&) {
                 // Every runtime draw in this row is 0 (the default `rands`), so this position is
                 // the scatter's fixed result for that draw, and other `rands` would move it.
                 // at(0) is the first 142, added at step 2; the one added at step 8 is not looked
                 // at.
                 ExpectNear(LateSetsFixture::EffectsOf(142).at(0).position, V(-25, 5, -25), "scattered by rand 0");
                 EXPECT_EQ(LateSetsFixture::EffectsOf(142).at(0).param2, 80);
               }},
              {.step = 8, .effects = std::vector<int>{134, 113, 142}},
              {.step = 20, .answer = 0},
              {.step = 21, .active = 0, .answer = 1}}},
    {.name = "Fountain2203",
     .number = 2203, .duration = 20, .radius = 2.0f, .angles = V(10, 20, 0),
     .seen = {{.step = 2, .effects = std::vector<int>{1706},
               .more = [](const CAttack&) {
                 // The vector is the row's angles with 150 added to the pitch: 10 + 150 = 160,
                 // with the yaw of 20 kept.
                 const AddedEffect e = LateSetsFixture::EffectsOf(1706).at(0);
                 ExpectNear(*e.vector, V(160, 20, 0), "pitch + 150");
                 // Equals the row's pitch of 10 with its sign turned.
                 EXPECT_EQ(e.param2, -10);
               }},
              {.step = 7, .effects = std::vector<int>{1706}},
              {.step = 21, .answer = 1}}},
    {.name = "Ball2204NeverThrownFollowsItsPoint",
     .number = 2204, .duration = 40, .radius = 5.0f, .point = V(3, 10, 3),
     .seen = {{.step = 1, .position = V(3, 10, 3), .active = 1, .effects = std::vector<int>{1910, 2205},
               .more = [](const CAttack&) { EXPECT_EQ(LateSetsFixture::EffectsOf(2205).at(0).param2, 3); }},
              {.step = 40, .position = V(3, 10, 3), .active = 1,
               .more = [](const CAttack&) { EXPECT_TRUE(LateSetsFixture::EffectsOf(1704).empty()); },
               .sounds = std::vector<int>{}},
              {.step = 41, .answer = 1}}},
    {.name = "Ball2204ThrownFallsAndExplodes",
     .number = 2204, .duration = 40, .radius = 5.0f, .point = V(3, 10, 3),
     .setters = {{.step = 3, .call = Call::kVector, .v = V(0, -2, 0)}},
     .seen = {{.step = 3, .position = V(3, 8, 3), .active = 0,
               .more = [](const CAttack& a) { EXPECT_EQ(a.FollowedPoint(), nullptr); }},
              {.step = 6, .active = 0, .sounds = std::vector<int>{}},
              {.step = 7, .position = V(3, 0, 3), .active = 1,
               .effects = std::vector<int>{1704, 1708, 1708, 1708, 1910, 2205}, .sounds = std::vector<int>{264}},
              {.step = 8, .position = V(3, 0, 3), .effects = std::vector<int>{}, .sounds = std::vector<int>{}}}},
    // 2301 to one side with hitStop 0 ...
    {.name = "Slash2301CurvesToOneSide",
     .number = 2301, .duration = 30, .radius = 2.0f, .point = V(0, 10, 0), .angles = kFacing,
     .seen = {{.step = 1, .active = 0, .effects = std::vector<int>{2301},
               .more = [](const CAttack& a) {
                 // Step 1 already shows twice the row's duration of 30, and the answer turns 1 at
                 // step 71, eleven steps after 60. With hitStop 0 the slash starts at y 9, one
                 // below its point, on the negative x side. The next row, with hitStop 1, starts
                 // at y 7 on the positive side. Sound 35 recurs every 15 steps: at 1, 16 and 31.
                 EXPECT_EQ(a.params.duration, 60);
                 EXPECT_FLOAT_EQ(a.position.y, 9.0f);
                 EXPECT_LT(a.position.x, 0.0f);
                 EXPECT_EQ(LateSetsFixture::EffectsOf(2301).at(0).param2, 1);
               },
               .sounds = std::vector<int>{35}},
              {.step = 2, .sounds = std::vector<int>{}},
              {.step = 15, .sounds = std::vector<int>{}},
              {.step = 16, .sounds = std::vector<int>{35}},
              {.step = 20, .active = 0},
              {.step = 21, .active = 1},
              {.step = 30, .effects = std::vector<int>{}, .sounds = std::vector<int>{}},
              {.step = 31, .sounds = std::vector<int>{35}},
              {.step = 70, .answer = 0},
              {.step = 71, .answer = 1}}},
    // ... with hitStop 1 to the other, and its flash once shot.
    {.name = "Slash2301OtherSideShot",
     .number = 2301, .duration = 30, .radius = 2.0f, .point = V(0, 10, 0), .angles = kFacing,
     .setters = {{.step = 2, .call = Call::kDuration, .n = 5}},
     .seen = {{.step = 1, .more = [](const CAttack& a) {
                 // The block set hitStop to 1, yet step 1 already reads 0. The side still differs
                 // from the hitStop-0 row, so the word was read before it changed. SetDuration(5)
                 // before step 2 is what brings the flash 111 at step 30.
                 EXPECT_EQ(a.params.hitStop, 0);
                 EXPECT_FLOAT_EQ(a.position.y, 7.0f);
                 EXPECT_GT(a.position.x, 0.0f);
               }},
              {.step = 29, .effects = std::vector<int>{}, .sounds = std::vector<int>{}},
              {.step = 30, .effects = std::vector<int>{111}, .sounds = std::vector<int>{63}},
              {.step = 45, .effects = std::vector<int>{}}},
     .block = [](AttackParams& p) { p.hitStop = 1; }},
    // The flash's other sound, drawn with an odd runtime number.
    {.name = "Slash2301ShotFlashesWithItsOtherSound",
     .number = 2301, .duration = 30, .radius = 2.0f, .point = V(0, 10, 0), .angles = kFacing,
     .setters = {{.step = 2, .call = Call::kDuration, .n = 5}},
     .seen = {{.step = 30, .effects = std::vector<int>{111}, .sounds = std::vector<int>{64}},
              {.step = 31, .effects = std::vector<int>{}, .sounds = std::vector<int>{35}}},
     .rands = {1}},
    {.name = "Slash2301OfNoLengthStaysFinite",
     .number = 2301, .duration = 0, .radius = 2.0f, .point = V(0, 10, 0), .angles = kFacing,
     .seen = {{.step = 1, .more = Finite()}, {.step = 5, .more = Finite()}}},
    {.name = "Shot2302FromBehindTheHand",
     .number = 2302, .duration = 20, .radius = 2.0f, .offset = V(0, 10, 0), .angles = kFacing,
     .setters = {{.step = 3, .call = Call::kRotation, .v = V(1, 2, 3)}},
     .seen = {{.step = 1, .position = V(0, 10, 0), .active = 1,
               .more = [](const CAttack& a) { EXPECT_FLOAT_EQ(a.params.knockVertical, 0.0f); }},
              {.step = 2, .position = V(0, 10, -5)},
              {.step = 3, .effects = std::vector<int>{2302},
               .more = [](const CAttack&) {
                 // at(0) is the 2302 added at step 3, after SetRotation (1, 2, 3) ran before that
                 // step's Update. It sits where step 2 left the shot, 5 along -z with zero facing,
                 // and its vector is exactly the rotation given.
                 const AddedEffect e = LateSetsFixture::EffectsOf(2302).at(0);
                 ExpectNear(e.position, V(0, 10, -5), "at the shot");
                 ExpectNear(*e.vector, V(1, 2, 3), "turned");
               }},
              {.step = 21, .active = 0},
              {.step = 25, .answer = 0},
              {.step = 26, .answer = 1}}},
    {.name = "Shot2302TurnedByTheKnockWords",
     .number = 2302, .duration = 20, .radius = 2.0f, .offset = V(0, 10, 0), .angles = kFacing,
     .seen = {{.step = 2, .position = V(0, 10, 0) + attack::FlightVelocity(V(0, 90, 0), 5.0f),
               .more = [](const CAttack& a) { EXPECT_FLOAT_EQ(a.params.knockHorizontal, 0.0f); }}},
     .block = [](AttackParams& p) { p.knockHorizontal = 90.0f; }},
    {.name = "Shot2303FastAndStraight",
     .number = 2303, .duration = 10, .radius = 2.0f, .offset = V(0, 5, 0), .angles = kFacing,
     .seen = {{.step = 1, .position = V(0, 5, 0), .active = 1},
              {.step = 3, .position = V(0, 5, -18)},
              {.step = 10, .active = 1, .answer = 0},
              {.step = 11, .active = 0, .answer = 1}}},
    // Straight (draws 20, 20) at 11 a step, pulled down 0.392 a step: it
    // lands on its fourth step.
    {.name = "Shot2304PulledDownLands",
     .number = 2304, .duration = 20, .radius = 2.0f, .offset = V(0, 2, 0), .angles = kFacing, .table = {20, 20},
     .seen = {{.step = 1, .position = V(0, 2, 0), .active = 1},
              {.step = 2, .position = V(0, 1.608f, -11)},
              {.step = 3, .position = V(0, 0.824f, -22), .active = 1, .effects = std::vector<int>{},
               .sounds = std::vector<int>{}},
              {.step = 4, .position = V(0, 0, -33), .active = 0, .effects = std::vector<int>{140},
               .sounds = std::vector<int>{25}},
              {.step = 5, .position = V(0, 0, -33), .sounds = std::vector<int>{}}}},
    // Speed factor 15 along the facing; the target pulls only in frames 6 to 8.
    {.name = "Bolt2305HomesForThreeFrames",
     .number = 2305, .duration = 40, .radius = 2.0f, .offset = V(0, 5, 0), .table = {5, 0, 0, 0},
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(30, 5, -3)}},
     .seen = {{.step = 1, .position = V(0, 5, -3), .effects = std::vector<int>{1814},
               .more = [](const CAttack&) { EXPECT_FLOAT_EQ(LateSetsFixture::EffectsOf(1814).at(0).colour->y, 0.5f); }},
              {.step = 5, .more = Vel(V(0, 0, -3))},
              {.step = 6, .more = [](const CAttack& a) {
                 // Step 5 still flew straight at (0, 0, -3), though the target was set before step
                 // 2. Step 6 is the first step with a sideways part towards the target at x 30.
                 EXPECT_GT(dynamic_cast<const CBoltAttack&>(a).Velocity().x, 1.0f);
               }},
              // Frame 8 was the last pull: from frame 9 on the bolt flies as it goes.
              {.step = 9,
               .more = [](const CAttack& a) { HomedVelocity() = dynamic_cast<const CBoltAttack&>(a).Velocity(); }},
              {.step = 12, .more = [](const CAttack& a) {
                 // HomedVelocity holds the velocity written at step 9. Equal velocities at steps 9
                 // and 12 show that steps 10 to 12 add no pull. An x above 2.5 shows that the
                 // pulled frames turned the bolt.
                 ExpectNear(dynamic_cast<const CBoltAttack&>(a).Velocity(), HomedVelocity(), "no more homing");
                 EXPECT_GT(HomedVelocity().x, 2.5f) << "turned towards the target";
               }}}},
    {.name = "Bolt2305AtExactlyTheGroundStaysPut",
     .number = 2305, .duration = 40, .radius = 2.0f, .offset = V(4, 0, 4), .table = {5, 0, 0, 0},
     .seen = {{.step = 1, .position = V(4, 0, 4), .effects = std::vector<int>{1814}},
              {.step = 5, .position = V(4, 0, 4), .active = 1, .effects = std::vector<int>{},
               .sounds = std::vector<int>{}}}},
    {.name = "Bolt2305BurstsBelowTheGroundOnce",
     .number = 2305, .duration = 40, .radius = 2.0f, .offset = V(0, 2, 0),
     .table = {5, static_cast<WORD>(kDown), 0, 0},
     .seen = {{.step = 1, .position = V(0, -1, 0)},
              {.step = 2, .position = V(0, 0, 0), .active = 0, .effects = std::vector<int>{1708, 140},
               .sounds = std::vector<int>{224}},
              {.step = 3, .position = V(0, 0, 0), .effects = std::vector<int>{}, .sounds = std::vector<int>{}}}},
    {.name = "Shard2306FallsAndBursts",
     .number = 2306, .duration = 30, .radius = 2.0f, .point = V(0, 12, 0), .angles = kFacing,
     .seen = {{.step = 1, .position = V(0, 7, 0), .effects = std::vector<int>{1707},
               .more = [](const CAttack& a) { EXPECT_FLOAT_EQ(a.params.knockAngle, 0.0f); }},
              {.step = 3, .position = V(0, -3, 0), .active = 1, .effects = std::vector<int>{1707},
               .sounds = std::vector<int>{}},
              {.step = 4, .active = 0, .effects = std::vector<int>{1708, 1708, 140}, .sounds = std::vector<int>{224}},
              {.step = 5, .sounds = std::vector<int>{}},
              {.step = 23, .answer = 0},
              {.step = 24, .answer = 1}},
     .block = [](AttackParams& p) { p.knockAngle = static_cast<float>(kDown); }},
};

// Joins the table runner with gtest's parameter interface, so each kCases row becomes its own
// test. SetUp installs the game-ruled recording rows, and TearDown deletes the attacks and clears
// the scripted draws between rows.
class LateSetsTable : public LateSetsFixture, public testing::WithParamInterface<SetsCase> {};

// Run returns null only when Add made no attack, and the ASSERT stops the test there.
TEST_P(LateSetsTable, StepsAsListed) {
  ASSERT_NE(Run(GetParam()), nullptr);
  // gtest streams the message only when the expectation fails, so front() is reached only when
  // Shown() is not empty.
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
}

// Each test is named by its row's name. gtest needs these names unique and made only of letters,
// digits and underscores, which every row name here keeps.
INSTANTIATE_TEST_SUITE_P(Sets21To23, LateSetsTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SetsCase>& i) { return i.param.name; });

}  // namespace
