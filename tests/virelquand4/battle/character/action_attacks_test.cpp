// The attack opcodes through a real attack manager: the block an attack is
// made with, where it is placed, the word list, the per-key setters, and
// the refusals of words that would reach outside a table.
#include <gtest/gtest.h>

#include <functional>

#include "tests/virelquand4/battle/attack/attack_test_support.h"
#include "tests/virelquand4/battle/character/character_fixture.h"
#include "virelquand4/battle/attack/classes/attack_charge.h"
#include "virelquand4/battle/attack/classes/attack_set1.h"

using namespace vq4;

namespace fighter_test {
namespace {

// References to one case's two characters, attack manager and log, handed to the case's setup and
// check lambdas.
struct Scene {
  CCharacter& self;
  CCharacter& other;
  CManageAttack& attacks;
  vq::test::LogCapture& log;
  // The newest attack, or null.
  CAttack* Last() const {
    CAttack* last = attacks.GetHead();
    while (last && last->next) last = last->next;
    return last;
  }
  int Count() const {
    int n = 0;
    for (CAttack* a = attacks.GetHead(); a; a = a->next) ++n;
    return n;
  }
};

// One case of the attack opcode table. setup runs after the script is started and before the
// single ProcessAction; check runs after it.
struct AttackCase {
  const char* name;
  const char* script;  // action 50's; "Mark 0; Repeat" is added after it
  std::function<void(Scene&)> setup;
  std::function<void(Scene&)> check;
};

// Each case on a fresh pair whose player 0 has an attack manager on a headless device.
class AttackOpcodeTest : public CharacterTest {
 protected:
  // Runs each case on a fresh pair of characters and a fresh manager on the shared headless
  // device, with own_[0] as the manager's effect manager.
  void RunTable(const AttackCase* cases, std::size_t count) {
    CManageD3D* environment = attack_test::SharedDevice::Environment();
    ASSERT_NE(environment, nullptr);
    ServeFighter(FighterFile());
    for (std::size_t i = 0; i < count; ++i) {
      const AttackCase& c = cases[i];
      SCOPED_TRACE(c.name);
      CCharacter self, other;
      MakePairOf(self, other);
      CManageAttack attacks;
      ASSERT_EQ(attacks.Create(environment, &own_[0], nullptr), S_OK);
      // Player 0's attack opcodes reach this manager through the context.
      context_.SetAttackManager(0, &attacks);
      CountingTable table;
      StartOn(self, 50, std::string(c.script) + "; Mark 0; Repeat");
      Scene scene{self, other, attacks, log_};
      if (c.setup) c.setup(scene);
      ASSERT_EQ(self.ProcessAction(&context_, &other), S_OK);
      // One ProcessAction runs the case's words up to the Mark/Repeat loop, so check sees the
      // state after that single step.
      c.check(scene);
      EXPECT_EQ(Unknown().count, 0);
      // The manager is local to this iteration, so the context must not keep pointing at it once
      // it is destroyed.
      context_.SetAttackManager(0, nullptr);
    }
  }
};

// Builds the exact line logged when an opcode ignores an out-of-range value, given the opcode and
// the value.
std::string Ignored(int opcode, int value) {
  char text[160];
  std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：範囲外の値を無視しました（命令 = %d、値 = %d）。\n", opcode,
                value);
  return text;
}

// A stationary attack (class 2) of ten frames at the hand, under a new key;
// the setters then reach it.
constexpr char kPlain[] = "AttackAtPoint 1 2  0x3 9 20 2 0x8 150 21 800 3  2";

const AttackCase kCreationCases[] = {
    {"TheNineWordsFillTheBlock", "AttackAtPoint 1 2  0x808 9 25 3 0x10 150 21 700 4  2", nullptr,
     [](Scene& s) {
       ASSERT_EQ(s.Count(), 1);
       const AttackParams& p = s.Last()->params;
       EXPECT_EQ(p.flags, 0x808u);
       EXPECT_EQ(p.duration, 10);
       EXPECT_FLOAT_EQ(p.radius, 2.5f);
       EXPECT_EQ(p.level, 3);
       EXPECT_EQ(p.effectFlags, 0x10u);
       EXPECT_EQ(p.hitEffect, 150);
       EXPECT_EQ(p.hitSound, 21);
       EXPECT_EQ(p.damage, 700);
       EXPECT_EQ(p.hitStopDelay, 4);
       EXPECT_EQ(p.stance, 0);  // a throw
       // Step 1 on a fresh manager gives key 1, and the character records it as attackKey.
       EXPECT_EQ(s.Last()->key, 1);
       EXPECT_EQ(s.self.attackKey, 1);
       // Placed at the hand's point.
       const D3DXVECTOR3& hand = s.self.points[2].world;
       EXPECT_EQ(s.Last()->position, hand);
     }},
    {"AStepOfZeroKeepsTheKeyAndTheResult", "AttackAtPoint 0 2  0x3 9 20 1 0 0 0 100 0  1",
     [](Scene& s) {
       // Before the step, the character holds key 7 and result 2.
       s.self.attackResult = 2;
       s.self.attackKey = 7;
     },
     [](Scene& s) {
       EXPECT_EQ(s.Last()->key, 0);
       // Step 0 on a fresh manager gives key 0, so the character takes the manager's running key
       // and not its own earlier 7.
       EXPECT_EQ(s.self.attackKey, 0);  // the manager's running key
       EXPECT_EQ(s.self.attackResult, 2);
     }},
    {"ANewKeyClearsTheResult", "AttackAtPoint 3 2  0x3 9 20 1 0 0 0 100 0  1", [](Scene& s) { s.self.attackResult = 2; },
     [](Scene& s) {
       // A non-zero step gives the new key 3 and clears the result.
       EXPECT_EQ(s.self.attackKey, 3);
       EXPECT_EQ(s.self.attackResult, 0);
     }},
    {"AFollowingAttackKeepsThePointsAddress", "AttackAtPoint 1 1  0x3 9 20 1 0 0 0 100 0  2", nullptr,
     [](Scene& s) {
       ASSERT_EQ(s.Count(), 1);
       // Class 1 keeps the address of point 2's world position rather than a copy of its value.
       EXPECT_EQ(s.Last()->FollowedPoint(), &s.self.points[2].world.x);
     }},
    {"AtAnOffsetAheadAndUp", "AttackAt 1 2  0x3 9 20 1 0 0 0 100 0  90 10 6",
     [](Scene& s) {
       // Body at (5, 0, 0) turned 90 degrees. The words give angle 90, distance 10 and height 6,
       // and the height is kept absolute.
       s.self.position = D3DXVECTOR3(5, 0, 0);
       s.self.rotation = D3DXVECTOR3(0, 90, 0);
     },
     [](Scene& s) {
       ASSERT_EQ(s.Count(), 1);
       // (0, 0, 10) turned by 180 degrees about y is (0, 0, -10).
       EXPECT_NEAR(s.Last()->position.x, 5.0f, 1e-4f);
       EXPECT_NEAR(s.Last()->position.y, 6.0f, 1e-4f);
       EXPECT_NEAR(s.Last()->position.z, -10.0f, 1e-4f);
       // The character keeps, as attackPlace, the position it gave the attack.
       EXPECT_NEAR(s.self.attackPlace.z, -10.0f, 1e-4f);  // the place the attack was given
     }},
    {"TwoAttacksUnderOneKey", "AttackAtPoint 2 2  0x3 9 20 1 0 0 0 100 0  1; AttackAt 0 2  0x3 9 20 1 0 0 0 100 0  0 0 0",
     nullptr,
     [](Scene& s) {
       // The step 2 attack and the step 0 attack after it share key 2.
       ASSERT_EQ(s.Count(), 2);
       EXPECT_EQ(s.attacks.GetHead()->key, 2);
       EXPECT_EQ(s.Last()->key, 2);
     }},
    {"APointPastTheTableIsRefused", "AttackAtPoint 1 2  0x3 9 20 1 0 0 0 100 0  4; AttackAtPoint 1 2  0x3 9 20 1 0 0 0 100 0  -1",
     nullptr,
     [](Scene& s) {
       // Point 4 and point -1 are refused by opcode 110 before any Add, so no attack is made and
       // the running key stays 0.
       EXPECT_EQ(s.Count(), 0);
       EXPECT_EQ(s.attacks.GetRunningKey(), 0);
       EXPECT_TRUE(s.log.Has(Ignored(110, 4), 0));
       EXPECT_TRUE(s.log.Has(Ignored(110, -1), 0));
     }},
    {"ALevelPastTheTablesIsRefused", "AttackAtPoint 1 2  0x3 9 20 11 0 0 0 100 0  1", nullptr,
     [](Scene& s) {
       // A level of 11 is refused before the Add as well, and the running key is untouched.
       EXPECT_EQ(s.Count(), 0);
       EXPECT_EQ(s.attacks.GetRunningKey(), 0);
       EXPECT_TRUE(s.log.Contains("攻撃レベルが範囲外です（レベル = 11）"));
     }},
    {"AnUnknownNumberIsRefusedAndTheScriptGoesOn", "AttackAtPoint 1 2 0x3 9 20 1 0 0 0 100 0 1; AttackAtPoint 1 1104  0x3 9 20 1 0 0 0 100 0  1; Damage 5; SetOpenness 3",
     nullptr,
     [](Scene& s) {
       ASSERT_EQ(s.Count(), 1);
       EXPECT_TRUE(s.log.Has("攻撃管理クラス：追加：攻撃オブジェクトの生成に失敗しました（ID = 1104）\n", 1));
       // The key moved past the refused one: the setter after it reaches nothing.
       EXPECT_EQ(s.self.attackKey, 2);
       EXPECT_EQ(s.Last()->params.damage, 100);
       // SetOpenness after the refusal shows that the script went on.
       EXPECT_EQ(s.self.openness, 3);
     }},
};

TEST_F(AttackOpcodeTest, Creation) { RunTable(kCreationCases, std::size(kCreationCases)); }

// Each setter, after the plain attack of kPlain.
const AttackCase kSetterCases[] = {
    {"FirstHitSlowdownForVariant0Only", "FirstHitSlowdownVariant0 20; FirstHitSlowdownVariant1 7", nullptr,
     [](Scene& s) { EXPECT_FLOAT_EQ(s.Last()->params.firstHitSlowDown, 0.2f); }},
    {"FirstHitSlowdownForVariant1", "FirstHitSlowdownVariant0 20; FirstHitSlowdownVariant1 7; AddFirstHitSlowdown 3",
     [](Scene& s) { s.self.descriptor.variant = 1; },
     [](Scene& s) { EXPECT_FLOAT_EQ(s.Last()->params.firstHitSlowDown, 0.1f); }},
    {"TheWordsOfTheBlock",
     "AttackSlowdown 15; ChipDamage 40; CounterValue 3; GuardDamage 900; KnockBack 30 12 -8 0x21; ReHitInterval 6; "
     "Damage 1234; HitEffectSound 151 22; ScreenShake 5; AttackMaxHits 3",
     nullptr,
     [](Scene& s) {
       const AttackParams& p = s.Last()->params;
       // Slowdown words are divided by 100: 15 gives 0.15.
       EXPECT_FLOAT_EQ(p.slowDown, 0.15f);
       EXPECT_EQ(p.chipDamage, 40);
       EXPECT_EQ(p.counterValue, 3);
       EXPECT_FLOAT_EQ(p.guardDamage, 900.0f);
       EXPECT_FLOAT_EQ(p.knockBackAngle, 30.0f);
       EXPECT_FLOAT_EQ(p.knockBackX, 12.0f);
       EXPECT_FLOAT_EQ(p.knockBackY, -8.0f);
       EXPECT_EQ(p.hitState, 0x21);
       EXPECT_EQ(p.reHitInterval, 6);
       EXPECT_EQ(p.damage, 1234);
       EXPECT_EQ(p.hitEffect, 151);
       EXPECT_EQ(p.hitSound, 22);
       EXPECT_EQ(p.screenShake, 5);
       EXPECT_EQ(p.maxHits, 3);
     }},
    {"LevelsSetLevelClashAndCounter", "Levels 4 2 1", nullptr,
     [](Scene& s) {
       const AttackParams& p = s.Last()->params;
       EXPECT_EQ(p.level, 4);
       EXPECT_EQ(p.clashLevel, 2);
       EXPECT_EQ(p.counterValue, 1);
     }},
    {"FlagsReachEveryAttackOfTheManager", "AttackAtPoint 1 2  0x3 9 20 1 0 0 0 100 0  1; AttackFlagsAll 0x800", nullptr,
     [](Scene& s) {
       ASSERT_EQ(s.Count(), 2);
       for (CAttack* a = s.attacks.GetHead(); a; a = a->next) EXPECT_EQ(a->params.flags, 0x800u);
     }},
    {"SettersReachOnlyTheCurrentKey", "AttackAtPoint 1 2  0x3 9 20 1 0 0 0 100 0  1; Damage 55", nullptr,
     [](Scene& s) {
       ASSERT_EQ(s.Count(), 2);
       // The first attack keeps kPlain's damage of 800, because Damage reaches only the current
       // key 2.
       EXPECT_EQ(s.attacks.GetHead()->params.damage, 800);
       EXPECT_EQ(s.Last()->params.damage, 55);
     }},
    {"WordListUpToTheMarker", "AttackWords 5 -3 200", nullptr,
     [](Scene& s) {
       ASSERT_NE(s.Last()->params.wordList, nullptr);
       // The list starts with its word count (3), followed by the words read up to the Mark that
       // follows them.
       EXPECT_EQ(*s.Last()->params.wordList, (AttackWordList{3, 5, -3, 200}));
     }},
    {"WordListOfTheMarkerAloneHoldsZero", "AttackWords; SetOpenness 9", nullptr,
     [](Scene& s) {
       ASSERT_NE(s.Last()->params.wordList, nullptr);
       // With no words before the marker, the list holds only its count, 0.
       EXPECT_EQ(*s.Last()->params.wordList, (AttackWordList{0}));
       EXPECT_EQ(s.self.openness, 9);  // the script goes on after the marker
     }},
};

TEST_F(AttackOpcodeTest, Setters) {
  // The table's scripts are only suffixes, so each is prefixed with kPlain and the attack exists
  // before its setters run.
  std::vector<AttackCase> cases;
  for (const AttackCase& c : kSetterCases)
    cases.push_back({c.name, nullptr, c.setup, c.check});
  std::vector<std::string> scripts;
  for (const AttackCase& c : kSetterCases) scripts.push_back(std::string(kPlain) + "; " + c.script);
  // The c_str pointers are taken only after scripts is complete, so no later push_back can move
  // the strings under them.
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i].script = scripts[i].c_str();
  RunTable(cases.data(), cases.size());
}

// The class operations: a whirl (1101) takes a vector, a duration and a
// value; a charged shot (1313) a target and triggers.
const AttackCase kClassCases[] = {
    {"VectorAheadOfTheFacingWithItsOwnHeight", "AttackAtPoint 1 1101  0x3 29 20 1 0 0 0 100 0  1; AttackVector 90 20 -5",
     [](Scene& s) { s.self.rotation = D3DXVECTOR3(0, 90, 0); },
     [](Scene& s) {
       auto* whirl = static_cast<CAttack1101*>(s.Last());
       EXPECT_NEAR(whirl->velocity.x, 0.0f, 1e-5f);
       EXPECT_NEAR(whirl->velocity.y, -0.5f, 1e-5f);
       EXPECT_NEAR(whirl->velocity.z, -2.0f, 1e-5f);
     }},
    {"DurationAndValue", "AttackAtPoint 1 1101  0x3 29 20 1 0 0 0 100 0  1; AttackDuration 12; AttackValue 25", nullptr,
     [](Scene& s) {
       // AttackDuration 12 sets the duration and restarts the whirl at frame 0, and AttackValue 25
       // gives a growth of 0.25.
       auto* whirl = static_cast<CAttack1101*>(s.Last());
       EXPECT_EQ(whirl->params.duration, 12);
       EXPECT_EQ(whirl->frame, 0u);
       EXPECT_FLOAT_EQ(whirl->growth, 0.25f);
     }},
    {"TargetIsTheOpponentsPointOne", "AttackAtPoint 1 1313  0x3 59 20 1 0 0 0 100 0  1; AttackTarget", nullptr,
     [](Scene& s) { EXPECT_EQ(s.Last()->TargetPoint(), &s.other.points[1].world.x); }},
    {"TriggerByCounterGrowsTheCharge", "AttackAtPoint 1 1313  0x3 59 20 1 0 0 0 100 0  1; TriggerCounter 2",
     [](Scene& s) { s.self.scriptCounter[2] = 3; },
     [](Scene& s) { EXPECT_EQ(s.Last()->params.duration, 63); }},
    {"TriggerPastTheCountersGivesZero", "AttackAtPoint 1 1313  0x3 59 20 1 0 0 0 100 0  1; TriggerCounter 7",
     [](Scene& s) { s.self.scriptCounter[2] = 3; },
     [](Scene& s) {
       // Counter 7 is past the counters and reads as 0, so the duration stays 60 and the charge
       // stays charging.
       EXPECT_EQ(s.Last()->params.duration, 60);
       EXPECT_EQ(static_cast<CAttack1313*>(s.Last())->mode, CAttack1313::kCharging);
     }},
    {"ANegativeCounterIsRefused", "AttackAtPoint 1 1313  0x3 59 20 1 0 0 0 100 0  1; TriggerCounter -1", nullptr,
     [](Scene& s) {
       EXPECT_EQ(s.Last()->params.duration, 60);
       // A negative counter index is refused by opcode 192 and logged.
       EXPECT_TRUE(s.log.Has(Ignored(192, -1), 0));
     }},
    {"TriggerAllReleases", "AttackAtPoint 1 1313  0x3 59 20 1 0 0 0 100 0  1; TriggerAll -1", nullptr,
     [](Scene& s) { EXPECT_EQ(static_cast<CAttack1313*>(s.Last())->mode, CAttack1313::kReleased); }},
};

TEST_F(AttackOpcodeTest, ClassOperations) { RunTable(kClassCases, std::size(kClassCases)); }

// Without a marker the list stops after 499 words. A whole ring holds 500
// words, so the reading comes round to the opcode again: the step is then
// stopped as a runaway, with the same list each time round.
TEST_F(AttackOpcodeTest, WordListWithoutMarkerStopsAt499Words) {
  CManageD3D* environment = attack_test::SharedDevice::Environment();
  ASSERT_NE(environment, nullptr);
  MakePair();
  CManageAttack attacks;
  ASSERT_EQ(attacks.Create(environment, &own_[0], nullptr), S_OK);
  context_.SetAttackManager(0, &attacks);
  // kPlain takes 13 words. The 140 pushed after it starts the word list, and 486 numbered words
  // follow, so the ring holds 13 + 1 + 486 = 500 words.
  std::vector<std::int16_t> words = Words(kPlain);
  ASSERT_EQ(words.size(), 13u);
  words.push_back(140);
  for (int i = 0; i < 486; ++i) words.push_back(static_cast<std::int16_t>(1000 + i));
  fighter_.scripts[50].assign(words.begin(), words.end());
  ASSERT_EQ(fighter_.SetAction(50, 1), S_OK);
  ASSERT_EQ(fighter_.ProcessAction(&context_, &opponent_), S_OK);
  ASSERT_NE(attacks.GetHead(), nullptr);
  ASSERT_NE(attacks.GetHead()->params.wordList, nullptr);
  const AttackWordList& list = *attacks.GetHead()->params.wordList;
  // The list is the count 499 followed by 499 words.
  ASSERT_EQ(list.size(), 500u);
  EXPECT_EQ(list[0], 499);
  EXPECT_EQ(list[1], 1000);
  // The 486 pushed words fill indexes 1 to 486 (1000 to 1485).
  EXPECT_EQ(list[486], 1485);
  // The reading wraps to the ring's start. Indexes 487 to 499 repeat kPlain's 13 words, from the
  // 110 up to its last word, 2.
  EXPECT_EQ(list[487], 110);  // the ring's first words follow
  EXPECT_EQ(list[499], 2);
  // Reaching opcode 140 again stops the step as a runaway, and that stop is logged.
  EXPECT_TRUE(log_.Contains("スクリプトが終わりません"));
  context_.SetAttackManager(0, nullptr);
}

}  // namespace
}  // namespace fighter_test
