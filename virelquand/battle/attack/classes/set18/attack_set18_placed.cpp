// The placed attacks of set 18: the pillar at a scattered spot (1802), the
// attacks the script puts under its target (1803, 1804, 1806), the glow that
// flies to its target (1805) and the sphere the script moves and re-arms
// (1811).
#include "virelquand/battle/attack/classes/set18/attack_set18.h"

#include "virelquand/battle/attack/core/attack_helpers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kEmber[4] = {1.0f, 0.25f, 0.0f, 1.0f};

// Folds any failed result into E_FAIL and any success code, whatever its value, into 0.
HRESULT Check(HRESULT result) { return FAILED(result) ? E_FAIL : 0; }

// A spark (146) at p, through the full add with step 0.
HRESULT Spark146(CAttack& a, const D3DXVECTOR3& p, int param1, int param2, const float* colour) {
  return attack::AddEffect(a, 0, 146, p, nullptr, nullptr, param1, param2, colour);
}

}  // namespace

// ---- 1802 ----

HRESULT CAttack1802::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Two table draws of 0 to 12 each: the first lands on z and the second on x, so swapping them
  // would move the pillar. Each becomes -6 to 6 and is scaled by radius / 6, which keeps the spot
  // within one radius of the offset on both axes. With radius 30, d = 0 and c = 12 give x - 30 and
  // z + 30.
  const int c = attack::TableRandom() % 13;
  const int d = attack::TableRandom() % 13;
  base_ = offset + D3DXVECTOR3(static_cast<float>(d - 6), 0.0f, static_cast<float>(c - 6)) * (params.radius / 6.0f);
  position = base_;
  // Both effects are placed at the spot before base_ is lowered, so they stay at its height.
  // Either failure abandons the attack.
  if (FAILED(attack::AddEffect(*this, 0, 1805, position, nullptr, nullptr, 20, 20, nullptr))) return E_FAIL;
  if (FAILED(attack::AddEffect(*this, 0, 1802, position, nullptr, nullptr, 25, 18, nullptr))) return E_FAIL;
  // The pillar starts under the ground.
  base_.y -= 10.0f;
  return 0;
}

HRESULT CAttack1802::Update() {
  // Active is cleared once Step reports 1, yet Update returns 1 only when frame passes duration +
  // 10.
  if (Step() == 1) active = 0;
  if (FrameAbove(static_cast<long long>(params.duration) + 10)) return 1;
  // Rises 8 a frame from 10 below the spot. With the offset at height 0, frame 1 puts it at -2 and
  // frame 2 at 6.
  position.y = base_.y + 8.0f * static_cast<float>(frame);
  return 0;
}

// ---- 1803 ----

HRESULT CAttack1803::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Starts inactive on the ground under the offset, held for kWait frames; Update makes it active
  // once the hold has run out.
  position = attack::GroundPoint(offset);
  hold = kWait;
  active = 0;
  return 0;
}

HRESULT CAttack1803::SetTarget(const float* point) {
  // A null point keeps the old spot and draws nothing. Otherwise the attack sits 10 above the
  // point's x and z, whatever the point's height, and its ember mark goes on the ground below.
  if (!point) return 1;
  position = D3DXVECTOR3(point[0], 10.0f, point[2]);
  const D3DXVECTOR3 below = attack::GroundPoint(position);
  return attack::AddEffectWithColour(*this, 0, 1804, below, nullptr, 60, 40, kEmber);
}

HRESULT CAttack1803::Update() {
  // The attack never moves here; it waits out its hold and ends when Step reports 1.
  if (attack::Unheld(*this)) active = 1;
  return Step() == 1 ? 1 : 0;
}

// ---- 1804 ----

HRESULT CAttack1804::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  active = 0;
  base_ = position = offset;
  return 0;
}

HRESULT CAttack1804::SetTarget(const float* point) {
  if (!point) return 1;
  base_ = position = D3DXVECTOR3(point);
  const D3DXVECTOR3 below = attack::GroundPoint(position);
  if (FAILED(attack::AddEffectWithColour(*this, 0, 1806, below, nullptr, 60, 15, nullptr))) return E_FAIL;
  // Each new target restarts a hold of 10 frames.
  hold = 10;
  return 0;
}

HRESULT CAttack1804::Update() {
  // Sparks only with decorations on, after the hold and past frame 1. A 1-in-5 draw, taken on
  // every such step, adds a spark at a random height of 5 to 64. Its size is (7 to 11) * radius /
  // 10, so radius 20 with r % 5 = 2 gives 18.
  if (attack::Decorations() && attack::Unheld(*this) && FrameAbove(1)) {
    if (attack::RuntimeRandom() % 5 == 1) {
      const float height = static_cast<float>(attack::RuntimeRandom() % 60 + 5);
      const int r = attack::RuntimeRandom();
      const int life = attack::RuntimeRandom() % 20 + 20;
      const int size = attack::Trunc(static_cast<float>(r % 5 + 7) * params.radius * 0.1f);
      if (FAILED(Spark146(*this, D3DXVECTOR3(position.x, height, position.z), life, size, kWhite))) return E_FAIL;
    }
    // Every tenth frame a larger spark, (10 to 14) * radius / 10, sits just above the ground.
    if (frame % 10 == 3) {
      const int r = attack::RuntimeRandom();
      const int size = attack::Trunc(static_cast<float>(r % 5 + 10) * params.radius * 0.1f);
      const int life = attack::RuntimeRandom() % 20 + 20;
      if (FAILED(Spark146(*this, D3DXVECTOR3(position.x, 1.0f, position.z), life, size, kWhite))) return E_FAIL;
    }
  }
  // In the code here, only a nonzero level lets this attack turn active.
  if (attack::Unheld(*this) && params.level != 0) active = 1;
  if (Step() == 1) return 1;
  // Drifts up half a unit a frame from the point it was placed at.
  position.y = base_.y + 0.5f * static_cast<float>(frame);
  return 0;
}

// ---- 1805 ----

HRESULT CAttack1805::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Drawn z, y, x.
  const int z = attack::TableRandom() % 60 - 30;
  const int y = attack::TableRandom() % 20 - 10;
  const int x = attack::TableRandom() % 60 - 30;
  // Each axis is offset from the given point: x and z by -30 to 29, y by -10 to 9.
  position = offset + D3DXVECTOR3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  // The goal starts at the spot, so the glow stays put until SetTarget gives it one.
  goal_ = position;
  // The glow follows the position.
  if (FAILED(attack::AddEffectBasic(*this, 0, 1807, position, 80, 5))) return E_FAIL;
  active = 0;
  return 0;
}

HRESULT CAttack1805::SetTarget(const float* point) {
  if (!point) return 1;
  goal_ = D3DXVECTOR3(point);
  return 0;
}

HRESULT CAttack1805::Update() {
  if (Step() == 1) {
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  // Steps 5 units a frame along the direction to the goal while the two differ exactly.
  if (goal_ != position) position += attack::Direction(position, goal_) * 5.0f;
  return 0;
}

// ---- 1806 ----

HRESULT CAttack1806::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  base_ = position = offset;
  return 0;
}

HRESULT CAttack1806::SetTarget(const float* point) {
  if (!point) return 1;
  base_ = position = D3DXVECTOR3(point);
  const D3DXVECTOR3 below = attack::GroundPoint(position);
  return attack::AddEffectWithColour(*this, 0, 1808, below, nullptr, 60, 20, nullptr);
}

HRESULT CAttack1806::Update() {
  if (attack::Decorations() && attack::Unheld(*this) && FrameAbove(1)) {
    // Works like 1804 but uses effect 1803, a 1-in-4 chance, and a ground spark every sixth frame
    // at height 3. Here r2 gives the first number and r1 the second. Unlike 1804, it turns active
    // after the hold at any level.
    if (attack::RuntimeRandom() % 4 == 1) {
      const float height = static_cast<float>(attack::RuntimeRandom() % 60 + 5);
      const int r1 = attack::RuntimeRandom();
      const int r2 = attack::RuntimeRandom();
      const D3DXVECTOR3 at(position.x, height, position.z);
      if (FAILED(attack::AddEffectBasic(*this, 0, 1803, at, r2 % 20 + 20, r1 % 5 + 7))) return E_FAIL;
    }
    if (frame % 6 == 3) {
      const int r1 = attack::RuntimeRandom();
      const int r2 = attack::RuntimeRandom();
      const D3DXVECTOR3 at(position.x, 3.0f, position.z);
      if (FAILED(attack::AddEffectBasic(*this, 0, 1803, at, r2 % 20 + 20, r1 % 5 + 10))) return E_FAIL;
    }
  }
  if (attack::Unheld(*this)) active = 1;
  if (Step() == 1) return 1;
  position.y = base_.y + 0.5f * static_cast<float>(frame);
  return 0;
}

// ---- 1811 ----

HRESULT CAttack1811::Create(CManageEffect* effectManager, int attackKey, AttackParams* block, const float* point,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = attack::PointOrOffset(point, offset);
  // The slash arc follows the position under the attack's own key.
  return attack::AddEffectBasic(*this, key, 1811, position, params.duration, attack::Trunc(params.radius));
}

HRESULT CAttack1811::SetVector(const float* vector) {
  // Only a downward vector clears the horizontal knock; a null or level vector leaves it.
  if (vector && vector[1] < 0.0f) params.knockHorizontal = 0.0f;
  return 0;
}

HRESULT CAttack1811::SetTarget(const float* point) {
  // Re-arms the sphere at the point: inactive, held for 20 frames, with a 40-frame life counted
  // from frame 0 and no vertical knock. The zero knock is what lets the dust block in Update run.
  if (!point) return 1;
  position = D3DXVECTOR3(point);
  active = 0;
  hold = 20;
  params.duration = 40;
  params.knockVertical = 0.0f;
  frame = 0;
  return 0;
}

HRESULT CAttack1811::SetDuration(int frames) {
  // Restarts the count and passes the new length to the effect manager for this key. With no
  // manager it just returns 0.
  frame = 0;
  params.duration = frames;
  return effects ? Check(effects->SetDuration(key, frames)) : 0;
}

HRESULT CAttack1811::SetValue(int bits) {
  value_ = bits;
  return 0;
}

HRESULT CAttack1811::Update() {
  // Unheld is read before Step, so on the last step active is set and then cleared again.
  const bool unheld = attack::Unheld(*this);
  if (unheld) active = 1;
  if (Step() == 1) active = 0;
  const long long duration = params.duration;
  // Ends twenty frames past its duration, taking its keyed effects with it.
  if (FrameAbove(duration + 20)) {
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  // When hold reads exactly 10, the arc is added again under the key with the current duration.
  if (hold == 10 &&
      FAILED(attack::AddEffectBasic(*this, key, 1811, position, params.duration, attack::Trunc(params.radius))))
    return E_FAIL;
  // A flash every 15 frames while unheld, stopping 15 frames past the duration.
  if (unheld && frame % 15 == 1 && FrameBelow(duration + 15) &&
      FAILED(attack::AddEffect(*this, key, 1802, position, nullptr, nullptr, 20, 25, nullptr)))
    return E_FAIL;
  // Dust and a scattered pair of flashes every 10 frames, only while the vertical knock is zero.
  // Since e and f run 0 to 8, the pair lands within 0.4 radius of the centre; radius 50 gives up
  // to 20 either way on x and z. Each round also plays the armed sound.
  if (params.knockVertical == 0.0f && attack::Decorations() && attack::Unheld(*this) && frame % 10 == 1 &&
      FrameBelow(duration + 10)) {
    if (FAILED(attack::LandingDust(*this, 0, position, 30, attack::Trunc(params.radius) * 8))) return E_FAIL;
    const int e = attack::RuntimeRandom() % 9;
    const int f = attack::RuntimeRandom() % 9;
    const D3DXVECTOR3 at =
        position + D3DXVECTOR3(static_cast<float>(f - 4), 0.0f, static_cast<float>(e - 4)) * (params.radius * 0.1f);
    if (FAILED(attack::AddEffect(*this, 0, 1805, at, nullptr, nullptr, 20, 20, nullptr))) return E_FAIL;
    if (FAILED(attack::AddEffect(*this, 0, 1802, at, nullptr, nullptr, 25, 18, nullptr))) return E_FAIL;
    if (FAILED(attack::PlaySound(*this, battle_sound::kOrbArmed))) return E_FAIL;
  }
  return 0;
}

}  // namespace vq3
