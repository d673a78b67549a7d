#pragma once
// A 64-bit digest of the battle's gameplay state after a step: the round
// state and its counters, both fighters' bodies, life, gauges, actions and
// round statistics, their attacks, the cameras' eyes and the random table's
// index. Two runs of the same battle (or a recording and its playback) give
// the same digest after every step; the first step at which they part shows
// as the first different digest.
#include <cstdint>

namespace vq3 {

class CModeBattle;

std::uint64_t BattleDigest(const CModeBattle& battle);

}  // namespace vq3
