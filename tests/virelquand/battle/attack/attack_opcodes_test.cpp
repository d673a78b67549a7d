// The attack opcodes of the earlier edition's scripts, run by the fighter's
// interpreter on a small fighter: what each reads, which attacks it reaches
// and what it hands them, the key the character adopts, and a script that
// goes on after a refused attack.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/battle/attack/classes/plain/attack_plain.h"
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/core/manage_attack.h"

namespace {

using namespace fighter3;

// Global because the table's rows make the ProbeAttack objects, out of the test's reach; SetUp
// clears it and each entry is "key slot".
std::vector<std::string> g_calls;

// Keeps what it was made with and records the slots the opcodes reach.
class ProbeAttack : public CAttack {
 public:
  // Fails when Begin fails; otherwise follows point, which may be null, starts at the point when
  // one is given and at the offset when not, and keeps the offset by value and the angles only as
  // a pointer.
  HRESULT Create(CManageEffect* e, int attackKey, AttackParams* block, const float* point,
                 const D3DXVECTOR3& offset, const float* angles) {
    if (FAILED(Begin(e, attackKey, block))) return E_FAIL;
    Follow(point);
    position = point ? D3DXVECTOR3(point) : offset;
    givenOffset = offset;
    givenAngles = angles;
    return 0;
  }
  HRESULT Update() override { return Step(); }
  HRESULT SetVector(const float* v) override {
    vector = D3DXVECTOR3(v);
    return Note("vector");
  }
  HRESULT SetTarget(const float* p) override {
    // Slot 0 holds the target; a null target is noted as "target none", which is how the tests see
    // targets being dropped.
    KeepTarget(0, p);
    return Note(p ? "target" : "target none");
  }
  HRESULT SetRotation(const float* a) override {
    rotation = a;
    return Note("rotation");
  }
  HRESULT SetDuration(int n) override {
    duration = n;
    return Note("duration");
  }
  // The bits are read back as a float, so AttackValue 25 shows up here as 0.25.
  HRESULT SetValue(int bits) override {
    value = FloatFromBits(bits);
    return Note("value");
  }
  HRESULT SetOpponent(const int* w) override {
    KeepOpponent(w);
    return Note("opponent");
  }
  HRESULT SetLink(const int* w) override {
    KeepLink(w);
    return Note("link");
  }

  // Defaults the tests treat as "not reached": a probe whose duration is still -1 got no
  // SetDuration.
  D3DXVECTOR3 givenOffset{0, 0, 0};
  const float* givenAngles = nullptr;
  D3DXVECTOR3 vector{0, 0, 0};
  const float* rotation = nullptr;
  int duration = -1;
  float value = 0.0f;

 private:
  // Returns 0 so every setter reports success to the interpreter.
  HRESULT Note(const char* slot) {
    g_calls.push_back(std::to_string(key) + " " + slot);
    return 0;
  }
};

using namespace attack_arg;

// Number 1 is a real plain class, 50 and 100 make probes (100 is the number the dust opcodes use),
// and any other number, such as 1104, is refused.
const AttackNumberRow kRows[] = {
    BuiltAttackRow<CAttack0001, kNoEffects, Point>(1, "CAttack0001"),
    BuiltAttackRow<ProbeAttack, kWithEffects, Point, Offset, Angles>(50, "ProbeAttack"),
    BuiltAttackRow<ProbeAttack, kWithEffects, Point, Offset, Angles>(100, "ProbeAttack"),
};

// The common words of an adding opcode: kind 3, 29 (30 frames), radius 35,
// re-hit 10, level 23, proration 0, hit effect 113, shake 2, sound 27,
// damage 120, hit stop 8.
std::string Common(int step, int number, int damage = 120) {
  // Step 1 takes a new key and step 0 shares the current one; a damage of -1 takes the damage
  // received instead.
  return std::to_string(step) + " " + std::to_string(number) + " 3 29 35 10 23 0 113 2 27 " +
         std::to_string(damage) + " 8";
}

class AttackOpcodes : public FighterTest {
 protected:
  // The table is installed and the call log cleared before the fighter pair is made.
  void SetUp() override {
    FighterTest::SetUp();
    SetAttackRowsForTest(kRows);
    g_calls.clear();
    MakePair();
  }
  void TearDown() override {
    // Puts back an empty table so later suites do not see kRows.
    SetAttackRowsForTest({});
    FighterTest::TearDown();
  }
  // Runs the script as action 70 for `steps` steps (a wait left by the
  // script before is over).
  void Run(const std::string& script, int steps = 1) {
    // A Wait left over from an earlier script would otherwise keep the new one from running.
    fighter_.waitCounter = 0;
    Start(70, script);
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(), S_OK);
  }
  // Walks i links from the head and gives null when the list is shorter; the cast assumes a probe,
  // so tests that make number 1 read the head directly.
  ProbeAttack* Probe(int i = 0) const {
    CAttack* a = attacks_.GetHead();
    while (a && i-- > 0) a = a->next;
    return static_cast<ProbeAttack*>(a);
  }
  int Count() const {
    int n = 0;
    for (CAttack* a = attacks_.GetHead(); a; a = a->next) ++n;
    return n;
  }
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (CAttack* a = attacks_.GetHead(); a; a = a->next) keys.push_back(a->key);
    return keys;
  }
};

// ---- adding ---------------------------------------------------------------------

TEST_F(AttackOpcodes, AttackAtAPointReadsItsWordsAndTheScriptGoesOn) {
  // Set to 2 so the reset to 0 by the new key can be seen.
  fighter_.hitResult = 2;
  // The two words after the common ones name point 3 and a word list of length 0.
  Run("Attack " + Common(1, 50) + " 3 0; SetVariable 0 7; Wait 10");
  ProbeAttack* a = Probe();
  ASSERT_NE(a, nullptr);
  const AttackParams& p = a->params;
  EXPECT_EQ(p.attackId, 50);
  EXPECT_EQ(p.kind, 3);
  EXPECT_EQ(p.duration, 30);
  EXPECT_FLOAT_EQ(p.radius, 3.5f);
  EXPECT_EQ(p.rehitInterval, 10);
  EXPECT_EQ(p.level, 23);
  // Even a proration word of 0 gives 0.06.
  EXPECT_FLOAT_EQ(p.hitProration, 0.06f);
  EXPECT_EQ(p.juggleWeight, 3);
  EXPECT_EQ(p.hitEffectId, 113);
  EXPECT_EQ(p.shake, 2);
  EXPECT_EQ(p.hitSound, 27);
  EXPECT_EQ(p.damage, 120);
  EXPECT_EQ(p.hitStop, 8);
  // These come from no word: guard damage 100, 9999 hits and no knock.
  EXPECT_EQ(p.guardDamagePercent, 100);
  EXPECT_EQ(p.maxHits, 9999);
  EXPECT_EQ(p.knockAngle, 0.0f);
  EXPECT_EQ(p.reactionFlags, 0);
  EXPECT_EQ(p.wordList, nullptr);
  // Point 3 is followed; the angles are the character's.
  EXPECT_EQ(a->FollowedPoint(), static_cast<const float*>(fighter_.points[3]));
  EXPECT_EQ(a->givenOffset, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(a->givenAngles, static_cast<const float*>(fighter_.rotation));
  EXPECT_EQ(fighter_.key, 1);
  EXPECT_EQ(fighter_.hitResult, 0) << "a new key starts a new move";
  EXPECT_EQ(fighter_.variables[0], 7) << "the next opcode ran";
}

TEST_F(AttackOpcodes, StepZeroSharesTheKeyAndKeepsTheHitResult) {
  // The first step stops at Wait 1; hitResult is set between the steps, so the step-0 attack in
  // the second step must leave it at 2.
  Run("Attack " + Common(1, 50) + " 1 0; Wait 1; Attack " + Common(0, 50) + " 1 0; Wait 10");
  fighter_.hitResult = 2;
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 1}));
  EXPECT_EQ(fighter_.key, 1);
  EXPECT_EQ(fighter_.hitResult, 2);
}

TEST_F(AttackOpcodes, TheWordListIsTheAttacks) {
  Run("Attack " + Common(1, 50) + " 2 1 5 7 99; SetVariable 1 4; Wait 10");
  ASSERT_NE(Probe(), nullptr);
  ASSERT_NE(Probe()->params.wordList, nullptr);
  // The Attack opcode read exactly its own words, as the SetVariable after it still ran.
  EXPECT_EQ(*Probe()->params.wordList, (AttackWordList{2, 5, 7}));
  EXPECT_EQ(fighter_.variables[1], 4);
}

TEST_F(AttackOpcodes, KnockWordsAndPlacedStarts) {
  // 116: the knock words; 120: a start 12 ahead, 90 degrees to the side, 5
  // up; 121: both.
  fighter_.position = D3DXVECTOR3(1, 0, 2);
  Run("AttackKnock " + Common(1, 50) + " 2 45 -30 60 3; AttackPlaced " + Common(1, 50) +
      " 90 12 5 0; AttackPlacedKnock " + Common(1, 50) + " 10 20 30 16 0 8 -2; SetVariable 2 1; Wait 10");
  // Each of the three opcodes takes a new key, so the fighter's key ends at 3.
  ASSERT_EQ(Count(), 3);
  const ProbeAttack* knock = Probe(0);
  EXPECT_EQ(knock->FollowedPoint(), static_cast<const float*>(fighter_.points[2]));
  EXPECT_EQ(knock->params.knockAngle, 45.0f);
  EXPECT_EQ(knock->params.knockHorizontal, -30.0f);
  EXPECT_EQ(knock->params.knockVertical, 60.0f);
  EXPECT_EQ(knock->params.reactionFlags, 3);
  const ProbeAttack* placed = Probe(1);
  // A placed attack follows no point; its start is the fighter's position (1, 0, 2) plus 12 along
  // the turned direction and 5 up, giving (13, 5, 2).
  EXPECT_EQ(placed->FollowedPoint(), nullptr);
  EXPECT_NEAR(placed->givenOffset.x, 13.0f, 1e-4f);
  EXPECT_NEAR(placed->givenOffset.y, 5.0f, 1e-4f);
  EXPECT_NEAR(placed->givenOffset.z, 2.0f, 1e-4f);
  EXPECT_EQ(placed->params.knockAngle, 0.0f);
  const ProbeAttack* both = Probe(2);
  EXPECT_EQ(both->params.knockAngle, 10.0f);
  EXPECT_EQ(both->params.reactionFlags, 16);
  EXPECT_NEAR(both->givenOffset.z, 2.0f + 8.0f, 1e-4f) << "(0, 0, 8) turned by the facing";
  EXPECT_NEAR(both->givenOffset.y, -2.0f, 1e-4f);
  EXPECT_EQ(fighter_.key, 3);
  EXPECT_EQ(fighter_.variables[2], 1);
}

TEST_F(AttackOpcodes, ANegativeDamageWordTakesTheDamageReceived) {
  fighter_.damageReceived = 640;
  // The -1 damage word makes the opcode copy damageReceived, 640, into the block.
  Run("Attack " + Common(1, 50, -1) + " 1 0; Wait 10");
  ASSERT_NE(Probe(), nullptr);
  EXPECT_EQ(Probe()->params.damage, 640);
}

TEST_F(AttackOpcodes, ARefusedAttackIsLoggedAndTheScriptGoesOn) {
  // Number 1104 has no row in kRows, so Add refuses it, yet the fighter's key still moves to 1.
  Run("Attack " + Common(1, 1104) + " 1 1 5 99; SetVariable 0 3; Wait 10");
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(log_.Has("攻撃管理クラス：追加：攻撃オブジェクトの生成に失敗しました（ID = 1104）\n", 1));
  EXPECT_EQ(fighter_.variables[0], 3);
  EXPECT_EQ(fighter_.key, 1) << "the key moved as the manager's did";
}

TEST_F(AttackOpcodes, APointBeyondTheTableIsRefused) {
  // Points 4 and -1 are each logged as out of range for opcode 110 and add nothing; the key stays
  // 0 and the script runs on.
  Run("Attack " + Common(1, 50) + " 4 1 5 99; Attack " + Common(1, 50) + " -1 0; SetVariable 0 3; Wait 10");
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(log_.Contains("範囲外の値を無視しました（命令 = 110、値 = 4）"));
  EXPECT_TRUE(log_.Contains("範囲外の値を無視しました（命令 = 110、値 = -1）"));
  EXPECT_EQ(fighter_.variables[0], 3);
  EXPECT_EQ(fighter_.key, 0);
}

TEST_F(AttackOpcodes, APlainPunchFollowsItsFistAndEnds) {
  // Number 1 is the real CAttack0001, not a probe, so it is read through GetHead.
  Run("Attack 1 1 1 2 25 -1 11 0 113 0 27 500 0 3 0; Wait 20");
  CAttack* a = attacks_.GetHead();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->position, fighter_.points[3]);
  EXPECT_EQ(a->GetValue(), static_cast<const float*>(fighter_.points[3]));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(attacks_.Update(), S_OK);
  EXPECT_EQ(attacks_.GetHead(), nullptr) << "three live frames, then gone";
}

// ---- dust -------------------------------------------------------------------------

TEST_F(AttackOpcodes, DustNeedsTheDecorationOption) {
  // With options 0 neither opcode adds anything; with options 1, DustAtFeet adds two attacks at
  // attack points A and B with radius 1 and DustAtBody one at the position with radius 1.5.
  Run("DustAtFeet 12; DustAtBody 9; Wait 10");
  EXPECT_EQ(Count(), 0);
  fighter_.options = 1;
  Run("DustAtFeet 12; DustAtBody 9; Wait 10");
  ASSERT_EQ(Count(), 3);
  const CCharacter& c = fighter_;
  const float* expected[3] = {c.points[c.attackPointA], c.points[c.attackPointB], c.position};
  const float radii[3] = {1.0f, 1.0f, 1.5f};
  const int durations[3] = {12, 12, 9};
  for (int i = 0; i < 3; ++i) {
    const ProbeAttack* dust = Probe(i);
    EXPECT_EQ(dust->FollowedPoint(), expected[i]) << i;
    EXPECT_EQ(dust->params.attackId, 100);
    EXPECT_EQ(dust->params.duration, durations[i]);
    EXPECT_EQ(dust->params.radius, radii[i]);
    // The rest of the block is zero.
    EXPECT_EQ(dust->params.kind, 0);
    EXPECT_EQ(dust->params.maxHits, 0);
    EXPECT_EQ(dust->params.hitEffectId, 0);
    EXPECT_EQ(dust->key, 0) << "step 0";
    EXPECT_TRUE(dust->decoration) << "the local detail setting's alone";
  }
  EXPECT_EQ(fighter_.key, 0) << "dust leaves the key alone";
}

// ---- the key's attacks ----------------------------------------------------------

TEST_F(AttackOpcodes, SetAttackParamsReadsThirteenOrFourteenWords) {
  // Two steps: the first stops at Wait 1 and the second runs both SetAttackParams forms on key 1,
  // the later one setting the values checked here.
  Run("Attack " + Common(1, 50) + " 1 0; Wait 1; SetAttackParams 4 12 34 0 115 3 25 90 6 15 25 35 8; "
      "SetVariable 0 1; SetAttackParams 5 12 34 1 40 115 3 25 90 6 15 25 35 8; SetVariable 1 2; Wait 10",
      2);
  const AttackParams& p = Probe()->params;
  EXPECT_EQ(p.kind, 5);
  EXPECT_EQ(p.level, 34);
  EXPECT_EQ(p.hitEffectId, 115);
  EXPECT_EQ(p.damage, 90);
  EXPECT_EQ(p.knockVertical, 35.0f);
  EXPECT_FLOAT_EQ(p.hitProration, 0.4f);
  EXPECT_EQ(p.duration, 30) << "kept";
  EXPECT_EQ(fighter_.variables[0], 1);
  EXPECT_EQ(fighter_.variables[1], 2);
}

TEST_F(AttackOpcodes, EndAttacksTakesTheKeyAndDropsTargets) {
  // The two step-1 attacks take keys 1 and 2, and the fighter's key is 2 when EndAttacks runs.
  Run("Attack " + Common(1, 50) + " 1 0; Attack " + Common(1, 50) + " 1 0; Wait 1; EndAttacks; Wait 10");
  ASSERT_EQ(effects_.AddBasic(0, 140, nullptr, 1, 1), S_OK);  // an effect of key 2
  ASSERT_EQ(Count(), 2);
  ASSERT_EQ(Step(), S_OK);
  // Key 2's attack and its effect are deleted, and key 1's attack only has its target dropped.
  EXPECT_EQ(Keys(), std::vector<int>{1});
  EXPECT_EQ(effects_.GetHead(), nullptr);
  EXPECT_EQ(g_calls, std::vector<std::string>{"1 target none"});
  // With key 0 nothing is deleted, but targets are still dropped.
  g_calls.clear();
  // ClearKey makes the key 0, so EndAttacks deletes nothing; it and DropTargets each still drop
  // key 1's target.
  Run("ClearKey; EndAttacks; DropTargets; Wait 10");
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"1 target none", "1 target none"}));
  // Deletes every attack whatever its key.
  Run("EndAllAttacks; Wait 10");
  EXPECT_EQ(Count(), 0);
}

TEST_F(AttackOpcodes, StandAtAttackTakesTheKeyFromAVariable) {
  fighter_.options = 0;
  // The attack stands 20 ahead and 7 up; StandAtAttack, given the key stored in variable 2, moves
  // the fighter to z -20 but keeps y at 0.
  Run("AttackPlaced " + Common(1, 50) + " 0 -20 7 0; KeyToVariable 2; StandAtAttack 2; Wait 10");
  EXPECT_NEAR(fighter_.position.z, -20.0f, 1e-4f);
  EXPECT_EQ(fighter_.position.y, 0.0f);
  const D3DXVECTOR3 before = fighter_.position;
  // Key 77 has no attack and variable 5 is out of range, logged for opcode 106; the position stays
  // unchanged either way.
  Run("SetVariable 3 77; StandAtAttack 3; StandAtAttack 5; Wait 10");
  EXPECT_EQ(fighter_.position, before) << "no attack of key 77; variable 5 is none";
  EXPECT_TRUE(log_.Contains("命令 = 106、値 = 5"));
}

TEST_F(AttackOpcodes, TheNearestAttackToTheOpponent) {
  // Keys 1 (20 ahead) and 2 (5 ahead) towards the opponent, 30 ahead.
  opponent_.points[1] = D3DXVECTOR3(0, 10, -30);
  Run("AttackPlaced " + Common(1, 50) + " 0 -20 0 0; AttackPlaced " + Common(1, 50) +
      " 0 -5 0 0; ClearKey; KeyOfNearestAttack; Wait 10");
  // Key 1 at (0, 0, -20) is about 14.1 from the opponent's point (0, 10, -30), and key 2 at (0, 0,
  // -5) about 26.9.
  EXPECT_EQ(fighter_.key, 1);
}

// The fighter's key is 2 after the two adds; the nearest attack, key 1, differs from it, so key 1
// is deleted, its place becomes attackTarget (z -20) and key 2's attack is aimed there.
TEST_F(AttackOpcodes, AimAtNearestAttackEndsItsKeyAndAimsAtItsPlace) {
  opponent_.points[1] = D3DXVECTOR3(0, 10, -30);
  Run("AttackPlaced " + Common(1, 50) + " 0 -20 0 0; AttackPlaced " + Common(1, 50) +
      " 0 -5 0 0; AimAtNearestAttack; Wait 10");
  // The nearest (key 1) is not the key (2): it ends; key 2 aims at its place.
  EXPECT_EQ(Keys(), std::vector<int>{2});
  EXPECT_EQ(g_calls, std::vector<std::string>{"2 target"});
  EXPECT_EQ(Probe()->Target(0), static_cast<const float*>(fighter_.attackTarget));
  EXPECT_NEAR(fighter_.attackTarget.z, -20.0f, 1e-4f);
}

TEST_F(AttackOpcodes, TheKeysSettersHandTheirValues) {
  opponent_.hurtMask = 3;
  // Keys: the first two attacks share key 1 and the third has key 2; variable 4 is set to 1 before
  // the second step, so VariableToKey makes the setters reach only the two key-1 attacks.
  Run("Attack " + Common(1, 50) + " 1 0; Attack " + Common(0, 50) + " 1 0; Attack " + Common(1, 50) +
      " 1 0; Wait 1; VariableToKey 4; AttackVector 0 20 -30; AttackTargetOpponent; AttackDuration 44; "
      "AttackValue 25; AttackWatchOpponent; AttackLinkSelf; AttackRotationFromBone 2; Wait 10");
  fighter_.variables[4] = 1;  // the key the setters use
  ASSERT_EQ(Step(), S_OK);
  for (int i = 0; i < 2; ++i) {
    const ProbeAttack* a = Probe(i);
    // The vector words 0 20 -30 arrive as (0, -3, 2): tenths, with the ahead part turned by the
    // facing.
    EXPECT_NEAR(a->vector.z, 2.0f, 1e-5f) << "(0, 0, 2) turned by the facing";
    EXPECT_NEAR(a->vector.y, -3.0f, 1e-5f);
    EXPECT_EQ(a->Target(0), static_cast<const float*>(opponent_.points[1]));
    EXPECT_EQ(a->duration, 44);
    EXPECT_FLOAT_EQ(a->value, 0.25f);
    EXPECT_EQ(a->OpponentWord(), &opponent_.hurtMask);
    EXPECT_EQ(a->LinkWord(), &fighter_.attributes);
    EXPECT_EQ(a->rotation, static_cast<const float*>(fighter_.attackAngles));
  }
  EXPECT_EQ(Probe(2)->duration, -1) << "key 2 is not reached";
  // AttackRotationFromBone sets attackAngles to the rotation plus the pose angles of that bone,
  // and the attacks get a pointer to it.
  const D3DXVECTOR3 bone = fighter_.mesh->GetPoseAngles(2);
  EXPECT_EQ(fighter_.attackAngles, fighter_.rotation + bone);
  Run("AttackTargetSelf; AttackRotationFromBone 99; Wait 10");
  EXPECT_EQ(Probe(0)->Target(0), static_cast<const float*>(fighter_.points[1]));
  // An unknown bone, 99, falls back to bone 0.
  EXPECT_EQ(fighter_.attackAngles, fighter_.rotation + fighter_.mesh->GetPoseAngles(0)) << "bone 0 for no bone";
}

// variant is written to the fighter before the script runs, and check inspects the new attack's
// block afterwards.
struct FieldCase {
  std::string script;
  int variant;
  std::function<void(const AttackParams&)> check;
};

// The fighter's variant picks which opcode of each 0/1 pair applies: FirstHitProration 25 or 50
// gives 0.25 for variant 0 and 0.5 for variant 1.
TEST_F(AttackOpcodes, TheKeysFieldsAndTheVariants) {
  const FieldCase cases[] = {
      {"AttackKindAll 11", 0, [](const AttackParams& p) { EXPECT_EQ(p.kind, 11); }},
      {"AttackMaxHits 3", 0, [](const AttackParams& p) { EXPECT_EQ(p.maxHits, 3); }},
      {"FirstHitProration0 25; FirstHitProration1 50", 0,
       [](const AttackParams& p) { EXPECT_FLOAT_EQ(p.firstHitProration, 0.25f); }},
      {"FirstHitProration0 25; FirstHitProration1 50", 1,
       [](const AttackParams& p) { EXPECT_FLOAT_EQ(p.firstHitProration, 0.5f); }},
      {"HitProration0 10; HitProration1 20", 0, [](const AttackParams& p) { EXPECT_FLOAT_EQ(p.hitProration, 0.16f); }},
      {"HitProration0 10; HitProration1 20", 1, [](const AttackParams& p) { EXPECT_FLOAT_EQ(p.hitProration, 0.26f); }},
      {"ChipDamage 40", 0, [](const AttackParams& p) { EXPECT_EQ(p.chipDamage, 40); }},
      {"GuardDamagePercent 1000", 0, [](const AttackParams& p) { EXPECT_EQ(p.guardDamagePercent, 1000); }},
      {"JuggleWeight 6", 0, [](const AttackParams& p) { EXPECT_EQ(p.juggleWeight, 6); }},
      {"HitBonus 2 30", 0,
       [](const AttackParams& p) {
         EXPECT_EQ(p.bonusVariable, 2);
         EXPECT_EQ(p.bonusAmount, 30);
       }},
      {"Knock 45 -10 70", 0,
       [](const AttackParams& p) {
         EXPECT_EQ(p.knockAngle, 45.0f);
         EXPECT_EQ(p.knockHorizontal, -10.0f);
         EXPECT_EQ(p.knockVertical, 70.0f);
       }},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Clears attacks left by the case before, so Probe reaches the one this case makes.
    attacks_.DeleteAll();
    fighter_.variant = c.variant;
    Run("Attack " + Common(1, 50) + " 1 0; " + c.script + "; SetVariable 0 9; Wait 10");
    ASSERT_NE(Probe(), nullptr);
    c.check(Probe()->params);
    EXPECT_EQ(fighter_.variables[0], 9);
  }
}

}  // namespace
