// The attacks of set 11 as rows of (block, inputs, setters before step k) →
// position, radius, active flag, answer and the effects each step adds; the
// effects' arguments and keys; the sparks' random draws; and the wave's
// setters reaching its effects.
#include "virelquand/battle/attack/classes/set11/attack_set11.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/virelquand/battle/attack/attack_sets11to17_support.h"

using namespace vq3;
using namespace vq3::test;

namespace {

using V = D3DXVECTOR3;
using Effects = std::vector<int>;

// Wraps the attack's SetVector, so a setter row can pass a vector value in a one-line lambda and
// hand back its HRESULT.
HRESULT Vector(CAttack& a, V v) { return a.SetVector(v); }

class Set11Table : public SetsFixture, public testing::WithParamInterface<ClassCase> {};

// Each row is played by the shared RunClassCase with the fixture's effects_ and ear_, its setters
// running just before the step they are listed at.
TEST_P(Set11Table, StepsAsListed) { RunClassCase(effects_, GetParam(), ear_); }

// Each row lists a step and then the position, radius, active flag, answer and effect numbers that
// step added; step 0 is creation, and an answer of 1 marks the step on which the attack is gone.
// Step k runs frame k - 1, so the rings at steps 9 and 24 are frames 8 and 23, and the next ring,
// at frame 38, is not below 20 + 10. Rearmed by SetDuration(4) before step 10, a wave lives steps
// 10 to 13 and goes at step 54 = 10 + 4 + 40. The flying burst's z is 4 - 10 x 0.35 = 0.5 at step
// 10.
INSTANTIATE_TEST_SUITE_P(
    Classes, Set11Table,
    testing::Values(
        // Starts on the point, moves by the vector the script gives and grows
        // by 4 × growth a step; inactive after its 5 frames, gone 40 later.
        ClassCase{"wave_steered_and_grown",
                  1101,
                  [](AttackParams& p) {
                    // With duration 5 the wave is active for steps 1 to 5 and inactive from step
                    // 6; it answers S_OK through step 45 (5 + 40) and 1 at step 46. Growth 0.25,
                    // set before step 3, adds 4 x 0.25 = 1 to the radius each step from 2.0,
                    // giving 3.0 at step 3 and 6.0 at step 6. The vector (1, 0, -1), set before
                    // step 2, carries it from (1, 2, 3) to (6, 2, -2) by step 6.
                    p.duration = 5;
                    p.radius = 2.0f;
                  },
                  V(1, 2, 3),
                  false,
                  V(9, 9, 9),
                  V(0, 0, 0),
                  0,
                  {{2, [](CAttack& a) { return Vector(a, V(1, 0, -1)); }},
                   {3, [](CAttack& a) { return a.SetValue(BitsFromFloat(0.25f)); }}},
                  {{0, V(1, 2, 3), 2.0f, 1, {}, Effects{1101}},
                   {1, V(1, 2, 3), 2.0f, 1, S_OK, Effects{}},
                   {2, V(2, 2, 2), 2.0f, 1, S_OK, {}},
                   {3, V(3, 2, 1), 3.0f, 1, S_OK, {}},
                   {5, V(5, 2, -1), 5.0f, 1, S_OK, {}},
                   {6, V(6, 2, -2), 6.0f, 0, S_OK, {}},
                   {45, {}, {}, 0, S_OK, {}},
                   {46, {}, {}, 0, 1, {}}}},
        // Without a point it starts at the offset.
        ClassCase{"wave_at_the_offset", 1101, nullptr, {}, false, V(9, 8, 7), V(0, 0, 0), 0, {},
                  {{0, V(9, 8, 7), {}, 1, {}, Effects{1101}}, {3, V(9, 8, 7), 1.0f, 1, S_OK, {}}}},
        // With the decorations a ring on the ground every 15 frames (8, 23)
        // while the frame is below duration + 10.
        ClassCase{"wave_rings_with_decorations",
                  1101,
                  [](AttackParams& p) { p.duration = 20; },
                  V(1, 2, 3),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  1,
                  {},
                  {{8, {}, {}, {}, S_OK, Effects{}},
                   {9, {}, {}, {}, S_OK, Effects{140}},
                   {10, {}, {}, {}, S_OK, Effects{}},
                   {24, {}, {}, {}, S_OK, Effects{140}},
                   {39, {}, {}, {}, S_OK, Effects{}}}},
        ClassCase{"wave_no_rings_without_decorations",
                  1101,
                  [](AttackParams& p) { p.duration = 20; },
                  V(1, 2, 3),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{9, {}, {}, {}, S_OK, Effects{}}, {24, {}, {}, {}, S_OK, Effects{}}}},
        // A new duration after the live time is over: live again for it,
        // then inactive, and gone 40 frames after the new time.
        ClassCase{"wave_rearmed",
                  1101,
                  [](AttackParams& p) { p.duration = 3; },
                  V(0, 0, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {{10, [](CAttack& a) { return a.SetDuration(4); }}},
                  {{9, {}, {}, 0, S_OK, {}},
                   {10, {}, {}, 1, S_OK, {}},
                   {13, {}, {}, 1, S_OK, {}},
                   {14, {}, {}, 0, S_OK, {}},
                   {53, {}, {}, 0, S_OK, {}},
                   {54, {}, {}, 0, 1, {}}}},
        // Stays where the point was when it was made.
        ClassCase{"burst_stays",
                  1102,
                  [](AttackParams& p) { p.duration = 3; },
                  V(4, 0, 4),
                  true,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  1,
                  {},
                  {{0, V(4, 0, 4), {}, 1, {}, Effects{1102}},
                   {3, V(4, 0, 4), {}, 1, S_OK, Effects{}},
                   {4, V(4, 0, 4), {}, 0, S_OK, {}},
                   {43, {}, {}, 0, S_OK, {}},
                   {44, {}, {}, 0, 1, {}}}},
        // Rides on the point (the spark rises where it was before the step);
        // sparks on even frames only without the decorations.
        ClassCase{"sparks_follow_the_point",
                  1103,
                  [](AttackParams& p) { p.duration = 3; },
                  V(0, 1, 0),
                  true,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 1, 0), {}, 1, {}, Effects{}},
                   {1, V(1, 1, 0), {}, 1, S_OK, Effects{1103}},
                   {2, V(2, 1, 0), {}, 1, S_OK, Effects{}},
                   {3, V(3, 1, 0), {}, 1, S_OK, Effects{1103}},
                   {4, V(3, 1, 0), {}, 1, 1, Effects{}}}},
        ClassCase{"sparks_every_step_with_decorations",
                  1103,
                  [](AttackParams& p) { p.duration = 3; },
                  V(0, 1, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  1,
                  {},
                  {{1, {}, {}, {}, S_OK, Effects{1103}}, {2, {}, {}, {}, S_OK, Effects{1103}}}},
        ClassCase{"sparks_of_1107",
                  1107,
                  [](AttackParams& p) { p.duration = 3; },
                  V(0, 1, 0),
                  true,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{1, V(1, 1, 0), {}, 1, S_OK, Effects{1109}}, {2, {}, {}, {}, S_OK, Effects{}}}},
        // Never hits; a flame every third frame (also after its time), gone
        // 20 frames after its time.
        ClassCase{"emitter",
                  1104,
                  [](AttackParams& p) { p.duration = 4; },
                  V(0, 5, 0),
                  true,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 5, 0), {}, 0, {}, Effects{}},
                   {1, V(1, 5, 0), {}, 0, S_OK, Effects{1106}},
                   {2, {}, {}, 0, S_OK, Effects{}},
                   {4, V(4, 5, 0), {}, 0, S_OK, Effects{1106}},
                   {5, {}, {}, 0, S_OK, Effects{}},
                   {7, {}, {}, 0, S_OK, Effects{1106}},
                   {24, {}, {}, 0, S_OK, {}},
                   {25, {}, {}, 0, 1, {}}}},
        ClassCase{"emitter_1105", 1105, [](AttackParams& p) { p.duration = 4; }, V(0, 5, 0), false, V(0, 0, 0),
                  V(0, 0, 0), 0, {}, {{1, V(0, 5, 0), {}, 0, S_OK, Effects{1106}}}},
        // Flies 0.35 a frame along (0, 0, -1) turned by the angles.
        ClassCase{"flying_burst",
                  1106,
                  [](AttackParams& p) { p.duration = 20; },
                  {},
                  false,
                  V(2, 3, 4),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(2, 3, 4), {}, 1, {}, Effects{1102}},
                   {10, V(2, 3, 0.5f), {}, 1, S_OK, {}},
                   {21, {}, {}, 0, S_OK, {}},
                   {60, {}, {}, 0, S_OK, {}},
                   {61, {}, {}, 0, 1, {}}}},
        ClassCase{"flying_burst_turned",
                  1106,
                  [](AttackParams& p) { p.duration = 20; },
                  {},
                  false,
                  V(0, 0, 0),
                  V(0, 90, 0),
                  0,
                  {},
                  {{10, V(-3.5f, 0, 0), {}, 1, S_OK, {}}}}),
    [](const testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

using Set11 = SetsFixture;

// Each attack made from a plain block reports its own victim flags: the emitter 1104 none, 1107
// 256, and the others listed 16.
TEST_F(Set11, VictimFlags) {
  const V point(0, 0, 0);
  for (auto [number, flags] : {std::pair{1101, 16}, {1102, 16}, {1103, 16}, {1104, 0}, {1106, 16}, {1107, 256}}) {
    AttackRun run(effects_, number, ScriptBlock(5, 1.0f), point, V(0, 0, 0), nullptr, 0);
    ASSERT_EQ(run.Result(), S_OK) << number;
    EXPECT_EQ(run->params.victimFlags, flags) << number;
  }
}

// Added under key 3 with no point, at the offset (1, 2, 3). The block (6, 2.7) reaches the picture
// as param1 6 and param2 2, so the radius loses its fraction on the way.
TEST_F(Set11, TheWavesPictureFollowsItUnderItsKey) {
  AttackParams block = ScriptBlock(6, 2.7f);
  ASSERT_EQ(attacks_.Add(3, 1101, &block, nullptr, V(1, 2, 3), nullptr), S_OK);
  ASSERT_EQ(SetEffects().size(), 1u);
  const SetEffect& e = SetEffects()[0];
  CAttack* wave = attacks_.GetHead();
  EXPECT_EQ(e.key, 3) << "the attack key, given as the step";
  // The picture holds a pointer to the wave's position, so it moves with the wave without further
  // calls.
  EXPECT_EQ(e.positionPointer, static_cast<const float*>(wave->position)) << "it follows the wave";
  EXPECT_EQ(e.param1, 6);
  EXPECT_EQ(e.param2, 2);
  // The attack key as step moved the effect manager's running key on; the
  // next update hands the attack manager's back.
  EXPECT_EQ(effects_.runningKey, 6);
  ASSERT_EQ(attacks_.Update(), S_OK);
  EXPECT_EQ(effects_.runningKey, 3);
}

// Both burst numbers make picture 1102. The 1102 burst places it at the fist (the point), and the
// flying 1106 places it at the offset (7, 8, 9). A radius of 3.9 again arrives as 3.
TEST_F(Set11, TheBurstsPictureTakesTheKeyAsStep) {
  const V fist(4, 5, 6);
  for (int number : {1102, 1106}) {
    // Cleared each round, so index 0 is this number's picture.
    SetEffects().clear();
    AttackParams block = ScriptBlock(12, 3.9f);
    ASSERT_EQ(attacks_.Add(2, number, &block, fist, V(7, 8, 9), nullptr), S_OK) << number;
    ASSERT_EQ(SetEffects().size(), 1u);
    const SetEffect& e = SetEffects()[0];
    EXPECT_EQ(e.number, 1102);
    EXPECT_EQ(e.position, number == 1102 ? fist : V(7, 8, 9)) << number;
    EXPECT_EQ(e.param1, 12);
    EXPECT_EQ(e.param2, 3);
    // A running-key picture: the key after the manager's running key moved
    // by the attack's own.
    EXPECT_EQ(e.key, 2 * attacks_.GetRunningKey()) << number;
  }
}

// With decorations on, nine steps reach frame 8, the first ring. The ring keeps the offset's x and
// z with y set to 0, and with duration 20 and radius 2.5 it carries param1 30 and param2 16.
TEST_F(Set11, TheRingSitsOnTheGroundScaledByTheRadius) {
  AttackRun run(effects_, 1101, ScriptBlock(20, 2.5f), nullptr, V(3, 7, 4), nullptr, 1);
  ASSERT_EQ(run.Result(), S_OK);
  for (int i = 0; i < 9; ++i) ASSERT_EQ(run.Step(), S_OK);
  const std::vector<SetEffect> rings = EffectsNumbered(140);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].position, V(3, 0, 4));
  EXPECT_EQ(rings[0].param1, 30);
  EXPECT_EQ(rings[0].param2, 16);
  EXPECT_EQ(rings[0].key, 1) << "step 0: the running key";
}

// The manager's setters reach the wave through key 1; its value and duration are also passed on to
// effect 1101, recorded as (number, value) pairs.
TEST_F(Set11, TheWavesSettersReachItsEffects) {
  AttackParams block = ScriptBlock(5, 1.0f);
  ASSERT_EQ(attacks_.Add(1, 1101, &block, nullptr, V(0, 0, 0), nullptr), S_OK);
  const V v(0.5f, 0, 0);
  ASSERT_EQ(attacks_.SetVector(1, v), S_OK);
  ASSERT_EQ(attacks_.SetValue(1, BitsFromFloat(0.5f)), S_OK);
  ASSERT_EQ(attacks_.SetDuration(1, 30), S_OK);
  EXPECT_EQ(SetEffectValues(), (std::vector<std::pair<int, int>>{{1101, BitsFromFloat(0.5f)}}));
  EXPECT_EQ(SetEffectDurations(), (std::vector<std::pair<int, int>>{{1101, 30}}));
  // The value arrives as float bits and becomes a growth of 0.5; SetDuration stores 30 and
  // restarts the frame count at 0.
  auto& wave = static_cast<CAttack1101&>(*attacks_.GetHead());
  EXPECT_EQ(wave.velocity, v);
  EXPECT_FLOAT_EQ(wave.growth, 0.5f);
  EXPECT_EQ(wave.frame, 0u);
  EXPECT_EQ(wave.params.duration, 30);
  // A null vector answers S_OK and leaves the velocity set above.
  EXPECT_EQ(attacks_.SetVector(1, nullptr), S_OK) << "no vector: nothing changes";
  EXPECT_EQ(wave.velocity, v);
}

TEST_F(Set11, SparksDrawTheirSizeThenTheirLife) {
  // At frame 4: size 7 mod (4 / 2 + 3) + 4 = 6, life 3 mod 5 + 10 = 13.
  static const int kScript[] = {7, 3};
  const V point(1, 1, 1);
  AttackRun run(effects_, 1103, ScriptBlock(10, 1.0f), point, V(0, 0, 0), nullptr, 0);
  // Four steps first, so the next one is frame 4; clearing the record leaves only that step's
  // spark to check.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(run.Step(), S_OK);
  SetEffects().clear();
  // Scripts exactly two draws; RandScriptDraws confirms both were taken, the size first (param2 6)
  // and then the life (param1 13), with the spark placed at the point.
  vq::SetRandScript(kScript, 2);
  ASSERT_EQ(run.Step(), S_OK);
  EXPECT_EQ(vq::RandScriptDraws(), 2u);
  ASSERT_EQ(SetEffects().size(), 1u);
  EXPECT_EQ(SetEffects()[0].param2, 6);
  EXPECT_EQ(SetEffects()[0].param1, 13);
  EXPECT_EQ(SetEffects()[0].position, point);
}

// Each emitter's first step draws 27, giving a life of 27 mod 10 + 15 = 22. The flame's vector is
// the fighter's angles, passed by pointer, and its size is 15 for 1104 and 30 for 1105. GetValue
// hands back the point's address.
TEST_F(Set11, TheEmittersFlameTakesTheFightersAngles) {
  static const int kScript[] = {27};
  vq::SetRandScript(kScript, 1);
  const V point(1, 1, 1), angles(0, 45, 0);
  for (auto [number, size] : {std::pair{1104, 15}, {1105, 30}}) {
    SetEffects().clear();
    AttackRun run(effects_, number, ScriptBlock(10, 1.0f), point, V(0, 0, 0), angles, 0);
    ASSERT_EQ(run.Step(), S_OK);
    ASSERT_EQ(SetEffects().size(), 1u);
    const SetEffect& e = SetEffects()[0];
    EXPECT_EQ(e.vectorPointer, static_cast<const float*>(angles));
    EXPECT_EQ(e.param1, 27 % 10 + 15);
    EXPECT_EQ(e.param2, size);
    EXPECT_EQ(run->GetValue(), static_cast<const float*>(point));
  }
}

// A pending rehit wait of 2 keeps the emitter from adding its flame on that step.
TEST_F(Set11, TheEmitterWaitsOutARehit) {
  const V point(1, 1, 1);
  AttackRun run(effects_, 1104, ScriptBlock(10, 1.0f), point, V(0, 0, 0), nullptr, 0);
  run->rehitWait = 2;
  ASSERT_EQ(run.Step(), S_OK);
  EXPECT_TRUE(SetEffects().empty());
}

// On a held step the sparks add nothing, and the wave, with growth 0.25 from its 1.0 start, still
// grows to 1.0 + 4 x 0.25 = 2.0 while its frame stays 0.
TEST_F(Set11, AHeldStepAddsNoSparkButStillGrowsTheWave) {
  const V point(1, 1, 1);
  AttackRun sparks(effects_, 1103, ScriptBlock(10, 1.0f), point, V(0, 0, 0), nullptr, 1);
  sparks->Hold();
  ASSERT_EQ(sparks.Step(), S_OK);
  EXPECT_TRUE(SetEffects().empty());
  AttackRun wave(effects_, 1101, ScriptBlock(10, 1.0f), point, V(0, 0, 0), nullptr, 0);
  ASSERT_EQ(wave->SetValue(BitsFromFloat(0.25f)), S_OK);
  wave->Hold();
  ASSERT_EQ(wave.Step(), S_OK);
  EXPECT_FLOAT_EQ(wave->params.radius, 2.0f);
  EXPECT_EQ(wave->frame, 0u);
}

// Marking 1101 as failing makes creation fail with E_FAIL, because the wave makes its picture when
// it is created. Sparks create none, so 1103 is made and fails on its first step, which adds a
// spark.
TEST_F(Set11, AFailedEffectFailsCreateAndStep) {
  FailingSetEffects() = {1101};
  AttackRun wave(effects_, 1101, ScriptBlock(10, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  EXPECT_EQ(wave.Result(), E_FAIL);
  FailingSetEffects() = {1103};
  AttackRun sparks(effects_, 1103, ScriptBlock(10, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  ASSERT_EQ(sparks.Result(), S_OK);
  EXPECT_EQ(sparks.Step(), E_FAIL);
}

}  // namespace
