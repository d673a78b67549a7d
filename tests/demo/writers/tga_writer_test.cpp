// The TGA writer for tests: the header, the row order the descriptor names,
// run-length packets and the colour map, and its reader of plain files.
#include "demo/writers/tga_writer.h"

#include <gtest/gtest.h>

#include "demo/writers/byte_io.h"

namespace {

const std::vector<std::uint32_t> kTwoRows = {0x80102030u, 0x80102030u, 0xFF405060u,   // top row
                                             0x01020304u, 0x05060708u, 0x090A0B0Cu};  // bottom row

TEST(TgaWriter, PlainFileHeaderAndRowsBottomUpOrTopDown) {
  std::vector<std::uint8_t> b = writers::BuildTga(3, 2, kTwoRows);
  ASSERT_EQ(b.size(), 18u + 6 * 4);
  EXPECT_EQ(b[2], 2);  // uncompressed true colour
  EXPECT_EQ(writers::ReadU16(b, 12), 3);
  EXPECT_EQ(writers::ReadU16(b, 14), 2);
  EXPECT_EQ(b[16], 32);
  EXPECT_EQ(b[17], 8);  // eight alpha bits, rows from the bottom
  EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 18, b.begin() + 22)), (std::vector<std::uint8_t>{4, 3, 2, 1}));
  std::vector<std::uint8_t> top = writers::BuildTga(3, 2, kTwoRows, {32, true, false, false});
  EXPECT_EQ(top[17], 0x28);
  EXPECT_EQ((std::vector<std::uint8_t>(top.begin() + 18, top.begin() + 22)),
            (std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0x80}));
  int w = 0, h = 0;
  EXPECT_EQ(writers::ReadPlainTga(b, &w, &h), kTwoRows);
  EXPECT_EQ(writers::ReadPlainTga(top, &w, &h), kTwoRows);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
}

TEST(TgaWriter, RunsBecomeRepeatPacketsAndTheColourMapListsEachColourOnce) {
  std::vector<std::uint8_t> coded = writers::BuildTga(3, 2, kTwoRows, {24, true, true, false});
  EXPECT_EQ(coded[2], 10);
  // Top row: a repeat packet of two, then a raw packet of one; bottom row: three raw packets.
  EXPECT_EQ(coded.size(), 18u + (1 + 3) + (1 + 3) + 3 * (1 + 3));
  EXPECT_EQ(coded[18], 0x81);
  std::vector<std::uint8_t> mapped = writers::BuildTga(3, 2, kTwoRows, {32, false, false, true});
  EXPECT_EQ(mapped[1], 1);
  EXPECT_EQ(mapped[2], 1);
  EXPECT_EQ(writers::ReadU16(mapped, 5), 5);  // five distinct colours
  EXPECT_EQ(mapped[16], 8);
  EXPECT_EQ(mapped.size(), 18u + 5 * 4 + 6);
  EXPECT_TRUE(writers::ReadPlainTga(mapped, nullptr, nullptr).empty());  // not a plain file
}

}  // namespace
