// The bolts of set 18: 1801 scattered from the random table and homing on
// its target, 1812 aimed once.
#include "virelquand/battle/attack/classes/set18/attack_set18.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

constexpr int kTrailBolt = 1814;
const D3DXVECTOR3 kTrailDrop(0.0f, -2.0f, 0.0f);
const float kFaintWhite[4] = {1.0f, 1.0f, 1.0f, 0.75f};
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Homing: the speed shrinks by 3 % a step and turns 0.14 towards the target.
constexpr float kKeep = 0.97f;
constexpr float kPull = 0.14f;

}  // namespace

HRESULT CBoltAttack::CreateBolt(CManageEffect* effectManager, int attackKey, AttackParams* block,
                                const D3DXVECTOR3& offset, const D3DXVECTOR3& velocity, const float* colour) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  KeepTarget(0, position);
  trail_ = position + kTrailDrop;
  velocity_ = velocity;
  // The trail lives as long as the bolt and follows its two points.
  const int life = static_cast<int>(params.duration * 1.3);
  return attack::AddEffectWithColour(*this, 0, kTrailBolt, position, trail_, life, params.duration / 3, colour);
}

bool CBoltAttack::Spent() const { return static_cast<double>(frame) > params.duration * 1.3; }

void CBoltAttack::Grounded() {
  active = 0;
  // Past its live frames at once; a counter already past them runs on (put
  // back every step it would never reach 1.3 times a duration of 7 or more,
  // and the bolt would lie there for the rest of the battle).
  if (FrameBelow(static_cast<long long>(params.duration) + 1)) frame = static_cast<unsigned int>(params.duration) + 1u;
}

void CBoltAttack::Fly() {
  position += velocity_;
  trail_ = position + kTrailDrop;
}

HRESULT CAttack1801::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  // The scatter, in this order: speed, pitch, then the turn away from the facing.
  const int s = attack::TableRandom() % 15 + 10;
  const int pitch = attack::TableRandom() % 30 + 10;
  const int turn = attack::TableRandom() % 120 + 120;
  D3DXVECTOR3 flight = attack::WithPitch(attack::FighterAngles(angles), static_cast<float>(pitch));
  flight.y += static_cast<float>(turn);
  return CreateBolt(effectManager, attackKey, block, offset, attack::FlightVelocity(flight, 0.1f * s), kFaintWhite);
}

HRESULT CAttack1801::SetTarget(const float* point) {
  // A null point is kept too: the bolt then flies on without a target.
  KeepTarget(0, point);
  return 0;
}

HRESULT CAttack1801::Update() {
  if (Step() == 1) active = 0;
  if (Spent()) {
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  if (!(position.y > 0.0f)) {
    Grounded();
  } else if (FrameBelow(params.duration)) {
    Fly();
    if (AimedAt()) velocity_ = velocity_ * kKeep + attack::Direction(position, attack::Vec(AimedAt())) * kPull;
  }
  return 0;
}

HRESULT CAttack1812::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  return CreateBolt(effectManager, attackKey, block, offset,
                    attack::FlightVelocity(attack::FighterAngles(angles), kSpeed), kWhite);
}

HRESULT CAttack1812::SetTarget(const float* point) {
  if (!point) return 1;
  KeepTarget(0, point);
  velocity_ = attack::Direction(position, attack::Vec(point)) * kSpeed;
  return 0;
}

HRESULT CAttack1812::Update() {
  if (Step() == 1) active = 0;
  if (Spent()) {
    attack::DeleteKeyEffects(*this);
    return 1;
  }
  if (!(position.y > 0.0f)) {
    Grounded();
  } else if (FrameBelow(params.duration)) {
    Fly();
  }
  return 0;
}

}  // namespace vq3
