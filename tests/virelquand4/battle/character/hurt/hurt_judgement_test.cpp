// The hurt judgement on two fighters: which attack reaches which point, the
// outcome matrix (attack attributes x victim state x input history -> hit,
// guard, just guard, spirit guard, guard break, counter, throw) with its
// damage, chip and guard figures, the reaction written into the stream, the
// effects of each outcome, and that the runtime's generator changes nothing
// of the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/scripted_rand.h"
#include "tests/virelquand4/battle/character/hurt/hurt_fixture.h"

namespace fighter_test {
namespace {

using Victim = std::function<void(CCharacter& victim, CCharacter& attacker)>;
using AttackEdit = std::function<void(AttackShape&)>;
using ParamsEdit = std::function<void(AttackParams&)>;

// Pushes the input words oldest first and makes the newest the step's input.
void Held(CCharacter& c, std::vector<int> words) {
  // Words enter the history oldest first, so the last word is the newest.
  for (int w : words) c.inputs.Push(static_cast<WORD>(w));
  // The previous word is the one just before the newest; for a one-word list it is 0.
  c.previousInputWord = words.size() > 1 ? words[words.size() - 2] : 0;
  c.inputWord = words.back();
}

// Gives beforeCount copies of before followed by n copies of word; Repeated(0x4, 3), for example,
// is ten zeros followed by back held for three steps.
std::vector<int> Repeated(int word, int n, int before = 0, int beforeCount = 10) {
  std::vector<int> out(static_cast<std::size_t>(beforeCount), before);
  out.insert(out.end(), static_cast<std::size_t>(n), word);
  return out;
}

// One matrix case: three edits applied to the attack shape, to the built params and to the
// fighters, then the victim's expected state after Judge().
struct MatrixRow {
  const char* name;
  AttackEdit attack;
  ParamsEdit params;
  Victim victim;
  int outcome;  // the victim's step result, 0 when nothing reached it
  int vitality;
  float guard;
  int counterLevel;
  int currentAction;  // after the judgement
};

// Neutral edits for rows that change only one of the three inputs.
const AttackEdit kPlain = [](AttackShape&) {};
const ParamsEdit kAsBuilt = [](AttackParams&) {};
const Victim kStanding = [](CCharacter&, CCharacter&) {};

// From a fresh pair the victim holds 10000 vitality and 10000 guard; the default level-2,
// 1000-damage attack takes 1000 vitality on a plain hit and 150 guard on a guard. Rows with
// outcome 0 leave the victim in its starting action, and the armour row takes damage while staying
// in action 1.
const MatrixRow kMatrix[] = {
    {"StandingHit", kPlain, kAsBuilt, kStanding, 1, 9000, 10000.0f, 0, 29},
    {"GuardAfterBackHeldLong", kPlain, [](AttackParams& p) { p.chipDamage = 100; },
     [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x4, 10)); }, 3, 9880, 9850.0f, 0, 25},
    {"JustGuardOnAFreshBack", kPlain, [](AttackParams& p) { p.chipDamage = 100; },
     [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x4, 3)); }, 4, 10000, 10000.0f, 0, 28},
    {"JustGuardOnBackHeldSeven", kPlain, kAsBuilt, [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x4, 7)); },
     4, 10000, 10000.0f, 0, 28},
    {"GuardOnBackHeldEight", kPlain, kAsBuilt, [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x4, 8)); }, 3,
     10000, 9850.0f, 0, 25},
    {"GuardOnBackPressedThisStep", kPlain, kAsBuilt,
     [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x4, 1)); }, 3, 10000, 9850.0f, 0, 25},
    {"NoJustGuardWithButton4", kPlain, kAsBuilt, [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x84, 3)); }, 3,
     10000, 9850.0f, 0, 25},
    {"SpiritGuardCostsSpiritNotGuard", kPlain, kAsBuilt,
     [](CCharacter& v, CCharacter&) {
       // A spirit guard leaves both vitality and guard at 10000 and ends in the guarding action
       // 25.
       v.spirit = 1000.0f;
       Held(v, Repeated(0x84, 10));
     },
     5, 10000, 10000.0f, 0, 25},
    {"CrouchingGuardOfALowBlowDrains7000", kPlain, [](AttackParams& p) { p.hitState = 0x10; },
     [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x6, 10)); }, 3, 10000, 3000.0f, 0, 26},
    {"GuardGaugeEmptiedBreaks", kPlain, kAsBuilt,
     [](CCharacter& v, CCharacter&) {
       // A guard of 100 cannot cover the 150 drain, so the guard breaks (outcome 2), the gauge is
       // expected back at 10000, and the victim reacts in action 29 as it would to a hit.
       v.guard = 100.0f;
       Held(v, Repeated(0x4, 10));
     },
     2, 10000, 10000.0f, 0, 29},
    {"ChipNeverKillsAboveHalfGuard", kPlain, [](AttackParams& p) { p.chipDamage = 100; },
     [](CCharacter& v, CCharacter&) {
       // The 100 chip costs this attacker 120 vitality (9880 in GuardAfterBackHeldLong), which
       // would kill at 50; with the gauge above half the victim is held at 1.
       v.vitality = 50;
       Held(v, Repeated(0x4, 10));
     },
     3, 1, 9850.0f, 0, 25},
    {"ChipKillsAtHalfGuard", kPlain, [](AttackParams& p) { p.chipDamage = 100; },
     [](CCharacter& v, CCharacter&) {
       // At exactly half guard the same chip kills: vitality 0, the outcome becomes a hit, and the
       // guard still drains to 4850.
       v.vitality = 50;
       v.guard = 5000.0f;
       Held(v, Repeated(0x4, 10));
     },
     1, 0, 4850.0f, 0, 29},
    {"AttackerOfVariant1ChipsLess", kPlain, [](AttackParams& p) { p.chipDamage = 100; },
     [](CCharacter& v, CCharacter& a) {
       // A variant-1 attacker chips exactly the 100 given, leaving 9900 instead of 9880.
       a.descriptor.variant = 1;
       Held(v, Repeated(0x4, 10));
     },
     3, 9900, 9850.0f, 0, 25},
    {"UnguardableHitsThroughTheGuard", [](AttackShape& s) { s.flags = 0x73; }, kAsBuilt,
     [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x4, 10)); }, 1, 9000, 10000.0f, 0, 29},
    {"CounterOfAChainedAttack", [](AttackShape& s) { s.level = 3; }, kAsBuilt,
     [](CCharacter& v, CCharacter&) {
       // A level-3 attack into action 5 with chain 5 counters at level 3 and costs 1250 rather
       // than 1000.
       v.currentAction = 5;
       v.chain = 5;
     },
     1, 8750, 10000.0f, 3, 29},
    {"WeakChainIsNoCounter", [](AttackShape& s) { s.level = 1; }, kAsBuilt,
     [](CCharacter& v, CCharacter&) {
       // Chain 2 under a level-1 attack gives no counter and plain damage.
       v.currentAction = 5;
       v.chain = 2;
     },
     1, 9000, 10000.0f, 0, 29},
    {"PoweredUpAttackerCounters", [](AttackShape& s) { s.level = 1; }, kAsBuilt,
     [](CCharacter& v, CCharacter& a) {
       // Power-up mode turns chain 3 under a level-1 attack into a level-2 counter.
       v.currentAction = 5;
       v.chain = 3;
       a.powerUpMode = 1;
     },
     1, 8750, 10000.0f, 2, 29},
    {"TrainingCounterSetting", kPlain, kAsBuilt, [](CCharacter& v, CCharacter&) { v.counterSetting = 2; }, 1, 8750,
     10000.0f, 2, 29},
    {"TrainingCounterBeyondItsTableIsHeld", kPlain, kAsBuilt,
     [](CCharacter& v, CCharacter&) { v.counterSetting = 9; }, 1, 8750, 10000.0f, 4, 29},
    {"LowVitalityTakesLess", kPlain, kAsBuilt, [](CCharacter& v, CCharacter&) { v.vitality = 2000; }, 1, 1200,
     10000.0f, 0, 29},
    {"FullDamageIgnoresTheMultipliers", kPlain, kAsBuilt,
     [](CCharacter& v, CCharacter& a) {
       // At 2000 vitality a plain hit costs only 800, but full damage costs the whole 1000.
       v.vitality = 2000;
       a.fullDamage = 1;
     },
     1, 1000, 10000.0f, 0, 29},
    {"StancelessIsNotReached", kPlain, kAsBuilt, [](CCharacter& v, CCharacter&) { v.stance = 0; }, 0, 10000,
     10000.0f, 0, 1},
    {"StancelessIsReachedBy0x800", [](AttackShape& s) { s.flags = 0x803; }, kAsBuilt,
     [](CCharacter& v, CCharacter&) { v.stance = 0; }, 1, 9000, 10000.0f, 0, 29},
    {"AirOnlyAttackMissesTheFloor", [](AttackShape& s) { s.flags = 0x2; }, kAsBuilt, kStanding, 0, 10000, 10000.0f,
     0, 1},
    {"ReelingIsReachedOnlyWith0x4", kPlain, kAsBuilt, [](CCharacter& v, CCharacter&) { v.actionFlags = 0x11; }, 0,
     10000, 10000.0f, 0, 1},
    {"ReelingReachedWith0x4", [](AttackShape& s) { s.flags = 0x7; }, kAsBuilt,
     [](CCharacter& v, CCharacter&) { v.actionFlags = 0x11; }, 1, 9000, 10000.0f, 0, 29},
    {"ArmourHolds", kPlain, kAsBuilt, [](CCharacter& v, CCharacter&) { v.stance = 0x23; }, 1, 9000, 10000.0f, 0, 1},
    {"ArmourGivesWayToLevel5", [](AttackShape& s) { s.level = 5; }, kAsBuilt,
     [](CCharacter& v, CCharacter&) { v.stance = 0x23; }, 1, 9000, 10000.0f, 0, 29},
    {"ThrowOfTheCore", [](AttackShape& s) { s.flags = 0x79; }, kAsBuilt, kStanding, 1, 9000, 10000.0f, 0, 29},
    {"ThrowNeverReachesAGuardingVictim", [](AttackShape& s) { s.flags = 0x79; }, kAsBuilt,
     [](CCharacter& v, CCharacter&) { v.currentAction = 26; }, 0, 10000, 10000.0f, 0, 26},
    {"ThrowNeverReachesAnEvadingVictim", [](AttackShape& s) { s.flags = 0x79; }, kAsBuilt,
     [](CCharacter& v, CCharacter&) { v.evadeCounter = 3; }, 0, 10000, 10000.0f, 0, 1},
};

TEST_F(HurtTest, OutcomeMatrix) {
  for (const MatrixRow& row : kMatrix) {
    SCOPED_TRACE(row.name);
    // Each row needs a fresh pair, or the gauges and counters of the row before would carry over.
    FreshPair();
    row.victim(fighter_, opponent_);
    AttackShape shape;
    row.attack(shape);
    AttackParams p = Block(shape);
    // Edited after Block, because fields such as chipDamage and hitState are not words of the
    // block.
    row.params(p);
    CAttack* attack = Throw(p);
    ASSERT_NE(attack, nullptr);

    ASSERT_EQ(Judge(), S_OK);
    EXPECT_EQ(fighter_.stepResult, row.outcome);
    EXPECT_EQ(attack->hitMark, row.outcome);
    EXPECT_EQ(fighter_.vitality, row.vitality);
    EXPECT_FLOAT_EQ(fighter_.guard, row.guard);
    EXPECT_EQ(fighter_.counterLevel, row.counterLevel);
    EXPECT_EQ(fighter_.currentAction, row.currentAction);
    // The attacker learns what its attack did.
    const int attackResult = row.outcome == 0 ? 0 : (row.outcome == 1 ? 2 : 1);
    EXPECT_EQ(opponent_.attackResult, attackResult);
  }
}

// Stance 0x7 in action 50 is a guard posture: it guards without input and without leaving its
// action.
TEST_F(HurtTest, GuardPostureGuardsWithoutAReaction) {
  fighter_.stance = 0x7;
  fighter_.currentAction = 50;
  CAttack* attack = Throw(Block(AttackShape{}));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(attack->hitMark, 3);
  EXPECT_EQ(fighter_.stepResult, 0);  // the posture keeps no step result
  EXPECT_EQ(fighter_.currentAction, 50);
  EXPECT_FLOAT_EQ(fighter_.guard, 9700.0f);  // twice the guard damage
  // 14 steps, the level-2 hit stop.
  EXPECT_EQ(fighter_.pauseCounter, 14);
  EXPECT_EQ(fighter_.updateEnabled, 0);
  EXPECT_EQ(opponent_.attackResult, 1);
  EXPECT_EQ(CountAdded(147, kSystem), 1);

  // A posture whose gauge runs out breaks and reacts.
  fighter_.guard = 200.0f;
  Throw(Block(AttackShape{}));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.stepResult, 2);
  EXPECT_FLOAT_EQ(fighter_.guard, 10000.0f);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerGuardBreak], 120);
  EXPECT_EQ(fighter_.currentAction, 29);
}

TEST_F(HurtTest, HitBookkeeping) {
  AttackShape shape;
  shape.flags = 0x7;
  shape.level = 3;
  shape.damage = 800;
  AttackParams p = Block(shape);
  p.hitState = 0x1;
  p.slowDown = 0.25f;
  p.firstHitSlowDown = 0.25f;
  Throw(p);
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.comboCount, 1);
  EXPECT_EQ(fighter_.comboDamage, 800);
  EXPECT_EQ(fighter_.comboDamage2, 800);
  EXPECT_EQ(fighter_.damageTaken, 800);
  EXPECT_EQ(fighter_.stats.comboCount, 1);
  EXPECT_EQ(fighter_.stats.bestComboDamage, 800);
  EXPECT_EQ(fighter_.stepTimers[CCharacter::kTimerRegenerationBlock], 120);
  EXPECT_EQ(fighter_.hitState, 0x1);
  // Slow-down: 1.0 - (0.25 + 0.25 for the first hit) x 1.0; motion factor 1.0 - 0.1.
  EXPECT_FLOAT_EQ(fighter_.slowdown, 0.5f);
  EXPECT_FLOAT_EQ(fighter_.motionFactor, 0.9f);
  EXPECT_FLOAT_EQ(fighter_.slowdownCopy, 1.0f);
  EXPECT_FLOAT_EQ(fighter_.power, 5100.0f);  // level 3 gives the victim 100
  EXPECT_FLOAT_EQ(fighter_.heat, 2500.0f);   // not above 2500: no heat change

  // The second hit of the combo, while the victim reels: dealt with the slow-down.
  Throw(p);
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.comboCount, 2);
  EXPECT_EQ(fighter_.comboDamage, 800 + 400);
  EXPECT_EQ(fighter_.vitality, 10000 - 800 - 400);
  EXPECT_EQ(fighter_.stats.bestComboCount, 2);
  EXPECT_FLOAT_EQ(fighter_.slowdownCopy, 0.5f);
  EXPECT_FLOAT_EQ(fighter_.slowdown, 0.375f);  // the first-hit slow-down only once
}

// The hurt tables have six levels, the attack block allows up to ten: a
// level of 6 to 10 hurts as level 5 does, never past the tables' end.
class HurtLevelTest : public HurtTest, public ::testing::WithParamInterface<int> {};

// Every level from 5 to 10 costs the full 800 and gives the same power and motion changes, because
// levels above 5 are cut to 5.
TEST_P(HurtLevelTest, LevelsAboveFiveHurtAsFive) {
  AttackShape shape;
  shape.flags = 0x7;
  shape.level = GetParam();
  shape.damage = 800;
  AttackParams p = Block(shape);
  p.hitState = 0x1;
  Throw(p);
  // Power is read after Throw, so the difference measures only the judgement.
  const float power = fighter_.power;
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.vitality, 10000 - 800);
  EXPECT_FLOAT_EQ(fighter_.power - power, 167.0f);  // level 5's power gain
  EXPECT_FLOAT_EQ(fighter_.motionFactor, 0.7f);     // level 5's motion factor drop
}

INSTANTIATE_TEST_SUITE_P(FiveToTen, HurtLevelTest, ::testing::Values(5, 6, 8, 10));

TEST_F(HurtTest, StaggerQueuesAStunStep) {
  AttackParams p = Block(AttackShape{});
  p.hitState = 0x4;
  Throw(p);
  ASSERT_EQ(Judge(), S_OK);
  const std::vector<std::int16_t> words = Script();
  EXPECT_NE(std::find(words.begin(), words.end(), std::int16_t{28}), words.end());
  EXPECT_FLOAT_EQ(fighter_.motionFactor, 0.5f);  // 1.0 - 0.1, then - 0.4

  // 0x8 floors the fighter at once: stun 4, no stance.
  FreshPair();
  p.hitState = 0x8;
  Throw(p);
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.stunCounter, 4);
  EXPECT_EQ(fighter_.hitState, 3);
  EXPECT_EQ(fighter_.stance, 0);
}

TEST_F(HurtTest, ReactionScriptInTheStream) {
  Throw(Block(AttackShape{}));
  ASSERT_EQ(Judge(), S_OK);
  // The attacker stands straight ahead: the knock-back goes straight back.
  const std::vector<std::int16_t> expected = {100, 23, 46, 20, 14, 9,  31, 0, 24, 18, 10, 17,
                                              11,  57, 15, 55, 29, 12, 1,  20, 0, 2,  1,  9999};
  EXPECT_EQ(Script(), expected);
  // The reaction motion is looked up by name, so this holds for any motion table that has "du".
  EXPECT_EQ(fighter_.currentMotion, fighter_.FindMotion("du"));
  EXPECT_EQ(fighter_.pauseCounter, 1);
  EXPECT_EQ(fighter_.prePauseDelay, 5);
  EXPECT_EQ(fighter_.actionFlags, 0x11u);
  EXPECT_EQ(fighter_.recovery1, 17);
  EXPECT_EQ(fighter_.points[1].hit, 1);
  EXPECT_EQ(fighter_.stance, 3);

  // The script runs: the pause, then the reaction to its end in action 1.
  for (int i = 0; i < 60 && fighter_.currentAction != 1; ++i)
    ASSERT_EQ(fighter_.ProcessAction(&context_, &opponent_), S_OK);
  EXPECT_EQ(fighter_.currentAction, 1);
  // While it ran, the script met no word counted by Unknown().
  EXPECT_EQ(Unknown().count, 0);
}

TEST_F(HurtTest, ThrowRunsTheVictimScript) {
  AttackShape shape;
  shape.flags = 0x79;
  CAttack* attack = Throw(Block(shape));
  // The list's first word, 3, counts the words after it; only 27, 5, 99 appear in the stream,
  // between the throw's own opening 100, 23 and its ending.
  const std::vector<std::int16_t> victimScript = {3, 27, 5, 99};
  ASSERT_EQ(attacks_[1].SetWordList(attack->key, victimScript.data(), 4), S_OK);
  opponent_.stance = 3;
  fighter_.weapons.resize(1);
  fighter_.weapons[0].baseAlpha = 1.0f;
  ASSERT_EQ(Judge(), S_OK);
  const std::vector<std::int16_t> expected = {100, 23, 27, 5, 99, 100, 23, 2, 1, 9999};
  EXPECT_EQ(Script(), expected);
  EXPECT_EQ(fighter_.actionFlags, 0x30u);
  EXPECT_EQ(fighter_.currentAction, 29);
  EXPECT_EQ(fighter_.hitState, 3);
  EXPECT_EQ(fighter_.throwLink[0], -1);
  EXPECT_EQ(fighter_.throwLink[1], 1);
  EXPECT_EQ(opponent_.stance, 0);  // word 26 of a throw
  EXPECT_FLOAT_EQ(fighter_.weapons[0].alphaSpeed, 0.2f);
  EXPECT_FLOAT_EQ(attack->params.radius, 0.0f);  // no second grab this step
}

// The longest list a script can give (499 words) and the throw's own seven
// words do not fit the 500-word stream: the list is cut so that the throw's
// ending is kept.
TEST_F(HurtTest, ThrowOfTheLongestListKeepsItsEnding) {
  // A count of 499 followed by 499 copies of 99; the stream keeps 500 − 7 = 493 of them, so six
  // words of the list are dropped.
  AttackShape shape;
  shape.flags = 0x79;
  CAttack* attack = Throw(Block(shape));
  std::vector<std::int16_t> list(500, 99);
  list[0] = 499;
  ASSERT_EQ(attacks_[1].SetWordList(attack->key, list.data(), 500), S_OK);
  ASSERT_EQ(Judge(), S_OK);
  // The stream is full: its write index has come round to the start.
  EXPECT_EQ(fighter_.stream.WriteIndex(), 0);
  std::vector<std::int16_t> script;
  for (int i = 0; i < CActionStream::kLength; ++i) script.push_back(static_cast<std::int16_t>(fighter_.stream.Word(i)));
  EXPECT_EQ(script[0], 100);
  EXPECT_EQ(std::count(script.begin(), script.end(), 99), CActionStream::kLength - 7);
  const std::vector<std::int16_t> ending(script.end() - 5, script.end());
  EXPECT_EQ(ending, (std::vector<std::int16_t>{100, 23, 2, 1, 9999}));
}

// The root's radius of 3 at the feet puts an attack at (0, 0, −1) within its reach.
TEST_F(HurtTest, ThrowReachesOnlyTheCorePoints) {
  AttackShape shape;
  shape.flags = 0x79;
  fighter_.points[3].radius = 3.0f;  // the root, at the feet
  Throw(Block(shape), D3DXVECTOR3(0, 0, -1));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.stepResult, 0);
  // An ordinary attack there reaches the root.
  Throw(Block(AttackShape{}), D3DXVECTOR3(0, 0, -1));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.stepResult, 1);
  EXPECT_EQ(fighter_.points[3].hit, 1);
}

// Both attacks are guarded from the same held back, each draining 150 from the gauge.
TEST_F(HurtTest, SecondAttackOfAStepStartsFromTheFirstResult) {
  Held(fighter_, Repeated(0x4, 10));
  CAttack* first = Throw(Block(AttackShape{}));
  CAttack* second = Throw(Block(AttackShape{}));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(first->hitMark, 3);
  EXPECT_EQ(second->hitMark, 3);
  EXPECT_EQ(fighter_.stepResult, 3);
  EXPECT_FLOAT_EQ(fighter_.guard, 10000.0f - 150.0f - 150.0f);
}

TEST_F(HurtTest, EffectsOfEachOutcome) {
  struct Row {
    const char* name;
    Victim victim;
    int effectFlags;
    std::vector<std::pair<int, int>> effects;  // (number, manager)
  };
  const std::vector<Row> rows = {
      {"Hit", kStanding, 0, {{116, kSystem}}},
      {"Guard", [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x4, 10)); }, 0x8 | 0x10 | 0x4,
       {{147, kSystem}, {172, kSystem}, {179, kSystem}, {171, kSystem}}},
      {"JustGuardSpikes", [](CCharacter& v, CCharacter&) { Held(v, Repeated(0x4, 3)); }, 0x2,
       {{148, kSystem}, {170, kSystem}, {170, kSystem}, {170, kSystem}, {170, kSystem}, {170, kSystem}}},
      {"SpiritGuardWithoutSpikesShowsTheFlash",
       [](CCharacter& v, CCharacter&) {
         v.headerWord7 = 0;
         v.spirit = 100.0f;
         Held(v, Repeated(0x84, 10));
       },
       0x2, {{149, kSystem}, {171, kSystem}}},
      {"GuardBreak",
       [](CCharacter& v, CCharacter&) {
         v.guard = 10.0f;
         Held(v, Repeated(0x4, 10));
       },
       0, {{129, kSystem}}},
      {"Counter",
       [](CCharacter& v, CCharacter&) { v.counterSetting = 3; }, 0,
       {{116, kSystem}, {505, kBackground}, {503, kBackground}, {138, kSystem}}},
      {"AirGuardFailure",
       [](CCharacter& v, CCharacter&) {
         v.position.y = 0.0f;
         v.actionFlags = 0x5;
         Held(v, Repeated(0x4, 10));
       },
       0, {{116, kSystem}, {506, kBackground}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FreshPair();
    row.victim(fighter_, opponent_);
    AttackShape shape;
    shape.effectFlags = row.effectFlags;
    // The airborne flag in 0x5 makes the floor-level victim count as in the air, and 0x41 refuses
    // its guard, so the hit comes with the air-guard failure effect.
    shape.flags = row.name == std::string("AirGuardFailure") ? 0x41 : 0x3;
    Throw(Block(shape));
    // Cleared after Throw, so only the judgement's effects are compared.
    Added().clear();
    ASSERT_EQ(Judge(), S_OK);
    std::vector<std::pair<int, int>> seen;
    for (const AddedEffect& e : Added()) {
      if (e.number == 184) continue;  // dust of a fall, not of the outcome
      int manager = -1;
      // The manager is recorded as its index among Env(0) to Env(3), or −1 if none matches.
      for (int m = 0; m < 4; ++m)
        if (e.manager == Env(m)) manager = m;
      seen.push_back({e.number, manager});
    }
    EXPECT_EQ(seen, row.effects);
  }
}

TEST_F(HurtTest, GuardFlashShowsTheGaugeAndTheLevel) {
  Held(fighter_, Repeated(0x4, 10));
  fighter_.guard = 6500.0f;
  Throw(Block(AttackShape{}));
  ASSERT_EQ(Judge(), S_OK);
  const AddedEffect* flash = FindAdded(147);
  ASSERT_NE(flash, nullptr);
  // 6500 − 150 leaves 6350, shown as 63.
  EXPECT_EQ(flash->n, 63);  // the gauge after the guard, one hundredth
  EXPECT_FLOAT_EQ(flash->x, 2.0f);
  EXPECT_EQ(flash->position, &fighter_.points[1].world);
  EXPECT_EQ(fighter_.colourState & 0x1, 0x1u);
}

TEST_F(HurtTest, ComputerGuardDrawsFromTheTable) {
  // Level 3: defends (0 < 150), no spirit gauge, no just guard (99 + 50 >= 135).
  vq::test::RandomTable table({0, 0, 99, 0, 0});
  fighter_.controlType = 1;
  fighter_.computerLevel = 3;
  Throw(Block(AttackShape{}));
  Throw(Block(AttackShape{}));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.stepResult, 3);
  // Only the first attack of the step decides; the second draws nothing.
  EXPECT_EQ(table.Position(), 2u);
}

// A level-4 attack with counter setting 3 is expected to shake the followed camera and to clear
// the victim's follow.
TEST_F(HurtTest, ScreenShakesWithAStaggeringHit) {
  AttackShape shape;
  shape.level = 4;
  fighter_.cameraFollow = 1;
  cameras_[0].followFlag = 1;
  cameras_[1].followFlag = 1;
  fighter_.counterSetting = 3;
  Throw(Block(shape));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_FLOAT_EQ(cameras_[0].shakeAmplitude, 2.0f);
  EXPECT_EQ(cameras_[0].shakeSteps, 200u);
  EXPECT_FLOAT_EQ(cameras_[0].pushStrength, 20.0f);
  EXPECT_EQ(cameras_[0].pushSteps, 400u);
  EXPECT_EQ(fighter_.cameraFollow, 0);
  EXPECT_EQ(cameras_[0].followFlag, 0);
  EXPECT_EQ(cameras_[1].followFlag, 1);  // the script's camera is left to the scripts
}

TEST_F(HurtTest, GuardGaugeRecoversBetweenHits) {
  fighter_.guard = 5000.0f;
  // No attack is thrown: the judgement only lets the gauge recover, 15 at normal heat.
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_FLOAT_EQ(fighter_.guard, 5015.0f);
  fighter_.heat = 4600.0f;
  // At heat 4600 the recovery is 3.75.
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_FLOAT_EQ(fighter_.guard, 5018.75f);
  fighter_.currentAction = 25;  // guarding
  // Action 25 is guarding, so the gauge does not recover.
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_FLOAT_EQ(fighter_.guard, 5018.75f);
  fighter_.inputWord = 0x24;
  // The judgement also keeps the step's input as the previous word.
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(fighter_.previousInputWord, 0x24);
}

// The gameplay state of both fighters: what the runtime's generator must never move.
std::vector<float> Gameplay(const CCharacter& c) {
  std::vector<float> s = {static_cast<float>(c.vitality), c.guard, c.spirit, c.power, c.heat,
                          static_cast<float>(c.comboCount), static_cast<float>(c.comboDamage),
                          static_cast<float>(c.comboDamage2), static_cast<float>(c.stepResult),
                          static_cast<float>(c.currentAction), static_cast<float>(c.actionFlags),
                          static_cast<float>(c.stance), static_cast<float>(c.hitState),
                          static_cast<float>(c.stunCounter), static_cast<float>(c.pauseCounter),
                          static_cast<float>(c.prePauseDelay), static_cast<float>(c.recovery1),
                          static_cast<float>(c.recovery2), static_cast<float>(c.cancelState), c.slowdown,
                          c.motionFactor, c.velocity.x, c.velocity.y, c.velocity.z, c.position.x, c.position.y,
                          c.position.z, c.rotation.y};
  // The written words of the stream and its read index are counted as gameplay too.
  for (int i = 0; i < c.stream.WriteIndex(); ++i) s.push_back(c.stream.Word(i));
  s.push_back(static_cast<float>(c.stream.ReadIndex()));
  return s;
}

// Two runs differ only in the seed of the runtime's generator, while the decisions draw from the
// same RandomTable; equal snapshots of both fighters show the seed changes nothing.
TEST_F(HurtTest, RuntimeGeneratorChangesNoGameplay) {
  std::vector<float> runs[2];
  for (int run = 0; run < 2; ++run) {
    FreshPair();
    vq::SRand(run == 0 ? 1u : 987654u);
    vq::test::RandomTable table({0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    fighter_.controlType = 1;
    fighter_.computerLevel = 2;
    for (int step = 0; step < 40; ++step) {
      // Every tenth step a new attack comes in, at levels 1 to 4 in turn, with effect flags that
      // add effects.
      if (step % 10 == 0) {
        AttackShape shape;
        shape.level = 1 + step / 10;
        shape.effectFlags = 0x8 | 0x2;
        Throw(Block(shape));
      }
      ASSERT_EQ(fighter_.ProcessAction(&context_, &opponent_), S_OK);
      ASSERT_EQ(opponent_.ProcessAction(&context_, &fighter_), S_OK);
      ASSERT_EQ(attacks_[1].Update(), S_OK);
      ASSERT_EQ(Judge(), S_OK);
    }
    runs[run] = Gameplay(fighter_);
    const std::vector<float> attacker = Gameplay(opponent_);
    runs[run].insert(runs[run].end(), attacker.begin(), attacker.end());
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace fighter_test
