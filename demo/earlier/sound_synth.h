#pragma once
// Instruments of the earlier edition's demo sounds: short sounds made from
// noise, falling sines, ringing partials, glides and a buzzing voice through
// vowel formants, mixed and written as mono wave files.
#include <cstdint>
#include <vector>

namespace demo::earlier::synth {

struct Sound {
  int rate = 22050;
  std::vector<float> samples;  // -1 to 1 before WaveOf scales them
};

// Noise through a low-pass whose brightness (the share of each new sample
// kept, 0 to 1) moves from `from` to `to`; it starts at once and fades with
// (1 - t)^fade: dull to bright is a swing's whoosh, bright to dull a rumble.
Sound Noise(int rate, int ms, double from, double to, unsigned seed, double fade = 2.0);
// A sine falling from `fromHz` to `toHz` that dies away fast: the body of a
// thump, a thud or a boom.
Sound Drop(int rate, int ms, double fromHz, double toHz);
// Partials that ring and die away (`decay` per second, larger is shorter):
// a clink, a ring, a chime.
Sound Ring(int rate, int ms, const std::vector<double>& partials, double decay);
// A tone of `harmonics` harmonics gliding from `fromHz` to `toHz`, its pitch
// wobbling at `wobbleHz` when that is not 0: a rise, a zap, a whir.
Sound Glide(int rate, int ms, double fromHz, double toHz, int harmonics, double wobbleHz = 0.0);

// One syllable of a voice: its length, the pitch at its start and its end,
// the vowel's first two formants, its loudness and the pause after it.
struct Syllable {
  int ms;
  double fromHz;
  double toHz;
  double f1;
  double f2;
  double loud = 1.0;
  int gapMs = 0;
};
// A voice-like call: a buzzing source with a little vibrato, through the
// vowel's formants, syllable after syllable.
Sound Voice(int rate, const std::vector<Syllable>& syllables);
// Its length in milliseconds.
int VoiceMs(const std::vector<Syllable>& syllables);

// `add` mixed into `into` from `atMs` on with the gain; `into` grows as
// needed. Both at one rate.
void Mix(Sound& into, const Sound& add, double gain = 1.0, int atMs = 0);
// The sound scaled to `peak` of full scale as a mono PCM wave of 8 or 16
// bits. The peak is each caller's: it decides how many sounds can be mixed
// at once before the mix saturates.
std::vector<std::uint8_t> WaveOf(const Sound& sound, int bits, double peak);

}  // namespace demo::earlier::synth
