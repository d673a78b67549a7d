/*
 * Builds and steps the set 19 attacks that are not orbs. Each Create calls Begin, places the
 * sphere and adds its pictures under the attack's key. Each Update runs once a frame and ends the
 * attack when Step answers 1 or when the frame passes a margin after params.duration. Timed
 * effects are added by testing the frame against a period. Several updates read attack::Unheld
 * before Step, so the rest of that update uses the value from before the step. 1913 keeps its own
 * centre, direction and distance, and rebuilds its position from them every step through Place.
 */
#include "virelquand/battle/attack/classes/set19/attack_set19.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

// Red, green, blue and alpha for the 1901 picture: 1903 is drawn yellow, while 1913 and 1914 are
// drawn white.
const float kYellow[4] = {1.0f, 1.0f, 0.0f, 1.0f};
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// A sphere left at the offset.
HRESULT Placed(CAttack& a, const D3DXVECTOR3& offset) {
  a.position = offset;
  return 0;
}

}  // namespace

// ---- 1903 ----

HRESULT CAttack1903::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  const D3DXVECTOR3 facing = attack::FighterAngles(angles);
  // The second picture sits ahead of the sphere: the local offset (0, 0, -4) turned by the
  // fighter's angles.
  ahead_ = position + attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -4.0f), facing);
  // The sphere picture takes the truncated radius as its size, so a radius of 6.8 draws at 6.
  if (FAILED(attack::AddEffectWithColour(*this, key, 1901, position, nullptr, params.duration,
                                         attack::Trunc(params.radius), kYellow)))
    return E_FAIL;
  return attack::AddEffectWithColour(*this, key, 1904, ahead_, facing, params.duration, 15, nullptr);
}

HRESULT CAttack1903::Update() {
  // A hit ends it (the step clears the flag).
  if (hitFlag != 0) {
    // Jumping the frame to the duration before Step runs makes a hit end the attack through the
    // same Step test as a spent duration.
    frame = static_cast<unsigned int>(params.duration);
    if (FAILED(attack::PlaySound(*this, battle_sound::kOrbHit))) return E_FAIL;
  }
  if (Step() == 1) {
    active = 0;
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  return 0;
}

// ---- 1904 ----

HRESULT CAttack1904::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Scatter around the offset, for non-negative draws: x and z from -3 to 3, y from -7 to 7. The
  // three table draws go to x, y and z in that order.
  const int x = attack::TableRandom() % 7 - 3;
  const int y = attack::TableRandom() % 15 - 7;
  const int z = attack::TableRandom() % 7 - 3;
  position = offset + D3DXVECTOR3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  // It starts inactive and stays so until Update reaches kDash.
  active = 0;
  const D3DXVECTOR3 facing = attack::FighterAngles(angles);
  // The size, 4 to 10, comes from RuntimeRandom, not from the table.
  const int size = attack::RuntimeRandom() % 7 + 4;
  return attack::AddEffectWithColour(*this, key, 1905, position, facing, params.duration, size, nullptr);
}

HRESULT CAttack1904::SetTarget(const float* point) {
  if (!point) return 1;
  KeepTarget(0, point);
  kept_ = D3DXVECTOR3(point);
  aimed_ = true;
  return 0;
}

HRESULT CAttack1904::Update() {
  if (Step() == 1) {
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  if (active) {
    position += velocity_;
    return 0;
  }
  // Without a target it waits where it is and goes live standing still.
  D3DXVECTOR3 dir(0, 0, 0);
  if (aimed_) {
    // While waiting, each step moves it back by 0.25 times the direction to the target, using the
    // kept copy when Target(0) reads null. With a unit direction it has backed off 7.5 after 30
    // steps.
    dir = attack::Direction(position, Target(0) ? attack::Vec(Target(0)) : kept_);
    position -= dir * 0.25f;
  }
  // At frame kDash (30) it goes live and flies at twice the last direction each step; with no
  // target, dir stays zero.
  if (frame == kDash) {
    active = 1;
    velocity_ = dir * 2.0f;
  }
  return 0;
}

// ---- 1909 ----

HRESULT CAttack1909::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  return Placed(*this, offset);
}

HRESULT CAttack1909::SetVector(const float* vector) {
  if (vector) velocity_ = D3DXVECTOR3(vector);
  return 0;
}

HRESULT CAttack1909::Update() {
  const bool unheld = attack::Unheld(*this);
  if (Step() == 1) active = 0;
  // After Step marks it inactive, the ball still slides and adds effects until the frame passes
  // duration + 40.
  if (FrameAbove(static_cast<long long>(params.duration) + 40)) return 1;
  if (!unheld) return 0;
  position += velocity_;
  if (position.y < 3.0f) {
    // On the ground: it slides on, slowing.
    if (velocity_.y != 0.0f && FAILED(attack::PlaySound(*this, battle_sound::kDrop))) return E_FAIL;
    velocity_.y = 0.0f;
    velocity_.x *= 0.9f;
    velocity_.z *= 0.9f;
  }
  // Effect 1910 is added on frames 1, 5, 9 and so on while below duration + 10. Dust is added
  // every 10 frames, and only when decorations are on.
  if (frame % 4 == 1 && FrameBelow(static_cast<long long>(params.duration) + 10) &&
      FAILED(attack::AddEffectBasic(*this, -1, 1910, position, 10, attack::Trunc(params.radius))))
    return E_FAIL;
  if (attack::Decorations() && frame % 10 == 1 &&
      FAILED(attack::LandingDust(*this, -1, attack::GroundPoint(position), 20, attack::Trunc(params.radius * 15.0f))))
    return E_FAIL;
  return 0;
}

// ---- 1910 ----

HRESULT CAttack1910::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  return Placed(*this, offset);
}

HRESULT CAttack1910::SetTarget(const float* point) {
  if (!point) return 1;
  position = D3DXVECTOR3(point);
  return 0;
}

HRESULT CAttack1910::Update() {
  const bool unheld = attack::Unheld(*this);
  if (Step() == 1) active = 0;
  // Widened to long long so that duration ± offsets and the compare with 2 * frame are done in 64
  // bits.
  const long long duration = params.duration;
  if (FrameAbove(duration + 40)) return 1;
  if (unheld) {
    // Darkening in the first half, lighting in the second.
    const int sign = 2 * static_cast<long long>(frame) < duration ? -1 : 1;
    // Effect 1911 is added on frames 7, 15, 23 and so on until duration - 5. With decorations on,
    // effect 1912 is added on frames 3, 18, 33 and so on until duration - 30.
    if (frame % 8 == 7 && FrameBelow(duration - 5) &&
        FAILED(attack::AddEffectBasic(*this, -1, 1911, position, 15, 15 * sign)))
      return E_FAIL;
    if (attack::Decorations() && frame % 15 == 3 && FrameBelow(duration - 30) &&
        FAILED(attack::AddEffectBasic(*this, -1, 1912, position, 45, 11 * sign)))
      return E_FAIL;
  }
  // It rises every step, held or not, live or not, so 100 steps lift it 20 units.
  position.y += 0.2f;
  return 0;
}

// ---- 1911 ----

HRESULT CAttack1911::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // It starts on the ground under the offset, held for kWait frames and inactive.
  position = attack::GroundPoint(offset);
  hold = kWait;
  active = 0;
  return 0;
}

HRESULT CAttack1911::SetTarget(const float* point) {
  if (!point) return 1;
  // Three rings up the column, then the sphere at height 3.
  const int rings[3][3] = {{2, 45, -7}, {5, 40, -6}, {8, 35, -5}};
  for (const auto& ring : rings) {
    position = D3DXVECTOR3(point[0], static_cast<float>(ring[0]), point[2]);
    if (FAILED(attack::AddEffectBasic(*this, -1, 1912, position, ring[1], ring[2]))) return E_FAIL;
  }
  // Position was reused as the rings' anchor, so the sphere ends over the point at height 3, not
  // at its ground start.
  position.y = 3.0f;
  return 0;
}

HRESULT CAttack1911::Update() {
  // Once unheld it goes live, and nothing here makes it inactive again.
  if (attack::Unheld(*this)) active = 1;
  return Step() == 1 ? 1 : 0;
}

// ---- 1912 ----

HRESULT CAttack1912::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float*) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  return Placed(*this, offset);
}

HRESULT CAttack1912::SetTarget(const float* point) {
  if (!point) return 1;
  position = D3DXVECTOR3(point);
  return 0;
}

HRESULT CAttack1912::Update() {
  if (Step() == 1) return 1;
  // When JustAfterHit answers for 2, the sphere's own hit data is rewritten in place and kept for
  // the rest of its life.
  if (attack::JustAfterHit(*this, 2)) {
    params.knockHorizontal = 60.0f;
    params.reactionFlags = 3;
  }
  return 0;
}

// ---- 1913 ----

void CAttack1913::DrawClimb() {
  // The sign from the parity of a first draw, then the size.
  const bool down = attack::TableRandom() % 2 == 1;
  const float size = static_cast<float>(attack::TableRandom() % 5 + 4);
  climb_ = down ? -size : size;
}

void CAttack1913::Place() {
  // Position is always rebuilt from centre, distance and direction, so changing any of the three
  // moves the sphere at the next Place.
  position = centre_ + attack::Turned(D3DXVECTOR3(0.0f, 0.0f, distance_), direction_);
}

HRESULT CAttack1913::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float*) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  centre_ = offset;
  // Centre height 5 to 14, then distance 45 to 59, then two draws for the climb, then yaw 0 to 359
  // and pitch -5 to -49, in that draw order.
  centre_.y = static_cast<float>(attack::TableRandom() % 10 + 5);
  distance_ = static_cast<float>(attack::TableRandom() % 15 + 45);
  DrawClimb();
  const float yaw = static_cast<float>(attack::TableRandom() % 360);
  const float pitch = -static_cast<float>(attack::TableRandom() % 45) - 5.0f;
  direction_ = D3DXVECTOR3(pitch, yaw, 0.0f);
  Place();
  if (FAILED(attack::AddEffectWithColour(*this, key, 1901, position, nullptr, params.duration,
                                         attack::Trunc(params.radius), kWhite)))
    return E_FAIL;
  if (FAILED(attack::AddEffectBasic(*this, key, 1917, position, 30, 2))) return E_FAIL;
  // It starts inactive with a hold of 10; Update makes it live once unheld.
  active = 0;
  hold = 10;
  return 0;
}

HRESULT CAttack1913::Update() {
  const bool unheld = attack::Unheld(*this);
  if (unheld) active = 1;
  if (Step() == 1) {
    active = 0;
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  // The pitch climbs over frames 0 to 19 of each 30-frame cycle and rests for 10. A climb of 6
  // turns it 120 in one cycle.
  if (frame % 30 < 20) direction_.x += climb_;
  if (frame % 30 == 29) {
    DrawClimb();
    // The new centre height is 0 to 9, lower than the 5 to 14 set in Create.
    centre_.y = static_cast<float>(attack::TableRandom() % 10);
  }
  Place();
  if (unheld) {
    if (frame % 15 == 0 && FrameBelow(static_cast<long long>(params.duration) + 30) &&
        FAILED(attack::AddEffectBasic(*this, key, 1917, position, 30, 2)))
      return E_FAIL;
    if (frame % 30 == 20) {
      if (FAILED(attack::PlaySound(*this, battle_sound::kSpark))) return E_FAIL;
      // The streak follows the centre and the direction under the key.
      if (FAILED(attack::AddEffectWithColour(*this, key, 1918, centre_, direction_, 10,
                                             attack::Trunc(distance_ * 100.0f), nullptr)))
        return E_FAIL;
    }
  }
  return 0;
}

// ---- 1914 ----

HRESULT CAttack1914::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // point_ is where it comes to rest; outward_ is (0, 0, -2) turned by the fighter's angles.
  position = point_ = offset;
  angles_ = attack::FighterAngles(angles);
  outward_ = attack::Turned(D3DXVECTOR3(0.0f, 0.0f, -2.0f), angles_);
  if (FAILED(attack::AddEffectWithColour(*this, key, 1901, position, nullptr, params.duration,
                                         attack::Trunc(params.radius), kWhite)))
    return E_FAIL;
  return attack::AddEffectBasic(*this, key, 1917, position, 30, 1);
}

HRESULT CAttack1914::Update() {
  const bool unheld = attack::Unheld(*this);
  if (Step() == 1) {
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  // It flies in over frames 0 to 20. At frame 0 it is 20 steps of outward_ out, at frame 10 it is
  // 10 steps out, and from frame 20 it rests on point_.
  if (frame <= 20) position = point_ + outward_ * static_cast<float>(20 - static_cast<int>(frame));
  // A single 1922 effect is added at frame 60, along the fighter's angles.
  if (frame == 60 && FAILED(attack::AddEffectWithColour(*this, key, 1922, position, angles_, 80, 10, nullptr)))
    return E_FAIL;
  if (unheld && frame % 15 == 0 && FrameBelow(static_cast<long long>(params.duration) + 30) &&
      FAILED(attack::AddEffectBasic(*this, key, 1917, position, 30, 1)))
    return E_FAIL;
  return 0;
}

}  // namespace vq3
