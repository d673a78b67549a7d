// The fixed spheres of set 18: 1807 with its ground flashes and sparks, 1817
// plain, 1818 with discs and flashes; 1807 and 1817 end with reaction
// flags 4.
#include "virelquand/battle/attack/classes/set18/attack_set18.h"

#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

namespace {

const float kPink[4] = {1.0f, 0.5f, 1.0f, 1.0f};

// Size is (15 to 19) * radius * 0.05, so radius 20 gives 15 to 19; life is 20 to 39 frames.
HRESULT PinkSpark(CAttack& a, float height) {
  const int r = attack::RuntimeRandom();
  const int size = attack::Trunc(static_cast<float>(r % 5 + 15) * a.params.radius * 0.05f);
  const int life = attack::RuntimeRandom() % 20 + 20;
  const D3DXVECTOR3 at(a.position.x, height, a.position.z);
  return attack::AddEffect(a, 0, 146, at, nullptr, nullptr, life, size, kPink);
}

}  // namespace

HRESULT CFixedSphere18::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                               const D3DXVECTOR3& offset) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  position = offset;
  return 0;
}

void CFixedSphere18::MarkLastFrames() {
  // Applies from three frames before the end onwards: duration 30 sets the flags from frame 28.
  // Nothing here clears them again.
  if (static_cast<long long>(params.duration) < static_cast<long long>(frame) + 3) params.reactionFlags = 4;
}

HRESULT CAttack1807::Update() {
  // A held live sphere adds nothing (the frame stands still).
  if (!(hold != 0 && active)) {
    if (attack::Decorations()) {
      if (attack::RuntimeRandom() % 15 == 1) {
        const float height = static_cast<float>(attack::RuntimeRandom() % 60 + 5);
        if (FAILED(PinkSpark(*this, height))) return E_FAIL;
      }
      if (frame % 20 == 5 && FAILED(PinkSpark(*this, 5.0f))) return E_FAIL;
    }
    // The ground flash every tenth frame does not wait on decorations, only on the sphere not
    // being both held and live.
    if (frame % 10 == 1 && FAILED(attack::AddEffectBasic(*this, 0, 1809, attack::GroundPoint(position), 30,
                                                         attack::Trunc(params.radius * 1.5f))))
      return E_FAIL;
  }
  // On the step that ends the sphere, the flags are not marked.
  if (Step() == 1) return 1;
  MarkLastFrames();
  return 0;
}

HRESULT CAttack1817::Update() {
  if (Step() == 1) return 1;
  MarkLastFrames();
  return 0;
}

HRESULT CAttack1818::Update() {
  // Discs and flashes under key -1 while unheld, from frame 2 until ten frames before the end. A
  // disc of size 15 to 24 comes every seventh frame and a flash every fifteenth.
  if (attack::Unheld(*this) && FrameAbove(1) && FrameBelow(static_cast<long long>(params.duration) - 10)) {
    if (frame % 7 == 1) {
      const int size = attack::RuntimeRandom() % 10 + 15;
      if (FAILED(attack::AddEffect(*this, -1, 1801, position, nullptr, nullptr, 15, size, nullptr))) return E_FAIL;
    }
    if (frame % 15 == 1 && FAILED(attack::AddEffect(*this, -1, 1813, position, nullptr, nullptr, 30, 40, nullptr)))
      return E_FAIL;
  }
  return Step() == 1 ? 1 : 0;
}

}  // namespace vq3
