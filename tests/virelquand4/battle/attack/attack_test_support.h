#pragma once
// What the attack tests share: a recording effect manager (the real
// manager, whose number table is swapped for recording rows), a real attack
// manager on a headless device, a random table of known values, and an ear
// on the sound effects the attacks play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/files/manage_random.h"
#include "demo/writers/sound_writers.h"
#include "platform/dsound/dsound.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_table.h"
#include "tests/support/shared_environment.h"
#include "tests/support/sound_mix.h"
#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/effect/core/effect_numbers.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/system/manage_sound.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace attack_test {

// One CManageEffect::Add that reached a recording row.
struct EffectCall {
  int update;  // the test's update counter when it was added
  int number;
  int key;
  D3DXVECTOR3 position;
  const D3DVECTOR* positionPointer;
  bool hasVector;
  D3DXVECTOR3 vector;
  int n;
  float x;
  bool hasColour;
  float colour[4];
};

struct Journal {
  std::vector<EffectCall> calls;
  int update = 0;
  int Count(int number) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const EffectCall& c) { return c.number == number; }));
  }
  std::vector<EffectCall> Of(int number) const {
    std::vector<EffectCall> out;
    for (const EffectCall& c : calls)
      if (c.number == number) out.push_back(c);
    return out;
  }
};
inline Journal g_journal;

// A recorded effect: lives its given lifetime, and one that follows a point
// reads it on every step, so a point that went away shows under the
// address sanitizer.
class RecordedEffect : public CEffect {
 public:
  RecordedEffect(int number, const D3DVECTOR* followed) : number_(number), followed_(followed) {}
  HRESULT Update() override {
    if (followed_) position = *followed_;
    return Step();
  }
  HRESULT Draw() override { return 0; }
  HRESULT SetDuration(int n) override {
    durations.push_back(n);
    return 0;
  }
  HRESULT SetValue(std::int32_t value) override {
    values.push_back(value);
    return 0;
  }
  int number() const { return number_; }
  std::vector<int> durations;
  std::vector<std::int32_t> values;

 private:
  int number_;
  const D3DVECTOR* followed_;
};

// Which recorded numbers follow their position (1112 only with a positive size).
inline bool Follows(int number, float x) {
  switch (number) {
    case 1101: case 1106: case 1113: case 1114: case 1301: case 1302: case 1304: case 1306: case 1311:
    case 1312: case 1313: case 1406: case 1408:
      return true;
    case 1112:
      return x > 0.0f;
    default:
      return false;
  }
}

template <int Number>
HRESULT Record(const EffectAddArgs& a, CEffect** made) {
  EffectCall call{};
  call.update = g_journal.update;
  call.number = Number;
  call.key = a.key;
  call.position = a.position ? D3DXVECTOR3(*a.position) : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  call.positionPointer = a.position;
  call.hasVector = a.vector != nullptr;
  if (a.vector) call.vector = D3DXVECTOR3(*a.vector);
  call.n = a.n;
  call.x = a.x;
  call.hasColour = a.p != nullptr;
  if (a.p) std::copy_n(static_cast<const float*>(a.p), 4, call.colour);
  g_journal.calls.push_back(call);
  auto* effect = new RecordedEffect(Number, Follows(Number, a.x) ? a.position : nullptr);
  effect->key = a.key;
  effect->lifetime = std::max(a.n, 1);
  *made = effect;
  return 0;
}

template <int Number>
constexpr EffectNumberRow Row() {
  return {Number, 0, &Record<Number>, "RecordedEffect", &effect_arg::DescribeArgs<>};
}

// Every effect number an attack or the clash adds.
inline const EffectNumberRow kRecordingRows[] = {
    Row<120>(),  Row<131>(),  Row<140>(),  Row<146>(),  Row<178>(),  Row<182>(),  Row<191>(),  Row<1101>(),
    Row<1102>(), Row<1103>(), Row<1106>(), Row<1112>(), Row<1113>(), Row<1114>(), Row<1302>(), Row<1303>(),
    Row<1304>(), Row<1306>(), Row<1311>(), Row<1312>(), Row<1313>(), Row<1406>(), Row<1408>(),
};

// (number, key) of every effect in a manager's list, oldest first.
inline std::vector<std::pair<int, int>> LiveEffects(const CManageEffect& effects) {
  std::vector<std::pair<int, int>> out;
  for (CEffect* e = effects.GetHead(); e; e = e->next) out.push_back({static_cast<RecordedEffect*>(e)->number(), e->key});
  return out;
}

// A random table of known values, installed as the process-wide one.
using TestRandomTable = vq::test::RandomTable;
using vq::test::SharedDevice;

// A real effect manager with recording rows and a real attack manager.
class AttackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    g_journal = Journal{};
    vq4::SetEffectRowsForTest(kRecordingRows);
    vq::SRand(1);
    environment_ = SharedDevice::Environment();
    ASSERT_NE(environment_, nullptr);
    ASSERT_EQ(effects_.Create(environment_, 0xF), 0);
    ASSERT_EQ(attacks_.Create(environment_, &effects_, nullptr), 0);
  }
  void TearDown() override { vq4::SetEffectRowsForTest({}); }

  // A block as a script builds it, with the given duration, radius (a
  // multiple of 0.1) and level.
  static AttackParams Block(int duration = 10, float radius = 2.0f, int level = 1) {
    const std::int16_t values[kAttackScriptValueCount] = {
        0x3, static_cast<std::int16_t>(duration - 1), static_cast<std::int16_t>(std::lround(radius * 10.0f)),
        static_cast<std::int16_t>(level), 0, 0, 0, 0, 0};
    AttackParams p;
    EXPECT_EQ(BuildAttackParams(values, &p), 0);
    return p;
  }

  // The attack manager plays its sounds through `sound` from now on.
  void HearWith(CManageSound* sound) { ASSERT_EQ(attacks_.Create(environment_, &effects_, sound), 0); }

  // Adds and counts the Add's own step as update 1.
  HRESULT Add(int step, int number, const AttackParams& p, const float* position = kOrigin,
              const float* rotation = kNoTurn) {
    g_journal.update = 1;
    return attacks_.Add(step, number, &p, position, rotation);
  }
  // One manager update, counted.
  HRESULT Step() {
    ++g_journal.update;
    return attacks_.Update();
  }
  int CountAttacks() const {
    int n = 0;
    for (CAttack* a = attacks_.GetHead(); a; a = a->next) ++n;
    return n;
  }
  CAttack* Last() const {
    CAttack* last = attacks_.GetHead();
    while (last && last->next) last = last->next;
    return last;
  }

  static constexpr float kOrigin[3] = {0.0f, 0.0f, 0.0f};
  static constexpr float kNoTurn[3] = {0.0f, 0.0f, 0.0f};

  vq::test::LogCapture log_;
  CManageD3D* environment_ = nullptr;
  CManageEffect effects_;
  CManageAttack attacks_;
};

// Hears the sound effects 22, 58 and 204 through a real sound manager.
class SoundEar {
 public:
  SoundEar() : archive_(Files()) {
    platform::SetDirectSoundManualMixing(true);
    sound_ = std::make_unique<CManageSound>();
    ok_ = SUCCEEDED(sound_->Create(reinterpret_cast<HWND>(0x2000), 0, 1));
  }
  ~SoundEar() {
    sound_.reset();
    platform::SetDirectSoundManualMixing(false);
  }
  SoundEar(const SoundEar&) = delete;
  SoundEar& operator=(const SoundEar&) = delete;

  bool ok() const { return ok_; }
  CManageSound* sound() const { return sound_.get(); }

  // The numbers played since the last call, found from the mixed level.
  std::vector<int> Heard() {
    const std::vector<std::int16_t> mixed = vq::test::LeftChannel(vq::test::MixStereo(nullptr, 1));
    vq::test::MixStereo(nullptr, 200);  // let them finish
    const int level = mixed[0];
    std::vector<int> best;
    int bestError = 1 << 30;
    for (int mask = 0; mask < 8; ++mask) {
      int sum = 0;
      std::vector<int> numbers;
      for (int i = 0; i < 3; ++i) {
        if (mask & (1 << i)) {
          sum += Scaled(kLevels[i]);
          numbers.push_back(kNumbers[i]);
        }
      }
      const int error = std::abs(sum - level);
      if (error < bestError) {
        bestError = error;
        best = numbers;
      }
    }
    return best;
  }

 private:
  static constexpr int kNumbers[3] = {22, 58, 204};
  static constexpr std::int16_t kLevels[3] = {1000, 3000, 9000};
  // Effects play at their own -500 until the settings are applied.
  static int Scaled(int level) { return static_cast<int>(std::lrint(level * std::pow(10.0, -500 / 2000.0))); }
  static std::vector<writers::Dat1File> Files() {
    std::vector<writers::Dat1File> files;
    char name[32];
    for (int i = 0; i < 3; ++i) {
      std::snprintf(name, sizeof name, "wav/se_%03d.wav", kNumbers[i]);
      files.push_back({name, writers::BuildWave(1, 44100, 16,
                                                writers::PcmBytes(std::vector<std::int16_t>(64, kLevels[i])))});
    }
    files.push_back({"dat/system.dat", writers::BuildSystemDat({})});
    return files;
  }

  vq::test::TestArchive archive_;
  std::unique_ptr<CManageSound> sound_;
  bool ok_ = false;
};

}  // namespace attack_test
