/*
 * Pairs each taking-part attack of player 0 with each taking-part attack of player 1 and tests
 * their hit spheres for overlap. The side with the lower clash level is marked through its
 * manager's OnHit by key, which sets `hitMark` and so keeps the loser out of later pairs. An
 * attack of player 0 stays in its pass after it is marked, because its conditions were tested
 * before its inner loop began.
 */
#include "virelquand4/battle/attack/attack_clash.h"

#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/battle_sounds.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/game/system/manage_sound.h"

namespace vq4 {

namespace {

constexpr int kClashEffect = 131;
constexpr int kClashSound = battle_sound::kJustGuard;

// Taking part needs nonzero flags, no throw bit, a nonzero clash level, no word list, no hit this
// frame, an active attack and an expired re-hit wait.
bool TakesPart(const CAttack& a) {
  return a.params.flags != 0 && (a.params.flags & 0x8) == 0 && a.params.clashLevel != 0 && !a.params.wordList &&
         a.hitMark == 0 && a.active && a.reHitWait <= 0;
}

bool Touch(const CAttack& a, const CAttack& b) {
  const float dx = a.position.x - b.position.x;
  const float dy = a.position.y - b.position.y;
  const float dz = a.position.z - b.position.z;
  // Squared distance against squared reach avoids a square root; spheres that merely touch count.
  const float reach = a.params.radius + b.params.radius;
  return dx * dx + dy * dy + dz * dz <= reach * reach;
}

}  // namespace

HRESULT JudgeAttackClash(CManageAttack* player0, CManageAttack* player1, CManageEffect* systemEffects,
                         CManageSound* sound) {
  if (!player0 || !player1) return 0;
  for (CAttack* a = player0->GetHead(); a; a = a->next) {
    if (!TakesPart(*a)) continue;
    for (CAttack* b = player1->GetHead(); b; b = b->next) {
      // A's conditions were tested once for its pass; B's are tested anew,
      // so a B that lost earlier in this test takes no further part.
      if (!TakesPart(*b) || !Touch(*a, *b)) continue;
      const int levelA = a->params.clashLevel;
      const int levelB = b->params.clashLevel;
      // Two weak attacks pass through each other. Example: levels 1 and 3 clash and only A loses;
      // levels 1 and 1 do not clash.
      if (levelA < 2 && levelB < 2) continue;
      const D3DXVECTOR3 midpoint = (a->position + b->position) * 0.5f;
      const int keyA = a->key;
      const int keyB = b->key;
      if (levelA <= levelB) player0->OnHit(keyA, kClashMark);
      if (levelB <= levelA) player1->OnHit(keyB, kClashMark);
      // The losing level sizes the effect; on a tie it is the shared level.
      const int losing = levelA < levelB ? levelA : levelB;
      // The first failure returns at once. Marks already recorded stay, and the remaining pairs go
      // untested.
      if (systemEffects &&
          FAILED(systemEffects->Add(-1, kClashEffect, &midpoint, nullptr, 0, static_cast<float>(losing), nullptr,
                                    nullptr, 0)))
        return E_FAIL;
      if (sound && FAILED(sound->PlaySe(kClashSound))) return E_FAIL;
    }
  }
  return 0;
}

}  // namespace vq4
