// The hurt judgement: one table of outcomes (the attack's kind, the victim's
// position and state against the reaction, life, guard value, gauges and
// sounds), then the rules the table does not show: the effects and camera of
// each outcome, two hits in one frame, throws, juggles, voices, refusals and
// the clamped levels.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/random_table.h"
#include "tests/support/scripted_rand.h"
#include "tests/virelquand/battle/character/hurt/hurt_fixture.h"

namespace fighter3 {
namespace {

using Prep = std::function<void(CCharacter& victim, CCharacter& attacker)>;
using Shape = std::function<void(AttackParams&)>;
using Extra = std::function<void(const CCharacter& victim, const CCharacter& attacker)>;

// One row of the outcome table: it readies the victim and shapes the blow, then names what the
// judgement must leave behind. All fields after sounds have defaults, so a short row ends at the
// sound set.
struct Outcome {
  const char* name;
  Prep prep;
  Shape blow;
  // Compared with the attack's hitFlag and, when nonzero, with the victim's forcedHitState. The
  // rows use 1 for a hit, 2 for a guard break, 3 for a guard or armour, 4 for a parry and 5 for a
  // gauge guard.
  int told;  // the hit value the attack records (0: untouched)
  // The victim's action after the judgement: 21 reeling, 17 guarding on the ground, 19 guarding in
  // the air, 20 parrying; it stays 1 or 70 when the reaction is not taken.
  int action;
  int life;
  int guard;
  int gaugeB;
  float gaugeP;
  std::set<int> sounds;
  // Further checks on this row's fighters, run after the common ones.
  Extra extra = nullptr;
  bool close = true;            // the blow rides on a point, else a projectile
  std::vector<WORD> rolls = {};  // the random table's draws
};

// The victim's held input. The rows read 0x4 as back, 0x6 as crouching back and 0x84 as back with
// button 4.
Prep Input(int last) {
  return [=](CCharacter& v, CCharacter&) { v.lastInput = last; };
}
// Lifts the victim 30 up and makes airborne its only attribute, so any other attribute bit is
// dropped.
Prep Air(int last = 0) {
  return [=](CCharacter& v, CCharacter&) {
    v.position.y = 30.0f;
    v.attributes = kAttrAirborne;
    v.lastInput = last;
  };
}
Shape Kind(int kind) {
  return [=](AttackParams& p) { p.kind = kind; };
}
Shape Level(int code) {
  return [=](AttackParams& p) { p.level = code; };
}
// Runs a and then b, so where both set the same field, b's value wins.
Prep Both(Prep a, Prep b) {
  return [=](CCharacter& v, CCharacter& o) {
    a(v, o);
    b(v, o);
  };
}

// Each row starts from the fixture's defaults: guard value 8000, gauge B 1000, full life, standing
// in action 1, and the level-3 blow of 1000 damage.
std::vector<Outcome> Outcomes() {
  // Both the starting life and the guard value a guard break restores.
  const int full = 10000;
  return {
      // name, victim, blow, told, action, life, guard, gauge B, gauge P, sounds
      {"standing, no input: hit", nullptr, nullptr, 1, 21, 9000, 8015, 1000, 100.0f, {kBlowSound},
       [](const CCharacter& v, const CCharacter&) {
         // The same row expects life 9000, which is 10000 less the blow's 1000 damage, unprorated
         // on the first hit.
         EXPECT_EQ(v.comboHits, 1);
         // 1 - 0.06 = 0.94, the blow's hitProration taken off the scale for the next hit.
         EXPECT_FLOAT_EQ(v.comboScale, 0.94f) << "the blow's proration";
         EXPECT_FLOAT_EQ(v.gaugeScale, 0.9f);
         EXPECT_EQ(v.regenPause, 120);
         EXPECT_EQ(v.damageReceived, 1000);
         EXPECT_EQ(v.attributes & kAttrInCombo, kAttrInCombo);
       }},
      {"standing back: guard (close blow)", Input(0x4), nullptr, 3, 17, full, 7000, 1000, 0.0f, {20}},
      {"standing back: guard (projectile wears 0.3)", Input(0x4), nullptr, 3, 17, full, 7700, 1000, 0.0f, {20},
       nullptr, false},
      {"chip damage through the guard", Both(Input(0x4), [](CCharacter& v, CCharacter&) { v.guardValue = full; }),
       [](AttackParams& p) { p.chipDamage = 100; }, 3, 17, 9880, 9000, 1000, 0.0f, {20, 25}},
      {"chip damage leaves 1 while the guard holds",
       Both(Input(0x4),
            [](CCharacter& v, CCharacter&) {
              // A full guard value lets the chip take the life down to 1 but no further.
              v.guardValue = full;
              v.life = 50;
            }),
       [](AttackParams& p) { p.chipDamage = 100; }, 3, 17, 1, 9000, 1000, 0.0f, {20, 25}},
      {"chip damage at 0 life leaves 1 (kept)",
       Both(Input(0x4),
            [](CCharacter& v, CCharacter&) {
              v.guardValue = full;
              v.life = 0;
            }),
       [](AttackParams& p) { p.chipDamage = 100; }, 3, 17, 1, 9000, 1000, 0.0f, {20, 25}},
      {"chip damage kills below guard 5001",
       Both(Input(0x4),
            [](CCharacter& v, CCharacter&) {
              // At 5000, the guard value is below the 5001 the row's name gives, so the chip ends
              // the fight as a hit with 0 life.
              v.guardValue = 5000;
              v.life = 50;
            }),
       [](AttackParams& p) { p.chipDamage = 100; }, 1, 21, 0, 4015, 1000, 0.0f, {25, kBlowSound},
       [](const CCharacter& v, const CCharacter&) {
         // Both low bits of the reaction are set, and the victim lifts without vertical speed.
         EXPECT_EQ(v.hitReaction & 3u, 3u);
         EXPECT_FLOAT_EQ(v.velocity.y, 0.0f);
         EXPECT_EQ(v.attributes & kAttrAirborne, kAttrAirborne) << "the last hit lifts";
       }},
      {"standing back against an overhead: hit", Input(0x4), Kind(3), 1, 21, 9000, 8015, 1000, 100.0f, {kBlowSound}},
      {"crouching back against an overhead: guard", Input(0x6), Kind(3), 3, 17, full, 7000, 1000, 0.0f, {20}},
      {"crouching back against a low: hit", Input(0x6), Kind(2), 1, 21, 9000, 8015, 1000, 100.0f, {kBlowSound}},
      {"back and button 4: gauge guard", Input(0x84), nullptr, 5, 17, full, 8000, 440, 0.0f, {21}},
      {"parry: back tapped", [](CCharacter& v, CCharacter&) {
         // Back pushed into the input history three times while lastInput stays 0: a tap, not a
         // hold.
         for (int i = 0; i < 3; ++i) v.inputs.Push(0x4);
         v.previousInput = 0x4;
       },
       nullptr, 4, 20, full, 8015, 1000, 0.0f, {22}},
      {"practice parry of an overhead with guard-all",
       [](CCharacter& v, CCharacter&) {
         // Guard mode 3 with guard-all parries even an overhead with no input at all.
         v.guardMode = 3;
         v.guardAll = 1;
       },
       Kind(3), 4, 20, full, 8015, 1000, 0.0f, {22}},
      {"kind 10 cannot be guarded", Input(0x4), Kind(10), 1, 21, 9000, 8015, 1000, 100.0f, {kBlowSound}},
      {"no guard value left: hit", Both(Input(0x4), [](CCharacter& v, CCharacter&) { v.guardValue = 0; }), nullptr, 1,
       21, 9000, 15, 1000, 100.0f, {kBlowSound}},
      {"guard worn through: guard break", Both(Input(0x4), [](CCharacter& v, CCharacter&) { v.guardValue = 200; }),
       nullptr, 2, 21, full, full, 1000, 0.0f, {23},
       [](const CCharacter& v, const CCharacter&) { EXPECT_EQ(v.guardBreakDisplay, 120); }},
      {"computer guards on a low roll", [](CCharacter& v, CCharacter&) { v.controlMode = 1; }, nullptr, 3, 17, full,
       7000, 1000, 0.0f, {20}, nullptr, true, {10, 99, 99}},
      {"computer takes it on a high roll", [](CCharacter& v, CCharacter&) { v.controlMode = 1; }, nullptr, 1, 21, 9000,
       8015, 1000, 100.0f, {kBlowSound}, nullptr, true, {60}},
      {"in the air against others: guard", Air(0x4), nullptr, 3, 19, full, 7000, 1000, 0.0f, {20}},
      {"in the air, back against kind 7: counter hit", Air(0x4), Kind(7), 1, 21, 8700, 8015, 1000, 100.0f,
       {kBlowSound},
       [](const CCharacter& v, const CCharacter&) {
         // Life 8700 means 1300 was taken, against the 1000 a standing hit takes.
         EXPECT_EQ(v.blockA, 90);
         EXPECT_EQ(v.gaugeBlock, 120);
       }},
      {"in an attack's action: hit", Both(Input(0x4), [](CCharacter& v, CCharacter&) { v.action = 70; }), nullptr, 1,
       21, 9000, 8015, 1000, 100.0f, {kBlowSound}},
      {"armour wears the guard value", [](CCharacter& v, CCharacter&) {
         // Mask 7 during an attack's action is armour: the blow wears 2000 off the guard value
         // (8000 to 6000), twice the 1000 a plain guard loses, and action 70 keeps running.
         v.hurtMask = 7;
         v.action = 70;
       },
       nullptr, 3, 70, full, 6000, 1000, 0.0f, {20},
       [](const CCharacter& v, const CCharacter&) {
         // The armour's hit stop of 16 frames, with the animation frozen meanwhile.
         EXPECT_EQ(v.stopCounter, 16u);
         EXPECT_EQ(v.animate, 0);
         EXPECT_EQ(v.forcedHitState, 3);
         EXPECT_EQ(v.hurtMask, 7) << "a finished armour blow leaves the mask";
       }},
      {"armour broken", [](CCharacter& v, CCharacter&) {
         v.hurtMask = 7;
         v.action = 70;
         v.guardValue = 1500;
       },
       nullptr, 2, 21, full, full, 1000, 0.0f, {20, 23}},
      {"absorbing armour takes the damage without a reaction", [](CCharacter& v, CCharacter&) {
         // Bit 0x20 on the mask makes the armour absorb the damage. The check below expects the
         // bit gone afterwards, leaving 3.
         v.hurtMask = 3 | 0x20;
         v.action = 70;
       },
       nullptr, 1, 70, 9000, 8000, 1000, 100.0f, {kBlowSound},
       [](const CCharacter& v, const CCharacter&) {
         // 11 frames of stop here, against 16 for the wearing armour above.
         EXPECT_EQ(v.stopCounter, 11u);
         EXPECT_EQ(v.statusFlags & 0x4u, 0x4u);
         EXPECT_EQ(v.hurtMask, 3);
       }},
      {"kind 13 never hurts", nullptr, Kind(13), 0, 1, full, 8015, 1000, 0.0f, {}},
      {"kind 0 never hurts", nullptr, Kind(0), 0, 1, full, 8015, 1000, 0.0f, {}},
      {"hurt mask 0: kind 1 misses", [](CCharacter& v, CCharacter&) { v.hurtMask = 0; }, nullptr, 0, 1, full, 8015,
       1000, 0.0f, {}},
      {"hurt mask 0: kind 11 hits", [](CCharacter& v, CCharacter&) { v.hurtMask = 0; }, Kind(11), 1, 21, 9000, 8015,
       1000, 100.0f, {kBlowSound}},
      {"a grab on the ground", nullptr, Kind(4), 1, 21, 9000, 8015, 1000, 100.0f, {kBlowSound}},
      {"a grab misses in the air", Air(), Kind(4), 0, 1, full, 8015, 1000, 0.0f, {}},
      {"a grab misses a guarding fighter", [](CCharacter& v, CCharacter&) { v.action = 17; }, Kind(5), 0, 17, full,
       8000, 1000, 0.0f, {}},
      {"a grab misses while invulnerable", [](CCharacter& v, CCharacter&) { v.invulnerable = 5; }, Kind(4), 0, 1,
       full, 8015, 1000, 0.0f, {}},
      {"an air grab misses on the ground", nullptr, Kind(8), 0, 1, full, 8015, 1000, 0.0f, {}},
      {"an air grab in the air", Air(), Kind(12), 1, 21, 9000, 8015, 1000, 100.0f, {kBlowSound}},
      {"kind 6 misses in the air", Air(), Kind(6), 0, 1, full, 8015, 1000, 0.0f, {}},
      // Level codes outside the tables count as their nearest level.
      {"a level code of 99 is level 5: guard wear 4000", Input(0x4), Level(99), 3, 17, full, 4000, 1000, 0.0f, {20}},
      {"a negative level code is level 0: no gauge P, no combo count", nullptr, Level(-3), 1, 21, 9000, 8015, 1000,
       0.0f, {kBlowSound}, [](const CCharacter& v, const CCharacter&) { EXPECT_EQ(v.comboHits, 0); }},
      {"armour against a level code of 99 wears level 5's 8000",
       [](CCharacter& v, CCharacter&) {
         // Level code 99 counts as level 5, whose armour wear of 8000 takes 9000 down to 1000.
         v.hurtMask = 7;
         v.guardValue = 9000;
       },
       Level(99), 3, 1, full, 1000, 1000, 0.0f, {20},
       [](const CCharacter& v, const CCharacter&) { EXPECT_EQ(v.stopCounter, 20u); }},
      {"kinds 4 to 12 miss while the attacker combos", [](CCharacter&, CCharacter& a) { a.attributes = kAttrInCombo; },
       Kind(9), 0, 1, full, 8015, 1000, 0.0f, {}},
  };
}

// Runs every row on fresh fighters. The only random draw outside the table is the voice chance,
// scripted at 99, which gives no voice; that is why every row expects silence in the voices.
TEST_F(HurtTest, OutcomeMatrix) {
  ServeAll();
  // 99 is above the voice chance, which the voice test puts below 40.
  vq::test::ScriptedRand noVoice({99});
  for (const Outcome& o : Outcomes()) {
    SCOPED_TRACE(o.name);
    Fighters();
    // The row's own draws go between a leading 0 and a trailing 0.
    std::vector<WORD> values = {0};
    values.insert(values.end(), o.rolls.begin(), o.rolls.end());
    values.push_back(0);
    vq::test::RandomTable table(values);
    // The victim is readied before the blow is added, so the attack starts against the state it is
    // judged by.
    if (o.prep) o.prep(V(), A());
    AttackParams p = Blow();
    if (o.blow) o.blow(p);
    // AttackParams holds its word list by unique_ptr, so it is moved into AddBlow rather than
    // copied.
    CAttack* blow = AddBlow(std::move(p), o.close);
    ASSERT_NE(blow, nullptr);
    ASSERT_EQ(Judge(), S_OK);
    // hitFlag is what the judgement tells the attack; 0 means the blow never touched.
    EXPECT_EQ(blow->hitFlag, o.told);
    EXPECT_EQ(V().action, o.action);
    EXPECT_EQ(V().life, o.life);
    EXPECT_EQ(V().guardValue, o.guard);
    EXPECT_EQ(V().gaugeB, o.gaugeB);
    EXPECT_FLOAT_EQ(V().gaugeP, o.gaugeP);
    EXPECT_EQ(SoundsPlaying(), o.sounds);
    EXPECT_TRUE(VoicesPlaying().empty());
    // Every outcome that touches forces its state on the victim and switches its gravity on.
    if (o.told != 0) {
      EXPECT_EQ(V().forcedHitState, o.told);
      EXPECT_EQ(V().gravitySwitch, 1);
    }
    if (o.extra) o.extra(V(), A());
  }
  // No row may show a message on the log.
  EXPECT_TRUE(log_.Shown().empty());
}

// Collects the system and background effects of each outcome in the order they are added, then
// checks the guard spark's parameters.
TEST_F(HurtTest, EffectsAndCameraOfEachOutcome) {
  ServeAll();
  vq::test::ScriptedRand noVoice({99});
  // The level field holds a level code, 10 plus the level: 12 is level 2 and 15 is level 5.
  struct Case {
    const char* name;
    Prep prep;
    int level;
    std::vector<int> system;      // on the system effects, in order
    std::vector<int> background;  // on the background effects
  };
  const Case cases[] = {
      {"hit level 3", nullptr, 13, {111}, {}},
      {"hit level 4: the orange flash", nullptr, 14, {163, 111}, {}},
      {"guard level 2", Input(0x4), 12, {126, 147}, {}},
      {"guard level 5", Input(0x4), 15, {126, 163, 147}, {}},
      {"gauge guard", Input(0x84), 13, {132, 149}, {}},
      {"parry", [](CCharacter& v, CCharacter&) { v.guardMode = 3; }, 14, {127, 148, 163}, {}},
      {"guard break", Both(Input(0x4), [](CCharacter& v, CCharacter&) { v.guardValue = 1; }), 13, {503, 129}, {}},
      {"counter", Air(0x4), 13, {506, 111}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fighters();
    if (k.prep) k.prep(V(), A());
    AttackParams p = Blow();
    p.level = k.level;
    // The counter row needs a kind-7 blow besides its airborne back input.
    if (std::string(k.name) == "counter") p.kind = 7;
    // Word 19 of the blow. Only a hit turns it into camera shake, and this table expects amplitude
    // 4 with 400 steps.
    p.shake = 4;
    AddBlow(std::move(p));
    // A fresh camera, so the shake read below is this case's alone.
    camera_ = CManageCamera();
    ASSERT_EQ(Judge(), S_OK);
    std::vector<int> system, background;
    for (const AddedEffect& e : Added()) {
      if (e.manager == Env(kSystem)) system.push_back(e.number);
      if (e.manager == Env(kBackground)) background.push_back(e.number);
      // Effect 130 is the knock streak, which the reaction test shows riding on knockStreak
      // instead of the touched range.
      if (e.manager == Env(kSystem) && e.number != 130) {
        EXPECT_EQ(e.position, &V().hurtRanges[0].point->x) << e.number << ": at the touched range";
      }
    }
    EXPECT_EQ(system, k.system);
    EXPECT_EQ(background, k.background);
    // Only a hit shakes the camera, by the blow's word 19.
    const bool hit = V().forcedHitState == kHurtHit;
    EXPECT_FLOAT_EQ(camera_.shakeAmplitude, hit ? 4.0f : 0.0f);
    EXPECT_EQ(camera_.shakeSteps, hit ? 400u : 0u);
  }
  // The guard's spark points along the direction towards the attacker,
  // with the guard value left (in hundredths) and the level.
  Fighters();
  // Back held against a level-2 blow: a plain guard.
  V().lastInput = 0x4;
  AttackParams p = Blow();
  p.level = 12;
  AddBlow(std::move(p));
  ASSERT_EQ(Judge(), S_OK);
  const std::vector<AddedEffect> spark = EffectsOf(147, kSystem);
  ASSERT_EQ(spark.size(), 1u);
  EXPECT_EQ(spark[0].vector, &V().hurtDirection.x);
  EXPECT_FLOAT_EQ(V().hurtDirection.y, 360.0f) << "270 - atan2(-30, 0): straight ahead";
  // Level 2 wears 500 off the 8000, so the spark gets (8000 - 500) * 100 / 10000 = 75.
  EXPECT_EQ(spark[0].param1, (8000 - 500) * 100 / 10000);
  // The blow's level: code 12 less 10.
  EXPECT_EQ(spark[0].param2, 2);
}

// Checks what the blow's own hitEffectId adds beyond the spark: the knock turn, status bits and
// the scattered sparks.
TEST_F(HurtTest, HitEffectsOfTheBlow) {
  ServeAll();
  // Effect 113 turns a spark against the knock; 1710 adds 116; 118 adds status bit 5.
  vq::test::ScriptedRand rolls({99});
  // The victim faces the attacker, so the knock's own angle of 30 is all that separates the turn
  // from 90.
  Fighters();
  AttackParams p = Blow();
  p.hitEffectId = 113;
  p.knockAngle = 30.0f;
  // The victim flags of the blow go straight into the victim's status flags.
  p.victimFlags = 0x100;
  AddBlow(std::move(p));
  ASSERT_EQ(Judge(), S_OK);
  const std::vector<AddedEffect> spark = EffectsOf(134, kSystem);
  ASSERT_EQ(spark.size(), 1u);
  // The knock: word 13 - (atan2(dz, dx) + facing + 90) = 30 - (-90 + 0 + 90).
  EXPECT_FLOAT_EQ(V().hurtTurn.y, 90.0f - 30.0f);
  EXPECT_EQ(spark[0].param1, 20);
  EXPECT_EQ(spark[0].param2, 4);
  EXPECT_EQ(V().statusFlags & 0x100u, 0x100u) << "the blow's status flags";

  Fighters();
  p = Blow();
  p.hitEffectId = 118;
  AddBlow(std::move(p));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(V().statusFlags & 0x20u, 0x20u);

  // With option bit 3 the streaks 114 to 116 scatter sparks 120 to 122, one
  // per level on a third of the draws.
  Fighters();
  // Option bit 3 of the victim switches on the scatter.
  V().options = 0x8;
  p = Blow();
  p.hitEffectId = 114;
  AddBlow(std::move(p));
  {
    // The first draw is the voice chance, which 99 refuses. The rest are consumed as the judgement
    // walks the three levels of the blow.
    vq::test::ScriptedRand scatter({99, 0, 2, 1, 3, 1});  // the voice; then per level a chance, and a number
    ASSERT_EQ(Judge(), S_OK);
  }
  // Only the scattered sparks between 120 and 122 are gathered here, in the order they were added.
  std::vector<int> sparks;
  for (const AddedEffect& e : Added())
    if (e.number >= 120 && e.number <= 122) {
      sparks.push_back(e.number);
      // Level 3 of the blow times 5 gives 15.
      EXPECT_EQ(e.param2, 15) << "level times 5";
    }
  EXPECT_EQ(sparks, (std::vector<int>{122, 121}));
}

// Checks that, within one judgement, the first blow's outcome is forced on every later blow, and
// that hits in a row prorate.
TEST_F(HurtTest, TwoHitsInOneFrameTakeTheFirstsState) {
  ServeAll();
  vq::test::ScriptedRand noVoice({99});
  Fighters();
  V().lastInput = 0x4;
  CAttack* first = AddBlow(Blow());
  AttackParams other = Blow();
  // Kind 10 would hit through the guard if judged alone, as the outcome table shows.
  other.kind = 10;  // unguardable on its own
  CAttack* second = AddBlow(std::move(other));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(first->hitFlag, kHurtGuard);
  // The second blow takes the guard the first forced on the victim, so no life is lost.
  EXPECT_EQ(second->hitFlag, kHurtGuard) << "the forced state of the first";
  EXPECT_EQ(V().life, 10000);

  // The battle clears the forced state before the next judgement.
  Fighters();
  first = AddBlow(Blow());
  second = AddBlow(Blow());
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(first->hitFlag, kHurtHit);
  EXPECT_EQ(second->hitFlag, kHurtHit);
  // The first hit leaves a combo scale of 0.94, so the second takes 1000 * 0.94 = 940.
  EXPECT_EQ(V().life, 10000 - 1000 - 940) << "the second hit prorated by the first";
  EXPECT_EQ(V().comboHits, 2);
  EXPECT_EQ(V().stats.comboCount, 2);
}

// Checks that a grab (kind 4) writes the attacker's word list into the victim's reaction stream,
// and that the list is cut to what it holds and to the ring.
TEST_F(HurtTest, ThrowsRunTheAttackersList) {
  ServeAll();
  vq::test::ScriptedRand noVoice({99});
  Fighters();
  V().weapons.clear();
  AttackParams p = Blow();
  p.kind = 4;
  // The first word is the count of words that follow, here 3: 12, 30 and 99.
  p.wordList = std::make_unique<AttackWordList>(AttackWordList{3, 12, 30, 99});
  AddBlow(std::move(p));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(V().action, 21);
  EXPECT_EQ(A().hurtMask, 0) << "the thrower cannot be hit meanwhile";
  EXPECT_EQ(V().attributes, kAttrNoJuggle);
  EXPECT_EQ(V().hitReaction, 3u);
  EXPECT_EQ(V().hurtMask, 3);
  std::vector<std::int16_t> words;
  for (int i = 0; i < 14; ++i) words.push_back(V().stream.Read());
  // The list's three words sit between a two-word header and a trailer that ends in 9999. The
  // reads after that give 0.
  EXPECT_EQ(words, (std::vector<std::int16_t>{100, 23, 12, 30, 99, 100, 23, 44, 0, 2, 1, 9999, 0, 0}));

  // A list that claims more words than it holds, or more than the ring
  // takes, is cut.
  Fighters();
  p = Blow();
  p.kind = 4;
  // This list claims 500 words but holds 2, so only 12 and 30 are written.
  p.wordList = std::make_unique<AttackWordList>(AttackWordList{500, 12, 30});
  AddBlow(std::move(p));
  ASSERT_EQ(Judge(), S_OK);
  words.clear();
  for (int i = 0; i < 11; ++i) words.push_back(V().stream.Read());
  EXPECT_EQ(words, (std::vector<std::int16_t>{100, 23, 12, 30, 100, 23, 44, 0, 2, 1, 9999}));
  Fighters();
  p = Blow();
  p.kind = 4;
  // 400 words, the first claiming 399: more than the ring's limit.
  p.wordList = std::make_unique<AttackWordList>(AttackWordList(400, 12));
  (*p.wordList)[0] = 399;
  AddBlow(std::move(p));
  ASSERT_EQ(Judge(), S_OK);
  int count = 0;
  // Counts the words before the closing 9999, stopping after 400 reads in case no 9999 comes.
  for (std::int16_t w = V().stream.Read(); w != 9999 && count < 400; w = V().stream.Read()) ++count;
  EXPECT_EQ(count + 1, static_cast<int>(kReactionWordLimit)) << "the whole ring, ending in 9999";
}

// Juggle levels come from the victim's air actions plus the blow's juggle weight. The cases map 5
// to level 1, 6 to level 2 and 8 to level 3.
TEST_F(HurtTest, JugglesRaiseDamageAndFlashByLevel) {
  ServeAll();
  vq::test::ScriptedRand noVoice({99});
  struct Case {
    const char* name;
    // fixed is the victim's fixedJuggle: set, it stands in for the computed level, even on a first
    // hit with no air actions.
    int airActions, weight, fixed, attributes;
    int life, blockA, lastJuggle;
    std::vector<int> background;
    float secondShake;
    unsigned secondShakeSteps;
  };
  const Case cases[] = {
      {"no air actions: no juggle", 0, 5, 0, 0, 9000, 0, 0, {}, 0.0f, 0},
      {"k 6: level 2", 1, 5, 0, 0, 8750, 50, 2, {505}, 0.0f, 0},
      {"k 8: level 3", 3, 5, 0, 0, 8750, 120, 3, {505}, 20.0f, 400},
      {"k 5: level 1", 1, 4, 0, 0, 8750, 25, 1, {}, 0.0f, 0},
      {"practice level 3 on a first hit", 0, 1, 3, 0, 8750, 120, 3, {505}, 20.0f, 400},
      {"practice level 15 counts as the last", 0, 1, 15, 0, 8750, 120, 4, {}, 0.0f, 0},
      {"practice level -2 counts as none", 0, 1, -2, 0, 9000, 0, 0, {}, 0.0f, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fighters();
    // A fresh camera per case, so the second shake read is this case's alone.
    camera_ = CManageCamera();
    V().airActions = k.airActions;
    V().fixedJuggle = k.fixed;
    AttackParams p = Blow();
    p.juggleWeight = k.weight;
    AddBlow(std::move(p));
    ASSERT_EQ(Judge(), S_OK);
    EXPECT_EQ(V().life, k.life);
    EXPECT_EQ(V().blockA, k.blockA);
    EXPECT_EQ(V().lastJuggleLevel, k.lastJuggle);
    std::vector<int> background;
    for (const AddedEffect& e : EffectsOf(505, kBackground)) background.push_back(e.number);
    EXPECT_EQ(background, k.background);
    EXPECT_FLOAT_EQ(camera_.secondShakeAmplitude, k.secondShake);
    EXPECT_EQ(camera_.secondShakeSteps, k.secondShakeSteps);
    // Sound 53 plays exactly when effect 505 is added on the background.
    EXPECT_EQ(SoundsPlaying().count(53), k.background.empty() ? 0u : 1u);
  }
}

// The voice plays only when the scripted draw falls below 40 and the victim has no voice cooldown
// running. The cooldown set is the length ServeAll served with that voice.
TEST_F(HurtTest, VoicesOnTheChanceRuleWhileNoneSounds) {
  ServeAll();
  struct Case {
    const char* name;
    Prep prep;
    int rand;
    int voice;  // -1 none
    int cooldown;
  };
  // 405 plus the blow's level 3 gives 408, served with length 30, which becomes the cooldown.
  const Case cases[] = {
      {"hit level 3: 405 + 3 below 40", nullptr, 39, kVoiceBase + 8, 30},
      {"not at 40", nullptr, 40, -1, 0},
      {"not while one sounds", [](CCharacter& v, CCharacter&) { v.voiceCooldown = 3; }, 0, -1, 3},
      {"guard: 400 + 3", Input(0x4), 0, kVoiceBase + 3, 12},
      {"gauge guard: 412", Input(0x84), 0, kVoiceBase + 12, 0},
      {"parry: 411", [](CCharacter& v, CCharacter&) { v.guardMode = 3; }, 0, kVoiceBase + 11, 0},
      {"a hit that leaves too little life: none (life after, less the damage again)",
       [](CCharacter& v, CCharacter&) { v.life = 1500; }, 0, -1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fighters();
    if (k.prep) k.prep(V(), A());
    AddBlow(Blow());
    // Scripted after AddBlow, so its single draw is the one the judgement's voice chance reads.
    vq::test::ScriptedRand rand({k.rand});
    ASSERT_EQ(Judge(), S_OK);
    const std::set<int> voices = VoicesPlaying();
    if (k.voice < 0)
      EXPECT_TRUE(voices.empty());
    else
      EXPECT_EQ(voices, std::set<int>{k.voice});
    // Outside the blocked case the cooldown starts at 0, so a silent case leaves 0.
    EXPECT_EQ(V().voiceCooldown, k.cooldown);
  }
}

// Checks the reaction a knocking hit writes on the victim, then runs the victim's action frame by
// frame until it stands again.
TEST_F(HurtTest, ReactionsAreWrittenAndPlayed) {
  writers::EarlierSklCharacter file = FighterFile();
  // Falling lands and stands; standing waits.
  file.scripts[22] = Words("Land; GoTo 1");
  file.scripts[1] = Words("Mark 0; Wait 1; Repeat");
  ServeAll(file);
  vq::test::ScriptedRand noVoice({99});
  Fighters();
  // Speed carried in from before the hit.
  V().velocity = D3DXVECTOR3(5, 0, 5);
  AttackParams p = Blow();
  p.knockHorizontal = 30;
  p.knockVertical = 60;
  // Reaction flags of 4 become the victim's hitReaction.
  p.reactionFlags = 4;
  AddBlow(std::move(p));
  ASSERT_EQ(Judge(), S_OK);
  EXPECT_EQ(V().action, 21);
  EXPECT_EQ(V().hitReaction, 4u);
  EXPECT_EQ(V().mesh->GetNextMotion(), 2 + V().FindMotion("da")) << "the mesh lists base and act99 first";
  EXPECT_EQ(V().currentMotion, V().FindMotion("da"));
  EXPECT_EQ(V().hurtRanges[0].hit, 1);
  EXPECT_EQ(V().hurtMask, 3);
  EXPECT_EQ(V().alphaSpeed, 1.0f);
  // 1 - 0.06 - 0.25 = 0.69: the blow's proration, and 0.25 more because the victim is knocked
  // down.
  EXPECT_FLOAT_EQ(V().comboScale, 1.0f - 0.06f - 0.25f) << "knocked down: 0.25 more";
  // A strong knock shows its streak along it.
  const std::vector<AddedEffect> streak = EffectsOf(130, kSystem);
  ASSERT_EQ(streak.size(), 1u);
  EXPECT_EQ(streak[0].vector, &V().knockStreak.x);
  // The blow's knockHorizontal of 30.
  EXPECT_EQ(streak[0].param1, 30);
  EXPECT_EQ(streak[0].param2, 80);

  // The script runs: the stop of 11 frames, then the knock up and away, and
  // it ends standing again.
  std::vector<int> actions;
  int frames = 0;
  // Stops on the first frame back in action 1, or after 200 frames.
  for (; frames < 200 && V().action != 1; ++frames) {
    ASSERT_EQ(V().ProcessAction(sounds_.get(), &A(), &attacks_, &effects_, &background_, &system_, &camera_,
                                &fixedCamera_, nullptr),
              S_OK);
    // Advances 16 time units each frame before the coordinates are settled.
    ASSERT_EQ(V().Update(16), S_OK);
    ASSERT_EQ(V().AdjustCoordinates(), S_OK);
    if (actions.empty() || actions.back() != V().action) actions.push_back(V().action);
  }
  EXPECT_EQ(actions, (std::vector<int>{21, 22, 1})) << "reeling, falling (the standby action), standing";
  // The attacker stands at z -30, so a positive z means the victim moved away from it.
  EXPECT_GT(V().position.z, 1.0f) << "knocked away from the attacker";
  EXPECT_FLOAT_EQ(V().position.y, 0.0f);
  EXPECT_GT(frames, 20);
}

// A second hit of a ground combo that asks for the same reaction ("dm" on the
// body, "du" on the fist) plays it again from its start, blended from the pose
// the body holds.
TEST_F(HurtTest, ARepeatedHitRestartsItsReaction) {
  // Runs once for the body's reaction and once for the fist's.
  ServeAll();
  vq::test::ScriptedRand noVoice({99});
  for (const char* reaction : {"dm", "du"}) {
    SCOPED_TRACE(reaction);
    Fighters();
    // The fist's range (kind 0) answers with "du".
    if (std::string(reaction) == "du") spot_ = V().points[kBoneFist];
    // Motion indices on the mesh are offset by 2 from FindMotion.
    const int index = 2 + V().FindMotion(reaction);  // the mesh lists base and act99 first
    AddBlow(Blow());
    ASSERT_EQ(Judge(), S_OK);
    ASSERT_EQ(V().mesh->GetNextMotion(), index);
    // The reaction plays a while.
    V().mesh->Advance(5);
    ASSERT_EQ(V().mesh->IsPlaying(), 1);
    ASSERT_EQ(V().mesh->GetCurrentMotion(), index);

    // Drops the first blow, so the second judgement sees only the new one.
    theirs_.DeleteAll();
    // Without this, the first hit's forced state would carry over to the second blow.
    V().forcedHitState = 0;
    AddBlow(Blow());
    ASSERT_EQ(Judge(), S_OK);
    EXPECT_EQ(V().comboHits, 2);
    EXPECT_EQ(V().mesh->GetNextMotion(), index);
    // The restart sets elapsed back to 0 and blends again from motion 0, the held pose, instead of
    // carrying on from frame five.
    EXPECT_EQ(V().mesh->IsPlaying(), 0) << "blending into the reaction again";
    EXPECT_EQ(V().mesh->GetElapsed(), 0);
    EXPECT_EQ(V().mesh->GetCurrentMotion(), 0) << "from the held pose";
    EXPECT_EQ(V().currentMotion, V().FindMotion(reaction));
    // Two frames of blending bring the mesh back onto the reaction.
    V().mesh->Advance(2);
    EXPECT_EQ(V().mesh->GetCurrentMotion(), index);
  }
}

// A missing opponent or a missing attack manager makes the judgement return S_OK before touching
// anything.
TEST_F(HurtTest, NothingToJudgeWithoutAnOpponentOrItsAttacks) {
  ServeAll();
  Fighters();
  EXPECT_EQ(V().JudgeHurt(sounds_.get(), nullptr, &attacks_, &theirs_, &system_, &background_, &camera_), S_OK);
  EXPECT_EQ(V().JudgeHurt(sounds_.get(), &A(), &attacks_, nullptr, &system_, &background_, &camera_), S_OK);
  // Without managers the outcome still stands, without effects or sounds.
  AddBlow(Blow());
  vq::test::ScriptedRand noVoice({99});
  // With no sound, attack, system, background or camera manager, the hit still takes its 1000 of
  // life.
  ASSERT_EQ(V().JudgeHurt(nullptr, &A(), nullptr, &theirs_, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(V().life, 9000);
  // No effect is added with no manager to add it on.
  EXPECT_TRUE(Added().empty());
}

// An effect number the rows never registered makes the judgement return E_FAIL.
TEST_F(HurtTest, AFailingEffectFailsTheJudgement) {
  ServeAll();
  vq::test::ScriptedRand noVoice({99});
  Fighters();
  AttackParams p = Blow();
  p.hitEffectId = 9876;  // in no table
  AddBlow(std::move(p));
  EXPECT_EQ(Judge(), E_FAIL);
  // The 1000 damage is already taken when the effect fails, and it is not undone.
  EXPECT_EQ(V().life, 9000) << "what changed before stays";
}

}  // namespace
}  // namespace fighter3
