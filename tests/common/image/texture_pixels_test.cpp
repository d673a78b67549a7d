/*
 * Tests the vq pixel converters that turn BMT (palette plus indices), BMA (direct ARGB) and 24-bit
 * BMP data into 16-bit A1R5G5B5 or 32-bit ARGB pixels in a pitched destination. Input files come
 * from the demo writers. Target supplies a destination buffer whose padding shows any stray write,
 * and DecodeBmt runs ReadBmtHeader, ReadBmtPalette and ConvertBmt in that order, optionally at
 * half size. The rules checked are header validation, row order, little-endian wide indices, the
 * transparent value written for out-of-range indices, low alpha or the colour key, and 2 x 2
 * averaging when halving.
 */
#include "common/image/texture_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/writers/texture_writers.h"

namespace {

constexpr DWORD kTransparent16 = 0x1234;  // any value that no opaque pixel takes
constexpr DWORD kTransparent32 = 0x00ABCDEF;

// A destination texture with a pitch wider than its rows, so that a row
// written at the wrong place shows.
struct Target {
  // Each row gets 8 spare bytes past its pixels, and the whole buffer is filled with 0xEE so any
  // byte the converter skips keeps that value; a height of 0 still allocates one row.
  Target(int w, int h, int depth) : width(w), height(h), bytes(depth / 8), pitch(w * bytes + 8) {
    data.assign(static_cast<std::size_t>(pitch) * (h > 0 ? h : 1), 0xEE);
  }
  // Copies the pixel's 2 or 4 bytes into the low end of a zeroed DWORD, which gives the pixel
  // value on a little-endian host.
  DWORD At(int x, int y) const {
    DWORD v = 0;
    std::memcpy(&v, data.data() + y * pitch + x * bytes, bytes);
    return v;
  }
  bool PaddingUntouched() const {
    for (int y = 0; y < height; ++y)
      for (int i = width * bytes; i < pitch; ++i)
        if (data[y * pitch + i] != 0xEE) return false;
    return true;
  }
  int width, height, bytes, pitch;
  std::vector<BYTE> data;
};

// Halving uses integer division, so a 3 x 3 image becomes 1 x 1 and the odd last row and column
// have no output pixel.
Target DecodeBmt(const std::vector<std::uint8_t>& file, int depth, bool half) {
  vq::BmtHeader header;
  EXPECT_TRUE(vq::ReadBmtHeader(file.data(), file.size(), header));
  int w = static_cast<int>(half ? header.width / 2 : header.width);
  int h = static_cast<int>(half ? header.height / 2 : header.height);
  Target t(w, h, depth);
  vq::ConvertBmt(file.data(), header, vq::ReadBmtPalette(file.data(), header), depth,
                 depth == 16 ? kTransparent16 : kTransparent32, half, t.data.data(), t.pitch);
  return t;
}

}  // namespace

// Traces: 0xFF080402 has alpha at least 0x80, so bit 15 is set, and red 8 >> 3 = 1 lands at bit 10
// for 0x8400. 0x7FFFFFFF has alpha 0x7F, so the bit stays clear and the result is 0x7FFF.
// 0x00FF00FF gives red 31 << 10 plus blue 31, which is 0x7C1F.
TEST(TexturePixels, TransparentValueConvertsToA1R5G5B5) {
  EXPECT_EQ(vq::ToA1R5G5B5(0x00000000), 0x0000);
  EXPECT_EQ(vq::ToA1R5G5B5(0x80FFFFFF), 0xFFFF);
  EXPECT_EQ(vq::ToA1R5G5B5(0x7FFFFFFF), 0x7FFF);
  EXPECT_EQ(vq::ToA1R5G5B5(0xFF080402), 0x8400 | 0x0000 | 0);  // red 8 -> 1, green 4 -> 0, blue 2 -> 0
  EXPECT_EQ(vq::ToA1R5G5B5(0x00FF00FF), 0x7C1F);
}

// The palette size is stored minus one, so 255 means 256 entries. With byte 8 equal to 1, pixels
// start at 10 + 256 * 4 = 1034, after the 10 header bytes and 4 bytes per palette entry.
TEST(TexturePixels, BmtHeaderCountsThePaletteMinusOne) {
  std::vector<std::uint32_t> palette(256, 0xFF000000);
  std::vector<std::uint8_t> file = writers::BuildBmt(2, 1, palette, {0, 255});
  EXPECT_EQ(std::memcmp(file.data(), "BMT_", 4), 0);
  EXPECT_EQ(file[8], 1);    // k
  EXPECT_EQ(file[9], 255);  // 256 entries
  vq::BmtHeader header;
  ASSERT_TRUE(vq::ReadBmtHeader(file.data(), file.size(), header));
  EXPECT_EQ(header.width, 2u);
  EXPECT_EQ(header.height, 1u);
  EXPECT_EQ(header.paletteCount, 256u);
  EXPECT_EQ(header.pixelOffset, 10u + 256u * 4u);
}

// Refused here: byte 8 set to 0 or to 5, pixel data one byte short, a palette count of 2^32, and a
// buffer of only 8 bytes; a BMA one byte short is refused as well.
TEST(TexturePixels, DamagedBmtAndBmaHeadersAreRefused) {
  std::vector<std::uint8_t> good = writers::BuildBmt(2, 2, {0xFF000000, 0xFFFFFFFF}, {0, 1, 1, 0});
  vq::BmtHeader header;
  std::vector<std::uint8_t> k0 = good;
  k0[8] = 0;
  std::vector<std::uint8_t> k5 = good;
  k5[8] = 5;
  std::vector<std::uint8_t> shortPixels(good.begin(), good.end() - 1);
  std::vector<std::uint8_t> hugePalette = writers::BuildBmt(1, 1, {0xFF000000}, {0}, 4);
  hugePalette[9] = hugePalette[10] = hugePalette[11] = hugePalette[12] = 0xFF;  // 2^32 entries
  for (const auto* file : {&k0, &k5, &shortPixels, &hugePalette})
    EXPECT_FALSE(vq::ReadBmtHeader(file->data(), file->size(), header));
  EXPECT_FALSE(vq::ReadBmtHeader(good.data(), 8, header));

  std::vector<std::uint8_t> bma = writers::BuildBma(2, 2, {1, 2, 3, 4});
  DWORD w = 0, h = 0;
  EXPECT_TRUE(vq::ReadBmaHeader(bma.data(), bma.size(), w, h));
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 2u);
  EXPECT_FALSE(vq::ReadBmaHeader(bma.data(), bma.size() - 1, w, h));
}

// In 16 bits, 0x7FFF0000 (alpha 127) becomes the transparent value, while 0x80FF0000 becomes bit
// 15 plus red 31 << 10, which is 0xFC00.
TEST(TexturePixels, BmtFullSizeKeepsAlphaIn32BitsAndThresholdsItIn16) {
  // Alpha 127 and 128 side by side, then a colour to check channel order.
  std::vector<std::uint32_t> palette = {0x7FFF0000, 0x80FF0000, 0xFF102030};
  std::vector<std::uint8_t> file = writers::BuildBmt(3, 2, palette, {0, 1, 2, 2, 1, 0});
  Target t32 = DecodeBmt(file, 32, false);
  EXPECT_EQ(t32.At(0, 0), 0x7FFF0000u);
  EXPECT_EQ(t32.At(1, 0), 0x80FF0000u);
  EXPECT_EQ(t32.At(2, 0), 0xFF102030u);
  EXPECT_EQ(t32.At(0, 1), 0xFF102030u);  // the first row of the file is the top row
  EXPECT_TRUE(t32.PaddingUntouched());

  Target t16 = DecodeBmt(file, 16, false);
  EXPECT_EQ(t16.At(0, 0), kTransparent16);
  EXPECT_EQ(t16.At(1, 0), 0xFC00u);
  EXPECT_EQ(t16.At(2, 0), 0x8000u | (0x10 >> 3) << 10 | (0x20 >> 3) << 5 | (0x30 >> 3));
  // The second row's last index is 0, whose alpha is 127.
  EXPECT_EQ(t16.At(2, 1), kTransparent16);
  EXPECT_TRUE(t16.PaddingUntouched());
}

// 299 is 0x12B and 256 is 0x100, so the low byte is stored first whatever the index width. Index
// 300 equals the palette size and so yields the transparent value.
TEST(TexturePixels, WideIndicesAreLittleEndianAndOutOfRangeIndicesAreTransparent) {
  std::vector<std::uint32_t> palette(300);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  for (int k : {2, 3, 4}) {
    SCOPED_TRACE(k);
    std::vector<std::uint8_t> file = writers::BuildBmt(3, 1, palette, {299, 256, 300}, k);
    Target t = DecodeBmt(file, 32, false);
    EXPECT_EQ(t.At(0, 0), 0xFF00012Bu);
    EXPECT_EQ(t.At(1, 0), 0xFF000100u);
    EXPECT_EQ(t.At(2, 0), kTransparent32);
  }
}

// Half size: a 2 x 2 block of alphas a0..a3 (all red) in 16 bits.
struct HalfCase {
  DWORD alphas[4];
  bool opaque;
};
class BmtHalf16 : public ::testing::TestWithParam<HalfCase> {};

// The cases put the cut at a sum of 512 (a mean of 128): 512 and 4 * 128 are opaque, while 511 and
// 4 * 127 = 508 are not.
TEST_P(BmtHalf16, OpacityFollowsTheSumOfTheBlocksAlphas) {
  const HalfCase& c = GetParam();
  std::vector<std::uint32_t> palette;
  for (DWORD a : c.alphas) palette.push_back(a << 24 | 0xF80000);
  std::vector<std::uint8_t> file = writers::BuildBmt(2, 2, palette, {0, 1, 2, 3});
  Target t = DecodeBmt(file, 16, true);
  ASSERT_EQ(t.width, 1);
  // Red sums to 4 x 0xF8 = 992; 992 >> 5 = 31.
  EXPECT_EQ(t.At(0, 0), c.opaque ? 0x8000u | 31u << 10 : kTransparent16);
}

INSTANTIATE_TEST_SUITE_P(Sums, BmtHalf16,
                         ::testing::Values(HalfCase{{255, 255, 2, 0}, true}, HalfCase{{255, 255, 1, 0}, false},
                                           HalfCase{{128, 128, 128, 128}, true},
                                           HalfCase{{127, 127, 127, 127}, false},
                                           HalfCase{{255, 255, 255, 255}, true}, HalfCase{{0, 0, 0, 0}, false}));

TEST(TexturePixels, BmtHalfSizeIn32BitsAveragesEachChannel) {
  // 4 x 2 -> 2 x 1; second block has alphas 0, 1, 2, 4 (mean 7 / 4 -> 1).
  std::vector<std::uint32_t> palette = {0xFF000000, 0xFF040404, 0x00000000, 0x01030201,
                                        0x02000000, 0x04000003, 0xFF101010, 0xFF000000};
  // The first output pixel's block uses indices 0, 1 (top row) and 6, 7 (bottom row); the second
  // uses 2, 3 and 4, 5.
  std::vector<std::uint8_t> file = writers::BuildBmt(4, 2, palette, {0, 1, 2, 3, 6, 7, 4, 5});
  Target t = DecodeBmt(file, 32, true);
  ASSERT_EQ(t.width, 2);
  ASSERT_EQ(t.height, 1);
  // (0 + 4 + 0x10 + 0) / 4 = 5 per colour channel, alpha 255.
  EXPECT_EQ(t.At(0, 0), 0xFF050505u);
  // alpha (0 + 1 + 2 + 4) / 4 = 1; red 3/4 = 0; green 2/4 = 0; blue (1 + 3) / 4 = 1.
  EXPECT_EQ(t.At(1, 0), 0x01000001u);
}

TEST(TexturePixels, BmtHalfSizeIgnoresALastOddRowAndColumn) {
  // 3 x 3: only the top-left 2 x 2 block counts; the odd column and row are white.
  std::vector<std::uint32_t> palette = {0xFF202020, 0xFFFFFFFF};
  std::vector<std::uint8_t> file = writers::BuildBmt(3, 3, palette, {0, 0, 1, 0, 0, 1, 1, 1, 1});
  Target t = DecodeBmt(file, 32, true);
  ASSERT_EQ(t.width, 1);
  ASSERT_EQ(t.height, 1);
  EXPECT_EQ(t.At(0, 0), 0xFF202020u);
  EXPECT_TRUE(t.PaddingUntouched());

  // Odd width 5: the second row's block must start at the row's own start.
  std::vector<std::uint32_t> indices = {0, 0, 0, 0, 1,  //
                                        0, 0, 0, 0, 1};
  // The second row begins at index 5. Starting it at index 4, twice the output width, would pull
  // the white pixel into the first block.
  file = writers::BuildBmt(5, 2, palette, indices);
  Target wide = DecodeBmt(file, 32, true);
  ASSERT_EQ(wide.width, 2);
  EXPECT_EQ(wide.At(0, 0), 0xFF202020u);
  EXPECT_EQ(wide.At(1, 0), 0xFF202020u);
}

// In 32 bits every pixel is copied as is. In 16 bits, alpha below 0x80 gives the transparent value
// and 0xFFF8F8F8 gives 31 in each channel plus the alpha bit, so 0xFFFF.
TEST(TexturePixels, BmaIsCopiedIn32BitsAndThresholdedIn16) {
  std::vector<std::uint32_t> pixels = {0x7F112233, 0x80112233, 0xFFF8F8F8, 0x00000000};
  std::vector<std::uint8_t> file = writers::BuildBma(2, 2, pixels);
  DWORD w, h;
  ASSERT_TRUE(vq::ReadBmaHeader(file.data(), file.size(), w, h));
  Target t32(2, 2, 32);
  vq::ConvertBma(file.data(), w, h, 32, kTransparent32, t32.data.data(), t32.pitch);
  EXPECT_EQ(t32.At(0, 0), 0x7F112233u);
  EXPECT_EQ(t32.At(1, 0), 0x80112233u);
  EXPECT_EQ(t32.At(0, 1), 0xFFF8F8F8u);
  EXPECT_EQ(t32.At(1, 1), 0u);  // 32 bits: no transparency rule
  EXPECT_TRUE(t32.PaddingUntouched());

  Target t16(2, 2, 16);
  vq::ConvertBma(file.data(), w, h, 16, kTransparent16, t16.data.data(), t16.pitch);
  EXPECT_EQ(t16.At(0, 0), kTransparent16);
  EXPECT_EQ(t16.At(1, 0), 0x8000u | (0x11 >> 3) << 10 | (0x22 >> 3) << 5 | (0x33 >> 3));
  EXPECT_EQ(t16.At(0, 1), 0xFFFFu);
  EXPECT_EQ(t16.At(1, 1), kTransparent16);
}

// Data starts at byte 54, after the standard 14-byte file header and 40-byte info header. A row
// holds 24 * width bits rounded up to 32: width 3 gives 72 bits, which rounds to 96 bits or 12
// bytes. The file stores the bottom row first, so the converter must flip the rows.
TEST(TexturePixels, BmpRowsAreReadBottomUpAtThePaddedLengthWithTheColourKey) {
  // Width 3 (9 bytes, padded to 12) and 5 (15, padded to 16).
  for (int width : {3, 5}) {
    SCOPED_TRACE(width);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint32_t>(0x100000 * (y + 1) + x * 8));
    // Index 1 is x = 1 of the top row; in 0xRRGGBB order it matches the key 0xFF00FF passed to
    // ConvertBmp.
    pixels[1] = 0xFF00FF;  // the colour key, top row
    std::vector<std::uint8_t> file = writers::BuildBmp24(width, 2, pixels);
    const BYTE* bits = file.data() + 54;  // bottom-up rows in the file
    LONG rowBytes = ((width * 24 + 31) / 32) * 4;
    for (int depth : {16, 32}) {
      SCOPED_TRACE(depth);
      DWORD transparent = depth == 16 ? kTransparent16 : kTransparent32;
      Target t(width, 2, depth);
      vq::ConvertBmp(bits, width, 2, rowBytes, depth, 0xFF00FF, transparent, t.data.data(), t.pitch);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
          std::uint32_t rgb = pixels[y * width + x];
          // Key pixels become the transparent value; others get alpha 0xFF in 32 bits or go
          // through Opaque16 in 16 bits.
          DWORD want = rgb == 0xFF00FF ? transparent
                       : depth == 32  ? 0xFF000000u | rgb
                                      : vq::Opaque16(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
          EXPECT_EQ(t.At(x, y), want) << x << "," << y;
        }
      }
      EXPECT_TRUE(t.PaddingUntouched());
    }
  }
}
