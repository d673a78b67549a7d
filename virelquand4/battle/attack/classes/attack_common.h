#pragma once
// What the attack classes share: adding an effect under a key, the life
// step with its extra frames, sparks, landing, aiming and the ground point.
#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

namespace attack {

// An effect through the attack's effect manager; E_FAIL when the manager
// fails it (a number whose class is not built answers 1 and is no failure).
HRESULT AddEffect(CAttack& a, int key, int number, const float* position, const float* vector, int n, float x,
                  const float* colour = nullptr);

// The life step: CAttack::Step; once it reports the end the attack stops
// hitting and, with deleteKeyEffects, deletes its key's effects; 1 only
// when the frame has passed the duration plus `extra`.
HRESULT LifeStep(CAttack& a, int extra, bool deleteKeyEffects);

// A spark: `number` (1103 or 178), key -1, at the point, with a lifetime
// and size drawn from the runtime generator (visual only).
HRESULT Spark(CAttack& a, int number, const D3DXVECTOR3& point);

// The point below the attack on the ground (height 0).
D3DXVECTOR3 GroundPoint(const D3DXVECTOR3& p);

// The first time a moving active attack reaches the ground: it stops
// hitting, raises dust (182 with size x) and a ring (140), and sounds 58.
HRESULT Land(CAttack& a, float x);

// Direction angles of a velocity: pitch, yaw + 180, roll 0 (degrees).
D3DXVECTOR3 AimAngles(const D3DXVECTOR3& v);

// Effect 191 of a shot: at the position plus (0, 0, offset) turned by
// (-pitch, yaw + 180, a random roll), turned that way itself.
HRESULT ShotFlash(CAttack& a, const D3DXVECTOR3& aim, float offset, float x);

// A sound effect through the attack's sound manager (none in tests).
HRESULT PlaySound(CAttack& a, int number);

inline D3DXVECTOR3 Vec(const float* p) { return D3DXVECTOR3(p[0], p[1], p[2]); }
// `v` turned by the angles (degrees).
D3DXVECTOR3 Turned(const D3DXVECTOR3& v, const D3DXVECTOR3& angles);

}  // namespace attack

}  // namespace vq4
