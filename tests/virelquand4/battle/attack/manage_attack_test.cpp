/*
 * Exercises CManageAttack through the AttackFixture members (the created manager attacks_, its
 * effect manager effects_, log_ and the Add, Step, Block and CountAttacks helpers). It covers
 * Create and its sphere billboard, how Add turns a step into a running key, which numbers and
 * arguments Add refuses, deletion by key and by object, the update walk, hold, hits and radii, and
 * the per-key setters run as a parameterised table. It also covers ReleasePoints and retired
 * attacks, and the hit-sphere display. The tests read the manager's singly linked list directly
 * from GetHead through each attack's next pointer.
 */
#include "virelquand4/battle/attack/manage_attack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/virelquand4/battle/attack/attack_test_support.h"
#include "virelquand4/engine/draw/d3d_square.h"

using namespace vq4;

namespace {

using attack_test::AttackFixture;
using attack_test::g_journal;
using attack_test::LiveEffects;

// printf format of the line Add logs when it refuses an attack; %d receives the attack number.
const char kAddFailed[] = "攻撃管理クラス：追加：攻撃オブジェクトの生成に失敗しました（ID = %d）\n";

// Builds the exact log line expected for a refused number, so tests can compare whole strings;
// snprintf cuts off anything past the 160-byte buffer.
std::string AddFailedText(int number) {
  char text[160];
  std::snprintf(text, sizeof text, kAddFailed, number);
  return text;
}

class ManageAttackTest : public AttackFixture {
 protected:
  // Lists each attack's key from head to tail, so the result also shows the order in which the
  // attacks were added.
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (CAttack* a = attacks_.GetHead(); a; a = a->next) keys.push_back(a->key);
    return keys;
  }
};

// ---- creation ----------------------------------------------------------------

TEST_F(ManageAttackTest, CreateRefusesANullEffectManager) {
  // A fresh manager, not the fixture's, so its failed Create affects no other test.
  CManageAttack manager;
  // A null effect manager is refused with E_POINTER, one shown log line and no sphere plane made.
  EXPECT_EQ(manager.Create(environment_, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(log_.Shown(),
            std::vector<std::string>{"攻撃管理クラス：クラス生成：エフェクト管理クラスに NULL を指定しました。\n"});
  EXPECT_EQ(manager.GetSpherePlane(), nullptr);
}

// The fixture's manager is already created: its plane is an LV-vertex square with blend mode 3,
// diffuse (1, 0.5, 0, 0.75), and the manager starts with running key 0 and the sphere display off.
TEST_F(ManageAttackTest, CreateMakesAnOrangeAdditiveBillboard) {
  const CD3DSquare* plane = attacks_.GetSpherePlane();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->GetVertexType(), VERTEXTYPE_LV);
  EXPECT_EQ(plane->GetBlendMode(), 3);
  const float* colour = plane->GetDiffuse();
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1.0f, 0.5f, 0.0f, 0.75f}));
  EXPECT_EQ(attacks_.GetRunningKey(), 0);
  EXPECT_EQ(attacks_.GetSphereDisplay(), 0);
}

TEST_F(ManageAttackTest, CreateFailsWhenThePlaneCannotBeMade) {
  // Arms the test device so the next vertex-buffer creation fails; the plane cannot be made and
  // Create reports E_FAIL rather than the device's E_OUTOFMEMORY.
  platform::d3d9::FailNext(platform::d3d9::Call::CreateVertexBuffer, E_OUTOFMEMORY);
  CManageAttack manager;
  EXPECT_EQ(manager.Create(environment_, &effects_, nullptr), E_FAIL);
  // Reset before the ASSERT below, so an early return cannot leave the armed failure or device
  // state behind for later tests.
  platform::d3d9::ResetTestSurface();
  ASSERT_FALSE(log_.Shown().empty());
  EXPECT_EQ(log_.Shown().back(), "攻撃管理クラス：クラス生成：汎用ビルボードオブジェクトの読み込みに失敗しました。\n");
}

// ---- keys ----------------------------------------------------------------------

TEST_F(ManageAttackTest, KeysFollowTheStepsAndStepZeroSharesTheLastKey) {
  // Each Add adds its step to the running key, and the attack takes the key that results: 0+1=1,
  // 1+0=1, 1+2=3, 3+5=8, 8+0=8, 8-3=5.
  const AttackParams p = Block(30);
  struct Case {
    int step;
    int number;
    HRESULT result;
    int key;  // the running key afterwards
  };
  const Case cases[] = {
      {1, 2, 0, 1},
      {0, 2, 0, 1},        // the same key as the previous attack
      {2, 2, 0, 3},
      {5, 1104, E_FAIL, 8},  // not an attack number: refused, but the key moved
      {0, 2, 0, 8},
      {-3, 2, 0, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Add(c.step, c.number, p), c.result) << c.number;
    EXPECT_EQ(attacks_.GetRunningKey(), c.key);
  }
  // The refused 1104 adds nothing, so five attacks remain; the single 8 belongs to the step-0
  // attack that followed the refusal.
  EXPECT_EQ(Keys(), (std::vector<int>{1, 1, 3, 8, 5}));
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{AddFailedText(1104)});
}

TEST_F(ManageAttackTest, NumbersOutsideTheTableAreRefused) {
  const AttackParams p = Block();
  // None of these numbers has an attack class. Each one gets E_FAIL and exactly one failure line.
  for (int number : {0, 3, 1000, 1104, 1106, 1107, 1303, 1304, 1305, 1306, 1405, 1604, 9999, -1}) {
    // Cleared on each pass, so each number's check sees only its own line.
    log_.Clear();
    EXPECT_EQ(Add(1, number, p), E_FAIL) << number;
    EXPECT_EQ(log_.Shown(), std::vector<std::string>{AddFailedText(number)});
  }
  EXPECT_EQ(CountAttacks(), 0);
}

TEST_F(ManageAttackTest, MissingArgumentsAreRefusedAsAnAttackThatCannotBeMade) {
  const AttackParams p = Block();
  // Missing params, position or turn pointers are not reported as E_POINTER but as the ordinary
  // failure to make an attack, and the number is logged.
  EXPECT_EQ(attacks_.Add(1, 2, nullptr, kOrigin, kNoTurn), E_FAIL);
  EXPECT_EQ(attacks_.Add(1, 1101, &p, nullptr, kNoTurn), E_FAIL);
  EXPECT_EQ(attacks_.Add(1, 1601, &p, kOrigin, nullptr), E_FAIL);
  EXPECT_EQ(log_.Shown(), (std::vector<std::string>{AddFailedText(2), AddFailedText(1101), AddFailedText(1601)}));
  EXPECT_EQ(CountAttacks(), 0);
}

// Block(5) gives the attack five frames.
TEST_F(ManageAttackTest, AddCopiesTheBlockAndStepsTheAttackOnce) {
  AttackParams p = Block(5);
  const float at[3] = {1.0f, 2.0f, 3.0f};
  ASSERT_EQ(Add(1, 2, p, at), 0);
  // Changing the caller's block after Add must not show in the attack: its damage stays 0.
  p.damage = 999;  // the caller's block is not the attack's
  CAttack* a = attacks_.GetHead();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->params.damage, 0);
  // Frame 1 shows that Add has already stepped the new attack once.
  EXPECT_EQ(a->frame, 1u);
  EXPECT_EQ(a->position, D3DXVECTOR3(1.0f, 2.0f, 3.0f));
  // The new attack is handed the manager's own sound object.
  EXPECT_EQ(a->sound, attacks_.GetSound());
}

// ---- deletion ------------------------------------------------------------------

TEST_F(ManageAttackTest, DeleteByKeyTakesEveryAttackAndEffectOfTheKey) {
  const AttackParams p = Block(30);
  // 1101 takes key 1, 1102 shares it through step 0, and 1109 takes key 2.
  ASSERT_EQ(Add(1, 1101, p), 0);
  ASSERT_EQ(Add(0, 1102, p), 0);  // key 1 as well
  ASSERT_EQ(Add(1, 1109, p), 0);  // key 2
  // LiveEffects lists (effect number, key) pairs. The 1109 attack shows up as effect 1114 under
  // key 2.
  EXPECT_EQ(LiveEffects(effects_), (std::vector<std::pair<int, int>>{{1101, 1}, {1102, 1}, {1114, 2}}));
  // DeleteByKey removes both key-1 attacks and the effects under key 1, and leaves key 2 alone.
  ASSERT_EQ(attacks_.DeleteByKey(1), 0);
  EXPECT_EQ(Keys(), std::vector<int>{2});
  EXPECT_EQ(LiveEffects(effects_), (std::vector<std::pair<int, int>>{{1114, 2}}));
  // A key that no attack has changes nothing.
  ASSERT_EQ(attacks_.DeleteByKey(77), 0);
  EXPECT_EQ(Keys(), std::vector<int>{2});
  EXPECT_TRUE(log_.Shown().empty());
}

TEST_F(ManageAttackTest, WhenOneAttackOfAKeyEndsTheEffectsOfTheKeyGo) {
  // Both attacks share key 1, and only the one-frame attack ends at the first Step.
  ASSERT_EQ(Add(1, 1101, Block(30)), 0);
  ASSERT_EQ(Add(0, 2, Block(1)), 0);  // ends at its next update
  ASSERT_EQ(LiveEffects(effects_).size(), 1u);
  ASSERT_EQ(Step(), 0);
  EXPECT_EQ(Keys(), std::vector<int>{1});
  // The 1101 attack survives with key 1, but the effects under key 1 are removed all the same.
  for (const auto& [number, key] : LiveEffects(effects_)) EXPECT_NE(key, 1) << number;
}

TEST_F(ManageAttackTest, DeleteOfAnEmptyListOrAStrangerFails) {
  ASSERT_EQ(Add(1, 2, Block()), 0);
  CAttack* kept = attacks_.GetHead();
  // A second manager on the same effect manager, whose list does not hold the attack being
  // deleted.
  CManageAttack other;
  ASSERT_EQ(other.Create(environment_, &effects_, nullptr), 0);
  // While the other list is empty, Delete fails with the empty-list line.
  EXPECT_EQ(other.Delete(kept), E_FAIL);
  // Adds an attack of the other manager's own, copying the kept attack's block, so that the next
  // Delete meets a non-empty list.
  ASSERT_EQ(other.Add(1, 2, &kept->params, kOrigin, kNoTurn), 0);
  // Now the other list has entries but not this attack, so Delete fails with the not-in-list line.
  EXPECT_EQ(other.Delete(kept), E_FAIL);
  EXPECT_EQ(log_.Shown(), (std::vector<std::string>{
                              "攻撃管理クラス：攻撃の削除：連結リストが空です。\n",
                              "攻撃管理クラス：攻撃の削除：削除するオブジェクトは連結リスト内にありません。\n"}));
  // The failed deletions leave the fixture's attack in place.
  EXPECT_EQ(CountAttacks(), 1);
}

// ---- update ----------------------------------------------------------------------

TEST_F(ManageAttackTest, AFailingAttackStopsTheWalk) {
  // 1101 adds 1112 at frame 1; a 1112 that cannot be made fails its update.
  static const EffectNumberRow kRows[] = {
      attack_test::Row<1101>(),
      {1112, 0, [](const EffectAddArgs&, CEffect** made) -> HRESULT { *made = nullptr; return E_OUTOFMEMORY; },
       "Failing", &effect_arg::DescribeArgs<>},
  };
  // Installs the two rows above as the effect table, so the 1101 uses the support row and its 1112
  // fails.
  vq4::SetEffectRowsForTest(kRows);
  ASSERT_EQ(Add(1, 1101, Block(30)), 0);
  // Added after the 1101, so it comes later in the walk.
  ASSERT_EQ(Add(1, 2, Block(30)), 0);
  // Cleared so that the last line seen is the update failure.
  log_.Clear();
  EXPECT_EQ(Step(), E_FAIL);
  // The walk stopped at the failing 1101, so the second attack keeps the frame 1 it got from Add.
  EXPECT_EQ(attacks_.GetHead()->next->frame, 1u);  // not stepped
  const auto lines = log_.Lines();
  ASSERT_FALSE(lines.empty());
  // The update-failure line is logged with show flag 0, so it appears in Lines() but not in
  // Shown().
  EXPECT_EQ(lines.back().show, 0);
  EXPECT_EQ(lines.back().text, "攻撃管理クラス：更新：オブジェクトの更新に失敗しました。\n");
}

TEST_F(ManageAttackTest, AnEmptyListUpdatesAndDrawsToNothing) {
  EXPECT_EQ(attacks_.Update(), 0);
  EXPECT_EQ(attacks_.Draw(), 0);
  EXPECT_EQ(attacks_.IsAnyActive(), 0);
}

// ---- hold, hits, radii ----------------------------------------------------------

TEST_F(ManageAttackTest, HoldMinusOneOnAnEmptyListStillHoldsEveryEffect) {
  // Two effects are added straight to the effect manager, under key 5 and key -1, with no attack
  // behind them.
  ASSERT_EQ(effects_.Add(5, 140, nullptr, nullptr, 10, 1.0f, nullptr, nullptr, 0), 0);
  ASSERT_EQ(effects_.Add(-1, 140, nullptr, nullptr, 10, 1.0f, nullptr, nullptr, 0), 0);
  // Hold(-1) reaches the effects even though the attack list is empty.
  ASSERT_EQ(attacks_.Hold(-1), 0);
  for (CEffect* e = effects_.GetHead(); e; e = e->next) EXPECT_EQ(e->hold, 1);
}

TEST_F(ManageAttackTest, HoldByKeyFreezesTheKeyOnlyAndOnce) {
  // These attacks take keys 1 and 2.
  ASSERT_EQ(Add(1, 1101, Block(30)), 0);
  ASSERT_EQ(Add(1, 2, Block(30)), 0);
  attacks_.Hold(1);
  // Holding twice still gives hold 1: holds do not accumulate.
  attacks_.Hold(1);
  CAttack* first = attacks_.GetHead();
  CAttack* second = first->next;
  EXPECT_EQ(first->hold, 1);
  EXPECT_EQ(second->hold, 0);
  EXPECT_EQ(effects_.GetHead()->hold, 1);
  // The held attack misses this step and stays at frame 1, while the other moves to 2.
  Step();
  EXPECT_EQ(first->frame, 1u);
  EXPECT_EQ(second->frame, 2u);
  // The hold lasts a single step, and the first attack moves on afterwards.
  Step();
  EXPECT_EQ(first->frame, 2u);
}

TEST_F(ManageAttackTest, OnHitReachesEveryAttackOfTheKey) {
  AttackParams p = Block(30);
  p.reHitInterval = 4;
  // Keys 1, 1 and 2 (steps 1, 0, 1).
  ASSERT_EQ(Add(1, 2, p), 0);
  ASSERT_EQ(Add(0, 2, p), 0);
  ASSERT_EQ(Add(1, 2, p), 0);
  attacks_.OnHit(1, 3);
  std::vector<int> marks;
  for (CAttack* a = attacks_.GetHead(); a; a = a->next) marks.push_back(a->hitMark);
  // OnHit(1, 3) marks both key-1 attacks with 3 and leaves the key-2 attack at 0.
  EXPECT_EQ(marks, (std::vector<int>{3, 3, 0}));
  // With a re-hit interval of 4 the hit attack waits 5.
  EXPECT_EQ(attacks_.GetHead()->reHitWait, 5);
}

TEST_F(ManageAttackTest, ClearRadiiAndIsAnyActive) {
  // The second Block argument is the radius the test later sees cleared.
  ASSERT_EQ(Add(1, 2, Block(30, 2.0f)), 0);
  ASSERT_EQ(Add(1, 1105, Block(30, 3.0f)), 0);  // never active
  EXPECT_EQ(attacks_.IsAnyActive(), 1);
  attacks_.GetHead()->active = 0;
  // Only the first attack was active, so turning it off leaves none active.
  EXPECT_EQ(attacks_.IsAnyActive(), 0);
  // ClearRadii zeroes the radius of every attack, active or not.
  attacks_.ClearRadii();
  for (CAttack* a = attacks_.GetHead(); a; a = a->next) EXPECT_EQ(a->params.radius, 0.0f);
}

TEST_F(ManageAttackTest, WordListsGoToTheAttacksOfTheKey) {
  // Keys 1 and 2.
  ASSERT_EQ(Add(1, 2, Block(30)), 0);
  ASSERT_EQ(Add(1, 2, Block(30)), 0);
  const std::int16_t words[] = {2, 100, 23};
  // SetWordList copies the three words into a word list for the key-2 attack only.
  attacks_.SetWordList(2, words, 3);
  EXPECT_EQ(attacks_.GetHead()->params.wordList, nullptr);
  ASSERT_NE(attacks_.GetHead()->next->params.wordList, nullptr);
  EXPECT_EQ(*attacks_.GetHead()->next->params.wordList, (AttackWordList{2, 100, 23}));
}

// ---- setters ------------------------------------------------------------------------

struct SetterCase {
  const char* name;
  bool minusOneReachesAll;
  std::function<void(CManageAttack&, int key)> set;
  std::function<bool(const AttackParams&)> changed;
};

// Of these cases only SetFlags takes key -1 as every attack; for the others, -1 is expected to
// reach no attack.
const SetterCase kSetters[] = {
    {"SetFlags", true, [](CManageAttack& m, int k) { m.SetFlags(k, 0x44); },
     [](const AttackParams& p) { return p.flags == 0x44; }},
    {"SetLevels", false, [](CManageAttack& m, int k) { m.SetLevels(k, 4, 5, 6); },
     [](const AttackParams& p) { return p.level == 4 && p.clashLevel == 5 && p.counterValue == 6; }},
    {"SetDamage", false, [](CManageAttack& m, int k) { m.SetDamage(k, 321); },
     [](const AttackParams& p) { return p.damage == 321; }},
    {"SetHitEffectAndSound", false, [](CManageAttack& m, int k) { m.SetHitEffectAndSound(k, 112, 33); },
     [](const AttackParams& p) { return p.hitEffect == 112 && p.hitSound == 33; }},
    {"SetCounterValue", false, [](CManageAttack& m, int k) { m.SetCounterValue(k, 7); },
     [](const AttackParams& p) { return p.counterValue == 7 && p.level == 1; }},
    {"SetSlowDown", false, [](CManageAttack& m, int k) { m.SetSlowDown(k, 0.25f); },
     [](const AttackParams& p) { return p.slowDown == 0.25f; }},
    {"AddFirstHitSlowDown", false,
     [](CManageAttack& m, int k) {
       // Two calls accumulate: 0.25 + 0.5 gives the 0.75 checked below.
       m.AddFirstHitSlowDown(k, 0.25f);
       m.AddFirstHitSlowDown(k, 0.5f);
     },
     [](const AttackParams& p) { return p.firstHitSlowDown == 0.75f; }},
    {"SetChipDamage", false, [](CManageAttack& m, int k) { m.SetChipDamage(k, 40); },
     [](const AttackParams& p) { return p.chipDamage == 40; }},
    {"SetGuardDamage", false, [](CManageAttack& m, int k) { m.SetGuardDamage(k, 2500.0f); },
     [](const AttackParams& p) { return p.guardDamage == 2500.0f; }},
    {"SetKnockBack", false, [](CManageAttack& m, int k) { m.SetKnockBack(k, 45.0f, 12.0f, -30.0f, 0x10); },
     [](const AttackParams& p) {
       return p.knockBackAngle == 45.0f && p.knockBackX == 12.0f && p.knockBackY == -30.0f && p.hitState == 0x10;
     }},
    {"SetScreenShake", false, [](CManageAttack& m, int k) { m.SetScreenShake(k, 3); },
     [](const AttackParams& p) { return p.screenShake == 3; }},
    {"SetMaxHits", false, [](CManageAttack& m, int k) { m.SetMaxHits(k, 4); },
     [](const AttackParams& p) { return p.maxHits == 4; }},
    {"SetReHitInterval", false, [](CManageAttack& m, int k) { m.SetReHitInterval(k, 12); },
     [](const AttackParams& p) { return p.reHitInterval == 12; }},
    // The classes' own operations, seen through 1101 (the whirl) and 1313 (the charge).
    {"SetVectorMovesTheWhirl", false,
     [](CManageAttack& m, int k) {
       // The vector only shows after an Update, when the whirl moves along +x.
       const float v[3] = {1.0f, 0.0f, 0.0f};
       m.SetVector(k, v);
       m.Update();
     },
     nullptr},
    {"SetDurationRestartsTheWhirl", false, [](CManageAttack& m, int k) { m.SetDuration(k, 77); },
     [](const AttackParams& p) { return p.duration == 77; }},
    {"SetValueGrowsTheWhirl", false,
     [](CManageAttack& m, int k) {
       // The value takes effect at the following Update, where the whirl's radius is expected to
       // reach 4.
       m.SetValue(k, 0.5f);
       m.Update();
     },
     [](const AttackParams& p) { return p.radius == 4.0f; }},
};

// gtest prints a parameter through PrintTo, so failures show the case name rather than raw bytes.
void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

// Runs each SetterCase on managers of its own, not on the fixture's attacks_.
class SetterTest : public AttackFixture, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, ReachTheAttacksOfTheKeyOnly) {
  const SetterCase& c = GetParam();
  // Key 2 checks that a setter reaches only its key, and -1 checks the every-attack form.
  for (int key : {2, -1}) {
    CManageAttack manager;
    ASSERT_EQ(manager.Create(environment_, &effects_, nullptr), 0);
    const AttackParams p = Block(30);
    const float* at = kOrigin;
    // The three steps 1, 1, 0 give keys 1, 2, 2, so under key 2 the reached pattern must be
    // {false, true, true}.
    ASSERT_EQ(manager.Add(1, 1101, &p, at, kNoTurn), 0);
    ASSERT_EQ(manager.Add(1, 1101, &p, at, kNoTurn), 0);
    ASSERT_EQ(manager.Add(0, 1101, &p, at, kNoTurn), 0);
    c.set(manager, key);
    std::vector<bool> reached;
    for (CAttack* a = manager.GetHead(); a; a = a->next)
      reached.push_back(c.changed ? c.changed(a->params) : a->position.x != 0.0f);
    // Under -1 the expected pattern is all true for setters that reach every attack, and all false
    // for the rest.
    const bool all = key == -1 && c.minusOneReachesAll;
    const std::vector<bool> expected =
        key == 2 ? std::vector<bool>{false, true, true} : std::vector<bool>{all, all, all};
    EXPECT_EQ(reached, expected) << c.name << " key " << key;
  }
}

// Each instance is named after its case, so a failure reads as Setters/SetterTest.SetFlags and so
// on.
INSTANTIATE_TEST_SUITE_P(Setters, SetterTest, ::testing::ValuesIn(kSetters),
                         [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST_F(ManageAttackTest, TriggerMinusOneReachesEveryCharge) {
  ASSERT_EQ(Add(1, 1313, Block(100)), 0);
  ASSERT_EQ(Add(1, 1313, Block(100)), 0);
  // Trigger(-1, -1) reaches both charges, which then become active.
  attacks_.Trigger(-1, -1);  // release both
  for (CAttack* a = attacks_.GetHead(); a; a = a->next) EXPECT_EQ(a->active, 1);
}

// ---- points read each step -----------------------------------------------------------

TEST_F(ManageAttackTest, ReleasedPointsTakeTheirFollowersAndTargetsAlong) {
  // A 3-by-3 table of points whose nine floats are released together below.
  float points[3][3] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  float elsewhere[3] = {9, 9, 9};
  // Keys 1 to 4 go to the four attacks: one follows table point 1, one follows a point outside the
  // table, one is aimed, and the 1103 is placed at table point 0.
  ASSERT_EQ(Add(1, 1, Block(30), points[1]), 0);   // follows point 1
  ASSERT_EQ(Add(1, 1, Block(30), elsewhere), 0);  // follows another table
  ASSERT_EQ(Add(1, 1311, Block(30)), 0);          // aimed at point 2
  // Key 3's charge is aimed at table point 2.
  attacks_.SetTarget(3, points[2]);
  ASSERT_EQ(Add(1, 1103, Block(30), points[0]), 0);
  // Releasing the range [table, table + 9) deletes the attacks placed at or following a point
  // inside it (keys 1 and 4) and clears key 3's target without deleting the attack.
  ASSERT_EQ(attacks_.ReleasePoints(&points[0][0], &points[0][0] + 9), 0);
  EXPECT_EQ(Keys(), (std::vector<int>{2, 3}));
  EXPECT_EQ(attacks_.GetHead()->FollowedPoint(), elsewhere);
  EXPECT_EQ(attacks_.GetHead()->next->TargetPoint(), nullptr);
  // A Step after the release must not read any released point.
  EXPECT_EQ(Step(), 0);
}

TEST_F(ManageAttackTest, AnAttackDeletedEarlyOutlivesTheEffectsThatFollowItsPosition) {
  // 1101 hands its own position to the keyless 1112 (20 steps), which the
  // deletion of its key does not reach.
  ASSERT_EQ(Add(1, 1101, Block(100)), 0);
  // The first Step brings the 1101 to frame 1, where it adds its 1112.
  ASSERT_EQ(Step(), 0);  // frame 1: the 1112 is added
  ASSERT_EQ(g_journal.Count(1112), 1);
  ASSERT_EQ(attacks_.DeleteByKey(1), 0);
  EXPECT_EQ(CountAttacks(), 0);
  // The deleted attack leaves the list but is kept as retired, because the 1112 still reads its
  // position.
  EXPECT_EQ(attacks_.RetiredCount(), 1);
  int steps = 0;
  // The retired attack is freed only after the 1112 has ended. The cap of 100 keeps the loop
  // finite if it never is.
  while (attacks_.RetiredCount() > 0 && steps < 100) {
    ASSERT_EQ(Step(), 0);
    ASSERT_EQ(effects_.Update(), 0);  // the 1112 reads the position it follows
    ++steps;
  }
  // The 1112's 20 steps, plus two steps before the retired attack is freed.
  EXPECT_EQ(steps, 22);  // the 1112's 20 steps and two to spare
  bool any1112 = false;
  for (const auto& [number, key] : LiveEffects(effects_)) any1112 |= number == 1112;
  EXPECT_FALSE(any1112);
}

TEST_F(ManageAttackTest, AHoldAddsAStepToTheLoan) {
  ASSERT_EQ(Add(1, 1101, Block(100)), 0);
  ASSERT_EQ(Step(), 0);
  // The remaining loan after one step.
  const int loan = attacks_.GetHead()->LoanLeft();
  attacks_.Hold(-1);
  // The held step adds a step to the loan, so the loan is the same after it.
  ASSERT_EQ(Step(), 0);
  EXPECT_EQ(attacks_.GetHead()->LoanLeft(), loan);
  ASSERT_EQ(Step(), 0);
  // Once the hold is over, the loan drops by one per step again.
  EXPECT_EQ(attacks_.GetHead()->LoanLeft(), loan - 1);
}

// ---- hit-sphere display -------------------------------------------------------------

TEST_F(ManageAttackTest, TheDisplayDrawsEachActiveSphereRedWhenHit) {
  // Two active spheres of radius 2 and 3, with the inactive 1105 between them.
  ASSERT_EQ(Add(1, 2, Block(30, 2.0f)), 0);
  ASSERT_EQ(Add(1, 1105, Block(30)), 0);  // inactive: not shown
  ASSERT_EQ(Add(1, 2, Block(30, 3.0f)), 0);
  // Marks the newest attack, the radius-3 sphere, as hit.
  Last()->OnHit(1);
  platform::d3d9::StartRecording();
  ASSERT_EQ(attacks_.Draw(), 0);
  // With the sphere display off, Draw issues no DrawPrimitive at all.
  EXPECT_TRUE(vq::test::RecordedCallsOf(platform::d3d9::Call::DrawPrimitive).empty());
  attacks_.SetSphereDisplay(1);
  platform::d3d9::ClearRecordedCalls();
  ASSERT_EQ(attacks_.Draw(), 0);
  // One draw for each active sphere; the inactive 1105 is skipped.
  EXPECT_EQ(vq::test::RecordedCallsOf(platform::d3d9::Call::DrawPrimitive).size(), 2u);
  // Resets the test surface before reading the plane, so a failing check below cannot leave the
  // device recording.
  platform::d3d9::ResetTestSurface();
  // The last sphere drawn was the hit one, 6 wide.
  const float* colour = attacks_.GetSpherePlane()->GetDiffuse();
  // The hit sphere was drawn last, in red with alpha 0.5, so its colour is the one left on the
  // plane.
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.5f}));
  const CD3DSquare* plane = attacks_.GetSpherePlane();
  // The plane spans 6, twice the radius of 3.
  EXPECT_FLOAT_EQ(plane->Corner(1).x - plane->Corner(0).x, 6.0f);
}

}  // namespace
