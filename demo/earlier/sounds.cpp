// The earlier edition's demo sounds. Sound effects (22,050 Hz, 16 bit): the
// menus' 1 (confirm), 2 (cursor), 3 (back) and the story's 4 and 5, then
// every number the battle's code plays and the fighters' data names, each
// made for what it stands for: clinks for guards, a ring for a parry, thumps
// for hits, whooshes for swings, booms for blasts, zaps and chimes for the
// orbs. Voices (11,025 Hz, 8 bit): every voice a fighter of the cast speaks,
// buzzing calls through vowels at the fighter's own pitch: grunts for guards,
// cries for blows by their level, shouts, the entrance, the round call, the
// knock-out and the loser's long cry. And two music tracks
// ("wav/bgm_%03d.wav", plain files beside the archives).
#include "demo/earlier/sounds.h"

#include <cstdio>
#include <string>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/fighter_kit.h"
#include "demo/earlier/screen_art.h"
#include "demo/earlier/sound_synth.h"
#include "virelquand/battle/system/battle_sounds.h"

namespace demo::earlier {

namespace {

using synth::Sound;
using synth::Syllable;
namespace se = vq3::battle_sound;
namespace vo = vq3::battle_voice;

constexpr int kEffectRate = 22050;
constexpr int kVoiceRate = 11025;

// The peaks the sounds are written at, so that several at once stay below
// full scale. The game adds sound effects to the sound bank at -5 dB (a gain
// of 0.562) and voices at -2 dB (0.794) whatever the settings (they only
// switch sound on and off). A blow often sounds a swing, a hit and a spark
// with the fighter's cry, and the bank's mix is clamped to 16 bits:
//   three effects and a voice  3 x 0.30 x 0.562 + 0.40 x 0.794 = 0.51 + 0.32 = 0.82
//   four effects and a voice   4 x 0.30 x 0.562 + 0.32                       = 0.99
//   two effects, two voices    2 x 0.30 x 0.562 + 2 x 0.32                   = 0.97
// The story plays every sound at its own volume: -6.12 dB at its default of
// 70, lower than the above; at its top, 100 (-0.12 dB), two effects and a
// voice still fit (0.99). The music plays through a device of its own.
// The menus' tones are at 0.30 too (ToneWave).
constexpr double kEffectPeak = 0.30;
// Voices stay 8 bit: at 0.40 a voice spans 51 steps each way, its level
// some 37 dB over the rounding's noise, still a clean buzz for an
// 11,025 Hz call (0.85 gave it 6.5 dB more and no room to mix).
constexpr double kVoicePeak = 0.40;

std::string Name(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

Sound Layered(std::initializer_list<std::pair<Sound, double>> layers) {
  Sound out{kEffectRate, {}};
  for (const auto& [sound, gain] : layers) synth::Mix(out, sound, gain);
  return out;
}

// Each sound effect the battle plays, by what it stands for.
Sound EffectSound(int n) {
  constexpr int r = kEffectRate;
  switch (n) {
    case se::kGuard:  // a clink
      return Layered({{synth::Ring(r, 180, {1850, 2870, 4120}, 18), 1.0}, {synth::Noise(r, 25, 0.9, 0.9, 3u), 0.5}});
    case se::kGaugeGuard:  // a clink with a shimmer rising over it
      return Layered({{synth::Ring(r, 260, {1200, 1800, 2400}, 10), 1.0}, {synth::Glide(r, 260, 600, 1400, 3), 0.4}});
    case se::kParry:  // a bright ring
      return synth::Ring(r, 380, {2637, 3951, 5274, 6600}, 7);
    case se::kGuardBreak:  // a crash: noise, a thud and shards
      return Layered({{synth::Noise(r, 320, 0.9, 0.1, 5u), 0.8},
                      {synth::Drop(r, 320, 120, 50), 1.0},
                      {synth::Ring(r, 260, {2200, 3300, 5100}, 14), 0.5}});
    case se::kSuperCancel:  // a rush upwards
      return Layered({{synth::Glide(r, 360, 200, 1600, 4), 1.0}, {synth::Noise(r, 360, 0.05, 0.6, 9u, 1.0), 0.5}});
    case se::kChipGuard:  // a clink over a soft thud
      return Layered({{synth::Ring(r, 150, {1600, 2500}, 20), 1.0}, {synth::Drop(r, 150, 180, 90), 0.8}});
    case se::kJuggle:  // a hit that rings on
      return Layered({{synth::Drop(r, 220, 180, 70), 1.0}, {synth::Ring(r, 300, {1500, 2250}, 9), 0.5}});
    case se::kSummonWeaponHit:  // a thump (the demo's punch hits too)
      return Layered({{synth::Drop(r, 250, 160, 60), 1.0}, {synth::Noise(r, 70, 0.8, 0.1, 11u), 0.6}});
    case se::kBlastHit:  // a heavier thump (the demo's kick hits too)
      return Layered({{synth::Drop(r, 300, 120, 45), 1.0}, {synth::Noise(r, 100, 0.7, 0.05, 13u), 0.7}});
    case se::kSlashWhirl:  // a whirling whoosh
      return Layered(
          {{synth::Noise(r, 280, 0.05, 0.7, 17u, 1.0), 1.0}, {synth::Glide(r, 280, 700, 1300, 2, 12), 0.25}});
    case se::kSummonSwing:  // a deep whoosh
      return synth::Noise(r, 320, 0.02, 0.25, 19u, 1.0);
    case se::kBlast:  // a boom
      return Layered({{synth::Noise(r, 450, 0.6, 0.02, 23u), 1.0}, {synth::Drop(r, 450, 90, 35), 0.9}});
    case se::kSummonStrikeHit:  // a crack
      return Layered({{synth::Noise(r, 60, 0.95, 0.6, 29u), 0.9}, {synth::Drop(r, 170, 220, 80), 1.0}});
    case se::kSlashFlash:  // a bright swish
      return synth::Noise(r, 150, 0.3, 0.9, 31u, 1.0);
    case se::kSlashFlash + 1:  // another
      return synth::Noise(r, 170, 0.4, 0.95, 37u, 1.5);
    case se::kBladesGather:  // a whir
      return synth::Glide(r, 320, 400, 900, 3, 30);
    case se::kBomb:  // a big boom
      return Layered({{synth::Noise(r, 700, 0.7, 0.01, 41u), 1.0}, {synth::Drop(r, 700, 70, 28), 1.0}});
    case se::kOrbHit:  // a falling zap
      return Layered({{synth::Glide(r, 190, 1800, 400, 2), 1.0}, {synth::Noise(r, 30, 0.9, 0.9, 43u), 0.4}});
    case se::kShardLanding:  // a crystal clink on a thud
      return Layered({{synth::Ring(r, 200, {3100, 4700}, 15), 1.0}, {synth::Drop(r, 140, 150, 70), 0.7}});
    case se::kOrbArmed:  // a rising zap
      return synth::Glide(r, 230, 300, 1200, 3);
    case se::kDrop:  // a heavy thud
      return Layered({{synth::Drop(r, 320, 110, 40), 1.0}, {synth::Noise(r, 110, 0.3, 0.02, 47u), 0.6}});
    case se::kOrbFlash:  // a chime
      return synth::Ring(r, 420, {1320, 1980, 2640}, 5);
    case se::kSpark:  // a crackle
      return synth::Noise(r, 140, 0.95, 0.95, 53u, 3.0);
    case kPunchSwingSound:  // a swing's whoosh
      return synth::Noise(r, 180, 0.03, 0.5, 59u, 1.0);
    case kKickSwingSound:  // a heavier one
      return synth::Noise(r, 240, 0.02, 0.3, 61u, 1.0);
    default:
      return Sound{r, {}};
  }
}

std::vector<int> EffectNumbers() {
  std::vector<int> numbers = se::CodeSounds();
  numbers.insert(numbers.end(), {kPunchSwingSound, kKickSwingSound});
  return numbers;
}

// The pitch a character speaks at, and how bright its vowels are.
double Pitch(int character) {
  static const double kPitch[kScreenFighters] = {150, 120, 95, 240, 175, 130, 260, 200, 110, 145, 280, 165, 225};
  return kPitch[character];
}

// Vowels by their first two formants, brightened for the higher voices.
struct Vowel {
  double f1, f2;
};
constexpr Vowel kA{750, 1200}, kE{480, 1850}, kI{300, 2250}, kO{500, 860}, kU{350, 800};

// A character's voice of an offset, syllable by syllable.
std::vector<Syllable> VoiceShape(int character, int offset) {
  const double p = Pitch(character);
  const double b = p > 200 ? 1.12 : 1.0;
  const auto s = [&](int ms, double from, double to, Vowel v, double loud = 1.0, int gap = 0) {
    return Syllable{ms, p * from, p * to, v.f1 * b, v.f2 * b, loud, gap};
  };
  if (offset > vo::kGuardBase && offset <= vo::kGuardBase + vo::kHitLevels) {  // a grunt
    const int level = offset - vo::kGuardBase;
    return {s(120 + 20 * level, 1.1, 0.95, kU, 0.7 + 0.06 * level)};
  }
  if (offset > vo::kHitBase && offset <= vo::kHitBase + vo::kHitLevels) {  // a cry, longer the harder the blow
    const int level = offset - vo::kHitBase;
    return {s(180 + 40 * level, 1.3 + 0.05 * level, 0.8, kA, 0.8 + 0.04 * level)};
  }
  switch (offset) {
    case vo::kParry:  // "ha!"
      return {s(170, 1.1, 1.4, kA)};
    case vo::kGaugeGuard:  // "hn!"
      return {s(220, 1.0, 1.2, kE, 0.8)};
    case vo::kDefeat:  // a long falling cry
      return {s(880, 1.4, 0.6, kA), s(120, 0.6, 0.5, kO, 0.5)};
    case kAttackVoice:  // "hya!"
      return {s(70, 1.3, 1.35, kI, 0.8), s(190, 1.5, 1.1, kA)};
    case kIntroVoice:  // "yosh, iku-zo"
      return {s(180, 1.2, 1.3, kO, 1.0, 90), s(150, 1.3, 1.3, kI), s(260, 1.4, 1.0, kO)};
    case kRoundVoice:  // a call rising then falling
      return {s(300, 1.0, 1.5, kA, 1.0, 20), s(320, 1.5, 1.2, kE)};
    case kKnockOutVoice:  // "kay-oh"
      return {s(220, 1.5, 1.4, kE, 1.0, 30), s(460, 1.3, 0.7, kO)};
    default:
      return {};
  }
}

void AddSounds(DemoSet& set) {
  const double notes[] = {880.0, 660.0, 440.0, 520.0, 300.0};
  for (int n = 1; n <= 5; ++n) set.AddToArchive(kWav, Name("wav/se_%03d.wav", n), ToneWave(notes[n - 1], 80));
  for (int n : EffectNumbers()) {
    const Sound sound = EffectSound(n);
    if (sound.samples.empty()) {
      set.Fail("no sound made for sound effect " + std::to_string(n));
      continue;
    }
    set.AddToArchive(kWav, Name("wav/se_%03d.wav", n), synth::WaveOf(sound, 16, kEffectPeak));
  }
  for (int c = 0; c < kScreenFighters; ++c)
    for (int offset : VoiceOffsets())
      set.AddToArchive(kWav, Name("wav/vo%04d.wav", VoiceNumber(c, offset)),
                       synth::WaveOf(synth::Voice(kVoiceRate, VoiceShape(c, offset)), 8, kVoicePeak));
  for (int track : {1, 2}) set.AddPlain(Name("wav/bgm_%03d.wav", track), ToneWave(track == 1 ? 262.0 : 330.0, 2000));
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("sounds", AddSounds);

std::vector<int> VoiceOffsets() {
  std::vector<int> offsets = vo::CodeOffsets();
  offsets.insert(offsets.end(), {kAttackVoice, kIntroVoice, kRoundVoice, kKnockOutVoice});
  return offsets;
}

int VoiceNumber(int character, int offset) { return FighterTextureNumber(character) * vo::kPerSet + offset; }

std::vector<DemoVoice> DemoVoices() {
  std::vector<DemoVoice> voices;
  for (int c = 0; c < kScreenFighters; ++c)
    for (int offset : VoiceOffsets()) {
      // Its length in battle steps, rounded up: the wait before the next voice.
      const int ms = synth::VoiceMs(VoiceShape(c, offset));
      voices.push_back({static_cast<std::uint16_t>(VoiceNumber(c, offset)),
                        static_cast<std::uint16_t>((ms * 60 + 999) / 1000)});
    }
  return voices;
}

}  // namespace demo::earlier
