// Hit processing, the attacker's side: hit results, hit stops, gauge B and
// the bonus as one table of attacks that met something; keys processed once;
// the holds of both fighters' attacks and the attacker's effects; and a hit
// stop traced step by step in the battle's order.
#include <gtest/gtest.h>

#include "tests/virelquand/battle/character/hurt/hurt_fixture.h"

namespace fighter3 {
namespace {

using HitProcessing = HurtTest;

// One row per attack result. The defaults describe a close hit of level code 13 on the attacker's
// running key: hit result 2, no slow-down, a stop of 16, no animate, a gain of 300 and gauge rule
// 2 left at 0.
struct HitCase {
  const char* name;
  int value;  // the hit value the attack recorded
  int level = 13;
  int hitStop = 0;
  bool close = true;
  bool currentKey = true;
  std::function<void(CCharacter& attacker)> prep = nullptr;
  int hitResult = 2;
  // These are the expected slowCounter and stopCounter. The hit stop w is split between them: w 4
  // against a stop of 16 gives 4 and 12, while w 16 or w 30 leaves a stop of 0, never a wrapped
  // value.
  unsigned slow = 0, stop = 16;
  int animate = 0;
  int gain = 300;
  // Only the parried rows expect 1 here.
  int gaugeRule2 = 0;
};

// Each row makes fresh fighters, records the hit value on one blow and runs a single ProcessHit.
// The rows cover the gain by result and distance: a close hit 300, a projectile hit 240, a close
// guard 100, a projectile's guard 20.
TEST_F(HitProcessing, ResultsStopsAndGauge) {
  ServeAll();
  const HitCase cases[] = {
      {"hit, level 3, close", 1},
      {"hit from a projectile", 1, 13, 0, false, true, nullptr, 2, 0, 16, 0, 240},
      {"guard, close", 3, 13, 0, true, true, nullptr, 1, 0, 16, 0, 100},
      {"guard of a projectile", 3, 13, 0, false, true, nullptr, 1, 0, 16, 0, 20},
      {"gauge guard", 5, 13, 0, true, true, nullptr, 1, 0, 16, 0, 100},
      {"guard break", 2, 13, 0, true, true, nullptr, 1, 0, 16, 0, 100},
      {"parried, w 5", 4, 13, 5, true, true, nullptr, 1, 5, 18, 1, 0, 1},
      {"parried, w -1", 4, 13, -1, true, true, nullptr, 1, 0, 23, 0, 0, 1},
      {"hit, w -1: no stop", 1, 13, -1, true, true, nullptr, 2, 0, 0, 1, 300},
      {"hit, w 4: the motion plays 4 frames", 1, 13, 4, true, true, nullptr, 2, 4, 12, 1, 300},
      {"hit, w 16 as long as the stop: all slow-down", 1, 13, 16, true, true, nullptr, 2, 16, 0, 1, 300},
      {"hit, w 30 beyond the stop: no stop, never wrapped", 1, 13, 30, true, true, nullptr, 2, 30, 0, 1, 300},
      {"level code 17 is level 5", 1, 17, 0, true, true, nullptr, 2, 0, 20, 0, 600},
      {"level code 12 gains half of level 1", 1, 12, 0, true, true, nullptr, 2, 0, 14, 0, 75},
      {"a negative level code is level 0", 1, -3, 0, true, true, nullptr, 2, 0, 10, 0, 0},
      {"computer level 3", 1, 13, 0, true, true, [](CCharacter& a) { a.computerLevel = 3; }, 2, 0, 16, 0, 450},
      {"gauge at its maximum: the gain is cut off", 1, 13, 0, true, true, [](CCharacter& a) { a.gaugeB = 8000; }, 2, 0, 16, 0,
       0},
      {"gauge above its maximum gains nothing", 1, 13, 0, true, true,
       [](CCharacter& a) {
         a.gaugeB = 9000;
         a.gaugeBMax = 8000;
       },
       2, 0, 16, 0, 0},
      {"gauge gain off", 1, 13, 0, true, true, [](CCharacter& a) { a.gaugeGainEnable = 0; }, 2, 0, 16, 0, 0},
      {"an older key's hit gains but stops nothing", 1, 13, 0, true, false, nullptr, 0, 0, 0, 1, 300},
      {"an older key parried", 4, 13, 0, true, false, nullptr, 0, 0, 22, 0, 0, 1},
      {"an older projectile's clash", 6, 13, 0, false, false, nullptr, 0, 0, 20, 0, 0},
      {"a clash of the current key", 6, 13, 5, true, true, nullptr, 2, 0, 20, 0, 0},
  };
  for (const HitCase& k : cases) {
    SCOPED_TRACE(k.name);
    Fighters();
    AttackParams p = Blow();
    p.level = k.level;
    p.hitStop = k.hitStop;
    CAttack* a = AddBlow(std::move(p), k.close);
    a->hitFlag = k.value;
    // Moving the attacker's key 5 on makes the blow belong to an older key. Those rows expect hit
    // result 0 and command mode left at 2.
    if (!k.currentKey) A().key += 5;
    // A fixed start state for every row: gauge empty, animate on, command mode 2, and power 1.5 so
    // the check can see it brought back to 1.0.
    A().gaugeB = 0;
    A().animate = 1;
    A().commandMode = 2;
    A().power = 1.5f;
    if (k.prep) k.prep(A());
    // This is read after prep, since prep may set the gauge itself (8000 or 9000).
    const int before = A().gaugeB;
    ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
    EXPECT_EQ(A().hitResult, k.hitResult);
    EXPECT_EQ(A().slowCounter, k.slow);
    EXPECT_EQ(A().stopCounter, k.stop);
    EXPECT_EQ(A().animate, k.animate);
    EXPECT_EQ(A().gaugeB - before, k.gain);
    EXPECT_EQ(A().gaugeRule2, k.gaugeRule2);
    EXPECT_FLOAT_EQ(A().power, 1.0f);
    EXPECT_EQ(A().commandMode, k.currentKey ? 0 : 2) << "command mode 2 opens on the running move's hit";
  }
}

// A hit of the running move turns the attacker to 180 at once from 100 and clears its frames since
// the last hit.
TEST_F(HitProcessing, TheRunningMovesHitTurnsToTheOpponent) {
  ServeAll();
  Fighters();
  CAttack* a = AddBlow(Blow());
  a->hitFlag = kHurtHit;
  A().rotation.y = 100.0f;
  A().framesSinceHit = 40;
  ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
  EXPECT_FLOAT_EQ(A().rotation.y, 180.0f) << "at once, whatever the turn";
  EXPECT_EQ(A().framesSinceHit, 0);
}

TEST_F(HitProcessing, KeysAreProcessedOnceAndOnlyTheFirstGains) {
  ServeAll();
  // Two attacks of one key: one gain.
  Fighters();
  CAttack* first = AddBlow(Blow());
  // The trailing 0 gives this blow the first one's key, as the next assertion checks.
  CAttack* second = AddBlow(Blow(), true, 0);
  ASSERT_EQ(first->key, second->key);
  first->hitFlag = second->hitFlag = kHurtHit;
  A().gaugeB = 0;
  ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
  EXPECT_EQ(A().gaugeB, 300);

  // Two keys: both processed (the running move's sets the result), only the
  // first gains and raises its variable.
  Fighters();
  AttackParams older = Blow();
  older.bonusVariable = 0;
  older.bonusAmount = 5;
  first = AddBlow(std::move(older));
  AttackParams newer = Blow();
  newer.bonusVariable = 1;
  newer.bonusAmount = 7;
  newer.level = 15;
  second = AddBlow(std::move(newer));
  ASSERT_NE(first->key, second->key);
  first->hitFlag = kHurtGuard;
  second->hitFlag = kHurtHit;
  A().gaugeB = 0;
  ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
  EXPECT_EQ(A().gaugeB, 100) << "the older guard's gain only";
  EXPECT_EQ(A().variables[0], 5);
  EXPECT_EQ(A().variables[1], 0);
  EXPECT_EQ(A().hitResult, 2);
  EXPECT_EQ(A().stopCounter, 20u) << "level 5 of the running move";

  // Key -1 is never processed.
  Fighters();
  first = AddBlow(Blow());
  // The blow and the attacker both carry key -1, so the hit is on the running key yet is still
  // skipped.
  first->key = -1;
  A().key = -1;
  first->hitFlag = kHurtHit;
  A().gaugeB = 0;
  ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
  EXPECT_EQ(A().gaugeB, 0);
  EXPECT_EQ(A().hitResult, 0);
}

// The bonus wraps in 16 bits: 32766 + 3 gives -32767, and 4 - 9 gives -5. A variable of 5 or -1,
// or an amount of 0, changes nothing.
TEST_F(HitProcessing, TheBonusRaisesAVariableWithin16Bits) {
  ServeAll();
  struct Case {
    int variable, amount, start, after;
  };
  for (const Case k : {Case{4, 3, 32766, -32767}, Case{2, -9, 4, -5}, Case{5, 3, 1, 1}, Case{-1, 3, 1, 1},
                       Case{0, 0, 1, 1}}) {
    SCOPED_TRACE(k.variable);
    Fighters();
    AttackParams p = Blow();
    p.bonusVariable = k.variable;
    p.bonusAmount = k.amount;
    CAttack* a = AddBlow(std::move(p));
    a->hitFlag = kHurtHit;
    for (std::int16_t& v : A().variables) v = static_cast<std::int16_t>(k.start);
    ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
    // Every variable starts at the same value, so the out-of-range rows check index 0 for that
    // unchanged start value.
    const int index = k.variable >= 0 && k.variable < 5 ? k.variable : 0;
    EXPECT_EQ(A().variables[index], k.after);
  }
}

TEST_F(HitProcessing, TheStopHoldsBothFightersAttacksAndTheAttackersEffects) {
  ServeAll();
  Fighters();
  CAttack* mine = AddBlow(Blow());
  mine->hitFlag = kHurtHit;
  // An effect of the attacker's key (step 0 after the attack takes its key),
  // and one of another key.
  ASSERT_EQ(effects_.AddBasic(0, 136, &spot_.x, 0, 0), S_OK);
  ASSERT_EQ(effects_.AddBasic(3, 136, &spot_.x, 0, 0), S_OK);
  // The victim's own running move and an attack of another key of the attacker.
  AttackParams p = Blow();
  const D3DXVECTOR3 angles(0, 0, 0);
  // The victim's running move goes into attacks_, and its key becomes the victim's key, so its
  // attack is among those the stop holds.
  ASSERT_EQ(attacks_.Add(1, 2, &p, nullptr, D3DXVECTOR3(50, 0, 0), &angles.x), S_OK);
  V().key = attacks_.GetRunningKey();
  CAttack* theirs = attacks_.GetHead();
  p = Blow();
  ASSERT_EQ(theirs_.Add(1, 2, &p, nullptr, D3DXVECTOR3(50, 0, 0), &angles.x), S_OK);
  // This second attack in the attacker's list sits right after mine and has a key other than the
  // attacker's running key.
  CAttack* other = mine->next;
  ASSERT_NE(other, nullptr);

  ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
  EXPECT_EQ(mine->hold, 1u);
  EXPECT_EQ(theirs->hold, 1u);
  EXPECT_EQ(other->hold, 0u) << "only the running move's attacks";
  CEffect* e = effects_.GetHead();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->key, A().key);
  EXPECT_EQ(e->hold, 1);
  ASSERT_NE(e->next, nullptr);
  EXPECT_EQ(e->next->hold, 0);

  // While a slow-down runs nothing is held; once it has run out, the stop
  // holds even without a new hit.
  mine->hold = theirs->hold = 0;
  mine->hitFlag = 0;
  e->hold = 0;
  A().slowCounter = 3;
  ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
  EXPECT_EQ(mine->hold, 0u);
  A().slowCounter = 0;
  ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
  EXPECT_EQ(mine->hold, 1u);
  EXPECT_EQ(theirs->hold, 1u);
  EXPECT_EQ(e->hold, 1);
}

// The four steps of hit stop play as slow-down. After that, the stop counts down from 12 while the
// motion and the attack stand still.
TEST_F(HitProcessing, AHitStopTracedInTheBattlesOrder) {
  ServeAll();
  Fighters();
  AttackParams p = Blow();
  p.hitStop = 4;  // 4 frames of motion, then 12 of stop
  CAttack* a = AddBlow(std::move(p));
  a->hitFlag = kHurtHit;
  ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
  ASSERT_EQ(A().slowCounter, 4u);
  ASSERT_EQ(A().stopCounter, 12u);

  std::vector<unsigned> slow, stop, frame;
  std::vector<int> moved;
  // Each step runs in the battle's order: the action, the character's update, the attacker's
  // attack list's update, then hit processing. The counters and frames are read after all four.
  for (int step = 1; step <= 18; ++step) {
    const int motion = A().mesh->GetUpdateCount();
    ASSERT_EQ(A().ProcessAction(sounds_.get(), &V(), &theirs_, &effects_, &background_, &system_, &camera_,
                                &fixedCamera_, nullptr),
              S_OK);
    ASSERT_EQ(A().Update(16), S_OK);
    ASSERT_EQ(theirs_.Update(), S_OK);
    ASSERT_EQ(A().ProcessHit(&V(), &theirs_, &attacks_, &effects_), S_OK);
    slow.push_back(A().slowCounter);
    stop.push_back(A().stopCounter);
    frame.push_back(a->frame);
    moved.push_back(A().mesh->GetUpdateCount() != motion ? 1 : 0);
  }
  // The slow-down counts down over the first four steps while the stop waits at 12. The stop then
  // falls by one per step and reaches 0 at step 16.
  EXPECT_EQ(slow, (std::vector<unsigned>{3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(stop, (std::vector<unsigned>{12, 12, 12, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
  // The motion plays through the slow-down, stands through the stop.
  EXPECT_EQ(moved, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
  // The attack stands from the first held step for as long as the stop.
  const unsigned f = frame[3];
  EXPECT_EQ(frame, (std::vector<unsigned>{f - 3, f - 2, f - 1, f, f, f, f, f, f, f, f, f, f, f, f, f, f + 1, f + 2}));
}

}  // namespace
}  // namespace fighter3
