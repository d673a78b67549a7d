// The replay list on a temporary folder: sub-folders, ".rep" anywhere in a
// path or only as a file's ending, the order, the 1000 limit, and symbolic
// links that are not followed.
#include "common/modes/replay_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

using namespace vq;

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder. Touch writes a one-byte file under its replay folder
// and makes the folders on the way.
class ReplayListTest : public testing::Test {
 protected:
  void Touch(const std::string& relative) {
    const fs::path path = fs::path(dir_.path()) / "replay" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  std::string Folder() const { return dir_.path() + "/replay"; }

  fixtures::TempDir dir_{"vq_replays"};
  ReplayList list_;
};

// A scan of a folder that was never made succeeds with an empty list.
TEST_F(ReplayListTest, AMissingFolderListsNothing) {
  EXPECT_TRUE(list_.Scan(Folder()));
  EXPECT_EQ(list_.Count(), 0u);
}

// Names come back relative to the folder with '/' between parts. ".rep" anywhere in the path
// counts, so a text file inside kept.rep is listed while notes.txt is not.
TEST_F(ReplayListTest, ListsReplaysBelowTheFolderWithSlashes) {
  Touch("vsH_090905_070809.rep");
  Touch("Arc_090101_000000.rep");
  Touch("notes.txt");
  Touch("old/Trn_080101_120000.rep");
  Touch("old/deeper/Wtc_070101_000000.rep");
  Touch("saved.rep.bak");        // ".rep" followed by more letters
  Touch("kept.rep/inside.txt");  // ".rep" in a folder's name
  Touch("a.replay");             // ".rep" is in ".replay" too
  ASSERT_TRUE(list_.Scan(Folder()));
  const std::vector<std::string> expected = {
      "Arc_090101_000000.rep",
      "a.replay",
      "kept.rep/inside.txt",
      "old/Trn_080101_120000.rep",
      "old/deeper/Wtc_070101_000000.rep",
      "saved.rep.bak",
      "vsH_090905_070809.rep",
  };
  std::vector<std::string> got = list_.Names();
  // Each folder in name order, a sub-folder where its name falls.
  EXPECT_EQ(got, expected);
}

struct ListedCase {
  const char* path;
  bool listed;
};

// Listed works on the path string alone; the match is case-sensitive and needs the dot, so "a.Rep"
// and "rep" are left out.
TEST(ReplayListRule, NamesThatCount) {
  const ListedCase cases[] = {
      {"a.rep", true}, {"a.rep.bak", true}, {"x.rep/b.txt", true}, {"d/.rep", true},
      {"a.txt", false}, {"rep", false},     {"a.Rep", false},
  };
  for (const ListedCase& c : cases) EXPECT_EQ(ReplayList::Listed(c.path), c.listed) << c.path;
}

// Five-digit numbers keep name order equal to number order, so the first 1000 (r10000 to r10999)
// stay and r11000 is dropped; Scan returns false for the overflow.
TEST_F(ReplayListTest, The1001stFileStopsTheListingAndTheRestStays) {
  for (int i = 0; i < 1001; ++i) Touch("r" + std::to_string(10000 + i) + ".rep");
  EXPECT_FALSE(list_.Scan(Folder()));
  ASSERT_EQ(list_.Count(), ReplayList::kMaxFiles);
  EXPECT_EQ(list_.Names().front(), "r10000.rep");
  EXPECT_EQ(list_.Names().back(), "r10999.rep");
}

// A file that is not a replay does not count toward the limit.
TEST_F(ReplayListTest, ExactlyAThousandFit) {
  for (int i = 0; i < 1000; ++i) Touch("r" + std::to_string(10000 + i) + ".rep");
  Touch("readme.txt");
  EXPECT_TRUE(list_.Scan(Folder()));
  EXPECT_EQ(list_.Count(), 1000u);
}

// A folder link back to the replay folder, a link to a replay and a dangling link are all left
// out, so the loop ends and only real files are listed.
TEST_F(ReplayListTest, SymbolicLinksAreNotFollowed) {
  Touch("a.rep");
  Touch("sub/b.rep");
  std::error_code ec;
  fs::create_directory_symlink(Folder(), Folder() + "/sub/loop", ec);
  ASSERT_FALSE(ec) << ec.message();
  fs::create_symlink(Folder() + "/a.rep", Folder() + "/link.rep", ec);
  ASSERT_FALSE(ec) << ec.message();
  fs::create_symlink(Folder() + "/gone.rep", Folder() + "/dangling.rep", ec);
  ASSERT_FALSE(ec) << ec.message();
  ASSERT_TRUE(list_.Scan(Folder()));
  EXPECT_EQ(list_.Names(), (std::vector<std::string>{"a.rep", "sub/b.rep"}));
}

// A new scan replaces the earlier list instead of adding to it.
TEST_F(ReplayListTest, ScanningAgainStartsAfresh) {
  Touch("a.rep");
  ASSERT_TRUE(list_.Scan(Folder()));
  fs::remove(Folder() + "/a.rep");
  ASSERT_TRUE(list_.Scan(Folder()));
  EXPECT_EQ(list_.Count(), 0u);
}

}  // namespace
