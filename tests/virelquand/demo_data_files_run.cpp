// The earlier edition's demo data set is complete: every character number
// of the cast is a fighter, and every file name the game builds from its own
// formats and tables (each fighter's mesh, weapons and colour textures, every
// character's pictures, win messages and battle theme, the stages and their
// meshes, the pictures of every mode and of the battle, the textures the
// battle start keeps, the music the modes play, the system and story files)
// is in the set, painted for its use (none only a stand-in, and the kept
// pictures no drawing code names are the skins of the meshes that draw
// them); so is every sound effect and voice the game asks for by number (the
// menus', the battle's and its attacks', the story's, every fighter's voices
// and what the fighters' scripts and attacks name), each a sound of its own
// that is heard and quiet enough that several mix below full scale, and
// every voice has its length; a battle is heard at its
// blows, its round calls and its knock-outs; a battle of every fighter on
// every stage sets up, fights a few steps and draws with nothing logged; no
// name is in two of the archives the game opens; the options page's value
// cells read the values they stand for; and the plain fighters each walk and
// kick their own way. (The effects' textures and meshes: the effect tests run
// every built effect number on the demo data.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo/earlier/earlier_set.h"
#include "demo/writers/byte_io.h"
#include "demo/earlier/sounds.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"
#include "tests/support/vq3_battle_runner.h"
#include "virelquand/battle/attack/core/attack_script.h"
#include "virelquand/battle/character/action_opcodes.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/character/character_data.h"
#include "virelquand/battle/field/manage_field.h"
#include "virelquand/battle/system/battle_sounds.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/engine/mesh/d3d_bone_model.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/modes/rules/battle_ready_tables.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "virelquand/game/modes/rules/title_layout.h"
#include "virelquand/game/story/files/story_data.h"
#include "virelquand/game/system/fighter_data.h"
#include "virelquand/game/system/record_file.h"
#include "common/fieldfile/field_data.h"
#include "common/image/texture_pixels.h"
#include "common/sound/dsound_device.h"
#include "common/sound/sound_bank.h"
#include "common/sound/sound_buffer.h"
#include "common/sound/wave_reader.h"
#include "platform/dsound/dsound.h"
#include "tests/support/sound_mix.h"
#include "virelquand/engine/sound/manage_music.h"

using namespace vq3;

namespace {

constexpr int kStages = 9;  // BattleInfo word 89: stages 0 to 8
constexpr int kColours = 4;  // colour indices 0 to 3 (the fourth once unlocked)

std::string Format(const char* format, int a, int b = 0) {
  char name[96];
  std::snprintf(name, sizeof name, format, a, b);
  return name;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A picture of the set as ARGB texels, row by row; false when the set has
// no such palette picture.
bool ReadPicture(const char* name, std::vector<std::uint32_t>* argb, int* width, int* height) {
  ExtFileData file;
  vq::BmtHeader header;
  if (!file.Load(name) || !file.HasMagic("BMT_") || !vq::ReadBmtHeader(file.data, file.size, header)) return false;
  *width = static_cast<int>(header.width);
  *height = static_cast<int>(header.height);
  argb->assign(static_cast<std::size_t>(*width) * *height, 0);
  vq::ConvertBmt(file.data, header, vq::ReadBmtPalette(file.data, header), 32, 0, false,
                 reinterpret_cast<BYTE*>(argb->data()), *width * 4);
  return true;
}

// The files the builder filled with a stand-in, as it lists them ("<archive>
// <name>" a line): name, archive.
std::map<std::string, std::string> StandInsOfTheSet() {
  std::map<std::string, std::string> standIns;
  std::ifstream list(VQ3_DEMO_STAND_INS);
  std::string archive, name;
  while (list >> archive >> name) standIns.emplace(name, archive);
  return standIns;
}

// What the game draws: pictures and meshes.
bool Drawn(const std::string& name) {
  const std::string lower = Lower(name);
  for (const char* kind : {".bmt", ".bma", ".nmd", ".bmd"})
    if (lower.ends_with(kind)) return true;
  return false;
}

// The names of an archive's index, or an empty list with *error set when
// the index runs past the file.
std::vector<std::string> IndexNames(const std::string& path, std::string* error) {
  const writers::ByteVector bytes = writers::ReadBytes(path);
  std::vector<std::string> names;
  if (bytes.size() < 8) {
    *error = path + ": no index";
    return {};
  }
  const auto word = [&](std::size_t at) { return static_cast<std::uint32_t>(writers::ReadI32(bytes, at)); };
  std::size_t at = 8;
  for (std::uint32_t i = 0, count = word(4); i < count; ++i) {
    const std::uint32_t length = at + 4 <= bytes.size() ? word(at) : 0;  // with the terminating zero
    if (length == 0 || at + 12 + length > bytes.size()) {
      *error = path + ": index entry " + std::to_string(i) + " runs past the file";
      return {};
    }
    names.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), length - 1);
    at += 12 + length;
  }
  return names;
}

// The written part of a box of a picture: which texels are not empty, cut
// to the smallest rectangle that holds them all.
struct Writing {
  int width = 0, height = 0;
  std::vector<bool> set;
  bool operator==(const Writing&) const = default;
};

Writing WritingIn(const std::vector<std::uint32_t>& argb, int sheetWidth, int x0, int y0, int x1, int y1) {
  int left = x1, top = y1, right = x0, bottom = y0;
  const auto written = [&](int x, int y) { return (argb[static_cast<std::size_t>(y) * sheetWidth + x] >> 24) != 0; };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (written(x, y)) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  Writing w;
  if (right <= left) return w;
  w.width = right - left;
  w.height = bottom - top;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) w.set.push_back(written(x, y));
  return w;
}

// Sound effects ('s') and voices ('v') by number.
using SoundNumbers = std::set<std::pair<int, char>>;

// A script's words as the interpreter reads them, from one place on.
class ScriptWords final : public ScriptWordSource {
 public:
  ScriptWords(const std::vector<std::int16_t>& words, std::size_t at) : words_(words), at_(at) {}
  int Read() override { return at_ < words_.size() ? words_[at_++] : 0; }
  std::size_t at() const { return at_; }

 private:
  const std::vector<std::int16_t>& words_;
  std::size_t at_;
};

// The sounds a script names, read as the interpreter reads its opcodes (an
// attack's operands by the game's own readers): opcode 70's sound, the
// voices of 75 and 76, and the hit sound of the attacks 110, 116, 120 and
// 121 add and of the parameters 150 sets. Zero names none.
SoundNumbers ScriptSounds(const std::vector<std::int16_t>& script) {
  SoundNumbers out;
  for (std::size_t at = 0; at < script.size();) {
    const int opcode = script[at++];
    const ActionOpcode* row = FindActionOpcode(opcode);
    if (!row) continue;  // read and ignored
    if (row->operands == kVariableOperands) {
      ScriptWords words(script, at);
      if (IsAttackAddOpcode(opcode))
        out.insert({ReadAttackAdd(opcode, words, 0).params.hitSound, 's'});
      else if (opcode == 150)
        out.insert({ReadSetParams(words, 0).hitSound, 's'});
      else
        ADD_FAILURE() << "opcode " << opcode << ": how far its operands go is not known here";
      at = words.at();
      continue;
    }
    if (at + static_cast<std::size_t>(row->operands) > script.size()) break;
    const std::int16_t* w = script.data() + at;
    if (opcode == 70) out.insert({w[0], 's'});
    if (opcode == 75) out.insert({w[0], 'v'});
    if (opcode == 76) out.insert({w[1], 'v'});
    at += static_cast<std::size_t>(row->operands);
  }
  out.erase({0, 's'});
  out.erase({0, 'v'});
  return out;
}

// The sounds the story's scenarios play (opcode 601 after the marker word).
SoundNumbers StorySounds() {
  SoundNumbers out;
  for (int n = 0; n < kNovelScenarioCount; ++n) {
    char name[32];
    NovelScenarioFileName(n, name);
    ExtFileData file;
    NovelScenario scenario;
    if (!g_pExtFile->Exists(name) || !file.Load(name) ||
        ReadNovelScenario(file.data, file.size, scenario) != NovelFileCheck::kRead)
      continue;
    const std::vector<WORD>& w = scenario.words;
    for (std::size_t i = 0; i + 2 < w.size(); ++i)
      if (w[i] == kNovelMarker && w[i + 1] == 601) out.insert({static_cast<std::int16_t>(w[i + 2]), 's'});
  }
  return out;
}

// The characters whose fighter data the set holds.
std::vector<int> Fighters() {
  std::vector<int> out;
  for (int c = 0; c < kCharacterCount; ++c)
    if (HasFighterData(c)) out.push_back(c);
  return out;
}

class Vq3DemoDataFilesTest : public testing::Test {
 protected:
  // A name the game asks the archive reader for, and why.
  void Archive(const std::string& name, const std::string& why) { archived_.insert({name, why}); }
  // A picture stem the modes finish with ".bmt", or ".bma" where there is no ".bmt".
  void Picture(const std::string& stem, const std::string& why) { pictures_.insert({stem, why}); }
  // A plain file beside the archives.
  void Disk(const std::string& path, const std::string& why) { disk_.insert({path, why}); }

  void CollectNames() {
    Archive("dat/random.dat", "random table");
    Archive("dat/system.dat", "voice lengths and staff roll");
    Archive(CManageField::kFileName, "stages");
    // Pictures of the modes and of the battle.
    for (const char* name : {sheets::kTitleAtlas, sheets::kSelectItems, sheets::kCursorFrames, sheets::kStageList,
                             sheets::kMusicList, sheets::kContinueSheet, sheets::kWindowSheet, sheets::kNameList,
                             sheets::kGameTypeLabels, sheets::kRecordItems, sheets::kStaffRollPicture,
                             sheets::kFieldBackground})
      Archive(name, "mode picture");
    for (int n : {12, 21, 23, 30, 45, 46, 47, 48, 49}) Archive(Format("obj/tex_sys%02d.bmt", n), "mode picture");
    // The music of the modes: select (10, 11), battle end (12), staff roll
    // (13) and the extra battle (300, 301).
    for (int track : {10, 11, 12, 13, 300, 301}) Disk(Format("wav/bgm_%03d.wav", track), "music");

    // Every character the select screen can offer (up to 13 with the story's
    // unlock): its icons, portrait, band, win messages and battle icon.
    for (int c = 0; c < kCharacterCount; ++c) {
      const std::string who = "character " + std::to_string(c);
      Archive(Format(sheets::kIconStem, c), who + " icon");
      Picture(Format(sheets::kPortraitStem, c), who + " portrait");
      Picture(Format(sheets::kReadyStem, c), who + " band");
      Archive(Format("dat/msg_chr%02d.dat", c), who + " win messages");
      Archive(Format("obj/tex_ic%02d.bmt", c), who + " battle icon");
      // The theme a battle plays for the character (character select's
      // music row offers every one): its opening 10n + 20 and its loop.
      Disk(Format("wav/bgm_%03d.wav", 10 * c + 20), who + " theme");
      Disk(Format("wav/bgm_%03d.wav", 10 * c + 21), who + " theme loop");
    }
    // The fighters: the data file's mesh and weapons, the colour textures,
    // the textures the battle start keeps for them.
    for (int c : Fighters()) {
      const std::string who = "fighter " + std::to_string(c);
      ExtFileData file;
      CharacterFileData data;
      if (!file.Load(Format(kCharacterDataFormat, c).c_str()) || ReadCharacterFile(file.data, file.size, &data)) {
        ADD_FAILURE() << who << " data not readable";
        continue;
      }
      Archive("obj/" + data.meshName, who + " mesh");
      for (const CharacterWeaponData& w : data.weapons) Archive("obj/" + w.name, who + " weapon");
      const int t = CharacterTextureNumber(c);
      for (int k = 0; k < kColours; ++k) Archive(Format("obj/tex_chrb%02d%1d.bmt", t, k), who + " colour");
      for (const char* name : KeptTextures(c, c)) Archive(name, who + " kept texture");
    }
    // Every stage's meshes.
    ExtFileData fields;
    ASSERT_TRUE(fields.Load(CManageField::kFileName));
    for (int stage = 0; stage < kStages; ++stage) {
      vq::FieldEntry entry;
      ASSERT_EQ(vq::ParseFieldEntry(fields.data, fields.size, static_cast<std::uint32_t>(stage), &entry),
                vq::FieldParse::kOk)
          << "stage " << stage;
      EXPECT_FALSE(entry.meshes.empty()) << "stage " << stage;
      for (const vq::FieldMeshEntry& m : entry.meshes) Archive("obj/" + m.name, "stage " + std::to_string(stage));
    }
  }

  // A sound effect ('s') or voice ('v') the game asks for by number, and why.
  void Asked(int number, char kind, const std::string& why) {
    asked_.insert({{number, kind}, why});
    Archive(Format(kind == 's' ? CManageGameSystem::kSeFormat : CManageGameSystem::kVoiceFormat, number), why);
  }

  // Every number the game plays: the menus' sounds, the story's, the
  // battle's own (hit processing, the clash, the attack classes), the
  // voices it plays for every character of the cast (in the voice set the
  // battle start loads for it), and what each fighter's scripts and attacks
  // name.
  void CollectSounds() {
    for (int n : {kSeConfirm, kSeMove, kSeBack}) Asked(n, 's', "menu sound");
    {
      // The game opens the story's archives from its working folder, and
      // reads them from there.
      const std::filesystem::path previous = std::filesystem::current_path();
      std::filesystem::current_path(VQ3_DEMO_DATA_DIR);
      const HRESULT added = AddStoryArchives(g_pExtFile);
      const SoundNumbers story = StorySounds();
      std::filesystem::current_path(previous);
      ASSERT_EQ(added, S_OK);
      EXPECT_FALSE(story.empty()) << "the story plays sounds";
      for (const auto& [n, kind] : story) Asked(n, kind, "story sound");
    }
    for (int n : battle_sound::CodeSounds()) Asked(n, 's', "battle sound");
    for (int c = 0; c < kCharacterCount; ++c) {
      EXPECT_EQ(VoiceSetOf(c), CharacterTextureNumber(c)) << "the voices loaded for character " << c;
      for (int offset : battle_voice::CodeOffsets())
        Asked(CharacterTextureNumber(c) * battle_voice::kPerSet + offset, 'v',
              "character " + std::to_string(c) + " battle voice " + std::to_string(offset));
    }
    for (int c : Fighters()) {
      ExtFileData file;
      CharacterFileData data;
      if (!file.Load(Format(kCharacterDataFormat, c).c_str()) || ReadCharacterFile(file.data, file.size, &data)) {
        ADD_FAILURE() << "fighter " << c << " data not readable";
        continue;
      }
      for (std::size_t a = 0; a < data.scripts.size(); ++a)
        for (const auto& [n, kind] : ScriptSounds(data.scripts[a]))
          Asked(n, kind, "fighter " + std::to_string(c) + " action " + std::to_string(a));
    }
  }

  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR, {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}};
  std::set<std::pair<std::string, std::string>> archived_, pictures_, disk_;
  std::map<std::pair<int, char>, std::string> asked_;
};

TEST_F(Vq3DemoDataFilesTest, EveryNameOfTheGamesTablesIsInTheSet) {
  ASSERT_EQ(archives_.missing(), "");
  CollectNames();
  CollectSounds();
  for (const auto& [name, why] : archived_) EXPECT_TRUE(g_pExtFile->Exists(name.c_str())) << name << " (" << why << ")";
  for (const auto& [stem, why] : pictures_)
    EXPECT_TRUE(g_pExtFile->Exists((stem + ".bmt").c_str()) || g_pExtFile->Exists((stem + ".bma").c_str()))
        << stem << ".bmt (" << why << ")";
  for (const auto& [path, why] : disk_)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(VQ3_DEMO_DATA_DIR) + "/" + path))
        << path << " (" << why << ")";
  EXPECT_GT(archived_.size(), 120u);
  // Three menu sounds, the story's, 23 of the battle, 13 voices of each of
  // the 13 characters, and the fighters' swings, hits and calls.
  EXPECT_GT(asked_.size(), 240u);
}

// The most of full scale a sound effect and a voice of the set may reach,
// so that several at once stay below it at the levels the game adds them
// at (effects -5 dB, a gain of 0.562; voices -2 dB, 0.794): three effects
// and a voice reach at most 3 x 0.31 x 0.562 + 0.41 x 0.794 = 0.85.
constexpr double kEffectPeakBound = 0.31;
constexpr double kVoicePeakBound = 0.41;

// A wave's loudest sample of each sign, as the mixer reads it (16-bit
// units; an 8-bit sample is scaled by 256), and where it lies.
struct WaveExtremes {
  int number = 0;
  DWORD blockAlign = 1;
  int highest = 0, lowest = 0;
  DWORD highestFrame = 0, lowestFrame = 0;
};

// Each sound the game asks for, and every other sound effect and voice the
// set's archives hold, is a sound of its own that is heard and leaves room
// for others: a PCM wave of at least 60 ms whose loudest sample reaches a
// quarter of full scale and stays within its bound above, and whose level
// holds up, and no two numbers share their samples (no silence and no one
// stand-in copied under every number). Played as the game plays them, the
// three loudest effects and the loudest voice, their loudest samples (of
// one sign, then of the other) lined up, stay below full scale.
TEST_F(Vq3DemoDataFilesTest, EverySoundAskedForIsASoundOfItsOwn) {
  ASSERT_EQ(archives_.missing(), "");
  CollectSounds();
  std::map<std::vector<BYTE>, std::string> samples;
  std::vector<WaveExtremes> effects, voices;
  const auto check = [&](int number, char kind, const std::string& why) {
    const std::string name =
        Format(kind == 's' ? CManageGameSystem::kSeFormat : CManageGameSystem::kVoiceFormat, number);
    SCOPED_TRACE(name + " (" + why + ")");
    ExtFileData file;
    WaveImage wave{};
    ASSERT_TRUE(file.Load(name.c_str()));
    ASSERT_TRUE(ParseWaveImage(file.data, static_cast<DWORD>(file.size), &wave));
    const WAVEFORMATEX& f = wave.format;
    ASSERT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    ASSERT_TRUE(f.wBitsPerSample == 8 || f.wBitsPerSample == 16);
    ASSERT_GT(f.nBlockAlign, 0);
    const std::size_t frames = wave.size / f.nBlockAlign;
    EXPECT_GE(frames * 1000, 60u * f.nSamplesPerSec) << "too short";
    double peak = 0.0, energy = 0.0;
    WaveExtremes extremes{number, f.nBlockAlign};
    for (std::size_t i = 0; i < frames; ++i) {
      const BYTE* at = wave.data + i * f.nBlockAlign;
      const int value = f.wBitsPerSample == 8 ? (at[0] - 128) * 256 : static_cast<std::int16_t>(at[0] | at[1] << 8);
      const double v = value / 32768.0;
      peak = std::max(peak, std::abs(v));
      energy += v * v;
      if (value > extremes.highest) {
        extremes.highest = value;
        extremes.highestFrame = static_cast<DWORD>(i);
      }
      if (value < extremes.lowest) {
        extremes.lowest = value;
        extremes.lowestFrame = static_cast<DWORD>(i);
      }
    }
    EXPECT_GE(peak, 0.25) << "too quiet";
    EXPECT_LE(peak, kind == 's' ? kEffectPeakBound : kVoicePeakBound) << "too loud to mix with others";
    EXPECT_GE(std::sqrt(energy / static_cast<double>(std::max<std::size_t>(frames, 1))), 0.03) << "too thin";
    const auto [other, unique] = samples.insert({std::vector<BYTE>(wave.data, wave.data + wave.size), name});
    EXPECT_TRUE(unique) << "the same samples as " << other->second;
    (kind == 's' ? effects : voices).push_back(extremes);
  };
  for (const auto& [number, why] : asked_) check(number.first, number.second, why);
  // The set's own sounds beyond those asked for.
  std::set<std::string> held;  // lower-case names of the archives
  for (const char* archive : {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}) {
    std::string error;
    for (const std::string& name : IndexNames(std::string(VQ3_DEMO_DATA_DIR) + "/" + archive, &error))
      held.insert(Lower(name));
    EXPECT_EQ(error, "");
  }
  for (const auto& [kind, count] :
       {std::pair{'s', CManageGameSystem::kSeCount}, std::pair{'v', CManageGameSystem::kVoiceCount}})
    for (int n = 0; n < count; ++n)
      if (!asked_.contains({n, kind}) &&
          held.contains(Format(kind == 's' ? CManageGameSystem::kSeFormat : CManageGameSystem::kVoiceFormat, n)))
        check(n, kind, "in the set");
  ASSERT_GE(effects.size(), 3u);
  ASSERT_GE(voices.size(), 1u);

  // The mix: the game's system manager adds every effect and the voice to a
  // sound bank mixed by hand, at its own levels, and plays them.
  struct ManualMixing {
    ManualMixing() { platform::SetDirectSoundManualMixing(true); }
    ~ManualMixing() { platform::SetDirectSoundManualMixing(false); }
  } manualMixing;
  CSoundBank bank;
  CManageMusic music;
  CManageGameSystem sounds;
  ASSERT_EQ(bank.Create(reinterpret_cast<HWND>(1), 1, 0), S_OK);
  ASSERT_EQ(sounds.Create(&music, &bank, 0, 1), S_OK);
  for (const int sign : {1, -1}) {
    SCOPED_TRACE(sign > 0 ? "highest samples" : "lowest samples");
    const auto loudest = [&](std::vector<WaveExtremes>& waves, std::size_t count) {
      std::sort(waves.begin(), waves.end(), [&](const WaveExtremes& a, const WaveExtremes& b) {
        return (sign > 0 ? a.highest : -a.lowest) > (sign > 0 ? b.highest : -b.lowest);
      });
      return std::vector<WaveExtremes>(waves.begin(), waves.begin() + static_cast<std::ptrdiff_t>(count));
    };
    float expected = 0.0f;
    std::vector<CSoundBuffer*> playing;
    std::string played;
    for (const bool voice : {false, true})
      for (const WaveExtremes& w : voice ? loudest(voices, 1) : loudest(effects, 3)) {
        const int id = voice ? CManageGameSystem::kVoiceIdBase + w.number : w.number;
        if (voice) {
          ASSERT_EQ(sounds.AddVoice(w.number), S_OK);
        }
        CSoundBuffer* sound = bank.FindSound(id);
        ASSERT_NE(sound, nullptr) << "sound " << id;
        // Each starts at its loudest sample: the mix's first frame adds them.
        const DWORD frame = sign > 0 ? w.highestFrame : w.lowestFrame;
        ASSERT_EQ(sound->GetBuffer(0)->SetCurrentPosition(frame * w.blockAlign), DS_OK);
        ASSERT_EQ(voice ? sounds.PlayVoice(w.number) : sounds.PlaySe(w.number), S_OK);
        LONG level = 0;
        ASSERT_EQ(sound->GetBuffer(0)->GetVolume(&level), DS_OK);
        expected += static_cast<float>(sign > 0 ? w.highest : w.lowest) * platform::AttenuationToGain(level);
        playing.push_back(sound);
        played += " " + std::to_string(id) + " at " + std::to_string(level);
      }
    const std::vector<std::int16_t> mix = vq::test::MixStereo(bank.GetDevice()->GetDirectSound(), 1);
    EXPECT_LT(std::abs(static_cast<int>(mix[0])), 32767) << "the mix saturates:" << played;
    EXPECT_NEAR(mix[0], expected, 2.0f) << "not the loudest samples at the game's levels:" << played;
    for (CSoundBuffer* sound : playing) sound->Stop();
  }
}

// A player's first look: every picture and mesh the game draws from the set
// is painted for its use, none a stand-in (a grey fill or a picture lent
// from another use) that the builder put in because no contributor makes
// the name, least of all a name the game's tables ask for (the battle
// start's kept pictures, each character's effect pictures, the status
// display's sheets and icons, the modes' pictures).
TEST_F(Vq3DemoDataFilesTest, NothingTheGameDrawsIsOnlyAStandIn) {
  ASSERT_EQ(archives_.missing(), "");
  ASSERT_TRUE(std::filesystem::is_regular_file(VQ3_DEMO_STAND_INS)) << "the builder did not list its stand-ins";
  CollectNames();
  std::map<std::string, std::string> asked;  // lower-case name: why the game asks for it
  for (const auto& [name, why] : archived_) asked.emplace(Lower(name), why);
  for (const auto& [stem, why] : pictures_)
    for (const char* kind : {".bmt", ".bma"}) asked.emplace(Lower(stem + kind), why);
  for (const auto& [name, archive] : StandInsOfTheSet()) {
    const auto it = asked.find(Lower(name));
    if (it != asked.end())
      ADD_FAILURE() << name << " (" << it->second << ") is only a stand-in in " << archive;
    else if (Drawn(name))
      ADD_FAILURE() << name << " is only a stand-in in " << archive << ": an effect or a mesh draws it";
  }
  EXPECT_TRUE(asked.contains("obj/tex_eff241.bmt")) << "the kept pictures are asked for";
}

// The pictures the battle start keeps that no drawing code names by itself
// are the skins of the meshes that draw them, so that each is seen where it
// is used: the ground wave's wall kept for every battle, set 18's summoned
// figure and its weapon, set 23's spinning crown and its crescent, each kept
// for the character whose moves draw it.
TEST(Vq3DemoDataMeshes, TheKeptPicturesNoCodeNamesAreTheSkinsOfTheMeshesThatDrawThem) {
  vq3::test::Vq3BattleRunner runner;
  ASSERT_TRUE(runner.ok()) << runner.error();
  CManageD3D& environment = runner.environment();
  constexpr int kEveryBattle = -1;
  struct Skin {
    const char* mesh;
    const char* picture;
    int character;  // whose kept pictures hold it
  };
  const Skin skins[] = {
      {"obj/mod_sys002.nmd", "obj/tex_sys22.bmt", kEveryBattle},
      {"obj/mod_eff142.bmd", "obj/tex_eff146.bmt", 7},
      {"obj/mod_eff143.nmd", "obj/tex_eff149.bmt", 7},
      {"obj/mod_eff244.nmd", "obj/tex_eff241.bmt", 12},
      {"obj/mod_eff245.nmd", "obj/tex_eff242.bmt", 12},
  };
  const std::vector<const char*> everyBattle = KeptTextures(-1, -1);
  for (const Skin& skin : skins) {
    SCOPED_TRACE(skin.mesh);
    const std::vector<const char*> kept = KeptTextures(skin.character, skin.character);
    const auto keeps = [&](const std::vector<const char*>& names) {
      return std::any_of(names.begin(), names.end(), [&](const char* n) { return std::string(n) == skin.picture; });
    };
    EXPECT_TRUE(keeps(kept)) << skin.picture << " is not kept";
    if (skin.character != kEveryBattle) {
      EXPECT_FALSE(keeps(everyBattle)) << skin.picture << " is kept for all";
    }
    CD3DBoneModel figure;
    CD3DModel plain;
    const bool bones = Lower(skin.mesh).ends_with(".bmd");
    constexpr int kLitTextured = 3;  // VERTEXTYPE_LV_T, as the summons and effects load them
    ASSERT_EQ(bones ? figure.Load(&environment, skin.mesh, "obj/", kLitTextured)
                    : plain.Create(&environment, skin.mesh, "obj/", kLitTextured),
              S_OK);
    const int texture = bones ? figure.GetTextureIndex() : plain.GetTextureIndex();
    ASSERT_GT(texture, 0) << "untextured";
    char name[CManageTexture::kNameLength] = {};
    ASSERT_EQ(environment.GetTextureManager()->GetTextureName(name, texture), S_OK);
    EXPECT_EQ(Lower(name), skin.picture);
  }
}

// The fighters' shadow is drawn darkening (what lies under it keeps one less
// its colour), as are the summoned object's, and the glows add it: a grey
// that follows its alpha, taking about three quarters under the middle and
// fading to nothing at the plane's border, so that a shadow is soft and
// never a hard black disc (as a white light would darken).
TEST_F(Vq3DemoDataFilesTest, TheShadowBlobIsAGreyThatFadesWithItsAlpha) {
  ASSERT_EQ(archives_.missing(), "");
  std::vector<std::uint32_t> blob;
  int width = 0, height = 0;
  ASSERT_TRUE(ReadPicture("obj/tex_sys10.bmt", &blob, &width, &height));
  ASSERT_GE(width, 16);
  ASSERT_GE(height, 16);
  const auto at = [&](int x, int y) { return blob[static_cast<std::size_t>(y) * width + x]; };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = at(x, y);
      const std::uint32_t a = c >> 24, r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      ASSERT_TRUE(r == g && g == b) << "not grey at " << x << ", " << y;
      ASSERT_LE(r, a) << "darker than it is solid at " << x << ", " << y;
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
        ASSERT_EQ(c, 0u) << "border " << x << ", " << y;
      }
    }
  const std::uint32_t middle = at(width / 2, height / 2);
  EXPECT_GE(middle >> 24, 0xE0u);
  EXPECT_NEAR(static_cast<double>(middle >> 16 & 0xFF), 0.75 * 255, 0.05 * 255);
  // Darkest in the middle, lighter outwards.
  for (int x = width / 2; x + 1 < width; ++x) {
    EXPECT_GE(at(x, height / 2) & 0xFF, at(x + 1, height / 2) & 0xFF) << x;
  }
}

// The game reads a name from the first archive that holds it ("vsobj2.dat"
// before "vsobj.dat", letter case ignored): a name in two archives leaves
// one copy unseen, as when a stand-in hides the picture painted for it.
TEST(Vq3DemoDataArchives, NoNameIsInTwoArchives) {
  std::map<std::string, std::string> seen;  // lower-case name: its archive
  std::size_t names = 0;
  for (const char* archive : {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}) {
    std::string error;
    const std::vector<std::string> index = IndexNames(std::string(VQ3_DEMO_DATA_DIR) + "/" + archive, &error);
    EXPECT_EQ(error, "");
    names += index.size();
    for (const std::string& name : index) {
      const auto [first, added] = seen.emplace(Lower(name), archive);
      EXPECT_TRUE(added) << name << " is in " << first->second << " and in " << archive
                         << ": the game reads only the first";
    }
  }
  EXPECT_GT(names, 300u);
}

// Each value cell of the options page (title atlas) holds the word for the
// value it stands for, as the set's block font writes it; the life setting
// keeps full, three quarters or half of the life.
TEST_F(Vq3DemoDataFilesTest, TheOptionsPagesValueCellsReadTheirValues) {
  ASSERT_EQ(archives_.missing(), "");
  std::vector<std::uint32_t> atlas;
  int width = 0, height = 0;
  ASSERT_TRUE(ReadPicture(sheets::kTitleAtlas, &atlas, &width, &height));
  ASSERT_EQ(static_cast<float>(width), sheets::kTitleAtlasSize);

  // Each row's settings word, its values and the word each should read,
  // the cell found as the page finds it (OptionCell).
  struct Value {
    std::int32_t value;
    const char* word;
  };
  struct Row {
    int row;
    int setting;
    std::vector<Value> values;
  };
  const Row rows[] = {
      {kRowDisplay, kConfigWindowed, {{1, "WINDOW"}, {0, "FULL"}}},
      {kRowDepth, kConfigColourDepth, {{16, "16 BIT"}, {24, "24 BIT"}}},
      {kRowFrameRate, kConfigFrameRate, {{30, "30"}, {60, "60"}}},
      {kRowEffects, kConfigEffectFlags, {{14, "OFF"}, {15, "ON"}}},
      {kRowFilter, kConfigFilter, {{0, "POINT"}, {1, "LINEAR"}}},
      {kRowSound, kConfigSound, {{0, "OFF"}, {1, "ON"}}},
      {kRowMusic, kConfigMusic, {{0, "OFF"}, {1, "ON"}}},
      {kRowLevel, kConfigLevel, {{0, "EASY"}, {1, "NORMAL"}, {2, "HARD"}, {3, "MANIAC"}}},
      {kRowRounds, kConfigRounds, {{1, "1"}, {2, "2"}, {3, "3"}}},
      // The life a fighter starts a round with: full, three quarters, half.
      {kRowLife, kConfigLife, {{0, "FULL"}, {1, "3/4"}, {2, "HALF"}}},
      {kRowSpeed, kConfigSpeed, {{0, "SLOW"}, {1, "NORMAL"}, {2, "FAST"}}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.values.size(), static_cast<std::size_t>(sheets::kOptionCells[r.row].count)) << "row " << r.row;
    for (const Value& v : r.values) {
      ConfigBlock settings{};
      settings.word[r.setting] = v.value;
      const int cell = OptionCell(settings, r.row);
      const sheets::Rect box = sheets::OptionValueCell(r.row, cell);
      const Writing held = WritingIn(atlas, width, static_cast<int>(box.x0), static_cast<int>(box.y0),
                                     static_cast<int>(box.x1), static_cast<int>(box.y1));
      ASSERT_GT(held.height, 0) << "row " << r.row << " cell " << cell << " holds nothing";
      // The block font is five blocks high: the word as it writes it at the held size.
      const int block = held.height / 5;
      demo::earlier::Sheet word(4 * block * static_cast<int>(std::string(v.word).size()), 5 * block);
      word.Text(0, 0, v.word, block, 0xFFFFFFFFu);
      EXPECT_TRUE(held == WritingIn(word.pixels, word.width, 0, 0, word.width, word.height))
          << "row " << r.row << " value " << v.value << " (cell " << cell << ") does not read " << v.word;
    }
  }
}

// Every character number of the cast is a fighter that character select
// offers (none faded), the computer may pick and a battle can field.
TEST_F(Vq3DemoDataFilesTest, EveryCharacterOfTheCastHasItsFighterData) {
  ASSERT_EQ(archives_.missing(), "");
  for (int c = 0; c < kCharacterCount; ++c) {
    EXPECT_TRUE(HasFighterData(c)) << "character " << c;
    EXPECT_EQ(FighterWithData(c), c) << "character " << c;
  }
  EXPECT_EQ(Fighters().size(), static_cast<std::size_t>(kCharacterCount));
}

// The story's archives are opened as the story mode opens them and hold its
// definitions and its first scenario.
TEST_F(Vq3DemoDataFilesTest, TheStoryArchivesHoldTheStoryDefinitions) {
  // The game opens them from its working folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(VQ3_DEMO_DATA_DIR);
  const HRESULT added = AddStoryArchives(g_pExtFile);
  std::filesystem::current_path(previous);
  ASSERT_EQ(added, S_OK);
  EXPECT_TRUE(g_pExtFile->Exists(kNovelDefinitionsFile));
  char scenario[32];
  NovelScenarioFileName(1, scenario);
  EXPECT_TRUE(g_pExtFile->Exists(scenario)) << scenario;
}

// Each character of the cast against the next on every stage: the battle
// sets up, fights a few steps under the computer's control and draws, with
// nothing logged (a missing file logs its name).
TEST(Vq3DemoDataBattles, EveryFighterOnEveryStageSetsUpFightsAndDrawsWithoutALoggedError) {
  vq::test::LogCapture log;
  vq3::test::Vq3BattleRunner runner(800, 600);
  ASSERT_TRUE(runner.ok()) << runner.error();
  std::vector<int> fighters;
  for (int c = 0; c < kCharacterCount; ++c) fighters.push_back(c);
  for (int stage = 0; stage < kStages; ++stage)
    for (std::size_t i = 0; i < fighters.size(); ++i) {
      vq3::test::Vq3BattleSetup setup;
      setup.gameType = kGameWatch;
      setup.characters[0] = fighters[i];
      setup.characters[1] = fighters[(i + 1) % fighters.size()];
      setup.kinds[0] = setup.kinds[1] = kKindComputer;
      setup.colours[0] = static_cast<int>(i % 2);
      setup.colours[1] = static_cast<int>((i + stage) % 3);
      setup.field = stage;
      SCOPED_TRACE("fighters " + std::to_string(setup.characters[0]) + " and " +
                   std::to_string(setup.characters[1]) + ", stage " + std::to_string(stage));
      ASSERT_EQ(runner.Start(setup), S_OK);
      HRESULT result = S_OK;
      runner.Run(nullptr, 20, &result);
      EXPECT_EQ(result, S_OK);
      IDirect3DDevice8* device = runner.environment().GetDevice();
      device->BeginScene();
      EXPECT_EQ(runner.battle().Draw(), S_OK);
      device->EndScene();
    }
  for (const std::string& text : log.SilentErrors()) ADD_FAILURE() << "logged: " << text;
  for (const std::string& text : log.Shown()) ADD_FAILURE() << "shown: " << text;
}

// A voice without its length in "dat/system.dat" would never hold back the
// next one; a length without its voice names nothing.
TEST(Vq3DemoDataBattles, EveryVoiceOfTheSetHasItsLength) {
  vq3::test::Vq3BattleRunner runner;
  ASSERT_TRUE(runner.ok()) << runner.error();
  const CManageGameSystem& sounds = runner.gameSystem();
  int voices = 0;
  for (int n = 0; n < CManageGameSystem::kVoiceCount; ++n) {
    EXPECT_EQ(sounds.HasVoice(n), sounds.GetVoiceLength(n) > 0) << "voice " << n;
    voices += sounds.HasVoice(n);
  }
  EXPECT_GT(voices, 0);
}

// A battle heard step by step through the sound bank (mixed by hand): the
// fighters call the round as its banner comes (system effect 101, added on
// the round call's 61st step): both in the first round, standing after
// their entrance, and the one knocked out in the round after (a new round
// starts only a knocked-out fighter's round start again); every blow that
// takes life is heard in its step; a fighter knocked out calls it, and the
// match's loser cries out as it ends.
TEST(Vq3DemoDataBattles, ABattleIsHeardAtItsBlowsRoundCallsAndKnockOuts) {
  vq3::test::Vq3BattleRunner runner;
  ASSERT_TRUE(runner.ok()) << runner.error();
  ASSERT_TRUE(runner.HearSounds());
  vq3::test::Vq3BattleSetup setup;
  setup.characters[0] = 0;
  setup.characters[1] = 3;
  ASSERT_EQ(runner.Start(setup), S_OK);
  const auto voice = [&](int side, int offset) {
    return CManageGameSystem::kVoiceIdBase + CharacterTextureNumber(setup.characters[side]) * battle_voice::kPerSet +
           offset;
  };
  CModeBattle& battle = runner.battle();
  std::vector<int> banners;
  std::map<int, std::vector<int>> started;  // sound id: the steps it started in
  int blows = 0, heardBlows = 0, fightSteps = 0;
  HRESULT result = S_OK;
  for (int step = 1; step <= 3000 && result == S_OK; ++step) {
    WORD words[2] = {0, 0};
    if (battle.GetPhase() == CModeBattle::kFight) {
      // Sparring for a while, then side 1 goes down: a knock-out in each round.
      if (++fightSteps < 600)
        vq3::test::Vq3SparringInputs(fightSteps, words, &battle);
      else
        battle.GetCharacter(1)->life = 0;
    }
    const int lives[2] = {battle.GetCharacter(0)->life, battle.GetCharacter(1)->life};
    result = runner.Step(words[0], words[1]);
    if (battle.GetPhase() == CModeBattle::kRoundCall && battle.GetFrameCounter() == 61) {
      banners.push_back(step);
      fightSteps = 0;
    }
    bool effect = false;
    for (int id : runner.TakeStartedSounds()) {
      started[id].push_back(step);
      effect = effect || id < CManageGameSystem::kVoiceIdBase;
    }
    for (int side = 0; side < 2; ++side)
      if (battle.GetCharacter(side)->life < lives[side]) {
        ++blows;
        heardBlows += effect;
      }
  }
  EXPECT_EQ(result, 1) << "the battle ends";
  ASSERT_EQ(banners.size(), 2u) << "two rounds called";
  const auto near = [&](int id, int at, int within) {
    for (int step : started[id])
      if (std::abs(step - at) <= within) return true;
    return false;
  };
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE("side " + std::to_string(side));
    EXPECT_TRUE(near(voice(side, demo::earlier::kIntroVoice), 1, 1)) << "the entrance's call";
    EXPECT_TRUE(near(voice(side, demo::earlier::kRoundVoice), banners[0], 1));
  }
  EXPECT_TRUE(near(voice(1, demo::earlier::kRoundVoice), banners[1], 1)) << "the round after the knock-out";
  EXPECT_GT(blows, 3);
  EXPECT_EQ(heardBlows, blows) << "blows taken in silence";
  EXPECT_FALSE(started[demo::earlier::kPunchSwingSound].empty()) << "punches swung";
  EXPECT_EQ(started[voice(1, demo::earlier::kKnockOutVoice)].size(), 2u) << "side 1 knocked out twice";
  EXPECT_EQ(started[voice(1, battle_voice::kDefeat)].size(), 1u) << "the loser's cry";
  EXPECT_TRUE(started[voice(0, battle_voice::kDefeat)].empty());
}

// What a plain fighter does on its own in a battle against fighter 0 left
// alone: how far it walks in its first half second of walking, what its kick
// does to the other (the highest it throws it, how far it pushes it, whether
// it lies down), and how high its punch holds the fist where it reaches
// furthest.
struct PlainMoves {
  float walked = 0;
  float fist = 0;
  float thrownUp = 0;
  float pushed = 0;
  bool floored = false;
};

PlainMoves MovesOf(vq3::test::Vq3BattleRunner& runner, int character) {
  constexpr int kWalkAction = 3, kDownAction = 23, kWalkSteps = 30, kFistPoint = 6;
  constexpr WORD kButton1 = 0x10, kButton2 = 0x20;
  PlainMoves moves;
  vq3::test::Vq3BattleSetup setup;
  setup.characters[0] = character;
  setup.characters[1] = 0;
  EXPECT_EQ(runner.Start(setup), S_OK);
  const CCharacter& self = *runner.battle().GetCharacter(0);
  const CCharacter& other = *runner.battle().GetCharacter(1);
  const auto apart = [&]() {
    return std::hypot(other.position.x - self.position.x, other.position.z - self.position.z);
  };
  // The round's call: buttons count from the fight on.
  for (int step = 0; step < 600 && runner.battle().GetPhase() != CModeBattle::kFight; ++step)
    EXPECT_EQ(runner.Step(0, 0), S_OK);
  EXPECT_EQ(runner.battle().GetPhase(), CModeBattle::kFight);
  // Towards the other (on the screen, as the fighter faces) until close.
  int walking = 0;
  D3DXVECTOR3 start{};
  for (int step = 0; step < 600 && apart() > 11.0f; ++step) {
    EXPECT_EQ(runner.Step(self.screenFacing != 0 ? 0x1 : 0x4, 0), S_OK);
    if (self.action != kWalkAction) continue;
    if (walking == 0) start = self.position;
    if (++walking == kWalkSteps) moves.walked = std::hypot(self.position.x - start.x, self.position.z - start.z);
  }
  EXPECT_LE(apart(), 11.0f) << "never came close";
  for (int step = 0; step < 5; ++step) EXPECT_EQ(runner.Step(0, 0), S_OK);
  const D3DXVECTOR3 before = other.position;
  for (int step = 0; step < 120; ++step) {
    EXPECT_EQ(runner.Step(step == 0 ? kButton2 : 0, 0), S_OK);
    moves.thrownUp = std::max(moves.thrownUp, other.position.y - before.y);
    moves.pushed = std::max(moves.pushed, std::hypot(other.position.x - before.x, other.position.z - before.z));
    moves.floored = moves.floored || other.action == kDownAction;
  }
  // The fist's height where it reaches furthest out.
  float furthest = 0;
  for (int step = 0; step < 30; ++step) {
    EXPECT_EQ(runner.Step(step == 0 ? kButton1 : 0, 0), S_OK);
    const D3DXVECTOR3& fist = self.points[kFistPoint];
    const float out = std::hypot(fist.x - self.position.x, fist.z - self.position.z);
    if (out <= furthest) continue;
    furthest = out;
    moves.fist = fist.y - self.position.y;
  }
  return moves;
}

// The plain fighters (0 to 3: no class of their own) differ in their walk
// and their punch's reach, and fighters 2 and 3 in their kick too: 2 throws
// the other up, 3 sends it further than the others' kick and floors it.
TEST(Vq3DemoDataBattles, ThePlainFightersEachWalkAndKickTheirOwnWay) {
  vq3::test::Vq3BattleRunner runner;
  ASSERT_TRUE(runner.ok()) << runner.error();
  PlainMoves moves[4];
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE("fighter " + std::to_string(c));
    moves[c] = MovesOf(runner, c);
    EXPECT_GT(moves[c].walked, 5.0f);
    EXPECT_GT(moves[c].pushed, 1.0f) << "the kick hits";
  }
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_GT(std::abs(moves[a].walked - moves[b].walked), 0.1f * moves[a].walked)
          << "fighters " << a << " and " << b << " walk alike: " << moves[a].walked;
      EXPECT_GT(std::abs(moves[a].fist - moves[b].fist), 0.5f)
          << "fighters " << a << " and " << b << " punch alike: " << moves[a].fist;
    }
  for (int c : {0, 1}) {
    EXPECT_TRUE(moves[c].floored) << "fighter " << c;
    EXPECT_LT(moves[c].thrownUp, 1.0f) << "fighter " << c;
  }
  EXPECT_GT(moves[2].thrownUp, 3.0f) << "fighter 2's kick throws the other up";
  EXPECT_GT(moves[3].pushed, 1.3f * moves[0].pushed) << "fighter 3's kick sends the other further";
  EXPECT_TRUE(moves[3].floored);
}

}  // namespace
