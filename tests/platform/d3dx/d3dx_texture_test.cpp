// Pictures read into textures and textures saved as TGA: every kind of TGA
// the reader takes gives the same texels, damaged and unknown ones are
// refused, and a saved TGA holds the texels whole or is not written at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/tga_writer.h"
#include "platform/core/files.h"
#include "platform/d3dx/d3dx_texture.h"
#include "tests/platform/d3d9/d3d9_test_util.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace d3d9_test;

// A 5 x 3 picture (odd sizes, not square) with distinct colours and alphas.
std::vector<std::uint32_t> Picture() {
  // Each texel packs alpha and red from x, green from y and a fixed blue of 7, in A8R8G8B8 order.
  std::vector<std::uint32_t> p;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) p.push_back(static_cast<std::uint32_t>((0x40 + 0x30 * x) << 24 | x * 50 << 16 | y * 100 << 8 | 7));
  p[1] = p[0];  // a run for the run-length coder
  p[2] = p[0];
  return p;
}

// Reads level 0 row by row, stepping by Pitch since rows may be padded past Width · 4 bytes.
// Returns an empty vector if the description or the lock fails, so size checks catch it.
std::vector<DWORD> TexelsOf(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  std::vector<DWORD> out;
  if (FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return out;
  for (UINT y = 0; y < desc.Height; ++y)
    for (UINT x = 0; x < desc.Width; ++x)
      out.push_back(reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x]);
  texture->UnlockRect(0);
  return out;
}

class TextureFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(t_.Open()); }
  void TearDown() override {
    // Clears any injected file fault so it cannot carry over to the next test.
    platform::ClearFileFaults();
    t_.Close();
  }

  // Writes bytes to picture.tga and loads it as one A8R8G8B8 level in the managed pool.
  // D3DX_DEFAULT_NONPOW2 keeps the file's own size, and no filter is applied.
  HRESULT Load(const std::vector<std::uint8_t>& bytes, IDirect3DTexture9** texture, D3DXIMAGE_INFO* info = nullptr,
               UINT width = D3DX_DEFAULT_NONPOW2, UINT height = D3DX_DEFAULT_NONPOW2, DWORD filter = D3DX_FILTER_NONE) {
    const std::string path = dir_.File("picture.tga");
    writers::WriteBytes(path, bytes);
    return D3DXCreateTextureFromFileExA(t_.device, path.c_str(), width, height, 1, 0, D3DFMT_A8R8G8B8,
                                        D3DPOOL_MANAGED, filter, D3DX_FILTER_NONE, 0, info, nullptr, texture);
  }

  TestDevice t_;
  fixtures::TempDir dir_{"vq_d3dx_texture"};
};

struct TgaKind {
  const char* name;
  // Going by the case names, the options are given as bit depth, then top-down, run-length and
  // colour-mapped flags.
  writers::TgaOptions options;
};

class TgaKindTest : public TextureFileTest, public ::testing::WithParamInterface<TgaKind> {};

TEST_P(TgaKindTest, GivesThePicturesTexelsAtItsOwnSize) {
  const std::vector<std::uint32_t> picture = Picture();
  const writers::TgaOptions& options = GetParam().options;
  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(Load(writers::BuildTga(5, 3, picture, options), &texture, &info), D3D_OK)
      << platform::d3dx::LastImageReadFault();
  EXPECT_EQ(info.Width, 5u);
  EXPECT_EQ(info.Height, 3u);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
  std::vector<DWORD> texels = TexelsOf(texture);
  ASSERT_EQ(texels.size(), picture.size());
  // 24-bit true colour has no alpha, so those texels are expected opaque; the colour-mapped case
  // keeps the 32-bit alpha.
  const bool opaque = !options.colourMapped && options.bits == 24;
  for (std::size_t i = 0; i < picture.size(); ++i)
    EXPECT_EQ(texels[i], opaque ? (picture[i] | 0xFF000000u) : picture[i]) << i;
  texture->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TgaKindTest,
    ::testing::Values(TgaKind{"Plain32BottomUp", {32, false, false, false}},
                      TgaKind{"Plain32TopDown", {32, true, false, false}},
                      TgaKind{"Plain24", {24, false, false, false}},
                      TgaKind{"RunLength32", {32, false, true, false}},
                      TgaKind{"RunLength24TopDown", {24, true, true, false}},
                      TgaKind{"ColourMapped", {32, false, false, true}}),
    [](const ::testing::TestParamInfo<TgaKind>& info) { return std::string(info.param.name); });

TEST_F(TextureFileTest, DamagedAndUnknownPicturesAreRefusedWithAReason) {
  const std::vector<std::uint32_t> picture = Picture();
  std::vector<std::uint8_t> plain = writers::BuildTga(5, 3, picture);
  std::vector<std::uint8_t> coded = writers::BuildTga(5, 3, picture, {32, false, true, false});
  std::vector<std::uint8_t> zeroWide = plain;
  // Bytes 12 and 13 of a TGA header hold the width, little-endian.
  zeroWide[12] = zeroWide[13] = 0;
  writers::TgaOptions unknown;
  unknown.imageType = 33;  // Huffman-coded colour-mapped: not offered
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // The short cases drop the last byte of the pixels, two bytes of the last run-length packet, or
  // everything after the 18-byte header. An empty reason matches any message, and the check after
  // it requires that some message is given.
  const Case cases[] = {
      {"short pixels", {plain.begin(), plain.end() - 1}, "shorter"},
      {"short run-length packets", {coded.begin(), coded.end() - 2}, "shorter"},
      {"header only", {plain.begin(), plain.begin() + 18}, "shorter"},
      {"zero width", zeroWide, "0 pixels"},
      {"unknown image type", writers::BuildTga(5, 3, picture, unknown), ""},
      {"seven bytes", {1, 2, 3, 4, 5, 6, 7}, ""},
  };
  for (const Case& c : cases) {
    // A non-null starting value shows that a failed load writes null.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(Load(c.bytes, &texture), D3DXERR_INVALIDDATA) << c.name;
    EXPECT_EQ(texture, nullptr) << c.name;
    EXPECT_NE(platform::d3dx::LastImageReadFault().find(c.reason), std::string::npos)
        << c.name << ": " << platform::d3dx::LastImageReadFault();
    EXPECT_FALSE(platform::d3dx::LastImageReadFault().empty()) << c.name;
  }
  IDirect3DTexture9* texture = nullptr;
  // A file that does not exist gives D3DERR_NOTFOUND, not an invalid-data error.
  EXPECT_EQ(D3DXCreateTextureFromFileExA(t_.device, dir_.File("missing.tga").c_str(), 0, 0, 1, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr,
                                         &texture),
            D3DERR_NOTFOUND);
  // Passes 0 for width and height.
  EXPECT_EQ(Load(plain, &texture, nullptr, 0, 0, D3DX_FILTER_NONE), D3D_OK);  // and a sound one still reads
  texture->Release();
}

TEST_F(TextureFileTest, OtherSizesArePlacedOrSampledAndTheColourKeyClears) {
  std::vector<std::uint32_t> picture = Picture();
  IDirect3DTexture9* texture = nullptr;
  // Rounded up to 8 x 4 without a filter: the picture at the top left, transparent black around it.
  ASSERT_EQ(Load(writers::BuildTga(5, 3, picture), &texture, nullptr, D3DX_DEFAULT, D3DX_DEFAULT), D3D_OK);
  std::vector<DWORD> texels = TexelsOf(texture);
  // 5 × 3 rounds up to 8 × 4 = 32 texels.
  ASSERT_EQ(texels.size(), 32u);
  EXPECT_EQ(texels[0], picture[0]);
  // Picture row 2, column 4 sits at row 2, column 4 of the 8-wide texture.
  EXPECT_EQ(texels[2 * 8 + 4], picture[2 * 5 + 4]);
  // Column 5 of row 0 is outside the picture, and so is all of row 3.
  EXPECT_EQ(texels[5], 0u);
  EXPECT_EQ(texels[3 * 8], 0u);
  texture->Release();
  // Twice the size by point sampling: each texel twice in each direction.
  ASSERT_EQ(Load(writers::BuildTga(5, 3, picture), &texture, nullptr, 10, 6, D3DX_FILTER_POINT), D3D_OK);
  texels = TexelsOf(texture);
  // At double size, texel (9, 1) comes from picture (4, 0) and texel (3, 5) from picture (1, 2).
  EXPECT_EQ(texels[1 * 10 + 9], picture[4]);
  EXPECT_EQ(texels[5 * 10 + 3], picture[2 * 5 + 1]);
  texture->Release();

  const std::string path = dir_.File("keyed.tga");
  writers::WriteBytes(path, writers::BuildTga(5, 3, picture));
  // The colour key is a full ARGB value matched against each texel, here the last texel of the top
  // row.
  ASSERT_EQ(D3DXCreateTextureFromFileExA(t_.device, path.c_str(), 0, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                         D3DX_FILTER_NONE, D3DX_FILTER_NONE, picture[4], nullptr, nullptr, &texture),
            D3D_OK);
  texels = TexelsOf(texture);
  // The keyed texel becomes transparent black, and its neighbour keeps its value.
  EXPECT_EQ(texels[4], 0u);
  EXPECT_EQ(texels[3], picture[3]);
  texture->Release();
}

TEST_F(TextureFileTest, SavedTgaHoldsLevelZeroUncompressedAndReadsBack) {
  std::vector<std::uint32_t> picture = Picture();
  IDirect3DTexture9* texture = nullptr;
  // The source is top-down and run-length coded, so the saved file shows that saving does not copy
  // the source's layout.
  ASSERT_EQ(Load(writers::BuildTga(5, 3, picture, {32, true, true, false}), &texture), D3D_OK);
  const std::string out = dir_.File("saved.tga");
  ASSERT_EQ(D3DXSaveTextureToFileA(out.c_str(), D3DXIFF_TGA, texture, nullptr), D3D_OK);
  std::vector<std::uint8_t> bytes = writers::ReadBytes(out);
  // An 18-byte header plus 5 · 3 texels of 4 bytes each.
  ASSERT_EQ(bytes.size(), 18u + 5 * 3 * 4);  // no run-length coding, no id, no colour map
  EXPECT_EQ(bytes[2], 2);                    // uncompressed true colour
  // Byte 16 of the header is the pixel depth.
  EXPECT_EQ(bytes[16], 32);
  int w = 0, h = 0;
  EXPECT_EQ(writers::ReadPlainTga(bytes, &w, &h), picture);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
  // Read back by the loader, the texels are the same.
  IDirect3DTexture9* again = nullptr;
  ASSERT_EQ(Load(bytes, &again), D3D_OK);
  EXPECT_EQ(TexelsOf(again), TexelsOf(texture));
  again->Release();
  // Only TGA is written; other formats are refused.
  EXPECT_EQ(D3DXSaveTextureToFileA(out.c_str(), D3DXIFF_PNG, texture, nullptr), D3DERR_INVALIDCALL);
  texture->Release();
}

TEST_F(TextureFileTest, AFailedSaveLeavesTheOlderFileWholeAndNoTemporaryBehind) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(Load(writers::BuildTga(5, 3, Picture()), &texture), D3D_OK);
  const std::string out = dir_.File("kept.tga");
  // A short older file stands at the destination before the save.
  writers::WriteBytes(out, {'o', 'l', 'd'});
  platform::SetFileFault({"kept.tga", false, 40});  // the disk fills after 40 bytes
  EXPECT_NE(D3DXSaveTextureToFileA(out.c_str(), D3DXIFF_TGA, texture, nullptr), D3D_OK);
  platform::ClearFileFaults();
  // The older contents survive the failed save unchanged.
  EXPECT_EQ(writers::ReadBytes(out), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  // The temporary file the save would have renamed over the destination is gone too.
  EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
  texture->Release();
}

TEST(TgaLengthTest, CountsHeaderIdMapAndPixelsOrTheRunLengthPackets) {
  const std::vector<std::uint32_t> two = {0xFF0000FFu, 0xFF0000FFu};
  std::vector<std::uint8_t> plain = writers::BuildTga(2, 1, two, {24, false, false, false});
  // Two 24-bit pixels need 2 · 3 = 6 bytes after the 18-byte header.
  EXPECT_EQ(platform::d3dx::TgaNeededLength(plain.data(), plain.size()), 18u + 6);
  std::vector<std::uint8_t> coded = writers::BuildTga(2, 1, two, {24, false, true, false});
  EXPECT_EQ(coded.size(), 18u + 1 + 3);  // one repeat packet
  EXPECT_EQ(platform::d3dx::TgaNeededLength(coded.data(), coded.size()), coded.size());
  // One byte short, it asks for more than is present, so a caller can tell that the file is cut
  // off.
  EXPECT_GT(platform::d3dx::TgaNeededLength(coded.data(), coded.size() - 1), coded.size() - 1);
  std::vector<std::uint8_t> mapped = writers::BuildTga(2, 1, two, {32, false, false, true});
  // Both pixels share a colour, so the map holds one 4-byte entry, followed by two 1-byte indices.
  EXPECT_EQ(platform::d3dx::TgaNeededLength(mapped.data(), mapped.size()), 18u + 4 + 2);
  plain[2] = 32;  // an image type that does not exist here
  // An unknown image type gives 0.
  EXPECT_EQ(platform::d3dx::TgaNeededLength(plain.data(), plain.size()), 0u);
}

}  // namespace
