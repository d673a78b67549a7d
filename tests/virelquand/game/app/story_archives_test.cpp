// The story's archives are added once, however often the story starts.
#include <gtest/gtest.h>

#include "demo/writers/dat1_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "virelquand/game/app/main_app.h"

using namespace vq3;

namespace {

void WriteArchive(const char* path, const char* entry) {
  writers::WriteBytes(path, writers::BuildDat1({{entry, {1, 2, 3}}}));
}

TEST(StoryArchives, AreAddedOnceHoweverOftenTheStoryStarts) {
  fixtures::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  WriteArchive("nvdac.dat", "dat/nv_def.dat");
  WriteArchive("nvobj.dat", "pic/nv_000.bmp");
  // The reader holds one archive before the story's two are added.
  CExtFile files;
  // A reader already holding the game's archives: nine more places are left.
  WriteArchive("vsobj.dat", "dat/system.dat");
  ASSERT_EQ(files.AddArchive("vsobj.dat"), S_OK);

  // Twelve starts are more than the nine free places, yet the count comes out at 3 (the game's
  // archive plus nvdac and nvobj). This shows that repeated calls add nothing.
  for (int start = 0; start < 12; ++start) ASSERT_EQ(AddStoryArchives(&files), S_OK) << "start " << start;
  EXPECT_EQ(files.ArchiveCount(), 3);
  EXPECT_TRUE(files.Exists("dat/nv_def.dat"));
  EXPECT_TRUE(files.Exists("pic/nv_000.bmp"));
}

TEST(StoryArchives, AMissingArchiveFailsWithItsLine) {
  fixtures::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  vq::test::LogCapture log;
  CExtFile files;
  // The scratch folder is empty, so nvdac.dat is missing and the call fails. No archive is left
  // added, not even a partial one.
  EXPECT_EQ(AddStoryArchives(&files), E_FAIL);
  EXPECT_TRUE(log.Has("メイン：nvdac.datの読込に失敗\n", 0));
  EXPECT_EQ(files.ArchiveCount(), 0);
}

}  // namespace
