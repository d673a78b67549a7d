// Computer control: the computer table's records tried in order against the
// commands, the opponent's state, distance and angle, and two draws of the
// random table, so that two machines at the same table position choose alike.
#include <climits>
#include <cmath>

#include "common/files/manage_random.h"
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/character.h"

namespace vq3 {

namespace {

// A draw of the random table (0 without one).
int RandomDraw() { return g_pManageRandom != nullptr ? g_pManageRandom->Next() & 0xFFFF : 0; }

}  // namespace

HRESULT CCharacter::ThinkCpu(CCharacter* opponent, int skip, CManageCamera* fixedCamera, CManageEffect* systemEffects,
                             CManageEffect* backgroundEffects, CManageGameSystem* gameSystem) {
  if (skip || stopCounter > 0 || opponent == nullptr) return S_OK;
  D3DXVECTOR3 d = opponent->position - position;
  d.y = 0.0f;
  const float distance = std::sqrt(d.x * d.x + d.z * d.z);
  float relative = rotation.y - action_op::FacingTowards(position, opponent->position);
  WrapAngle(&relative);
  // 15 to the power of the level; the draw it is held against is below 225.
  const float weight = computerLevel > 0 ? std::pow(15.0f, static_cast<float>(computerLevel)) : 1.0f;

  if (commandMode != 0) return S_OK;
  int best = INT_MIN;
  const CommandRecord* chosen = nullptr;
  for (const ComputerRecord& r : computer) {
    if (r.priority < best) continue;
    const CommandRecord* command = nullptr;
    for (const CommandRecord& c : commands) {
      if (c.action == r.action && CanUseCommand(r.flags, c)) {
        command = &c;
        break;
      }
    }
    if (command == nullptr) continue;
    if (!opponent->CheckCommandFlags(r.opponentFlags)) continue;
    if (opponent->attackIdle < r.minIdle) continue;
    if ((r.flags & 0x40000000) && relative > -10.0f && relative < 10.0f) continue;
    if (r.opponentFlags & 0x800) {
      const bool attacking = (attributes & 0x8) != 0;
      if (r.opponentFlags & 0x1000) {
        if (!attacking && opponent->attackIdle == 0) continue;
      } else if (!attacking) {
        continue;
      }
    }
    if (distance < r.minDistance || distance > r.maxDistance) continue;
    if (RandomDraw() % 100 > r.chance) continue;
    if (r.chance <= 100) {
      const float f = r.minDistance < 20.0f ? 1.0f : 1.0f + (r.minDistance - 20.0f) * 0.025f;
      if (static_cast<float>(RandomDraw() % 225) > weight * f) continue;
    }
    best = r.priority;
    chosen = command;
  }
  if (chosen == nullptr) return S_OK;
  return StartCommand(*chosen, fixedCamera, systemEffects, backgroundEffects, gameSystem, opponent);
}

}  // namespace vq3
