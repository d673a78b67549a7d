#pragma once
// What the attack tests share: effects of the test's own that record what
// the attacks added (number, key, step's key, position, vector, parameters,
// colour), an effect manager and attack manager over them, a game system
// over the recording sound bank that hears the sounds they play, and blocks.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "platform/d3dx/d3dx_math.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/vq3_recording_sounds.h"
#include "virelquand/battle/attack/core/attack_numbers.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace vq3::test {

// One effect an attack added.
struct AddedEffect {
  int number = 0;
  int key = 0;  // the owner key the manager gave it
  D3DXVECTOR3 position{0, 0, 0};
  bool hasPosition = false;
  std::optional<D3DXVECTOR3> vector;
  int param1 = 0;
  int param2 = 0;
  std::optional<D3DXVECTOR4> colour;
};

inline std::vector<AddedEffect>& AddedEffects() {
  static std::vector<AddedEffect> added;
  return added;
}

// Effects of these numbers fail their Create (to test failed additions).
inline std::vector<int>& FailingEffects() {
  static std::vector<int> failing;
  return failing;
}

// Records its arguments and lives 1000 steps.
template <int N>
class RecordingEffect : public CEffect {
 public:
  HRESULT Create(CManageD3D* env, int key, const float* position, const float* vector, int param1, int param2,
                 const float* colour) {
    g_pEffectD3D = env;
    AddedEffect e;
    e.number = N;
    e.key = key;
    if (position) {
      e.position = D3DXVECTOR3(position);
      e.hasPosition = true;
    }
    if (vector) e.vector = D3DXVECTOR3(vector);
    e.param1 = param1;
    e.param2 = param2;
    if (colour) e.colour = D3DXVECTOR4(colour);
    lifetime = 1000;
    for (int failing : FailingEffects())
      if (failing == N) return E_FAIL;
    AddedEffects().push_back(e);
    return S_OK;
  }
  HRESULT Draw() override { return S_OK; }
};

template <int N>
constexpr EffectNumberRow Recording() {
  using namespace effect_arg;
  return BuiltRow<RecordingEffect<N>, kKeyRunning, Position, Vector, Param1, Param2, Colour>(N, "RecordingEffect");
}

// The effect numbers the attack tests add (ascending).
inline const EffectNumberRow kRecordingRows[] = {
    Recording<139>(), Recording<140>(), Recording<145>(), Recording<1101>(), Recording<1401>(), Recording<1500>(),
};
// With those the sets' attacks add (ascending; the built-numbers test adds
// every class).
inline const EffectNumberRow kSetRecordingRows[] = {
    Recording<117>(),  Recording<118>(),  Recording<139>(),  Recording<140>(),  Recording<145>(),  Recording<160>(),
    Recording<1101>(), Recording<1102>(), Recording<1103>(), Recording<1106>(), Recording<1109>(), Recording<1302>(),
    Recording<1303>(), Recording<1304>(), Recording<1306>(), Recording<1309>(), Recording<1401>(), Recording<1406>(),
    Recording<1408>(), Recording<1500>(), Recording<1601>(), Recording<1602>(), Recording<1605>(), Recording<1606>(),
    Recording<1701>(), Recording<1702>(), Recording<1703>(), Recording<1707>(), Recording<1708>(), Recording<1711>(),
};

// One headless device and environment for the whole test program.
class SharedDevice8 {
 public:
  // Null when no device could be made.
  static CManageD3D* Environment() {
    static SharedDevice8 shared;
    return shared.ok_ ? &shared.environment_ : nullptr;
  }

 private:
  SharedDevice8() {
    ok_ = device_.device() && SUCCEEDED(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f));
  }
  vq::test::TestDevice8 device_{800, 600};
  CManageD3D environment_;
  bool ok_ = false;
};

// The sound effect numbers the attack tests hear: every number up to 299,
// so that a wrong one is heard as what it is.
inline std::vector<int> HeardSounds() {
  std::vector<int> numbers;
  for (int n = 1; n < 300; ++n) numbers.push_back(n);
  return numbers;
}

// An effect manager over the recording effects and an attack manager bound
// to it on the shared device; the effect manager's game system plays into
// the recording sound bank.
class AttackFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ear_.Open(), S_OK);
    ASSERT_EQ(ear_.AttachServed(system_), S_OK);
    SetEffectRowsForTest(kRecordingRows);
    AddedEffects().clear();
    FailingEffects().clear();
    g_currentAttackEffectFlags = 0;
    environment_ = SharedDevice8::Environment();
    ASSERT_NE(environment_, nullptr);
    ASSERT_EQ(effects_.Create(environment_, &system_, 0x1), S_OK);
    ASSERT_EQ(attacks_.Create(environment_, &effects_, 0x1, 2), S_OK);
  }
  void TearDown() override {
    SetEffectRowsForTest({});
    SetAttackRowsForTest({});
  }

  // A block of the given duration and radius with the script's defaults.
  static AttackParams Block(int duration, float radius = 1.0f) {
    AttackParams p;
    p.kind = 1;
    p.duration = duration;
    p.radius = radius;
    p.rehitInterval = -1;
    p.guardDamagePercent = 100;
    p.maxHits = 9999;
    return p;
  }
  HRESULT Add(int step, int number, AttackParams block, const float* point = nullptr,
              D3DXVECTOR3 offset = {0, 0, 0}, const float* angles = nullptr) {
    return attacks_.Add(step, number, &block, point, offset, angles);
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
  std::vector<int> EffectKeys() const {
    std::vector<int> keys;
    for (CEffect* e = effects_.GetHead(); e; e = e->next) keys.push_back(e->key);
    return keys;
  }
  CAttack* Nth(int i) const {
    CAttack* a = attacks_.GetHead();
    while (a && i-- > 0) a = a->next;
    return a;
  }

  vq::test::LogCapture log_;
  CManageD3D* environment_ = nullptr;
  // Tiny tones: a sound that starts stays playing until it is taken.
  RecordingSoundBank ear_{HeardSounds(), {}, 16};
  CManageGameSystem system_;
  CManageEffect effects_;
  CManageAttack attacks_;
};

}  // namespace vq3::test
