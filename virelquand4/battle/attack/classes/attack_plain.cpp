/*
 * Three attack classes that add no effects. Each Create runs Begin and turns any failure into
 * E_POINTER, and each Update returns the result of the base Step. 0001 copies its followed point
 * into its position before each step. 1201 starts inactive with a hold of 30.
 */
#include "virelquand4/battle/attack/classes/attack_plain.h"

#include "virelquand4/battle/attack/classes/attack_common.h"

namespace vq4 {

HRESULT CAttack0001::Create(int attackKey, const AttackParams* block, const float* followedPoint) {
  if (FAILED(Begin(attackKey, block, followedPoint))) return E_POINTER;
  followed = followedPoint;
  return 0;
}

HRESULT CAttack0001::Update() {
  // The point is read before Step, so the step works with this frame's position.
  position = attack::Vec(followed);
  return Step();
}

HRESULT CAttack0002::Create(int attackKey, const AttackParams* block, const float* point) {
  if (FAILED(Begin(attackKey, block, point))) return E_POINTER;
  return 0;
}

HRESULT CAttack0002::Update() { return Step(); }

HRESULT CAttack1201::Create(int attackKey, const AttackParams* block, const float* point) {
  if (FAILED(Begin(attackKey, block, point))) return E_POINTER;
  active = 0;
  hold = 30;
  return 0;
}

HRESULT CAttack1201::Update() {
  if (hitCount >= 5) params.hitState = 3;
  const int result = Step();
  // Checked after Step, so active becomes 1 in the same update in which hold first reads 0.
  if (hold == 0) active = 1;
  return result;
}

}  // namespace vq4
