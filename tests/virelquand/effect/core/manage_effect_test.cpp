// The effect manager of the earlier edition with effect classes of the test's
// own: the running key and the key rules, the gates, numbers in no table and
// classes not built, failed creations, the per-key operations, deletion by
// key and of all, the life step and holds, and the current effect flags.
#include "virelquand/effect/core/manage_effect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;

namespace {

// What the test's effects were given and were asked.
struct Journal {
  // One string per per-key call, written by TestEffect::Note as "operation value argument".
  std::vector<std::string> calls;
  int keyArgument = 0;
  const float* position = nullptr;
  int param1 = 0;
  int param2 = 0;
  const float* colour = nullptr;
  int side = 0;
  DWORD flagsAtCreate = 0;
};
// The effects are built by the table's factories, so they report through globals that SetUp
// resets.
Journal g_journal;
// What TestEffect::Create returns, letting a test make creation fail.
HRESULT g_createResult = S_OK;
// Effects of this value answer their per-key operations with E_FAIL.
int g_failingValue = -99;

class TestEffect : public CEffect {
 public:
  // Keeps param1 as the lifetime and param2 as value, so each per-key call can be traced back to
  // the effect that received it.
  HRESULT Create(CManageD3D* env, int key, const float* position, int param1, int param2) {
    g_pEffectD3D = env;
    g_journal.keyArgument = key;
    g_journal.position = position;
    g_journal.param1 = param1;
    g_journal.param2 = param2;
    // Records the global flags as Create sees them, before the manager sets its own.
    g_journal.flagsAtCreate = g_currentEffectFlags;
    lifetime = param1;
    value = param2;
    return g_createResult;
  }
  HRESULT Draw() override { return S_OK; }
  HRESULT SetDuration(int v) override { return Note("duration", v); }
  HRESULT SetValue(int v) override { return Note("value", v); }
  HRESULT SetTarget(void*) override { return Note("target", 0); }
  int value = 0;

 private:
  HRESULT Note(const char* what, int v) {
    // For example, "duration 10 5" means the effect of value 10 was given 5.
    g_journal.calls.push_back(std::string(what) + " " + std::to_string(value) + " " + std::to_string(v));
    // Only an effect whose value equals g_failingValue fails; the default of -99 matches none of
    // the values the tests use.
    return value == g_failingValue ? E_FAIL : S_OK;
  }
};

// A keyless class: Create takes no key.
class KeylessEffect : public CEffect {
 public:
  HRESULT Create(CManageD3D* env, int param1, const float* colour) {
    g_pEffectD3D = env;
    g_journal.param1 = param1;
    g_journal.colour = colour;
    // Fixed lifetime of 10, since this Create has no lifetime argument.
    lifetime = 10;
    return S_OK;
  }
  HRESULT Draw() override { return S_OK; }
};

// A class that takes the running key but keeps none of it.
class SideEffect : public CEffect {
 public:
  // Receives the running key but stores none of it, so the new effect's key stays 0 (the
  // running_passed_not_kept case).
  HRESULT Create(CManageD3D* env, int key, int param1, int side) {
    g_pEffectD3D = env;
    g_journal.keyArgument = key;
    g_journal.side = side;
    lifetime = param1;
    return S_OK;
  }
  HRESULT Draw() override { return S_OK; }
};

using namespace effect_arg;

// Replaces the game's table for these tests; entry 0 is number 10 and entry 7 is number 1101,
// which the argument test reads by index.
const EffectNumberRow kTestRows[] = {
    BuiltRow<KeylessEffect, kKeyNone, Param1Or<20>, FixedColour<0.0f, 0.0f, 0.0f, 0.7f>>(10, "KeylessEffect"),
    NothingRow(110),
    BuiltRow<TestEffect, kKeyRunning, Position, Param1, Param2>(111, "TestEffect"),
    OpenRow<kKeyRunning, Position>(112, "NotBuilt"),
    BuiltRow<TestEffect, kKeyRunning, Position, Param1, Param2>(126, "TestEffect", kEffectFlagExtra),
    BuiltRow<TestEffect, kKeyRunning, Position, Param1, Param2>(510, "TestEffect", kEffectFlagCutIn),
    BuiltRow<TestEffect, kKeyRunning, Position, Param1, Param2>(601, "TestEffect", kEffectFlagField),
    BuiltRow<TestEffect, kKeyStep, Position, Param1, Param2>(1101, "TestEffect"),
    BuiltRow<SideEffect, kKeyRunningUnkept, Param1, Side>(1503, "SideEffect"),
};

class ManageEffectTest : public testing::Test {
 protected:
  void SetUp() override {
    // The rows are installed before the manager is created and emptied again in TearDown.
    SetEffectRowsForTest(kTestRows);
    g_journal = Journal{};
    g_createResult = S_OK;
    // The cut-in bit is left out, so number 510 is refused with result 1 in the gate_closed case.
    ASSERT_EQ(manager_.Create(&environment_, &system_, kEffectFlagExtra | kEffectFlagField), S_OK);
  }
  void TearDown() override { SetEffectRowsForTest({}); }

  // Adds number 111 (running key) with lifetime `life` and value `value`.
  HRESULT AddRunning(int step, int life = 30, int value = 0) {
    return manager_.AddBasic(step, 111, nullptr, life, value);
  }
  // Walks from the head through next, which gives the order of adding, as the key lists below
  // show.
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (CEffect* e = manager_.GetHead(); e; e = e->next) keys.push_back(e->key);
    return keys;
  }
  int Count() const { return static_cast<int>(Keys().size()); }

  CManageD3D environment_;
  CManageGameSystem system_;
  CManageEffect manager_;
  vq::test::LogCapture log_;
};

// A null environment or game system yields E_POINTER with its own log line, and the failed manager
// holds no environment.
TEST_F(ManageEffectTest, CreateRefusesAMissingEnvironmentOrGameSystem) {
  CManageEffect other;
  EXPECT_EQ(other.Create(nullptr, &system_, 0), E_POINTER);
  EXPECT_TRUE(log_.Has("エフェクト管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_EQ(other.Create(&environment_, nullptr, 0), E_POINTER);
  EXPECT_TRUE(log_.Has("エフェクト管理クラス：クラス生成：システム管理クラスに NULL を指定しました。\n", 1));
  EXPECT_EQ(other.GetEnvironment(), nullptr);
}

struct KeyCase {
  const char* name;
  int step;
  int id;
  HRESULT result;
  // Worked out from a running key set to 100 before the add.
  int runningKeyAfter;  // from 100
  int ownerKey;         // of the new effect; -1000 when none was made
  int keyArgument;      // what Create was given (-1000: not checked)
};

class KeyTable : public ManageEffectTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, TheKeyMovesByTheStepWhateverFollows) {
  const KeyCase& c = GetParam();
  // Set directly so every case starts at 100; the -1000 sentinel shows whether Create ran at all.
  manager_.runningKey = 100;
  g_journal.keyArgument = -1000;
  EXPECT_EQ(manager_.Add(c.step, c.id, nullptr, nullptr, nullptr, 30, 0, nullptr, 1), c.result);
  EXPECT_EQ(manager_.runningKey, c.runningKeyAfter);
  if (c.ownerKey == -1000) {
    EXPECT_EQ(Count(), 0);
  } else {
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(manager_.GetHead()->key, c.ownerKey);
  }
  if (c.keyArgument != -1000) {
    EXPECT_EQ(g_journal.keyArgument, c.keyArgument);
  }
}

// For example, running_fresh with step 1 moves 100 to 101 and gives the effect key 101;
// step_is_the_key with step 25 moves the running key to 125 but gives the effect key 25;
// gate_closed returns 1 yet still moves the key to 105.
const KeyCase kKeyCases[] = {
    {"running_fresh", 1, 111, S_OK, 101, 101, 101},
    {"running_shared", 0, 111, S_OK, 100, 100, 100},
    {"step_is_the_key", 25, 1101, S_OK, 125, 25, 25},
    {"step_minus_one", -1, 1101, S_OK, 99, -1, -1},
    {"keyless", 3, 10, S_OK, 103, 0, -1000},
    {"running_passed_not_kept", 2, 1503, S_OK, 102, 0, 102},
    {"nothing_created", 4, 110, S_OK, 104, -1000, -1000},
    {"gate_closed", 5, 510, 1, 105, -1000, -1000},
    {"in_no_table", 6, 0, E_FAIL, 106, -1000, -1000},
    {"negative", 7, -5, E_FAIL, 107, -1000, -1000},
    {"not_built", 8, 112, E_FAIL, 108, -1000, -1000},
};

// Test names come from the case names, which is why they use underscores.
INSTANTIATE_TEST_SUITE_P(Numbers, KeyTable, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(ManageEffectTest, EachGateOpensWithItsOwnBitOnly) {
  struct Gate {
    int id;
    DWORD bit;
  };
  for (const Gate& g : {Gate{126, kEffectFlagExtra}, Gate{601, kEffectFlagField}, Gate{510, kEffectFlagCutIn}}) {
    // A manager with every low eight bit set except the gate's bit must refuse with 1, and one
    // with only that bit must accept.
    for (DWORD flags : {0xFFu & ~g.bit, g.bit}) {
      // A new manager for each flag word, since the flags are fixed at Create.
      CManageEffect m;
      ASSERT_EQ(m.Create(&environment_, &system_, flags), S_OK);
      EXPECT_EQ(m.AddBasic(1, g.id, nullptr, 5, 0), flags == g.bit ? S_OK : 1) << g.id << " flags " << flags;
    }
  }
}

// An unbuilt row (112) and a number in no table (9999) log the same failure line.
TEST_F(ManageEffectTest, UnknownAndUnbuiltNumbersAreShownWithTheirNumber) {
  EXPECT_EQ(manager_.AddBasic(1, 112, nullptr, 5, 0), E_FAIL);
  EXPECT_TRUE(log_.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 112）\n", 1));
  EXPECT_EQ(manager_.AddBasic(1, 9999, nullptr, 5, 0), E_FAIL);
  EXPECT_TRUE(log_.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 9999）\n", 1));
}

TEST_F(ManageEffectTest, AFailedCreateLeavesTheListAsItWas) {
  ASSERT_EQ(AddRunning(1), S_OK);
  g_createResult = E_FAIL;
  EXPECT_EQ(AddRunning(1), E_FAIL);
  EXPECT_TRUE(log_.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 111）\n", 1));
  // Only the first effect remains after the failed Create.
  EXPECT_EQ(Keys(), std::vector<int>{1});
}

TEST_F(ManageEffectTest, ArgumentsReachCreateAsTheRowNamesThem) {
  const float position[3] = {1, 2, 3};
  ASSERT_EQ(manager_.Add(1, 111, position, nullptr, nullptr, 40, 7, nullptr, 0), S_OK);
  // The position arrives as the same pointer, not a copy.
  EXPECT_EQ(g_journal.position, position);
  EXPECT_EQ(g_journal.param1, 40);
  EXPECT_EQ(g_journal.param2, 7);
  EXPECT_EQ(g_pEffectD3D, &environment_);
  // Param1Or<20> and a colour the factory builds.
  ASSERT_EQ(manager_.AddBasic(0, 10, nullptr, 0, 0), S_OK);
  EXPECT_EQ(g_journal.param1, 20);
  ASSERT_NE(g_journal.colour, nullptr);
  EXPECT_FLOAT_EQ(g_journal.colour[3], 0.7f);
  ASSERT_EQ(manager_.Add(0, 1503, nullptr, nullptr, nullptr, 3, 0, nullptr, 1), S_OK);
  EXPECT_EQ(g_journal.side, 1);
  EXPECT_EQ(kTestRows[0].describe(), "param1, or 20 when 0, colour 0, 0, 0, 0.7");
  EXPECT_EQ(kTestRows[7].describe(), "key, position, param1, param2");
}

TEST_F(ManageEffectTest, TheCurrentFlagsFollowTheManagerThatAddedAfterCreate) {
  // A previous flag word that no manager set.
  g_currentEffectFlags = 0x1234;
  CManageEffect other;
  ASSERT_EQ(other.Create(&environment_, &system_, 0x2), S_OK);
  ASSERT_EQ(other.AddBasic(1, 111, nullptr, 5, 0), S_OK);
  // Create saw the previous word; the add leaves its own.
  EXPECT_EQ(g_journal.flagsAtCreate, 0x1234u);
  EXPECT_EQ(g_currentEffectFlags, 0x2u);
  // A refused add changes nothing.
  EXPECT_EQ(manager_.AddBasic(1, 9999, nullptr, 5, 0), E_FAIL);
  EXPECT_EQ(g_currentEffectFlags, 0x2u);
  ASSERT_EQ(AddRunning(1), S_OK);
  EXPECT_EQ(g_currentEffectFlags, kEffectFlagExtra | kEffectFlagField);
}

TEST_F(ManageEffectTest, PerKeyOperationsReachTheirEffects) {
  // Keys 1, 1, 2 (running) and -1 (step), values 10, 11, 12, 13.
  ASSERT_EQ(AddRunning(1, 30, 10), S_OK);
  ASSERT_EQ(AddRunning(0, 30, 11), S_OK);
  ASSERT_EQ(AddRunning(1, 30, 12), S_OK);
  ASSERT_EQ(manager_.AddBasic(-1, 1101, nullptr, 30, 13), S_OK);
  ASSERT_EQ(Keys(), (std::vector<int>{1, 1, 2, -1}));

  struct Op {
    const char* name;
    std::function<HRESULT()> call;
    std::vector<std::string> expected;
    HRESULT result;
  };
  int target = 0;
  const Op ops[] = {
      {"duration -1 reaches all", [&] { return manager_.SetDuration(-1, 5); },
       {"duration 10 5", "duration 11 5", "duration 12 5", "duration 13 5"}, S_OK},
      {"duration of key 1", [&] { return manager_.SetDuration(1, 6); }, {"duration 10 6", "duration 11 6"}, S_OK},
      {"value -1 reaches key -1 only", [&] { return manager_.SetValue(-1, 7); }, {"value 13 7"}, S_OK},
      {"value of key 2", [&] { return manager_.SetValue(2, 8); }, {"value 12 8"}, S_OK},
      {"target of key 1", [&] { return manager_.SetTarget(1, &target); }, {"target 10 0", "target 11 0"}, S_OK},
      {"target null calls nothing", [&] { return manager_.SetTarget(1, nullptr); }, {}, 1},
      {"no effect of the key", [&] { return manager_.SetValue(5, 1); }, {}, S_OK},
  };
  for (const Op& op : ops) {
    // Cleared per operation so that each expected list holds that operation's calls only.
    g_journal.calls.clear();
    EXPECT_EQ(op.call(), op.result) << op.name;
    EXPECT_EQ(g_journal.calls, op.expected) << op.name;
  }
}

TEST_F(ManageEffectTest, AFailingEffectStopsTheWalkThereAndFails) {
  g_failingValue = 11;
  ASSERT_EQ(AddRunning(1, 30, 10), S_OK);
  ASSERT_EQ(AddRunning(0, 30, 11), S_OK);
  ASSERT_EQ(AddRunning(0, 30, 12), S_OK);
  // The walk stops at the effect of value 11, so the effect of value 12 is never called.
  EXPECT_EQ(manager_.SetDuration(1, 3), E_FAIL);
  EXPECT_EQ(g_journal.calls, (std::vector<std::string>{"duration 10 3", "duration 11 3"}));
  // Reset so that later tests start with no failing effect.
  g_failingValue = -99;
}

// Every operation on an empty manager returns S_OK.
TEST_F(ManageEffectTest, EmptyListsAnswerZero) {
  int target = 0;
  EXPECT_EQ(manager_.SetDuration(-1, 1), S_OK);
  EXPECT_EQ(manager_.SetValue(1, 1), S_OK);
  EXPECT_EQ(manager_.SetTarget(1, &target), S_OK);
  EXPECT_EQ(manager_.Hold(-1), S_OK);
  EXPECT_EQ(manager_.DeleteByKey(0), S_OK);
  EXPECT_EQ(manager_.DeleteAll(), S_OK);
  EXPECT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(manager_.Draw(), S_OK);
}

TEST_F(ManageEffectTest, DeleteByKeyTakesRunsOfTheKeyAndKeylessOnesByZero) {
  // Worked keys: step 0 keeps the running key at 0, then steps 1, 1, 0, 0, 1 give keys 1, 2, 2, 2,
  // 3, and the step-key add gives -1.
  ASSERT_EQ(manager_.AddBasic(0, 10, nullptr, 0, 0), S_OK);  // key 0
  ASSERT_EQ(AddRunning(1), S_OK);                             // 1
  ASSERT_EQ(AddRunning(1), S_OK);                             // 2
  ASSERT_EQ(AddRunning(0), S_OK);                             // 2
  ASSERT_EQ(AddRunning(0), S_OK);                             // 2
  ASSERT_EQ(AddRunning(1), S_OK);                             // 3
  ASSERT_EQ(manager_.AddBasic(-1, 1101, nullptr, 5, 0), S_OK);  // -1
  // Removes all three effects with key 2.
  EXPECT_EQ(manager_.DeleteByKey(2), S_OK);
  EXPECT_EQ(Keys(), (std::vector<int>{0, 1, 3, -1}));
  // Key 0 removes only the keyless effect.
  EXPECT_EQ(manager_.DeleteByKey(0), S_OK);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 3, -1}));
  // Here -1 removes only the effect of key -1, not all effects.
  EXPECT_EQ(manager_.DeleteByKey(-1), S_OK);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 3}));
  EXPECT_EQ(manager_.DeleteAll(), S_OK);
  EXPECT_EQ(Count(), 0);
}

TEST_F(ManageEffectTest, EffectsLiveTheirLifetimeAndHoldsFreezeThem) {
  // An effect with lifetime 0 is gone after the first Update, leaving only the lifetime 3 effect
  // at frame 1.
  ASSERT_EQ(AddRunning(1, 0), S_OK);  // lifetime 0: finished on its first step
  ASSERT_EQ(AddRunning(1, 3), S_OK);
  EXPECT_EQ(manager_.Update(), S_OK);
  ASSERT_EQ(Count(), 1);
  CEffect* e = manager_.GetHead();
  EXPECT_EQ(e->frame, 1);
  // The hold covers one Update: the frame stays 1, then the next Update advances it to 2.
  EXPECT_EQ(manager_.Hold(-1), S_OK);
  EXPECT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(e->frame, 1);  // held: the frame stands
  EXPECT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(e->frame, 2);
  // A hold on a key with no effect leaves the key 1 effect running.
  EXPECT_EQ(manager_.Hold(5), S_OK);  // another key: not held
  EXPECT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(Count(), 0);  // the third frame ends lifetime 3
}

}  // namespace
