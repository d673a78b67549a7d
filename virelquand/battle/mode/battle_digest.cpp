/*
 * Feeds the battle's gameplay state into one vq::StateDigest in a fixed order and returns its
 * value. Round counters and three BattleInfo words come first, then each present fighter's vectors
 * and fields, then each side's running key and attack list. The two camera eyes and the random
 * generator's position come last. Two digests are comparable only when both were made by this same
 * sequence of Add calls.
 */
#include "virelquand/battle/mode/battle_digest.h"

#include "common/core/state_digest.h"
#include "common/files/manage_random.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/mode/mode_battle.h"

namespace vq3 {

std::uint64_t BattleDigest(const CModeBattle& battle) {
  vq::StateDigest d;
  d.Add(battle.GetPhase());
  d.Add(battle.GetFrameCounter());
  d.Add(battle.GetHitStop());
  d.Add(battle.GetRoundNumber());
  d.Add(battle.GetInfo().word[kInfoWinner]);
  d.Add(battle.GetInfo().word[kInfoRoundFrames]);
  d.Add(battle.GetInfo().word[kInfoBattleFrames]);
  const auto addVector = [&d](const D3DXVECTOR3& v) {
    d.Add(v.x);
    d.Add(v.y);
    d.Add(v.z);
  };
  for (int side = 0; side < 2; ++side) {
    const CCharacter* c = battle.GetCharacter(side);
    // A missing fighter adds nothing, not a placeholder.
    if (!c) continue;
    addVector(c->position);
    addVector(c->velocity);
    addVector(c->rotation);
    for (int v : {c->action, c->frameCounter, c->waitCounter, c->life, c->maxLife, c->gaugeB, c->guardValue,
                  c->comboHits, c->comboDamage, c->key, c->hitResult, c->superFreeze, c->regenPause,
                  c->controlMode, c->screenFacing, c->stats.roundsWon, c->stats.bestComboDamage})
      d.Add(v);
    d.Add(c->attributes);
    d.Add(c->hitStopRequest);
    d.Add(c->gaugeP);
  }
  for (int side = 0; side < 2; ++side) {
    const CManageAttack* m = battle.GetAttackManager(side);
    if (!m) continue;
    d.Add(m->GetRunningKey());
    // Attacks are added in list order from the head.
    for (const CAttack* a = m->GetHead(); a; a = a->next) {
      if (a->decoration) continue;  // this machine's detail setting alone
      d.Add(a->key);
      d.Add(a->active);
      d.Add(a->frame);
      addVector(a->position);
    }
  }
  addVector(battle.GetCamera(0).eye);
  addVector(battle.GetCamera(1).eye);
  // Without the random manager, 0 is added, so the sequence keeps its length.
  d.Add(g_pManageRandom ? g_pManageRandom->position : 0u);
  return d.value();
}

}  // namespace vq3
