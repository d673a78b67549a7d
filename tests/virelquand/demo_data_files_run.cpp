// The earlier edition's demo data set is complete: every character number
// of the cast is a fighter, and every file name the game builds from its own
// formats and tables (each fighter's mesh, weapons and colour textures, every
// character's pictures, win messages and battle theme, the stages and their
// meshes, the pictures of every mode and of the battle, the textures the
// battle start keeps, the music the modes play, the system and story files)
// is in the set; so is every sound effect and voice the game asks for by
// number (the menus', the battle's and its attacks', the story's, every
// fighter's voices and what the fighters' scripts and attacks name), each a
// sound of its own that is heard, and every voice has its length; a battle
// is heard at its blows, its round calls and its knock-outs; a battle of
// every fighter on every stage sets up, fights a few steps and draws with
// nothing logged; and the plain fighters each walk and kick their own way.
// (The effects' textures and meshes: the effect tests run every built
// effect number on the demo data.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/modes/rules/battle_ready_tables.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "virelquand/game/story/files/story_data.h"
#include "virelquand/game/system/fighter_data.h"
#include "virelquand/game/system/record_file.h"
#include "virelquand4/battle/fieldfile/field_data.h"
#include "virelquand4/engine/sound/wave_reader.h"

using namespace vq3;

namespace {

constexpr int kStages = 9;  // BattleInfo word 89: stages 0 to 8
constexpr int kColours = 4;  // colour indices 0 to 3 (the fourth once unlocked)

std::string Format(const char* format, int a, int b = 0) {
  char name[96];
  std::snprintf(name, sizeof name, format, a, b);
  return name;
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

// Each sound the game asks for is a sound of its own that is heard: a PCM
// wave of at least 60 ms whose loudest sample reaches a quarter of full
// scale and whose level holds up, and no two numbers share their samples
// (no silence and no one stand-in copied under every number).
TEST_F(Vq3DemoDataFilesTest, EverySoundAskedForIsASoundOfItsOwn) {
  ASSERT_EQ(archives_.missing(), "");
  CollectSounds();
  std::map<std::vector<BYTE>, std::string> samples;
  for (const auto& [number, why] : asked_) {
    const std::string name =
        Format(number.second == 's' ? CManageGameSystem::kSeFormat : CManageGameSystem::kVoiceFormat, number.first);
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
    for (std::size_t i = 0; i < frames; ++i) {
      const BYTE* at = wave.data + i * f.nBlockAlign;
      const double v = f.wBitsPerSample == 8 ? (at[0] - 128) / 128.0
                                             : static_cast<std::int16_t>(at[0] | at[1] << 8) / 32768.0;
      peak = std::max(peak, std::abs(v));
      energy += v * v;
    }
    EXPECT_GE(peak, 0.25) << "too quiet";
    EXPECT_GE(std::sqrt(energy / static_cast<double>(std::max<std::size_t>(frames, 1))), 0.03) << "too thin";
    const auto [other, unique] = samples.insert({std::vector<BYTE>(wave.data, wave.data + wave.size), name});
    EXPECT_TRUE(unique) << "the same samples as " << other->second;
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
