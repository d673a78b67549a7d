// bmtconv's handling of a drop: the folder is asked once, BMT and BMA files
// become TGA, a file of another type ends the drop, and files that cannot be
// read are told and skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/texture_writers.h"
#include "demo/writers/tga_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/bmt/tool_test_util.h"
#include "tools/bmt/bmtconv.h"
#include "tools/bmt/texture_files.h"

namespace {

using bmt_test::Chooser;
using bmt_test::ToolSession;
namespace fs = std::filesystem;

class BmtConvTest : public ::testing::Test {
 protected:
  // The output folder is made inside the scratch folder, so it goes with it when the test ends; it
  // starts empty, which the cancel test checks with fs::is_empty.
  void SetUp() override {
    out_ = dir_.path() + "/out";
    fs::create_directory(out_);
  }
  // Returns the full path, which is what Drop takes.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = dir_.File(name);
    writers::WriteBytes(path, bytes);
    return path;
  }
  // Only checks that a file of that name exists in the output folder, not what it holds.
  bool Made(const std::string& name) const { return fs::exists(out_ + "/" + name); }

  fixtures::TempDir dir_{"vq_bmtconv"};
  std::string out_;
  // Declared last, so the session is made after dir_ and out_ and, by C++ member order, ended
  // before the scratch folder is removed.
  ToolSession session_{bmtconv::Tool()};
};

TEST_F(BmtConvTest, WindowHasItsTitleAndSize) {
  RECT outer{};
  GetWindowRect(session_.hwnd(), &outer);
  // The outer rectangle includes the frame, so these are the window's full size, not its client
  // area.
  EXPECT_EQ(outer.right - outer.left, 300);
  EXPECT_EQ(outer.bottom - outer.top, 200);
  EXPECT_EQ(FindWindowA("D3D Tutorial", "Virelquand图像转换器"), session_.hwnd());
}

TEST_F(BmtConvTest, ATgaDroppedOnTheConverterEndsTheDrop) {
  const std::string before = Write("before.bma", writers::BuildBma(1, 1, {0xFF000000u}));
  const std::string tga = Write("pic.tga", writers::BuildTga(1, 1, {0xFF000000u}));
  const std::string after = Write("after.bma", writers::BuildBma(1, 1, {0xFF000000u}));
  // The files are handled in the order given: before.bma is converted before the TGA stops the
  // drop, and after.bma is never reached.
  session_.Drop({before, tga, after}, Chooser::kChoose, out_);
  EXPECT_EQ(ToolSession::Boxes(), (std::vector<std::string>{bmt::kWrongTypeText}));
  EXPECT_EQ(platform::ShownBoxes()[0].caption, "Something is wrong");
  EXPECT_TRUE(Made("before.tga"));
  EXPECT_FALSE(Made("after.tga"));
}

TEST_F(BmtConvTest, DamagedFilesAreToldAndSkippedAndTheRestConverted) {
  // Two pixels, both index 0 into a one-colour palette; cut.bmt is this file less its last byte.
  const std::vector<std::uint8_t> bmt = writers::BuildBmt(2, 1, {0xFF0000FFu}, {0, 0});
  const std::string cut = Write("cut.bmt", {bmt.begin(), bmt.end() - 1});
  // Index 7 in a palette of one colour.
  const std::string beyond = Write("beyond.bmt", writers::BuildBmt(2, 1, {0xFF0000FFu}, {0, 7}));
  const std::string zero = Write("zero.bma", writers::BuildBma(0, 5, {}));
  const std::string good = Write("good.bmt", bmt);
  // missing.bma is never written, so it cannot be opened; the boxes come in drop order, one per
  // bad file.
  session_.Drop({cut, dir_.File("missing.bma"), beyond, zero, good}, Chooser::kChoose, out_);
  std::vector<std::string> boxes = ToolSession::Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  // Only the short-file box is checked whole: its text, a newline, then the path.
  EXPECT_EQ(boxes[0], std::string(bmt::kShortFile) + "\n" + cut);
  // rfind(prefix, 0) == 0 means the text starts with the prefix.
  EXPECT_EQ(boxes[1].rfind(bmt::kCannotOpen, 0), 0u);
  EXPECT_EQ(boxes[2].rfind(bmt::kIndexBeyondPalette, 0), 0u);
  EXPECT_EQ(boxes[3].rfind(bmt::kZeroSize, 0), 0u);
  for (const char* name : {"cut.tga", "beyond.tga", "zero.tga"}) EXPECT_FALSE(Made(name)) << name;
  int w = 0, h = 0;
  // good.tga must hold both pixels as the palette's one colour.
  EXPECT_EQ(writers::ReadPlainTga(writers::ReadBytes(out_ + "/good.tga"), &w, &h),
            (std::vector<std::uint32_t>{0xFF0000FFu, 0xFF0000FFu}));
}

TEST_F(BmtConvTest, ACancelledFolderChoiceConvertsNothing) {
  const std::string file = Write("a.bma", writers::BuildBma(1, 1, {0xFF000000u}));
  // The chooser answers cancel, so the file is never read: no box and nothing written.
  session_.Drop({file}, Chooser::kCancel, out_);
  EXPECT_TRUE(platform::ShownBoxes().empty());
  EXPECT_TRUE(fs::is_empty(out_));
}

}  // namespace
