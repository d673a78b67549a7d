// bmtmake's handling of a drop: the folder is asked once, a name that does
// not end in ".tga" ends the drop, each picture is asked BMT or BMA, and a
// picture that cannot be read or written is told and leaves no broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/tga_writer.h"
#include "platform/core/files.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/bmt/tool_test_util.h"
#include "tools/bmt/bmtmake.h"
#include "tools/bmt/texture_files.h"

namespace {

using bmt_test::Chooser;
using bmt_test::ToolSession;
namespace fs = std::filesystem;

class BmtMakeTest : public ::testing::Test {
 protected:
  // out_ is made inside the scratch folder and starts empty, which the tests that expect no output
  // check with fs::is_empty.
  void SetUp() override {
    out_ = dir_.path() + "/out";
    fs::create_directory(out_);
  }
  // A fault set by a test would otherwise go on failing writes in the tests after it.
  void TearDown() override { platform::ClearFileFaults(); }

  // A 4 x 2 TGA of one colour; the path is returned for Drop.
  std::string Picture(const std::string& name, std::uint32_t colour = 0xFF336699u) {
    std::string path = dir_.File(name);
    writers::WriteBytes(path, writers::BuildTga(4, 2, std::vector<std::uint32_t>(8, colour)));
    return path;
  }
  bool Made(const std::string& name) const { return fs::exists(out_ + "/" + name); }

  fixtures::TempDir dir_{"vq_bmtmake"};
  std::string out_;
  ToolSession session_{bmtmake::Tool()};
};

TEST_F(BmtMakeTest, WindowShowsItsSloganOnWhite) {
  RECT outer{};
  GetWindowRect(session_.hwnd(), &outer);
  EXPECT_EQ(outer.right - outer.left, 300);
  EXPECT_EQ(outer.bottom - outer.top, 200);
  EXPECT_EQ(FindWindowA("D3D Tutorial", "Virelquand图像生成器"), session_.hwnd());
  RECT client{};
  GetClientRect(session_.hwnd(), &client);
  // White corners, dark text pixels on the middle line.
  EXPECT_EQ(platform::d3d9::ReadPixel(g_pd3dDevice, 2, 2) & 0xFFFFFF, 0xFFFFFFu);
  // Counts pixels in the 12 rows around the client area's middle whose lowest byte is below 0x80;
  // more than 30 of them means text was drawn there.
  int dark = 0;
  for (int x = 0; x < client.right; ++x)
    for (int y = client.bottom / 2 - 6; y < client.bottom / 2 + 6; ++y)
      dark += (platform::d3d9::ReadPixel(g_pd3dDevice, x, y) & 0xFF) < 0x80;
  EXPECT_GT(dark, 30);
}

TEST_F(BmtMakeTest, EachPictureIsAskedAndWrittenAsAnswered) {
  // Answers are used in order: yes for one.tga makes a BMT, no for two.tga a BMA.
  platform::QueueMessageBoxAnswer(IDYES);
  platform::QueueMessageBoxAnswer(IDNO);
  session_.Drop({Picture("one.tga"), Picture("two.tga")}, Chooser::kChoose, out_);
  // The two questions are the only boxes; a picture that converts shows nothing more.
  ASSERT_EQ(platform::ShownBoxes().size(), 2u);
  EXPECT_EQ(platform::ShownBoxes()[0].caption, "Do the choice");
  // The low four bits of the box type are its button set.
  EXPECT_EQ(platform::ShownBoxes()[0].type & 0x0F, static_cast<UINT>(MB_YESNO));
  EXPECT_TRUE(Made("one.bmt"));
  EXPECT_TRUE(Made("two.bma"));
  EXPECT_FALSE(Made("one.bma"));
  // 4 ("BMT_") + 2 width + 2 height + 1 index width + 1 highest index (0) + 4 for the one colour +
  // 8 one-byte indices = 22 bytes.
  EXPECT_EQ(writers::ReadBytes(out_ + "/one.bmt").size(), 4u + 2 + 2 + 1 + 1 + 4 + 8);
}

TEST_F(BmtMakeTest, ANameNotEndingInLowerCaseTgaEndsTheDrop) {
  // Only first.tga is asked, so one answer is enough; its question comes before the refusal of
  // PIC.TGA.
  platform::QueueMessageBoxAnswer(IDYES);
  session_.Drop({Picture("first.tga"), Picture("PIC.TGA"), Picture("later.tga")}, Chooser::kChoose, out_);
  EXPECT_EQ(ToolSession::Boxes(), (std::vector<std::string>{bmtmake::kQuestion, bmtmake::kNotTga}));
  EXPECT_EQ(platform::ShownBoxes()[1].caption, "Something is wrong");
  EXPECT_TRUE(Made("first.bmt"));
  // Neither the upper-case name nor the file after it is written.
  EXPECT_FALSE(Made("PIC.bmt"));
  EXPECT_FALSE(Made("later.bmt"));
}

// Bytes that another kind of picture reader would take (a 16-bit PNM here) in
// a file named .tga: refused as no TGA before any reader sees them.
TEST_F(BmtMakeTest, AFileWhoseHeaderIsNoTgaEndsTheDrop) {
  const std::string pnm = dir_.File("x.tga");
  const std::string text = "P6 2 8982197 65535\n";
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  // 19 characters of text and the zero byte.
  ASSERT_EQ(bytes.size(), 20u);
  writers::WriteBytes(pnm, bytes);
  platform::QueueMessageBoxAnswer(IDNO);
  session_.Drop({pnm, Picture("later.tga")}, Chooser::kChoose, out_);
  // The header is refused before the BMT/BMA question, so the refusal is the only box, and
  // later.tga is never reached.
  EXPECT_EQ(ToolSession::Boxes(), (std::vector<std::string>{bmtmake::kNotTga}));
  EXPECT_EQ(platform::ShownBoxes()[0].caption, "Something is wrong");
  EXPECT_TRUE(fs::is_empty(out_));
}

// 16-bit pictures (A1R5G5B5, plain and run-length coded): the attribute bit is
// the pixel's alpha, 0 or 255, in the BMA; the 5-bit colours are widened.
TEST_F(BmtMakeTest, SixteenBitPicturesKeepTheirAlphaBit) {
  // The alpha bytes 0xFF, 0x00, 0x80 and 0x7F sit on both sides of 0x80, and every colour channel
  // is 0 or 0xFF, so widened 5-bit colours must come back as exactly 0 or 255.
  const std::vector<std::uint32_t> pixels = {0xFFFF0000u, 0x0000FF00u, 0x800000FFu, 0x7FFFFFFFu,
                                             0x00000000u, 0xFFFFFFFFu};
  // Both passes write the same picture name and answer BMA, so the second pass overwrites the
  // first's output.
  for (bool runLength : {false, true}) {
    SCOPED_TRACE(runLength ? "run-length" : "plain");
    writers::TgaOptions options;
    options.bits = 16;
    options.runLength = runLength;
    const std::string picture = dir_.File("sixteen.tga");
    writers::WriteBytes(picture, writers::BuildTga(3, 2, pixels, options));
    platform::QueueMessageBoxAnswer(IDNO);
    session_.Drop({picture}, Chooser::kChoose, out_);
    const std::vector<std::uint8_t> bma = writers::ReadBytes(out_ + "/sixteen.bma");
    // A BMA is 8 header bytes and 4 per pixel: 8 + 4 * 6 = 32.
    ASSERT_EQ(bma.size(), 8u + 4 * pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Each pixel's bytes run blue, green, red, alpha, so p[0] is blue, p[2] red and p[3] alpha.
      const std::uint8_t* p = &bma[8 + 4 * i];
      // For example 0x7FFFFFFFu is white with alpha 0, and 0x800000FFu is blue with alpha 255.
      EXPECT_EQ(p[3], (pixels[i] >> 24) >= 0x80 ? 255 : 0) << "pixel " << i;
      EXPECT_EQ(p[2], (pixels[i] >> 16 & 0xFF) == 0xFF ? 255 : 0) << "red of pixel " << i;
      EXPECT_EQ(p[0], (pixels[i] & 0xFF) == 0xFF ? 255 : 0) << "blue of pixel " << i;
    }
  }
}

TEST_F(BmtMakeTest, ACancelledFolderChoiceSkipsTheDrop) {
  // On cancel nothing is asked or written.
  session_.Drop({Picture("one.tga")}, Chooser::kCancel, out_);
  EXPECT_TRUE(platform::ShownBoxes().empty());
  EXPECT_TRUE(fs::is_empty(out_));
}

TEST_F(BmtMakeTest, UnreadablePicturesAreToldAndTheRestGoOn) {
  std::vector<std::uint8_t> tga = writers::BuildTga(4, 2, std::vector<std::uint32_t>(8, 1));
  const std::string cut = dir_.File("cut.tga"), empty = dir_.File("empty.tga");
  // The last three bytes of pixel data are cut off; the box must say the file is shorter.
  writers::WriteBytes(cut, {tga.begin(), tga.end() - 3});
  std::vector<std::uint8_t> zero = tga;
  // Byte 14 is the low byte of the TGA height; the height 2 becomes 0.
  zero[14] = 0;  // height 0
  writers::WriteBytes(empty, zero);
  // One yes per picture, since each is asked before it is read, the missing one too.
  for (int i = 0; i < 4; ++i) platform::QueueMessageBoxAnswer(IDYES);
  session_.Drop({cut, dir_.File("missing.tga"), empty, Picture("fine.tga")}, Chooser::kChoose, out_);
  std::vector<std::string> boxes = ToolSession::Boxes();
  ASSERT_EQ(boxes.size(), 7u);  // a question for each, a box for each of the three bad ones
  // The boxes alternate: the question, then that picture's error, so boxes 1, 3 and 5 are the
  // errors for cut, missing and empty, and box 6 is fine.tga's question.
  EXPECT_EQ(boxes[1].rfind(bmtmake::kUnreadablePicture, 0), 0u);
  EXPECT_NE(boxes[1].find("shorter"), std::string::npos);
  EXPECT_EQ(boxes[3].rfind(bmt::kCannotOpen, 0), 0u);
  EXPECT_NE(boxes[5].find("0 pixels"), std::string::npos);
  EXPECT_FALSE(Made("cut.bmt"));
  EXPECT_FALSE(Made("empty.bmt"));
  EXPECT_TRUE(Made("fine.bmt"));
}

TEST_F(BmtMakeTest, AFailedWriteKeepsTheOlderFileWhole) {
  // An older file of the name the drop will write.
  writers::WriteBytes(out_ + "/pic.bma", {'o', 'l', 'd'});
  platform::SetFileFault({"pic.bma", false, 10});  // the disk fills after 10 bytes
  platform::QueueMessageBoxAnswer(IDNO);
  session_.Drop({Picture("pic.tga")}, Chooser::kChoose, out_);
  // The failed write is told in a box.
  EXPECT_TRUE(bmt_test::ShownBoxStartingWith(bmt::kCannotWrite));
  // The older file must be left byte for byte.
  EXPECT_EQ(writers::ReadBytes(out_ + "/pic.bma"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  // No partial temporary file is left beside it either.
  EXPECT_FALSE(fs::exists(out_ + "/pic.bma.tmp"));
}

}  // namespace
