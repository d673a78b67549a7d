// The earlier edition's demo data set is complete: every file name the game
// builds from its own formats and tables (the fighters the set holds with
// their meshes, weapons and colour textures, every character's pictures and
// win messages, the stages and their meshes, the pictures of every mode and
// of the battle, the textures the battle start keeps, the music the modes
// play, the system and story files) is in the set; and a battle of every
// fighter present on every stage sets up, fights a few steps and draws with
// nothing logged. (The effects' textures and meshes: the effect tests run
// every built effect number on the demo data.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"
#include "tests/support/vq3_battle_runner.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/character/character_data.h"
#include "virelquand/battle/field/manage_field.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/modes/rules/battle_ready_tables.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "virelquand/game/story/files/story_data.h"
#include "virelquand/game/system/fighter_data.h"
#include "virelquand/game/system/record_file.h"
#include "virelquand4/battle/fieldfile/field_data.h"

using namespace vq3;

namespace {

constexpr int kStages = 9;  // BattleInfo word 89: stages 0 to 8
constexpr int kColours = 4;  // colour indices 0 to 3 (the fourth once unlocked)

std::string Format(const char* format, int a, int b = 0) {
  char name[96];
  std::snprintf(name, sizeof name, format, a, b);
  return name;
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
    // (13), the extra battle (300, 301) and the battle's fallback (20, 21).
    for (int track : {10, 11, 12, 13, 20, 21, 300, 301}) Disk(Format("wav/bgm_%03d.wav", track), "music");

    // Every character the select screen can offer (up to 13 with the story's
    // unlock): its icons, portrait, band, win messages and battle icon.
    for (int c = 0; c < kCharacterCount; ++c) {
      const std::string who = "character " + std::to_string(c);
      Archive(Format(sheets::kIconStem, c), who + " icon");
      Picture(Format(sheets::kPortraitStem, c), who + " portrait");
      Picture(Format(sheets::kReadyStem, c), who + " band");
      Archive(Format("dat/msg_chr%02d.dat", c), who + " win messages");
      Archive(Format("obj/tex_ic%02d.bmt", c), who + " battle icon");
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

  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR, {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}};
  std::set<std::pair<std::string, std::string>> archived_, pictures_, disk_;
};

TEST_F(Vq3DemoDataFilesTest, EveryNameOfTheGamesTablesIsInTheSet) {
  ASSERT_EQ(archives_.missing(), "");
  CollectNames();
  for (const auto& [name, why] : archived_) EXPECT_TRUE(g_pExtFile->Exists(name.c_str())) << name << " (" << why << ")";
  for (const auto& [stem, why] : pictures_)
    EXPECT_TRUE(g_pExtFile->Exists((stem + ".bmt").c_str()) || g_pExtFile->Exists((stem + ".bma").c_str()))
        << stem << ".bmt (" << why << ")";
  for (const auto& [path, why] : disk_)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(VQ3_DEMO_DATA_DIR) + "/" + path))
        << path << " (" << why << ")";
  // The demo fighters of characters 0, 1 and 7 at least.
  const std::vector<int> fighters = Fighters();
  for (int c : {0, 1, 7}) EXPECT_TRUE(std::count(fighters.begin(), fighters.end(), c)) << "fighter " << c;
  EXPECT_GT(archived_.size(), 120u);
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

// Each fighter against the next on every stage: the battle sets up, fights a
// few steps under the computer's control and draws, with nothing logged (a
// missing file logs its name).
TEST(Vq3DemoDataBattles, EveryFighterOnEveryStageSetsUpFightsAndDrawsWithoutALoggedError) {
  vq::test::LogCapture log;
  vq3::test::Vq3BattleRunner runner(800, 600);
  ASSERT_TRUE(runner.ok()) << runner.error();
  const std::vector<int> fighters = Fighters();
  ASSERT_GE(fighters.size(), 3u);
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

}  // namespace
