// The six orbs of set 19: what each does when it is set and when its hold
// ends.
#include "virelquand/battle/attack/classes/set19/attack_orbs.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
const float kCyan[4] = {0.0f, 1.0f, 1.0f, 1.0f};
const float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
const float kMagenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
const float kEmber[4] = {1.0f, 0.25f, 0.0f, 1.0f};

// Truncates towards zero: 7 gives 10 and 20 gives 30.
int OneAndAHalf(int v) { return static_cast<int>(v * 1.5); }

}  // namespace

// ---- 1901 ----

CAttack1901::CAttack1901() : COrbAttack({kRed, kEmber, 0.4f, 18, 18, true}) {}

HRESULT CAttack1901::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, int marker) {
  return CreateOrb(effectManager, attackKey, block, offset, marker);
}

HRESULT CAttack1901::SetDuration(int frames) {
  // Only the first set counts. A set of 0 frames arms at once with no hold or flash; any other set
  // holds 10 frames and flashes.
  if (set_) return 0;
  Settle(frames);
  if (frames == 0) {
    active = 1;
    return 0;
  }
  hold = 10;
  if (FAILED(SetFlash())) return E_FAIL;
  // A long set of a slow orb hits harder.
  if (frames > 30 && params.rehitInterval > 100) {
    params.damage = OneAndAHalf(params.damage);
    params.chipDamage *= 4;
  }
  return 0;
}

// ---- 1902 ----

CAttack1902::CAttack1902() : COrbAttack({kCyan, kCyan, 0.4f, 18, 18, true}) {}

HRESULT CAttack1902::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, int marker) {
  return CreateOrb(effectManager, attackKey, block, offset, marker);
}

HRESULT CAttack1902::SetDuration(int frames) {
  if (set_) return 0;
  Settle(frames);
  // More than 50 frames raises the level to 5 and widens the radius by half, before the hold and
  // flash.
  if (frames > 50) {
    params.level = 5;
    params.radius *= 1.5f;
  }
  if (frames == 0) {
    active = 1;
    return 0;
  }
  hold = 10;
  return SetFlash();
}

HRESULT CAttack1902::LayingFlash() {
  if (FAILED(COrbAttack::LayingFlash())) return E_FAIL;
  // Its own ring and glint while it lays.
  if (FAILED(attack::AddEffectBasic(*this, -1, 1902, position, 20, attack::Trunc(params.radius)))) return E_FAIL;
  return attack::AddEffectBasic(*this, -1, 1916, position, 0, 12);
}

// ---- 1905 ----

CAttack1905::CAttack1905() : COrbAttack({kGreen, kEmber, 0.6f, 18, 18, true}) {}

HRESULT CAttack1905::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, int marker) {
  return CreateOrb(effectManager, attackKey, block, offset, marker);
}

HRESULT CAttack1905::SetTarget(const float* point) {
  // Starting with both slots empty, the first point goes to slot 1, the second to slot 0 and
  // clears slot 1, and the third goes to slot 1 again.
  if (!point) return 1;
  // Two slots: a new point goes first and empties the second once both
  // were filled.
  if (Target(1)) {
    KeepTarget(0, point);
    KeepTarget(1, nullptr);
  } else {
    KeepTarget(1, point);
  }
  return 0;
}

HRESULT CAttack1905::SetDuration(int frames) {
  // A set of 1 frame flashes and makes the orb inactive, even after it was set.
  if (frames == 1) {
    // The flash alone: the orb lays on.
    active = 0;
    return SetFlash();
  }
  if (set_) return 0;
  Settle(frames);
  // Any other first set arms at once with no hold and adds three rings, with lives 10, 20 and 30
  // and sizes 60, 50 and 40.
  active = 1;
  for (int i = 0; i < 3; ++i)
    if (FAILED(attack::AddEffectBasic(*this, -1, 1906, position, 10 * (i + 1), 60 - 10 * i))) return E_FAIL;
  return 0;
}

// ---- 1906 ----

CAttack1906::CAttack1906() : COrbAttack({kMagenta, kEmber, 0.4f, 10, 8, true}) {}

HRESULT CAttack1906::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, int marker) {
  return CreateOrb(effectManager, attackKey, block, offset, marker);
}

HRESULT CAttack1906::SetDuration(int frames) {
  // Sets over 100 frames are ignored; sets of 11 to 100 raise damage by half, chip damage fourfold
  // and the radius by half. A set of exactly 100 settles with duration 0 yet still takes the hold
  // and flash, since the test below reads frames itself.
  if (set_ || frames > 100) return 0;
  if (frames > 10) {
    params.damage = OneAndAHalf(params.damage);
    params.chipDamage *= 4;
    params.radius *= 1.5f;
  }
  Settle(frames % 100);
  if (frames == 0) {
    active = 1;
    return 0;
  }
  hold = 10;
  return SetFlash();
}

HRESULT CAttack1906::HoldEnds() {
  // When the hold ends, the orb is armed with its own sound and adds a low spark of 1.5 radius and
  // a burst of twice the radius.
  if (FAILED(Arm(battle_sound::kOrbArmed))) return E_FAIL;
  const D3DXVECTOR3 low(position.x, 2.0f, position.z);
  if (FAILED(attack::AddEffect(*this, -1, 146, low, nullptr, nullptr, 20, attack::Trunc(params.radius * 1.5f),
                               nullptr)))
    return E_FAIL;
  return attack::AddEffectBasic(*this, -1, 1907, position, 30, attack::Trunc(params.radius * 2.0f));
}

// ---- 1907 ----

CAttack1907::CAttack1907() : COrbAttack({nullptr, nullptr, 0.4f, 10, 8, false}) {}

HRESULT CAttack1907::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  return CreateOrb(effectManager, attackKey, block, offset, 2);
}

HRESULT CAttack1907::SetDuration(int frames) {
  // Works like 1906 but with no flash and no change to chip damage or radius.
  if (set_ || frames > 100) return 0;
  if (frames > 10) params.damage = OneAndAHalf(params.damage);
  Settle(frames % 100);
  if (frames == 0)
    active = 1;
  else
    hold = 10;
  return 0;
}

HRESULT CAttack1907::HoldEnds() { return Arm(battle_sound::kOrbArmed); }

// ---- 1908 ----

CAttack1908::CAttack1908() : COrbAttack({nullptr, nullptr, 0.4f, 18, 18, false}) {}

HRESULT CAttack1908::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  return CreateOrb(effectManager, attackKey, block, offset, 2);
}

HRESULT CAttack1908::SetDuration(int frames) {
  // A set of 0, or a missing target 1, arms the orb at once with no duration, even after it was
  // set.
  const float* t1 = OrbTarget(1);
  if (frames == 0 || !t1) {
    params.duration = 0;
    active = 1;
    return 0;
  }
  // Otherwise only sets of 100 frames or more count, and only once. Settle is not called, so frame
  // keeps counting and the velocity becomes a flat unit vector towards target 1.
  if (frames < 100 || set_) return 0;
  hold = 20;
  set_ = true;
  start_ = position;
  active = 0;
  D3DXVECTOR3 towards = attack::Vec(t1) - position;
  towards.y = 0.0f;
  velocity_ = attack::Direction(D3DXVECTOR3(0, 0, 0), towards);
  // Over 120 frames, damage and radius grow by half.
  if (frames > 120) {
    params.damage = static_cast<int>(params.damage * 1.5);
    params.radius *= 1.5f;
  }
  return 0;
}

HRESULT CAttack1908::Settled() {
  // Replaces the base spiral: once the hold is over, the dash starts a single time, and after that
  // the orb moves 2 units a step along its unit velocity.
  if (!dashing_ && set_ && hold == 0) {
    // The hold has run out: the dash.
    params.duration = kDash;
    // The dash gets its own count from 0.
    frame = 0;
    // The streak follows the orb past a deletion by key.
    LendPoint(15);
    if (FAILED(attack::AddEffectBasic(*this, -1, 1908, position, 15, attack::Trunc(params.radius * 1.5f))))
      return E_FAIL;
    if (LinkBit2()) params.kind = 0;
    active = 1;
    dashing_ = true;
  }
  if (dashing_) position += velocity_ * 2.0f;
  return 0;
}

}  // namespace vq3
