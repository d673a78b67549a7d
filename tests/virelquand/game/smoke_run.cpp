// Runs the earlier edition's program headless on a copy of its demo data and
// checks what a player would see: it starts, writes its settings and
// records, reaches its first mode and draws, and ends cleanly when its window
// is closed by the input script and when it is sent SIGTERM; a records file
// cut short is refused and left as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "demo/writers/byte_io.h"
#include "demo/writers/record2_writer.h"
#include "tests/virelquand4/game/game_process.h"

namespace {

namespace fs = std::filesystem;
using vq::test::ReadText;
using vq::test::RunResult;

class SmokeRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    dir_ = folder_.path();
  }
  void TearDown() override { folder_.keep = HasFailure(); }

  RunResult Run(const std::string& script, int screenshotFrame) {
    vq::test::GameProcess game;
    if (!game.Start(VQ_GAME_PROGRAM, dir_, script, screenshotFrame, VQ_LSAN_SUPPRESSIONS)) return RunResult{};
    return game.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(90));
  }
  // The log of a run that started, drew and tore down without an error box.
  static void ExpectCleanRun(const RunResult& run) {
    ASSERT_TRUE(run.exited) << run.log;
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(run.drew) << run.log;
    EXPECT_NE(run.log.find("・システムクラスを初期化"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("・リプレイ管理クラスを初期化"), std::string::npos) << run.log;
    // The texture manager's last word: the device objects were given back.
    EXPECT_NE(run.log.find("合計テクスチャサイズの最大値"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("[Virelquand error]"), std::string::npos) << run.log;
  }

  vq::test::GameFolder folder_{VQ_DEMO_DATA_DIR};
  fs::path dir_;
};

TEST_F(SmokeRunTest, StartsOnItsFirstModeAndClosesFromTheScript) {
  // Closed while the logo's black screen stands (the logo itself shows on the 60th step).
  const RunResult run = Run("45\n1 close\n200\n", 40);
  ExpectCleanRun(run);
  // A first run: both files written, the settings asking for full screen.
  const std::string config = ReadText(dir_ / "config.dat");
  ASSERT_EQ(config.size(), 212u);
  EXPECT_EQ(config.substr(0, 4), "cfg_");
  EXPECT_EQ(config[4], 0);
  const std::string records = ReadText(dir_ / "record2.dat");
  ASSERT_EQ(records.size(), 2804u);
  EXPECT_EQ(records.substr(0, 4), "rcd_");
  EXPECT_NE(run.log.find("コンフィグファイルを作成します。"), std::string::npos) << run.log;
}

TEST_F(SmokeRunTest, EndsCleanlyOnSigterm) {
  vq::test::GameProcess game;
  ASSERT_TRUE(game.Start(VQ_GAME_PROGRAM, dir_, "100000\n", 30, VQ_LSAN_SUPPRESSIONS));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!game.Shot() && std::chrono::steady_clock::now() < deadline) {
    ASSERT_FALSE(game.Poll()) << game.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(game.Shot()) << game.Log();
  game.Terminate();
  ExpectCleanRun(game.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
}

TEST_F(SmokeRunTest, ARecordsFileCutShortIsRefusedAndKept) {
  const std::vector<std::uint8_t> cut = writers::Record2FileBytes(writers::DefaultRecord2Words(), "rcd_", 1000);
  ASSERT_TRUE(writers::WriteBytes((dir_ / "record2.dat").string(), cut));
  const RunResult run = Run("30\n1 close\n200\n", 20);
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("メイン：レコードの読み込み：レコード情報が不正です。"), std::string::npos) << run.log;
  EXPECT_EQ(ReadText(dir_ / "record2.dat"), std::string(cut.begin(), cut.end()));
}

}  // namespace
