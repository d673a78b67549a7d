#pragma once
// The sound effect and voice numbers the battle's own code plays (files
// "wav/se_%03d.wav" and "wav/vo%04d.wav"); the fighters' scripts and attacks
// name others in their data. Each number has one name here, which the code
// plays and the demo data's checks read.
#include <algorithm>
#include <vector>

namespace vq4 {

namespace battle_sound {

constexpr int kGuard = 20;          // a guard, and a hit's closing sound when it names none
constexpr int kSpiritGuard = 21;
constexpr int kJustGuard = 22;      // also two attacks clashing
constexpr int kGuardBreak = 23;
constexpr int kPowerCancel = 24;    // a power move out of a just guard
constexpr int kChipGuard = 25;      // a guard that still loses vitality
constexpr int kCounterHit = 53;
constexpr int kLanding = 58;        // a thrown attack landing
constexpr int kFallingHitBase = 63; // plus half the hit's level (a fighter that falls apart)
constexpr int kCharge = 204;        // character 5's charge going off
constexpr int kHitLevels = 6;       // hit levels 0 to 5

// Every number above, with the falling hits over the hit levels.
inline std::vector<int> CodeSounds() {
  std::vector<int> numbers = {kGuard, kSpiritGuard, kJustGuard, kGuardBreak, kPowerCancel,
                              kChipGuard, kCounterHit, kLanding, kCharge};
  for (int level = 0; level < kHitLevels; level += 2) numbers.push_back(kFallingHitBase + level / 2);
  return numbers;
}

}  // namespace battle_sound

namespace battle_voice {

// Character c owns voices 200c to 200c + 199; these are offsets in that block.
constexpr int kPerCharacter = 200;
constexpr int kHitBase = 5;      // plus the hit's level; a guard's voice is the level itself
constexpr int kJustGuard = 11;
constexpr int kSpiritGuard = 12;
constexpr int kWin = 19;

// Every offset the code plays, over the hit levels, each once.
inline std::vector<int> CodeOffsets() {
  std::vector<int> offsets;
  for (int level = 0; level < battle_sound::kHitLevels; ++level) {
    offsets.push_back(level);
    offsets.push_back(kHitBase + level);
  }
  offsets.insert(offsets.end(), {kJustGuard, kSpiritGuard, kWin});
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  return offsets;
}

}  // namespace battle_voice

}  // namespace vq4
