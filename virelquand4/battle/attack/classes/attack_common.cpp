/*
 * Gives the attack classes their shared helpers. They add effects through the attack's effect
 * manager, and LifeStep is the end-of-life step that wraps CAttack::Step. The rest cover random
 * sparks, landing, aim angles, shot flashes, sound and vector turning. Each helper returns E_FAIL
 * on a failed effect or sound and reduces any other failure code to it.
 */
#include "virelquand4/battle/attack/classes/attack_common.h"

#include <cmath>

#include "virelquand4/battle/character/battle_sounds.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/game/system/manage_sound.h"

namespace vq4 {

namespace attack {

HRESULT AddEffect(CAttack& a, int key, int number, const float* position, const float* vector, int n, float x,
                  const float* colour) {
  // Without an effect manager the helper fails, unlike PlaySound, which returns 0 without a sound
  // manager.
  if (!a.effectManager) return E_FAIL;
  // The manager takes D3DVECTOR pointers (three floats laid out alike) and
  // the colour as a plain pointer, which the effects only read.
  const auto* p = reinterpret_cast<const D3DVECTOR*>(position);
  const auto* v = reinterpret_cast<const D3DVECTOR*>(vector);
  const HRESULT result = a.effectManager->Add(key, number, p, v, n, x, const_cast<float*>(colour), nullptr, 0);
  return FAILED(result) ? E_FAIL : 0;
}

HRESULT LifeStep(CAttack& a, int extra, bool deleteKeyEffects) {
  // Once the attack's time is up, each later call again marks it inactive and deletes its key's
  // effects.
  if (a.Step() == 0) return 0;
  a.active = 0;
  if (deleteKeyEffects && a.effectManager) a.effectManager->DeleteByKey(a.key);
  // Example: duration 21 and extra 10. Step first returns 1 with the frame advanced to 22, and
  // LifeStep gives 1 only once the frame reaches 32.
  return static_cast<long long>(a.frame) > static_cast<long long>(a.params.duration) + extra ? 1 : 0;
}

HRESULT Spark(CAttack& a, int number, const D3DXVECTOR3& point) {
  const int r1 = vq::Rand();
  const int r2 = vq::Rand();
  // For r1 of 0 up, n falls between 12 and 23 and x between 6.0 and 11.94.
  const int n = (r1 % 100 + 100) * 12 / 100;
  const float x = static_cast<float>((r2 % 100 + 100) * 0.06);
  return AddEffect(a, -1, number, point, nullptr, n, x);
}

D3DXVECTOR3 GroundPoint(const D3DXVECTOR3& p) { return D3DXVECTOR3(p.x, 0.0f, p.z); }

HRESULT Land(CAttack& a, float x) {
  // Made inactive first, so a landed attack no longer hits or clashes.
  a.active = 0;
  const D3DXVECTOR3 ground = GroundPoint(a.position);
  // Both landing effects go under key 0, not the attack's key.
  if (FAILED(AddEffect(a, 0, 182, ground, nullptr, 20, x))) return E_FAIL;
  if (FAILED(AddEffect(a, 0, 140, ground, nullptr, 16, 30.0f))) return E_FAIL;
  return PlaySound(a, battle_sound::kLanding);
}

D3DXVECTOR3 AimAngles(const D3DXVECTOR3& v) {
  // The pitch comes from the height against the horizontal length. Example: v = (0, 0, 1) gives a
  // pitch of 0 and a yaw of 180.
  const float pitch = D3DXToDegree(std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)));
  const float yaw = D3DXToDegree(std::atan2(v.x, v.z)) + 180.0f;
  return D3DXVECTOR3(pitch, yaw, 0.0f);
}

HRESULT ShotFlash(CAttack& a, const D3DXVECTOR3& aim, float offset, float x) {
  // The aim's pitch is negated, its yaw turned half round, and a random roll added.
  const D3DXVECTOR3 turn(-aim.x, aim.y + 180.0f, static_cast<float>(vq4::RandMod(360)));
  // The flash sits `offset` units along the turned z axis from the attack.
  const D3DXVECTOR3 at = a.position + Turned(D3DXVECTOR3(0.0f, 0.0f, offset), turn);
  return AddEffect(a, a.key, 191, at, turn, 16, x);
}

HRESULT PlaySound(CAttack& a, int number) {
  // No sound manager counts as success.
  if (!a.sound) return 0;
  return FAILED(a.sound->PlaySe(number)) ? E_FAIL : 0;
}

D3DXVECTOR3 Turned(const D3DXVECTOR3& v, const D3DXVECTOR3& angles) {
  D3DXVECTOR3 out;
  RotateVector(&out, &v, &angles);
  return out;
}

}  // namespace attack

}  // namespace vq4
