// TGA to BMT or BMA with bmtmake and back to TGA with bmtconv gives the same
// pixels, for palettes of every index width the pictures reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/tga_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/bmt/tool_test_util.h"
#include "tools/bmt/bmtconv.h"
#include "tools/bmt/bmtmake.h"

namespace {

using bmt_test::Chooser;
using bmt_test::ToolSession;

// A width x height picture of `colours` distinct colours (alphas included),
// the first colours in the scan order, the rest repeating them.
std::vector<std::uint32_t> PictureOf(int width, int height, std::uint32_t colours) {
  // Every pixel gets a colour from its position modulo `colours`, so the first `colours` pixels in
  // scan order are all different and later pixels repeat them; `colours` must not be zero.
  std::vector<std::uint32_t> p;
  for (int i = 0; i < width * height; ++i) {
    std::uint32_t n = static_cast<std::uint32_t>(i) % colours;
    // The multiplier is odd, so multiplying modulo 2^32 maps distinct n to distinct values, and
    // the XOR keeps them distinct. For example, n = 0 gives 0x5A000000.
    p.push_back((n * 2654435761u) ^ 0x5A000000u);
  }
  return p;
}

struct RoundTrip {
  const char* name;
  int width, height;
  std::uint32_t colours;
  // The answer queued for bmtmake's question decides which format it writes.
  bool bmt;     // bmtmake answers Yes (BMT) or No (BMA)
  // Checked only when `bmt` is set; the BMA case carries 0.
  int indexBytes;  // the k the BMT must have
};

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {
 protected:
  fixtures::TempDir dir_{"vq_bmt_round"};
};

TEST_P(RoundTripTest, TgaThroughTheToolsAndBackKeepsEveryPixel) {
  const RoundTrip& c = GetParam();
  const std::string in = dir_.path() + "/in", made = dir_.path() + "/made", back = dir_.path() + "/back";
  // The three folders keep the source, the tool's output and the converted picture apart, so each
  // tool sees only its own input.
  for (const std::string& d : {in, made, back}) std::filesystem::create_directory(d);
  const std::vector<std::uint32_t> picture = PictureOf(c.width, c.height, c.colours);
  writers::WriteBytes(in + "/pic.tga", writers::BuildTga(c.width, c.height, picture));

  // The extension follows the queued answer: Yes gives .bmt, No gives .bma.
  const std::string output = made + (c.bmt ? "/pic.bmt" : "/pic.bma");
  {
    ToolSession maker(bmtmake::Tool());
    // The answer is queued before the drop so that it is waiting when bmtmake shows its question.
    platform::QueueMessageBoxAnswer(c.bmt ? IDYES : IDNO);
    maker.Drop({in + "/pic.tga"}, Chooser::kChoose, made);
    // Exactly one box may appear, and it must be the format question; any error box would make
    // this list longer.
    EXPECT_EQ(ToolSession::Boxes(), (std::vector<std::string>{bmtmake::kQuestion}));
  }
  std::vector<std::uint8_t> file = writers::ReadBytes(output);
  // This is an ASSERT because the checks below index into the bytes.
  ASSERT_FALSE(file.empty());
  // Width and height are read as 16-bit values at bytes 4 and 6, in both formats.
  EXPECT_EQ(writers::ReadU16(file, 4), c.width);
  EXPECT_EQ(writers::ReadU16(file, 6), c.height);
  if (c.bmt) {
    // Byte 8 of a BMT holds the index width k.
    EXPECT_EQ(file[8], c.indexBytes);
  }

  {
    ToolSession converter(bmtconv::Tool());
    converter.Drop({output}, Chooser::kChoose, back);
    // The conversion must run without showing any box.
    EXPECT_TRUE(ToolSession::Boxes().empty());
  }
  int w = 0, h = 0;
  // The returned pixels must match the source exactly, alpha included, and ReadPlainTga reports
  // the size through w and h.
  EXPECT_EQ(writers::ReadPlainTga(writers::ReadBytes(back + "/pic.tga"), &w, &h), picture);
  EXPECT_EQ(w, c.width);
  EXPECT_EQ(h, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTripTest,
    ::testing::Values(RoundTrip{"BmtOneByteIndices", 64, 32, 256, true, 1},
                      RoundTrip{"BmtTwoByteIndices", 40, 30, 257, true, 2},
                      RoundTrip{"BmtThreeByteIndices", 300, 220, 65537, true, 3},
                      RoundTrip{"Bma", 33, 17, 1000, false, 0}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(SamePictureTest, BmtWithThreeByteIndicesAndBmaGiveIdenticalTgaFiles) {
  fixtures::TempDir dir("vq_bmt_same");
  const std::string out = dir.path() + "/out";
  std::filesystem::create_directory(out);
  const std::vector<std::uint32_t> picture = PictureOf(300, 220, 65537);
  writers::WriteBytes(dir.path() + "/a.tga", writers::BuildTga(300, 220, picture));
  writers::WriteBytes(dir.path() + "/b.tga", writers::BuildTga(300, 220, picture, {32, true, true, false}));
  {
    ToolSession maker(bmtmake::Tool());
    // Answers are taken in queue order: Yes for a.tga gives a.bmt, and No for b.tga gives b.bma,
    // as the later reads expect.
    platform::QueueMessageBoxAnswer(IDYES);
    platform::QueueMessageBoxAnswer(IDNO);
    maker.Drop({dir.path() + "/a.tga", dir.path() + "/b.tga"}, Chooser::kChoose, dir.path());
  }
  // Confirms that this test really uses the 3-byte index path before the outputs are compared.
  ASSERT_EQ(writers::ReadBytes(dir.path() + "/a.bmt")[8], 3);
  {
    ToolSession converter(bmtconv::Tool());
    converter.Drop({dir.path() + "/a.bmt", dir.path() + "/b.bma"}, Chooser::kChoose, out);
  }
  std::vector<std::uint8_t> fromBmt = writers::ReadBytes(out + "/a.tga"), fromBma = writers::ReadBytes(out + "/b.tga");
  ASSERT_FALSE(fromBmt.empty());
  // The two files are compared byte for byte, so headers must match as well as pixels, even though
  // the sources were written with different options.
  EXPECT_EQ(fromBmt, fromBma);
}

}  // namespace
