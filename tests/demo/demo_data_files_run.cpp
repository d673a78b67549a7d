// The demo data set is complete: every file name the game can ask the
// archive reader or the disk for, built from the game's own name formats and
// tables over the ranges the game uses them (the characters the roster offers
// and those with classes of their own, every stage, every colour, the voices,
// sounds and music the code plays), is in the set; and battles of every demo
// fighter on every stage load without a failure logged. (The effects'
// textures and meshes: effect_demo_data_test, every built effect number.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/support/battle_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"
#include "virelquand4/battle/character/action_opcodes.h"
#include "virelquand4/battle/character/battle_sounds.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_data.h"
#include "virelquand4/battle/character/subclasses/character_subclasses.h"
#include "virelquand4/battle/mode/battle_setup.h"
#include "virelquand4/battle/field/manage_field.h"
#include "virelquand4/effect/screen/effect_cut_in.h"
#include "common/files/manage_random.h"
#include "common/image/texture_pixels.h"
#include "virelquand4/game/modes/mode_battle_ready.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_sheets.h"
#include "common/modes/win_message.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"
#include "virelquand4/game/system/roster.h"

using namespace vq4;

namespace {

std::string Format(const char* format, int a, int b = 0) {
  char name[64];
  std::snprintf(name, sizeof name, format, a, b);
  return name;
}

// The characters the character select offers.
std::vector<int> RosterCharacters() {
  std::vector<int> out;
  for (int c = 0; c < kCharacterCount; ++c)
    if (IsDefaultRosterCharacter(c)) out.push_back(c);
  return out;
}

// The roster and every character the battle has a class of its own for.
std::vector<int> Fighters() {
  std::vector<int> out;
  for (int c = 0; c < kCharacterCount; ++c) {
    const std::unique_ptr<CCharacter> made = CreateCharacterObject(c);
    if (IsDefaultRosterCharacter(c) || typeid(*made) != typeid(CCharacter)) out.push_back(c);
  }
  return out;
}

// The sounds ('s') and voices ('v') a fighter's scripts play: opcode 70's
// sound, 75's voice, the hit sound of the attacks 110 and 120 create (their
// ninth word) and the one 189 sets. Zero names none.
std::set<std::pair<int, char>> ScriptSounds(const std::vector<WORD>& script) {
  std::set<std::pair<int, char>> out;
  {
    for (std::size_t at = 0; at < script.size();) {
      const int opcode = static_cast<std::int16_t>(script[at]);
      const ActionOpcode* row = FindActionOpcode(opcode);
      if (!row) break;
      auto operand = [&](std::size_t k) { return static_cast<int>(static_cast<std::int16_t>(script.at(at + 1 + k))); };
      if (row->operands == kVariableOperands) {  // a word list up to its end marker
        ++at;
        while (at < script.size() && script[at] != 9999) ++at;
        ++at;
        continue;
      }
      if (at + row->operands >= script.size()) break;
      if (opcode == 70) out.insert({operand(0), 's'});
      if (opcode == 75) out.insert({operand(0), 'v'});
      if (opcode == 110 || opcode == 120) out.insert({operand(8), 's'});
      if (opcode == 189) out.insert({operand(1), 's'});
      at += 1 + static_cast<std::size_t>(row->operands);
    }
  }
  out.erase({0, 's'});
  out.erase({0, 'v'});
  return out;
}

std::set<std::pair<int, char>> ScriptSounds(const CharacterFileData& data) {
  std::set<std::pair<int, char>> out;
  for (const std::vector<WORD>& script : data.scripts) out.merge(ScriptSounds(script));
  return out;
}

class DemoDataFilesTest : public ::testing::Test {
 protected:
  // A name the game asks the archive reader for.
  void Archive(const std::string& name, const std::string& why) { archived_.insert({name, why}); }
  // A picture stem the modes finish with ".bmt", or ".bma" where there is no ".bmt".
  void Picture(const std::string& stem, const std::string& why) { pictures_.insert({stem, why}); }
  // A file the game opens from the disk beside the archives.
  void Disk(const std::string& path, const std::string& why) { disk_.insert({path, why}); }

  // Every name of the game's tables and formats.
  void CollectNames() {
    Archive(CManageRandom::kFileName, "random table");
    Archive(CManageSound::kSystemFileName, "voice table");
    Archive(CManageField::kFileName, "stages");
    for (int n : {kSeDecide, kSeCursor, kSeCancel}) Archive(Format(CManageSound::kSeFormat, n), "menu sound");
    for (int n : battle_sound::CodeSounds()) Archive(Format(CManageSound::kSeFormat, n), "battle sound");
    for (int track : {CManageSound::kMenuTrack, CManageSound::kEndTrack, CManageSound::kBattleFallbackTrack})
      Disk(Format(CManageSound::kBgmFormat, track), "music");
    for (int c : RosterCharacters()) Disk(Format(CManageSound::kBgmFormat, CManageSound::BattleTrack(c)), "battle music");

    for (int c : Fighters()) {
      const std::string who = "character " + std::to_string(c);
      Archive(Format(kCharacterDataFormat, c), who + " data");
      Archive(Format(kWinMessageFormat, c), who + " win messages");
      Archive(Format(kCutInFormat, c), who + " cut-in");
      Picture(Format(sheets::kIconStem, c), who + " icon");
      Picture(Format(sheets::kPortraitStem, c), who + " portrait");
      Picture(Format(sheets::kReadyStem, c), who + " band");
      for (int k = 0; k < kDefaultColourCount; ++k)
        Archive("obj/" + Format(kColourTextureFormat, c, k), who + " colour " + std::to_string(k));
      for (int offset : battle_voice::CodeOffsets())
        Archive(Format(CManageSound::kVoiceFormat, battle_voice::kPerCharacter * c + offset), who + " voice");
      // The mesh and weapons its data file names.
      ExtFileData file;
      CharacterFileData data;
      if (!file.Load(Format(kCharacterDataFormat, c).c_str()) || !ReadCharacterFile(file.data, file.size, &data))
        continue;  // reported as missing or refused below
      Archive("obj/" + data.meshName, who + " mesh");
      for (const auto& [number, what] : ScriptSounds(data))
        Archive(what == 's' ? Format(CManageSound::kSeFormat, number) : Format(CManageSound::kVoiceFormat, number),
                who + (what == 's' ? " script sound" : " script voice"));
      for (const CharacterWeaponData& w : data.weapons) Archive("obj/" + w.name, who + " weapon");
      readable_.insert(c);
    }

    // Every stage the character select offers, with the pictures its battles keep.
    ExtFileData fields;
    ASSERT_TRUE(fields.Load(CManageField::kFileName));
    const std::vector<int> fighters = Fighters();
    for (int stage = 0; stage < kStageCount; ++stage) {
      FieldEntry entry;
      ASSERT_EQ(ParseFieldEntry(fields.data, fields.size, static_cast<std::uint32_t>(stage), &entry), FieldParse::kOk)
          << "stage " << stage;
      EXPECT_FALSE(entry.meshes.empty()) << "stage " << stage;
      for (const FieldMeshEntry& m : entry.meshes) Archive("obj/" + m.name, "stage " + std::to_string(stage));
      for (int a : fighters)
        for (int b : fighters)
          for (const std::string& name : CModeBattleReady::BattlePictures(stage, a, b))
            Archive(name, "battle pictures, stage " + std::to_string(stage));
    }
  }

  vq::test::FolderArchives archives_{VQ_DEMO_DATA_DIR, {"vsobj.dat", "vsdat.dat", "vswav.dat"}};
  std::set<std::pair<std::string, std::string>> archived_, pictures_, disk_;
  std::set<int> readable_;
};

TEST_F(DemoDataFilesTest, EveryNameOfTheGamesTablesIsInTheSet) {
  ASSERT_EQ(archives_.missing(), "");
  CollectNames();
  for (const auto& [name, why] : archived_) EXPECT_TRUE(g_pExtFile->Exists(name.c_str())) << name << " (" << why << ")";
  for (const auto& [stem, why] : pictures_)
    EXPECT_TRUE(g_pExtFile->Exists((stem + ".bmt").c_str()) || g_pExtFile->Exists((stem + ".bma").c_str()))
        << stem << ".bmt (" << why << ")";
  for (const auto& [path, why] : disk_)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(VQ_DEMO_DATA_DIR) + "/" + path)) << path << " (" << why << ")";
  for (int c : Fighters()) EXPECT_TRUE(readable_.count(c)) << "character " << c << " data not readable";
  // The ranges are the game's: four on the roster, three with classes, three stages.
  EXPECT_EQ(RosterCharacters().size(), 4u);
  EXPECT_EQ(Fighters().size(), 5u);
  EXPECT_GT(archived_.size(), 150u);
}

// The voice table holds a length for every voice the battle plays, so that a
// voice's cool-down is its own length.
TEST_F(DemoDataFilesTest, VoiceTableCoversEveryVoice) {
  ExtFileData system;
  ASSERT_TRUE(system.Load(CManageSound::kSystemFileName));
  static int table[CManageSound::kVoiceCount];
  ASSERT_TRUE(CManageSound::ReadVoiceTable(system.data, system.size, table));
  for (int c : Fighters()) {
    for (int offset : battle_voice::CodeOffsets())
      EXPECT_GT(table[battle_voice::kPerCharacter * c + offset], 0) << "character " << c << " voice " << offset;
    ExtFileData file;
    CharacterFileData data;
    ASSERT_TRUE(file.Load(Format(kCharacterDataFormat, c).c_str()));
    ASSERT_TRUE(ReadCharacterFile(file.data, file.size, &data));
    for (const auto& [number, what] : ScriptSounds(data))
      if (what == 'v') {
        EXPECT_GT(table[number], 0) << "character " << c << " script voice " << number;
      }
  }
}

// Each fighter's two colours look different in battle: a sixth of the colour
// texture (a band of its clothes at least) changes visibly between them.
TEST_F(DemoDataFilesTest, FightersColoursLookDifferent) {
  auto pixels = [](const std::string& name) {
    ExtFileData file;
    vq::BmtHeader header;
    std::vector<DWORD> out;
    if (!file.Load(name.c_str()) || !vq::ReadBmtHeader(file.data, file.size, header)) return out;
    out.resize(static_cast<std::size_t>(header.width) * header.height);
    vq::ConvertBmt(file.data, header, vq::ReadBmtPalette(file.data, header), 32, 0, false,
                   reinterpret_cast<BYTE*>(out.data()), static_cast<int>(header.width * 4));
    return out;
  };
  for (int c : Fighters()) {
    SCOPED_TRACE("character " + std::to_string(c));
    const std::vector<DWORD> a = pixels("obj/" + Format(kColourTextureFormat, c, 0));
    const std::vector<DWORD> b = pixels("obj/" + Format(kColourTextureFormat, c, 1));
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      int d = 0;
      for (int shift : {0, 8, 16}) d += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
      changed += d > 90;
    }
    EXPECT_GE(changed * 6, a.size());
  }
}

// Every fighter's attacks name a hit sound, its attacking moves a swing, and
// its intro and round start a voice: the demo's fights are heard.
TEST_F(DemoDataFilesTest, FightersAttacksAndRoundsHaveSounds) {
  for (int c : Fighters()) {
    SCOPED_TRACE("character " + std::to_string(c));
    ExtFileData file;
    CharacterFileData data;
    ASSERT_TRUE(file.Load(Format(kCharacterDataFormat, c).c_str()));
    ASSERT_TRUE(ReadCharacterFile(file.data, file.size, &data));
    int attacks = 0, silentHits = 0;
    for (const std::vector<WORD>& script : data.scripts)
      for (std::size_t at = 0; at < script.size();) {
        const int opcode = static_cast<std::int16_t>(script[at]);
        const ActionOpcode* row = FindActionOpcode(opcode);
        if (!row || row->operands == kVariableOperands || at + row->operands >= script.size()) break;
        // An attack with a hit effect and damage (the parameter words after
        // step, number and five words), and its hit sound between them.
        if ((opcode == 110 || opcode == 120) && script[at + 8] != 0 && script[at + 10] != 0) {
          ++attacks;
          if (script[at + 9] == 0) ++silentHits;
        }
        at += 1 + static_cast<std::size_t>(row->operands);
      }
    EXPECT_GT(attacks, 0);
    EXPECT_EQ(silentHits, 0);
    const std::set<std::pair<int, char>> sounds = ScriptSounds(data);
    const int block = battle_voice::kPerCharacter * c;
    int voices = 0, effects = 0;
    for (const auto& [number, what] : sounds) (what == 'v' && number >= block && number < block + 200 ? voices : effects)++;
    EXPECT_GE(voices, 2) << "an intro and a round voice at least";
    EXPECT_GE(effects, 2) << "a swing and a hit sound at least";
    auto plays = [&](int action, char what) {
      for (const auto& [number, kind] : ScriptSounds(data.scripts.at(static_cast<std::size_t>(action))))
        if (kind == what) return true;
      return false;
    };
    EXPECT_TRUE(plays(177, 'v')) << "intro";
    EXPECT_TRUE(plays(36, 'v') && plays(38, 'v')) << "next round";
    EXPECT_TRUE(plays(5, 's')) << "the punch's swing";
  }
}

// Each fighter against the next, in both colours, on every stage in turn: the
// battle starts, fights and logs nothing (a missing file logs its name).
TEST(DemoDataBattles, EveryFighterAndStageLoadsWithoutAFailureLogged) {
  vq::test::LogCapture log;
  const std::vector<int> fighters = Fighters();
  vq::test::BattleRunner runner;
  ASSERT_TRUE(runner.ok());
  for (std::size_t i = 0; i < fighters.size(); ++i) {
    vq::test::BattleSetup setup;
    setup.characters[0] = fighters[i];
    setup.characters[1] = fighters[(i + 1) % fighters.size()];
    setup.colours[0] = static_cast<int>(i % 2);
    setup.colours[1] = static_cast<int>((i + 1) % 2);
    setup.controllers[0] = setup.controllers[1] = 2;
    setup.stage = static_cast<int>(i % kStageCount);
    SCOPED_TRACE("fighters " + std::to_string(setup.characters[0]) + " and " + std::to_string(setup.characters[1]) +
                 ", stage " + std::to_string(setup.stage));
    ASSERT_EQ(runner.Start(setup), S_OK);
    HRESULT result = S_OK;
    runner.Run(nullptr, 400, &result);
    EXPECT_EQ(result, S_OK);
  }
  EXPECT_GE(fighters.size(), static_cast<std::size_t>(kStageCount));
  for (const std::string& text : log.SilentErrors()) ADD_FAILURE() << "logged: " << text;
  for (const std::string& text : log.Shown()) ADD_FAILURE() << "shown: " << text;
}

}  // namespace
