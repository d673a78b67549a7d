// Set 19's attacks as rows of steps: the laid orbs' state machine (laying:
// drift, glide to target 1, turn about target 2; set by SetDuration or as a
// trap near the opponent; the hold; live and circling; the dash of 1908) as
// one table, and a second table for the shots, markers and spheres around
// them.
#include "virelquand/battle/attack/classes/set19/attack_orbs.h"
#include "virelquand/battle/attack/classes/set19/attack_set19.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/virelquand/battle/attack/attack_sets_late_support.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

using namespace vq3;
using namespace vq3::test;

namespace {

using V = D3DXVECTOR3;
using Check = std::function<void(const CAttack&)>;

// A reference dynamic_cast throws std::bad_cast when the attack made for a row is not a
// COrbAttack, so an orb-only check run on another class stops that case with an exception instead
// of reading it as an orb.
const COrbAttack& Orb(const CAttack& a) { return dynamic_cast<const COrbAttack&>(a); }

// Builds a check for a row's .more slot; the flag is captured by value, so the lambda stays valid
// after this returns and inside kOrbCases.
Check IsSet(bool set) {
  return [set](const CAttack& a) { EXPECT_EQ(Orb(a).IsSet(), set); };
}
// Checks the block's duration and the attack's hold together. In the set-with-40 row the hold
// reads 9 at step 3, and the second-set row expects 7 at step 5, so it falls by one a step and
// reaches 1 at step 11, the step that row shows active.
Check Words(int duration, unsigned hold) {
  return [duration, hold](const CAttack& a) {
    EXPECT_EQ(a.params.duration, duration);
    EXPECT_EQ(a.hold, hold);
  };
}
// Runs every check in the given order on the same attack; EXPECT failures do not stop the later
// checks, and an empty list checks nothing.
Check All(std::vector<Check> checks) {
  return [checks](const CAttack& a) {
    for (const Check& c : checks) c(a);
  };
}
// Turned by `degrees` about the y axis the way the orb turns about target 2.
V Swung(const V& p, float degrees) {
  // Degrees to radians, for example -10 gives about -0.1745.
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  // Rotation in the x-z plane with y kept; positive degrees carry +x towards +z, so Swung((10, 0,
  // 0), 1) is about (9.998, 0, 0.1745), the first step of the orb turning towards target 3 at (5,
  // 0, 20).
  return V(p.x * std::cos(r) - p.z * std::sin(r), p.y, p.x * std::sin(r) + p.z * std::cos(r));
}

// Far along +x, so a glide towards it never comes within the stop distance of 4 in these rows: at
// 0.4 a step the orb is only 4 out after ten steps.
const V kFar(100, 0, 0);
// The two effects a set adds on the step it is set, shared by every set row that expects pictures
// (1907's rows expect none).
const std::vector<int> kSetFlashes = {1903, 1914};

// Each row names the class number, duration and radius, setters called at given steps, and the
// states seen at chosen steps; StatesAsListed expects the fixture's log to be empty after Run
// plays a row.
const SetsCase kOrbCases[] = {
    // Laying: inactive, drifting by its vector, a flash every 25 frames.
    {.name = "Orb1901LaysDriftingByItsVector",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 2, .call = Call::kVector, .v = V(1, 0, 0.5f)}},
     .seen = {{.step = 1, .position = V(0, 0, 0), .active = 0, .effects = std::vector<int>{1901},
               .more = [](const CAttack&) {
                 // at throws std::out_of_range when no 1901 was added, so a missing picture fails
                 // the case instead of reading past the record; param1 and param2 carry the row's
                 // duration 100 and radius 5.
                 const AddedEffect orb = LateSetsFixture::EffectsOf(1901).at(0);
                 EXPECT_EQ(orb.param1, 100);
                 EXPECT_EQ(orb.param2, 5);
                 // For this orb the colour has x 1 and y 0; the 1902 row expects x 0 for its 1901.
                 EXPECT_FLOAT_EQ(orb.colour->x, 1.0f);
                 EXPECT_FLOAT_EQ(orb.colour->y, 0.0f);
               }},
              {.step = 2, .position = V(1, 0, 0.5f), .active = 0, .effects = std::vector<int>{1914}},
              {.step = 4, .position = V(3, 0, 1.5f), .active = 0, .more = IsSet(false)},
              {.step = 27, .effects = std::vector<int>{1914}}}},
    // Set with 0: live at once; its duration is 0, so its next step ends it.
    {.name = "Orb1901SetWith0IsLiveAtOnce",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 0}},
     .seen = {{.step = 2, .answer = 0}, {.step = 3, .active = 0, .answer = 1}}},
    // Set with 40: 10 held steps, live when the hold comes to 1, then circling
    // its spot from (0, 0, 4) at 10 degrees and radius × 0.08 more a frame.
    {.name = "Orb1901SetWith40WaitsThenCircles",
     .number = 1901, .duration = 100, .radius = 5.0f, .offset = V(2, 1, 2),
     .setters = {{.step = 3, .call = Call::kDuration, .n = 40}},
     .seen = {{.step = 3, .active = 0, .effects = kSetFlashes,
               .more = All({IsSet(true), Words(40, 9), [](const CAttack& a) {
                 // With the block's damage 100 and chip 10 set below, a set of 40 is expected to
                 // leave damage 150 and chip 40.
                 EXPECT_EQ(a.params.damage, 150) << "a long set of a slow orb";
                 EXPECT_EQ(a.params.chipDamage, 40);
                 // On the same step the set flash 1903 is expected with green 0.25.
                 EXPECT_FLOAT_EQ(LateSetsFixture::EffectsOf(1903).at(0).colour->y, 0.25f);
               }}),
               .sounds = std::vector<int>{266}},
              {.step = 10, .position = V(2, 1, 2), .active = 0, .sounds = std::vector<int>{}},
              {.step = 11, .active = 1, .effects = std::vector<int>{}, .sounds = std::vector<int>{40}},
              {.step = 12, .position = V(2, 1, 6), .active = 1, .effects = std::vector<int>{1401},
               .sounds = std::vector<int>{}},
              {.step = 13, .position = V(2, 1, 2) + Swung(V(0, 0, 4.4f), -10.0f)},
              {.step = 52, .active = 1, .answer = 0},
              {.step = 53, .active = 0, .answer = 1}},
     .block = [](AttackParams& p) {
       // These words feed the expectations above: the damage and chip are the bases of 150 and 40.
       p.rehitInterval = 120;
       p.damage = 100;
       p.chipDamage = 10;
     }},
    {.name = "Orb1901SecondSetChangesNothing",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 40}, {.step = 5, .call = Call::kDuration, .n = 0}},
     .seen = {{.step = 5, .active = 0, .effects = std::vector<int>{}, .more = Words(40, 7),
               .sounds = std::vector<int>{}}}},
    {.name = "Orb1901LinkBit2LeavesItHarmless",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 2, .call = Call::kLink, .n = 4}, {.step = 3, .call = Call::kDuration, .n = 40}},
     .seen = {{.step = 10, .more = [](const CAttack& a) { EXPECT_EQ(a.params.kind, 1); }},
              {.step = 11, .active = 1, .more = [](const CAttack& a) { EXPECT_EQ(a.params.kind, 0); }}}},
    // Targets fill 3, 2, 1: with target 1 it glides 0.4 a step towards it.
    {.name = "Orb1901GlidesToTarget1",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(0, 0, 50)},
                 {.step = 2, .call = Call::kTarget, .v = V(0, 0, -50)},
                 {.step = 2, .call = Call::kTarget, .v = kFar}},
     .seen = {{.step = 2, .position = V(0.4f, 0, 0), .effects = std::vector<int>{1903},
               .more = [](const CAttack& a) {
                 // Three points given in one step fill slot 3 first, then 2, then 1, so kFar,
                 // given last, is target 1; OrbTarget returns a pointer, wrapped in V to compare
                 // coordinates.
                 EXPECT_EQ(V(Orb(a).OrbTarget(1)), kFar);
                 EXPECT_EQ(V(Orb(a).OrbTarget(2)), V(0, 0, -50));
                 EXPECT_EQ(V(Orb(a).OrbTarget(3)), V(0, 0, 50));
               }},
              {.step = 11, .position = V(4.0f, 0, 0)}}},
    // Within 4 of target 1 it stays.
    {.name = "Orb1901StopsNearTarget1",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(0, 0, 0)},
                 {.step = 2, .call = Call::kTarget, .v = V(0, 0, 0)},
                 {.step = 2, .call = Call::kTarget, .v = V(3, 0, 0)}},
     .seen = {{.step = 3, .position = V(0, 0, 0)}}},
    // Targets 2 and 3 only: it turns about 2 towards 3, a degree a step.
    {.name = "Orb1901TurnsAboutTarget2",
     .number = 1901, .duration = 100, .radius = 5.0f, .offset = V(10, 0, 0),
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(5, 0, 20)},
                 {.step = 2, .call = Call::kTarget, .v = V(0, 0, 0)}},
     .seen = {{.step = 2, .position = Swung(V(10, 0, 0), 1.0f)}, {.step = 3, .position = Swung(V(10, 0, 0), 2.0f)}}},
    // Still, the opponent open and target 2 within 8: a trap of 18 frames,
    // three hits, an 18-step hold.
    {.name = "Orb1901TrapsNearTarget2",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 2, .call = Call::kOpponent, .n = 1},
                 {.step = 2, .call = Call::kTarget, .v = V(3, 0, 0)},
                 {.step = 2, .call = Call::kTarget, .v = V(3, 0, 0)}},
     .seen = {{.step = 2, .active = 0, .effects = kSetFlashes,
               .more = All({IsSet(true), Words(18, 18), [](const CAttack& a) {
                 // The trap allows three hits.
                 EXPECT_EQ(a.params.maxHits, 3);
                 // The spot is where the orb stood when it trapped, the origin, not target 2 at
                 // (3, 0, 0).
                 EXPECT_EQ(Orb(a).Spot(), V(0, 0, 0));
               }}),
               .sounds = std::vector<int>{266}},
              {.step = 18, .active = 0, .sounds = std::vector<int>{}},
              {.step = 19, .active = 1, .sounds = std::vector<int>{40}}}},
    {.name = "Orb1901NoTrapWhileTheOpponentIsClosed",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 2, .call = Call::kOpponent, .n = 0},
                 {.step = 2, .call = Call::kTarget, .v = V(3, 0, 0)},
                 {.step = 2, .call = Call::kTarget, .v = V(3, 0, 0)}},
     .seen = {{.step = 5, .active = 0, .more = IsSet(false)}}},
    {.name = "Orb1901NoTrapWhileMoving",
     .number = 1901, .duration = 100, .radius = 5.0f,
     .setters = {{.step = 2, .call = Call::kOpponent, .n = 1},
                 {.step = 2, .call = Call::kVector, .v = V(0.1f, 0, 0)},
                 {.step = 2, .call = Call::kTarget, .v = V(3, 0, 0)},
                 {.step = 2, .call = Call::kTarget, .v = V(3, 0, 0)}},
     .seen = {{.step = 5, .more = IsSet(false)}}},
    // With an opponent the orb traps itself at the end of its laying time...
    {.name = "Orb1901TrapsWhenItsTimeIsUp",
     .number = 1901, .duration = 10, .radius = 5.0f,
     .setters = {{.step = 2, .call = Call::kOpponent, .n = 1}},
     .seen = {{.step = 8, .more = IsSet(false), .sounds = std::vector<int>{}},
              {.step = 9, .effects = kSetFlashes, .more = Words(18, 18), .sounds = std::vector<int>{266}}}},
    // ... without one it ends, its effects with it.
    {.name = "Orb1901EndsUnsetWithoutOpponent",
     .number = 1901, .duration = 10, .radius = 5.0f,
     .seen = {{.step = 10, .answer = 0}, {.step = 11, .answer = 1}}},
    {.name = "Orb1902SetAbove50GrowsAndRaisesItsLevel",
     .number = 1902, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 60}},
     .seen = {{.step = 2, .effects = std::vector<int>{1914, 1902, 1916},
               .more = [](const CAttack&) { EXPECT_FLOAT_EQ(LateSetsFixture::EffectsOf(1901).at(0).colour->x, 0.0f); }},
              {.step = 3, .effects = kSetFlashes, .radius = 6.0f,
               .more = [](const CAttack& a) { EXPECT_EQ(a.params.level, 5); }, .sounds = std::vector<int>{266}}}},
    {.name = "Orb1902SetWith50KeepsItsSize",
     .number = 1902, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 50}},
     .seen = {{.step = 3, .radius = 4.0f, .more = [](const CAttack& a) { EXPECT_EQ(a.params.level, 0); }}}},
    // 1905: SetDuration(1) flashes only; a later set is live at once.
    {.name = "Orb1905FlashesOnlyWith1",
     .number = 1905, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 1}, {.step = 6, .call = Call::kDuration, .n = 30}},
     .seen = {{.step = 3, .active = 0, .effects = kSetFlashes, .more = IsSet(false), .sounds = std::vector<int>{266}},
              {.step = 5, .active = 0, .more = IsSet(false)},
              {.step = 6, .active = 1, .effects = std::vector<int>{1906, 1906, 1906, 1401},
               .more = All({IsSet(true), Words(30, 0)}), .sounds = std::vector<int>{}}}},
    // Two slots: the second point goes first and empties the second; the
    // glide is limited to 0.6.
    {.name = "Orb1905GlidesFasterToItsFirstSlot",
     .number = 1905, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(0, 0, 9)},
                 {.step = 2, .call = Call::kTarget, .v = kFar}},
     .seen = {{.step = 2, .position = V(0.6f, 0, 0), .more = [](const CAttack& a) {
                 // With 1905's two slots, kFar, given second, ends in slot 1.
                 EXPECT_EQ(V(Orb(a).OrbTarget(1)), kFar);
                 // The earlier point (0, 0, 9) is not kept: slot 2 comes back null.
                 EXPECT_EQ(Orb(a).OrbTarget(2), nullptr);
               }}}},
    {.name = "Orb1906NotSetAbove100",
     .number = 1906, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 150}},
     .seen = {{.step = 3, .effects = std::vector<int>{}, .more = IsSet(false), .sounds = std::vector<int>{}}}},
    {.name = "Orb1906BurstsWhenItsHoldEnds",
     .number = 1906, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 40}},
     .seen = {{.step = 3, .effects = kSetFlashes, .radius = 6.0f, .more = Words(40, 9),
               .sounds = std::vector<int>{266}},
              {.step = 11, .active = 1, .effects = std::vector<int>{146, 1907},
               .more = [](const CAttack&) {
                 // The burst's spark 146 is expected at height 2.
                 const AddedEffect spark = LateSetsFixture::EffectsOf(146).at(0);
                 EXPECT_FLOAT_EQ(spark.position.y, 2.0f);
                 EXPECT_EQ(spark.param2, 9);  // radius 6 × 1.5
                 // The 1907 added on the same step carries param2 12.
                 EXPECT_EQ(LateSetsFixture::EffectsOf(1907).at(0).param2, 12);
               },
               .sounds = std::vector<int>{242}}}},
    {.name = "Orb1906TrapsShorter",
     .number = 1906, .duration = 10, .radius = 4.0f,
     .setters = {{.step = 2, .call = Call::kOpponent, .n = 1}},
     .seen = {{.step = 9, .more = Words(10, 8)}}},
    {.name = "Orb1907HasNoPictures",
     .number = 1907, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 40}},
     .seen = {{.step = 1, .effects = std::vector<int>{}},
              {.step = 2, .effects = std::vector<int>{}},
              {.step = 3, .effects = std::vector<int>{}, .more = Words(40, 9), .sounds = std::vector<int>{}},
              {.step = 10, .active = 0},
              {.step = 11, .active = 1, .effects = std::vector<int>{}, .sounds = std::vector<int>{242}}}},
    {.name = "Orb1908WithoutTarget1EndsAtOnce",
     .number = 1908, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 3, .call = Call::kDuration, .n = 130}},
     .seen = {{.step = 3, .answer = 1}}},
    // Target 1 and a set of 130: a 20-step hold, then a 16-frame dash at
    // twice its unit velocity, larger and stronger.
    {.name = "Orb1908DashesAtTarget1",
     .number = 1908, .duration = 100, .radius = 4.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(0, 0, -50)},
                 {.step = 2, .call = Call::kTarget, .v = V(0, 0, -50)},
                 {.step = 2, .call = Call::kTarget, .v = V(0, 0, -50)},
                 {.step = 3, .call = Call::kDuration, .n = 50},
                 {.step = 4, .call = Call::kDuration, .n = 130}},
     .seen = {{.step = 3, .more = IsSet(false)},
              {.step = 4, .active = 0, .radius = 6.0f,
               .more = All({IsSet(true), [](const CAttack& a) {
                 // Block damage 100 becomes 150 on the set of 130.
                 EXPECT_EQ(a.params.damage, 150);
                 // The velocity is the unit vector from the spot at the origin towards target 1 at
                 // (0, 0, -50); the dash moves twice it, 2 a step, so by step 24, after steps 23
                 // and 24, the orb is 4 short of the spot in z.
                 EXPECT_EQ(Orb(a).Velocity(), V(0, 0, -1));
               }})},
              {.step = 22, .active = 0},
              {.step = 23, .active = 1, .effects = std::vector<int>{1908},
               .more = [](const CAttack& a) { EXPECT_EQ(a.params.duration, 16); }, .sounds = std::vector<int>{}},
              {.step = 24, .more = [](const CAttack& a) { EXPECT_NEAR(a.position.z - Orb(a).Spot().z, -4.0f, 1e-4f); }},
              {.step = 39, .answer = 0},
              {.step = 40, .answer = 1}},
     .block = [](AttackParams& p) { p.damage = 100; }},
};

// Fixture plus parameter; each kOrbCases row becomes one test named after its row.
class OrbTable : public LateSetsFixture, public testing::WithParamInterface<SetsCase> {};

TEST_P(OrbTable, StatesAsListed) {
  // A null attack from Run stops the case here, before the log is read.
  ASSERT_NE(Run(GetParam()), nullptr);
  // gtest streams the message only when the expectation fails, so front() is read only from a log
  // that is not empty and prints the first mismatch.
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
}

// Test names must be unique and made of letters, digits and underscores, which every row name
// keeps.
INSTANTIATE_TEST_SUITE_P(Orbs, OrbTable, testing::ValuesIn(kOrbCases),
                         [](const testing::TestParamInfo<SetsCase>& i) { return i.param.name; });

// 1913's scatter with draws 3, 5, 1, 2, 90, 10: centre height 8, distance 50,
// climb -6, yaw 90, pitch -15.
const V kCentre(1, 8, 1);
// The spot lies 50 from kCentre, turned by yaw 90 and the given pitch; step 1 expects pitch -21,
// the starting -15 plus one climb of -6, and step 30 expects -15 - 6 × 29.
V Around(float pitch) { return kCentre + attack::Turned(V(0, 0, 50), V(pitch, 90, 0)); }

// Rows for the shots, markers and spheres, played the same way as the orb table.
const SetsCase kCases[] = {
    {.name = "Shot1903EndsAtItsHit",
     .number = 1903, .duration = 30, .radius = 2.0f, .offset = V(1, 2, 3), .angles = V(0, 0, 0),
     .setters = {{.step = 3, .call = Call::kHit}},
     .seen = {{.step = 1, .active = 1, .effects = std::vector<int>{1901, 1904},
               .more = [](const CAttack&) {
                 // With offset (1, 2, 3) and zero angles, 4 ahead puts 1904 at z -1, so ahead is
                 // -z.
                 ExpectNear(LateSetsFixture::EffectsOf(1904).at(0).position, V(1, 2, -1), "4 ahead");
                 // The 1901 this shot adds has no blue.
                 EXPECT_FLOAT_EQ(LateSetsFixture::EffectsOf(1901).at(0).colour->z, 0.0f);
               }},
              {.step = 2, .answer = 0, .sounds = std::vector<int>{}},
              {.step = 3, .active = 0, .answer = 1, .sounds = std::vector<int>{221}}}},
    {.name = "Shot1904BacksOffThenDashes",
     .number = 1904, .duration = 60, .radius = 2.0f, .offset = V(0, 10, 0), .angles = V(0, 0, 0),
     .table = {5, 10, 1},
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(2, 13, -22)}},
     .seen = {{.step = 1, .position = V(2, 13, -2), .active = 0, .effects = std::vector<int>{1905},
               .more = [](const CAttack&) { EXPECT_EQ(LateSetsFixture::EffectsOf(1905).at(0).param2, 4); }},
              {.step = 2, .position = V(2, 13, -1.75f), .active = 0},
              {.step = 29, .active = 0},
              {.step = 30, .position = V(2, 13, 5.25f), .active = 1},
              {.step = 31, .position = V(2, 13, 3.25f)}}},
    {.name = "Shot1904WithoutTargetGoesLiveWhereItIs",
     .number = 1904, .duration = 60, .radius = 2.0f, .offset = V(0, 10, 0), .table = {3, 7, 3},
     .seen = {{.step = 30, .position = V(0, 10, 0), .active = 1}, {.step = 31, .position = V(0, 10, 0)}}},
    {.name = "Ball1909SlidesAndSlows",
     .number = 1909, .duration = 20, .radius = 2.0f, .offset = V(0, 4, 0),
     .setters = {{.step = 2, .call = Call::kVector, .v = V(1, -2, 0)}},
     .seen = {{.step = 1, .active = 1, .effects = std::vector<int>{1910, 140}, .sounds = std::vector<int>{}},
              {.step = 2, .position = V(1, 2, 0), .sounds = std::vector<int>{264}},
              {.step = 3, .position = V(1.9f, 2, 0), .sounds = std::vector<int>{}},
              {.step = 5, .effects = std::vector<int>{1910}},
              {.step = 21, .active = 0},
              {.step = 60, .answer = 0},
              {.step = 61, .answer = 1}}},
    {.name = "Marker1910RisesDarkeningThenLighting",
     .number = 1910, .duration = 40, .radius = 2.0f, .offset = V(1, 0, 1),
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(5, 5, 5)}},
     .seen = {{.step = 1, .position = V(1, 0.2f, 1)},
              {.step = 2, .position = V(5, 5.2f, 5)},
              {.step = 3, .effects = std::vector<int>{1912},
               .more = [](const CAttack&) { EXPECT_EQ(LateSetsFixture::EffectsOf(1912).at(0).param2, -11); }},
              {.step = 7, .effects = std::vector<int>{1911},
               .more = [](const CAttack&) { EXPECT_EQ(LateSetsFixture::EffectsOf(1911).at(0).param2, -15); }},
              {.step = 23, .effects = std::vector<int>{1911},
               .more = [](const CAttack&) { EXPECT_EQ(LateSetsFixture::EffectsOf(1911).at(2).param2, 15); }},
              {.step = 39, .effects = std::vector<int>{}}}},
    {.name = "Marker1911WithoutTargetWaitsOnTheGround",
     .number = 1911, .duration = 30, .radius = 2.0f, .offset = V(4, 7, 4),
     .seen = {{.step = 10, .position = V(4, 0, 4), .active = 0}, {.step = 11, .active = 1}}},
    {.name = "Marker1911PlacedAtItsTarget",
     .number = 1911, .duration = 30, .radius = 2.0f,
     .setters = {{.step = 2, .call = Call::kTarget, .v = V(6, 9, 6)}},
     .seen = {{.step = 2, .position = V(6, 3, 6), .effects = std::vector<int>{1912, 1912, 1912},
               .more = [](const CAttack&) {
                 // With target (6, 9, 6) the marker stands at height 3, and its three rings are
                 // expected 3 apart at heights 2, 5 and 8.
                 const std::vector<AddedEffect> rings = LateSetsFixture::EffectsOf(1912);
                 EXPECT_FLOAT_EQ(rings.at(0).position.y, 2.0f);
                 EXPECT_FLOAT_EQ(rings.at(1).position.y, 5.0f);
                 EXPECT_FLOAT_EQ(rings.at(2).position.y, 8.0f);
                 // The highest ring carries param2 -5.
                 EXPECT_EQ(rings.at(2).param2, -5);
               }}}},
    {.name = "Sphere1912ThrowsAfterItsSecondHit",
     .number = 1912, .duration = 40, .radius = 2.0f,
     .setters = {{.step = 2, .call = Call::kHit}, {.step = 10, .call = Call::kHit}},
     .seen = {{.step = 9, .more = [](const CAttack& a) { EXPECT_EQ(a.params.reactionFlags, 0); }},
              {.step = 10, .more = [](const CAttack& a) {
                 // The first hit at step 2 leaves the flags at 0 through step 9; the second, at
                 // step 10, is past the rehit interval of 5 and sets flags 3 with a horizontal
                 // knock of 60.
                 EXPECT_EQ(a.params.reactionFlags, 3);
                 EXPECT_FLOAT_EQ(a.params.knockHorizontal, 60.0f);
               }}},
     .block = [](AttackParams& p) { p.rehitInterval = 5; }},
    {.name = "Sphere1913DriftsAroundAScatteredSpot",
     .number = 1913, .duration = 60, .radius = 2.0f, .offset = kCentre, .angles = V(0, 0, 0),
     .table = {3, 5, 1, 2, 90, 10},
     .seen = {{.step = 1, .position = Around(-21), .active = 0, .effects = std::vector<int>{1901, 1917}},
              {.step = 10, .active = 0},
              {.step = 11, .active = 1},
              // The frame stands still through the hold; the pitch climbs on every
              // step of frames 0 to 19 of 30, held or not.
              {.step = 15, .effects = std::vector<int>{}},
              {.step = 25, .effects = std::vector<int>{1917}, .sounds = std::vector<int>{}},
              {.step = 30, .position = Around(-15 - 6 * 29), .effects = std::vector<int>{1918},
               .more = [](const CAttack&) {
                 // The streak of step 30 starts from the centre, not from the sphere's own
                 // position.
                 const AddedEffect streak = LateSetsFixture::EffectsOf(1918).at(0);
                 ExpectNear(streak.position, kCentre, "from the centre");
                 // Its param2 is 5000.
                 EXPECT_EQ(streak.param2, 5000);
               },
               .sounds = std::vector<int>{267}},
              {.step = 31, .sounds = std::vector<int>{}}}},
    {.name = "Sphere1914FliesIn",
     .number = 1914, .duration = 100, .radius = 2.0f, .offset = V(0, 5, 0), .angles = V(0, 0, 0),
     .seen = {{.step = 1, .position = V(0, 5, -38), .active = 1, .effects = std::vector<int>{1901, 1917}},
              {.step = 15, .effects = std::vector<int>{1917}},
              {.step = 20, .position = V(0, 5, 0)},
              {.step = 60, .effects = std::vector<int>{1922, 1917}}}},
};

// Same fixture and runner as OrbTable, over kCases.
class Set19Table : public LateSetsFixture, public testing::WithParamInterface<SetsCase> {};

TEST_P(Set19Table, StepsAsListed) {
  // A null attack from Run stops the case here.
  ASSERT_NE(Run(GetParam()), nullptr);
  // The message with front() is streamed only on failure, so an empty log is never read.
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
}

// Row names are unique and use only letters, digits and underscores, as the generator needs.
INSTANTIATE_TEST_SUITE_P(Set19, Set19Table, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SetsCase>& i) { return i.param.name; });

// Plain fixture for the tests that drive the manager directly instead of a table.
class Set19 : public LateSetsFixture {};

// In a mirror match the orbs carry their player's mark (1915) under their
// key; 1907 and 1908 have none.
TEST_F(Set19, OrbsCarryTheMarkerInAMirrorMatch) {
  // Clears any attacks, so the Create below starts the manager over; this test treats its
  // arguments as a mirror match.
  attacks_.DeleteAll();
  ASSERT_EQ(attacks_.Create(environment_, &effects_, 0x1, 1), S_OK);
  for (int number : {1901, 1902, 1905, 1906, 1907, 1908}) {
    // Cleared on each pass so EffectsOf(1915) sees only the effects of this number's Add.
    AddedEffects().clear();
    AttackParams block = Block(50, 2.0f);
    // Key 1; streaming the number names the class that failed.
    ASSERT_EQ(attacks_.Add(1, number, &block, nullptr, V(0, 0, 0), nullptr), S_OK) << number;
    const std::vector<AddedEffect> marks = EffectsOf(1915);
    // 1907 and 1908 are expected to add no mark at all.
    if (number == 1907 || number == 1908) {
      EXPECT_TRUE(marks.empty()) << number;
    } else {
      // The others add exactly one, whose param1 matches the key 1 given to Add.
      ASSERT_EQ(marks.size(), 1u) << number;
      EXPECT_EQ(marks[0].param1, 1) << number;
    }
  }
}

// The orbs read their targets every step and forget one whose owner
// releases it.
TEST_F(Set19, ReleasedTargetsAreForgotten) {
  // No setters, so the orb stands where it was made, with no vector.
  const SetsCase c{.name = "release", .number = 1901, .duration = 100, .radius = 2.0f};
  CAttack* a = Run(c);
  ASSERT_NE(a, nullptr);
  // Filled in this order, kFar lands in slot 1 and (0, 0, 9) in slot 3.
  V points[3] = {V(0, 0, 9), V(0, 0, -9), kFar};
  // The points are this local array, so they stay alive through the release below.
  for (const V& p : points) ASSERT_EQ(attacks_.SetTarget(a->key, p), S_OK);
  // Checked first so the nulls that follow come from the release and not from slots that were
  // never filled.
  ASSERT_NE(Orb(*a).OrbTarget(1), nullptr);
  // Releases the whole range of three points at once.
  attacks_.ReleasePoints(points, points + 3);
  EXPECT_EQ(Orb(*a).OrbTarget(1), nullptr);
  EXPECT_EQ(Orb(*a).OrbTarget(3), nullptr);
  // With no target to glide to and no vector, the next step should leave the orb where it is while
  // it stays alive.
  const V before = a->position;
  ASSERT_EQ(a->Update(), 0);
  EXPECT_EQ(a->position, before);
}

}  // namespace
