#pragma once
// A 64-bit digest of a battle's gameplay state: the phase and clock, both
// fighters' bodies, gauges and actions, their attacks, the battle camera and
// the random table's index. Two runs of the same battle (or a recording and
// its playback) give the same digest after every step; anything that makes
// them part shows as a different digest at the first step where it happens.
#include <cstdint>

namespace vq4 {

class CModeBattle;

std::uint64_t BattleDigest(const CModeBattle& battle);

}  // namespace vq4
