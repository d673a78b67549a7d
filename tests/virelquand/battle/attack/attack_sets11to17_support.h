#pragma once
// What the tests of the sets' attacks share: stand-ins for every effect those
// attacks add, kept under the game's key rules and gates, which record what
// they were given and, like the effects they stand for, keep the points they
// follow and read them on every step for their lifetime (so a point that
// went away with its attack is caught by the sanitizer); a fixture over
// them; and a way to run one class by its number's row, step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/crt_rand.h"
#include "platform/d3dx/d3dx_math.h"
#include "tests/support/random_table.h"
#include "tests/virelquand/battle/attack/attack_test_support.h"
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/effect/core/effect_numbers.h"

namespace vq3::test {

// One effect an attack added, as its stand-in received it.
struct SetEffect {
  int number = 0;
  int key = 0;  // the owner key the manager's rule gave it
  const float* positionPointer = nullptr;
  D3DXVECTOR3 position{0, 0, 0};
  const float* vectorPointer = nullptr;
  std::optional<D3DXVECTOR3> vector;
  int param1 = 0;
  int param2 = 0;
  std::optional<D3DXVECTOR4> colour;
};

inline std::vector<SetEffect>& SetEffects() {
  static std::vector<SetEffect> added;
  return added;
}
// Stand-ins of these numbers fail their creation.
inline std::vector<int>& FailingSetEffects() {
  static std::vector<int> failing;
  return failing;
}
// What the stand-ins were told by SetDuration and SetValue: (number, value).
inline std::vector<std::pair<int, int>>& SetEffectDurations() {
  static std::vector<std::pair<int, int>> calls;
  return calls;
}
inline std::vector<std::pair<int, int>>& SetEffectValues() {
  static std::vector<std::pair<int, int>> calls;
  return calls;
}

// The effects that keep the caller's position (and, for the trail, 1309 and
// 1707, its vector) and read it every step, with the lifetime they live.
inline bool FollowsPosition(int number) {
  for (int n : {160, 1101, 1102, 1302, 1304, 1306, 1309, 1406, 1408, 1605, 1606, 1707})
    if (n == number) return true;
  return false;
}
inline bool FollowsVector(int number) { return number == 160 || number == 1309 || number == 1707; }
inline int StandInLifetime(int number, int param1) {
  switch (number) {
    case 1101:
      return param1 + 40;
    case 1605:
      return 1000;
    default:
      return param1;
  }
}

class StandInEffect : public CEffect {
 public:
  StandInEffect(int number, const float* position, const float* vector) : number_(number) {
    if (FollowsPosition(number)) position_ = position;
    if (FollowsVector(number)) vector_ = vector;
  }
  HRESULT Update() override {
    // What the picture would read to draw itself.
    if (position_) seen_ += D3DXVECTOR3(position_);
    if (vector_) seen_ += D3DXVECTOR3(vector_);
    return Step();
  }
  HRESULT Draw() override { return S_OK; }
  HRESULT SetDuration(int value) override {
    SetEffectDurations().emplace_back(number_, value);
    // 1101 lives on for the new time and its fading 40.
    if (number_ == 1101) lifetime = frame + value + 40;
    return S_OK;
  }
  HRESULT SetValue(int value) override {
    SetEffectValues().emplace_back(number_, value);
    return S_OK;
  }

 private:
  int number_;
  const float* position_ = nullptr;
  const float* vector_ = nullptr;
  D3DXVECTOR3 seen_{0, 0, 0};
};

template <int N>
HRESULT MakeStandIn(const EffectAddArgs& a, CEffect** made) {
  SetEffect e;
  e.number = N;
  e.key = a.key;
  e.positionPointer = a.position;
  if (a.position) e.position = D3DXVECTOR3(a.position);
  e.vectorPointer = a.vector;
  if (a.vector) e.vector = D3DXVECTOR3(a.vector);
  e.param1 = a.param1;
  e.param2 = a.param2;
  if (a.colour) e.colour = D3DXVECTOR4(a.colour);
  auto* effect = new StandInEffect(N, a.position, a.vector);
  effect->lifetime = StandInLifetime(N, a.param1);
  *made = effect;
  for (int failing : FailingSetEffects())
    if (failing == N) return E_FAIL;
  SetEffects().push_back(e);
  return S_OK;
}

// The game's row of N (its key rule and gate) with the stand-in as its class.
template <int N>
EffectNumberRow StandInRow() {
  const EffectNumberRow* game = FindEffectNumber(N);
  EffectNumberRow row = game ? *game : EffectNumberRow{N, 0, kKeyRunning, nullptr, "", nullptr};
  row.make = &MakeStandIn<N>;
  row.className = "StandIn";
  return row;
}

template <int... N>
std::vector<EffectNumberRow> StandInRowsOf() {
  // Read from the game's table, whatever a test installed before.
  SetEffectRowsForTest({});
  std::vector<EffectNumberRow> rows = {StandInRow<N>()...};
  std::sort(rows.begin(), rows.end(), [](const EffectNumberRow& a, const EffectNumberRow& b) {
    return a.number < b.number;
  });
  return rows;
}

// Every effect number the attacks of sets 11, 13, 14, 16 and 17 add, the
// dust of the script's dust opcodes, and the hit effects the demo fighters
// name.
inline const std::vector<EffectNumberRow>& StandInRows() {
  static const std::vector<EffectNumberRow> rows =
      StandInRowsOf<111, 113, 114, 117, 118, 139, 140, 145, 160, 1101, 1102, 1103, 1106, 1109, 1302, 1303, 1304, 1306,
                    1309, 1401, 1406, 1408, 1601, 1602, 1605, 1606, 1701, 1702, 1703, 1707, 1708, 1711>();
  return rows;
}

// Counts of the numbers added, in the order they were added.
inline std::vector<int> NumbersOf(const std::vector<SetEffect>& effects) {
  std::vector<int> numbers;
  for (const SetEffect& e : effects) numbers.push_back(e.number);
  return numbers;
}
inline std::vector<SetEffect> EffectsNumbered(int number) {
  std::vector<SetEffect> found;
  for (const SetEffect& e : SetEffects())
    if (e.number == number) found.push_back(e);
  return found;
}

// An attack fixture whose effect manager makes the stand-ins.
class SetsFixture : public AttackFixture {
 protected:
  void SetUp() override {
    AttackFixture::SetUp();
    SetEffectRowsForTest(StandInRows());
    SetEffects().clear();
    FailingSetEffects().clear();
    SetEffectDurations().clear();
    SetEffectValues().clear();
  }
  void TearDown() override {
    // Attacks first: the effects may still read them.
    attacks_.DeleteAll();
    vq::SetRandScript(nullptr, 0);
    AttackFixture::TearDown();
  }
};

// One class run by its number's row, without a manager: the effect manager's
// running key and the current effect flags are handed over as the attack
// manager does (before Create and before every step). Step 0 is the state
// right after Create; step k after the k-th Update (CManageAttack::Add runs
// the first at once).
class AttackRun {
 public:
  AttackRun(CManageEffect& effects, int number, AttackParams block, const float* point, D3DXVECTOR3 offset,
            const float* angles, DWORD flags, int key = 1)
      : effects_(effects), key_(key), flags_(flags) {
    block.attackId = number;
    const AttackNumberRow* row = FindAttackNumber(number);
    if (!row || !row->make) return;
    AttackCreateArgs args;
    args.effects = &effects;
    args.key = key;
    args.params = &block;
    args.point = point;
    args.offset = offset;
    args.angles = angles;
    effects.runningKey = key;
    g_currentAttackEffectFlags = flags;
    CAttack* made = nullptr;
    result_ = row->make(args, &made);
    attack_.reset(made);
  }
  HRESULT Result() const { return result_; }
  CAttack* operator->() const { return attack_.get(); }
  CAttack& operator*() const { return *attack_; }
  CAttack* get() const { return attack_.get(); }
  template <class Class>
  Class& As() const {
    return *static_cast<Class*>(attack_.get());
  }
  HRESULT Step() {
    effects_.runningKey = key_;
    g_currentAttackEffectFlags = flags_;
    return attack_->Update();
  }

 private:
  CManageEffect& effects_;
  int key_;
  DWORD flags_;
  HRESULT result_ = E_FAIL;
  std::unique_ptr<CAttack> attack_;
};

inline void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The words a case gives its block, over a script's defaults.
using AttackParamsFn = std::function<void(AttackParams&)>;

// A row of a class's table: what a checked step shows.
struct StepCheck {
  int step;
  std::optional<D3DXVECTOR3> position;
  std::optional<float> radius;
  std::optional<int> active;
  std::optional<HRESULT> answer;       // what Update answered (not at step 0)
  // The effect numbers added by this step and the setters called before it
  // (at step 0: by Create).
  std::optional<std::vector<int>> added;
  // The sound effects they played, in ascending order.
  std::optional<std::vector<int>> sounds = std::nullopt;
};

// A setter called right before step k (after step k - 1).
struct SetterCall {
  int beforeStep;
  std::function<HRESULT(CAttack&)> call;
  HRESULT expected = S_OK;
};

struct ClassCase {
  const char* name;
  int number;
  AttackParamsFn block;
  std::optional<D3DXVECTOR3> point;          // none for null
  bool movePoint = false;                    // the point moves by (1, 0, 0) before every step
  D3DXVECTOR3 offset{0, 0, 0};
  D3DXVECTOR3 angles{0, 0, 0};
  DWORD flags = 0;  // the current attack effect flags (bit 0: decorations)
  std::vector<SetterCall> setters;
  std::vector<StepCheck> checks;
};

inline void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

// A script's block: kind 1, the duration and radius, one hit, guard 100 %.
inline AttackParams ScriptBlock(int duration, float radius) {
  AttackParams p;
  p.kind = 1;
  p.duration = duration;
  p.radius = radius;
  p.rehitInterval = -1;
  p.hitProration = 0.0f;
  p.guardDamagePercent = 100;
  p.maxHits = 9999;
  p.hitEffectId = 111;
  return p;
}

// Runs a case: the class made from its row with key 1 and stepped up to its
// last check; each check compared at its step. `ear` is the bank the
// effect manager's game system plays into.
inline void RunClassCase(CManageEffect& effects, const ClassCase& c, RecordingSoundBank& ear) {
  AttackParams block = ScriptBlock(10, 1.0f);
  if (c.block) c.block(block);
  D3DXVECTOR3 point = c.point.value_or(D3DXVECTOR3(0, 0, 0));
  D3DXVECTOR3 angles = c.angles;
  const std::size_t before = SetEffects().size();
  ear.Stop();
  AttackRun run(effects, c.number, std::move(block), c.point ? static_cast<const float*>(point) : nullptr, c.offset,
                angles, c.flags);
  ASSERT_EQ(run.Result(), S_OK);
  ASSERT_NE(run.get(), nullptr);
  std::size_t seen = before;
  int step = 0;
  HRESULT answer = S_OK;
  auto added = [&]() {
    std::vector<int> numbers;
    for (std::size_t i = seen; i < SetEffects().size(); ++i) numbers.push_back(SetEffects()[i].number);
    seen = SetEffects().size();
    return numbers;
  };
  std::vector<int> addedNow = added();
  std::vector<int> soundsNow = ear.TakeSounds();
  for (const StepCheck& check : c.checks) {
    while (step < check.step) {
      for (const SetterCall& s : c.setters) {
        if (s.beforeStep == step + 1) {
          EXPECT_EQ(s.call(*run), s.expected) << "setter before step " << step + 1;
        }
      }
      ++step;
      if (c.movePoint) point += D3DXVECTOR3(1, 0, 0);
      answer = run.Step();
      addedNow = added();
      soundsNow = ear.TakeSounds();
    }
    SCOPED_TRACE(testing::Message() << c.name << " step " << step);
    if (check.position) ExpectNear(run->position, *check.position);
    if (check.radius) {
      EXPECT_FLOAT_EQ(run->params.radius, *check.radius);
    }
    if (check.active) {
      EXPECT_EQ(run->active, *check.active);
    }
    if (check.answer && step > 0) {
      EXPECT_EQ(answer, *check.answer);
    }
    if (check.added) {
      EXPECT_EQ(addedNow, *check.added);
    }
    if (check.sounds) {
      EXPECT_EQ(soundsNow, *check.sounds) << "sounds";
    }
  }
}

}  // namespace vq3::test
