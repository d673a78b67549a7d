// The music of the mode screens, as plain files beside the archives that the
// music manager plays: character select's opening (10) and loop (11), the
// battle end (12), the staff roll (13), the arcade extra battle's start
// (300) and loop (301), and the battle's own (20 once, 21 looped), which
// every battle falls back to while the set has no character themes. Short
// tones stand in for the pieces.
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
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("mode_music", AddModeMusic);

}  // namespace demo::earlier
