#pragma once
// The earlier edition's demo sounds: the sound effect numbers and voice
// offsets the demo fighters' own data names (beside those the game's code
// plays, virelquand/battle/system/battle_sounds.h), every voice of the set
// with the length "dat/system.dat" lists for it, and the staff roll's
// section of that file.
#include <cstdint>
#include <vector>

namespace demo::earlier {

// Sound effects the fighters' scripts and attacks name.
constexpr int kPunchSwingSound = 30;
constexpr int kKickSwingSound = 31;
constexpr int kPunchHitSound = 27;  // also a summoned weapon's blast
constexpr int kKickHitSound = 28;   // also a burst of set 21

// Voice offsets the fighters' scripts use in their voice sets.
constexpr int kAttackVoice = 20;    // a shout with a blow, now and then
constexpr int kIntroVoice = 21;     // the entrance
constexpr int kRoundVoice = 22;     // called with the round's banner
constexpr int kKnockOutVoice = 23;  // going down for good

// Every voice offset a fighter has: the code's and the scripts'.
std::vector<int> VoiceOffsets();
// The number of a character's voice (its voice set is its texture number).
int VoiceNumber(int character, int offset);

struct DemoVoice {
  std::uint16_t number;  // "wav/vo%04d.wav"
  std::uint16_t frames;  // its length in battle steps
};
// Every voice of every character of the cast.
std::vector<DemoVoice> DemoVoices();

// The bytes of the staff-roll section that follow the voice table
// (staff_roll.cpp).
std::vector<std::uint8_t> StaffRollSection();

}  // namespace demo::earlier
