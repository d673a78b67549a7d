// Runs the game program headless on a copy of the demo data, driven by an
// input script, and checks what a player would see: it starts, shows the
// title picture and the menu, quits cleanly and leaves its files behind.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/writers/config_writer.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/record_writer.h"
#include "demo/writers/replay_writer.h"
#include "tests/virelquand4/game/game_process.h"

namespace {

namespace fs = std::filesystem;
using vq::test::LoadPicture;
using vq::test::Picture;
using vq::test::ReadText;
using vq::test::RunResult;
using vq::test::Script;

using vq::test::ClaimFreePort;

class SmokeRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    dir_ = folder_.path();
    std::ofstream(dir_ / "net.txt") << "NAME=smoke\nPORT=" << ClaimFreePort() << "\nCOMMENT=smoke run\nBOOST=0\n";
  }
  void TearDown() override { folder_.keep = HasFailure(); }

  // Starts the game in the folder with the script and waits at most `limit`
  // for its end. The script counts logic steps: the frames follow each other
  // without waiting for their time (VQ_UNPACED), and a slow machine only
  // takes longer.
  RunResult Run(const std::string& script, int screenshotFrame, std::chrono::seconds limit = std::chrono::seconds(60)) {
    vq::test::GameProcess game;
    if (!game.Start(VQ_GAME_PROGRAM, dir_, script, std::to_string(screenshotFrame), VQ_LSAN_SUPPRESSIONS,
                    {"VQ_UNPACED=1"}))
      return RunResult{};
    return game.Wait(std::chrono::steady_clock::now() + limit);
  }

  vq::test::GameFolder folder_{VQ_DEMO_DATA_DIR};
  fs::path dir_;
};

// From the start to the opened menu on its first item.
Script OpenMenu() { return Script().Wait(40).Press("Z", 1, 20); }

// Menu open (button 1 of player 0), the wheel up to the last item (quit),
// then decide; the fade-out and the close follow.
constexpr const char* kQuitByKeyboard =
    "40\n"
    "4 key Z\n"
    "30\n"
    "4 key Y\n"
    "20\n"
    "4 key Z\n"
    "120\n";

TEST_F(SmokeRunTest, TitleMenuShowsAndQuits) {
  RunResult run = Run(kQuitByKeyboard, 60);
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを開始します"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("・全体管理クラスを初期化"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("・アプリケーションの終了処理"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを終了しました"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;

  const std::string config = ReadText(dir_ / "config.dat");
  EXPECT_EQ(config.size(), 212u);
  EXPECT_EQ(config.substr(0, 4), "cfg_");
  const std::string record = ReadText(dir_ / "record.dat");
  EXPECT_EQ(record.size(), 3164u);
  EXPECT_EQ(record.substr(0, 4), "rcd_");

  // Frame 60: the menu is open on its first item.
  Picture shot;
  ASSERT_TRUE(LoadPicture(dir_ / "shot.png", shot)) << "no screenshot";
  // The title picture: its night-blue sky in the top-left corner...
  const unsigned char* sky = shot.At(50, 50);
  EXPECT_GT(sky[2], 70);
  EXPECT_LT(sky[0], 70);
  EXPECT_LT(sky[1], 70);
  // ...and the gold title text in the middle.
  const int gold = shot.Count(200, 180, 600, 250, [](const unsigned char* p) {
    return p[0] > 200 && p[1] > 170 && p[2] < 190;
  });
  EXPECT_GT(gold, 500);
  // The label of the current item: white text right of the wheel.
  const int label = shot.Count(520, 449, 790, 472, [](const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  });
  EXPECT_GT(label, 100);
  // The wheel's current row.
  const int row = shot.Count(300, 446, 500, 474, [](const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  });
  EXPECT_GT(row, 50);
}

TEST_F(SmokeRunTest, DamagedConfigIsReportedAndTheGameRuns) {
  const std::string damaged = "cfg_\x01\x02";
  std::ofstream(dir_ / "config.dat", std::ios::binary) << damaged;
  // The game runs on the default keys: the menu can be used to quit.
  RunResult run = Run(kQuitByKeyboard, 60);
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_NE(run.log.find("メイン：コンフィグの読み込み：コンフィグ情報が不正です。"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("・全体管理クラスを初期化"), std::string::npos) << run.log;
  EXPECT_EQ(ReadText(dir_ / "config.dat"), damaged) << "the player's file is not replaced";
  Picture shot;
  ASSERT_TRUE(LoadPicture(dir_ / "shot.png", shot));
  EXPECT_EQ(shot.width, 1024) << "the constructor's window size";
  EXPECT_GT(shot.At(50, 50)[2], 70) << "the title picture";
}

TEST_F(SmokeRunTest, MissingSoundArchiveIsReportedAndTheGameRuns) {
  fs::remove(dir_ / "vswav.dat");
  RunResult run = Run(kQuitByKeyboard, 60);
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("拡張ファイルクラス：クラス生成：結合ファイルの読込に失敗しました。"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを終了しました"), std::string::npos) << run.log;
  EXPECT_TRUE(run.drew);
}

TEST_F(SmokeRunTest, DamagedRecordIsReportedAndKept) {
  const std::vector<std::uint8_t> damaged =
      writers::RecordFileBytes(writers::DefaultRecordWords(), "bad_");
  ASSERT_TRUE(writers::WriteBytes((dir_ / "record.dat").string(), damaged));
  RunResult run = Run(kQuitByKeyboard, 1, std::chrono::seconds(30));
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("メイン：レコードの読み込み：レコード情報が不正です。"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを終了しました"), std::string::npos) << run.log;
  const std::string kept = ReadText(dir_ / "record.dat");
  EXPECT_EQ(kept, std::string(damaged.begin(), damaged.end())) << "the records are not overwritten";
}

// Another program holds the game's UDP port: the game starts all the same,
// with networking off, and its lobby says which port is in use.
TEST_F(SmokeRunTest, APortInUseStartsTheGameOfflineAndTheLobbySaysSo) {
  const int port = ClaimFreePort();
  const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::ofstream(dir_ / "net.txt") << "NAME=smoke\nPORT=" << port << "\nCOMMENT=smoke run\nBOOST=0\n";
  Script script = OpenMenu();
  script.Press("H", 3)        // to item 3, the network lobby
      .Press("Z", 1, 80)      // the title fades out, the lobby fades in
      .Wait(20);
  const int shot = script.Steps();
  script.Press("X", 1, 150)   // back to the title: the lobby fades out, the title in
      .Press("ESCAPE", 1, 120);  // quit from the title picture
  RunResult run = Run(script.Text(), shot);
  ::close(holder);
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  const std::string offline = "ポート " + std::to_string(port) + " が使用中のため、ネット対戦なしで始めます";
  EXPECT_NE(run.log.find(offline), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを終了しました"), std::string::npos) << run.log;
  // The lobby's message line: orange text along the bottom of the screen.
  Picture picture;
  ASSERT_TRUE(LoadPicture(dir_ / "shot.png", picture)) << "no screenshot";
  const int orange = picture.Count(40, 556, 760, 586, [](const unsigned char* p) {
    return p[0] > 200 && p[1] > 130 && p[1] < 225 && p[2] < 90;
  });
  EXPECT_GT(orange, 200);
}

TEST_F(SmokeRunTest, OptionsChangeASettingAndGoBackToTheTitle) {
  Script script = OpenMenu();
  script.Press("H", 6)       // to item 6, the options
      .Press("Z", 1, 60)     // the title fades out, the options fade in
      .Press("Y", 6)         // from the last row up to the sound-effect volume
      .Press("G", 1)         // 70 -> 60
      .Press("H", 6)         // down to the last row
      .Wait(20);
  const int shot = script.Steps();
  script.Press("Z", 1, 60)   // leave: the options fade out, the title fades in
      .Press("Z", 1, 20)     // open the menu, on the options item again
      .Press("H", 3)         // to item 9
      .Press("Z", 1, 120);
  RunResult run = Run(script.Text(), shot);
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;
  const std::string config = ReadText(dir_ / "config.dat");
  ASSERT_EQ(config.size(), 212u);
  const std::vector<std::uint8_t> bytes(config.begin(), config.end());
  EXPECT_EQ(writers::ReadI32(bytes, 8 * 4), 60) << "the sound-effect volume, saved on leaving";
  EXPECT_EQ(writers::ReadI32(bytes, 9 * 4), 70);

  // The options screen: the row labels over the dark background, the row
  // under the cursor brightest, and the volume bar of 60.
  Picture picture;
  ASSERT_TRUE(LoadPicture(dir_ / "shot.png", picture)) << "no screenshot";
  const int labels = picture.Count(60, 125, 260, 500, [](const unsigned char* p) { return p[0] > 110; });
  EXPECT_GT(labels, 800) << "the row labels";
  const int exitRow = picture.Count(60, 500, 160, 530, [](const unsigned char* p) { return p[0] > 200; });
  EXPECT_GT(exitRow, 40) << "the last row, under the cursor, at full light";
  const unsigned char* bar = picture.At(440, 310);
  const unsigned char* rest = picture.At(500, 310);
  EXPECT_GT(bar[2], rest[2] + 60) << "the light bar ends at 350 + 2 x 60";
}

TEST_F(SmokeRunTest, ReplayChosenInTheRecordViewerIsPreparedForPlayback) {
  writers::ReplayFileContent replay;
  replay.setup[0] = 1;  // player 1: character 1
  replay.setup[6] = 5;  // player 2: character 5
  replay.frameCount = 60;
  replay.inputRuns[0] = {{0, 60}};
  replay.inputRuns[1] = {{0, 60}};
  replay.settingsRuns = {{0, 60}};
  fs::create_directories(dir_ / "replay");
  ASSERT_TRUE(writers::WriteBytes((dir_ / "replay" / "vsH_090905_070809.rep").string(), writers::ReplayFileBytes(replay)));

  Script script = OpenMenu();
  script.Press("H", 7)        // to item 7, the record viewer
      .Press("Z", 1, 90)      // its fade-in is 50 steps
      .Press("H", 1, 20)      // down to the replay list
      .Press("Z", 1, 0);      // watch the replay: 28 steps of fade-out
  // The battle preparation for the playback: loading at its step 61.
  const int shot = script.Steps() + 28 + 75;
  script.Wait(560)            // the preparation; the replay's 60 frames; the record viewer again
      .Press("X", 1, 150)     // leave it for the title
      .Press("Z", 1, 20)      // the menu, on the record viewer's item
      .Press("H", 2)          // to item 9
      .Press("Z", 1, 120);
  RunResult run = Run(script.Text(), shot, std::chrono::seconds(180));
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("はまだありません"), std::string::npos) << "the battle plays the replay\n" << run.log;

  // The versus screen shows the replay's fighters: character 1 in red top
  // left, character 5 in gold bottom right.
  Picture picture;
  ASSERT_TRUE(LoadPicture(dir_ / "shot.png", picture)) << "no screenshot";
  const unsigned char* red = picture.At(200, 215);
  EXPECT_GT(red[0], red[1] + 40) << "character 1's portrait";
  const unsigned char* gold = picture.At(600, 515);
  EXPECT_GT(gold[0], 100);
  EXPECT_GT(gold[1], 80);
  EXPECT_LT(gold[2], gold[1] - 40) << "character 5's portrait";
}

TEST_F(SmokeRunTest, CharacterSelectOfTwoPlayersLeadsToTheBattle) {
  Script script = OpenMenu();
  script.Press("H", 2)             // to item 2, versus human
      .Press("Z", 1, 60)           // the character select fades in
      .Press("J")                  // player 1: to character 1
      .Press("Z", 2)               // decides it and its colour
      .Press("COMMA")              // player 2: character 1 from the records
      .Press("RIGHT")              // colour 1
      .Press("COMMA")              // both done: the stage screen
      .Press("H")                  // stage 2
      .Wait(10);
  const int selectShot = script.Steps();
  script.Press("Z", 1, 400)        // the preparation, then the battle
      .Press("F1", 1, 40)          // the pause menu, on its last item
      .Press("Y", 2)               // up to "save the replay"
      .Press("Z", 1, 150)          // saved; the battle ends and the character select comes back
      .Press("X", 1, 80)           // player 1 cancels: back to the title
      .Press("Z", 1, 20)
      .Press("H", 7)               // from item 2 to item 9
      .Press("Z", 1, 120);
  RunResult run = Run(script.Text(), selectShot, std::chrono::seconds(180));
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;
  // The battle ran, recorded, and its replay was saved from the pause menu.
  int replays = 0;
  if (fs::exists(dir_ / "replay"))
    for (const auto& entry : fs::directory_iterator(dir_ / "replay"))
      replays += entry.path().filename().string().rfind("vsH_", 0) == 0 ? 1 : 0;
  EXPECT_EQ(replays, 1) << run.log;
  const std::vector<std::uint8_t> record = writers::ReadBytes((dir_ / "record.dat").string());
  const writers::RecordWords words = writers::RecordWordsOf(record);
  EXPECT_EQ(words[writers::kRecordWordLastSelection + 0], 1) << "player 1's character";
  EXPECT_EQ(words[writers::kRecordWordLastSelection + 3], 1) << "player 2's character";
  EXPECT_EQ(words[writers::kRecordWordLastSelection + 5], 1) << "player 2's colour";
  EXPECT_EQ(words[writers::kRecordWordLastStage], 1);

  // The stage screen over both portraits.
  Picture picture;
  ASSERT_TRUE(LoadPicture(dir_ / "shot.png", picture)) << "no screenshot";
  const int portraits = picture.Count(40, 150, 300, 450, [](const unsigned char* p) {
    return p[0] > 120 && p[0] > p[1] + 50;  // character 1 is red
  });
  EXPECT_GT(portraits, 500);
}

}  // namespace
