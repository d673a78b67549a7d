// The music of the mode screens, as plain files beside the archives that the
// music manager plays: character select's opening (10) and loop (11), the
// battle end (12), the staff roll (13), the arcade extra battle's start
// (300) and loop (301), and each character's battle theme: character n's
// opening 10n + 20 and loop 10n + 21 (character 0's, 20 and 21, is also what
// a battle falls back to). Every choice of character select's music row
// names one of these themes. Short tones stand in for the pieces.
#include <cmath>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"

namespace demo::earlier {

namespace {

void AddModeMusic(DemoSet& set) {
  const struct {
    int track;
    double hz;
    int ms;
  } tracks[] = {{10, 392.0, 1500}, {11, 349.0, 3000}, {12, 294.0, 2000}, {13, 440.0, 4000}, {300, 220.0, 1500},
                {301, 247.0, 3000}, {20, 330.0, 1500}, {21, 262.0, 3000}};
  for (const auto& t : tracks) set.AddPlain(NumberedName("wav/bgm_%03d.wav", t.track), ToneWave(t.hz, t.ms));
  // The other characters' themes, a semitone apart and short, to keep the
  // set small.
  for (int c = 1; c < kScreenFighters; ++c) {
    const double hz = 262.0 * std::pow(2.0, c / 12.0);
    set.AddPlain(NumberedName("wav/bgm_%03d.wav", 10 * c + 20), ToneWave(hz * 1.25, 500));
    set.AddPlain(NumberedName("wav/bgm_%03d.wav", 10 * c + 21), ToneWave(hz, 1500));
  }
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("mode_music", AddModeMusic);

}  // namespace demo::earlier
