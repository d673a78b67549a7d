// The earlier edition's arcade course played headless from its entry routine
// on its demo data to the staff roll, as a player would: settings of one
// round, half life, the quickest game speed and the computer at level 0,
// then the player walks at each opponent punching and conjuring, goes on
// from each battle end (button 1; a lost battle's continue is taken the same
// way); button 4 there may save a battle's replay. Screenshots every second
// show the staff roll's credits; the records count the course.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/virelquand/game/game_run.h"
#include "virelquand/game/system/config_file.h"

namespace {

using vq3::test::CountNear;
using vq3::test::GameRun;
using vq3::test::GameRunResult;
using vq3::test::Picture;
using vq3::test::Script;

std::int32_t FileWord(const std::string& bytes, int word) {
  std::int32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::int32_t>(static_cast<unsigned char>(bytes[4 + 4 * word + i])) << (8 * i);
  return v;
}

constexpr int kShotEvery = 30;    // drawn frames (one second at 30 a second)
constexpr int kPatterns = 450;    // of 20 frames each: 300 seconds of play
constexpr int kPatternFrames = 20;

TEST(ArcadeRunTest, TheCourseRunsToTheStaffRoll) {
  vq3::test::GameFolder folder{VQ3_DEMO_DATA_DIR};
  ASSERT_TRUE(folder.ok());
  {
    const std::string config = (folder.path() / "config.dat").string();
    vq3::ConfigBlock block;
    ASSERT_EQ(vq3::LoadConfigFile(block, config.c_str()), S_OK);
    // The smallest window (the logical screen is scaled to it) and 30 frames
    // a second: the software rasteriser draws fewer pixels half as often.
    block.word[vq3::kConfigWidth] = 640;
    block.word[vq3::kConfigHeight] = 480;
    block.word[vq3::kConfigFrameRate] = 30;
    block.word[vq3::kConfigLevel] = 0;
    block.word[vq3::kConfigLife] = 2;
    block.word[vq3::kConfigSpeed] = 2;
    block.word[vq3::kConfigRounds] = 1;
    ASSERT_EQ(vq3::SaveConfigFile(block, config.c_str()), S_OK);
  }
  // At 30 frames a second one script step is two logic steps: the logo and
  // the title, the menu on arcade, character select on character 0.
  Script script = Script().Wait(180).Press("Z", 1, 12);
  script.Press("Z", 1, 40);                    // arcade: character select
  script.Press("Z", 1, 12).Press("Z", 1, 40);  // character, colour and variant: the course begins
  // The same pattern whatever is on the screen: towards the opponent with
  // punches and button 4, button 1 on the battle end and the staff roll.
  for (int i = 0; i < kPatterns; ++i)
    script.Raw("4 key J key Z\n4 key J\n4 key J key V\n4 key J\n4\n");
  script.Raw("4 close\n");
  std::string shots;
  for (int f = kShotEvery; f < script.Steps(); f += kShotEvery) shots += (shots.empty() ? "" : ",") + std::to_string(f);
  const GameRunResult run = GameRun::Run(folder.path(), script, shots, std::chrono::seconds(1200));
  ASSERT_TRUE(run.scriptParsed);
  EXPECT_EQ(run.exitCode, 0);
  for (const auto& line : run.log) {
    EXPECT_FALSE(line.isError) << line.text;
  }

  // The staff roll's credits: gold headings and white names over its
  // background, shown in several of the shots.
  int rollShots = 0;
  int firstRoll = -1;
  for (int f = kShotEvery; f < script.Steps(); f += kShotEvery) {
    Picture shot;
    if (!vq3::test::LoadPicture(folder.path() / ("shot_" + std::to_string(f) + ".png"), shot)) continue;
    if (CountNear(shot, 100, 100, 700, 500, 0xFFD070, 20) > 150 && CountNear(shot, 100, 100, 700, 500, 0xFFFFFF, 20) > 150) {
      ++rollShots;
      if (firstRoll < 0) firstRoll = f;
    }
  }
  EXPECT_GE(rollShots, 3) << "the staff roll was not seen";
  // The records: character 0 played; ten battles or more counted (continues
  // count their battles again).
  const std::string records = vq3::test::ReadText(folder.path() / "record2.dat");
  ASSERT_EQ(records.size(), 2804u);
  EXPECT_GE(FileWord(records, 1), 10);
  EXPECT_GE(FileWord(records, 2), 1);
  folder.keep = testing::Test::HasFailure();
  std::printf("staff roll first seen at frame %d\n", firstRoll);
}

}  // namespace
