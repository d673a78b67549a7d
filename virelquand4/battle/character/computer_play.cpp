// Computer play: each step the computer-controlled character weighs the
// entries of its computer-play table against the opponent's situation and
// draws from the random table, so that both machines of a network battle
// and a replay make the same choices.
#include <cmath>

#include "virelquand4/battle/character/character.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "common/files/manage_random.h"

namespace vq4 {

namespace {

constexpr double kDegrees = 57.29577951308238;
// Own flags A: the opponent lies at least 10 degrees off the facing.
constexpr DWORD kOffFacing = 0x20000000;
// Opponent flags A: the own action flags hold 0x1000 (the opponent attacks).
constexpr DWORD kUnderAttack = 0x2000000;

bool AcceptsCommands(int cancelState) { return cancelState == 0 || cancelState == 2 || cancelState == 5; }

// The next value of the random table (0 when the battle has none).
int NextRandom() { return g_pManageRandom != nullptr ? g_pManageRandom->Next() : 0; }

// 15 to the power of the computer level: how keen the computer is.
float Keenness(int level) {
  float c = 1.0f;
  for (int i = 0; i < level; ++i) c *= 15.0f;
  return c;
}

}  // namespace

HRESULT CCharacter::ChooseComputerAction(CCharacter* opponent, int disabled) {
  if (disabled != 0 || !AcceptsCommands(cancelState) || computerPlay.empty() || opponent == nullptr) return S_OK;
  MarkRecoveryReady();

  const float dx = opponent->position.x - position.x;
  const float dz = opponent->position.z - position.z;
  float bearing = rotation.y - static_cast<float>(270.0 - std::atan2(dz, dx) * kDegrees);
  WrapAngle(&bearing);
  const float distance = std::sqrt(dx * dx + dz * dz);
  const float keenness = Keenness(computerLevel);

  int best = 0;
  const CharacterCommand* choice = nullptr;
  for (const ComputerPlayEntry& entry : computerPlay) {
    if (entry.priority < best) continue;
    const CharacterCommand* command = nullptr;
    for (const CharacterCommand& candidate : commands) {
      if (candidate.action == entry.action && IsCommandAvailable(entry.flagsA, entry.flagsB, &candidate)) {
        command = &candidate;
        break;
      }
    }
    if (command == nullptr) continue;
    if (!opponent->CheckCommandFlags(entry.opponentFlagsA, entry.opponentFlagsB)) continue;
    if (opponent->openness < entry.minOpenness) continue;
    if ((entry.flagsA & kOffFacing) != 0 && std::fabs(bearing) < 10.0f) continue;
    if ((entry.opponentFlagsA & kUnderAttack) != 0 && (actionFlags & 0x1000) == 0) continue;
    if (distance < entry.minDistance || distance > entry.maxDistance) continue;
    // Two draws decide: the entry's chance, then the keenness, which grows
    // for the moves meant to start from afar.
    if (NextRandom() % 100 > entry.chance) continue;
    if (entry.chance <= 100) {
      const float factor = entry.minDistance >= 20.0f ? 1.0f + (entry.minDistance - 20.0f) * 0.025f : 1.0f;
      if (!(factor * keenness >= static_cast<float>(NextRandom() % 225))) continue;
    }
    choice = command;
    best = entry.priority;
  }
  return choice != nullptr ? StartCommand(choice) : S_OK;
}

}  // namespace vq4
