// Plays the game program headless on a copy of the demo data as a player
// would, from the title menu through each mode and back, and checks what a
// player would get: the modes follow each other, each draws its own screen,
// the files are written and the program closes cleanly.
//
// The runs are short: config.dat asks for one-round matches of 60 seconds at
// the fastest game speed, a computer of the highest level (it beats an idle
// player quickly) and 3 drawn frames per second, so that each drawn frame
// carries 20 logic steps; VQ_UNPACED lets the frames follow each other
// without waiting. The scripts wait as long as the longest battle can last
// (a time-up), so they do not hang on how soon a fighter falls. Escape
// reaches the game from the script too (the scripted input holds the window
// keys the game asks of the window).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "demo/writers/config_writer.h"
#include "demo/writers/record_writer.h"
#include "demo/writers/replay_writer.h"
#include "tests/virelquand4/game/game_process.h"

namespace {

namespace fs = std::filesystem;
using vq::test::LoadPicture;
using vq::test::Picture;
using vq::test::RunResult;
using vq::test::Script;

// The colours the runs look for: the life bars' yellow, the texts' white.
bool Yellow(const unsigned char* p) { return p[0] > 180 && p[1] > 150 && p[2] < 120; }
bool White(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

constexpr int kDrawRate = 3;                   // drawn frames per second
constexpr int kStepsPerFrame = 60 / kDrawRate;  // logic steps per drawn frame

// Logic steps from the last press of character select to a battle end
// waiting for its button, for the longest battle: the preparation (148),
// the intro (460 frames), a time-up after 3600 frames and the end (118
// frames) at 125 percent, and the battle end's fade-in (50), with room.
constexpr int kBattleToItsEnd = 3900;

// The last frame drawn by the steps taken so far (up to 19 steps earlier):
// a screenshot is asked for at the end of a wait long enough for that.
int FrameAt(const Script& script) { return script.Steps() / kStepsPerFrame; }

std::vector<std::uint8_t> ShortMatchConfig() {
  writers::ConfigFileWords w = writers::DefaultConfigFileWords();
  w[1] = 1;    // windowed
  w[2] = 640;  // 640 x 480: the smallest window
  w[4] = kDrawRate;
  w[10] = 3;  // computer level
  w[11] = 2;  // game speed: 125 steps per 100 frames
  w[12] = 1;  // one round wins the match
  w[13] = 1;  // rounds of 60 seconds
  return writers::ConfigFileBytes(w);
}

int CountFiles(const fs::path& folder, const std::string& suffix) {
  int n = 0;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    n += name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  }
  return n;
}

class PlayRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    dir_ = folder_.path();
    std::ofstream(dir_ / "net.txt") << "NAME=play\nPORT=" << vq::test::ClaimFreePort() << "\nCOMMENT=play run\nBOOST=0\n";
    ASSERT_TRUE(writers::WriteConfigFile((dir_ / "config.dat").string(), ShortMatchConfig()));
  }
  // Kept after a failure, or when VQ_KEEP_RUNS is set, to be looked at.
  void TearDown() override { folder_.keep = HasFailure() || std::getenv("VQ_KEEP_RUNS"); }

  // Runs the game with the script; the drawn `frames` are kept as
  // "run<n>_<frame>.png" (n counting the runs of the test from 1). Waits at
  // most `limit` for its end.
  RunResult Run(const Script& script, const std::vector<int>& frames, std::chrono::seconds limit) {
    ++runs_;
    std::string list;
    for (int f : frames) list += (list.empty() ? "" : ",") + std::to_string(f);
    // A single frame would be written under the plain name: a second one
    // past the end keeps the names alike.
    if (frames.size() == 1) list += "," + std::to_string(frames[0] + 1000000);
    vq::test::GameProcess game;
    RunResult run;
    if (game.Start(VQ_GAME_PROGRAM, dir_, script.Text(), list, VQ_LSAN_SUPPRESSIONS, {"VQ_UNPACED=1"}))
      run = game.Wait(std::chrono::steady_clock::now() + limit);
    std::error_code ec;
    for (int f : frames) fs::rename(dir_ / ("shot_" + std::to_string(f) + ".png"), Shot(runs_, f), ec);
    return run;
  }
  fs::path Shot(int run, int frame) const {
    return dir_ / ("run" + std::to_string(run) + "_" + std::to_string(frame) + ".png");
  }
  // A picture of the last run.
  Picture Load(int frame) {
    Picture p;
    EXPECT_TRUE(LoadPicture(Shot(runs_, frame), p)) << "no screenshot at frame " << frame;
    return p;
  }
  void ExpectCleanEnd(const RunResult& run) {
    ASSERT_TRUE(run.exited) << run.log;
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("アプリケーションを終了しました"), std::string::npos) << run.log;
  }

  vq::test::GameFolder folder_{VQ_DEMO_DATA_DIR};
  fs::path dir_;
  int runs_ = 0;
};

// From the start to the menu, on its first item (the game type of a fresh
// start, arcade).
Script OpenMenu() { return Script().Wait(40).Press("Z", 1, 20); }

// From a mode that Escape leaves for the title menu (character select), to
// the end of the program: Escape again on the title picture quits.
Script& LeaveAndQuit(Script& script) {
  return script.Press("ESCAPE", 1, 80)   // the fade to black, the title fades in
      .Press("ESCAPE", 1, 120);          // quit: the fade-out, the window closes
}

// One match against the computer, or between two computers, from the title
// menu to the battle end and back to character select.
struct MatchCase {
  const char* name;
  int item;          // title menu item
  int selectPresses;  // presses of button 1 on character select, the stage's included
  bool arcade;
  bool recorded;  // the records count matches with a player only
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

class MatchRunTest : public PlayRunTest, public testing::WithParamInterface<MatchCase> {};

TEST_P(MatchRunTest, PlaysOneMatchToItsEndAndGoesBackToCharacterSelect) {
  const MatchCase& c = GetParam();
  Script script = OpenMenu();
  script.Press("H", c.item).Press("Z", 1, 60);  // the character select fades in
  script.Press("Z", c.selectPresses, 12);
  const int selectDone = script.Steps();
  script.Wait(kBattleToItsEnd);
  const int battleEndShot = FrameAt(script);
  // Player 1 stood still: the computer won. In arcade the battle end asks
  // whether to continue: right chooses "stop".
  script.Press("V", 1, 20);  // button 4 saves the replay
  int questionShot = 0;
  if (c.arcade) {
    script.Press("Z", 1, 40);
    questionShot = FrameAt(script);
    script.Press("J", 1, 20);
  }
  script.Press("Z", 1, 130);  // the fade-out; character select fades in
  const int selectShot = FrameAt(script);
  LeaveAndQuit(script);
  const int battleShot = (selectDone + 1200) / kStepsPerFrame;

  std::vector<int> frames = {battleShot, battleEndShot, selectShot};
  if (questionShot) frames.push_back(questionShot);
  RunResult run = Run(script, frames, std::chrono::seconds(150));
  ExpectCleanEnd(run);
  EXPECT_EQ(CountFiles(dir_ / "replay", ".rep"), 1) << run.log;
  const writers::RecordWords words = writers::RecordWordsOf(writers::ReadBytes((dir_ / "record.dat").string()));
  EXPECT_EQ(words[writers::kRecordWordBattles], c.recorded ? 1 : 0) << "the match is counted";

  // The battle: both life bars, yellow, at the top.
  const Picture battle = Load(battleShot);
  EXPECT_GT(battle.Count(60, 38, 340, 56, Yellow), 100) << "player 1's life bar";
  EXPECT_GT(battle.Count(460, 38, 740, 56, Yellow), 100) << "player 2's life bar";
  // The battle end: the winner's line in white in the message window, over
  // its dark blue.
  const Picture end = Load(battleEndShot);
  EXPECT_GT(end.Count(20, 455, 420, 530, White), 300) << "the message";
  const unsigned char* window = end.At(760, 500);
  EXPECT_GT(window[2], window[0] + 20) << "the message window";
  // Character select again: its title at the top right.
  const Picture select = Load(selectShot);
  const auto title = [](const unsigned char* p) { return p[0] > 200 && p[1] > 160; };
  EXPECT_GT(select.Count(550, 20, 790, 50, title), 100) << "the character select's title";
  if (questionShot) {
    // The continue question over the battle end.
    const Picture question = Load(questionShot);
    const auto gold = [](const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] < 170; };
    EXPECT_GT(question.Count(320, 285, 480, 315, gold), 100) << "the continue question";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchRunTest,
                         testing::Values(MatchCase{"Arcade", 0, 2, true, true},
                                         MatchCase{"VersusComputer", 1, 5, false, true},
                                         MatchCase{"Watch", 5, 5, false, false}),
                         [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(PlayRunTest, TrainingReplaySavedFromThePauseMenuIsPlayedBack) {
  // Training: the fighter, the dummy and the stage are chosen; the battle
  // starts at once (no preparation screen) and has no time limit.
  Script script = OpenMenu();
  script.Press("H", 4).Press("Z", 1, 60).Press("Z", 5, 12).Wait(400);
  const int trainingShot = FrameAt(script);
  script.Press("F1", 1, 40)  // the pause menu, on "return to the battle"
      .Press("Y", 2);        // up to "save the replay and end"
  const int menuShot = FrameAt(script);
  script.Press("Z", 1, 150);  // saved; the battle ends: character select
  LeaveAndQuit(script);
  RunResult run = Run(script, {trainingShot, menuShot}, std::chrono::seconds(90));
  ExpectCleanEnd(run);
  ASSERT_EQ(CountFiles(dir_ / "replay", ".rep"), 1) << run.log;
  const Picture training = Load(trainingShot);
  EXPECT_GT(training.Count(60, 38, 340, 56, Yellow), 100) << "player 1's life bar";
  const Picture menu = Load(menuShot);
  // Its labels in light grey over the dimmed battle.
  const auto label = [](const unsigned char* p) {
    const int lo = std::min({p[0], p[1], p[2]});
    const int hi = std::max({p[0], p[1], p[2]});
    return lo > 140 && hi - lo < 40;
  };
  EXPECT_GT(menu.Count(130, 105, 340, 380, label), 300) << "the training settings";
  EXPECT_GT(menu.Count(130, 400, 340, 530, label), 300) << "the commands";

  // The record viewer lists it; button 1 plays it back, and the viewer
  // comes back on the same line when it has run out.
  Script watch = OpenMenu();
  watch.Press("H", 7).Press("Z", 1, 90).Press("H", 1, 50);
  const int listShot = FrameAt(watch);
  watch.Press("Z", 1, 28 + 150 + 200);  // the fade-out, the preparation, into the playback
  const int playbackShot = FrameAt(watch);
  watch.Wait(900);
  const int backShot = FrameAt(watch);
  watch.Press("X", 1, 150).Press("ESCAPE", 1, 120);
  RunResult back = Run(watch, {listShot, playbackShot, backShot}, std::chrono::seconds(90));
  ExpectCleanEnd(back);
  EXPECT_EQ(back.log.find("はまだありません"), std::string::npos) << back.log;
  const Picture list = Load(listShot);
  EXPECT_GT(list.Count(50, 125, 290, 175, White), 150) << "the replay's name on the list";
  const Picture playback = Load(playbackShot);
  EXPECT_GT(playback.Count(60, 38, 340, 56, Yellow), 100) << "the battle played back";
  const Picture again = Load(backShot);
  EXPECT_GT(again.Count(50, 125, 290, 175, White), 150) << "the list again";
}

TEST_F(PlayRunTest, OptionsChangedAreKeptForTheNextStart) {
  Script change = OpenMenu();
  change.Press("H", 6).Press("Z", 1, 60)  // the options, on the last row
      .Press("Y", 6)                       // up to the sound-effect volume
      .Press("G", 1)                       // 70 -> 60
      .Press("H", 3)                       // down to the round wins
      .Press("J", 1)                       // 1 -> 2
      .Press("H", 3)                       // down to the last row
      .Press("Z", 1, 90)                   // saved; the title fades in
      .Press("ESCAPE", 1, 120);
  RunResult run = Run(change, {1}, std::chrono::seconds(60));
  ExpectCleanEnd(run);
  const std::vector<std::uint8_t> saved = writers::ReadBytes((dir_ / "config.dat").string());
  ASSERT_EQ(saved.size(), 212u);
  EXPECT_EQ(writers::ReadI32(saved, 8 * 4), 60) << "the sound-effect volume";
  EXPECT_EQ(writers::ReadI32(saved, 12 * 4), 2) << "the round wins";
  EXPECT_EQ(writers::ReadI32(saved, 4 * 4), kDrawRate) << "an unchanged setting as it was";

  // The next start reads them: the options show the volume of 60.
  Script look = OpenMenu();
  look.Press("H", 6).Press("Z", 1, 90);
  const int shot = FrameAt(look);
  look.Press("Z", 1, 90).Press("ESCAPE", 1, 120);
  RunResult again = Run(look, {shot}, std::chrono::seconds(60));
  ExpectCleanEnd(again);
  const Picture options = Load(shot);
  const unsigned char* lit = options.At(455, 310);
  const unsigned char* dark = options.At(482, 310);
  EXPECT_GT(lit[2], dark[2] + 60) << "the light bar ends at 350 + 2 x 60";
  EXPECT_EQ(writers::ReadBytes((dir_ / "config.dat").string()), saved) << "written again as read";
}

TEST_F(PlayRunTest, RecordViewerShowsItsPagesAndDeletesAReplay) {
  writers::RecordWords words = writers::DefaultRecordWords();
  words[writers::kRecordWordBattles] = 12;
  words[writers::RecordRowWord(0, 0)] = 9;  // character 0 played 9 times
  words[writers::RecordRowWord(0, 2)] = 5;  // ...and won 5 times against character 1
  words[writers::RecordRowWord(1, 1)] = 2;
  ASSERT_TRUE(writers::WriteBytes((dir_ / "record.dat").string(), writers::RecordFileBytes(words)));
  writers::ReplayFileContent replay;
  replay.setup[0] = 0;
  replay.setup[6] = 1;
  replay.frameCount = 60;
  replay.inputRuns[0] = {{0, 60}};
  replay.inputRuns[1] = {{0, 60}};
  replay.settingsRuns = {{0, 60}};
  fs::create_directories(dir_ / "replay");
  for (const char* name : {"vsH_090905_070809.rep", "vsH_090906_070809.rep"})
    ASSERT_TRUE(writers::WriteBytes((dir_ / "replay" / name).string(), writers::ReplayFileBytes(replay)));

  Script script = OpenMenu();
  script.Press("H", 7).Press("Z", 1, 90);  // the character page
  const int characterShot = FrameAt(script);
  script.Press("Y", 1, 50);  // the versus table
  const int versusShot = FrameAt(script);
  script.Press("H", 1, 30).Press("H", 1, 50);  // the replay list
  const int listShot = FrameAt(script);
  script.Press("V", 1, 20)   // the delete dialog, on yes
      .Press("Z", 1, 30)     // deleted
      .Press("X", 1, 150)    // the title
      .Press("ESCAPE", 1, 120);
  RunResult run = Run(script, {characterShot, versusShot, listShot}, std::chrono::seconds(60));
  ExpectCleanEnd(run);
  EXPECT_EQ(CountFiles(dir_ / "replay", ".rep"), 1) << "the first of the two is deleted";
  EXPECT_TRUE(fs::exists(dir_ / "replay" / "vsH_090906_070809.rep"));
  const writers::RecordWords kept = writers::RecordWordsOf(writers::ReadBytes((dir_ / "record.dat").string()));
  EXPECT_EQ(kept[writers::kRecordWordBattles], 12);
  EXPECT_EQ(kept[writers::RecordRowWord(0, 2)], 5);

  const Picture character = Load(characterShot);
  EXPECT_GT(character.Count(150, 250, 260, 290, White), 30) << "times played";
  const Picture versus = Load(versusShot);
  EXPECT_GT(versus.Count(0, 80, 800, 560, White), 300) << "the versus table";
  const Picture list = Load(listShot);
  EXPECT_GT(list.Count(50, 125, 290, 175, White), 150) << "the first replay's name";
}

}  // namespace
