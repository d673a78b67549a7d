// Sound effects: 1 confirm, 2 cursor move, 3 cancel (the menus' sounds), the
// battle's own sounds (guards, clashes, landings, counters), and the voices
// the battle plays for every demo fighter, with their lengths in the voice
// table of "dat/system.dat".
#include <algorithm>
#include <cstdio>
#include <string>

#include "demo/demo_set.h"
#include "demo/sounds.h"
#include "demo/writers/sound_writers.h"
#include "virelquand4/battle/character/battle_sounds.h"
#include "virelquand4/game/system/manage_sound.h"

using namespace vq4;

namespace demo {

std::vector<std::uint8_t> Chime(const std::vector<double>& notes, int msPerNote) {
  constexpr int kRate = 22050;
  std::vector<std::int16_t> all;
  for (double hz : notes) {
    const int frames = kRate * msPerNote / 1000;
    std::vector<std::int16_t> tone = writers::ToneSamples(1, kRate, frames, hz, 0.4);
    for (int i = 0; i < frames; ++i) {
      const double attack = std::min(1.0, i / (0.005 * kRate));
      const double decay = 1.0 - static_cast<double>(i) / frames;
      tone[i] = static_cast<std::int16_t>(tone[i] * attack * decay);
    }
    all.insert(all.end(), tone.begin(), tone.end());
  }
  return writers::BuildWave(1, kRate, 16, writers::PcmBytes(all));
}

std::vector<int> VoiceOffsets() {
  std::vector<int> offsets = battle_voice::CodeOffsets();
  offsets.insert(offsets.end(), {kAttackVoice, kIntroVoice, kRoundVoice});
  return offsets;
}

std::vector<writers::SystemDatEntry> VoiceTable() {
  std::vector<writers::SystemDatEntry> table;
  for (int c : kDemoFighters)
    for (int offset : VoiceOffsets())
      table.push_back({static_cast<std::uint16_t>(battle_voice::kPerCharacter * c + offset), kVoiceFrames});
  return table;
}

namespace {

std::string Name(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// A short falling call, pitched by the fighter and the voice.
std::vector<std::uint8_t> Call(int character, int offset) {
  const double base = 180.0 + 35.0 * character + 6.0 * (offset % 7);
  return Chime({base * 1.5, base * 1.25, base}, kVoiceFrames * 1000 / 60 / 3);
}

void AddMenuSounds(DemoSet& set) {
  set.AddWav("wav/se_001.wav", Chime({880.0, 1320.0}, 70));
  set.AddWav("wav/se_002.wav", Chime({990.0}, 50));
  set.AddWav("wav/se_003.wav", Chime({660.0, 440.0}, 70));
}

// A noise burst that fades: a swing's whoosh (rising filter) or a hit's
// thump (short, lower the higher the level).
std::vector<std::uint8_t> Burst(int ms, double start, double end, unsigned seed) {
  constexpr int kRate = 22050;
  const int frames = kRate * ms / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
  double low = 0.0;
  for (int i = 0; i < frames; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double noise = static_cast<double>((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
    const double t = static_cast<double>(i) / frames;
    const double cut = start + (end - start) * t;  // share of the new sample kept
    low += cut * (noise - low);
    const double envelope = std::min(1.0, i / (0.004 * kRate)) * (1.0 - t) * (1.0 - t);
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(low * envelope * 20000.0);
  }
  return writers::BuildWave(1, kRate, 16, writers::PcmBytes(samples));
}

// The battle's own sounds: low thuds and rings, one pitch apiece; and the
// sounds the fighters' data name.
void AddBattleSounds(DemoSet& set) {
  for (int n : battle_sound::CodeSounds()) {
    const double hz = 110.0 + 9.0 * (n % 40);
    set.AddWav(Name(CManageSound::kSeFormat, n), Chime({hz * 2.0, hz}, 60));
  }
  set.AddWav(Name(CManageSound::kSeFormat, kSwingSound), Burst(160, 0.05, 0.6, 7u));
  for (int level = 1; level <= kHitSoundLevels; ++level)
    set.AddWav(Name(CManageSound::kSeFormat, kHitSoundBase + level), Burst(90 + 30 * level, 0.5 / level, 0.02, 11u * level));
}

void AddVoices(DemoSet& set) {
  for (int c : kDemoFighters)
    for (int offset : VoiceOffsets())
      set.AddWav(Name(CManageSound::kVoiceFormat, battle_voice::kPerCharacter * c + offset), Call(c, offset));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("menu_sounds", AddMenuSounds);
VQ_DEMO_CONTRIBUTOR("battle_sounds", AddBattleSounds);
VQ_DEMO_CONTRIBUTOR("voices", AddVoices);

}  // namespace demo
