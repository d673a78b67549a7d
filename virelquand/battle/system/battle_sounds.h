#pragma once
// The sound effect and voice numbers the battle's own code plays (files
// "wav/se_%03d.wav" and "wav/vo%04d.wav"); the fighters' scripts and attack
// data name others. Each number has one name here, which the code plays and
// the demo data's checks read.
#include <vector>

namespace vq3 {

namespace battle_sound {

// Hit processing, the clash test and the super cancel.
constexpr int kGuard = 20;        // a guard, and armour that absorbs a blow
constexpr int kGaugeGuard = 21;
constexpr int kParry = 22;        // also two attacks clashing
constexpr int kGuardBreak = 23;
constexpr int kSuperCancel = 24;
constexpr int kChipGuard = 25;    // a guard that still costs life; also a scattered shot landing (2304)
constexpr int kJuggle = 53;       // a juggle of level 2 or 3

// Attack objects: what they play themselves, and the hit sounds they give
// their hit data when they change it.
constexpr int kSummonWeaponHit = 27;  // a summoned weapon's blast
constexpr int kBlastHit = 28;         // a shot of set 21 bursting
constexpr int kSlashWhirl = 35;       // the curving slash (2301), every 15 frames
constexpr int kSummonSwing = 36;      // a summoned figure striking
constexpr int kBlast = 40;            // a weapon, shot or orb going off
constexpr int kSummonStrikeHit = 41;  // a summoned figure's follow-up blow
constexpr int kSlashFlash = 63;       // and kSlashFlash + 1, drawn at random
constexpr int kBladesGather = 141;    // set 13's blades
constexpr int kBomb = 204;            // set 16's bomb
constexpr int kOrbHit = 221;          // an orb (1903) that hits
constexpr int kShardLanding = 224;    // shards and bolts reaching the ground
constexpr int kOrbArmed = 242;        // a laid orb (1906, 1907) going live, and set 18's 1811
constexpr int kDrop = 264;            // something heavy landing (1909, 2204)
constexpr int kOrbFlash = 266;        // an orb set, or setting itself as a trap
constexpr int kSpark = 267;           // set 19's drifting spark

// Every number above.
inline std::vector<int> CodeSounds() {
  return {kGuard,        kGaugeGuard,  kParry,       kGuardBreak,      kSuperCancel, kChipGuard,
          kJuggle,       kSummonWeaponHit, kBlastHit, kSlashWhirl,     kSummonSwing, kBlast,
          kSummonStrikeHit, kSlashFlash, kSlashFlash + 1, kBladesGather, kBomb,      kOrbHit,
          kShardLanding, kOrbArmed,    kDrop,        kOrbFlash,        kSpark};
}

}  // namespace battle_sound

namespace battle_voice {

// A fighter's voices are the block of kPerSet numbers of its texture number
// (its voice set); these are offsets in that block.
constexpr int kPerSet = 200;
constexpr int kHitLevels = 5;    // hit levels 1 to 5 speak
constexpr int kGuardBase = 0;    // plus the level: a guard
constexpr int kHitBase = 5;      // plus the level: a blow taken
constexpr int kParry = 11;
constexpr int kGaugeGuard = 12;
constexpr int kDefeat = 19;      // the loser of the match

// Every offset the code plays.
inline std::vector<int> CodeOffsets() {
  std::vector<int> offsets;
  for (int level = 1; level <= kHitLevels; ++level) offsets.push_back(kGuardBase + level);
  for (int level = 1; level <= kHitLevels; ++level) offsets.push_back(kHitBase + level);
  offsets.insert(offsets.end(), {kParry, kGaugeGuard, kDefeat});
  return offsets;
}

}  // namespace battle_voice

}  // namespace vq3
