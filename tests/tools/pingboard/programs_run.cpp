// pingboard started as a program, headless: it reads the table beside it (or
// the one its command line names), opens its window, presents the board, and
// ends cleanly when asked to quit from outside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using fixtures::ProgramRun;

// The program in a fresh folder up to its third frame.
ProgramRun Start(const std::vector<std::string>& arguments) {
  fixtures::TempDir dir("vq_pingboard_program");
  return fixtures::RunUntilFrame(VQ_PINGBOARD, dir, 3, arguments);
}

// True when the pixel is within 8 of (r, g, b).
bool PixelIs(const ProgramRun& run, int x, int y, int r, int g, int b) {
  const unsigned char* p = &run.rgba[(static_cast<std::size_t>(y) * run.width + x) * 4];
  return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

int DarkPixelsInRow(const ProgramRun& run, int y, int from, int to) {
  int dark = 0;
  for (int x = from; x < to; ++x) dark += run.Brightness(x, y) < 100;
  return dark;
}

void ExpectBoard(const ProgramRun& run) {
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  ASSERT_EQ(run.width, 286);
  ASSERT_EQ(run.height, 395);
  EXPECT_TRUE(PixelIs(run, 3, 390, 0x32, 0xA8, 0xFF));  // the panel
  EXPECT_TRUE(PixelIs(run, 270, 24, 0x96, 0xC9, 0xFA));  // the captions' row, right of its last text
  EXPECT_TRUE(PixelIs(run, 270, 200, 255, 255, 255));   // an empty cell
  // Black text: the captions, a province, and the label beside the network chooser.
  int captions = 0, province = 0, label = 0;
  for (int y = 10; y < 25; ++y) captions += DarkPixelsInRow(run, y, 10, 276);
  for (int y = 26; y < 41; ++y) province += DarkPixelsInRow(run, y, 10, 62);
  for (int y = 332; y < 346; ++y) label += DarkPixelsInRow(run, y, 17, 78);
  EXPECT_GT(captions, 40);
  EXPECT_GT(province, 10);
  EXPECT_GT(label, 10);
}

TEST(PingboardProgramTest, OpensTheBoardWithTheTableBesideItAndQuits) {
  ProgramRun run = Start({});
  ExpectBoard(run);
  EXPECT_EQ(run.log.find("[ERROR]"), std::string::npos) << run.log;  // the shipped table is sound
}

TEST(PingboardProgramTest, AMissingTableIsToldAndTheBoardStillOpens) {
  ProgramRun run = Start({"no-such-table.txt"});
  ExpectBoard(run);
  EXPECT_NE(run.log.find("[ERROR] 参考主机表有误：no-such-table.txt"), std::string::npos) << run.log;
}

}  // namespace
