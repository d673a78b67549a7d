/*
 * Folds the battle's gameplay state into one StateDigest, in a fixed order: the phase and clock
 * values first, then each present fighter's vectors, integer fields and float gauges, then each
 * attack manager's running key and every attack in its list, then the first camera's eye and the
 * random table's position. The value depends on the order and the set of Add calls, so adding,
 * removing or reordering one changes every digest this function gives. A fighter or attack manager
 * that is absent is skipped, not padded.
 */
#include "virelquand4/battle/mode/battle_digest.h"

#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/mode/mode_battle.h"
#include "common/core/state_digest.h"
#include "common/files/manage_random.h"

namespace vq4 {

using Digest = vq::StateDigest;

std::uint64_t BattleDigest(const CModeBattle& battle) {
  Digest d;
  d.Add(battle.GetPhase());
  d.Add(battle.GetFrameCounter());
  d.Add(battle.GetFreezeCounter());
  d.Add(battle.GetTimeLeft());
  d.Add(battle.GetRoundNumber());
  for (int p = 0; p < 2; ++p) {
    const CCharacter* c = battle.GetCharacter(p);
    if (!c) continue;
    for (const D3DXVECTOR3* v : {&c->position, &c->velocity, &c->rotation}) {
      d.Add(v->x);
      d.Add(v->y);
      d.Add(v->z);
    }
    for (int i : {c->currentAction, c->stepCounter, c->vitality, c->maxVitality, c->comboCount, c->comboDamage,
                  c->stats.roundsWon, c->inputWord, c->attackKey, c->lockCounter, c->pauseCounter, c->controlType})
      d.Add(i);
    d.Add(c->actionFlags);
    for (float f : {c->guard, c->spirit, c->power, c->heat, c->slowdown, c->motionFactor}) d.Add(f);
  }
  for (int p = 0; p < 2; ++p) {
    const CManageAttack* m = battle.GetAttackManager(p);
    if (!m) continue;
    d.Add(m->GetRunningKey());
    // The attacks are added in list order from the head, so the same attacks held in another order
    // give another digest.
    for (const CAttack* a = m->GetHead(); a; a = a->next) {
      d.Add(a->key);
      d.Add(a->active);
      d.Add(a->position.x);
      d.Add(a->position.y);
      d.Add(a->position.z);
    }
  }
  const CManageCamera& camera = battle.GetCamera(0);
  d.Add(camera.eye.x);
  d.Add(camera.eye.y);
  d.Add(camera.eye.z);
  // Without a random manager, 0 is added in its place, so the number of values added stays the
  // same.
  d.Add(g_pManageRandom ? g_pManageRandom->position : 0u);
  return d.value();
}

}  // namespace vq4
