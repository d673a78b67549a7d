// The music beside the archives ("bgm/bgm_%03d.ogg"): one piece in two
// arrangements, calm for the menus (10) and driving for the battles (20, the
// piece every battle falls back to, and each fighter's own at its tempo), and
// a short closing phrase for the battle end (12). Made by a small synthesiser, looping cleanly: each lasts a
// whole number of bars.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "demo/demo_set.h"
#include "demo/sounds.h"
#include "demo/writers/sound_writers.h"
#include "virelquand4/game/system/manage_sound.h"

using namespace vq4;

namespace demo {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Arrangement {
  double bpm;
  int bars;
  double drive;  // 0 calm, 1 driving: drums and a busier arpeggio
};

// The progression, a chord a bar: A minor, F, C, G (root notes, minor/major third).
const int kRoots[4] = {57, 53, 48, 55};
const bool kMinor[4] = {true, false, false, false};

std::vector<std::int16_t> Render(const Arrangement& a) {
  const double beat = 60.0 / a.bpm;
  const int frames = static_cast<int>(std::lround(a.bars * 4 * beat * kRate));
  std::vector<double> mix(frames, 0.0);
  std::uint32_t noise = 12345u;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double beats = t / beat;
    const int bar = static_cast<int>(beats / 4) % 4;
    const double inBeat = beats - std::floor(beats);
    const int root = kRoots[bar];
    const int third = root + (kMinor[bar] ? 3 : 4);
    const int fifth = root + 7;
    // Pad: the chord, soft.
    double pad = 0;
    for (int n : {root + 12, third + 12, fifth + 12})
      pad += std::sin(2 * kPi * Midi(n) * t) + 0.3 * std::sin(4 * kPi * Midi(n) * t);
    mix[i] += 0.07 * pad;
    // Bass on every beat (every half beat when driving).
    const double step = a.drive > 0.5 ? 0.5 : 1.0;
    const double inStep = std::fmod(beats, step) / step;
    mix[i] += 0.25 * std::sin(2 * kPi * Midi(root - 12) * t) * std::exp(-3.0 * inStep);
    // Arpeggio over the chord.
    const int arpNotes[4] = {root + 12, third + 12, fifth + 12, root + 24};
    const double arpRate = a.drive > 0.5 ? 4.0 : 2.0;
    const int arpIndex = static_cast<int>(beats * arpRate) % 4;
    const double inArp = beats * arpRate - std::floor(beats * arpRate);
    const double f = Midi(arpNotes[arpIndex] + 12);
    mix[i] += 0.12 * (std::sin(2 * kPi * f * t) + 0.25 * std::sin(6 * kPi * f * t)) * std::exp(-6.0 * inArp);
    if (a.drive > 0.5) {
      // Kick on the beat, a noise snare on beats 2 and 4.
      mix[i] += 0.35 * std::sin(2 * kPi * (50 + 80 * std::exp(-30 * inBeat * beat)) * t) * std::exp(-12.0 * inBeat);
      noise = noise * 1664525u + 1013904223u;
      const double white = static_cast<double>(noise >> 8) / (1u << 24) * 2.0 - 1.0;
      const int beatInBar = static_cast<int>(beats) % 4;
      if (beatInBar == 1 || beatInBar == 3) mix[i] += 0.15 * white * std::exp(-18.0 * inBeat);
    }
  }
  std::vector<std::int16_t> samples(frames);
  for (int i = 0; i < frames; ++i) samples[i] = static_cast<std::int16_t>(std::lround(std::tanh(mix[i]) * 26000.0));
  return samples;
}

// A rising phrase on the tonic that rings out.
std::vector<std::int16_t> ClosingPhrase() {
  const int notes[4] = {57, 60, 64, 69};
  const double noteLength = 0.25;
  const int frames = static_cast<int>(3.0 * kRate);
  std::vector<std::int16_t> samples(frames);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 0; k < 4; ++k) {
      const double start = k * noteLength;
      if (t < start) continue;
      const double f = Midi(notes[k] + 12);
      v += 0.2 * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)) *
           std::exp(-(t - start) * (k == 3 ? 1.2 : 4.0));
    }
    samples[i] = static_cast<std::int16_t>(std::lround(std::tanh(v) * 26000.0));
  }
  return samples;
}

void AddMusic(DemoSet& set) {
  set.AddPlain("bgm/bgm_010.ogg", writers::BuildOggVorbis(1, kRate, Render({96.0, 4, 0.0}), 0.3f));
  set.AddPlain("bgm/bgm_020.ogg", writers::BuildOggVorbis(1, kRate, Render({140.0, 8, 1.0}), 0.3f));
  set.AddPlain("bgm/bgm_012.ogg", writers::BuildOggVorbis(1, kRate, ClosingPhrase(), 0.3f));
  // Each fighter's own battle piece: the driving arrangement at its own tempo
  // (track 20, the fallback, is character 0's).
  for (int c : kDemoFighters) {
    const int track = CManageSound::BattleTrack(c);
    if (track == CManageSound::kBattleFallbackTrack) continue;
    char path[32];
    std::snprintf(path, sizeof path, CManageSound::kBgmFormat, track);
    set.AddPlain(path, writers::BuildOggVorbis(1, kRate, Render({144.0 + 4.0 * c, 4, 1.0}), 0.3f));
  }
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("music", AddMusic);

}  // namespace demo
