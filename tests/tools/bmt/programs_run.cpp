// Each texture tool started as a program, headless: it opens its window,
// presents its first frame, and ends cleanly when asked to quit from outside.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using fixtures::ProgramRun;

// The program in a fresh folder up to its first frame.
ProgramRun Start(const std::string& program) {
  fixtures::TempDir dir("vq_bmt_program");
  return fixtures::RunUntilFrame(program, dir, 1);
}

TEST(ProgramsTest, ViewerOpensBlackAndQuits) {
  ProgramRun run = Start(VQ_BMTVIEW);
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  // 800 x 600 with the frame: the client area of 792 x 573.
  EXPECT_EQ(run.width, 792);
  EXPECT_EQ(run.height, 573);
  EXPECT_EQ(run.Brightness(run.width / 2, run.height / 2), 0);
}

TEST(ProgramsTest, MakerAndConverterShowTheirLineOnWhiteAndQuit) {
  for (const char* program : {VQ_BMTMAKE, VQ_BMTCONV}) {
    ProgramRun run = Start(program);
    ASSERT_TRUE(run.drew) << program << run.log;
    EXPECT_TRUE(run.exited) << program << run.log;
    EXPECT_EQ(run.status, 0) << program << run.log;
    EXPECT_EQ(run.width, 292);
    EXPECT_EQ(run.height, 173);
    EXPECT_EQ(run.Brightness(3, 3), 255);
    int dark = 0;
    for (int x = 0; x < run.width; ++x) dark += run.Brightness(x, run.height / 2) < 128;
    EXPECT_GT(dark, 5) << program;
  }
}

}  // namespace
