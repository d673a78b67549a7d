// The earlier edition played headless from its entry routine on its demo
// data, driven by scripted keys, what works before the battle lands: the
// logo and the title menu, the options changed and kept across two starts,
// the record viewer over a replay folder, and character select through the
// battle start into a battle of the two demo fighters, left with Escape.
// Each run ends by quitting from the title menu; screenshots are checked by
// their pixels, the files by their words.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/writers/dat1_writer.h"
#include "demo/writers/replay_writer.h"
#include "tests/virelquand/game/game_run.h"

namespace {

namespace fs = std::filesystem;
using vq3::test::CountNear;
using vq3::test::GameRun;
using vq3::test::GameRunResult;
using vq3::test::FileWord;
using vq3::test::Picture;
using vq3::test::Script;

// Words of the files as stored (after the four-byte magic).

// The logo (270 steps) and the title's fade, then the menu opened on its
// first item; one script step is one drawn frame of 60 a second.
Script ToTheMenu() { return Script().Wait(320).Press("Z", 1, 20); }

// Quits from the title picture or the menu: the fade-out, then the window closes.
Script& Quit(Script& script) { return script.Press("ESCAPE", 1, 80); }

class ScriptedRunTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  void TearDown() override { folder_.keep = HasFailure(); }

  // The screenshot of a frame out of several asked for.
  Picture Shot(int frame) {
    Picture picture;
    EXPECT_TRUE(vq3::test::LoadPicture(folder_.path() / ("shot_" + std::to_string(frame) + ".png"), picture))
        << "no screenshot of frame " << frame;
    return picture;
  }
  GameRunResult Run(const Script& script, const std::vector<int>& frames) {
    std::string shots;
    for (int f : frames) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    GameRunResult result = GameRun::Run(folder_.path(), script, shots);
    EXPECT_TRUE(result.scriptParsed);
    EXPECT_EQ(result.exitCode, 0) << result.Shown();
    EXPECT_EQ(result.ShownErrors(), "");
    return result;
  }

  vq3::test::GameFolder folder_{VQ3_DEMO_DATA_DIR};
};

// The frame-rate value of the options page (row 2: 50 x 30 at (435, 168)),
// as the pixels of a screenshot.
std::vector<unsigned> FrameRateCell(const Picture& shot) {
  std::vector<unsigned> cell;
  for (double y = 155; y < 182; y += 1.0)
    for (double x = 412; x < 458; x += 1.0) {
      const unsigned char* p = shot.At(x, y);
      cell.push_back(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
    }
  return cell;
}

int Differences(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

TEST_F(ScriptedRunTest, OptionsChangedOnTheTitleMenuAreKeptAcrossTwoStarts) {
  // First start: the options page, the frame rate to 30 and the level to 2.
  Script first = ToTheMenu();
  first.Press("H", 5, 12).Press("Z", 1, 40);  // the options page
  const int before = first.Steps() - 10;      // frame rate 60, the cursor on row 0
  first.Press("H", 2, 12).Press("G", 1, 12).Press("Y", 2, 20);
  const int after = first.Steps() - 10;  // 30, the cursor back on row 0
  first.Press("H", 7, 12).Press("J", 1, 12).Press("H", 4, 12).Press("Z", 1, 40);
  Quit(first);
  Run(first, {before, after});
  const Picture shotBefore = Shot(before);
  const Picture shotAfter = Shot(after);
  const std::string config = vq3::test::ReadText(folder_.path() / "config.dat");
  ASSERT_EQ(config.size(), 212u);
  EXPECT_EQ(FileWord(config, 2), 30) << "the frame rate";
  EXPECT_EQ(FileWord(config, 7), 2) << "the level";
  EXPECT_GT(Differences(FrameRateCell(shotBefore), FrameRateCell(shotAfter)), 15) << "60 and 30 look apart";
  // The options background fills the page (its dark green) and the title
  // picture's gold title is gone.
  EXPECT_GT(CountNear(shotAfter, 20, 560, 380, 590, 0x082018, 24), 500);

  // Second start, at 30 frames a second (one script step is two logic steps).
  for (const char* stale : {"shot_", "shot."})
    for (const auto& e : fs::directory_iterator(folder_.path()))
      if (e.path().filename().string().rfind(stale, 0) == 0) fs::remove(e.path());
  Script second = Script().Wait(180).Press("Z", 1, 12);
  second.Press("H", 5, 8).Press("Z", 1, 25);
  const int again = second.Steps() - 5;
  second.Press("Y", 1, 8).Press("Z", 1, 25);
  Quit(second);
  const GameRunResult run = Run(second, {again, again + 1});
  EXPECT_FALSE(run.Logged("コンフィグファイルを作成します")) << "the file of the first start is read";
  const Picture shotAgain = Shot(again);
  EXPECT_LT(Differences(FrameRateCell(shotAgain), FrameRateCell(shotAfter)), 4) << "30 again";
  EXPECT_GT(Differences(FrameRateCell(shotAgain), FrameRateCell(shotBefore)), 15);
  const std::string kept = vq3::test::ReadText(folder_.path() / "config.dat");
  EXPECT_EQ(FileWord(kept, 2), 30);
  EXPECT_EQ(FileWord(kept, 7), 2);
}

TEST_F(ScriptedRunTest, TheTitleMenuShowsTheTitleAndTheWheel) {
  Script script = ToTheMenu();
  const int menu = script.Steps() - 5;
  Quit(script);
  Run(script, {30, menu});
  // The logo's first 60 steps are black.
  const Picture logo = Shot(30);
  EXPECT_GT(CountNear(logo, 0, 0, 800, 600, 0x000000, 4), logo.width * logo.height * 95 / 100);
  const Picture shot = Shot(menu);
  // The night sky at the top, the gold title in the middle, the wheel's
  // labels in white over the highlight bar.
  EXPECT_GT(CountNear(shot, 0, 0, 800, 100, 0x0A1434, 20), 5000);
  EXPECT_GT(CountNear(shot, 150, 170, 650, 250, 0xF0C040, 30), 800);
  EXPECT_GT(CountNear(shot, 300, 445, 500, 475, 0xFFFFFF, 30), 60);
}

std::vector<std::uint8_t> DemoReplay() {
  writers::ReplayFileContent r;
  r.edition = 3011;
  r.gameType = 1;
  r.setup[0] = 1;
  r.setup[1] = 4;
  r.winner = 0;
  r.battleTime = 4000;
  r.frameCount = 2;
  r.inputRuns[0] = {{0, 2}};
  r.inputRuns[1] = {{0, 2}};
  r.settingsRuns = {{0, 2}};
  return writers::ReplayFileBytes(r);
}

TEST_F(ScriptedRunTest, TheRecordViewerShowsTheRecordsAndTheReplayFolder) {
  fs::create_directories(folder_.path() / "replay/old");
  writers::WriteBytes((folder_.path() / "replay/old/vsC_250101_101010.rep").string(), DemoReplay());
  writers::WriteBytes((folder_.path() / "replay/readme.txt").string(), {'x'});
  Script script = ToTheMenu();
  script.Press("H", 6, 12).Press("Z", 1, 120);  // the record viewer's record page
  const int records = script.Steps() - 10;
  script.Press("H", 1, 60);  // the replay list
  const int replays = script.Steps() - 10;
  script.Press("X", 1, 120);  // back to the title menu
  Quit(script);
  Run(script, {records, replays});
  // The record page: character 0's portrait (ARDEN's red) right of the middle.
  const Picture page = Shot(records);
  EXPECT_GT(CountNear(page, 420, 150, 700, 450, 0xD04030, 30), 800);
  // The replay list: no portrait; the one replay's game type in the labels' blue.
  const Picture list = Shot(replays);
  EXPECT_LT(CountNear(list, 420, 150, 700, 450, 0xD04030, 30), 50);
  EXPECT_GT(CountNear(list, 480, 150, 740, 190, 0x80E0FF, 40), 40);
}

TEST_F(ScriptedRunTest, VersusComputerThroughCharacterSelectIntoTheBattle) {
  Script script = ToTheMenu();
  script.Press("H", 1, 12).Press("Z", 1, 60);  // versus computer: character select
  script.Press("J", 1, 40);                    // side 0 on character 1 (BRISA, blue)
  const int select = script.Steps() - 5;
  script.Press("Z", 1, 20).Press("Z", 1, 20);  // character, then colour and variant
  script.Press("G", 1, 12);                    // the computer side from 1 to 0 (ARDEN, red)
  script.Press("Z", 1, 20).Press("Z", 1, 20);  // its character, colour and variant: the stage list
  script.Press("H", 2, 20);                    // stage 2 (the records' last stage 0, two down)
  script.Press("Z", 1, 80);                    // the fade to white, the battle start fades in from white
  const int ready = script.Steps() - 12;       // its fade-in over, the pictures not yet bands
  script.Wait(240 + 600);                      // the show, its fade-out, then the battle's opening
  const int battle = script.Steps() - 5;
  script.Press("ESCAPE", 1, 120);  // leaves the battle: character select
  script.Press("ESCAPE", 1, 80);   // backs out to the title menu
  Quit(script);
  const GameRunResult run = Run(script, {select, ready, battle - 35, battle});
  EXPECT_FALSE(run.Logged("・モード 6 はまだありません"));
  const Picture choose = Shot(select);
  EXPECT_GT(CountNear(choose, 80, 150, 290, 330, 0x3070D0, 30), 800) << "side 0's portrait";
  const Picture versus = Shot(ready);
  EXPECT_GT(CountNear(versus, 60, 120, 340, 420, 0x3070D0, 30), 1500) << "side 0's picture";
  EXPECT_GT(CountNear(versus, 460, 120, 740, 420, 0xD04030, 30), 1500) << "side 1's picture";
  // The battle: both fighters on the stage, BRISA's blue shirt and ARDEN's
  // red one, lit by the stage's light, in two shots (where they stand by then
  // depends on the computer's play, and so does their size; a hit's flash may
  // hide one of them).
  const Picture fight = Shot(battle);
  const Picture before = Shot(battle - 35);
  EXPECT_GT(CountNear(fight, 80, 100, 720, 560, 0x244681, 20) + CountNear(before, 80, 100, 720, 560, 0x244681, 20),
            1000)
      << "side 0's fighter";
  EXPECT_GT(CountNear(fight, 80, 100, 720, 560, 0x902320, 20) + CountNear(before, 80, 100, 720, 560, 0x902320, 20),
            1000)
      << "side 1's fighter";
  // What character select handed on: the last selections and stage in the records.
  const std::string records = vq3::test::ReadText(folder_.path() / "record2.dat");
  ASSERT_EQ(records.size(), 2804u);
  EXPECT_EQ(FileWord(records, 662), 1);
  EXPECT_EQ(FileWord(records, 663), 0);
  EXPECT_EQ(FileWord(records, 664), 2);
}

}  // namespace
