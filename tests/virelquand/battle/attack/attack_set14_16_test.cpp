// The attacks of sets 14 and 16 as rows of (block, inputs, setters and hits
// before step k) → position, radius, active flag, answer and the effects
// each step adds; the flames' effects and draws; the orb's hit data after
// its hits; the bombs' fuse, bounces and explosions; and the spark's
// scattered start and flight to its target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/crt_rand.h"
#include "tests/virelquand/battle/attack/attack_sets11to17_support.h"
#include "virelquand/battle/attack/classes/set14/attack_set14.h"
#include "virelquand/battle/attack/classes/set16/attack_set16.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

using namespace vq3;
using namespace vq3::test;

namespace {

using V = D3DXVECTOR3;
using Effects = std::vector<int>;
using Sounds = std::vector<int>;

// A hit recorded before the step (as the hurt judgement records one).
SetterCall HitBefore(int step) {
  return {step, [](CAttack& a) { return a.OnHit(1); }};
}

// The spark's start draws: r1 = 5, r2 = 25, r3 = 45 place it at
// offset + (45 mod 40 - 20, 25 mod 40 - 20, 5 mod 40 - 20).
const std::vector<WORD> kSparkDraws = {0, 5, 25, 45};

class Set14And16Table : public SetsFixture, public testing::WithParamInterface<ClassCase> {
 protected:
  vq::test::RandomTable table_{kSparkDraws};
};

TEST_P(Set14And16Table, StepsAsListed) { RunClassCase(effects_, GetParam(), ear_); }

AttackParamsFn Knock(int duration, float horizontal, float vertical = 0.0f, int reactionFlags = 0) {
  return [=](AttackParams& p) {
    p.duration = duration;
    p.knockHorizontal = horizontal;
    p.knockVertical = vertical;
    p.reactionFlags = reactionFlags;
  };
}

// The target the spark is given (it keeps the pointer).
const V kTarget(20, 10, 40);

INSTANTIATE_TEST_SUITE_P(
    Classes, Set14And16Table,
    testing::Values(
        // Drifts at height 5 along the facing, 0.04 × knockHorizontal a step;
        // inactive after its 10 frames, deleted 10 later.
        ClassCase{"flame_drifts",
                  1401,
                  Knock(10, 25.0f),
                  V(1, 2, 3),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(1, 5, 3), {}, 1, {}, Effects{1406}},
                   {1, V(1, 5, 2), {}, 1, S_OK, Effects{}},
                   {10, V(1, 5, -7), {}, 1, S_OK, Effects{}},
                   {11, V(1, 5, -8), {}, 0, S_OK, {}},
                   {20, {}, {}, 0, S_OK, {}},
                   {21, {}, {}, 0, 1, {}}}},
        ClassCase{"flame_turned", 1401, Knock(10, 25.0f), V(0, 0, 0), false, V(0, 0, 0), V(0, 90, 0), 0, {},
                  {{2, V(-2, 5, 0), {}, 1, S_OK, {}}}},
        // With the decorations a spark every third frame of its live time.
        ClassCase{"flame_sparks_with_decorations",
                  1401,
                  Knock(10, 0.0f),
                  V(0, 0, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  1,
                  {},
                  {{1, {}, {}, {}, S_OK, Effects{1401}},
                   {2, {}, {}, {}, S_OK, Effects{}},
                   {4, {}, {}, {}, S_OK, Effects{1401}},
                   {10, {}, {}, {}, S_OK, Effects{1401}},
                   {13, {}, {}, {}, S_OK, Effects{}}}},
        // Rides on the point, sparking on every live step.
        ClassCase{"hand_flame",
                  1402,
                  [](AttackParams& p) { p.duration = 10; },
                  V(0, 8, 0),
                  true,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 8, 0), {}, 1, {}, Effects{}},
                   {1, V(1, 8, 0), {}, 1, S_OK, Effects{1401}},
                   {10, V(10, 8, 0), {}, 1, S_OK, Effects{1401}},
                   {11, V(11, 8, 0), {}, 0, S_OK, Effects{}},
                   {21, {}, {}, 0, 1, {}}}},
        // A flare every fourth frame; sparks only with the decorations.
        ClassCase{"hand_flare",
                  1403,
                  [](AttackParams& p) { p.duration = 10; },
                  V(0, 8, 0),
                  true,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{1, V(1, 8, 0), {}, 1, S_OK, Effects{1408}},
                   {2, {}, {}, 1, S_OK, Effects{}},
                   {5, {}, {}, 1, S_OK, Effects{1408}},
                   {13, {}, {}, 0, S_OK, Effects{}},
                   {21, {}, {}, 0, 1, {}}}},
        ClassCase{"hand_flare_decorated", 1403, [](AttackParams& p) { p.duration = 10; }, V(0, 8, 0), false,
                  V(0, 0, 0), V(0, 0, 0), 1, {},
                  {{1, {}, {}, {}, S_OK, Effects{1401, 1408}}, {2, {}, {}, {}, S_OK, Effects{1401}}}},
        // Drifts 0.1 × knockHorizontal a step, sparking around itself.
        ClassCase{"scattering_flame",
                  1404,
                  Knock(10, 20.0f),
                  V(0, 4, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 4, 0), {}, 1, {}, Effects{}},
                   {1, V(0, 4, -2), {}, 1, S_OK, Effects{1401}},
                   {10, V(0, 4, -20), {}, 1, S_OK, Effects{1401}},
                   {11, V(0, 4, -22), {}, 0, S_OK, Effects{}},
                   {21, {}, {}, 0, 1, {}}}},
        // Mode 1: 5 a step along the facing from one step behind the hand.
        ClassCase{"shot_level",
                  1601,
                  Knock(10, 0.0f),
                  V(0, 10, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 10, 5), {}, 1, {}, Effects{}},
                   {1, V(0, 10, 0), {}, 1, S_OK, Effects{}},
                   {10, V(0, 10, -45), {}, 1, S_OK, {}},
                   {11, V(0, 10, -45), {}, 0, S_OK, {}},
                   {15, {}, {}, 0, S_OK, {}},
                   {16, {}, {}, 0, 1, {}}}},
        // Mode 2 at knockVertical's pitch -30: lands at its third step.
        ClassCase{"shot_dives",
                  1601,
                  Knock(10, 0.0f, -30.0f, 1),
                  V(0, 5, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 7.5f, 4.3301272f), {}, 1, {}, Effects{}},
                   {1, V(0, 5, 0), {}, 1, S_OK, Effects{}},
                   {2, V(0, 2.5f, -4.3301272f), {}, 1, S_OK, Effects{}},
                   {3, V(0, 0, -8.6602545f), {}, 0, S_OK, Effects{140}},
                   {4, V(0, 0, -8.6602545f), {}, 0, S_OK, Effects{}}}},
        // The orb flies 2 a step, smoking every fourth frame; its first hit
        // stops it and triples its radius, then it smokes every tenth frame.
        ClassCase{"orb_stops_at_its_first_hit",
                  1602,
                  [](AttackParams& p) {
                    p.duration = 30;
                    p.rehitInterval = 3;
                  },
                  V(0, 5, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {HitBefore(5)},
                  {{0, V(0, 5, 0), 1.0f, 1, {}, Effects{}},
                   {3, V(0, 5, -6), 1.0f, 1, S_OK, Effects{}},
                   {4, V(0, 5, -8), 1.0f, 1, S_OK, Effects{1602}},
                   {5, V(0, 5, -8), 3.0f, 1, S_OK, Effects{1601}},
                   {8, V(0, 5, -8), 3.0f, 1, S_OK, Effects{}},
                   {10, V(0, 5, -8), 3.0f, 1, S_OK, Effects{1602}},
                   {31, {}, 3.0f, 0, S_OK, {}},
                   {36, {}, {}, 0, 1, {}}}},
        // Thrown level from height 10: 2.5 a step, 0.15 of gravity; the first
        // bounce halves its speed and cuts the fuse to 40, and the fuse then
        // sets it off; live until its duration after that.
        ClassCase{"bomb_bounces_and_explodes",
                  1603,
                  [](AttackParams& p) { p.duration = 10; },
                  V(0, 10, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(0, 10, 0), {}, 0, {}, Effects{1605}, Sounds{}},
                   {1, V(0, 10, -2.5f), {}, 0, S_OK, Effects{}},
                   {12, V(0, 0.1f, -30), {}, 0, S_OK, Effects{}},
                   {13, V(0, 0, -32.5f), {}, 0, S_OK, Effects{140}, Sounds{}},
                   {14, V(0, 0.975f, -33.75f), {}, 0, S_OK, Effects{}},
                   {52, {}, {}, 0, S_OK, {}, Sounds{}},
                   {53, {}, {}, 1, S_OK, Effects{117, 118}, Sounds{204}},
                   {54, {}, {}, 1, S_OK, Effects{}, Sounds{}},
                   {62, {}, {}, 1, S_OK, Effects{}},
                   {63, {}, {}, 0, S_OK, Effects{}},
                   {67, {}, {}, 0, S_OK, {}},
                   {68, {}, {}, 0, 1, {}}}},
        // Out of reach of the ground its fuse of 1000 runs down.
        ClassCase{"bomb_fuse_runs_down",
                  1603,
                  [](AttackParams& p) { p.duration = 10; },
                  V(0, 80000, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {},
                  {{999, {}, {}, 0, S_OK, Effects{}, Sounds{}},
                   {1000, {}, {}, 1, S_OK, Effects{117, 118}, Sounds{204}}}},
        // Set off by the script: live at once, flying on until its fuse of
        // 60 runs out, and it does not go off again.
        ClassCase{"bomb_set_off_flies_on",
                  1605,
                  [](AttackParams& p) { p.duration = 10; },
                  V(0, 80000, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {{3, [](CAttack& a) { return a.SetDuration(999); }}},
                  {{2, {}, {}, 0, S_OK, Effects{}, Sounds{}},
                   {3, {}, {}, 1, S_OK, Effects{117, 118}, Sounds{204}},
                   {59, {}, {}, 1, S_OK, Effects{}},
                   {60, {}, {}, 1, S_OK, Effects{}, Sounds{}},
                   {70, {}, {}, 1, S_OK, Effects{}},
                   {71, {}, {}, 0, S_OK, Effects{}},
                   {75, {}, {}, 0, S_OK, {}},
                   {76, {}, {}, 0, 1, {}}}},
        // A hit stop's hold sets the fuse to 1: it goes off at its next step.
        ClassCase{"bomb_held_goes_off",
                  1603,
                  [](AttackParams& p) { p.duration = 10; },
                  V(0, 80000, 0),
                  false,
                  V(0, 0, 0),
                  V(0, 0, 0),
                  0,
                  {{5, [](CAttack& a) { return a.Hold(); }}},
                  {{4, {}, {}, 0, S_OK, Effects{}, Sounds{}},
                   {5, {}, {}, 1, S_OK, Effects{117, 118}, Sounds{204}}}},
        // Waits at its scattered start; given a target it arrives in 20
        // frames and stays on it; deleted at the end of its duration.
        ClassCase{"spark_without_target",
                  1604,
                  [](AttackParams& p) { p.duration = 30; },
                  {},
                  false,
                  V(10, 0, 10),
                  V(0, 0, 0),
                  0,
                  {},
                  {{0, V(-5, 5, -5), {}, 1, {}, Effects{}},
                   {30, V(-5, 5, -5), {}, 1, S_OK, Effects{}},
                   {31, V(-5, 5, -5), {}, 0, 1, {}}}},
        ClassCase{"spark_flies_to_its_target",
                  1604,
                  [](AttackParams& p) { p.duration = 30; },
                  {},
                  false,
                  V(10, 0, 10),
                  V(0, 0, 0),
                  0,
                  {{1, [](CAttack& a) { return a.SetTarget(nullptr); }, 1},
                   {1, [](CAttack& a) { return a.SetTarget(kTarget); }}},
                  {{0, V(-5, 5, -5), {}, 1, {}, Effects{}},
                   {1, V(-5 + 25 / 20.0f, 5 + 5 / 20.0f, -5 + 45 / 20.0f), {}, 1, S_OK, Effects{1606}},
                   {20, kTarget, {}, 1, S_OK, Effects{}},
                   {25, kTarget, {}, 1, S_OK, Effects{}}}}),
    [](const testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

using Sets14And16 = SetsFixture;

TEST_F(Sets14And16, VictimFlags) {
  const V point(0, 0, 0);
  for (int number : {1401, 1402, 1403, 1404}) {
    AttackRun run(effects_, number, ScriptBlock(5, 1.0f), point, V(0, 0, 0), nullptr, 0);
    ASSERT_EQ(run.Result(), S_OK) << number;
    EXPECT_EQ(run->params.victimFlags, 32) << number;
  }
}

TEST_F(Sets14And16, TheFlamesFireFollowsItSizedByTheRadius) {
  AttackParams block = ScriptBlock(12, 3.9f);
  const V point(1, 2, 3);
  AttackRun run(effects_, 1401, std::move(block), point, V(0, 0, 0), nullptr, 0);
  ASSERT_EQ(SetEffects().size(), 1u);
  const SetEffect& fire = SetEffects()[0];
  EXPECT_EQ(fire.positionPointer, static_cast<const float*>(run->position));
  EXPECT_EQ(fire.param1, 12);
  EXPECT_EQ(fire.param2, 3);
  EXPECT_EQ(fire.key, 1);
}

TEST_F(Sets14And16, TheDecoratedFlamesSparksShrinkOverItsLife) {
  // At frame f the spark is (2 - f / duration) × radius wide, at height 3
  // below the flame.
  AttackParams block = ScriptBlock(12, 4.0f);
  AttackRun run(effects_, 1401, std::move(block), V(1, 9, 3), V(0, 0, 0), nullptr, 1);
  std::vector<int> sizes;
  for (int i = 0; i < 12; ++i) ASSERT_EQ(run.Step(), S_OK);
  for (const SetEffect& e : EffectsNumbered(1401)) {
    sizes.push_back(e.param2);
    EXPECT_EQ(e.position, V(1, 3, 3));
    EXPECT_EQ(e.param1, 20);
  }
  // Frames 0, 3, 6, 9: 8, 7, 6, 5.
  EXPECT_EQ(sizes, (std::vector<int>{8, 7, 6, 5}));
}

TEST_F(Sets14And16, TheHandFlamesSparksAndFlareTheirDraws) {
  static const int kScript[] = {13, 21, 7, 9, 30};
  vq::SetRandScript(kScript, 5);
  const V point(1, 2, 3), angles(10, 45, 0);
  // 1402: 13 mod 5 + 10; 1403 decorated: 21 mod 5 + 10 and the flare at the
  // fighter's angles less 30 of pitch.
  AttackRun hand(effects_, 1402, ScriptBlock(10, 1.0f), point, V(0, 0, 0), angles, 0);
  ASSERT_EQ(hand.Step(), S_OK);
  AttackRun flare(effects_, 1403, ScriptBlock(10, 1.0f), point, V(0, 0, 0), angles, 1);
  ASSERT_EQ(flare.Step(), S_OK);
  ASSERT_EQ(NumbersOf(SetEffects()), (Effects{1401, 1401, 1408}));
  EXPECT_EQ(SetEffects()[0].param2, 13);
  EXPECT_EQ(SetEffects()[0].param1, 20);
  EXPECT_EQ(SetEffects()[1].param2, 11);
  const SetEffect& f = SetEffects()[2];
  EXPECT_EQ(f.vector, V(-20, 45, 0));
  EXPECT_EQ(f.param1, 20);
  EXPECT_EQ(f.param2, 1);
  EXPECT_EQ(flare->GetValue(), static_cast<const float*>(point));
  EXPECT_EQ(hand->GetValue(), nullptr) << "only 1403 names its point";
  // 1404: r1 = 7, r2 = 9, r3 = 30 scatter the spark by (30 mod 9 - 4,
  // 9 mod 7 - 5, 7 mod 9 - 4) = (-1, -3, 3); 2.5 × the radius wide.
  SetEffects().clear();
  AttackParams block = ScriptBlock(10, 2.0f);
  block.knockHorizontal = 10.0f;
  AttackRun drift(effects_, 1404, std::move(block), point, V(0, 0, 0), nullptr, 0);
  EXPECT_FLOAT_EQ(drift->params.knockHorizontal, 0.0f) << "its hits do not carry the speed";
  ASSERT_EQ(drift.Step(), S_OK);
  EXPECT_EQ(vq::RandScriptDraws(), 5u);
  ASSERT_EQ(SetEffects().size(), 1u);
  EXPECT_EQ(SetEffects()[0].position, point + V(-1, -3, 3));
  EXPECT_EQ(SetEffects()[0].param2, 5);
}

TEST_F(Sets14And16, TheFlamesEndDeletingTheirKeysEffects) {
  for (int number : {1401, 1402, 1403, 1404}) {
    AttackParams block = ScriptBlock(4, 1.0f);
    const V point(0, 0, 0);
    ASSERT_EQ(attacks_.Add(1, number, &block, point, V(0, 0, 0), nullptr), S_OK) << number;
    const int key = attacks_.GetRunningKey();
    // A picture of the flame's key that would outlive it.
    const float at[3] = {0, 0, 0};
    effects_.runningKey = key - 1;
    ASSERT_EQ(effects_.AddBasic(1, 1406, at, 100, 1), S_OK);
    auto keyed = [&] {
      int n = 0;
      for (CEffect* e = effects_.GetHead(); e; e = e->next) n += e->key == key;
      return n;
    };
    ASSERT_GE(keyed(), 1);
    // Add ran its first step; three more reach the last live one.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(attacks_.Update(), S_OK);
    EXPECT_EQ(attacks_.GetHead()->active, 1) << number;
    EXPECT_GE(keyed(), 1) << number << " still live";
    ASSERT_EQ(attacks_.Update(), S_OK);
    EXPECT_EQ(attacks_.GetHead()->active, 0) << number;
    EXPECT_EQ(keyed(), 0) << number;
    attacks_.DeleteAll();
    effects_.DeleteAll();
  }
}

TEST_F(Sets14And16, TheShotsKnockWordsAfterItsThrow) {
  struct Case {
    int reactionFlags;
    float knockVertical;
    float after;
  };
  for (const Case& c : {Case{0, -20.0f, 0.0f}, Case{2, -20.0f, 60.0f}, Case{2, 0.0f, 60.0f}}) {
    AttackParams block = ScriptBlock(10, 1.0f);
    block.reactionFlags = c.reactionFlags;
    block.knockVertical = c.knockVertical;
    AttackRun run(effects_, 1601, std::move(block), nullptr, V(0, 10, 0), nullptr, 0);
    ASSERT_EQ(run.Result(), S_OK);
    EXPECT_EQ(run.As<CAttack1601>().mode, c.reactionFlags != 0 ? 2 : 1);
    EXPECT_FLOAT_EQ(run->params.knockVertical, c.after) << c.reactionFlags << " " << c.knockVertical;
    EXPECT_TRUE(SetEffects().empty());
  }
}

TEST_F(Sets14And16, TheOrbsHitDataAfterItsFirstAndNinthHits) {
  AttackParams block = ScriptBlock(100, 2.5f);
  block.rehitInterval = 1;
  block.level = 1;
  block.hitProration = 0.1f;
  block.knockVertical = 5.0f;
  block.reactionFlags = 1;
  AttackRun orb(effects_, 1602, std::move(block), V(0, 5, 0), V(0, 0, 0), nullptr, 0);
  ASSERT_EQ(orb.Step(), S_OK);
  ASSERT_EQ(orb->OnHit(1), S_OK);
  ASSERT_EQ(orb.Step(), S_OK);
  EXPECT_FLOAT_EQ(orb->params.radius, 7.5f);
  EXPECT_EQ(orb->params.level, 2);
  EXPECT_FLOAT_EQ(orb->params.hitProration, 0.03f);
  EXPECT_EQ(orb.As<CAttack1602>().velocity, V(0, 0, 0));
  const std::vector<SetEffect> burst = EffectsNumbered(1601);
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(burst[0].param1, 52);
  EXPECT_EQ(burst[0].param2, 30);
  EXPECT_FALSE(burst[0].vector.has_value());
  for (int hit = 2; hit <= 9; ++hit) {
    ASSERT_EQ(orb.Step(), S_OK);  // the re-hit wait runs out
    ASSERT_EQ(orb->OnHit(1), S_OK);
    ASSERT_EQ(orb.Step(), S_OK);
    EXPECT_FLOAT_EQ(orb->params.radius, 7.5f) << "tripled once";
    EXPECT_FLOAT_EQ(orb->params.knockVertical, hit == 9 ? -60.0f : 5.0f) << hit;
    EXPECT_EQ(orb->params.reactionFlags, hit == 9 ? 3 : 1) << hit;
  }
  EXPECT_EQ(EffectsNumbered(1601).size(), 1u);
}

TEST_F(Sets14And16, TheBombsPitchComesFromKnockHorizontal) {
  // Thrown at pitch 90 the bomb rises 2.5, then 2.35, ...; the word is
  // cleared so that its hits do not carry it.
  AttackParams block = ScriptBlock(10, 1.0f);
  block.knockHorizontal = 90.0f;
  AttackRun bomb(effects_, 1603, std::move(block), nullptr, V(0, 1, 0), nullptr, 0);
  EXPECT_FLOAT_EQ(bomb->params.knockHorizontal, 0.0f);
  EXPECT_EQ(bomb->hold, 1000u) << "the fuse";
  const SetEffect& picture = SetEffects().at(0);
  EXPECT_EQ(picture.number, 1605);
  EXPECT_EQ(picture.positionPointer, static_cast<const float*>(bomb->position));
  EXPECT_EQ(picture.param1, 1);
  EXPECT_EQ(picture.param2, 2);
  ASSERT_EQ(bomb.Step(), S_OK);
  ASSERT_EQ(bomb.Step(), S_OK);
  ExpectNear(bomb->position, V(0, 1 + 2.5f + 2.35f, 0));
  EXPECT_EQ(bomb->frame, 0u) << "its frame counter stands still while the fuse runs";
  EXPECT_EQ(bomb->hold, 998u);
}

TEST_F(Sets14And16, ASetOffBombFliesOnWhileItsFuseLasts) {
  AttackRun bomb(effects_, 1605, ScriptBlock(10, 1.0f), nullptr, V(0, 500, 0), nullptr, 0);
  ASSERT_EQ(bomb.Step(), S_OK);
  ASSERT_EQ(bomb->SetDuration(0), S_OK);
  float vertical = -0.1f;  // after its first step
  for (int step = 2; step <= 59; ++step) {
    const V before = bomb->position;
    SCOPED_TRACE(step);
    ASSERT_EQ(bomb.Step(), S_OK);
    ExpectNear(bomb->position - before, V(0, vertical, -3), 1e-3f);
    vertical -= 0.1f;
  }
  const V last = bomb->position;
  ASSERT_EQ(bomb.Step(), S_OK);
  EXPECT_EQ(bomb->position, last) << "the fuse is out";
  EXPECT_EQ(bomb->hold, 0u);
}

TEST_F(Sets14And16, TheBombsExplosionReplacesItsPictureUnderItsKey) {
  AttackParams block = ScriptBlock(10, 1.0f);
  ASSERT_EQ(attacks_.Add(1, 1605, &block, nullptr, V(0, 50, 0), nullptr), S_OK);
  CAttack* bomb = attacks_.GetHead();
  auto keyedNumbers = [&] {
    std::vector<int> keys;
    for (CEffect* e = effects_.GetHead(); e; e = e->next) keys.push_back(e->key);
    return keys;
  };
  ASSERT_EQ(keyedNumbers(), (std::vector<int>{bomb->key}));
  SetEffects().clear();
  ASSERT_EQ(attacks_.SetDuration(bomb->key, 5), S_OK);
  ASSERT_EQ(NumbersOf(SetEffects()), (Effects{117, 118}));
  for (const SetEffect& e : SetEffects()) {
    EXPECT_EQ(e.position, bomb->position);
    EXPECT_EQ(e.param1, 1);
    EXPECT_EQ(e.param2, 1);
  }
  EXPECT_EQ(keyedNumbers().size(), 2u) << "the picture went with the key, the explosion stays";
  EXPECT_EQ(bomb->active, 1);
}

TEST_F(Sets14And16, TheSparkTakesItsStartFromTheRandomTable) {
  // Not from the runtime's generator: two sides or a replay drawing from
  // the same table index agree where its hit sphere starts.
  const std::vector<WORD> values = {0, 11, 22, 33, 44, 55, 66, 77};
  vq::test::RandomTable table(values);
  static const int kScript[] = {1, 2, 3};
  vq::SetRandScript(kScript, 3);
  AttackRun first(effects_, 1604, ScriptBlock(10, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  EXPECT_EQ(table.Position(), 3u);
  EXPECT_EQ(vq::RandScriptDraws(), 0u);
  EXPECT_EQ(first->position, V(33 % 40 - 20, 22 % 40 - 20, 11 % 40 - 20));
  table.table().Seed(0);
  AttackRun again(effects_, 1604, ScriptBlock(10, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  EXPECT_EQ(again->position, first->position);
  AttackRun next(effects_, 1604, ScriptBlock(10, 1.0f), nullptr, V(0, 0, 0), nullptr, 0);
  EXPECT_NE(next->position, first->position);
}

TEST_F(Sets14And16, TheSparksReticleAndItsEnd) {
  vq::test::RandomTable table(kSparkDraws);
  AttackParams block = ScriptBlock(6, 1.0f);
  ASSERT_EQ(attacks_.Add(1, 1604, &block, nullptr, V(0, 0, 0), nullptr), S_OK);
  CAttack* spark = attacks_.GetHead();
  ASSERT_EQ(attacks_.SetTarget(spark->key, nullptr), S_OK) << "refused by the class, not by the manager";
  EXPECT_TRUE(SetEffects().empty());
  ASSERT_EQ(attacks_.SetTarget(spark->key, kTarget), S_OK);
  ASSERT_EQ(SetEffects().size(), 1u);
  const SetEffect& reticle = SetEffects()[0];
  EXPECT_EQ(reticle.number, 1606);
  EXPECT_EQ(reticle.positionPointer, static_cast<const float*>(spark->position));
  EXPECT_FALSE(reticle.vector.has_value());
  EXPECT_EQ(reticle.param1, 28);
  EXPECT_EQ(reticle.param2, 50);
  EXPECT_EQ(spark->Target(0), static_cast<const float*>(kTarget));
  ASSERT_NE(effects_.GetHead(), nullptr);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(attacks_.Update(), S_OK);
  ASSERT_EQ(attacks_.GetHead(), spark);
  ASSERT_EQ(attacks_.Update(), S_OK);
  EXPECT_EQ(attacks_.GetHead(), nullptr) << "deleted at the end of its duration";
  // The reticle (made under no key) follows the spark for its 28 frames:
  // the manager keeps the deleted spark until then.
  EXPECT_EQ(attacks_.RetiredCount(), 1);
}

TEST_F(Sets14And16, AFailedEffectFails) {
  FailingSetEffects() = {1605};
  AttackRun thrown(effects_, 1603, ScriptBlock(10, 1.0f), nullptr, V(0, 5, 0), nullptr, 0);
  EXPECT_EQ(thrown.Result(), E_FAIL);
  FailingSetEffects() = {117};
  AttackRun bomb(effects_, 1605, ScriptBlock(10, 1.0f), nullptr, V(0, 5, 0), nullptr, 0);
  ASSERT_EQ(bomb.Result(), S_OK);
  EXPECT_EQ(bomb->SetDuration(0), E_FAIL);
  FailingSetEffects() = {140};
  AttackRun shot(effects_, 1601, ScriptBlock(10, 1.0f), nullptr, V(0, 1, 0), nullptr, 0);
  shot.As<CAttack1601>().velocity = V(0, -2, 0);
  EXPECT_EQ(shot.Step(), E_FAIL);
  FailingSetEffects() = {1601};
  AttackParams block = ScriptBlock(10, 1.0f);
  block.rehitInterval = 2;
  AttackRun orb(effects_, 1602, std::move(block), nullptr, V(0, 1, 0), nullptr, 0);
  orb->OnHit(1);
  EXPECT_EQ(orb.Step(), E_FAIL);
  FailingSetEffects() = {1606};
  AttackRun spark(effects_, 1604, ScriptBlock(10, 1.0f), nullptr, V(0, 1, 0), nullptr, 0);
  EXPECT_EQ(spark->SetTarget(kTarget), E_FAIL);
}

}  // namespace
