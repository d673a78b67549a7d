/*
 * Implements what every attack shares: virtual hooks that do nothing and return 0, the base frame
 * step, hit recording, the hold, ownership of a copied word list, the point loan, and the two
 * Begin helpers a class's Create starts with. The attack is timed by `frame` against
 * `params.duration`. OnHit ends it early by pushing `frame` past the duration, and `reHitWait` and
 * `hold` gate what a step does. Begin copies the block with CopyAttackParams, so the attack's own
 * word list pointer survives the copy.
 */
#include "virelquand4/battle/attack/attack.h"

#include <algorithm>

#include "virelquand4/engine/base/vector_helpers.h"

namespace vq4 {

CAttack::CAttack() = default;

CAttack::~CAttack() = default;  // frees the word list

HRESULT CAttack::Draw() { return 0; }
HRESULT CAttack::SetVector(const float*) { return 0; }
HRESULT CAttack::SetTarget(const float*) { return 0; }
HRESULT CAttack::SetDuration(int) { return 0; }
HRESULT CAttack::SetValue(float) { return 0; }
HRESULT CAttack::Trigger(int) { return 0; }
const float* CAttack::GetValue() { return nullptr; }

int CAttack::Step() {
  // Cleared first, so a hit's mark is seen for only the frame it was recorded in.
  hitMark = 0;
  // Compared in signed arithmetic: a duration of 0 or less ends at once.
  if (!FrameBelow(params.duration)) {
    // Past the end, each call still advances `frame`; LifeStep relies on that to linger before
    // deletion. Example: duration 3 returns 0 at frames 0, 1 and 2, then 1 from frame 3 on.
    ++frame;
    return 1;
  }
  // The hold is tested after the duration, so an attack at its end finishes even while held. A
  // held step moves neither the frame nor any other counter.
  if (hold != 0) {
    --hold;
    return 0;
  }
  RoundVector(&position);
  // `frame > 1` skips the first two steps, so the delay counts down from the third step on.
  if (params.hitStopDelay > 0 && frame > 1) --params.hitStopDelay;
  ++frame;
  if (reHitWait > 0) --reHitWait;
  return 0;
}

HRESULT CAttack::OnHit(int mark) {
  if (!active) return 0;
  // One past the duration, so the next Step's FrameBelow test fails and the attack ends.
  const unsigned int ended = static_cast<unsigned int>(params.duration + 1);
  if (params.reHitInterval == -1) frame = ended;
  // Example: an interval of 4 gives a wait of 5 steps before the next hit; -1 gives 0.
  reHitWait = params.reHitInterval + 1;
  hitMark = mark;
  hold = 0;
  ++hitCount;
  // With the default of 9999, only an explicit smaller value ends the attack here.
  if (static_cast<long long>(hitCount) >= params.maxHits) frame = ended;
  return 0;
}

HRESULT CAttack::Hold() {
  hold = 1;
  return 0;
}

HRESULT CAttack::SetWordList(const std::int16_t* words, int count) {
  if (count < 0) return E_INVALIDARG;
  if (!words && count > 0) return E_POINTER;
  // The new list is built before the old one is replaced, so a failure leaves both the old list
  // and `params.wordList` intact. A count of 0 gives an empty list, not a null pointer.
  auto list = std::make_unique<AttackWordList>(words, words + count);
  wordList_ = std::move(list);
  params.wordList = wordList_.get();
  return 0;
}

void CAttack::LendPoint(int lifetime) {
  // Two updates more: an effect added by the first update (inside Add) is
  // stepped before the manager's first count-down, and one spare.
  loan_ = std::max(loan_, lifetime + 2);
}

HRESULT CAttack::Begin(int attackKey, const AttackParams* block, const float* point) {
  if (!block || !point) return E_POINTER;
  key = attackKey;
  CopyAttackParams(*block, &params);
  position = D3DXVECTOR3(point);
  return 0;
}

HRESULT CAttack::Begin(CManageEffect* effects, int attackKey, const AttackParams* block, const float* point) {
  // The manager is stored before the delegated null checks, so it stays set even when that Begin
  // returns E_POINTER.
  if (!effects) return E_POINTER;
  effectManager = effects;
  return Begin(attackKey, block, point);
}

}  // namespace vq4
