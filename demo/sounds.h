#pragma once
// Sounds made for the demo data.
#include <cstdint>
#include <vector>

#include "demo/writers/sound_writers.h"

namespace demo {

// A short tone per note (Hz), each with a soft start and a falling end, as a
// 22,050 Hz mono 16-bit wave file.
std::vector<std::uint8_t> Chime(const std::vector<double>& notes, int msPerNote);

// The fighters of the demo data (fighters.cpp, fighters_classes.cpp).
constexpr int kDemoFighters[] = {0, 1, 3, 4, 5};
// The sounds and voices the demo fighters' own data name (their scripts and
// attacks): a swing, a hit by the attack's level (levels 1 to 3), and in each
// fighter's voice block a shout with an attack, a call at the round's start
// and one getting up for the next round.
constexpr int kSwingSound = 40;
constexpr int kHitSoundBase = 30;
constexpr int kHitSoundLevels = 3;
constexpr int kAttackVoice = 20;
constexpr int kIntroVoice = 21;
constexpr int kRoundVoice = 22;
// Every voice offset a demo fighter has: the battle's own and the scripts'.
std::vector<int> VoiceOffsets();
// Every voice lasts this many frames (its value in the voice table).
constexpr std::uint16_t kVoiceFrames = 18;
// The voice table of "dat/system.dat": every voice the battle plays for a
// demo fighter, with its length.
std::vector<writers::SystemDatEntry> VoiceTable();

}  // namespace demo
