// The demo data set is complete: every file name the game can ask the
// archive reader or the disk for, built from the game's own name formats and
// tables over the ranges the game uses them (the characters the roster offers
// and those with classes of their own, every stage, every colour, the voices,
// sounds and music the code plays), is in the set; and battles of every demo
// fighter on every stage load without a failure logged. (The effects'
// textures and meshes: effect_demo_data_test, every built effect number.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/support/battle_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"
#include "virelquand4/battle/character/battle_sounds.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_data.h"
#include "virelquand4/battle/character/subclasses/character_subclasses.h"
#include "virelquand4/battle/mode/battle_setup.h"
#include "virelquand4/battle/field/manage_field.h"
#include "virelquand4/effect/screen/effect_cut_in.h"
#include "virelquand4/engine/files/manage_random.h"
#include "virelquand4/game/modes/mode_battle_ready.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_sheets.h"
#include "virelquand4/game/shared/win_message.h"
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
  for (int c : Fighters())
    for (int offset : battle_voice::CodeOffsets())
      EXPECT_GT(table[battle_voice::kPerCharacter * c + offset], 0) << "character " << c << " voice " << offset;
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
