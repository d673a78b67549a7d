// The generated reaction scripts word by word for outcomes, levels, in the
// air and on the ground, knock-downs and the knock's rules; and the guard
// decision of players, practice settings and the computer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/random_table.h"
#include "virelquand/battle/character/hurt/guard_decision.h"
#include "virelquand/battle/character/hurt/reaction_script.h"

using namespace vq3;

namespace {

using Words = std::vector<std::int16_t>;

// One weapon that fades in towards full alpha; the knock straight ahead.
ReactionSituation Base(int state, int level) {
  // Every reaction case starts from this situation and changes only the fields it is about. Fields
  // left unset keep their ReactionSituation defaults. The guard value of 8000 is below the 10000
  // at which TheKnocksRules shows a guard break starting to lift.
  ReactionSituation s;
  s.state = state;
  s.level = level;
  s.life = 5000;
  s.guardValue = 8000;
  s.opponentReacts = 1;
  s.rangeKind = 2;
  s.weaponSecondAlphas = {1.0f};
  s.knockDirection = 90.0f;
  return s;
}

// One row of the word-by-word table: the situation given to BuildReaction and every output the
// test compares. In each row the word just before the closing 9999 equals finalAction. Only the
// rows that take the hit path begin with 100; the guard at 0 life is one of them.
struct ReactionCase {
  const char* name;
  ReactionSituation s;
  Words words;
  const char* motion;
  int action;
  int finalAction;
  int blockB;
};

// The table is rebuilt on each call. Each row is its own copy of Base with its own changes, so the
// order of the rows does not matter.
std::vector<ReactionCase> Cases() {
  std::vector<ReactionCase> cases;
  {
    ReactionSituation s = Base(kHurtHit, 3);
    s.knockHorizontal = 20;
    cases.push_back({"hit level 3 standing, pushed back", s,
                     {100, 23, 46, 20, 45, 0, 25, 14, 11, 31, 90, 20, 18, 10, 17, 11, 57, 15, 55, 29, 44, 0, 12, 1, 20, 0,
                      2, 1, 9999},
                     "dm", 21, 1, 17});
  }
  {
    // Height 30 with the airborne bit puts the fighter in the air. Knockdown and juggle together
    // end the script in action 22, the same final action that the knock-out and launch rows
    // expect.
    ReactionSituation s = Base(kHurtHit, 4);
    s.height = 30;
    s.attributes = kAttrAirborne;
    s.verticalSpeed = 10;
    s.knockHorizontal = 30;
    s.knockVertical = 60;
    s.knockdown = 1;
    s.juggle = 1;
    cases.push_back({"hit level 4 in the air, launched and knocked down", s,
                     {100, 23, 46, 20, 45, 0, 25, 14, 13, 37, 60, 1, 28, 31, 90, 30, 1, 10, 8, 11, 12, 1, 20, 0, 2, 22,
                      9999},
                     "da", 21, 22, 24});
  }
  {
    // A downward knock with knockdown while standing on the ground ends in motion "down_f" and
    // final action 23. An airborne knock-down gives "down_b" instead, as StateTheFighterTakes
    // shows.
    ReactionSituation s = Base(kHurtHit, 1);
    s.knockVertical = -30;
    s.knockdown = 1;
    s.rangeKind = 0;
    cases.push_back({"hit level 1 on the ground, knocked flat", s,
                     {100, 23, 46, 20, 45, 0, 25, 14, 7, 28, 31, 90, 24, 13, 10, 5, 11, 57, 15, 12, 1, 20, 0, 2, 23,
                      9999},
                     "down_f", 21, 23, 5});
  }
  {
    // Input 0x4 is the held back input of the guard-decision cases below. With the guard stance
    // bit set, it gives the standing motion "sg".
    ReactionSituation s = Base(kHurtGuard, 2);
    s.attributes = kAttrGuardStance;
    s.lastInput = 0x4;
    cases.push_back({"standing guard level 2", s,
                     {46, 20, 45, 0, 25, 14, 9, 31, 90, 24, 14, 10, 13, 11, 57, 15, 12, 1, 20, 0, 2, 1, 9999}, "sg", 17,
                     1, 13});
  }
  {
    // A parry in the air keeps the horizontal knock of 40 but has no knockdown. Its final action
    // 28 is the word that ManyWeaponsStayWithinTheRing expects to survive when the script is cut
    // short.
    ReactionSituation s = Base(kHurtParry, 5);
    s.height = 10;
    s.attributes = kAttrAirborne;
    s.knockHorizontal = 40;
    cases.push_back({"parry level 5 in the air", s,
                     {46, 20, 45, 0, 25, 14, 17, 20, 0, 20, 1, 10, 3, 4, 1, 11, 20, 0, 10, 8, 4, 1, 11, 55, 54, 1, 20, 1,
                      10, 5, 4, 1, 11, 57, 15, 12, 1, 20, 0, 2, 28, 9999},
                     "ag", 20, 28, 16});
  }
  {
    ReactionSituation s = Base(kHurtGuardBreak, 3);
    s.attributes = kAttrCrouching;
    cases.push_back({"guard break crouching", s,
                     {100, 23, 46, 20, 45, 0, 25, 14, 11, 31, 90, 5, 60, 10, 59, 11, 57, 15, 55, 29, 44, 0, 12, 1, 20, 0,
                      2, 1, 9999},
                     "dc", 21, 1, 59});
  }
  {
    // Control mode 1 and attack kind 3 are the computer and the overhead used in the guard tests.
    // The crouching attribute gives the expected motion "cg".
    ReactionSituation s = Base(kHurtGaugeGuard, 4);
    s.attributes = kAttrCrouching;
    s.controlMode = 1;
    s.attackKind = 3;
    cases.push_back({"computer's gauge guard against an overhead", s,
                     {46, 20, 45, 0, 25, 14, 13, 31, 90, 39, 23, 10, 22, 11, 57, 15, 31, 90, 14, 1, 12, 1, 20, 0, 2, 1,
                      9999},
                     "cg", 17, 1, 22});
  }
  {
    // At 0 life a guard is a hit; no hit stop; a parried move's weapon fades out.
    ReactionSituation s = Base(kHurtGuard, 2);
    // Because the life is 0, the expected words open with 100 like the hit rows, and the motion is
    // "du" rather than a guard motion.
    s.life = 0;
    s.hitStop = -1;
    s.weaponSecondAlphas = {0.5f, 1.0f};
    s.rangeKind = 0;
    s.opponentReacts = 0;
    cases.push_back({"guard at 0 life", s,
                     {100, 23, 46, 20, 45, 0, -25, 45, 1, 25, 31, 90, 24, 18, 10, 17, 11, 57, 15, 55, 29, 44, 0, 12, 1,
                      20, 0, 2, 1, 9999},
                     "du", 21, 1, 17});
  }
  {
    // The last hit of a fight launches at least 40 high.
    ReactionSituation s = Base(kHurtHit, 2);
    // The vertical knock of 10 is raised to 40. The expected words therefore read 37, 40 where the
    // knock would otherwise carry 10.
    s.life = 0;
    s.knockVertical = 10;
    s.weaponSecondAlphas = {};
    cases.push_back({"knock-out lifts", s,
                     {100, 23, 46, 20, 14, 9, 37, 40, 1, 31, 90, 24, 1, 10, 6, 11, 57, 15, 12, 1, 20, 0, 2, 22, 9999},
                     "da", 21, 22, 17});
  }
  {
    // An attacker without hit reactions launches with the plain rise (32),
    // which no stagger caps at 40.
    ReactionSituation s = Base(kHurtHit, 2);
    // The expected words differ from the knock-out row in just two words: 32, 60 instead of 37,
    // 40.
    s.opponentReacts = 0;
    s.stagger = 2;
    s.knockVertical = 60;
    s.weaponSecondAlphas = {};
    cases.push_back({"launch by an attacker without reactions", s,
                     {100, 23, 46, 20, 14, 9, 32, 60, 1, 31, 90, 24, 1, 10, 6, 11, 57, 15, 12, 1, 20, 0, 2, 22, 9999},
                     "da", 21, 22, 17});
  }
  {
    // A combo's later hit with a blocking countdown running: 1.5 times as
    // long; a second stagger pushes 24 further.
    ReactionSituation s = Base(kHurtHit, 2);
    // The horizontal knock is -10 and this is not the first hit of a combo. TheKnocksRules shows
    // that such a knock gives no push, so only the stagger and the blocking countdown shape the
    // words. blockB comes out as 26, where the plain standing hits have 17.
    s.weaponSecondAlphas = {};
    s.knockHorizontal = -10;
    s.blockARunning = 1;
    s.stagger = 2;
    cases.push_back({"stagger and blocking countdown", s,
                     {100, 23, 46, 20, 14, 9, 31, 90, 48, 27, 10, 26, 11, 57, 15, 55, 29, 44, 0, 12, 1, 20, 0, 2, 1,
                      9999},
                     "dm", 21, 1, 26});
  }
  return cases;
}

// Words are compared as a whole vector, so a single extra, missing or reordered word fails the
// row. SCOPED_TRACE names the failing case.
TEST(ReactionScript, WordByWord) {
  for (const ReactionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Reaction r = BuildReaction(c.s);
    EXPECT_EQ(r.words, c.words);
    EXPECT_EQ(r.motion, c.motion);
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.finalAction, c.finalAction);
    EXPECT_EQ(r.blockB, c.blockB);
  }
}

TEST(ReactionScript, StateTheFighterTakes) {
  // A hit: in a combo from now on, the hurt face; a launch makes it airborne.
  ReactionSituation s = Base(kHurtHit, 4);
  s.height = 30;
  s.attributes = kAttrAirborne;
  s.verticalSpeed = 10;
  s.knockVertical = 60;
  // The airborne hit starts with vertical speed 10, and the result is lifted to the floor of 40.
  Reaction r = BuildReaction(s);
  EXPECT_EQ(r.attributes, kAttrAirborne | kAttrInCombo);
  EXPECT_FLOAT_EQ(r.verticalSpeed, 40.0f) << "an airborne hit rises at least 40";
  EXPECT_EQ(r.expression, 1);
  EXPECT_EQ(r.knockEffect, 1) << "a knock of 50 or more shows its streak";
  EXPECT_EQ(r.landingShake, 0);
  // A speed already above the floor is not cut back to 40. A speed of 100 is expected to come back
  // as 105.
  s.verticalSpeed = 100;
  EXPECT_FLOAT_EQ(BuildReaction(s).verticalSpeed, 105.0f);

  // Knocked down from the air: "down_b" and a landing that shakes.
  s.knockVertical = -30;
  // The same airborne hit with a downward knock of -30 becomes a knock-down from the air. It uses
  // the "down_b" motion, sets the landing shake, and gives blockB 8.
  r = BuildReaction(s);
  EXPECT_EQ(r.motion, "down_b");
  EXPECT_EQ(r.landingShake, 1);
  EXPECT_EQ(r.blockB, 8);

  // Guards in the air rise at least 20; a parry keeps its speed.
  ReactionSituation g = Base(kHurtGuard, 1);
  g.height = 5;
  g.attributes = kAttrAirborne;
  EXPECT_FLOAT_EQ(BuildReaction(g).verticalSpeed, 20.0f);
  g.state = kHurtParry;
  EXPECT_FLOAT_EQ(BuildReaction(g).verticalSpeed, 0.0f);
  // Level 0 changes no speed.
  g.state = kHurtGuard;
  g.level = 0;
  EXPECT_FLOAT_EQ(BuildReaction(g).verticalSpeed, 0.0f);

  // A crouching guard lets go of the crouch bit, a standing one of bit 8.
  ReactionSituation c = Base(kHurtGuard, 1);
  c.attributes = kAttrCrouching | kAttrGuardStance;
  c.lastInput = 0x2;
  // With the down input 0x2 held, the guard stays crouching ("cg", action 17). Only the crouch bit
  // is dropped from the attributes.
  r = BuildReaction(c);
  EXPECT_EQ(r.motion, "cg");
  EXPECT_EQ(r.attributes, kAttrGuardStance);
  EXPECT_EQ(r.action, 17);
  // With no input held, the same crouching start becomes a standing guard: "sg", action 18 and
  // final action 2. The guard stance bit is dropped and the crouch bit is kept.
  c.lastInput = 0;
  r = BuildReaction(c);
  EXPECT_EQ(r.motion, "sg");
  EXPECT_EQ(r.attributes, kAttrCrouching);
  EXPECT_EQ(r.action, 18);
  EXPECT_EQ(r.finalAction, 2);
}

TEST(ReactionScript, TheKnocksRules) {
  struct Case {
    const char* name;
    float h, v, height;
    int firstHit;
    int horizontal, vertical;
  };
  // Knocks of 1500 are beyond 1000 in size. On the ground they count as 0. In the air they keep
  // the part past 1000: 1500 - 1000 = 500, and -1500 gives -500. Exactly -1000 passes unchanged.
  // An upward vertical knock of 1500 is kept even though a horizontal 1500 is not.
  const Case cases[] = {
      {"beyond 1000 on the ground counts as 0", 1500, -1500, 0, 0, 0, 0},
      {"beyond 1000 in the air: the remainder", 1500, -1500, 5, 0, 500, -500},
      {"-1000 itself is kept", -1000, -1000, 0, 0, -1000, -1000},
      {"a high v is kept", 10, 1500, 0, 0, 10, 1500},
      {"-10 pushes 10 on the first hit", -10, 0, 0, 1, 10, 0},
      {"-10 is no push later", -10, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ReactionSituation s = Base(kHurtHit, 2);
    s.knockHorizontal = k.h;
    s.knockVertical = k.v;
    s.height = k.height;
    s.firstHitOfCombo = k.firstHit;
    // Each case builds from a fresh Base hit at level 2. Only the knock, the height and the
    // first-hit flag vary.
    const Reaction r = BuildReaction(s);
    EXPECT_EQ(r.horizontal, k.horizontal);
    EXPECT_EQ(r.vertical, k.vertical);
  }
  // A guard break at guard value 9999 does not lift.
  ReactionSituation b = Base(kHurtGuardBreak, 2);
  // The guard break here has an upward knock of 30. It is expected to lift only once the guard
  // value reaches 10000; at 9999 the vertical knock is 0.
  b.knockVertical = 30;
  b.guardValue = 9999;
  EXPECT_EQ(BuildReaction(b).vertical, 0);
  b.guardValue = 10000;
  EXPECT_EQ(BuildReaction(b).vertical, 30);
  // A guard damage percent of 1000 is expected to give a script length of 32.
  b.guardDamagePercent = 1000;
  EXPECT_EQ(BuildReaction(b).length, 32);
  // Speeds pushed further stop at 100 unless the knock is beyond.
  ReactionSituation f = Base(kHurtHit, 2);
  // With stagger 1 the speed is pushed 12 further in the knock's direction. 95 + 12 = 107 stops at
  // 100. 150 + 12 = 162 is kept because the knock is already beyond 100. -50 - 12 = -62. An
  // attacker without reactions gets no push, so the speed stays -50.
  f.stagger = 1;
  f.knockHorizontal = 95;
  EXPECT_EQ(BuildReaction(f).speed, 100);
  f.knockHorizontal = 150;
  EXPECT_EQ(BuildReaction(f).speed, 162);
  f.knockHorizontal = -50;
  EXPECT_EQ(BuildReaction(f).speed, -62);
  f.opponentReacts = 0;
  EXPECT_EQ(BuildReaction(f).speed, -50);
  // Out-of-range levels are clamped before they index the tables.
  for (int level : {-3, 9, 1000}) {
    ReactionSituation l = Base(kHurtHit, level);
    const Reaction r = BuildReaction(l);
    EXPECT_EQ(r.length, level < 0 ? 0 : 28) << level;
  }
}

// Two hundred weapons would generate more words than the script may hold. The result must stay
// within kReactionWordLimit and still end with final action 28 and the 9999 terminator.
TEST(ReactionScript, ManyWeaponsStayWithinTheRing) {
  ReactionSituation s = Base(kHurtParry, 5);
  s.height = 10;
  s.attributes = kAttrAirborne;
  s.weaponSecondAlphas.assign(200, 1.0f);
  const Reaction r = BuildReaction(s);
  EXPECT_LE(r.words.size(), kReactionWordLimit);
  EXPECT_EQ(r.words.back(), 9999);
  EXPECT_EQ(r.words[r.words.size() - 2], 28);
}

// ---- guard decision ----

GuardSituation Guarding(int controlMode, int kind) {
  // The guard-decision cases start from this situation: a guardable action 1, level 3, a full
  // guard value of 10000, gauge B at 1000 and computer level 2.
  GuardSituation s;
  s.controlMode = controlMode;
  s.action = 1;
  s.kind = kind;
  s.level = 3;
  s.guardValue = 10000;
  s.gaugeB = 1000;
  s.computerLevel = 2;
  return s;
}

struct GuardCase {
  const char* name;
  GuardSituation s;
  int state;
  int counter;
  int lastInput;
};

TEST(GuardDecision, PlayerAndPractice) {
  std::vector<GuardCase> cases;
  // A lastInput of -1 means the answer is expected to keep the situation's own input. Any other
  // value is the input the decision is expected to write back.
  auto add = [&](const char* name, GuardSituation s, int state, int counter = 0, int lastInput = -1) {
    cases.push_back({name, s, state, counter, lastInput < 0 ? s.lastInput : lastInput});
  };
  // The cases change one shared situation in order, so each case inherits every change made before
  // it. Reordering or removing a line changes the cases after it.
  GuardSituation s = Guarding(0, 1);
  add("no back: hit", s, 1);
  s.lastInput = 0x4;
  add("back: guard", s, 3);
  s.action = 70;
  add("not from an attack's action", s, 1);
  s.action = 1;
  s.kind = 3;
  add("standing back against an overhead: hit", s, 1);
  // 0x6 is the back input 0x4 together with down 0x2. This crouching back guards the overhead that
  // the standing back above failed against.
  s.lastInput = 0x6;
  add("crouching back against an overhead: guard", s, 3);
  s.kind = 2;
  add("crouching against a low: hit", s, 1);
  s.attributes = kAttrCrouching;
  s.lastInput = 0x4;
  add("crouching by attribute against a low: hit", s, 1);
  s.attributes = 0;
  s.kind = 1;
  s.guardValue = 0;
  add("no guard value left: hit", s, 1);
  s.guardValue = 10000;
  s.kind = 10;
  add("kind 10 is never guarded", s, 1);
  s.kind = 1;
  // 0x84 adds button bit 0x80 to the back input. The cases that follow show this asks for the
  // gauge guard (state 5) when there is gauge, and a plain guard (state 3) when there is none.
  s.lastInput = 0x84;
  add("back and button 4: gauge guard", s, 5);
  s.gaugeB = 0;
  add("without gauge: guard", s, 3);
  s.gaugeB = 1000;
  s.action = 56;
  add("action 56 has no gauge guard", s, 3);
  s.action = 1;
  s.kind = 14;
  add("kind 14 has no gauge guard", s, 3);
  s.kind = 7;
  s.lastInput = 0x4;
  s.airborne = 1;
  // In the air against kind 7 the answer is a hit with the counter flag set, not a guard.
  add("in the air against kind 7: counter hit", s, 1, 1);
  s.kind = 1;
  add("in the air against others: guard", s, 3);
  s.lastInput = 0x84;
  s.kind = 3;
  add("gauge guard in the air takes even an overhead", s, 5);
  // Parry: a short hold of back just let go.
  s = Guarding(0, 1);
  s.shortHold = 1;
  s.previousInput = 0x4;
  add("parry", s, 4);
  s.kind = 3;
  add("standing parry of an overhead fails by height", s, 1);
  s.kind = 10;
  add("kind 10 is parried", s, 4);
  s.kind = 14;
  add("kind 14 is never parried (no back: no guard)", s, 1);
  s.kind = 1;
  s.action = 56;
  add("nor in action 56", s, 1);
  // Practice settings.
  s = Guarding(0, 3);
  s.guardMode = 1;
  add("guard mode 1 guards standing but not an overhead", s, 1);
  s.guardAll = 1;
  add("guard-all takes the overhead and holds down", s, 3, 0, 0x2);
  s.guardMode = 2;
  add("guard mode 2 gauge guards", s, 5, 0, 0x2);
  s.guardMode = 3;
  add("guard mode 3 parries", s, 4);
  s = Guarding(0, 1);
  s.guardAll = 1;
  add("guard-all alone without a guard mode does nothing", s, 1);
  // Script control keeps a forced guard only when it could have been one.
  s = Guarding(2, 1);
  s.state = 3;
  add("mode 2 keeps a forced guard", s, 3);
  s.kind = 10;
  add("mode 2: kind 10 makes it a hit", s, 1);
  s.kind = 1;
  s.guardValue = 0;
  add("mode 2: no guard value", s, 1);
  // The computer (mode 1) has a forced state and is in the air against an overhead. It is expected
  // to take a hit.
  s = Guarding(1, 3);
  s.state = 3;
  s.forcedState = 3;
  s.airborne = 1;
  add("computer with a forced state in the air against kind 3", s, 1);

  // Every case here expects zero draws, including the computer case above: its forced state stops
  // the decision before any roll.
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GuardAnswer a = DecideGuard(c.s);
    EXPECT_EQ(a.state, c.state);
    EXPECT_EQ(a.counter, c.counter);
    EXPECT_EQ(a.lastInput, c.lastInput);
    EXPECT_EQ(a.draws, 0) << "a player's decision draws nothing";
  }
}

TEST(GuardDecision, ComputerDrawsFromTheTable) {
  struct Case {
    const char* name;
    GuardSituation s;
    std::vector<WORD> rolls;  // the values the draws take, in order
    int state, counter, draws;
  };
  std::vector<Case> cases;
  GuardSituation s = Guarding(1, 1);  // level 2: guard below 100, gauge below 20, parry below 40
  cases.push_back({"a roll of 99 guards", s, {99, 99, 99}, 3, 0, 3});
  s.computerLevel = 1;
  cases.push_back({"at level 1 a roll of 50 does not", s, {50, 0, 0}, 1, 0, 1});
  cases.push_back({"at level 1 a low roll guards; gauge below 10", s, {49, 9, 0}, 5, 0, 3});
  s.computerLevel = 2;
  cases.push_back({"parry below 40", s, {0, 99, 39}, 4, 0, 3});
  s.level = 2;
  // The second parry roll must end in two 0 bits: 6 is binary 110 and fails, while 8 is binary
  // 1000 and passes.
  cases.push_back({"a level-2 hit needs a second parry roll ending in two 0 bits", s, {0, 39, 6}, 3, 0, 3});
  cases.push_back({"and gets it", s, {0, 39, 8}, 4, 0, 3});
  s.level = 3;
  s.action = 17;
  // Action 17 is the standing guard action from the reaction tests. Because the fighter is already
  // guarding, the first roll is skipped and only two values are drawn.
  cases.push_back({"already guarding: no first roll", s, {99, 99}, 3, 0, 2});
  s.action = 1;
  s.airborne = 1;
  s.kind = 7;
  cases.push_back({"in the air against kind 7: a counter", s, {0, 99, 99}, 1, 1, 3});
  cases.push_back({"or a gauge guard below 50", s, {0, 49, 99}, 5, 0, 3});
  cases.push_back({"which a parry roll does not turn", s, {0, 49, 0}, 5, 0, 3});
  s.kind = 1;
  s.gaugeB = 0;
  // With gauge B at 0 the gauge roll is skipped. The second draw then goes to the parry roll, and
  // in the air a roll of 0 parries.
  cases.push_back({"no gauge: no gauge roll; in the air a parry", s, {0, 0}, 4, 0, 2});
  s.guardValue = 0;
  cases.push_back({"no guard value: no decision", s, {0}, 1, 0, 0});
  s.guardValue = 10000;
  s.forcedState = 1;
  cases.push_back({"a forced state: no decision", s, {0}, 1, 0, 0});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scripted rolls sit between a leading 0 and a trailing 7777. A decision that draws more
    // than expected takes the 7777 and moves Position past the expected count.
    std::vector<WORD> values = {0};  // the first value is never drawn
    values.insert(values.end(), c.rolls.begin(), c.rolls.end());
    values.push_back(7777);
    // The table must exist before DecideGuard runs, because the decision draws from it. Position
    // afterwards counts how many values were taken.
    vq::test::RandomTable table(values);
    const GuardAnswer a = DecideGuard(c.s);
    EXPECT_EQ(a.state, c.state);
    EXPECT_EQ(a.counter, c.counter);
    EXPECT_EQ(a.draws, c.draws);
    EXPECT_EQ(table.Position(), static_cast<DWORD>(c.draws));
  }
}

// Actions 0 to 169 are scanned, and the guardable ones must be exactly this list, no more and no
// fewer.
TEST(GuardDecision, GuardableActions) {
  std::vector<int> guardable;
  for (int a = 0; a < 170; ++a)
    if (IsGuardableAction(a)) guardable.push_back(a);
  EXPECT_EQ(guardable, (std::vector<int>{1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 25, 28, 43, 44,
                                         45, 56}));
}

}  // namespace
