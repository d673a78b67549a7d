#pragma once
// What the attack classes share, so that each class reads as its own rules:
// placing itself from the inputs, following a point, effects and sounds
// through its effect manager, the end pattern of a set, the step after the
// n-th hit, flight velocities from the fighter's angles, flying until the
// ground, and the two random sources.
#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"
#include "virelquand/battle/system/battle_sounds.h"

namespace vq3 {

namespace attack {

// ---- vectors and angles ----
inline D3DXVECTOR3 Vec(const float* p) { return p ? D3DXVECTOR3(p) : D3DXVECTOR3(0.0f, 0.0f, 0.0f); }
// The point below `p` on the ground (height 0).
inline D3DXVECTOR3 GroundPoint(const D3DXVECTOR3& p) { return D3DXVECTOR3(p.x, 0.0f, p.z); }
// `v` turned by Euler angles in degrees, the engine's rotation.
D3DXVECTOR3 Turned(const D3DXVECTOR3& v, const D3DXVECTOR3& angles);
// (0, 0, -speed) turned by the angles: a flight `speed` units per step along
// the facing those angles give.
D3DXVECTOR3 FlightVelocity(const D3DXVECTOR3& angles, float speed);
// (to - from) scaled to length 1; a zero difference stays zero.
D3DXVECTOR3 Direction(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
// The fighter's angles, or (0, 0, 0) when the pointer is null.
inline D3DXVECTOR3 FighterAngles(const float* angles) { return Vec(angles); }
// The angles with the pitch (x) replaced.
inline D3DXVECTOR3 WithPitch(D3DXVECTOR3 angles, float pitch) {
  angles.x = pitch;
  return angles;
}

// ---- placement ----
// The point when there is one, else the offset.
inline D3DXVECTOR3 PointOrOffset(const float* point, const D3DXVECTOR3& offset) {
  return point ? D3DXVECTOR3(point) : offset;
}

// ---- the attack's own state ----
// Bit 0 of the current attack effect flags: optional decoration effects.
bool Decorations();
// Truncated towards zero, the way the classes turn a float into a parameter.
inline int Trunc(float v) { return static_cast<int>(v); }
// The step right after the n-th hit: the hit count is n and the re-hit wait
// has just come down to the re-hit interval.
inline bool JustAfterHit(const CAttack& a, unsigned int n) {
  return a.hitCount == n && a.rehitWait == a.params.rehitInterval;
}
// A step that is not held (the hold counter is 0).
inline bool Unheld(const CAttack& a) { return a.hold == 0; }

// ---- effects and sounds, through the attack's effect manager ----
// The full add; E_FAIL when the manager failed it (a number not allowed by
// the flags, answered 1, is no failure). E_FAIL without an effect manager.
HRESULT AddEffect(CAttack& a, int step, int number, const float* position, const float* vector,
                  const float* vector2, int param1, int param2, const float* colour);
inline HRESULT AddEffectBasic(CAttack& a, int step, int number, const float* position, int param1, int param2) {
  return AddEffect(a, step, number, position, nullptr, nullptr, param1, param2, nullptr);
}
inline HRESULT AddEffectWithColour(CAttack& a, int step, int number, const float* position, const float* vector,
                                   int param1, int param2, const float* colour) {
  return AddEffect(a, step, number, position, vector, nullptr, param1, param2, colour);
}
// The effects of the attack's key are deleted.
void DeleteKeyEffects(CAttack& a);
// Sound effect n through the game system manager of the attack's effect
// manager; a negative number plays nothing. E_FAIL when the play failed.
HRESULT PlaySound(CAttack& a, int n);
// A spark: effect 1401 with step -1 at the position, param1 20 and param2
// rand() mod 5 + 10. Decoration: its result is not looked at.
void Spark(CAttack& a, const float* position);
// Landing dust: effect 140 at `position` (no vector); E_FAIL when it failed.
HRESULT LandingDust(CAttack& a, int step, const float* position, int param1, int param2);

// ---- following a point (the class keeps it with CAttack::Follow) ----
// Copies the followed point into the position; false when there is none.
bool FollowStep(CAttack& a);

// ---- life ----
// The end pattern of the sets: CAttack::Step; when it reports the end the
// attack goes inactive and, with deleteKeyEffects, its key's effects are
// deleted. Answers 1 once the frame counter is above duration + extra.
int EndPattern(CAttack& a, int extra, bool deleteKeyEffects);

// ---- flight ----
enum class Flight {
  kGrounded,  // already at or below the ground: nothing moved
  kFlying,    // moved and still above the ground
  kLanded,    // moved and reached the ground this step: height set to 0
};
// While the height is above 0 the velocity is added; a step that ends at or
// below the ground is a landing.
Flight FlyToGround(CAttack& a, const D3DXVECTOR3& velocity);

// ---- random sources ----
// The battle's random table (replays and network peers draw alike); 0
// without a table.
int TableRandom();
// The runtime's generator (decoration only).
int RuntimeRandom();

}  // namespace attack

}  // namespace vq3
