// bmtmake's palette and file writer: colours in the order first met, the
// index width from the palette's size, and the exact bytes of both formats.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/texture_writers.h"
#include "tools/bmt/bmt_writer.h"

namespace {

std::vector<BYTE> File(const std::vector<DWORD>& pixels, DWORD width, DWORD height, bool bmt = true) {
  const BYTE* p = reinterpret_cast<const BYTE*>(pixels.data());
  return bmt ? bmt::BuildBmtFile(p, width, height, static_cast<int>(width * 4))
             : bmt::BuildBmaFile(p, width, height, static_cast<int>(width * 4));
}

constexpr DWORD kRow = 256;

// `count` distinct colours, each once, then the first again to the end of 256-pixel rows.
std::vector<DWORD> Distinct(DWORD count) {
  std::vector<DWORD> pixels;
  for (DWORD i = 0; i < count; ++i) pixels.push_back(0xFF000000u ^ (i * 2654435761u));
  do pixels.push_back(pixels[0]);
  while (pixels.size() % kRow != 0);
  return pixels;
}

TEST(BmtWriterTest, OneColourTwoByTwoIsEighteenBytes) {
  std::vector<BYTE> bytes = File({0x11223344u, 0x11223344u, 0x11223344u, 0x11223344u}, 2, 2);
  EXPECT_EQ(bytes, (std::vector<BYTE>{'B', 'M', 'T', '_', 2, 0, 2, 0, 1, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0}));
}

TEST(BmtWriterTest, PaletteInOrderOfFirstAppearanceAndAlphaMakesAColourOfItsOwn) {
  // Rows from the top: the top-left colour is entry 0.
  const std::vector<DWORD> pixels = {0xFF0000FFu, 0xFF00FF00u, 0xFF0000FFu, 0x7F00FF00u,
                                     0xFFFF0000u, 0xFF00FF00u, 0x7F00FF00u, 0xFF0000FFu};
  bmt::Palette p = bmt::BuildPalette(reinterpret_cast<const BYTE*>(pixels.data()), 4, 2, 16);
  EXPECT_EQ(p.colours, (std::vector<DWORD>{0xFF0000FFu, 0xFF00FF00u, 0x7F00FF00u, 0xFFFF0000u}));
  EXPECT_EQ(p.indices, (std::vector<DWORD>{0, 1, 0, 2, 3, 1, 2, 0}));
  // The same bytes as the format's own writer makes from that palette.
  EXPECT_EQ(File(pixels, 4, 2), writers::BuildBmt(4, 2, p.colours, p.indices));
}

TEST(BmtWriterTest, IndexWidthFollowsTheHighestIndex) {
  struct Case {
    DWORD colours;
    int k;
  };
  for (Case c : {Case{1, 1}, Case{256, 1}, Case{257, 2}, Case{65536, 2}, Case{65537, 3}}) {
    std::vector<DWORD> pixels = Distinct(c.colours);
    std::vector<BYTE> bytes = File(pixels, kRow, static_cast<DWORD>(pixels.size() / kRow));
    ASSERT_EQ(bytes[8], c.k) << c.colours;
    DWORD n = 0;
    for (int b = 0; b < c.k; ++b) n |= static_cast<DWORD>(bytes[9 + b]) << (8 * b);
    EXPECT_EQ(n, c.colours - 1);
    EXPECT_EQ(bytes.size(), 9 + c.k + 4 * c.colours + c.k * pixels.size()) << c.colours;
    // The last pixel repeats the first colour: index 0 in k bytes.
    for (int b = 0; b < c.k; ++b) EXPECT_EQ(bytes[bytes.size() - 1 - b], 0);
  }
  EXPECT_EQ(bmt::IndexBytes(0xFFFFFFu), 3);
  EXPECT_EQ(bmt::IndexBytes(0x1000000u), 4);
}

TEST(BmtWriterTest, RowsStartAtThePitchAndKeepTheirOrientation) {
  // 3 x 2 pixels in rows 4 pixels apart; the fourth column is not part of the picture.
  const std::vector<DWORD> rows = {1, 2, 3, 99, 4, 5, 6, 99};
  std::vector<BYTE> bma = bmt::BuildBmaFile(reinterpret_cast<const BYTE*>(rows.data()), 3, 2, 16);
  EXPECT_EQ(bma, writers::BuildBma(3, 2, {1, 2, 3, 4, 5, 6}));
  std::vector<BYTE> bmt = bmt::BuildBmtFile(reinterpret_cast<const BYTE*>(rows.data()), 3, 2, 16);
  EXPECT_EQ(bmt, writers::BuildBmt(3, 2, {1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}));
}

}  // namespace
