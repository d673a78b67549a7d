// The battle's arithmetic with plain numbers: steps per call and playback
// speed, the training settings word, the colour rule, keeping the fighters
// apart, the camera rig's aim and the attack clash matrix.
#include "virelquand/battle/mode/battle_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "virelquand/battle/attack/core/attack.h"

using namespace vq3;

namespace {

// ---- steps per call ----

TEST(BattleStepsTest, StepPercentagesRunTheirStepsWithTheCarry) {
  // Each case gives a speed code, the step percentage it should map to, and the steps expected
  // over 100 calls; speed 7 is expected to give 100 like speed 0.
  struct Case {
    int speed, percent, stepsIn100Calls;
  };
  for (const Case c : {Case{0, 100, 100}, Case{1, 114, 114}, Case{2, 125, 125}, Case{7, 100, 100}}) {
    SCOPED_TRACE(c.speed);
    const int percent = StepPercentOfSpeed(c.speed);
    EXPECT_EQ(percent, c.percent);
    // Over 100 calls the total equals the percentage, the carry stays below 100 after every call,
    // and the most steps in one call is 2 above 100 % and 1 otherwise.
    int carry = 0, total = 0, most = 0;
    for (int i = 0; i < 100; ++i) {
      const int n = StepsForCall(percent, &carry);
      total += n;
      most = n > most ? n : most;
      EXPECT_LT(carry, 100);
    }
    EXPECT_EQ(total, c.stepsIn100Calls);
    EXPECT_EQ(most, percent > 100 ? 2 : 1);
  }
  // 125 %: the fifth step every fourth call.
  int carry = 0;
  std::vector<int> steps;
  // The expected pattern fits adding 125 to the carry and taking whole hundreds: 125 gives 1 and
  // leaves 25, then 150 gives 1 and leaves 50, then 175 gives 1 and leaves 75, then 200 gives 2
  // and leaves 0.
  for (int i = 0; i < 8; ++i) steps.push_back(StepsForCall(125, &carry));
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 2, 1, 1, 1, 2}));
  // 250 %: two or three steps per call.
  carry = 0;
  steps.clear();
  // The same trace at 250: 250 gives 2 and leaves 50, then 300 gives 3 and leaves 0.
  for (int i = 0; i < 4; ++i) steps.push_back(StepsForCall(250, &carry));
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 2, 3}));
}

TEST(BattleStepsTest, PlaybackSpeedGrowsOnlyBelow200) {
  struct Case {
    int percent;
    bool faster, slower;
    int after;
  };
  // Faster adds 50 but only below 200, so 250 stays at 250. Slower takes 50 off down to a floor of
  // 100, and 250 drops to 200. With both pressed, slower wins.
  for (const Case c : {Case{100, true, false, 150}, Case{150, true, false, 200}, Case{200, true, false, 200},
                       Case{250, true, false, 250}, Case{250, false, true, 200}, Case{150, false, true, 100},
                       Case{100, false, true, 100}, Case{100, true, true, 100}, Case{250, true, true, 200}}) {
    SCOPED_TRACE(std::to_string(c.percent) + (c.faster ? " faster" : "") + (c.slower ? " slower" : ""));
    EXPECT_EQ(PlaybackPercent(c.percent, c.faster, c.slower), c.after);
  }
}

// ---- the training settings word ----

TEST(TrainingWordTest, EachWordHasItsBits) {
  // Words 1, 2, 4 and 3 take four bits each at bits 0, 4, 8 and 12, in that order. Words 5 to 8
  // take one bit each at bits 16 to 19.
  struct Case {
    int word;
    std::int32_t value;
    std::int32_t packed;
  };
  for (const Case c : {Case{1, 7, 0x7}, Case{2, 3, 0x30}, Case{4, 2, 0x200}, Case{3, 1, 0x1000}, Case{5, 1, 0x10000},
                       Case{6, 1, 0x20000}, Case{7, 1, 0x40000}, Case{8, 1, 0x80000}}) {
    SCOPED_TRACE(c.word);
    TrainingState t{};
    t.word[c.word] = c.value;
    EXPECT_EQ(PackTrainingWords(t), c.packed);
    TrainingState back{};
    UnpackTrainingWords(c.packed, &back);
    // Unpacking a packed single word brings that value back and leaves words 1 to 8 otherwise
    // zero.
    for (int w = 1; w <= 8; ++w) EXPECT_EQ(back.word[w], w == c.word ? c.value : 0) << w;
  }
  // Each field is masked to its width; words 0 and 9..12 are left alone.
  TrainingState t{};
  t.word[0] = 1;
  t.word[11] = 1;
  // With every bit set, words 1 to 4 come back as 15 and words 5 to 8 as 1. Words 0 and 11 keep
  // the 1 set beforehand.
  UnpackTrainingWords(static_cast<std::int32_t>(0xFFFFFFFFu), &t);
  for (int w : {1, 2, 3, 4}) EXPECT_EQ(t.word[w], 15) << w;
  for (int w : {5, 6, 7, 8}) EXPECT_EQ(t.word[w], 1) << w;
  EXPECT_EQ(t.word[0], 1);
  EXPECT_EQ(t.word[11], 1);
}

// ---- the colour rule ----

TEST(ColourRuleTest, TheOtherSideChangesColour) {
  // The versus-human cases: on the same character and colour, the side that is not local takes the
  // next colour, wrapping past the highest to 0. Arcade sets the opponent to colour 0.
  // Versus-computer keeps both colours.
  struct Case {
    const char* name;
    int characters[2];
    int colours[2];
    int local, gameType, highest;
    int after[2];
  };
  const Case cases[] = {
      {"same_character_same_colour", {3, 3}, {1, 1}, 0, kGameVersusHuman, 2, {1, 2}},
      {"wraps_past_the_highest", {3, 3}, {2, 2}, 0, kGameVersusHuman, 2, {2, 0}},
      {"local_side_1", {3, 3}, {0, 0}, 1, kGameVersusHuman, 2, {1, 0}},
      {"same_character_other_colour", {3, 3}, {0, 2}, 0, kGameVersusHuman, 2, {0, 2}},
      {"arcade_opponent_colour_0", {3, 4}, {1, 2}, 0, kGameArcade, 2, {1, 0}},
      {"versus_keeps_colours", {3, 4}, {1, 2}, 0, kGameVersusComputer, 2, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int colours[2] = {c.colours[0], c.colours[1]};
    // The rule writes the colours array in place; the characters are only read.
    ApplyColourRule(c.characters, colours, c.local, c.gameType, c.highest);
    EXPECT_EQ(colours[0], c.after[0]);
    EXPECT_EQ(colours[1], c.after[1]);
  }
}

// ---- keeping the fighters apart ----

SpacingBody Body(float x, float y = 0.0f, float z = 0.0f, float radius = 5.0f, float height = 20.0f) {
  // Reference and position start equal, so the distance taken from the reference also moves the
  // position by the same amount.
  SpacingBody b;
  b.reference = D3DXVECTOR3(x, y, z);
  b.position = D3DXVECTOR3(x, y, z);
  b.radius = radius;
  b.gravity = 1;
  b.bodyHeight = height;
  return b;
}

TEST(SpacingTest, OverlapPushesApartFarPullsTogether) {
  struct Case {
    const char* name;
    SpacingBody a, b;
    bool pushed, pulled;
    float x0, x1, y0, y1;
  };
  // Only the second body has its gravity switched off, and no push happens even though the two
  // overlap by 2.
  SpacingBody noGravity = Body(4.0f);
  noGravity.gravity = 0;
  // The height cases use a body height of 20: a height gap of 14 is still pushed, and a gap of 15
  // (20 less 5) passes over or under. Distances of 110 or less are never pulled; at 130 each side
  // closes by the excess of 20, leaving them 90 apart.
  const Case cases[] = {
      // Radii 5 + 5, 6 apart: each moves by half of the overlap of 4.
      {"overlap", Body(-3.0f), Body(3.0f), true, false, -5.0f, 5.0f, 0, 0},
      {"touching_stays", Body(-5.0f), Body(5.0f), false, false, -5.0f, 5.0f, 0, 0},
      {"gravity_off", Body(-4.0f), noGravity, false, false, -4.0f, 4.0f, 0, 0},
      // Above the other by less than its body height less 5: pushed.
      {"slightly_above", Body(-3.0f), Body(3.0f, 14.0f), true, false, -5.0f, 5.0f, 0, 14.0f},
      // Higher than that: passes over.
      {"passes_over", Body(-3.0f), Body(3.0f, 15.0f), false, false, -3.0f, 3.0f, 0, 15.0f},
      {"passes_under", Body(-3.0f, 15.0f), Body(3.0f), false, false, -3.0f, 3.0f, 15.0f, 0},
      {"slightly_below", Body(-3.0f, 14.0f), Body(3.0f), true, false, -5.0f, 5.0f, 14.0f, 0},
      // Same spot: the direction is zero, nobody moves.
      {"same_spot", Body(2.0f), Body(2.0f), true, false, 2.0f, 2.0f, 0, 0},
      {"at_110_stays", Body(-55.0f), Body(55.0f), false, false, -55.0f, 55.0f, 0, 0},
      // 130 apart: each moves by the whole excess of 20.
      {"pulled", Body(-65.0f), Body(65.0f), false, true, -45.0f, 45.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same-spot case reports pushed yet neither position moves.
    const SpacingResult r = KeepApart(c.a, c.b);
    EXPECT_EQ(r.pushed, c.pushed);
    EXPECT_EQ(r.pulled, c.pulled);
    EXPECT_FLOAT_EQ(r.position[0].x, c.x0);
    EXPECT_FLOAT_EQ(r.position[1].x, c.x1);
    EXPECT_FLOAT_EQ(r.position[0].y, c.y0);
    EXPECT_FLOAT_EQ(r.position[1].y, c.y1);
  }
}

TEST(SpacingTest, TheDistanceIsTakenFromPointOneOnTheGround) {
  // The references (point 1) overlap though the positions are far apart;
  // the height of the references is ignored.
  SpacingBody a = Body(-50.0f), b = Body(50.0f);
  // Only the references overlap, 6 apart on z against a radius sum of 10, so each body moves 2
  // along z. Their x positions at ±50 do not count.
  a.reference = D3DXVECTOR3(0.0f, 0.0f, -3.0f);
  b.reference = D3DXVECTOR3(0.0f, 0.0f, 3.0f);
  const SpacingResult r = KeepApart(a, b);
  EXPECT_TRUE(r.pushed);
  EXPECT_FLOAT_EQ(r.position[0].z, -2.0f);
  EXPECT_FLOAT_EQ(r.position[1].z, 2.0f);
  EXPECT_FLOAT_EQ(r.position[0].x, -50.0f);
}

// ---- the camera rig ----

TEST(CameraRigTest, DistanceGivesFieldOfViewRiseAndEye) {
  // Clamped is the distance held to 20..60. The field of view is 30 up to 60 and then 30 +
  // (distance - 60) x 0.2, so 110 gives 40 from the unclamped distance. Rise is 0 up to 45 and
  // then (distance - 45) x 0.25, so 80 gives 8.75.
  struct Case {
    float distance, clamped, fov, rise;
  };
  for (const Case c : {Case{10.0f, 20.0f, 30.0f, 0.0f}, Case{40.0f, 40.0f, 30.0f, 0.0f},
                       Case{50.0f, 50.0f, 30.0f, 1.25f}, Case{80.0f, 60.0f, 34.0f, 8.75f},
                       Case{110.0f, 60.0f, 40.0f, 16.25f}}) {
    SCOPED_TRACE(c.distance);
    // The fighters sit symmetrically on x, so the midpoint and the target x are 0.
    const D3DXVECTOR3 p0(-c.distance / 2, 0, 0), p1(c.distance / 2, 0, 0);
    // The current eye in front (-z): the eye goes to the front side.
    const CameraAim aim = AimCamera(p0, p1, D3DXVECTOR3(0, 0, -100));
    // The eye stands 3 x clamped from the middle on the current eye's side of z; it is 2 x rise +
    // 15 high and aims at rise + 10.
    EXPECT_FLOAT_EQ(aim.distance, c.distance);
    EXPECT_FLOAT_EQ(aim.clamped, c.clamped);
    EXPECT_FLOAT_EQ(aim.fov, c.fov);
    EXPECT_FLOAT_EQ(aim.rise, c.rise);
    EXPECT_NEAR(aim.eye.x, 0.0f, 1e-4f);
    EXPECT_NEAR(aim.eye.z, -3.0f * c.clamped, 1e-3f);
    EXPECT_FLOAT_EQ(aim.eye.y, 2.0f * c.rise + 15.0f);
    EXPECT_FLOAT_EQ(aim.target.y, c.rise + 10.0f);
    EXPECT_FLOAT_EQ(aim.target.x, 0.0f);
    // The other side when the current eye is behind.
    const CameraAim behind = AimCamera(p0, p1, D3DXVECTOR3(0, 0, 100));
    // Only the sign of the current eye's z chooses the side; the distance from the middle stays 3
    // x clamped.
    EXPECT_NEAR(behind.eye.z, 3.0f * c.clamped, 1e-3f);
  }
}

TEST(CameraRigTest, TheSwayCirclesTheMiddle) {
  // At 40 apart the clamped distance is 40, so the sway radius of 2.5 x clamped is 100.
  const CameraAim aim = AimCamera(D3DXVECTOR3(-20, 0, 0), D3DXVECTOR3(20, 0, 0), D3DXVECTOR3(0, 0, -100));
  // z = 0: straight behind on +z at 2.5 c, 23 up.
  const D3DXVECTOR3 still = SwayEye(aim, 0);
  EXPECT_NEAR(still.x, 0.0f, 1e-4f);
  EXPECT_NEAR(still.z, 100.0f, 1e-3f);
  EXPECT_NEAR(still.y, 23.0f, 1e-4f);
  // z = 180: turned by 72 degrees, and up by sin(90) x 20.
  const D3DXVECTOR3 turned = SwayEye(aim, 180);
  // Swaying keeps the eye on the circle of radius 100 around the middle while turning it.
  EXPECT_NEAR(std::sqrt(turned.x * turned.x + turned.z * turned.z), 100.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(std::atan2(turned.x, turned.z)) * 180.0f / 3.14159265f, 72.0f, 1e-2f);
  EXPECT_NEAR(turned.y, 43.0f, 1e-3f);
}

// ---- the attack clash ----

class ClashAttack : public CAttack {
 public:
  // The stub Update makes the abstract attack constructible; the clash code only reads fields that
  // Ready and the cases set.
  HRESULT Update() override { return S_OK; }
};

// Ready gives a live attack of the given kind and level at height 10 on the x axis, on frame 0 of
// its duration.
void Ready(CAttack& a, int kind, int level, float x, float radius = 2.0f, int duration = 20) {
  a.params.kind = kind;
  a.params.level = level;
  a.params.radius = radius;
  a.params.duration = duration;
  a.position = D3DXVECTOR3(x, 10, 0);
  a.active = 1;
}

TEST(AttackClashTest, WhoTakesPart) {
  struct Case {
    const char* name;
    std::function<void(CAttack&)> change;
    bool takes;
  };
  // Kinds 1 and 13 take part and the other listed kinds do not. A word list, a rehit wait, a
  // nonzero hit flag or being inactive each keep an attack out. With a duration of 20 only frames
  // up to 10 count, while a duration of 9 still counts on frame 9.
  const std::vector<Case> cases = {
      {"plain", [](CAttack&) {}, true},
      {"kind_0", [](CAttack& a) { a.params.kind = 0; }, false},
      {"kind_4", [](CAttack& a) { a.params.kind = 4; }, false},
      {"kind_5", [](CAttack& a) { a.params.kind = 5; }, false},
      {"kind_8", [](CAttack& a) { a.params.kind = 8; }, false},
      {"kind_10", [](CAttack& a) { a.params.kind = 10; }, false},
      {"kind_11", [](CAttack& a) { a.params.kind = 11; }, false},
      {"kind_12", [](CAttack& a) { a.params.kind = 12; }, false},
      {"kind_13", [](CAttack& a) { a.params.kind = 13; }, true},
      {"word_list", [](CAttack& a) { a.params.wordList = std::make_unique<AttackWordList>(); }, false},
      {"rehit_wait", [](CAttack& a) { a.rehitWait = 1; }, false},
      {"hit_flag", [](CAttack& a) { a.hitFlag = 2; }, false},
      {"inactive", [](CAttack& a) { a.active = 0; }, false},
      {"first_half", [](CAttack& a) { a.frame = 10; }, true},
      {"second_half", [](CAttack& a) { a.frame = 11; }, false},
      {"short_any_frame", [](CAttack& a) { a.params.duration = 9; a.frame = 9; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClashAttack a;
    Ready(a, 1, 3, 0.0f);
    c.change(a);
    EXPECT_EQ(TakesPartInClash(a), c.takes);
  }
}

TEST(AttackClashTest, LevelMatrix) {
  struct Case {
    int kindA, levelA, kindB, levelB;
    bool clash, consumeA, consumeB;
    int spark;
  };
  // Levels are compared modulo 10, and a clash needs at least one level of 2 or more. The weaker
  // attack is consumed, and both are on a tie. Kind 13 is consumed either way. The spark takes the
  // smaller of the two levels.
  const Case cases[] = {
      {1, 1, 1, 1, false, false, false, 0},   // both below 2
      {1, 11, 1, 1, false, false, false, 0},  // codes taken modulo 10
      {1, 1, 1, 2, true, true, false, 1},     // b stronger: a consumed
      {1, 3, 1, 2, true, false, true, 2},     // a stronger: b consumed
      {1, 3, 1, 13, true, true, true, 3},     // equal: both
      {13, 3, 1, 2, true, true, true, 2},     // a summon is consumed even when it wins
      {1, 2, 13, 3, true, true, true, 2},
      {13, 1, 1, 4, true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kindA) + "/" + std::to_string(c.levelA) + " vs " + std::to_string(c.kindB) +
                 "/" + std::to_string(c.levelB));
    ClashAttack a, b;
    Ready(a, c.kindA, c.levelA, 0.0f);
    // At 3 apart with radii 2 + 2 the spheres overlap, and the clash point is their midpoint at
    // (1.5, 10).
    Ready(b, c.kindB, c.levelB, 3.0f);
    const ClashOutcome o = JudgeClash(a, b);
    EXPECT_EQ(o.clash, c.clash);
    EXPECT_EQ(o.consumeA, c.consumeA);
    EXPECT_EQ(o.consumeB, c.consumeB);
    if (c.clash) {
      EXPECT_EQ(o.sparkLevel, c.spark);
      EXPECT_FLOAT_EQ(o.point.x, 1.5f);
      EXPECT_FLOAT_EQ(o.point.y, 10.0f);
    }
  }
}

TEST(AttackClashTest, TouchingSpheresClashApartOnesDoNot) {
  ClashAttack a, b;
  Ready(a, 1, 3, 0.0f, 2.0f);
  Ready(b, 1, 3, 5.0f, 3.0f);
  // A distance exactly equal to the radius sum of 5 still clashes, so the test is inclusive; 5.001
  // is past it.
  EXPECT_TRUE(JudgeClash(a, b).clash) << "distance equal to the radius sum";
  b.position.x = 5.001f;
  EXPECT_FALSE(JudgeClash(a, b).clash);
}

}  // namespace
