/*
 * Carries the life and hit bookkeeping every attack class shares. Step counts frames, serves holds
 * and counts down the re-hit wait. OnHit records hits and pushes the frame past the duration when
 * the attack has used up its hits. SetParams and Begin take parameter blocks over. ForgetBorrowed
 * lets the manager drop pointers into memory being released, and LendPoint keeps a deleted
 * attack's memory alive while an effect still reads it.
 */
#include "virelquand/battle/attack/core/attack.h"

#include <algorithm>
#include <bit>

namespace vq3 {

CManageEffect* g_pAttackEffectManager = nullptr;
DWORD g_currentAttackEffectFlags = 0;

namespace {

// Compared as integers over the half-open range [begin, end); a null pointer is never in range.
bool InRange(const void* p, const void* begin, const void* end) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  return p && at >= reinterpret_cast<std::uintptr_t>(begin) && at < reinterpret_cast<std::uintptr_t>(end);
}

// The frame after the last live one (duration + 1 in the counter's own
// unsigned arithmetic, whatever the duration).
unsigned int EndFrame(int duration) { return static_cast<unsigned int>(duration) + 1u; }

}  // namespace

// The bits are reinterpreted, not converted, so 1.0f travels as the int 0x3F800000 and comes back
// unchanged.
float FloatFromBits(int bits) { return std::bit_cast<float>(bits); }
int BitsFromFloat(float value) { return std::bit_cast<int>(value); }

// Only the plain words get defaults; the word list starts empty until Begin takes a block's list.
CAttack::CAttack() { static_cast<AttackWords&>(params) = DefaultAttackWords(); }

CAttack::~CAttack() = default;

HRESULT CAttack::Draw() { return 0; }
HRESULT CAttack::SetVector(const float*) { return 0; }
HRESULT CAttack::SetTarget(const float*) { return 0; }
HRESULT CAttack::SetRotation(const float*) { return 0; }
HRESULT CAttack::SetDuration(int) { return 0; }
HRESULT CAttack::SetValue(int) { return 0; }
HRESULT CAttack::SetOpponent(const int*) { return 0; }
HRESULT CAttack::SetLink(const int*) { return 0; }
const float* CAttack::GetValue() { return nullptr; }

int CAttack::Step() {
  // Cleared first, so a hit value lasts exactly one step.
  hitFlag = 0;
  // Unsigned: a script's negative duration (-1) is a life without end, which
  // only a delete by key finishes.
  if (frame >= static_cast<unsigned int>(params.duration)) {
    // The frame keeps counting after the end, which lets EndPattern wait for duration + extra.
    // With duration 10, the step entered at frame 10 returns 1 and leaves frame at 11.
    ++frame;
    return 1;
  }
  // Checked after the end test, so a hold never stretches the lifetime. A held step advances
  // neither the frame nor the re-hit wait.
  if (hold != 0) {
    --hold;
    return 0;
  }
  ++frame;
  if (rehitWait > 0) --rehitWait;
  return 0;
}

HRESULT CAttack::SetParams(const AttackParams* block) {
  // A null block changes nothing.
  if (!block) return 0;
  params.kind = block->kind;
  params.rehitInterval = block->rehitInterval;
  params.level = block->level;
  params.damage = block->damage;
  params.hitStop = block->hitStop;
  params.knockAngle = block->knockAngle;
  params.knockHorizontal = block->knockHorizontal;
  params.knockVertical = block->knockVertical;
  params.reactionFlags = block->reactionFlags;
  params.hitEffectId = block->hitEffectId;
  params.shake = block->shake;
  params.hitSound = block->hitSound;
  // Prorations are taken only when positive, so a 0 in the block keeps the current values.
  // Duration, radius and maxHits are never taken here.
  if (block->hitProration > 0.0f) params.hitProration = block->hitProration;
  if (block->firstHitProration > 0.0f) params.firstHitProration = block->firstHitProration;
  // The wait is cleared, so the new data may hit on the next step.
  rehitWait = 0;
  return 0;
}

// Every effect of a hit is skipped while the attack is inactive.
HRESULT CAttack::OnHit(int hitValue) {
  if (!active) return 0;
  if (params.rehitInterval == -1) frame = EndFrame(params.duration);
  // Interval + 1 in unsigned arithmetic. An interval of 4 gives 5, and the next Step brings it to
  // 4, the value JustAfterHit looks for. An interval of -1 gives 0.
  rehitWait = static_cast<int>(static_cast<unsigned int>(params.rehitInterval) + 1u);
  hitFlag = hitValue;
  hold = 0;
  ++hitCount;
  // Compared unsigned: maxHits 0 ends the attack on its first hit, and the default 9999 rarely
  // matters.
  if (hitCount >= static_cast<unsigned int>(params.maxHits)) frame = EndFrame(params.duration);
  return 0;
}

HRESULT CAttack::Hold() {
  // Set, not added, so several holds in one step freeze only the next step.
  hold = 1;
  return 0;
}

bool CAttack::ForgetBorrowed(const void* begin, const void* end) {
  for (const float*& target : targets)
    if (InRange(target, begin, end)) target = nullptr;
  if (InRange(opponentWord, begin, end)) opponentWord = nullptr;
  if (InRange(linkWord, begin, end)) linkWord = nullptr;
  // The followed point is only reported, not cleared; the caller decides whether the attack must
  // go.
  return InRange(followed, begin, end);
}

void CAttack::LendPoint(int lifetime) {
  // Two updates more: an effect added by the attack's first step (inside
  // Add) is stepped before the manager's first count-down, and one spare.
  loan_ = std::max(loan_, lifetime + 2);
}

HRESULT CAttack::Begin(int attackKey, AttackParams* block) {
  if (!block) return E_POINTER;
  key = attackKey;
  // The block's word list moves into params, and the block holds none afterwards.
  TakeAttackParams(block, &params);
  return 0;
}

HRESULT CAttack::Begin(CManageEffect* effectManager, int attackKey, AttackParams* block) {
  if (!effectManager) return E_POINTER;
  // The global is set before the block is checked, so it changes even when Begin then fails.
  g_pAttackEffectManager = effectManager;
  effects = effectManager;
  return Begin(attackKey, block);
}

}  // namespace vq3
