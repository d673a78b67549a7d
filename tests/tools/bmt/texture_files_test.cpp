// The checks before a BMT or BMA file becomes a texture: damaged files are
// refused with the reason, sound ones give their pixels, and output names
// stay in the chosen folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/writers/texture_writers.h"
#include "tests/support/d3d_test_env.h"
#include "tests/tools/bmt/tool_test_util.h"
#include "tools/bmt/bmtview.h"
#include "tools/bmt/texture_files.h"

namespace {

using bmt_test::ToolSession;

// Reads back the texture that the last successful load left in g_pTexture.
std::vector<DWORD> Texels() { return vq::test::ReadTexels(g_pTexture, 4); }

TEST(TextureFilesTest, DamagedFilesAreRefusedWithTheirReasonAndLeaveNoTexture) {
  // The viewer session stays open for the whole test, because the loads create the texture through
  // it.
  ToolSession session(bmtview::Tool());
  const std::vector<std::uint32_t> palette = {0xFF102030u, 0x80405060u};
  const std::vector<std::uint8_t> bmt = writers::BuildBmt(2, 2, palette, {0, 1, 1, 0});
  const std::vector<std::uint8_t> bma = writers::BuildBma(2, 2, {1, 2, 3, 4});
  // Byte 8 is the index width; 0 and 5 are both refused with kBadIndexWidth.
  std::vector<std::uint8_t> k0 = bmt, k5 = bmt;
  k0[8] = 0;
  k5[8] = 5;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why;
  };
  // Cuts are chosen so that each part runs short in turn: the header, the palette, and then the
  // last index byte.
  const Case cases[] = {
      {"bmt header cut", {bmt.begin(), bmt.begin() + 8}, bmt::kShortFile},
      {"bmt palette cut", {bmt.begin(), bmt.begin() + 12}, bmt::kShortFile},
      {"bmt last index missing", {bmt.begin(), bmt.end() - 1}, bmt::kShortFile},
      {"bmt index width 0", k0, bmt::kBadIndexWidth},
      {"bmt index width 5", k5, bmt::kBadIndexWidth},
      {"bmt index past the palette", writers::BuildBmt(2, 2, palette, {0, 1, 2, 0}), bmt::kIndexBeyondPalette},
      {"bmt of width 0", writers::BuildBmt(0, 2, palette, {}), bmt::kZeroSize},
      {"bmt larger than a texture can be", writers::BuildBmt(8192, 1, palette, std::vector<std::uint32_t>(8192, 0)),
       bmt::kNoTexture},
      {"bma pixels cut", {bma.begin(), bma.end() - 1}, bmt::kShortFile},
      {"bma header cut", {bma.begin(), bma.begin() + 6}, bmt::kShortFile},
      {"bma of height 0", writers::BuildBma(3, 0, {}), bmt::kZeroSize},
      {"lower-case magic", writers::BuildBma(2, 2, {1, 2, 3, 4}, "bma_"), bmt::kWrongTypeText},
  };
  // Each refusal must return E_FAIL, give the expected reason text and leave g_pTexture null, so
  // that no half-made texture stays behind.
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(bmt::LoadTextureFile(c.bytes, &why), E_FAIL) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    EXPECT_EQ(g_pTexture, nullptr) << c.name;
  }
}

TEST(TextureFilesTest, SoundFilesGiveTheirPixelsTopRowFirst) {
  ToolSession session(bmtview::Tool());
  const std::vector<std::uint32_t> palette = {0xFF102030u, 0x80405060u, 0x00000000u};
  std::string why;
  ASSERT_EQ(bmt::LoadTextureFile(writers::BuildBmt(3, 2, palette, {0, 1, 2, 2, 1, 0}, 3), &why), S_OK) << why;
  // Texels come out top row first, and index 2 picks the palette's all-zero entry, so those texels
  // read 0.
  EXPECT_EQ(Texels(), (std::vector<DWORD>{0xFF102030u, 0x80405060u, 0, 0, 0x80405060u, 0xFF102030u}));
  EXPECT_EQ(g_pTexture->GetLevelCount(), 1u);
  ASSERT_EQ(bmt::LoadTextureFile(writers::BuildBma(2, 3, {1, 2, 3, 4, 5, 6}), &why), S_OK) << why;
  EXPECT_EQ(Texels(), (std::vector<DWORD>{1, 2, 3, 4, 5, 6}));
  // The BMT load gave one level, while the 2 x 3 BMA gives two, as the trailing comment shows.
  EXPECT_EQ(g_pTexture->GetLevelCount(), 2u);  // 2 x 3 and 1 x 1
}

TEST(TextureFilesTest, OutputNamesReplaceTheLastThreeCharactersInsideTheFolder) {
  struct Case {
    const char* folder;
    const char* input;
    const char* extension;
    const char* output;
  };
  const Case cases[] = {
      {"/out", "/in/pic.tga", "bmt", "/out/pic.bmt"},
      {"/out/", "/in/pic.tga", "bma", "/out/pic.bma"},
      {"/out", "/in/a.b/tex.bmt", "tga", "/out/tex.tga"},
      {"/out", "/in/noext", "tga", "/out/notga"},
      {"/out", "/in/ab", "tga", "/out/tga"},
      {"/", "rel.bma", "tga", "/rel.tga"},
  };
  // The input's last path part loses its last three characters and gets `extension`, inside
  // `folder` with one slash between them. So "noext" becomes "no" + "tga", "ab" is shorter than
  // three and leaves just "tga", and a dot in a folder name is ignored.
  for (const Case& c : cases) EXPECT_EQ(bmt::OutputPath(c.folder, c.input, c.extension), c.output) << c.input;
}

}  // namespace
