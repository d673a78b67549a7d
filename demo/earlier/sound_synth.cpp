/*
 * Synthesises short sounds as float samples at a chosen rate. Each generator starts from Blank,
 * fills it frame by frame, and applies Attack so it begins without a click. Voice drives Resonator
 * filters with a smoothed saw wave, syllable by syllable. Mix sums one sound into another at a
 * millisecond offset, growing the target as needed. WaveOf comes last: it rescales the finished
 * sound to a peak and writes an 8- or 16-bit mono wave.
 */
#include "demo/earlier/sound_synth.h"

#include <algorithm>
#include <cmath>

#include "demo/writers/sound_writers.h"

namespace demo::earlier::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Never fewer than one frame, so zero or negative lengths still give a sample. For example, 100 ms
// at 22050 Hz gives 2205 frames.
int Frames(int rate, int ms) { return std::max(1, rate * ms / 1000); }

// Silence of the given length, which each generator fills.
Sound Blank(int rate, int ms) { return Sound{rate, std::vector<float>(static_cast<std::size_t>(Frames(rate, ms)))}; }

// A short rise at the start, so that no sound begins with a click.
double Attack(int i, int rate) { return std::min(1.0, i / (0.003 * rate)); }

// A two-pole resonator: a formant of the voice.
class Resonator {
 public:
  // The pole radius r = exp(-π·bandwidth/rate) sets how sharp the peak is, and the angle
  // 2π·hz/rate sets where it is. The gain 1 - r keeps narrow bands from swelling.
  void Tune(double hz, double bandwidth, int rate) {
    const double r = std::exp(-kTwoPi / 2.0 * bandwidth / rate);
    a1_ = 2.0 * r * std::cos(kTwoPi * hz / rate);
    a2_ = -r * r;
    gain_ = 1.0 - r;
  }
  // Each output depends on the input and the last two outputs, which are kept between calls. A
  // filter's state therefore runs on from one call to the next.
  double Step(double x) {
    const double y = gain_ * x + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double a1_ = 0, a2_ = 0, gain_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

Sound Noise(int rate, int ms, double from, double to, unsigned seed, double fade) {
  Sound s = Blank(rate, ms);
  const int n = static_cast<int>(s.samples.size());
  double low = 0.0;
  for (int i = 0; i < n; ++i) {
    // The seed is a local copy, so the same seed always gives the same noise.
    seed = seed * 1103515245u + 12345u;
    // Bits 16 to 30 give 0 to 32767, which is mapped to the range -1 up to just under 1.
    const double white = static_cast<double>((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
    const double t = static_cast<double>(i) / n;
    // This one-pole low-pass's coefficient slides from `from` to `to`: a value near 1 lets the
    // noise through, while small values dull it.
    low += (from + (to - from) * t) * (white - low);
    // With fade 0 the level stays constant, since any number to the power 0 is 1; larger fade
    // values die away faster.
    s.samples[static_cast<std::size_t>(i)] = static_cast<float>(low * Attack(i, rate) * std::pow(1.0 - t, fade));
  }
  return s;
}

Sound Drop(int rate, int ms, double fromHz, double toHz) {
  Sound s = Blank(rate, ms);
  const int n = static_cast<int>(s.samples.size());
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    // The frequency moves linearly, and phase is accumulated rather than computed afresh, so the
    // sweep has no jumps.
    phase += kTwoPi * (fromHz + (toHz - fromHz) * t) / rate;
    // The exp(-4t) decay ends near 0.018 of full level.
    s.samples[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(phase) * Attack(i, rate) * std::exp(-4.0 * t));
  }
  return s;
}

Sound Ring(int rate, int ms, const std::vector<double>& partials, double decay) {
  Sound s = Blank(rate, ms);
  const int n = static_cast<int>(s.samples.size());
  for (int i = 0; i < n; ++i) {
    const double seconds = static_cast<double>(i) / rate;
    double v = 0.0;
    for (std::size_t k = 0; k < partials.size(); ++k)
      v += std::sin(kTwoPi * partials[k] * seconds) * std::exp(-decay * (1.0 + 0.5 * static_cast<double>(k)) * seconds);
    // This ramp reaches 0 exactly at the last frame.
    const double tail = 1.0 - static_cast<double>(i) / n;  // nothing cut off at the end
    s.samples[static_cast<std::size_t>(i)] =
        static_cast<float>(v / static_cast<double>(partials.size()) * Attack(i, rate) * tail);
  }
  return s;
}

Sound Glide(int rate, int ms, double fromHz, double toHz, int harmonics, double wobbleHz) {
  Sound s = Blank(rate, ms);
  const int n = static_cast<int>(s.samples.size());
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    // The sweep is exponential. For example, 200 to 800 Hz passes 400 Hz halfway.
    double hz = fromHz * std::pow(toHz / fromHz, t);
    // The wobble swings the pitch by ±8% at wobbleHz.
    if (wobbleHz > 0.0) hz *= 1.0 + 0.08 * std::sin(kTwoPi * wobbleHz * i / rate);
    phase += kTwoPi * hz / rate;
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h)
      if (hz * h < rate / 2.0) v += std::sin(phase * h) / h;
    // The sin(πt) envelope swells from 0 and returns to 0 at the end.
    s.samples[static_cast<std::size_t>(i)] = static_cast<float>(v * Attack(i, rate) * std::sin(3.14159265 * t));
  }
  return s;
}

Sound Voice(int rate, const std::vector<Syllable>& syllables) {
  Sound s{rate, {}};
  // phase and tilt carry across syllables so the buzz runs on unbroken, while each syllable gets
  // fresh resonators.
  double phase = 0.0, tilt = 0.0;
  int at = 0;
  for (const Syllable& y : syllables) {
    Resonator f1, f2, f3;
    f1.Tune(y.f1, 90.0, rate);
    f2.Tune(y.f2, 120.0, rate);
    f3.Tune(2600.0, 200.0, rate);
    const int n = Frames(rate, y.ms);
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / n;
      // `at` counts frames from the start, gaps included, so the 5.5 Hz vibrato does not restart
      // at each syllable.
      const double vibrato = 1.0 + 0.025 * std::sin(kTwoPi * 5.5 * (at + i) / rate);
      phase += (y.fromHz + (y.toHz - y.fromHz) * t) * vibrato / rate;
      // This keeps phase in [0, 1), so the saw falls from 1 to -1 each cycle.
      phase -= std::floor(phase);
      // A falling saw, softened: the buzz of the vocal folds.
      tilt += 0.35 * ((1.0 - 2.0 * phase) - tilt);
      // Each syllable takes 20 ms to rise and 50 ms to fall, and whichever is smaller wins.
      const double envelope = std::min({1.0, i / (0.02 * rate), (n - i) / (0.05 * rate)});
      const double v = f1.Step(tilt) * 1.0 + f2.Step(tilt) * 0.6 + f3.Step(tilt) * 0.25;
      s.samples.push_back(static_cast<float>(v * envelope * y.loud));
    }
    at += n;
    // The gap after each syllable is appended as silence.
    s.samples.resize(s.samples.size() + static_cast<std::size_t>(rate * y.gapMs / 1000), 0.0f);
    at += rate * y.gapMs / 1000;
  }
  return s;
}

int VoiceMs(const std::vector<Syllable>& syllables) {
  int ms = 0;
  // This equals Voice's length apart from its per-frame rounding and its one-frame minimum.
  for (const Syllable& y : syllables) ms += y.ms + y.gapMs;
  return ms;
}

void Mix(Sound& into, const Sound& add, double gain, int atMs) {
  // The offset is converted with the target's rate. For example, 200 ms at 22050 Hz starts at
  // frame 4410.
  const std::size_t start = static_cast<std::size_t>(into.rate) * static_cast<std::size_t>(atMs) / 1000;
  // The target is grown with silence so the added sound fits entirely.
  if (into.samples.size() < start + add.samples.size()) into.samples.resize(start + add.samples.size(), 0.0f);
  for (std::size_t i = 0; i < add.samples.size(); ++i)
    into.samples[start + i] += static_cast<float>(add.samples[i] * gain);
}

std::vector<std::uint8_t> WaveOf(const Sound& sound, int bits, double peak) {
  float loudest = 0.0f;
  for (float v : sound.samples) loudest = std::max(loudest, std::fabs(v));
  // The loudest sample is scaled to exactly `peak`; for example, peak 0.9 with loudest 0.5 gives
  // scale 1.8. A silent sound gets scale 0.
  const double scale = loudest > 0.0f ? peak / loudest : 0.0;
  if (bits == 8) {
    std::vector<std::uint8_t> bytes;
    // 8-bit samples are unsigned and centred on 128.
    for (float v : sound.samples) bytes.push_back(static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * v * scale)));
    return writers::BuildWave(1, sound.rate, 8, bytes);
  }
  std::vector<std::int16_t> pcm;
  for (float v : sound.samples) pcm.push_back(static_cast<std::int16_t>(std::lround(32767.0 * v * scale)));
  return writers::BuildWave(1, sound.rate, 16, writers::PcmBytes(pcm));
}

}  // namespace demo::earlier::synth
