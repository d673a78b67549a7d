/*
 * Tests the attack classes of the fourth edition, each reached through its number in the attack
 * table. A parameterised table drives every class from its Add through the updates until it
 * deletes itself. It checks how long the attack lives, the window in which it is active, the
 * effects it adds counted by number and key, and how many values it takes from the random table.
 * Further tests trace single behaviours one by one: holding, passing duration and value on to
 * effects, aiming, landing, the trap, the wave, the volley, the charged shot, the bouncing charge,
 * the homing shots and the rising bolt's tail. AttackFixture supplies attacks_, effects_, Add and
 * Step, the effect journal and the log capture. Attacks and effects are always stepped together,
 * attacks first, as in Run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/virelquand4/battle/attack/attack_test_support.h"
#include "virelquand4/battle/attack/attack_numbers.h"
#include "virelquand4/battle/attack/classes/attack_charge.h"
#include "virelquand4/battle/attack/classes/attack_set1.h"
#include "virelquand4/battle/attack/classes/attack_set6.h"
#include "virelquand4/battle/attack/classes/attack_shots.h"
#include "virelquand4/battle/attack/classes/attack_volley.h"
#include "virelquand4/effect/core/effect_helpers.h"

using namespace vq4;

namespace {

using attack_test::AttackFixture;
using attack_test::EffectCall;
using attack_test::g_journal;
using attack_test::LiveEffects;
using attack_test::RecordedEffect;

constexpr int kOwn = 1;  // the key of the first attack added with step 1

// (effect number, key) -> how many were added.
using EffectCounts = std::map<std::pair<int, int>, int>;

// Tallies the journal by (number, key), so the order in which effects were added does not matter,
// only how many of each there were.
EffectCounts Counted(const std::vector<EffectCall>& calls) {
  EffectCounts counts;
  for (const EffectCall& c : calls) ++counts[{c.number, c.key}];
  return counts;
}

// One class's whole life, added with step 1 and run with the table of all-7 random values.
struct ClassRow {
  int number;
  int duration;
  D3DXVECTOR3 start;     // the position (the followed point for the following classes)
  D3DXVECTOR3 rotation;  // the owner's
  std::function<void(CManageAttack&)> prepare;  // what the script does right after the Add
  int life;              // the update in which it is deleted (the Add's own step is update 1)
  int activeFirst;       // the first and last update after which it is active (0: never)
  int activeLast;
  EffectCounts effects;  // over its whole life
  int tableDraws;        // values taken from the random table
};

// Makes a prepare step that sets kOwn's vector right after the Add. The three values are captured
// by value, so the returned function is still usable later.
std::function<void(CManageAttack&)> Aim(float x, float y, float z) {
  return [=](CManageAttack& m) {
    const float v[3] = {x, y, z};
    m.SetVector(kOwn, v);
  };
}

// At the origin.
const D3DXVECTOR3 kZero(0.0f, 0.0f, 0.0f);
// Five up in y.
const D3DXVECTOR3 kHigh(0.0f, 5.0f, 0.0f);

// Duration 10 and radius 2 unless a row says otherwise.
const ClassRow kRows[] = {
    {1, 10, D3DXVECTOR3(1, 2, 3), kZero, nullptr, 11, 1, 10, {}, 0},
    {2, 10, D3DXVECTOR3(1, 2, 3), kZero, nullptr, 11, 1, 10, {}, 0},
    {1101, 10, kZero, kZero, nullptr, 51, 1, 10,
     {{{1101, kOwn}, 1}, {{1112, -1}, 2}, {{146, -1}, 2}, {{140, -1}, 1}, {{1103, -1}, 3}}, 0},
    {1102, 10, kZero, kZero, nullptr, 41, 1, 10, {{{1102, kOwn}, 1}, {{1112, -1}, 2}}, 0},
    {1103, 10, kHigh, kZero, nullptr, 11, 1, 10, {{{1103, -1}, 11}}, 0},
    {1105, 10, kHigh, kZero, nullptr, 11, 0, 0, {{{1106, -1}, 4}}, 0},
    {1108, 10, kHigh, kZero, nullptr, 11, 0, 0, {{{1113, -1}, 4}}, 0},
    {1109, 10, kZero, kZero, nullptr, 51, 1, 10,
     {{{1114, kOwn}, 1}, {{1112, -1}, 5}, {{146, -1}, 4}, {{140, -1}, 1}}, 0},
    {1201, 10, kZero, kZero, nullptr, 41, 30, 40, {}, 0},
    {1301, 10, D3DXVECTOR3(0, 3, 0), kZero, Aim(0.0f, -0.5f, -1.0f), 21, 1, 6,
     {{{1302, kOwn}, 1}, {{1306, kOwn}, 1}, {{191, kOwn}, 1}, {{182, 0}, 1}, {{140, 0}, 1}}, 0},
    {1302, 10, kZero, kZero, nullptr, 21, 1, 4, {{{1302, 0}, 1}, {{140, 0}, 1}}, 0},
    {1307, 100, kHigh, kZero, nullptr, 191, 86, 180, {{{1303, 0}, 20}, {{1302, kOwn}, 20}, {{1306, kOwn}, 20}}, 21},
    {1308, 10, D3DXVECTOR3(0, 3, 0), kZero, Aim(0.0f, -0.5f, -1.0f), 21, 1, 6,
     {{{1302, kOwn}, 1}, {{1306, kOwn}, 1}, {{191, kOwn}, 1}, {{182, 0}, 1}, {{140, 0}, 1}}, 0},
    {1309, 10, kHigh, kZero, Aim(0.0f, 0.0f, -1.0f), 21, 1, 10, {{{1311, kOwn}, 1}}, 0},
    {1310, 10, kHigh, kZero, Aim(0.0f, 0.0f, -1.0f), 21, 1, 10, {{{1311, kOwn}, 1}}, 0},
    {1311, 10, kHigh, kZero, Aim(0.0f, 0.0f, -1.0f), 21, 1, 10, {{{1311, kOwn}, 1}}, 0},
    {1312, 30, kHigh, kZero, Aim(0.0f, 0.0f, -1.0f), 41, 1, 30,
     {{{1304, kOwn}, 1}, {{1312, kOwn}, 2}, {{191, kOwn}, 3}}, 0},
    {1313, 10, kHigh, kZero, nullptr, 21, 0, 0, {}, 0},
    {1401, 10, kZero, kZero, nullptr, 21, 1, 10, {{{1406, kOwn}, 1}, {{178, -1}, 4}}, 0},
    {1402, 10, kHigh, kZero, nullptr, 11, 1, 10, {{{178, -1}, 11}}, 0},
    {1403, 10, kHigh, kZero, nullptr, 21, 1, 10, {{{178, -1}, 21}, {{1408, 0}, 3}}, 0},
    {1404, 10, kHigh, kZero, nullptr, 11, 1, 10, {{{178, -1}, 11}}, 0},
    {1601, 10, D3DXVECTOR3(0, 4, 0), D3DXVECTOR3(-30, 0, 0), nullptr, 16, 1, 1, {{{182, 0}, 1}, {{140, 0}, 1}}, 0},
    {1602, 10, kZero, kZero, nullptr, 16, 1, 10, {}, 0},
    // Thrown on the ground it bounces on every other step until its fuse,
    // cut to 40 by the first bounce, runs out; then it goes off.
    {1603, 10, kZero, kZero, nullptr, 56, 41, 50, {{{140, 0}, 20}, {{120, 0}, 1}}, 0},
};

// Names the row by its attack number in gtest's failure output.
void PrintTo(const ClassRow& row, std::ostream* os) { *os << "attack " << row.number; }

// The start point is a fixture member rather than a local, so a following class that keeps its
// address finds it valid for as long as the test runs.
class AttackClassTest : public AttackFixture, public ::testing::WithParamInterface<ClassRow> {
 protected:
  float point_[3] = {};
};

// Update 1 is the Add's own step, so it runs no Step. Each later update steps attacks and then
// effects. life is the first update after which the list is empty, and first and last are the
// first and last updates after which the head is active. The random table has 64 words of 7, and
// Position counts how many were drawn. Nothing may be logged.
TEST_P(AttackClassTest, LivesActsAddsAndDraws) {
  const ClassRow& row = GetParam();
  attack_test::TestRandomTable table(std::vector<WORD>(64, 7));
  point_[0] = row.start.x;
  point_[1] = row.start.y;
  point_[2] = row.start.z;
  const float rotation[3] = {row.rotation.x, row.rotation.y, row.rotation.z};
  ASSERT_EQ(Add(1, row.number, Block(row.duration), point_, rotation), 0);
  if (row.prepare) row.prepare(attacks_);
  int first = 0, last = 0, life = 0;
  // The cap of 2000 ends a class that never deletes itself, leaving life at 0 so the row fails.
  for (int update = 1; update <= 2000; ++update) {
    if (update > 1) {
      ASSERT_EQ(Step(), 0) << "update " << update;
      ASSERT_EQ(effects_.Update(), 0);
    }
    // The list is checked before activity, so the update in which the attack is gone counts as its
    // life and not as an active one.
    if (!attacks_.GetHead()) {
      life = update;
      break;
    }
    if (attacks_.GetHead()->active) {
      if (!first) first = update;
      last = update;
    }
  }
  EXPECT_EQ(life, row.life);
  EXPECT_EQ(first, row.activeFirst);
  EXPECT_EQ(last, row.activeLast);
  EXPECT_EQ(Counted(g_journal.calls), row.effects);
  EXPECT_EQ(static_cast<int>(table.Position()), row.tableDraws);
  EXPECT_TRUE(log_.Lines().empty());
}

// Test names come out as, for example, Attack1101.
INSTANTIATE_TEST_SUITE_P(EveryClass, AttackClassTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ClassRow>& info) {
                           return "Attack" + std::to_string(info.param.number);
                         });

// The table lists exactly these 25 numbers, in this order, and each row has a maker. The seven
// other numbers are not found.
TEST(AttackTable, EveryNumberHasItsClassAndNoOtherNumberIsListed) {
  const std::vector<int> numbers = {1,    2,    1101, 1102, 1103, 1105, 1108, 1109, 1201, 1301, 1302, 1307, 1308,
                                    1309, 1310, 1311, 1312, 1313, 1401, 1402, 1403, 1404, 1601, 1602, 1603};
  std::vector<int> listed;
  for (const AttackNumberRow& row : AttackNumberTable()) {
    listed.push_back(row.number);
    EXPECT_NE(row.make, nullptr) << row.number;
  }
  EXPECT_EQ(listed, numbers);
  for (int number : {1104, 1106, 1107, 1303, 1304, 1305, 1306}) EXPECT_EQ(FindAttackNumber(number), nullptr);
}

// ---- behaviour of their own ----------------------------------------------------------

class AttackBehaviourTest : public AttackFixture {
 protected:
  // dynamic_cast gives null if the head is of another class.
  template <class Class>
  Class* Head() const {
    return dynamic_cast<Class*>(attacks_.GetHead());
  }
  // Steps attacks and effects together, as the battle does.
  void Run(int updates) {
    for (int i = 0; i < updates; ++i) {
      ASSERT_EQ(Step(), 0);
      ASSERT_EQ(effects_.Update(), 0);
    }
  }
};

// Hold on kOwn freezes the next step: position, frame and the effects added stay as they were,
// although a spark is due. The step after that moves the attack by its vector (1, 0, 0) and adds
// the spark, so the hold lasts one step.
TEST_F(AttackBehaviourTest, HeldAttacksNeitherMoveNorEmitNorAge) {
  ASSERT_EQ(Add(1, 1101, Block(100)), 0);
  const float v[3] = {1.0f, 0.0f, 0.0f};
  attacks_.SetVector(kOwn, v);
  Run(3);
  auto* whirl = Head<CAttack1101>();
  const D3DXVECTOR3 before = whirl->position;
  const unsigned int frame = whirl->frame;
  const std::size_t added = g_journal.calls.size();
  attacks_.Hold(kOwn);
  ASSERT_EQ(Step(), 0);  // frame 4: a spark would be due
  EXPECT_EQ(whirl->position, before);
  EXPECT_EQ(whirl->frame, frame);
  EXPECT_EQ(g_journal.calls.size(), added);
  ASSERT_EQ(Step(), 0);
  EXPECT_EQ(whirl->position.x, before.x + 1.0f);
  EXPECT_EQ(g_journal.calls.size(), added + 1);  // the spark
}

// At the Add the whirl effect gets n = 20 + 15 = 35 and x = radius 2, and it keeps a pointer to
// the attack's position. SetDuration and SetValue reach both the effect and the attack; the
// attack's frame goes back to 0. The next step grows the radius from 2 to 3, since 0.25 times 4 is
// 1.
TEST_F(AttackBehaviourTest, TheWhirlPassesItsDurationAndGrowthToItsEffects) {
  ASSERT_EQ(Add(1, 1101, Block(20, 2.0f)), 0);
  const EffectCall whirl = g_journal.Of(1101).at(0);
  EXPECT_EQ(whirl.n, 35);  // duration + 15
  EXPECT_EQ(whirl.x, 2.0f);
  EXPECT_EQ(whirl.positionPointer, &attacks_.GetHead()->position);  // it follows the attack
  Run(5);
  attacks_.SetDuration(kOwn, 30);
  attacks_.SetValue(kOwn, 0.25f);
  auto* effect = static_cast<RecordedEffect*>(effects_.GetHead());
  EXPECT_EQ(effect->durations, std::vector<int>{30});
  EXPECT_EQ(effect->values, std::vector<std::int32_t>{vq4::FloatBits(0.25f)});
  CAttack* a = attacks_.GetHead();
  EXPECT_EQ(a->frame, 0u);
  EXPECT_EQ(a->params.duration, 30);
  ASSERT_EQ(Step(), 0);
  EXPECT_EQ(a->params.radius, 3.0f);  // grows by growth x 4
}

// Vector (1, 0, 0) gives the bolt pitch 0 and yaw atan2(1, 0) + 180, which is 90 + 180 = 270. The
// flash starts 8 ahead of the shot at x = 0, so it ends at x = 8.
TEST_F(AttackBehaviourTest, AnAimedShotTurnsItsBoltAlongItsFlight) {
  const float at[3] = {0.0f, 5.0f, 0.0f};
  ASSERT_EQ(Add(1, 1301, Block(30), at), 0);
  const float v[3] = {1.0f, 0.0f, 0.0f};
  attacks_.SetVector(kOwn, v);
  const EffectCall bolt = g_journal.Of(1302).at(0);
  ASSERT_TRUE(bolt.hasVector);
  EXPECT_FLOAT_EQ(bolt.vector.x, 0.0f);    // pitch
  EXPECT_FLOAT_EQ(bolt.vector.y, 270.0f);  // yaw atan2(1, 0) + 180
  EXPECT_EQ(bolt.n, 30);
  const EffectCall flash = g_journal.Of(191).at(0);
  // 8 ahead of the shot, turned by (-pitch, yaw + 180, roll): along +x.
  EXPECT_NEAR(flash.position.x, 8.0f, 1e-4f);
  EXPECT_NEAR(flash.position.y, 5.0f, 1e-4f);
  EXPECT_NEAR(flash.position.z, 0.0f, 1e-4f);
  EXPECT_EQ(flash.n, 16);
  EXPECT_EQ(flash.x, 3.0f);
}

// HearWith routes the attacks' sounds to the ear. Falling one unit from y = 1, the shot lands in
// one step. It plays 58, turns inactive, and adds dust at ground level under it and a ring. The
// step after that is silent.
TEST_F(AttackBehaviourTest, ALandingShotRaisesDustAndSounds58) {
  attack_test::SoundEar ear;
  ASSERT_TRUE(ear.ok());
  HearWith(ear.sound());
  const float at[3] = {2.0f, 1.0f, 0.0f};
  ASSERT_EQ(Add(1, 1308, Block(30), at), 0);
  const float v[3] = {0.0f, -1.0f, 0.0f};
  attacks_.SetVector(kOwn, v);
  EXPECT_TRUE(ear.Heard().empty());
  ASSERT_EQ(Step(), 0);  // reaches the ground
  EXPECT_EQ(ear.Heard(), std::vector<int>{58});
  EXPECT_EQ(attacks_.GetHead()->active, 0);
  const EffectCall dust = g_journal.Of(182).at(0);
  EXPECT_EQ(dust.key, 0);
  EXPECT_EQ(dust.x, 3.0f);
  EXPECT_EQ(dust.n, 20);
  EXPECT_EQ(dust.position, D3DXVECTOR3(2.0f, 0.0f, 0.0f));
  const EffectCall ring = g_journal.Of(140).at(0);
  EXPECT_EQ(ring.n, 16);
  EXPECT_EQ(ring.x, 30.0f);
  ASSERT_EQ(Step(), 0);
  EXPECT_TRUE(ear.Heard().empty());  // once
}

// reHitInterval 0 so that a hit is not held back by the usual wait. Steps 2 to 29 bring the trap
// to update 29, where a hit does not yet count. After step 30 it is active, and after the fifth
// counted hit and its step hitState becomes 3.
TEST_F(AttackBehaviourTest, TheTrapCannotHitForThirtyStepsAndThrowsAfterFiveHits) {
  AttackParams p = Block(100);
  p.reHitInterval = 0;
  ASSERT_EQ(Add(1, 1201, p), 0);
  CAttack* trap = attacks_.GetHead();
  for (int i = 2; i <= 29; ++i) ASSERT_EQ(Step(), 0);
  attacks_.OnHit(kOwn, 1);
  EXPECT_EQ(trap->hitCount, 0u);  // 29 steps: still harmless
  ASSERT_EQ(Step(), 0);
  EXPECT_EQ(trap->active, 1);
  for (int hit = 1; hit <= 5; ++hit) {
    attacks_.OnHit(kOwn, 1);
    EXPECT_EQ(trap->params.hitState, 0) << hit;
    ASSERT_EQ(Step(), 0);
  }
  EXPECT_EQ(trap->params.hitState, 3);
}

// The wave starts at -2 in z. Its first hit, followed by four steps, raises the level from 1 to 2
// and the radius from 2 to 6, and it stops. slowDown goes from 0.1 to 0.03 (times 0.3) and
// guardDamage from 100 to 25 (a quarter). Hits 2 to 9 come four steps apart, which clears the
// interval of 3. After the ninth the wave knocks down at -60 and hitState is 3, while guardDamage
// is not quartered again.
TEST_F(AttackBehaviourTest, TheWaveWidensOnceAfterItsFirstHitAndThrowsAfterItsNinth) {
  AttackParams p = Block(200, 2.0f, 1);
  p.reHitInterval = 3;
  p.slowDown = 0.1f;
  p.guardDamage = 100.0f;
  ASSERT_EQ(Add(1, 1602, p), 0);
  auto* wave = Head<CAttack1602>();
  EXPECT_FLOAT_EQ(wave->velocity.z, -2.0f);
  attacks_.OnHit(kOwn, 1);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Step(), 0);
  EXPECT_EQ(wave->params.level, 2);
  EXPECT_EQ(wave->params.radius, 6.0f);  // once, though the count stays 1
  EXPECT_EQ(wave->velocity, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(wave->params.slowDown, 0.03f);
  EXPECT_FLOAT_EQ(wave->params.guardDamage, 25.0f);
  for (int hit = 2; hit <= 9; ++hit) {
    EXPECT_EQ(wave->params.hitState, 0);
    attacks_.OnHit(kOwn, 1);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Step(), 0);
  }
  EXPECT_EQ(wave->params.knockBackY, -60.0f);
  EXPECT_EQ(wave->params.hitState, 3);
  EXPECT_FLOAT_EQ(wave->params.guardDamage, 25.0f);
}

// ---- the volley ------------------------------------------------------------------------

TEST_F(AttackBehaviourTest, TheVolleyTurnsEachBoltByTheRandomTable) {
  // After the Add the table stands at 21, so the twenty-one draws are index 1 for the base angle
  // and indices 2 to 21 for the twenty tilts. For example bolt 1 has tilt 367 mod 60 - 30 = -23
  // and yaw 36 + 15 = 51.
  std::vector<WORD> values(32, 0);
  values[1] = 0x1FFFF & 0xFFFF;  // base angle: 65535 mod 360 = 15
  for (int i = 0; i < 20; ++i) values[2 + i] = static_cast<WORD>(7 * i + 360);  // tilt (7i mod 60) - 30
  attack_test::TestRandomTable table(values);
  const float at[3] = {0.0f, 10.0f, 0.0f};
  ASSERT_EQ(Add(1, 1307, Block(200), at), 0);
  EXPECT_EQ(table.Position(), 21u);
  auto* volley = Head<CAttack1307>();
  for (int i = 0; i < 20; ++i) {
    const float tilt = static_cast<float>((7 * i + 360) % 60 - 30);
    EXPECT_EQ(volley->rotations[i], D3DXVECTOR3(tilt, static_cast<float>(36 * i + 15), 0.0f)) << i;
    const D3DXVECTOR3 d = volley->directions[i];
    // Each bolt's direction has length 3, and its start point lies 8 directions back from the shot
    // in y.
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 3.0f, 1e-4f);
    EXPECT_NEAR(volley->points[i].y, 10.0f - 8.0f * d.y, 1e-4f);
  }
  EXPECT_EQ(volley->active, 0);
  EXPECT_EQ(volley->mode, CAttack1307::kGathering);
}

// The table of zeros gives every bolt tilt -30 and yaw 36i. SetDuration during gathering switches
// to firing at once but keeps duration 200 and restarts the frame at 0. On the first firing step
// only bolt 0 moves, by one direction, and one 1306 is added. The volley becomes active at firing
// frame 5. By the end bolt 0 has stopped after 80 steps of flight, and each of the 20 bolts has
// added its 1306.
TEST_F(AttackBehaviourTest, TheVolleyGathersThenFiresOneBoltEveryOtherStep) {
  attack_test::TestRandomTable table(std::vector<WORD>(32, 0));
  ASSERT_EQ(Add(1, 1307, Block(200)), 0);
  auto* volley = Head<CAttack1307>();
  Run(10);  // frames 1 to 10 gathered
  // Glows at frames 1, 4, 7, 10; bolts at 5, 8.
  EXPECT_EQ(g_journal.Count(1303), 4);
  EXPECT_EQ(g_journal.Count(1302), 2);
  const EffectCall glow = g_journal.Of(1303)[1];
  EXPECT_EQ(glow.update, 5);  // frame 4 is stepped by update 5
  EXPECT_EQ(glow.position, volley->points[1]);
  // Firing at once: bolt i leaves at frame 2i and flies 80 steps.
  attacks_.SetDuration(kOwn, 1);
  EXPECT_EQ(volley->mode, CAttack1307::kFiring);
  EXPECT_EQ(volley->params.duration, 200);
  EXPECT_EQ(volley->frame, 0u);
  const D3DXVECTOR3 start0 = volley->points[0];
  const D3DXVECTOR3 start1 = volley->points[1];
  Run(1);
  EXPECT_EQ(g_journal.Count(1306), 1);
  EXPECT_EQ(volley->points[0], start0 + volley->directions[0]);
  EXPECT_EQ(volley->points[1], start1);
  Run(4);
  EXPECT_EQ(volley->active, 0);
  Run(1);  // firing frame 5
  EXPECT_EQ(volley->active, 1);
  // The hit sphere stays where the volley was made.
  EXPECT_EQ(volley->position, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
  Run(100);
  const D3DXVECTOR3 flown = start0 + volley->directions[0] * 80.0f;
  EXPECT_NEAR(volley->points[0].x, flown.x, 1e-3f);
  EXPECT_NEAR(volley->points[0].y, flown.y, 1e-3f);
  EXPECT_NEAR(volley->points[0].z, flown.z, 1e-3f);
  EXPECT_EQ(g_journal.Count(1306), 20);
}

// A duration of 0 also starts firing, and the volley is active after 6 updates. With no re-hit
// wait, each hit is followed by two updates, and the twentieth hit leaves it inactive.
TEST_F(AttackBehaviourTest, TheVolleyStopsHittingAfterTwentyHits) {
  attack_test::TestRandomTable table(std::vector<WORD>(32, 0));
  AttackParams p = Block(200);
  p.reHitInterval = 0;
  ASSERT_EQ(Add(1, 1307, p), 0);
  attacks_.SetDuration(kOwn, 0);
  Run(6);
  CAttack* volley = attacks_.GetHead();
  ASSERT_EQ(volley->active, 1);
  for (int hit = 1; hit <= 20; ++hit) {
    attacks_.OnHit(kOwn, 1);
    Run(2);
    EXPECT_EQ(volley->active, hit < 20 ? 1 : 0) << hit;
  }
}

// With no random table the Add fails and nothing is added. The table pointer is put back before
// the count is checked.
TEST_F(AttackBehaviourTest, TheVolleyNeedsTheRandomTable) {
  CManageRandom* table = g_pManageRandom;
  g_pManageRandom = nullptr;
  EXPECT_EQ(Add(1, 1307, Block(200)), E_FAIL);
  g_pManageRandom = table;
  EXPECT_EQ(CountAttacks(), 0);
}

// ---- the charged shot ---------------------------------------------------------------------

TEST_F(AttackBehaviourTest, TheChargeGrowsWithEachTrigger) {
  const float at[3] = {0.0f, 10.0f, 0.0f};
  ASSERT_EQ(Add(1, 1313, Block(100), at), 0);
  auto* shot = Head<CAttack1313>();
  EXPECT_EQ(shot->velocity, D3DXVECTOR3(0.0f, 0.0f, -0.5f));
  attacks_.Trigger(kOwn, 5);
  // a = 360 degrees, r = 7: the charge moves by (7, 2, 3.75).
  EXPECT_NEAR(shot->position.x, 7.0f, 1e-4f);
  EXPECT_NEAR(shot->position.y, 12.0f, 1e-4f);
  EXPECT_NEAR(shot->position.z, 3.75f, 1e-4f);
  EXPECT_EQ(shot->params.duration, 105);
  const EffectCall glow = g_journal.Of(1303).at(0);
  EXPECT_EQ(glow.key, 0);
  EXPECT_EQ(glow.n, 10);
  EXPECT_EQ(glow.x, 15.0f);
  const EffectCall ball = g_journal.Of(1313).at(0);
  EXPECT_EQ(ball.key, kOwn);
  EXPECT_EQ(ball.n, 110);  // duration + 10, before it grew
  EXPECT_EQ(shot->active, 0);
}

// From (0, 30, 0) toward (0, 0, -30) the drop equals the distance, so the pitch is -45 and the yaw
// is atan2(0, -30) + 180 = 360. Releasing after Trigger 2 gives hold 2 × 102 - 80 = 124 and
// duration 124 / 5 + 40 = 24 + 40 = 64 in integer division. For 123 updates nothing moves and
// nothing is added. By the time the bolt is added the hold is down to 1, so its n is 64 + 1 = 65.
// From then on the speed grows by 1.05 a step until the shot lands with dust of size 2.
TEST_F(AttackBehaviourTest, AReleasedChargeWaitsThenFliesFasterAndFaster) {
  const float at[3] = {0.0f, 30.0f, 0.0f};
  ASSERT_EQ(Add(1, 1313, Block(100), at), 0);
  auto* shot = Head<CAttack1313>();
  const float target[3] = {0.0f, 0.0f, -30.0f};
  attacks_.SetTarget(kOwn, target);
  Run(1);  // turned toward the target while charging
  EXPECT_FLOAT_EQ(shot->rotation.x, -45.0f);
  EXPECT_FLOAT_EQ(shot->rotation.y, 360.0f);  // atan2(0, -30) + 180
  EXPECT_FLOAT_EQ(shot->rotation.z, 30.0f);
  EXPECT_LT(shot->velocity.y, 0.0f);
  attacks_.Trigger(kOwn, 2);  // duration 102
  attacks_.Trigger(kOwn, -1);
  EXPECT_EQ(shot->mode, CAttack1313::kReleased);
  EXPECT_EQ(shot->active, 1);
  EXPECT_EQ(shot->frame, 0u);
  EXPECT_EQ(shot->hold, 124);            // 2 x 102 - 80
  EXPECT_EQ(shot->params.duration, 64);  // 124 / 5 + 40
  const D3DXVECTOR3 waiting = shot->position;
  g_journal.calls.clear();
  Run(123);
  EXPECT_EQ(shot->position, waiting);
  EXPECT_TRUE(g_journal.calls.empty());
  Run(1);  // the hold reaches 1: the old effects go, bolt and glow come
  EXPECT_EQ(Counted(g_journal.calls), (EffectCounts{{{1302, kOwn}, 1}, {{1306, kOwn}, 1}}));
  EXPECT_EQ(g_journal.Of(1302)[0].n, 65);  // duration + hold
  EXPECT_EQ(LiveEffects(effects_).size(), 2u);
  const D3DXVECTOR3 v0 = shot->velocity;
  Run(1);
  EXPECT_NEAR(shot->velocity.y, v0.y * 1.05f, 1e-6f);
  Run(200);
  EXPECT_EQ(g_journal.Count(182), 1);  // it landed
  EXPECT_EQ(g_journal.Of(182)[0].x, 2.0f);
}

// With duration 30 the hold would be 2 × 30 - 80 = -20; it stays 0, and the duration becomes 0 / 5
// + 40 = 40. The shot goes inactive within 41 updates.
TEST_F(AttackBehaviourTest, AShortChargeLeavesAtOnceInsteadOfStandingForGood) {
  ASSERT_EQ(Add(1, 1313, Block(30)), 0);
  auto* shot = Head<CAttack1313>();
  attacks_.Trigger(kOwn, -1);
  EXPECT_EQ(shot->hold, 0);
  EXPECT_EQ(shot->params.duration, 40);
  Run(41);
  EXPECT_EQ(shot->active, 0);  // it lived its 40 steps
}

// ---- the bouncing charge ---------------------------------------------------------------------

TEST_F(AttackBehaviourTest, AChargeThatNeverBouncesGoesOffAfterAThousandSteps) {
  attack_test::SoundEar ear;
  ASSERT_TRUE(ear.ok());
  HearWith(ear.sound());
  const float at[3] = {0.0f, 100000.0f, 0.0f};
  ASSERT_EQ(Add(1, 1603, Block(10), at), 0);  // update 1
  CAttack* charge = attacks_.GetHead();
  while (g_journal.update < 999) ASSERT_EQ(Step(), 0);
  EXPECT_EQ(charge->active, 0);
  EXPECT_TRUE(ear.Heard().empty());
  ASSERT_EQ(Step(), 0);  // update 1000
  EXPECT_EQ(charge->active, 1);
  EXPECT_EQ(ear.Heard(), std::vector<int>{204});
  const EffectCall blast = g_journal.Of(120).at(0);
  EXPECT_EQ(blast.key, 0);
  EXPECT_EQ(blast.n, 0);
  EXPECT_EQ(g_journal.Count(140), 0);
}

// After updates 1 to 100 the fuse reads 900, counted down one per update from 1000. The first
// bounce, at update 101, adds a ring, puts the charge on the ground and sends it back up. The
// bounce cuts the fuse to 40, and counting from 101 it goes off at update 140.
TEST_F(AttackBehaviourTest, AChargeThatBouncesWithNineHundredLeftGoesOffFortyStepsLater) {
  const float at[3] = {0.0f, 750.0f, 0.0f};
  ASSERT_EQ(Add(1, 1603, Block(10), at), 0);
  CAttack* charge = attacks_.GetHead();
  for (int update = 2; update <= 100; ++update) ASSERT_EQ(Step(), 0);
  EXPECT_EQ(g_journal.Count(140), 0);
  EXPECT_EQ(charge->hold, 900);
  ASSERT_EQ(Step(), 0);  // update 101: the first bounce
  ASSERT_EQ(g_journal.Count(140), 1);
  EXPECT_EQ(g_journal.Of(140)[0].update, 101);
  EXPECT_EQ(charge->position.y, 0.0f);
  EXPECT_GT(static_cast<CAttack1603*>(charge)->velocity.y, 0.0f);  // thrown back up
  while (g_journal.Count(120) == 0 && g_journal.update < 400) ASSERT_EQ(Step(), 0);
  EXPECT_EQ(g_journal.Of(120).at(0).update, 140);  // the 40th step counting the bounce's own
  EXPECT_EQ(charge->active, 1);
}

// Vector y 30 pitches the launch up by 30 degrees. (0, 0, -2.5) gets y = 2.5 × sin 30 = 1.25, and
// the 90-degree turn about y moves its -2.5 × cos 30 from z into x.
TEST_F(AttackBehaviourTest, ThrowingTheChargePitchesItByTheVectorsY) {
  const float turn[3] = {0.0f, 90.0f, 0.0f};
  ASSERT_EQ(Add(1, 1603, Block(10), kOrigin, turn), 0);
  const float v[3] = {0.0f, 30.0f, 0.0f};
  attacks_.SetVector(kOwn, v);
  auto* charge = Head<CAttack1603>();
  // (0, 0, -2.5) pitched up 30 degrees, then turned 90 about y.
  EXPECT_NEAR(charge->velocity.x, -2.5f * std::cos(D3DXToRadian(30.0f)), 1e-4f);
  EXPECT_NEAR(charge->velocity.y, 1.25f, 1e-4f);
  EXPECT_NEAR(charge->velocity.z, 0.0f, 1e-4f);
}

// ---- homing -------------------------------------------------------------------------------------

TEST_F(AttackBehaviourTest, Variant2WithATargetTurnsIntoAHomingShotAtFrame22) {
  AttackParams p = Block(60);
  p.knockBackY = 20.0f;
  const float at[3] = {0.0f, 20.0f, 0.0f};
  ASSERT_EQ(Add(1, 1311, p, at), 0);
  const float v[3] = {0.0f, 0.0f, -1.0f};
  attacks_.SetVector(kOwn, v);
  const float target[3] = {0.0f, 20.0f, -100.0f};
  attacks_.SetTarget(kOwn, target);
  auto* shot = Head<CAttack1309>();
  Run(21);  // frames 1 to 21: slowing by 0.95 a step
  EXPECT_EQ(shot->variant, 2);
  EXPECT_EQ(LiveEffects(effects_), (std::vector<std::pair<int, int>>{{1311, kOwn}}));
  const float lower[3] = {0.0f, 0.0f, shot->position.z - 20.0f};
  attacks_.SetTarget(kOwn, lower);  // below and ahead
  // The wait is cleared so that the 2 set by the turn can be seen after one step's count.
  shot->reHitWait = 0;
  Run(1);
  EXPECT_EQ(shot->variant, 3);
  EXPECT_NEAR(shot->velocity.y, -2.0f * std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(shot->velocity.z, -2.0f * std::sqrt(0.5f), 1e-4f);
  EXPECT_EQ(shot->params.hitState, 1);
  EXPECT_EQ(shot->params.knockBackY, -20.0f);
  EXPECT_EQ(shot->active, 1);
  EXPECT_EQ(shot->reHitWait, 1);  // 2, counted once by this step
  // The old bolt went; the homing bolt, its glow and a flash came.
  std::vector<std::pair<int, int>> live = LiveEffects(effects_);
  EXPECT_EQ(live, (std::vector<std::pair<int, int>>{{1302, kOwn}, {1306, kOwn}, {191, kOwn}}));
  EXPECT_EQ(g_journal.Of(1302).at(0).x, 2.0f);
  EXPECT_EQ(g_journal.Of(1306).at(0).x, 1.5f);
  EXPECT_EQ(g_journal.Of(191).at(0).x, 4.0f);
  Run(30);
  ASSERT_EQ(g_journal.Count(182), 1);
  EXPECT_EQ(g_journal.Of(182)[0].x, 3.0f);
}

// Each shot starts with a unit speed in -z: 1309 multiplies it by 1.05 each update, and 1310 and
// 1311 by 0.95. After two updates the speed is the factor squared, and a vector set after that is
// ignored. Each case has its own manager but shares effects_.
TEST_F(AttackBehaviourTest, TheShotsSpeedUpOrSlowDownByVariant) {
  struct Case {
    int number;
    float factor;
  };
  for (const Case& c : {Case{1309, 1.05f}, Case{1310, 0.95f}, Case{1311, 0.95f}}) {
    CManageAttack manager;
    ASSERT_EQ(manager.Create(environment_, &effects_, nullptr), 0);
    const AttackParams p = Block(30);
    const float at[3] = {0.0f, 5.0f, 0.0f};
    ASSERT_EQ(manager.Add(1, c.number, &p, at, kNoTurn), 0);
    const float v[3] = {0.0f, 0.0f, -1.0f};
    manager.SetVector(kOwn, v);
    ASSERT_EQ(manager.Update(), 0);
    auto* shot = dynamic_cast<CAttack1309*>(manager.GetHead());
    EXPECT_FLOAT_EQ(shot->velocity.z, -c.factor) << c.number;
    ASSERT_EQ(manager.Update(), 0);
    const float late[3] = {0.0f, 0.0f, -5.0f};
    manager.SetVector(kOwn, late);  // only during the first two frames
    EXPECT_FLOAT_EQ(shot->velocity.z, -c.factor * c.factor) << c.number;
  }
}

// ---- the rising bolt lends its tail -------------------------------------------------------------

TEST_F(AttackBehaviourTest, TheRisingBoltsTailCarriesItsBolt) {
  ASSERT_EQ(Add(1, 1302, Block(30)), 0);
  auto* bolt = Head<CAttack1302>();
  EXPECT_NEAR(bolt->velocity.y, 2.0f, 1e-5f);
  const EffectCall tailBolt = g_journal.Of(1302).at(0);
  EXPECT_EQ(tailBolt.positionPointer, &bolt->tail);
  EXPECT_EQ(tailBolt.vector, D3DXVECTOR3(90.0f, 0.0f, 0.0f));
  EXPECT_EQ(tailBolt.n, 30);
  EXPECT_NEAR(bolt->tail.y - bolt->position.y, -8.0f, 1e-4f);
  // Deleted at once, it is kept while its tail's bolt (key 0) lives.
  ASSERT_EQ(attacks_.DeleteByKey(kOwn), 0);
  EXPECT_EQ(attacks_.RetiredCount(), 1);
  Run(40);
  EXPECT_EQ(attacks_.RetiredCount(), 0);
}

}  // namespace
