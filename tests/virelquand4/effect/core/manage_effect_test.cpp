/*
 * Tests CManageEffect, the effect list it owns, and the CEffect life step. Probe effects are
 * appended directly; they log their id to a shared Journal when drawn or destroyed and record
 * every setter call. ArgProbe, FailingProbe and SmallProbe are made only through kProbeRows, a
 * number table installed with SetEffectRowsForTest, so Add's lookup, flag gating, argument
 * conversion and failure paths can be checked through g_record. The fixture creates the manager
 * with flags 0, and TearDown resets the rows and the globals g_effectDetail and
 * g_effectFieldNumber. A last test shows EffectList works with a type unrelated to CEffect.
 */
#include "virelquand4/effect/core/manage_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "virelquand4/effect/core/effect_numbers.h"

using namespace vq4;

namespace {

// The manager and these test effects only pass the environment on; they
// never reach through it, so any distinct address serves.
CManageD3D* TestEnvironment() {
  // Static so every call returns the same address and it outlives all managers.
  static int anchor;
  return reinterpret_cast<CManageD3D*>(&anchor);
}

// What the probes did, in order.
struct Journal {
  std::vector<int> destroyed;
  std::vector<int> drawn;
};

// A test effect: steps like every class, and records what reaches it.
class Probe : public CEffect {
 public:
  // Lifetime and key are set directly, since probes are appended without any Create.
  Probe(Journal* journal, int id, int life, int ownerKey) : journal_(journal), id_(id) {
    lifetime = life;
    key = ownerKey;
  }
  // Records its id on deletion, so tests can check which effects went and in what order.
  ~Probe() override { journal_->destroyed.push_back(id_); }

  // Counts every call, held frames included. When set, onUpdate replaces the life step entirely,
  // and its result goes to the manager unchanged.
  HRESULT Update() override {
    ++updates;
    if (onUpdate) return onUpdate(*this);
    return Step();
  }
  HRESULT Draw() override {
    journal_->drawn.push_back(id_);
    // Tests set drawResult to make Draw fail or return other values.
    return drawResult;
  }
  HRESULT SetDuration(int n) override {
    durations.push_back(n);
    return -1;  // ignored by the manager
  }
  HRESULT SetValue(std::int32_t value) override {
    values.push_back(value);
    return -1;
  }
  HRESULT SetParam(std::intptr_t value, int index) override {
    params.push_back({value, index});
    return -1;
  }
  HRESULT SetTarget(void* pointer, int type) override {
    targets.push_back({pointer, type});
    return -1;
  }

  int id() const { return id_; }
  int updates = 0;
  HRESULT drawResult = 0;
  std::function<HRESULT(Probe&)> onUpdate;
  std::vector<int> durations;
  std::vector<std::int32_t> values;
  std::vector<std::pair<std::intptr_t, int>> params;
  std::vector<std::pair<void*, int>> targets;

 private:
  Journal* journal_;
  int id_;
};

// A class that goes through the dispatch: records its Create arguments.
struct CreateRecord {
  // Each field keeps one Create argument, except calls (how many Creates ran), detailAtCreate (-1
  // until a Create reads g_effectDetail) and destroyed (destructor runs).
  int calls = 0;
  CManageD3D* environment = nullptr;
  int key = 0;
  const float* position = nullptr;
  const D3DVECTOR* vector = nullptr;
  float nAsFloat = 0;
  int xTruncated = 0;
  const float* colour = nullptr;
  void* q = nullptr;
  int field = 0;
  int m = 0;
  int detailAtCreate = -1;
  int destroyed = 0;
};
// Global because the manager constructs these probes itself and the test gets no pointer to them;
// SetUp resets it.
CreateRecord g_record;

class ArgProbe : public CEffect {
 public:
  ~ArgProbe() override { ++g_record.destroyed; }
  // The parameters follow the converter order of row 42 in kProbeRows. Each is stored as received
  // so the test can compare it with what it gave Add.
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* pos, const D3DVECTOR* vec, float nf, int xt,
                 const float* colour, void* q, int field, int m) {
    ++g_record.calls;
    g_record.environment = environment;
    g_record.key = ownerKey;
    g_record.position = pos;
    g_record.vector = vec;
    g_record.nAsFloat = nf;
    g_record.xTruncated = xt;
    g_record.colour = colour;
    g_record.q = q;
    g_record.field = field;
    g_record.m = m;
    g_record.detailAtCreate = g_effectDetail;
    key = ownerKey;
    // A lifetime of 5 keeps the effect in the list after Add.
    lifetime = 5;
    return 0;
  }
  HRESULT Draw() override { return 0; }
};

class FailingProbe : public CEffect {
 public:
  ~FailingProbe() override { ++g_record.destroyed; }
  HRESULT Create(CManageD3D*, int n) {
    ++g_record.calls;
    return n;  // the result Create gives back
  }
  HRESULT Draw() override { return 0; }
};

class SmallProbe : public CEffect {
 public:
  HRESULT Create(CManageD3D*, int n) {
    // Lifetime from n lets a test read back which n Add passed.
    lifetime = n;
    g_record.detailAtCreate = g_effectDetail;
    return 0;
  }
  HRESULT Draw() override { return 0; }
};

// A maker whose allocation failed: nothing to create, no Create call.
HRESULT MakeNothing(const EffectAddArgs&, CEffect** made) {
  *made = nullptr;
  // The failure is this maker's own code; the Add test expects E_FAIL from the manager instead.
  return E_OUTOFMEMORY;
}

using namespace effect_arg;
// Number 2's maker returns null, 3's Create returns n, and 4's lifetime is n. Number 5 is listed
// but OpenRow gives it nothing to build, and 6 and 7 are built only when the manager's flags carry
// 0x4 and 0x8. Number 42 passes every converted argument.
const EffectNumberRow kProbeRows[] = {
    {2, 0, &MakeNothing, "NoMemory", &DescribeArgs<>},
    BuiltRow<FailingProbe, N>(3, "FailingProbe"),
    BuiltRow<SmallProbe, N>(4, "SmallProbe"),
    OpenRow<N>(5, "NotBuiltYet"),
    BuiltRow<SmallProbe, N>(6, "SmallProbe", 0x4),
    BuiltRow<SmallProbe, N>(7, "SmallProbe", 0x8),
    BuiltRow<ArgProbe, Key, Position, Vector, NAsFloat, XTruncated, Colour<0.25f, 0.5f, 1.0f, 0.75f>, Q,
             FieldNumber, M>(42, "ArgProbe"),
};

class ManageEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_record = CreateRecord{};
    // Flags 0: gated numbers are skipped and detail is off for Adds through this manager.
    ASSERT_EQ(manager_.Create(env_, 0), 0);
  }
  void TearDown() override {
    vq4::SetEffectRowsForTest({});
    // Add and some tests change these globals, so the next test starts from the values restored
    // here.
    g_effectDetail = 1;
    g_effectFieldNumber = 0;
  }

  // Append hands ownership to the manager; the returned pointer is valid only until the manager
  // deletes the probe.
  Probe* AddProbe(int id, int life, int key) {
    auto* probe = new Probe(&journal_, id, life, key);
    manager_.Append(probe);
    return probe;
  }
  std::vector<int> ListIds() const {
    std::vector<int> ids;
    // The cast holds only while every listed effect is a Probe, so this is used only in tests that
    // add nothing else.
    for (CEffect* e = manager_.GetHead(); e; e = e->next) ids.push_back(static_cast<Probe*>(e)->id());
    return ids;
  }
  int CountEffects() const {
    int count = 0;
    for (CEffect* e = manager_.GetHead(); e; e = e->next) ++count;
    return count;
  }

  vq::test::LogCapture log_;
  Journal journal_;
  CManageD3D* env_ = TestEnvironment();
  // Declared after journal_ so it is destroyed first; its destructor deletes probes, which still
  // write to journal_.
  CManageEffect manager_;
};

// ---- the life step -------------------------------------------------------

TEST(EffectStep, LifetimeEndsOnTheLthStep) {
  Journal journal;
  Probe probe(&journal, 1, 3, 0);
  // Step returns 0 while alive and 1 on the step where frame reaches lifetime: lifetime 3 gives 0,
  // 0, 1 with frame ending at 3.
  EXPECT_EQ(probe.Step(), 0);
  EXPECT_EQ(probe.Step(), 0);
  EXPECT_EQ(probe.frame, 2);
  EXPECT_EQ(probe.Step(), 1);
  EXPECT_EQ(probe.frame, 3);

  Probe instant(&journal, 2, 0, 0);
  EXPECT_EQ(instant.Step(), 1);  // lifetime 0 ends on the first step
}

TEST(EffectStep, HoldOnlyFreezesTheAge) {
  Journal journal;
  Probe probe(&journal, 1, 2, 0);
  // With hold 2, the first two steps only count hold down to 0, then frame goes 0 to 1 (result 0)
  // and 1 to 2 (result 1).
  probe.hold = 2;
  EXPECT_EQ(probe.Step(), 0);
  EXPECT_EQ(probe.hold, 1);
  EXPECT_EQ(probe.Step(), 0);
  EXPECT_EQ(probe.frame, 0);
  EXPECT_EQ(probe.hold, 0);
  EXPECT_EQ(probe.Step(), 0);
  EXPECT_EQ(probe.Step(), 1);
}

TEST(EffectStep, ConstructionDefaultsAndBaseOperations) {
  Journal journal;
  struct Bare : CEffect {
    HRESULT Draw() override { return 0; }
  } bare;
  EXPECT_EQ(bare.next, nullptr);
  EXPECT_EQ(bare.lifetime, 0);
  EXPECT_EQ(bare.frame, 0);
  EXPECT_EQ(bare.hold, 0);
  EXPECT_EQ(bare.key, 0);
  // A fresh effect's default blend mode is 2; the base setters all return 0.
  EXPECT_EQ(bare.blendMode, 2);
  EXPECT_EQ(bare.position.x, 0.0f);
  EXPECT_EQ(bare.SetDuration(5), 0);
  EXPECT_EQ(bare.SetValue(5), 0);
  EXPECT_EQ(bare.SetParam(5, 1), 0);
  EXPECT_EQ(bare.SetTarget(&bare, 1), 0);
  bare.lifetime = 2;
  EXPECT_EQ(bare.Update(), 0);  // the base update is the life step
  EXPECT_EQ(bare.Update(), 1);
}

// ---- creation of the manager --------------------------------------------

TEST_F(ManageEffectTest, CreateWithoutEnvironmentFailsShown) {
  CManageEffect manager;
  // A null environment fails with E_POINTER, stores nothing and writes one shown error line.
  EXPECT_EQ(manager.Create(nullptr, 0xF), E_POINTER);
  EXPECT_EQ(manager.GetEnvironment(), nullptr);
  EXPECT_EQ(manager.GetFlags(), 0u);
  ASSERT_EQ(log_.Count(), 1u);
  EXPECT_EQ(log_.Lines()[0].show, 1);
  EXPECT_EQ(log_.Lines()[0].isError, 1);
  EXPECT_EQ(log_.Lines()[0].text, "エフェクト管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
}

TEST_F(ManageEffectTest, CreateStoresEnvironmentAndFlags) {
  CManageEffect manager;
  EXPECT_EQ(manager.Create(env_, 0x5), 0);
  EXPECT_EQ(manager.GetEnvironment(), env_);
  EXPECT_EQ(manager.GetFlags(), 0x5u);
  EXPECT_EQ(manager.GetHead(), nullptr);
}

// ---- lifetimes through the manager --------------------------------------

TEST_F(ManageEffectTest, EffectIsGoneAfterItsLastUpdate) {
  Probe* probe = AddProbe(1, 3, 0);
  // An effect with lifetime 3 is deleted inside the third Update, not before; afterwards Draw
  // reaches nothing.
  EXPECT_EQ(manager_.Update(), 0);
  EXPECT_EQ(manager_.Update(), 0);
  EXPECT_EQ(probe->frame, 2);
  EXPECT_TRUE(journal_.destroyed.empty());
  EXPECT_EQ(manager_.Update(), 0);
  EXPECT_EQ(journal_.destroyed, std::vector<int>{1});
  EXPECT_EQ(manager_.GetHead(), nullptr);
  EXPECT_EQ(manager_.Draw(), 0);
  EXPECT_TRUE(journal_.drawn.empty());
}

TEST_F(ManageEffectTest, FinishedEffectsLeaveTheOthersInOrder) {
  AddProbe(1, 5, 0);
  AddProbe(2, 1, 0);
  AddProbe(3, 5, 0);
  AddProbe(4, 1, 0);
  // The lifetime-1 effects 2 and 4 finish on the first update and are deleted; 1 and 3 stay in
  // their order.
  EXPECT_EQ(manager_.Update(), 0);
  EXPECT_EQ(ListIds(), (std::vector<int>{1, 3}));
  EXPECT_EQ(journal_.destroyed, (std::vector<int>{2, 4}));
  EXPECT_EQ(static_cast<Probe*>(manager_.GetHead()->next)->frame, 1);  // stepped once, after a deletion
}

TEST_F(ManageEffectTest, HoldFreezesOnlyTheAgeForOneUpdate) {
  Probe* a = AddProbe(1, 10, 7);
  Probe* b = AddProbe(2, 10, -1);
  Probe* c = AddProbe(3, 10, 9);
  // Ages every probe to frame 1 before the hold.
  manager_.Update();
  EXPECT_EQ(manager_.Hold(-1), 0);  // every effect
  EXPECT_EQ(manager_.Hold(-1), 0);  // set to 1, not added
  EXPECT_EQ(a->hold, 1);
  EXPECT_EQ(b->hold, 1);
  EXPECT_EQ(c->hold, 1);
  // Holding: a and b keep frame 1 while their hold drops back to 0.
  manager_.Update();
  EXPECT_EQ(a->frame, 1);
  EXPECT_EQ(b->frame, 1);
  EXPECT_EQ(a->hold, 0);
  EXPECT_EQ(a->updates, 2);  // still updated: the class may animate its held frame
  manager_.Update();
  EXPECT_EQ(a->frame, 2);

  // Key 7 holds only a; b, keyed -1, is not held, so -1 here is a key, not a wildcard.
  EXPECT_EQ(manager_.Hold(7), 0);  // only key 7
  manager_.Update();
  EXPECT_EQ(a->frame, 2);
  EXPECT_EQ(b->frame, 3);
  EXPECT_EQ(c->frame, 3);
}

// ---- keys ---------------------------------------------------------------

TEST_F(ManageEffectTest, PerKeyOperationsAndTheirMinusOneRules) {
  // Keys 7, 7, -1 and 0 let each call show whether -1 reaches every effect or only effects keyed
  // -1.
  Probe* a = AddProbe(1, 10, 7);
  Probe* b = AddProbe(2, 10, 7);
  Probe* c = AddProbe(3, 10, -1);
  Probe* d = AddProbe(4, 10, 0);
  int target = 0;

  EXPECT_EQ(manager_.SetValue(-1, 11), 0);  // keyless only
  EXPECT_EQ(manager_.SetParam(-1, 12, 3), 0);
  EXPECT_EQ(manager_.SetTarget(-1, &target, 2), 0);
  EXPECT_EQ(manager_.SetDuration(-1, 13), 0);  // every effect
  for (Probe* p : {a, b, d}) {
    EXPECT_TRUE(p->values.empty());
    EXPECT_TRUE(p->params.empty());
    EXPECT_TRUE(p->targets.empty());
    EXPECT_EQ(p->durations, std::vector<int>{13});
  }
  EXPECT_EQ(c->values, std::vector<std::int32_t>{11});
  EXPECT_EQ(c->params, (std::vector<std::pair<std::intptr_t, int>>{{12, 3}}));
  EXPECT_EQ(c->targets, (std::vector<std::pair<void*, int>>{{&target, 2}}));
  EXPECT_EQ(c->durations, std::vector<int>{13});

  // FloatBits stores the float's bits in the int32 value; BitsFloat gets 2.5 back on the receiving
  // side.
  EXPECT_EQ(manager_.SetValue(7, vq4::FloatBits(2.5f)), 0);
  EXPECT_EQ(manager_.SetDuration(7, 30), 0);
  // Key 0 matches only d.
  EXPECT_EQ(manager_.SetParam(0, 5, 1), 0);
  EXPECT_EQ(a->values, std::vector<std::int32_t>{vq4::FloatBits(2.5f)});
  EXPECT_EQ(vq4::BitsFloat(b->values.at(0)), 2.5f);
  EXPECT_EQ(a->durations, (std::vector<int>{13, 30}));
  EXPECT_EQ(c->durations, std::vector<int>{13});
  EXPECT_EQ(d->params, (std::vector<std::pair<std::intptr_t, int>>{{5, 1}}));

  // Both key-7 effects are deleted, leaving 3 and 4.
  EXPECT_EQ(manager_.DeleteByKey(7), 0);
  EXPECT_EQ(ListIds(), (std::vector<int>{3, 4}));
  EXPECT_EQ(manager_.DeleteByKey(-1), 0);  // keyless only, not every effect
  EXPECT_EQ(ListIds(), std::vector<int>{4});
  EXPECT_EQ(manager_.DeleteByKey(0), 0);
  EXPECT_EQ(manager_.GetHead(), nullptr);
  // Successful per-key calls write no log line.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ManageEffectTest, PerKeyOperationsOnAnEmptyListReturnZero) {
  // On an empty list every per-key call returns 0 and logs nothing.
  EXPECT_EQ(manager_.SetDuration(-1, 1), 0);
  EXPECT_EQ(manager_.SetValue(3, 1), 0);
  EXPECT_EQ(manager_.SetParam(3, 1, 0), 0);
  EXPECT_EQ(manager_.SetTarget(3, nullptr, 0), 0);
  EXPECT_EQ(manager_.Hold(-1), 0);
  EXPECT_EQ(manager_.DeleteByKey(3), 0);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ManageEffectTest, DeleteByKeyRemovesConsecutiveAndScatteredMatches) {
  // Keys 5, 5, 1, 5, 5 put matches at the head, side by side and at the tail; they are destroyed
  // in list order.
  AddProbe(1, 10, 5);
  AddProbe(2, 10, 5);
  AddProbe(3, 10, 1);
  AddProbe(4, 10, 5);
  AddProbe(5, 10, 5);
  manager_.DeleteByKey(5);
  EXPECT_EQ(ListIds(), std::vector<int>{3});
  EXPECT_EQ(journal_.destroyed, (std::vector<int>{1, 2, 4, 5}));
}

// ---- Delete ---------------------------------------------------------------

TEST_F(ManageEffectTest, DeleteReportsEmptyListAndStrangers) {
  Journal other;
  Probe stranger(&other, 99, 1, 0);
  // On an empty list the empty-list text is logged and Delete fails.
  EXPECT_EQ(manager_.Delete(&stranger), E_FAIL);
  ASSERT_EQ(log_.Count(), 1u);
  EXPECT_EQ(log_.Lines()[0].show, 1);
  EXPECT_EQ(log_.Lines()[0].text, "エフェクト管理クラス：エフェクトの削除：連結リストが空です。\n");

  AddProbe(1, 10, 0);
  AddProbe(2, 10, 0);
  // A stranger and a null pointer each log the not-in-list error and fail; the list and its
  // effects are untouched.
  EXPECT_EQ(manager_.Delete(&stranger), E_FAIL);
  EXPECT_EQ(manager_.Delete(nullptr), E_FAIL);
  ASSERT_EQ(log_.Count(), 3u);
  for (int i : {1, 2}) {
    EXPECT_EQ(log_.Lines()[i].show, 1);
    EXPECT_EQ(log_.Lines()[i].isError, 1);
    EXPECT_EQ(log_.Lines()[i].text,
              "エフェクト管理クラス：エフェクトの削除：削除するオブジェクトは連結リスト内にありません。\n");
  }
  EXPECT_EQ(ListIds(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(journal_.destroyed.empty());
}

TEST_F(ManageEffectTest, DeleteHeadMiddleAndTail) {
  Probe* a = AddProbe(1, 10, 0);
  AddProbe(2, 10, 0);
  Probe* c = AddProbe(3, 10, 0);
  Probe* d = AddProbe(4, 10, 0);
  // Deletes the middle, then the head, then the tail; destruction follows the call order.
  EXPECT_EQ(manager_.Delete(c), 0);
  EXPECT_EQ(manager_.Delete(a), 0);
  EXPECT_EQ(manager_.Delete(d), 0);
  EXPECT_EQ(ListIds(), std::vector<int>{2});
  EXPECT_EQ(journal_.destroyed, (std::vector<int>{3, 1, 4}));
}

// ---- Update and Draw ------------------------------------------------------

TEST_F(ManageEffectTest, DeleteWhileSteppingGoesOnSafely) {
  Probe* a = AddProbe(1, 10, 1);
  AddProbe(2, 10, 2);
  Probe* c = AddProbe(3, 10, 3);
  // The first effect's update deletes the one right after it (as an effect
  // that ends its partner would); the walk must reach the third.
  a->onUpdate = [this](Probe& self) {
    // Deleting the effect after the current one while the walk is on it.
    manager_.DeleteByKey(2);
    return self.Step();
  };
  EXPECT_EQ(manager_.Update(), 0);
  EXPECT_EQ(ListIds(), (std::vector<int>{1, 3}));
  // The walk still reached c and updated it once.
  EXPECT_EQ(c->updates, 1);
  EXPECT_EQ(journal_.destroyed, std::vector<int>{2});
}

TEST_F(ManageEffectTest, FailingUpdateStopsThePass) {
  Probe* a = AddProbe(1, 10, 0);
  Probe* b = AddProbe(2, 10, 0);
  Probe* c = AddProbe(3, 10, 0);
  // The effect's -5 is returned as it is; a had already aged, c is never reached, and the log line
  // is an error that is not shown.
  b->onUpdate = [](Probe&) { return -5; };
  EXPECT_EQ(manager_.Update(), -5);
  EXPECT_EQ(a->frame, 1);
  EXPECT_EQ(c->updates, 0);
  EXPECT_EQ(c->frame, 0);
  ASSERT_EQ(log_.Count(), 1u);
  EXPECT_EQ(log_.Lines()[0].show, 0);
  EXPECT_EQ(log_.Lines()[0].isError, 1);
  EXPECT_EQ(log_.Lines()[0].text, "エフェクト管理クラス：更新：オブジェクトの更新に失敗しました。\n");

  // A positive result other than 1 is a failure too.
  b->onUpdate = [](Probe&) { return 2; };
  EXPECT_EQ(manager_.Update(), 2);
  EXPECT_EQ(c->updates, 0);
  // A failed update deletes nothing, not even the failing effect.
  EXPECT_EQ(ListIds(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ManageEffectTest, DrawInOrderUntilTheFirstFailure) {
  AddProbe(1, 10, 0);
  Probe* b = AddProbe(2, 10, 0);
  AddProbe(3, 10, 0);
  EXPECT_EQ(manager_.Draw(), 0);
  EXPECT_EQ(journal_.drawn, (std::vector<int>{1, 2, 3}));
  journal_.drawn.clear();
  b->drawResult = -7;
  // Draw returns E_FAIL rather than the effect's -7 and stops after b.
  EXPECT_EQ(manager_.Draw(), E_FAIL);
  EXPECT_EQ(journal_.drawn, (std::vector<int>{1, 2}));
  b->drawResult = 1;  // only negative results fail
  journal_.drawn.clear();
  EXPECT_EQ(manager_.Draw(), 0);
  EXPECT_EQ(journal_.drawn.size(), 3u);
  // Draw failures write no log line.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ManageEffectTest, DestructorDestroysEverythingSilently) {
  {
    CManageEffect manager;
    ASSERT_EQ(manager.Create(env_, 0), 0);
    manager.Append(new Probe(&journal_, 1, 10, 0));
    manager.Append(new Probe(&journal_, 2, 10, 0));
  }
  // The destructor deletes in list order and logs nothing.
  EXPECT_EQ(journal_.destroyed, (std::vector<int>{1, 2}));
  EXPECT_TRUE(log_.Lines().empty());
}

// ---- Add --------------------------------------------------------------------

TEST_F(ManageEffectTest, ZeroAndUnlistedNumbers) {
  vq4::SetEffectRowsForTest(kProbeRows);
  // Number 0 returns 0 and adds nothing. Unlisted numbers (9999, -3) and the listed but unbuilt 5
  // return 1 without a log line.
  EXPECT_EQ(manager_.Add(0, 0, nullptr, nullptr, 0, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(manager_.Add(0, 9999, nullptr, nullptr, 0, 0, nullptr, nullptr, 0), 1);
  EXPECT_EQ(manager_.Add(0, -3, nullptr, nullptr, 0, 0, nullptr, nullptr, 0), 1);
  EXPECT_EQ(manager_.Add(0, 5, nullptr, nullptr, 0, 0, nullptr, nullptr, 0), 1);  // listed, not built
  EXPECT_EQ(manager_.GetHead(), nullptr);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ManageEffectTest, GatedNumbersNeedTheirBit) {
  vq4::SetEffectRowsForTest(kProbeRows);
  // The fixture's flags are 0, so gated 6 and 7 return 0 but add nothing.
  EXPECT_EQ(manager_.Add(0, 6, nullptr, nullptr, 9, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(manager_.Add(0, 7, nullptr, nullptr, 9, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(manager_.GetHead(), nullptr);

  CManageEffect gated;
  // With both bits set, each gated number is appended, and n = 9 becomes the lifetime.
  ASSERT_EQ(gated.Create(env_, kEffectFlagCutIn | kEffectFlagBlood), 0);
  EXPECT_EQ(gated.Add(0, 6, nullptr, nullptr, 9, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(gated.Add(0, 7, nullptr, nullptr, 9, 0, nullptr, nullptr, 0), 0);
  ASSERT_NE(gated.GetHead(), nullptr);
  ASSERT_NE(gated.GetHead()->next, nullptr);
  EXPECT_EQ(gated.GetHead()->lifetime, 9);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ManageEffectTest, AddHandsTheConvertedArguments) {
  vq4::SetEffectRowsForTest(kProbeRows);
  // The field argument comes from this global when Add runs, not from Add's parameters; m is the
  // last Add argument.
  g_effectFieldNumber = 4;
  D3DVECTOR position{1, 2, 3};
  D3DVECTOR vector{4, 5, 6};
  int q = 0;
  // Key 17, number 42, n 8 and x -2.75 are passed. ArgProbe sees the position as &position.x, n as
  // the float 8.0 and x truncated toward zero to -2. The colour comes from the row's template
  // despite the null argument.
  EXPECT_EQ(manager_.Add(17, 42, &position, &vector, 8, -2.75f, nullptr, &q, 3), 0);
  EXPECT_EQ(g_record.calls, 1);
  EXPECT_EQ(g_record.environment, env_);
  EXPECT_EQ(g_record.key, 17);
  EXPECT_EQ(g_record.position, &position.x);
  EXPECT_EQ(g_record.vector, &vector);
  EXPECT_EQ(g_record.nAsFloat, 8.0f);
  EXPECT_EQ(g_record.xTruncated, -2);
  ASSERT_NE(g_record.colour, nullptr);
  EXPECT_EQ(g_record.colour[0], 0.25f);
  EXPECT_EQ(g_record.colour[3], 0.75f);
  EXPECT_EQ(g_record.q, &q);
  EXPECT_EQ(g_record.field, 4);
  EXPECT_EQ(g_record.m, 3);
  ASSERT_NE(manager_.GetHead(), nullptr);
  // ArgProbe's Create copied the key it was given into the effect.
  EXPECT_EQ(manager_.GetHead()->key, 17);
  EXPECT_EQ(manager_.GetHead()->next, nullptr);
}

TEST_F(ManageEffectTest, AddAppendsInOrder) {
  vq4::SetEffectRowsForTest(kProbeRows);
  // Each Add appends at the tail, so lifetimes read back in the order added.
  for (int n : {3, 4, 5}) EXPECT_EQ(manager_.Add(0, 4, nullptr, nullptr, n, 0, nullptr, nullptr, 0), 0);
  std::vector<int> lifetimes;
  for (CEffect* e = manager_.GetHead(); e; e = e->next) lifetimes.push_back(e->lifetime);
  EXPECT_EQ(lifetimes, (std::vector<int>{3, 4, 5}));
}

TEST_F(ManageEffectTest, FailingCreateIsLoggedAndAppendsNothing) {
  vq4::SetEffectRowsForTest(kProbeRows);
  AddProbe(1, 10, 0);
  // FailingProbe's Create returns n, here a failure. The made object is destroyed and not
  // appended, and Add logs the number and returns E_FAIL.
  EXPECT_EQ(manager_.Add(0, 3, nullptr, nullptr, E_OUTOFMEMORY, 0, nullptr, nullptr, 0), E_FAIL);
  EXPECT_EQ(g_record.calls, 1);
  EXPECT_EQ(g_record.destroyed, 1);
  EXPECT_EQ(ListIds(), std::vector<int>{1});
  ASSERT_EQ(log_.Count(), 1u);
  EXPECT_EQ(log_.Lines()[0].show, 1);
  EXPECT_EQ(log_.Lines()[0].isError, 1);
  EXPECT_EQ(log_.Lines()[0].text, "エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 3）\n");

  // A positive Create result is not a failure.
  EXPECT_EQ(manager_.Add(0, 3, nullptr, nullptr, 1, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(CountEffects(), 2);
}

TEST_F(ManageEffectTest, FailedAllocationIsLoggedAndAppendsNothing) {
  vq4::SetEffectRowsForTest(kProbeRows);
  // A maker that makes nothing is logged with the same text, and Add returns E_FAIL.
  EXPECT_EQ(manager_.Add(0, 2, nullptr, nullptr, 0, 0, nullptr, nullptr, 0), E_FAIL);
  EXPECT_EQ(manager_.GetHead(), nullptr);
  ASSERT_EQ(log_.Count(), 1u);
  EXPECT_EQ(log_.Lines()[0].show, 1);
  EXPECT_EQ(log_.Lines()[0].text, "エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 2）\n");
}

TEST_F(ManageEffectTest, DetailFlagFollowsTheAddingManager) {
  vq4::SetEffectRowsForTest(kProbeRows);
  CManageEffect detailed;
  // These flags turn detail on, as detailAtCreate 1 shows. Add sets g_effectDetail from the adding
  // manager's flags before Create and leaves it set afterwards.
  ASSERT_EQ(detailed.Create(env_, 0xFFFF), 0);
  EXPECT_EQ(detailed.Add(0, 4, nullptr, nullptr, 5, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(g_record.detailAtCreate, 1);
  EXPECT_EQ(manager_.Add(0, 4, nullptr, nullptr, 5, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(g_record.detailAtCreate, 0);
  EXPECT_EQ(g_effectDetail, 0);
  // Numbers that create nothing leave the flag alone.
  EXPECT_EQ(detailed.Add(0, 9999, nullptr, nullptr, 5, 0, nullptr, nullptr, 0), 1);
  EXPECT_EQ(g_effectDetail, 0);
}

// ---- the list core on its own ------------------------------------------------

// The list core knows nothing of this edition's effect class: any type with
// a next pointer, Update, Draw and a virtual destructor serves.
struct OtherEffect {
  // Counts into the int the test points it at; destroyed must be set before the object is deleted.
  virtual ~OtherEffect() { ++*destroyed; }
  // Finishes on its second update.
  virtual HRESULT Update() { return ++steps >= 2 ? 1 : 0; }
  virtual HRESULT Draw() { return 0; }
  OtherEffect* next = nullptr;
  int steps = 0;
  int* destroyed = nullptr;
};

TEST(EffectList, ServesAnyEffectType) {
  int destroyed = 0;
  {
    vq::EffectList<OtherEffect> list;
    for (int i = 0; i < 3; ++i) {
      auto* e = new OtherEffect;
      e->destroyed = &destroyed;
      list.Append(e);
    }
    list.Head()->steps = 1;  // the first one finishes at the next update
    EXPECT_EQ(list.Update(), 0);
    // Only the head finished on this update; the other two are at one step.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list.Draw(), 0);
    // The two remaining effects reach their second step and are deleted, leaving an empty list.
    EXPECT_EQ(list.Update(), 0);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(list.Head(), nullptr);
    auto* last = new OtherEffect;
    last->destroyed = &destroyed;
    list.Append(last);
  }
  EXPECT_EQ(destroyed, 4);  // the list's destructor took the rest
}

}  // namespace
