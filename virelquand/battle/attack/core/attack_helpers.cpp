/*
 * Shared steps of the attack classes. Vectors are turned by the engine's rotation; effects and
 * sounds go through the attack's own effect manager, and a missing manager is E_FAIL for effects
 * but silently nothing for sounds. EndPattern wraps the base life step, and FlyToGround clamps
 * landings to height 0. There are two random sources: the battle table that peers share, and the
 * runtime generator used for decoration.
 */
#include "virelquand/battle/attack/core/attack_helpers.h"

#include <cmath>

#include "common/files/manage_random.h"
#include "platform/core/crt_rand.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace vq3 {

namespace attack {

D3DXVECTOR3 Turned(const D3DXVECTOR3& v, const D3DXVECTOR3& angles) {
  D3DXVECTOR3 out;
  RotateVector(&out, &v, &angles);
  return out;
}

D3DXVECTOR3 FlightVelocity(const D3DXVECTOR3& angles, float speed) {
  return Turned(D3DXVECTOR3(0.0f, 0.0f, -speed), angles);
}

D3DXVECTOR3 Direction(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  D3DXVECTOR3 d = to - from;
  Vec3Normalize(&d);
  return d;
}

bool Decorations() { return (g_currentAttackEffectFlags & 1u) != 0; }

HRESULT AddEffect(CAttack& a, int step, int number, const float* position, const float* vector,
                  const float* vector2, int param1, int param2, const float* colour) {
  // Any failed add becomes E_FAIL, and every success, the allowed-but-skipped 1 included, becomes
  // 0.
  if (!a.effects) return E_FAIL;
  const HRESULT result = a.effects->Add(step, number, position, vector, vector2, param1, param2, colour, 0);
  return FAILED(result) ? E_FAIL : 0;
}

void DeleteKeyEffects(CAttack& a) {
  if (a.effects) a.effects->DeleteByKey(a.key);
}

HRESULT PlaySound(CAttack& a, int n) {
  // A missing manager or game system plays nothing and still answers 0.
  if (n < 0 || !a.effects || !a.effects->GetGameSystem()) return 0;
  return FAILED(a.effects->GetGameSystem()->PlaySe(n)) ? E_FAIL : 0;
}

void Spark(CAttack& a, const float* position) {
  // param2 lies in 10 to 14. It comes from the runtime generator, so it may differ between
  // machines.
  const int param2 = vq::Rand() % 5 + 10;
  AddEffectBasic(a, -1, 1401, position, 20, param2);
}

HRESULT LandingDust(CAttack& a, int step, const float* position, int param1, int param2) {
  return AddEffectBasic(a, step, 140, position, param1, param2);
}

bool FollowStep(CAttack& a) {
  if (!a.FollowedPoint()) return false;
  // The point is copied each step, so the position tracks it only while FollowStep keeps being
  // called.
  a.position = D3DXVECTOR3(a.FollowedPoint());
  return true;
}

int EndPattern(CAttack& a, int extra, bool deleteKeyEffects) {
  // After the end, Step reports 1 on every step, so with deleteKeyEffects the key's effects are
  // deleted on each of those steps.
  if (a.Step() == 1) {
    a.active = 0;
    if (deleteKeyEffects) DeleteKeyEffects(a);
  }
  // With duration 20 and extra 5, Step first reports the end at frame 20, and this returns 1 once
  // the frame reaches 26.
  return a.FrameAbove(static_cast<long long>(a.params.duration) + extra) ? 1 : 0;
}

Flight FlyToGround(CAttack& a, const D3DXVECTOR3& velocity) {
  // The negated test also treats a NaN height as grounded.
  if (!(a.position.y > 0.0f)) return Flight::kGrounded;
  a.position += velocity;
  if (a.position.y > 0.0f) return Flight::kFlying;
  // With y at 1 and a velocity y of -1.5, the step lands at -0.5, is clamped to 0 and reports
  // kLanded. The next call reports kGrounded.
  a.position.y = 0.0f;
  return Flight::kLanded;
}

int TableRandom() { return g_pManageRandom ? g_pManageRandom->Next() : 0; }

int RuntimeRandom() { return vq::Rand(); }

}  // namespace attack

}  // namespace vq3
