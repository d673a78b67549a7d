// Sound effects: 1 confirm, 2 cursor move, 3 cancel (the menus' sounds).
#include <algorithm>

#include "demo/demo_set.h"
#include "demo/sounds.h"
#include "demo/writers/sound_writers.h"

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

namespace {

void AddMenuSounds(DemoSet& set) {
  set.AddWav("wav/se_001.wav", Chime({880.0, 1320.0}, 70));
  set.AddWav("wav/se_002.wav", Chime({990.0}, 50));
  set.AddWav("wav/se_003.wav", Chime({660.0, 440.0}, 70));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("menu_sounds", AddMenuSounds);

}  // namespace demo
