#pragma once
// What the hurt judgement and hit processing take from a hit level (0 to 5)
// and a juggle level (0 to 4), beside the tables both editions share
// (hit_levels.h). Every index is clamped to its table first.
#include "common/core/hit_levels.h"

namespace vq3 {

constexpr int kHitLevels = 6;
static_assert(kHitLevels <= vq::kHitLevelTableSize);

// Guard value an armoured body loses, before the guard damage percent.
constexpr int kArmourWear[kHitLevels] = {0, 200, 1000, 2000, 3400, 8000};
// The third countdown a powered-up attacker's hit starts.
constexpr int kPowerUpCountdown[kHitLevels] = {120, 120, 120, 150, 180, 210};

}  // namespace vq3
