// Sound effects 1 (confirm), 2 (cursor), 3 (back) and a few more, the demo
// voices, and two music tracks ("wav/bgm_%03d.wav", plain files beside the
// archives that the music manager plays as segments).
#include <cstdio>
#include <string>
#include <utility>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/fighter_kit.h"
#include "demo/earlier/sounds.h"

namespace demo::earlier {

namespace {

std::string Name(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

void AddSounds(DemoSet& set) {
  const double notes[] = {880.0, 660.0, 440.0, 520.0, 300.0};
  for (int n = 1; n <= 5; ++n) set.AddToArchive(kWav, Name("wav/se_%03d.wav", n), ToneWave(notes[n - 1], 80));
  for (const DemoVoice& v : DemoVoices())
    set.AddToArchive(kWav, Name("wav/vo%04d.wav", v.number), ToneWave(200.0 + v.number % 100, v.frames * 16));
  for (int track : {1, 2}) set.AddPlain(Name("wav/bgm_%03d.wav", track), ToneWave(track == 1 ? 262.0 : 330.0, 2000));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("sounds", AddSounds);

std::vector<DemoVoice> DemoVoices() {
  std::vector<DemoVoice> voices = {{1, 30}, {2, 24}, {101, 40}, {102, 18}};
  // Fighters 2 and 3 speak where the battle calls on a plain fighter's
  // voice set (200 per texture number): a blow guarded (hit level 1 or 2),
  // taken (level + 5), parried (11), guarded with the gauge (12), and the
  // knock-out (19).
  for (int c : {2, 3}) {
    const int base = FighterTextureNumber(c) * 200;
    for (const auto& [offset, frames] : {std::pair{1, 12}, {2, 14}, {6, 16}, {7, 20}, {11, 12}, {12, 14}, {19, 40}})
      voices.push_back({static_cast<std::uint16_t>(base + offset), static_cast<std::uint16_t>(frames)});
  }
  return voices;
}

}  // namespace demo::earlier

