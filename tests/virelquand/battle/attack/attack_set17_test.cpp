// The attacks of set 17 as rows of (block, inputs, setters before step k) →
// position, radius, active flag, answer and the effects each step adds; the
// knock words they take their speeds from; the charge ball's release; and
// the shards' draws from the random table.
#include "virelquand/battle/attack/classes/set17/attack_set17.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/virelquand/battle/attack/attack_sets11to17_support.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

using namespace vq3;
using namespace vq3::test;

namespace {

using V = D3DXVECTOR3;
using Effects = std::vector<int>;
using Sounds = std::vector<int>;

// The shards' draws: x 13 → 0, z 4 → 0, the pitch 10, the yaw 30 → +5.
const std::vector<WORD> kShardDraws = {0, 13, 4, 10, 30};

// Each row runs against a fresh fixture, so the shard rows read kShardDraws from the start of the
// table.
class Set17Table : public SetsFixture, public testing::WithParamInterface<ClassCase> {
 protected:
  // This is a member, so the table lives through the whole row: from the attack's creation, where
  // the shard takes its draws, to the last step.
  vq::test::RandomTable table_{kShardDraws};
};

// The answer column gives the end. A row reads S_OK while the attack runs and 1 once it is done.
// For example, the spiral with duration 10 is active to step 10, inactive at 11 and answers 1 at
// step 21.
TEST_P(Set17Table, StepsAsListed) { RunClassCase(effects_, GetParam(), ear_); }

// Builds the block setter that the rows take: duration and radius, then the three knock words,
// with knockVertical 0 unless given. The lambda captures by value, so it outlives this call.
AttackParamsFn Knock(int duration, float radius, float angle, float horizontal, float vertical = 0.0f) {
  return [=](AttackParams& p) {
    p.duration = duration;
    p.radius = radius;
    p.knockAngle = angle;
    p.knockHorizontal = horizontal;
    p.knockVertical = vertical;
  };
}

// Applies SetVector before the given step and passes its result back to the runner. The lambda
// holds its own copy of v.
SetterCall Steer(int beforeStep, V v) {
  return {beforeStep, [v](CAttack& a) { return a.SetVector(v); }};
}

// The shard of kShardDraws thrown from height 6 at 0.1 × -20 a step along
// (0, 0, -2) turned by (10 mod 30 - 90, 5, 0): it reaches the ground at its
// fourth step and lands at its fifth.
const V kShardVelocity = attack::Turned(V(0, 0, -2), V(-80, 5, 0));
// The shard rows use this as the offset. Draws 13 and 4 give x and z shifts of 0, so the shard
// starts exactly here.
const V kShardStart(3, 6, 3);

// Rows are named by their first field. Spiral at step 10: 10 of 15 frames is two thirds of a turn,
// angle 4π/3, at 10 / 15 × 30 = 20 from (5, 2, 5). At step 15 a whole turn puts it 30 out along
// +x. Charge ball of radius 4 and duration 32: 4 / 32 × 0.25 = 0.03125 a step, giving 4.3125 at
// step 10. With duration 16 it reaches 4 + 16 / 16 = 5 at step 16. Rising: 3 + 4 × 0.1 × 20 = 11
// at step 4.
INSTANTIATE_TEST_SUITE_P(
    Classes, Set17Table,
    testing::Values(
        // One turn per 15 frames, t × 30 from the centre; its height is the
        // centre's; inactive after 10 frames, deleted 10 later.
        ClassCase{"spiral",
                  1701,
                  Knock(10, 1.0f, 0.0f, 30.0f),
                  {},
                  false,
                  V(5, 2, 5),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 2, 0), {}, 1, {}, Effects{}},
                   {10, V(5 + 20 * std::cos(4 * 3.14159265f / 3), 2, 5 + 20 * std::sin(4 * 3.14159265f / 3)), {}, 1,
                    S_OK, Effects{}},
                   {11, {}, {}, 0, S_OK, {}},
                   {15, V(35, 2, 5), {}, 0, S_OK, {}},
                   {20, {}, {}, 0, S_OK, {}},
                   {21, {}, {}, 0, 1, {}}}},
        // A start angle of 90 degrees starts it a quarter turn on.
        ClassCase{"spiral_quarter_turned", 1701, Knock(30, 1.0f, 90.0f, 30.0f), {}, false, V(5, 2, 5), V(0, 0, 0), 0,
                  {}, {{15, V(5, 2, 35), {}, 1, S_OK, {}}, {30, V(5, 2, 65), {}, 1, S_OK, {}}}},
        // Rises 0.1 × knockAngle a frame from the offset.
        ClassCase{"rising",
                  1702,
                  Knock(10, 1.0f, 20.0f, 0.0f),
                  {},
                  false,
                  V(1, 3, 1),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(1, 3, 1), {}, 1, {}, Effects{}},
                   {4, V(1, 11, 1), {}, 1, S_OK, Effects{}},
                   {11, V(1, 25, 1), {}, 0, S_OK, {}},
                   {21, {}, {}, 0, 1, {}}}},
        // Charged 10 frames while steered level, it grows base radius /
        // duration × 0.25 (here 1/32) a step and sparks on odd frames;
        // released it lives 15 frames, glowing every eighth.
        ClassCase{"charge_ball_released_after_10",
                  1703,
                  Knock(32, 4.0f, 0.0f, 0.0f),
                  {},
                  false,
                  V(0, 5, 0),
                  V(0, 0, 0),
                  0,
                  {Steer(1, V(1, 0, 0)), Steer(11, V(0, -1, 2))},
                  {{0, V(0, 5, 0), 4.0f, 0, {}, Effects{}},
                   {1, V(1, 5, 0), 4.03125f, 0, S_OK, Effects{}},
                   {2, V(2, 5, 0), 4.0625f, 0, S_OK, Effects{1701}},
                   {3, V(3, 5, 0), 4.09375f, 0, S_OK, Effects{}},
                   {10, V(10, 5, 0), 4.3125f, 0, S_OK, Effects{1701}},
                   {11, V(10, 5, 2), 4.3125f, 1, S_OK, Effects{1702, 1703}},
                   {12, V(10, 5, 4), 4.3125f, 1, S_OK, Effects{1702}},
                   {20, {}, {}, 1, S_OK, Effects{1702}},
                   {25, {}, {}, 1, S_OK, {}},
                   {26, {}, {}, 0, 1, {}}}},
        ClassCase{"charge_ball_released_after_40",
                  1703,
                  Knock(60, 4.0f, 0.0f, 0.0f),
                  {},
                  false,
                  V(0, 5, 0),
                  V(0, 0, 0),
                  1,
                  {Steer(1, V(0, 0, 1)), Steer(41, V(0, -5, 0))},
                  {{41, {}, {}, 1, S_OK, Effects{1702, 1703, 1703, 1703}},
                   {75, {}, {}, 1, S_OK, {}},
                   {76, {}, {}, 0, 1, {}}}},
        ClassCase{"charge_ball_released_with_knock_vertical",
                  1703,
                  Knock(60, 4.0f, 0.0f, 0.0f, 30.0f),
                  {},
                  false,
                  V(0, 5, 0),
                  V(0, 0, 0),
                  0,
                  {Steer(11, V(0, -1, 0))},
                  {{11, {}, {}, 1, S_OK, Effects{1702, 1703}}, {12, {}, {}, 0, 1, {}}}},
        // Never released: it never hits and ends at its block's duration.
        ClassCase{"charge_ball_never_released",
                  1703,
                  Knock(16, 4.0f, 0.0f, 0.0f),
                  {},
                  false,
                  V(0, 5, 0),
                  V(0, 0, 0),
                  0,
                  {Steer(1, V(0, 1, 0)), Steer(5, V(0, 0, 0))},
                  {{4, V(0, 9, 0), 4.25f, 0, S_OK, {}},
                   {5, V(0, 9, 0), 4.3125f, 0, S_OK, Effects{}},
                   {16, {}, 5.0f, 0, S_OK, {}},
                   {17, {}, 5.0f, 0, 1, {}}}},
        // Scattered by the random table, it falls and lands: dust, sound
        // and its live time over at once; a trail every tenth frame.
        ClassCase{"shard_lands",
                  1704,
                  Knock(30, 1.0f, -20.0f, 30.0f),
                  {},
                  false,
                  kShardStart,
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, kShardStart, {}, 1, {}, Effects{}, Sounds{}},
                   {1, kShardStart + kShardVelocity, {}, 1, S_OK, Effects{}},
                   {2, kShardStart + 2.0f * kShardVelocity, {}, 1, S_OK, Effects{1707}},
                   {4, kShardStart + 4.0f * kShardVelocity, {}, 1, S_OK, Effects{}, Sounds{}},
                   {5, {}, {}, 0, S_OK, Effects{1708}, Sounds{224}},
                   {6, {}, {}, 0, S_OK, Effects{}, Sounds{}},
                   {24, {}, {}, 0, S_OK, {}},
                   {25, {}, {}, 0, 1, {}}}},
        ClassCase{"shard_lands_with_decorations", 1704, Knock(30, 1.0f, -20.0f, 30.0f), {}, false, kShardStart,
                  V(0, 0, 0), 1, {}, {{5, {}, {}, 0, S_OK, Effects{1708, 140}, Sounds{224}}}},
        // Swells 0.5 a step, glowing every sixth frame while 5 frames remain.
        ClassCase{"swelling",
                  1705,
                  [](AttackParams& p) { p.duration = 20; },
                  V(1, 2, 3),
                  true,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {{3, [](CAttack& a) { return a.Hold(); }}},
                  {{0, V(1, 2, 3), 1.0f, 1, {}, Effects{}},
                   {2, V(1, 2, 3), 2.0f, 1, S_OK, Effects{}},
                   {3, V(1, 2, 3), 2.0f, 1, S_OK, Effects{}},
                   {7, V(1, 2, 3), 4.0f, 1, S_OK, Effects{1711}},
                   {13, {}, 7.0f, 1, S_OK, Effects{1711}},
                   {19, {}, 10.0f, 1, S_OK, Effects{}},
                   {21, {}, 11.0f, 1, S_OK, {}},
                   {22, {}, 11.0f, 1, 1, {}}}},
        ClassCase{"swelling_fast",
                  1706,
                  [](AttackParams& p) { p.duration = 20; },
                  V(1, 2, 3),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{6, V(1, 2, 3), 19.0f, 1, S_OK, Effects{}}, {20, {}, 61.0f, 1, S_OK, {}}, {21, {}, {}, 1, 1, {}}}}),
    [](const testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

using Set17 = SetsFixture;

// Every class gets all three knock words at creation. The check is what each one leaves in its
// block afterwards. knockVertical stays 9 in all four cases.
TEST_F(Set17, TheKnockWordsAreClearedOnceTaken) {
  struct Case {
    int number;
    float angle, horizontal;  // what the block keeps
  };
  // The 1704 case draws from the table when it is created, so a table must be in place. Only that
  // one case reads it, so it starts from the first value.
  vq::test::RandomTable table(kShardDraws);
  for (const Case& c : {Case{1701, 0, 0}, Case{1702, 0, 7}, Case{1704, 0, 0}, Case{1705, 5, 7}}) {
    AttackParams block = ScriptBlock(10, 1.0f);
    block.knockAngle = 5.0f;
    block.knockHorizontal = 7.0f;
    block.knockVertical = 9.0f;
    const V point(0, 0, 0);
    AttackRun run(effects_, c.number, std::move(block), point, V(0, 0, 0), nullptr, 0);
    ASSERT_EQ(run.Result(), S_OK) << c.number;
    EXPECT_FLOAT_EQ(run->params.knockAngle, c.angle) << c.number;
    EXPECT_FLOAT_EQ(run->params.knockHorizontal, c.horizontal) << c.number;
    EXPECT_FLOAT_EQ(run->params.knockVertical, 9.0f) << c.number;
  }
}

// A null offset makes the origin the spiral's centre and the rise's start. The two Create calls
// take different numbers of arguments.
TEST_F(Set17, TheSpiralAndTheRiseStartAtTheOriginWithoutAnOffset) {
  AttackParams block = ScriptBlock(40, 1.0f);
  block.knockAngle = 10.0f;
  block.knockHorizontal = 15.0f;
  CAttack1701 spiral;
  ASSERT_EQ(spiral.Create(&effects_, 1, &block, nullptr, nullptr), S_OK);
  block = ScriptBlock(40, 1.0f);
  block.knockAngle = 10.0f;
  CAttack1702 rise;
  ASSERT_EQ(rise.Create(&effects_, 2, &block, nullptr), S_OK);
  // Fifteen updates make exactly one whole turn of the spiral at 15 frames a turn, and 15 × 0.1 ×
  // 10 = 15 of rise.
  for (int i = 0; i < 15; ++i) {
    ASSERT_EQ(spiral.Update(), S_OK);
    ASSERT_EQ(rise.Update(), S_OK);
  }
  // The start angle of 10 degrees adds 10/360 of a turn to the one whole turn. The distance is t =
  // 15 / 15 = 1 times knockHorizontal 15.
  const float a = 2 * 3.14159265f * (1 + 10 / 360.0f);
  ExpectNear(spiral.position, V(15 * std::cos(a), 0, 15 * std::sin(a)));
  ExpectNear(rise.position, V(0, 15, 0));
}

TEST_F(Set17, TheChargeBallsReleaseEffects) {
  AttackParams block = ScriptBlock(60, 2.7f);
  // Released before any step. As in every release in this file, the vector given to SetVector has
  // a negative y, and the ball lets go at once. Both release effects are placed at the offset (3,
  // 4, 5).
  AttackRun ball(effects_, 1703, std::move(block), nullptr, V(3, 4, 5), nullptr, 0);
  ASSERT_EQ(ball->SetVector(V(0, -1, 0)), S_OK);
  ASSERT_EQ(NumbersOf(SetEffects()), (Effects{1702, 1703}));
  for (const SetEffect& e : SetEffects()) {
    EXPECT_EQ(e.position, V(3, 4, 5));
    EXPECT_EQ(e.param1, 20);
    EXPECT_EQ(e.param2, 20) << "the radius truncated, times 10";
  }
  // Each takes step 1 on the running key 1.
  EXPECT_EQ(SetEffects()[0].key, 2);
  EXPECT_EQ(SetEffects()[1].key, 3);
  // Release replaces the block's duration of 60 with a live time of 15 and restarts the frame
  // count at 0.
  EXPECT_EQ(ball->params.duration, 15);
  EXPECT_EQ(ball->frame, 0u);
  // The velocity takes only the vector's x and z. (0, -1, 0) leaves the ball still, while (0, -1,
  // 2) in the table rows moves it 2 along z each step.
  EXPECT_EQ(ball.As<CAttack1703>().velocity, V(0, 0, 0));
  EXPECT_EQ(ball->SetVector(nullptr), S_OK) << "no vector: nothing changes";
  SetEffects().clear();
  // The second step after release adds the first glow. Its param2 is now the truncated radius 2
  // times 5.
  ASSERT_EQ(ball.Step(), S_OK);
  ASSERT_EQ(ball.Step(), S_OK);
  ASSERT_EQ(SetEffects().size(), 1u);
  EXPECT_EQ(SetEffects()[0].number, 1702);
  EXPECT_EQ(SetEffects()[0].param2, 10) << "times 5 once released";
}

TEST_F(Set17, TheChargeBallSparksNotWhileHeldNorStill) {
  AttackRun ball(effects_, 1703, ScriptBlock(60, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  // With no SetVector yet, four steps of a still ball add no spark.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(ball.Step(), S_OK);
  EXPECT_TRUE(SetEffects().empty()) << "a ball that does not move does not spark";
  ASSERT_EQ(ball->SetVector(V(0, 0, 1)), S_OK);
  ASSERT_EQ(ball.Step(), S_OK);  // frame 4: even
  EXPECT_TRUE(SetEffects().empty());
  // Hold makes the next step add nothing, and the frame reads 5 after it. The step after that
  // handles odd frame 5 and sparks 1701.
  ball->Hold();
  ASSERT_EQ(ball.Step(), S_OK);  // frame 5, held
  EXPECT_TRUE(SetEffects().empty());
  EXPECT_EQ(ball->frame, 5u);
  ASSERT_EQ(ball.Step(), S_OK);  // frame 5
  EXPECT_EQ(NumbersOf(SetEffects()), (Effects{1701}));
}

TEST_F(Set17, TheShardsDraws) {
  // knockAngle above 0: the pitch 90 - (next mod n), the yaw's jitter, and
  // no shift; otherwise the x and z shifts first.
  struct Case {
    float angle;
    float horizontal;
    std::vector<WORD> values;
    V start;
    V rotation;
    float speed;
    DWORD draws;
  };
  const V yawed(0, 30, 0);
  // Case one (angle 20 > 0) takes two draws: pitch 90 - (40 mod 30) = 80, with no shift. Cases two
  // and three (angle -10) first shift x to -3 and z to 4, then take pitch (40 mod range) - 90.
  // With range 30 that is -80; 7.9 truncates to 7, so 40 mod 7 - 90 = -85. The speed is
  // -|knockAngle| / 10: -2 for 20, -1 for -10.
  for (const Case& c : {Case{20.0f, 30.0f, {0, 40, 27}, V(0, 6, 0), V(80, 32, 0), -2.0f, 2},
                        Case{-10.0f, 30.0f, {0, 1, 17, 40, 3}, V(-3, 6, 4), V(-80, 8, 0), -1.0f, 4},
                        Case{-10.0f, 7.9f, {0, 1, 17, 40, 3}, V(-3, 6, 4), V(-85, 8, 0), -1.0f, 4}}) {
    SetEffects().clear();
    vq::test::RandomTable table(c.values);
    AttackParams block = ScriptBlock(30, 1.0f);
    block.knockAngle = c.angle;
    block.knockHorizontal = c.horizontal;
    // yawed is passed as the shard's starting rotation, so its y of 30 feeds the yaw.
    AttackRun shard(effects_, 1704, std::move(block), nullptr, V(0, 6, 0), yawed, 0);
    ASSERT_EQ(shard.Result(), S_OK);
    // The table's position counts the draws taken at creation: 2 when knockAngle is above 0, 4
    // otherwise.
    EXPECT_EQ(table.Position(), c.draws);
    auto& s = shard.As<CAttack1704>();
    EXPECT_EQ(s.position, c.start) << c.angle;
    EXPECT_EQ(s.rotation, c.rotation) << c.angle;
    ExpectNear(s.velocity, attack::Turned(V(0, 0, c.speed), c.rotation));
    ASSERT_EQ(shard.Step(), S_OK);
    EXPECT_TRUE(SetEffects().empty()) << "the trail shows from frame 1";
    ASSERT_EQ(shard.Step(), S_OK);
    ASSERT_EQ(SetEffects().size(), 1u);
    const SetEffect& trail = SetEffects()[0];
    EXPECT_EQ(trail.number, 1707);
    // The trail holds pointers into the shard's own position and rotation, not copies, so it
    // follows the shard as it moves.
    EXPECT_EQ(trail.positionPointer, static_cast<const float*>(s.position));
    EXPECT_EQ(trail.vectorPointer, static_cast<const float*>(s.rotation));
    EXPECT_EQ(trail.param1, 15);
    EXPECT_EQ(trail.param2, 5);
  }
}

TEST_F(Set17, AShardWithoutARangeStillDrawsInStep) {
  // A knockHorizontal that truncates to 0 is no range to draw from: the
  // pitch draw is still taken (so the table stays in step) and counts as 0;
  // a negative range draws below its size.
  for (auto [horizontal, pitch] : {std::pair{0.0f, -90.0f}, {0.5f, -90.0f}, {-0.9f, -90.0f}, {-3.0f, -89.0f}}) {
    vq::test::RandomTable table({0, 1, 17, 40, 3});
    AttackParams block = ScriptBlock(30, 1.0f);
    block.knockAngle = -10.0f;
    block.knockHorizontal = horizontal;
    AttackRun shard(effects_, 1704, std::move(block), nullptr, V(0, 6, 0), nullptr, 0);
    ASSERT_EQ(shard.Result(), S_OK) << horizontal;
    // Every case takes four draws (x, z, pitch, yaw), because the pitch draw is taken even when
    // there is no range.
    EXPECT_EQ(table.Position(), 4u) << horizontal;
    EXPECT_EQ(shard.As<CAttack1704>().rotation.x, pitch) << horizontal;
  }
}

TEST_F(Set17, TheShardsLanding) {
  vq::test::RandomTable table(kShardDraws);
  AttackParams block = ScriptBlock(30, 1.0f);
  block.knockAngle = -20.0f;
  block.knockHorizontal = 30.0f;
  // The last argument of 1 adds 140 to the landing, as in the shard_lands_with_decorations row.
  AttackRun shard(effects_, 1704, std::move(block), nullptr, kShardStart, nullptr, 1);
  // With kShardDraws the shard reaches y ≤ 0 at its fourth step, and the fifth step lands it.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(shard.Step(), S_OK);
  ASSERT_LE(shard->position.y, 0.0f);
  SetEffects().clear();
  ASSERT_EQ(shard.Step(), S_OK);
  ASSERT_EQ(NumbersOf(SetEffects()), (Effects{1708, 140}));
  EXPECT_EQ(SetEffects()[0].param1, 20);
  EXPECT_EQ(SetEffects()[0].param2, 8);
  EXPECT_EQ(SetEffects()[1].param1, 20);
  EXPECT_EQ(SetEffects()[1].param2, 72);
  EXPECT_EQ(SetEffects()[0].position.y, 0.0f) << "set on the ground";
  // Landing sets the frame to the block's duration plus one, 30 + 1 = 31.
  EXPECT_EQ(shard->frame, 31u) << "its live time jumped to the end";
}

// Radius 2 grows 0.5 a step, so it is 2 + 6 × 0.5 = 5 after six steps. The sixth step adds the
// first glow.
TEST_F(Set17, TheGlowsSizeFollowsTheRadius) {
  AttackParams block = ScriptBlock(40, 2.0f);
  const V point(1, 2, 3);
  AttackRun run(effects_, 1705, std::move(block), point, V(0, 0, 0), nullptr, 0);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(run.Step(), S_OK);
  ASSERT_EQ(SetEffects().size(), 1u);
  const SetEffect& glow = SetEffects()[0];
  EXPECT_EQ(glow.number, 1711);
  EXPECT_EQ(glow.position, point);
  EXPECT_FALSE(glow.vector.has_value());
  EXPECT_EQ(glow.param1, 20);
  EXPECT_EQ(glow.param2, 25) << "radius 5 after six steps, times 5";
}

TEST_F(Set17, AFailedEffectFails) {
  // FailingSetEffects lists the effect numbers that fail. Each part resets it before building the
  // attack under test.
  FailingSetEffects() = {1702};
  AttackRun ball(effects_, 1703, ScriptBlock(60, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  EXPECT_EQ(ball->SetVector(V(0, -1, 0)), E_FAIL);
  FailingSetEffects() = {1701};
  AttackRun charging(effects_, 1703, ScriptBlock(60, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  ASSERT_EQ(charging->SetVector(V(1, 0, 0)), S_OK);
  // The first step handles frame 0, which is even, so there is no spark. The second handles odd
  // frame 1, tries 1701 and passes its E_FAIL on.
  ASSERT_EQ(charging.Step(), S_OK);
  EXPECT_EQ(charging.Step(), E_FAIL);
  FailingSetEffects() = {1711};
  AttackRun glow(effects_, 1705, ScriptBlock(60, 1.0f), V(0, 0, 0), V(0, 0, 0), nullptr, 0);
  // Five steps run clean; the sixth adds the first glow, 1711, and fails.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(glow.Step(), S_OK);
  EXPECT_EQ(glow.Step(), E_FAIL);
  FailingSetEffects() = {1708};
  vq::test::RandomTable table(kShardDraws);
  AttackParams block = ScriptBlock(30, 1.0f);
  block.knockAngle = -20.0f;
  block.knockHorizontal = 30.0f;
  // Offset y 0 with zero x and z shifts puts the shard on the ground already, so its first step
  // lands it and tries 1708.
  AttackRun shard(effects_, 1704, std::move(block), nullptr, V(0, 0, 0), nullptr, 0);
  EXPECT_EQ(shard.Step(), E_FAIL) << "it starts on the ground";
}

}  // namespace
