// The attack manager of the earlier edition with attack classes of the
// test's own: creation and its plane, the running key shared with the
// effect manager, adding (inputs, the block's word list, failed creations
// and failing first steps), the update walk, deletion by key and of all,
// the per-key operations and their key 0 and -1 scopes, the queries, the
// hit display, released points and lent fields.
#include "virelquand/battle/attack/core/manage_attack.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3d8/d3d8_test_surface.h"
#include "tests/virelquand/battle/attack/attack_test_support.h"
#include "virelquand/battle/attack/core/attack_helpers.h"
#include "virelquand/engine/draw/d3d_square.h"

using namespace vq3;
using vq3::test::AddedEffects;

namespace {

// Each ProbeAttack slot call in order as "key slot value"; Reached reads the leading key back with
// stoi.
std::vector<std::string> g_calls;
// Attacks whose damage is this answer their slots with E_FAIL.
constexpr int kFailingDamage = -99;

// Records every slot call as "key slot value" and answers E_FAIL when its
// damage says so (SetTarget answers 1 for null, as the target classes do).
class ProbeAttack : public CAttack {
 public:
  // A failed Begin ends creation with E_FAIL; otherwise the offset becomes the attack's position.
  HRESULT Create(int attackKey, AttackParams* block, const D3DXVECTOR3& offset) {
    if (FAILED(Begin(attackKey, block))) return E_FAIL;
    position = offset;
    return 0;
  }
  HRESULT Update() override { return Step(); }
  // Records v[0], or -1 for a null vector.
  HRESULT SetVector(const float* v) override { return Note("vector", v ? static_cast<int>(v[0]) : -1); }
  HRESULT SetTarget(const float* p) override {
    // Answering 1 for null keeps no target and records nothing; the manager does not count that
    // answer as a failure.
    if (!p) return 1;
    // Stored as target 0, the slot Target(0) reads back and ReleasePoints clears.
    KeepTarget(0, p);
    return Note("target", static_cast<int>(p[0]));
  }
  // Records the second float, or -1 for null.
  HRESULT SetRotation(const float* a) override { return Note("rotation", a ? static_cast<int>(a[1]) : -1); }
  HRESULT SetDuration(int n) override { return Note("duration", n); }
  HRESULT SetValue(int n) override { return Note("value", n); }
  HRESULT SetOpponent(const int* w) override {
    // Kept so ReleasePoints can clear the word when its memory is released.
    KeepOpponent(w);
    return Note("opponent", w ? *w : -1);
  }
  HRESULT SetLink(const int* w) override {
    // Kept like the opponent word, so a release can clear it too.
    KeepLink(w);
    return Note("link", w ? *w : -1);
  }

 private:
  // The manager's walks act on this answer: E_FAIL for kFailingDamage, 0 otherwise.
  HRESULT Note(const char* slot, int value) {
    g_calls.push_back(std::to_string(key) + " " + slot + " " + std::to_string(value));
    return params.damage == kFailingDamage ? E_FAIL : 0;
  }
};

// Follows its point; lends its position when its damage says so.
class FollowerAttack : public CAttack {
 public:
  // The damage field doubles as a switch: a positive damage lends the position for that many
  // steps.
  HRESULT Create(CManageEffect* e, int attackKey, AttackParams* block, const float* point) {
    if (FAILED(Begin(e, attackKey, block))) return E_FAIL;
    // Follow keeps the point's address, not a copy.
    Follow(point);
    if (params.damage > 0) LendPoint(params.damage);
    return 0;
  }
  HRESULT Update() override {
    // The position is refreshed from the followed point each step; after a release the last copy
    // remains.
    if (FollowedPoint()) position = D3DXVECTOR3(FollowedPoint());
    return Step();
  }
  // Answers the followed address itself.
  const float* GetValue() override { return FollowedPoint(); }
};

// Everything the factory hands over.
struct Inputs {
  CManageEffect* effects;
  int key;
  const float* point;
  D3DXVECTOR3 offset;
  const float* offsetPointer;
  const float* angles;
  int marker;
  // g_currentAttackEffectFlags as read inside Create, before the manager sets its own flags.
  DWORD flagsAtCreate;
};
Inputs g_inputs;

class InputsAttack : public CAttack {
 public:
  HRESULT Create(CManageEffect* e, int attackKey, AttackParams* block, const float* point, const D3DXVECTOR3& offset,
                 const float* offsetPointer, const float* angles, int marker) {
    // Recorded before Begin, so the inputs are seen even when creation fails.
    g_inputs = {e, attackKey, point, offset, offsetPointer, angles, marker, g_currentAttackEffectFlags};
    if (FAILED(Begin(e, attackKey, block))) return E_FAIL;
    // An effect added while the attack is made takes the attack's key.
    return vq3::attack::AddEffectBasic(*this, 0, 1500, position, 1, 2) == 0 ? 0 : E_FAIL;
  }
  HRESULT Update() override { return Step(); }
};

// Takes the block (and its list), then fails.
class FailingAttack : public CAttack {
 public:
  // Begin's answer is ignored: the block and its word list are taken, and the failure leaves the
  // manager to destroy the attack.
  HRESULT Create(int attackKey, AttackParams* block) {
    Begin(attackKey, block);
    return E_FAIL;
  }
  HRESULT Update() override { return Step(); }
};

// Its steps fail while its frame counter is 0; its drawing fails always.
class StumblingAttack : public CAttack {
 public:
  HRESULT Create(int attackKey, AttackParams* block) { return Begin(attackKey, block); }
  HRESULT Update() override {
    // Fails once per zero frame counter, moving it to 1 so the next step goes well; a held attack
    // steps normally.
    if (frame == 0 && hold == 0) {
      ++frame;
      return E_FAIL;
    }
    return Step();
  }
  HRESULT Draw() override { return E_FAIL; }
};

using namespace attack_arg;

// Each row names the class, whether it gets the effect manager and which factory inputs it takes;
// 62 has no built class, so an add of it is refused.
const AttackNumberRow kTestRows[] = {
    BuiltAttackRow<ProbeAttack, kNoEffects, Offset>(50, "ProbeAttack"),
    BuiltAttackRow<FollowerAttack, kWithEffects, Point>(51, "FollowerAttack"),
    BuiltAttackRow<InputsAttack, kWithEffects, Point, Offset, OffsetPointer, Angles, Marker>(52, "InputsAttack"),
    BuiltAttackRow<FailingAttack, kNoEffects>(60, "FailingAttack"),
    BuiltAttackRow<StumblingAttack, kNoEffects>(61, "StumblingAttack"),
    OpenAttackRow<kNoEffects, Offset>(62, "NotBuilt"),
};

// The message shown when the creation of number n is refused.
std::string Refused(int n) {
  return "攻撃管理クラス：追加：攻撃オブジェクトの生成に失敗しました（ID = " + std::to_string(n) + "）\n";
}

class ManageAttackTest : public vq3::test::AttackFixture {
 protected:
  void SetUp() override {
    AttackFixture::SetUp();
    SetAttackRowsForTest(kTestRows);
    g_calls.clear();
    // Clears the inputs record left by an earlier test.
    g_inputs = {};
  }
  // A probe of duration `duration` at x = `x` with damage `damage`.
  HRESULT Probe(int step, int duration = 30, float x = 0.0f, int damage = 0) {
    AttackParams p = Block(duration);
    p.damage = damage;
    return Add(step, 50, std::move(p), nullptr, {x, 0, 0});
  }
};

// ---- creation ----------------------------------------------------------------

TEST_F(ManageAttackTest, CreateMakesAnOrangeAdditiveBillboard) {
  // The hit plane is made at creation: vertex type LV, blend mode 3, billboarded, orange at alpha
  // 0.75.
  const CD3DSquare* plane = attacks_.GetHitPlane();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->GetVertexType(), VERTEXTYPE_LV);
  EXPECT_EQ(plane->GetBlendMode(), 3);
  EXPECT_EQ(plane->GetBillboard(), 1);
  const float* colour = plane->GetDiffuse();
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1.0f, 0.5f, 0.0f, 0.75f}));
  // A fresh manager starts at running key 0 with the hit display off and logs nothing.
  EXPECT_EQ(attacks_.GetRunningKey(), 0);
  EXPECT_EQ(attacks_.GetHitDisplay(), 0);
  EXPECT_EQ(attacks_.GetEffectManager(), &effects_);
  EXPECT_EQ(attacks_.GetEffectFlags(), 0x1u);
  EXPECT_EQ(attacks_.GetMarker(), 2);
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(ManageAttackTest, CreateRefusesANullEffectManager) {
  CManageAttack manager;
  // A null effect manager is refused with E_POINTER and a shown message, and no plane is made.
  EXPECT_EQ(manager.Create(environment_, nullptr, 0, 2), E_POINTER);
  EXPECT_EQ(log_.Shown(),
            std::vector<std::string>{"攻撃管理クラス：クラス生成：エフェクト管理クラスに NULL を指定しました。\n"});
  EXPECT_EQ(manager.GetHitPlane(), nullptr);
}

TEST_F(ManageAttackTest, WithoutADeviceThereIsNoPlaneButAttacksRun) {
  CManageAttack manager;
  // A null device fails Create with a silent error only, yet the manager still adds and draws
  // attacks.
  EXPECT_EQ(manager.Create(nullptr, &effects_, 0, 1), E_FAIL);
  EXPECT_EQ(log_.SilentErrors(),
            std::vector<std::string>{"キャラクタークラス：クラス生成：汎用ビルボードオブジェクトの読み込みに失敗しました。\n"});
  EXPECT_TRUE(log_.Shown().empty());
  EXPECT_EQ(manager.GetHitPlane(), nullptr);
  AttackParams p = Block(5);
  EXPECT_EQ(manager.Add(1, 50, &p, nullptr, {0, 0, 0}, nullptr), S_OK);
  EXPECT_EQ(manager.Draw(), S_OK);
  manager.SetHitDisplay(1);
  // With the display on and no plane, Draw answers 1 rather than S_OK.
  EXPECT_EQ(manager.Draw(), 1);  // the display is on but has no plane
}

TEST_F(ManageAttackTest, CreateFailsWhenThePlaneCannotBeMade) {
  // The injected vertex buffer failure stops the plane, so Create answers E_FAIL with the message
  // logged once.
  platform::d3d8::FailNext(platform::d3d8::Call::CreateVertexBuffer, E_OUTOFMEMORY);
  CManageAttack manager;
  EXPECT_EQ(manager.Create(environment_, &effects_, 0, 2), E_FAIL);
  // Clears the injected failure so later tests make planes again.
  platform::d3d8::ResetTestSurface();
  EXPECT_TRUE(log_.Has("キャラクタークラス：クラス生成：汎用ビルボードオブジェクトの読み込みに失敗しました。\n", 0));
  EXPECT_EQ(manager.GetHitPlane(), nullptr);
}

// ---- keys ----------------------------------------------------------------------

TEST_F(ManageAttackTest, KeysFollowTheStepsAndReachTheEffectManager) {
  struct Case {
    int step;
    int number;
    HRESULT result;
    int key;  // the running key afterwards
  };
  // The step is added to the running key: 5 takes 3 to 8 and -3 takes 8 back to 5, each new key
  // copied to the effect manager at once.
  const Case cases[] = {
      {1, 50, S_OK, 1}, {0, 50, S_OK, 1},  // step 0: the same key as the previous attack
      {2, 50, S_OK, 3}, {5, 62, E_FAIL, 8},  // a class not built: refused, but the key moved
      {0, 50, S_OK, 8}, {-3, 50, S_OK, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Add(c.step, c.number, Block(30)), c.result) << c.number;
    EXPECT_EQ(attacks_.GetRunningKey(), c.key);
    EXPECT_EQ(effects_.runningKey, c.key);
  }
  // The refused number 62 leaves no attack, so five keys remain for six adds.
  EXPECT_EQ(Keys(), (std::vector<int>{1, 1, 3, 8, 5}));
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{Refused(62)});
}

TEST_F(ManageAttackTest, TheKeyWrapsAsACounter) {
  // From 0 a step of INT_MAX gives INT_MAX, and one more wraps it.
  ASSERT_EQ(Probe(INT_MAX), S_OK);
  ASSERT_EQ(Probe(1), S_OK);
  EXPECT_EQ(attacks_.GetRunningKey(), INT_MIN);
}

TEST_F(ManageAttackTest, UpdateHandsTheRunningKeyBackToTheEffectManager) {
  ASSERT_EQ(Probe(4), S_OK);
  effects_.runningKey = 99;  // an effect with a new key meanwhile
  ASSERT_EQ(attacks_.Update(), S_OK);
  // Update wrote its running key 4 back over the 99.
  EXPECT_EQ(effects_.runningKey, 4);
}

// Number 52 adds effect 1500 during creation with step 0, so the effect takes the attack's key 3;
// a later step-0 effect also gets 3, and DeleteByKey(3) takes the attack and both effects.
TEST_F(ManageAttackTest, AnEffectAddedWithStepZeroRightAfterSharesTheKey) {
  const float point[3] = {1, 2, 3};
  const float angles[3] = {0, 90, 0};
  AttackParams p = Block(30);
  ASSERT_EQ(attacks_.Add(3, 52, &p, point, {4, 5, 6}, angles), S_OK);
  ASSERT_EQ(AddedEffects().size(), 1u);
  EXPECT_EQ(AddedEffects()[0].key, 3);
  ASSERT_EQ(effects_.AddBasic(0, 1500, nullptr, 0, 0), S_OK);
  EXPECT_EQ(EffectKeys(), (std::vector<int>{3, 3}));
  ASSERT_EQ(attacks_.DeleteByKey(3), S_OK);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(effects_.GetHead(), nullptr);
}

// ---- adding --------------------------------------------------------------------

TEST_F(ManageAttackTest, TheFactoryHandsEveryInput) {
  const float point[3] = {1, 2, 3};
  const float angles[3] = {10, 20, 30};
  ASSERT_EQ(Probe(1), S_OK);  // the flags 0x1 are the current ones
  CManageAttack mirror;
  // A second manager with flags 0x5 and marker 1 keeps its own running key, so step 7 from 0 gives
  // key 7.
  ASSERT_EQ(mirror.Create(environment_, &effects_, 0x5, 1), S_OK);
  AttackParams p = Block(30);
  ASSERT_EQ(mirror.Add(7, 52, &p, point, {4, 5, 6}, angles), S_OK);
  EXPECT_EQ(g_inputs.effects, &effects_);
  EXPECT_EQ(g_inputs.key, 7) << "the mirror manager's own running key";
  EXPECT_EQ(g_inputs.point, point);
  EXPECT_EQ(g_inputs.offset, D3DXVECTOR3(4, 5, 6));
  // The factory gets a pointer to the offset besides its value.
  ASSERT_NE(g_inputs.offsetPointer, nullptr);
  EXPECT_EQ(g_inputs.angles, angles);
  EXPECT_EQ(g_inputs.marker, 1);
  EXPECT_EQ(g_pAttackEffectManager, &effects_);
  // The manager's flags become the current ones after the class is made.
  EXPECT_EQ(g_inputs.flagsAtCreate, 0x1u);
  EXPECT_EQ(g_currentAttackEffectFlags, 0x5u);
  // The caller's block is marked with the attack number too.
  EXPECT_EQ(p.attackId, 52);
}

TEST_F(ManageAttackTest, AddTakesTheBlockAndStepsTheAttackOnce) {
  AttackParams p = Block(5);
  p.damage = 321;
  p.wordList = std::make_unique<AttackWordList>(AttackWordList{1, 9});
  ASSERT_EQ(attacks_.Add(1, 50, &p, nullptr, {1, 2, 3}, nullptr), S_OK);
  // The attack keeps its own values: the caller's later damage of 999 does not reach it.
  p.damage = 999;  // the caller's block is not the attack's
  CAttack* a = attacks_.GetHead();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->params.attackId, 50);
  EXPECT_EQ(a->params.damage, 321);
  // Add steps the attack once, so its frame counter is already 1.
  EXPECT_EQ(a->frame, 1u);
  EXPECT_EQ(a->position, D3DXVECTOR3(1, 2, 3));
  ASSERT_NE(a->params.wordList, nullptr);
  EXPECT_EQ(*a->params.wordList, (AttackWordList{1, 9}));
  // The word list moved to the attack, leaving the caller's block without one.
  EXPECT_EQ(p.wordList, nullptr);
}

TEST_F(ManageAttackTest, AFailedCreationIsDestroyedAndLogged) {
  AttackParams p = Block(5);
  p.wordList = std::make_unique<AttackWordList>(AttackWordList{1, 9});
  // The failed attack is destroyed, but the key has already moved to 2.
  EXPECT_EQ(attacks_.Add(2, 60, &p, nullptr, {0, 0, 0}, nullptr), E_FAIL);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{Refused(60)});
  EXPECT_EQ(p.wordList, nullptr);  // went with the failed attack
  EXPECT_EQ(attacks_.GetRunningKey(), 2);
  // No block at all is a creation that cannot be made.
  EXPECT_EQ(attacks_.Add(1, 50, nullptr, nullptr, {0, 0, 0}, nullptr), E_FAIL);
  EXPECT_TRUE(log_.Has(Refused(50), 1));
  EXPECT_EQ(Count(), 0);
}

TEST_F(ManageAttackTest, AFailingFirstStepIsLoggedAndTheAttackStays) {
  // The stumbler's first step fails; Add still answers S_OK, logs silently and keeps the attack.
  EXPECT_EQ(Add(1, 61, Block(5)), S_OK);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(log_.SilentErrors(),
            std::vector<std::string>{"攻撃管理クラス：追加：攻撃オブジェクトの最初の更新に失敗しました（ID = 61）\n"});
  EXPECT_TRUE(log_.Shown().empty());
  // That failed step moved its frame counter to 1, so its next step succeeds.
  EXPECT_EQ(attacks_.Update(), S_OK);  // its later steps go well
}

TEST_F(ManageAttackTest, AnAttackEndingInItsFirstStepStaysUntilTheNextUpdate) {
  // A duration of 0 ends the attack in the step Add runs, but removal waits for Update.
  ASSERT_EQ(Probe(1, 0), S_OK);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(attacks_.Update(), S_OK);
  EXPECT_EQ(Count(), 0);
}

// ---- the update walk ----------------------------------------------------------

TEST_F(ManageAttackTest, UpdateDeletesFinishedAttacksAndGoesOn) {
  // Add's step is the first, so the second Update is the third step, when both duration-2 attacks
  // end; the one left reads frame 3.
  ASSERT_EQ(Probe(1, 2), S_OK);  // ends at its third step
  ASSERT_EQ(Probe(1, 30), S_OK);
  ASSERT_EQ(Probe(1, 2), S_OK);
  EXPECT_EQ(attacks_.Update(), S_OK);
  // Each step of 1 gives keys 1, 2 and 3.
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(attacks_.Update(), S_OK);
  EXPECT_EQ(Keys(), std::vector<int>{2});
  EXPECT_EQ(Nth(0)->frame, 3u);
}

TEST_F(ManageAttackTest, AFailingStepStopsTheWalk) {
  ASSERT_EQ(Probe(1, 30), S_OK);
  // The stumbling attack fails while its frame counter is 0: hold it there.
  ASSERT_EQ(Add(1, 61, Block(30)), S_OK);
  ASSERT_EQ(Probe(1, 30), S_OK);
  // Add's failing step had moved the stumbler to frame 1; setting 0 makes its next step fail
  // again.
  Nth(1)->frame = 0;
  log_.Clear();
  EXPECT_EQ(attacks_.Update(), E_FAIL);
  EXPECT_EQ(log_.SilentErrors(), std::vector<std::string>{"攻撃管理クラス：更新：オブジェクトの更新に失敗しました。\n"});
  // The first attack stepped to frame 2 before the walk reached the stumbler and stopped with
  // E_FAIL.
  EXPECT_EQ(Nth(0)->frame, 2u);
  EXPECT_EQ(Nth(2)->frame, 1u) << "the attacks after the failing one wait for the next update";
}

TEST_F(ManageAttackTest, DrawStopsAtAFailingAttack) {
  ASSERT_EQ(Add(1, 61, Block(30)), S_OK);
  // The stumbler's Draw fails, and the manager's Draw passes the failure on.
  EXPECT_EQ(attacks_.Draw(), E_FAIL);
}

// ---- deletion ------------------------------------------------------------------

TEST_F(ManageAttackTest, DeleteByKeyTakesTheKeysAttacksAndEffects) {
  ASSERT_EQ(Add(1, 52, Block(30)), S_OK);  // key 1, effect of key 1
  ASSERT_EQ(Probe(0), S_OK);               // key 1
  ASSERT_EQ(Add(1, 52, Block(30)), S_OK);  // key 2
  // Removes both key-1 attacks and the effect made with the first one.
  ASSERT_EQ(attacks_.DeleteByKey(1), S_OK);
  EXPECT_EQ(Keys(), std::vector<int>{2});
  EXPECT_EQ(EffectKeys(), std::vector<int>{2});
  // An unknown key is no error and changes nothing.
  EXPECT_EQ(attacks_.DeleteByKey(77), S_OK);
  EXPECT_EQ(Keys(), std::vector<int>{2});
  // DeleteAll empties the effect manager too.
  ASSERT_EQ(attacks_.DeleteAll(), S_OK);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(effects_.GetHead(), nullptr);
  EXPECT_TRUE(log_.Shown().empty());
}

TEST_F(ManageAttackTest, DeleteRefusesAnEmptyListAndAStranger) {
  ProbeAttack stranger;
  // An empty list and a non-member are refused with two different shown messages; a member is
  // deleted.
  EXPECT_EQ(attacks_.Delete(&stranger), E_FAIL);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{"攻撃管理クラス：攻撃の削除：連結リストが空です。\n"});
  ASSERT_EQ(Probe(1), S_OK);
  log_.Clear();
  EXPECT_EQ(attacks_.Delete(&stranger), E_FAIL);
  EXPECT_EQ(log_.Shown(),
            std::vector<std::string>{"攻撃管理クラス：攻撃の削除：削除するオブジェクトは連結リスト内にありません。\n"});
  EXPECT_EQ(attacks_.Delete(attacks_.GetHead()), S_OK);
  EXPECT_EQ(Count(), 0);
}

TEST_F(ManageAttackTest, DeletingAnAttackLeavesItsEffects) {
  ASSERT_EQ(Add(1, 52, Block(30)), S_OK);
  // Unlike DeleteByKey, removing one attack leaves the effects of its key.
  ASSERT_EQ(attacks_.Delete(attacks_.GetHead()), S_OK);
  EXPECT_EQ(EffectKeys(), std::vector<int>{1});
}

// ---- per-key operations ------------------------------------------------------

// Attacks of keys 0, 3, 3, -1 and 5 (in list order).
class KeyScopeTest : public ManageAttackTest {
 protected:
  void SetUp() override {
    ManageAttackTest::SetUp();
    // Steps are added to running key 0: +0, +3, +0, -4, +6.
    for (int step : {0, 3, 0, -4, 6}) ASSERT_EQ(Probe(step), S_OK);
    ASSERT_EQ(Keys(), (std::vector<int>{0, 3, 3, -1, 5}));
    // Clears any call made during setup so the tests see only their own.
    g_calls.clear();
  }
  // The keys whose attacks the calls reached, in order.
  static std::vector<int> Reached() {
    std::vector<int> keys;
    for (const std::string& c : g_calls) keys.push_back(std::stoi(c));
    return keys;
  }
};

struct ScopeCase {
  const char* name;
  int key;
  std::vector<int> reached;
};

class SetterScopes : public KeyScopeTest, public testing::WithParamInterface<std::pair<const char*, ScopeCase>> {};

const float kVector[3] = {1, 2, 3};
const int kWord = 4;

// Maps a slot name to the manager's setter of that slot; an unknown name answers E_INVALIDARG.
HRESULT CallSlot(CManageAttack& m, const std::string& slot, int key) {
  if (slot == "vector") return m.SetVector(key, kVector);
  if (slot == "target") return m.SetTarget(key, kVector);
  if (slot == "rotation") return m.SetRotation(key, kVector);
  if (slot == "duration") return m.SetDuration(key, 9);
  if (slot == "value") return m.SetValue(key, 8);
  if (slot == "opponent") return m.SetOpponent(key, &kWord);
  if (slot == "link") return m.SetLink(key, &kWord);
  return E_INVALIDARG;
}

TEST_P(SetterScopes, ReachTheirKeysOnly) {
  const auto& [slot, c] = GetParam();
  EXPECT_EQ(CallSlot(attacks_, slot, c.key), S_OK);
  EXPECT_EQ(Reached(), c.reached) << slot << " key " << c.key;
  // Every recorded call must name the slot just called.
  for (const std::string& call : g_calls) EXPECT_NE(call.find(slot), std::string::npos);
}

// Key 0 reaches only key-0 attacks for most setters but every attack for target and rotation; -1
// reaches only the key -1 attack, and 7 reaches none.
const ScopeCase kExact0{"exact_0", 0, {0}};
const ScopeCase kAll0{"every_for_0", 0, {0, 3, 3, -1, 5}};
const ScopeCase kExactMinus1{"exact_minus_1", -1, {-1}};
const ScopeCase kKey3{"key_3", 3, {3, 3}};
const ScopeCase kNone{"no_such_key", 7, {}};

INSTANTIATE_TEST_SUITE_P(
    Slots, SetterScopes,
    testing::Values(std::pair{"vector", kExact0}, std::pair{"vector", kExactMinus1}, std::pair{"vector", kKey3},
                    std::pair{"target", kAll0}, std::pair{"target", kExactMinus1}, std::pair{"target", kKey3},
                    std::pair{"rotation", kAll0}, std::pair{"rotation", kExactMinus1}, std::pair{"rotation", kNone},
                    std::pair{"duration", kExact0}, std::pair{"duration", kExactMinus1},
                    std::pair{"duration", kKey3}, std::pair{"value", kExact0}, std::pair{"value", kKey3},
                    std::pair{"opponent", kExact0}, std::pair{"opponent", kKey3}, std::pair{"link", kExact0},
                    std::pair{"link", kExactMinus1}),
    [](const auto& info) { return std::string(info.param.first) + "_" + info.param.second.name; });

TEST_F(KeyScopeTest, HoldReachesEveryAttackForMinusOneOnly) {
  // Hold(3) raises the hold of the two key-3 attacks to 1, Hold(0) only the key-0 one; Hold(-1)
  // holds every attack.
  ASSERT_EQ(attacks_.Hold(3), S_OK);
  std::vector<unsigned> holds;
  for (CAttack* a = attacks_.GetHead(); a; a = a->next) holds.push_back(a->hold);
  EXPECT_EQ(holds, (std::vector<unsigned>{0, 1, 1, 0, 0}));
  ASSERT_EQ(attacks_.Hold(0), S_OK);
  EXPECT_EQ(Nth(0)->hold, 1u);
  EXPECT_EQ(Nth(3)->hold, 0u);
  ASSERT_EQ(attacks_.Hold(-1), S_OK);
  for (CAttack* a = attacks_.GetHead(); a; a = a->next) EXPECT_EQ(a->hold, 1u);
}

TEST_F(KeyScopeTest, FieldSettersReachTheirKeyExactly) {
  // Values are offset by the key, so key -1 gets maxHits 6, chip damage 39, and key 3 gets maxHits
  // 10.
  for (int key : {0, -1, 3}) {
    ASSERT_EQ(attacks_.SetMaxHits(key, 7 + key), S_OK);
    ASSERT_EQ(attacks_.SetKnock(key, 10.0f + key, 20.0f, 30.0f), S_OK);
    ASSERT_EQ(attacks_.AddHitProration(key, 0.25f), S_OK);
    ASSERT_EQ(attacks_.AddFirstHitProration(key, 0.5f), S_OK);
    ASSERT_EQ(attacks_.SetChipDamage(key, 40 + key), S_OK);
    ASSERT_EQ(attacks_.SetGuardDamagePercent(key, 50 + key), S_OK);
    ASSERT_EQ(attacks_.SetJuggleWeight(key, 2 + key), S_OK);
    ASSERT_EQ(attacks_.SetHitBonus(key, 1, 60 + key), S_OK);
    ASSERT_EQ(attacks_.OnHit(key, 4), S_OK);
  }
  for (CAttack* a = attacks_.GetHead(); a; a = a->next) {
    // Only the key-5 attack is not reached; it shows the defaults: 9999 hits, 100 percent guard
    // damage, 0 elsewhere.
    const bool reached = a->key != 5;
    const AttackParams& p = a->params;
    const int k = a->key;
    EXPECT_EQ(p.maxHits, reached ? 7 + k : 9999) << k;
    EXPECT_EQ(p.knockAngle, reached ? 10.0f + k : 0.0f) << k;
    EXPECT_EQ(p.knockHorizontal, reached ? 20.0f : 0.0f) << k;
    EXPECT_EQ(p.knockVertical, reached ? 30.0f : 0.0f) << k;
    EXPECT_EQ(p.hitProration, reached ? 0.25f : 0.0f) << k;
    EXPECT_EQ(p.firstHitProration, reached ? 0.5f : 0.0f) << k;
    EXPECT_EQ(p.chipDamage, reached ? 40 + k : 0) << k;
    EXPECT_EQ(p.guardDamagePercent, reached ? 50 + k : 100) << k;
    EXPECT_EQ(p.juggleWeight, reached ? 2 + k : 0) << k;
    EXPECT_EQ(p.bonusVariable, reached ? 1 : 0) << k;
    EXPECT_EQ(p.bonusAmount, reached ? 60 + k : 0) << k;
    // OnHit stores its flag 4 and counts one hit.
    EXPECT_EQ(a->hitFlag, reached ? 4 : 0) << k;
    EXPECT_EQ(a->hitCount, reached ? 1u : 0u) << k;
  }
}

TEST_F(KeyScopeTest, KindAndRadiiReachEveryAttack) {
  // Neither call takes a key, and both reach every attack.
  ASSERT_EQ(attacks_.SetKindAll(11), S_OK);
  ASSERT_EQ(attacks_.ClearRadii(), S_OK);
  for (CAttack* a = attacks_.GetHead(); a; a = a->next) {
    EXPECT_EQ(a->params.kind, 11);
    EXPECT_EQ(a->params.radius, 0.0f);
  }
}

TEST_F(ManageAttackTest, SetParamsReachesTheKeyAndStopsAtAFailure) {
  ASSERT_EQ(Probe(1), S_OK);
  ASSERT_EQ(Probe(1), S_OK);
  AttackParams fresh = Block(1);
  fresh.damage = 500;
  // The two probes got keys 1 and 2, so only the first takes the new block.
  ASSERT_EQ(attacks_.SetParams(1, &fresh), S_OK);
  EXPECT_EQ(Nth(0)->params.damage, 500);
  EXPECT_EQ(Nth(1)->params.damage, 0);
  // Slot answers: the first negative one stops the walk.
  ASSERT_EQ(Probe(1, 30, 0, kFailingDamage), S_OK);
  ASSERT_EQ(Probe(0), S_OK);
  EXPECT_EQ(attacks_.SetDuration(3, 9), E_FAIL);
  EXPECT_EQ(g_calls, std::vector<std::string>{"3 duration 9"}) << "the second attack of key 3 is not asked";
  // Opponent and link answers are not looked at.
  EXPECT_EQ(attacks_.SetOpponent(3, &kWord), S_OK);
}

TEST_F(ManageAttackTest, ANullTargetRefusedWithOneIsNoFailure) {
  ASSERT_EQ(Probe(1), S_OK);
  // Key 0 reaches every attack for the target, and the answer 1 for null counts as success.
  EXPECT_EQ(attacks_.SetTarget(0, nullptr), S_OK);
  EXPECT_EQ(attacks_.SetTarget(1, nullptr), S_OK);
  EXPECT_TRUE(g_calls.empty());
}

// ---- queries -------------------------------------------------------------------

TEST_F(ManageAttackTest, PositionsAndTheNearestAttack) {
  // Keys 1, 2 and 3 at x 10, -4 and 4, then a step-0 attack of key 3 at 50.
  ASSERT_EQ(Probe(1, 30, 10.0f), S_OK);
  ASSERT_EQ(Probe(1, 30, -4.0f), S_OK);
  ASSERT_EQ(Probe(1, 30, 4.0f), S_OK);  // as near as the one before: the first wins
  ASSERT_EQ(Probe(0, 30, 50.0f), S_OK);
  const D3DXVECTOR3* p = attacks_.GetPosition(3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, D3DXVECTOR3(4, 0, 0));
  EXPECT_EQ(*attacks_.GetPosition(3), D3DXVECTOR3(4, 0, 0)) << "the first attack of the key";
  EXPECT_EQ(attacks_.GetPosition(9), nullptr);
  const float origin[3] = {0, 0, 0};
  // The attacks at -4 and 4 are equally near the origin; the one first in the list, key 2, wins.
  EXPECT_EQ(attacks_.FindNearest(origin), D3DXVECTOR3(-4, 0, 0));
  EXPECT_EQ(attacks_.FindNearestKey(origin), 2);
  const float nearFifty[3] = {49, 0, 0};
  EXPECT_EQ(attacks_.FindNearestKey(nearFifty), 3);
  // A null point answers the zero vector and key 0, as does a point 19950 from the nearest attack.
  EXPECT_EQ(attacks_.FindNearest(nullptr), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(attacks_.FindNearestKey(nullptr), 0);
  const float far[3] = {20000, 0, 0};
  EXPECT_EQ(attacks_.FindNearest(far), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(attacks_.FindNearestKey(far), 0);
}

TEST_F(ManageAttackTest, WithoutAttacksTheQueriesAnswerTheirDefaults) {
  const float origin[3] = {0, 0, 0};
  EXPECT_EQ(attacks_.FindNearest(origin), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(attacks_.FindNearestKey(origin), 0);
  EXPECT_EQ(attacks_.IsAnyActive(), 0);
  EXPECT_EQ(attacks_.HasAttackId(50), 0);
  EXPECT_EQ(attacks_.HasInactive(0), 0);
  // With no attacks GetMinHold answers 9999.
  EXPECT_EQ(attacks_.GetMinHold(), 9999u);
}

TEST_F(ManageAttackTest, ActivityNumbersAndHolds) {
  ASSERT_EQ(Probe(1), S_OK);
  ASSERT_EQ(Probe(1), S_OK);
  EXPECT_EQ(attacks_.IsAnyActive(), 1);
  EXPECT_EQ(attacks_.HasAttackId(50), 1);
  EXPECT_EQ(attacks_.HasAttackId(51), 0);
  // HasInactive answers 1 only when an attack of the given key is inactive; key 2 is Nth(1).
  EXPECT_EQ(attacks_.HasInactive(2), 0);
  // Holds of 0 give 9999; once holds 40 and 25 are set the smaller is answered.
  EXPECT_EQ(attacks_.GetMinHold(), 9999u);
  Nth(1)->active = 0;
  EXPECT_EQ(attacks_.HasInactive(2), 1);
  EXPECT_EQ(attacks_.HasInactive(1), 0);
  Nth(0)->active = 0;
  EXPECT_EQ(attacks_.IsAnyActive(), 0);
  Nth(0)->hold = 40;
  Nth(1)->hold = 25;
  EXPECT_EQ(attacks_.GetMinHold(), 25u);
}

// A decoration (made for this machine's detail setting alone) shares the
// key of the attack before it, lives and is held, but no per-key operation
// and no query sees it: two machines with other settings read alike.
TEST_F(ManageAttackTest, DecorationsAreNeverReadByGameplay) {
  // The real attack at x 40 leaves the decoration at x 1 nearer the origin, so FindNearest shows
  // which one is read.
  ASSERT_EQ(Probe(1, 30, 40.0f), S_OK);  // key 1, far from the origin
  AttackParams dust = Block(30);
  // AddDecoration takes no step word, and the running key stays at 1.
  ASSERT_EQ(attacks_.AddDecoration(50, &dust, nullptr, {1, 0, 0}, nullptr), S_OK);
  ASSERT_EQ(Count(), 2);
  CAttack* real = Nth(0);
  CAttack* decoration = Nth(1);
  EXPECT_TRUE(decoration->decoration);
  EXPECT_EQ(decoration->key, 1) << "step 0: the key of the attack before it";
  EXPECT_EQ(attacks_.GetRunningKey(), 1);
  decoration->active = 0;
  decoration->hold = 3;

  // Every query below skips the decoration: its inactive flag, its hold of 3 and its number 50 are
  // not seen.
  EXPECT_EQ(*attacks_.GetPosition(1), real->position);
  const float origin[3] = {0, 0, 0};
  EXPECT_EQ(attacks_.FindNearest(origin), D3DXVECTOR3(40, 0, 0));
  EXPECT_EQ(attacks_.HasInactive(1), 0);
  EXPECT_EQ(attacks_.GetMinHold(), 9999u);
  real->active = 0;
  EXPECT_EQ(attacks_.IsAnyActive(), 0);
  real->params.attackId = 51;
  EXPECT_EQ(attacks_.HasAttackId(50), 0);

  g_calls.clear();
  // Setters of key 1, and key 0 for the target, reach the real attack alone, as the recorded calls
  // and maxHits show.
  ASSERT_EQ(attacks_.SetDuration(1, 7), S_OK);
  ASSERT_EQ(attacks_.SetTarget(0, origin), S_OK);
  ASSERT_EQ(attacks_.SetMaxHits(1, 4), S_OK);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"1 duration 7", "1 target 0"})) << "the real attack alone";
  EXPECT_EQ(real->params.maxHits, 4);
  EXPECT_NE(decoration->params.maxHits, 4);

  // It lives its frames and goes as any other.
  ASSERT_EQ(attacks_.DeleteByKey(1), S_OK);
  EXPECT_EQ(Count(), 0);
}

// ---- hit display ---------------------------------------------------------------

TEST_F(ManageAttackTest, TheHitDisplayDrawsActiveSpheresByTheirState) {
  // Block's second argument is the radius: 1.5, 2 and 9.
  ASSERT_EQ(Add(1, 50, Block(30, 1.5f), nullptr, {1, 2, 3}), S_OK);
  ASSERT_EQ(Add(1, 50, Block(30, 2.0f), nullptr, {4, 5, 6}), S_OK);
  ASSERT_EQ(Add(1, 50, Block(30, 9.0f), nullptr, {7, 8, 9}), S_OK);
  // The inactive third attack is never drawn.
  Nth(2)->active = 0;
  Nth(1)->OnHit(1);
  Nth(1)->Hold();
  platform::d3d8::StartRecording();
  EXPECT_EQ(attacks_.Draw(), S_OK);
  // Without SetHitDisplay nothing is drawn.
  EXPECT_TRUE(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).empty()) << "off by default";
  attacks_.SetHitDisplay(1);
  ASSERT_EQ(attacks_.Draw(), S_OK);
  const CD3DSquare* plane = attacks_.GetHitPlane();
  // Two spheres are drawn, and the plane keeps the settings of the last one.
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).size(), 2u);
  // The last drawn is the held, hit attack: red, at its place, twice its radius.
  EXPECT_EQ(plane->GetPosition(), D3DXVECTOR3(4, 5, 6));
  EXPECT_FLOAT_EQ(plane->GetWidth(), 4.0f);
  EXPECT_FLOAT_EQ(plane->GetHeight(), 4.0f);
  // Spheres are drawn at alpha 0.5, not the 0.75 the plane was made with.
  EXPECT_EQ(std::vector<float>(plane->GetDiffuse(), plane->GetDiffuse() + 4),
            (std::vector<float>{1.0f, 0.0f, 0.0f, 0.5f}));
  // The environment's blend mode is 3 after the draw.
  EXPECT_EQ(environment_->GetBlendMode(), 3);
  // With only the first attack active it is drawn orange at 1.5 x 2.
  Nth(1)->active = 0;
  platform::d3d8::ClearRecordedCalls();
  ASSERT_EQ(attacks_.Draw(), S_OK);
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).size(), 1u);
  EXPECT_EQ(plane->GetPosition(), D3DXVECTOR3(1, 2, 3));
  EXPECT_FLOAT_EQ(plane->GetWidth(), 3.0f);
  EXPECT_EQ(std::vector<float>(plane->GetDiffuse(), plane->GetDiffuse() + 4),
            (std::vector<float>{1.0f, 0.5f, 0.0f, 0.5f}));
  // Resets the test surface for later tests.
  platform::d3d8::ResetTestSurface();
}

// ---- borrowed memory -----------------------------------------------------------

TEST_F(ManageAttackTest, ReleasedPointsTakeTheirFollowersAlong) {
  // The table stands for point memory being released; elsewhere and mask lie outside it.
  D3DXVECTOR3 table[4] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  D3DXVECTOR3 elsewhere{9, 9, 9};
  int mask = 3;
  ASSERT_EQ(Add(1, 51, Block(30), table[2]), S_OK);   // key 1 follows point 2
  ASSERT_EQ(effects_.AddBasic(0, 1500, nullptr, 0, 0), S_OK);  // an effect of key 1
  ASSERT_EQ(Add(1, 51, Block(30), elsewhere), S_OK);  // key 2 follows something else
  ASSERT_EQ(Probe(1), S_OK);                          // key 3 aims at point 1
  ASSERT_EQ(attacks_.SetTarget(3, table[1]), S_OK);
  ASSERT_EQ(attacks_.SetOpponent(3, &mask), S_OK);
  ASSERT_EQ(Nth(2)->Target(0), static_cast<const float*>(table[1]));
  // The range is [table, table + 4): the follower of table[2] goes with its key's effects, and the
  // target table[1] is cleared.
  ASSERT_EQ(attacks_.ReleasePoints(table, table + 4), S_OK);
  EXPECT_EQ(Keys(), (std::vector<int>{2, 3}));
  EXPECT_TRUE(EffectKeys().empty()) << "the follower's key's effects went with it";
  EXPECT_EQ(Nth(1)->Target(0), nullptr);
  EXPECT_EQ(Nth(1)->OpponentWord(), &mask) << "outside the released range";
  // Releasing the mask's own range clears the opponent word.
  EXPECT_EQ(attacks_.ReleasePoints(&mask, &mask + 1), S_OK);
  EXPECT_EQ(Nth(1)->OpponentWord(), nullptr);
  // The follower of elsewhere stays, still following it.
  EXPECT_EQ(Nth(0)->FollowedPoint(), static_cast<const float*>(elsewhere));
  // After the release the next update runs without error.
  EXPECT_EQ(attacks_.Update(), S_OK);
}

TEST_F(ManageAttackTest, AFollowerCopiesItsPointAndAnswersIt) {
  D3DXVECTOR3 point{1, 2, 3};
  ASSERT_EQ(Add(1, 51, Block(30), point), S_OK);
  // The point is copied into the position at creation and again at each update.
  EXPECT_EQ(Nth(0)->position, point);
  point = D3DXVECTOR3(4, 5, 6);
  ASSERT_EQ(attacks_.Update(), S_OK);
  EXPECT_EQ(Nth(0)->position, point);
  EXPECT_EQ(Nth(0)->GetValue(), static_cast<const float*>(point));
}

TEST_F(ManageAttackTest, AnAttackThatLentAFieldOutlivesTheLoan) {
  D3DXVECTOR3 point{1, 2, 3};
  AttackParams p = Block(30);
  p.damage = 5;  // lends its position for 5 steps
  // DeleteByKey moves the lending attack to a retired list rather than freeing it at once.
  ASSERT_EQ(attacks_.Add(1, 51, &p, point, {0, 0, 0}, nullptr), S_OK);
  ASSERT_EQ(attacks_.DeleteByKey(1), S_OK);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(attacks_.RetiredCount(), 1);
  int updates = 0;
  // The bound of 50 rounds ends the loop even if the retired attack never leaves.
  while (attacks_.RetiredCount() > 0 && updates < 50) {
    attacks_.Hold(1);  // a hit stop holds the borrowers too: one more step
    ASSERT_EQ(attacks_.Update(), S_OK);
    ASSERT_EQ(attacks_.Update(), S_OK);
    ++updates;
  }
  EXPECT_EQ(updates, 7);  // 5 + 2 counted steps, one of every two held
  // A second lender, deleted by DeleteAll, leaves nothing retired.
  ASSERT_EQ(attacks_.Add(1, 51, &p, point, {0, 0, 0}, nullptr), S_OK);
  ASSERT_EQ(attacks_.DeleteAll(), S_OK);
  EXPECT_EQ(attacks_.RetiredCount(), 0) << "no effect is left to read it";
}

}  // namespace
