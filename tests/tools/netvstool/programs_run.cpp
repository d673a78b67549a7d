// The launcher started as a program, headless: it opens its dialog, paints
// its first frame, and ends as its close box ends it when asked to quit from
// outside (nothing saved).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using fixtures::ProgramRun;

// The launcher in `dir` up to its third frame.
ProgramRun Start(const fixtures::TempDir& dir) { return fixtures::RunUntilFrame(VQ_NETVSTOOL, dir, 3); }

int DarkIn(const ProgramRun& run, int left, int top, int right, int bottom) {
  int dark = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) dark += run.Brightness(x, y) < 100;
  return dark;
}

TEST(NetvstoolProgram, OpensItsDialogAndQuitsWithoutSaving) {
  fixtures::TempDir dir("vq_netvstool_program");
  ProgramRun run = Start(dir);
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.width, 335);
  EXPECT_EQ(run.height, 360);
  EXPECT_EQ(run.Brightness(3, 3), 240);  // the dialog's face
  // "Player Name" at 10,10 dialog units, "Target FPS" at 25,75; the status
  // lines are empty.
  EXPECT_GT(DarkIn(run, 15, 15, 90, 29), 30);
  EXPECT_GT(DarkIn(run, 37, 112, 100, 126), 30);
  EXPECT_EQ(DarkIn(run, 50, 167, 300, 181), 0);
  EXPECT_EQ(DarkIn(run, 50, 309, 300, 323), 0);
  // The close box saves nothing and logs nothing.
  EXPECT_FALSE(fs::exists(dir.File("netvs.dat")));
  EXPECT_FALSE(fs::exists(dir.File("log.txt")));
}

TEST(NetvstoolProgram, BadSettingsFileIsToldAndTheDialogStillOpens) {
  fixtures::TempDir dir("vq_netvstool_program");
  std::ofstream(dir.File("netvs.dat"), std::ios::binary) << "nvs_";
  ProgramRun run = Start(dir);
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("[Error!] ネット対戦情報ファイルの情報が不正です。"), std::string::npos) << run.log;
  EXPECT_EQ(run.width, 335);
}

}  // namespace
