/*
 * Checks the GDI and multibyte-string emulation. That covers Shift-JIS lead-byte classification,
 * character walking, and conversion from UTF-8 to code page 932 and from it to Unicode. It also
 * covers 24-bit BMP loading into DIB sections through LoadImageA and GetObjectA, and font creation
 * with GetGlyphOutlineA metrics and gray bitmaps. The bitmap fixture writes generated files into a
 * scratch folder that the loader reads back. The glyph fixture creates a memory DC and selects a
 * 28-pixel Shift-JIS font into it. On teardown it selects the earlier object back, deletes the
 * font and the DC, and requires the live GDI object count to match its starting value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/mbstring.h"
#include "demo/writers/dat1_writer.h"
#include "tests/support/scratch_dir.h"
#include "demo/writers/texture_writers.h"

namespace {

// The mbstring functions take unsigned char pointers, while the literals are plain char.
const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

}  // namespace

// ---- Shift-JIS text ----

TEST(MbString, LeadBytesAreThoseOfCodePage932) {
  struct Case {
    unsigned byte;
    bool lead;
  };
  // Lead bytes span 0x81-0x9F and 0xE0-0xFC, and both edges of each range are tested. 0xA0-0xDF
  // are single half-width bytes. 0x80, 0xFD and 0 are not lead bytes.
  const Case cases[] = {{0x41, false}, {0x80, false}, {0x81, true},  {0x9F, true},
                        {0xA0, false}, {0xB1, false}, {0xDF, false}, {0xE0, true},
                        {0xFC, true},  {0xFD, false}, {0x00, false}};
  for (const Case& c : cases) EXPECT_EQ(_ismbblead(c.byte) != 0, c.lead) << std::hex << c.byte;
}

TEST(MbString, WalksMixedSingleAndDoubleByteText) {
  // "A", hiragana A (0x82A0), half-width katakana A (0xB1), "z".
  const char text[] = "A\x82\xA0\xB1z";
  const unsigned char* p = U(text);
  std::vector<unsigned> codes;
  while (*p) {
    // For a lead/trail pair, _mbsnextc returns lead << 8 | trail, so 0x82 0xA0 gives 0x82A0.
    // _mbsinc steps two bytes over a pair and one byte otherwise.
    codes.push_back(_mbsnextc(p));
    p = _mbsinc(p);
  }
  EXPECT_EQ(codes, (std::vector<unsigned>{0x41, 0x82A0, 0xB1, 0x7A}));
}

TEST(MbString, LoneLeadByteAtTheEndNeverSkipsTheTerminator) {
  const char text[] = "a\x82";
  // A lead byte followed by the terminator is treated as a single byte. _mbsnextc returns 0x82
  // alone, and _mbsinc stops at the NUL at offset 2.
  const unsigned char* p = _mbsinc(U(text));
  EXPECT_EQ(_mbsnextc(p), 0x82u);
  p = _mbsinc(p);
  EXPECT_EQ(p, U(text) + 2);
  EXPECT_EQ(*p, 0);
}

TEST(MbString, Utf8BecomesCodePage932) {
  // ASCII passes through unchanged. Full-width characters become two-byte pairs, the ASCII space
  // stays the single byte 0x20, and half-width katakana is one byte.
  EXPECT_EQ(platform::Utf8ToCp932("ver. 1"), "ver. 1");
  EXPECT_EQ(platform::Utf8ToCp932("あ"), "\x82\xA0");
  EXPECT_EQ(platform::Utf8ToCp932("ＭＳ ゴシック"), "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");
  EXPECT_EQ(platform::Utf8ToCp932("ｱ"), "\xB1");
  // A character the code page lacks becomes one question mark.
  EXPECT_EQ(platform::Utf8ToCp932("a\xF0\x9F\x98\x80" "b"), "a?b");
}

TEST(MbString, CodesMapToUnicode) {
  EXPECT_EQ(platform::Cp932ToUnicode(0x41), U'A');
  EXPECT_EQ(platform::Cp932ToUnicode(0x82A0), U'あ');
  EXPECT_EQ(platform::Cp932ToUnicode(0xB1), U'ｱ');
  // Code 0x8140 is the ideographic space.
  EXPECT_EQ(platform::Cp932ToUnicode(0x8140), U'　');
  EXPECT_EQ(platform::Cp932ToUnicode(0x82), 0u);  // a lead byte alone names nothing
}

// ---- Bitmap files ----

class BitmapTest : public ::testing::Test {
 protected:
  // The bytes are stored under name in the scratch folder and the full path is returned. A failed
  // write is recorded, but the test goes on.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = dir_.File(name);
    EXPECT_TRUE(writers::WriteBytes(path, bytes));
    return path;
  }
  // Each test gets its own scratch folder, which the loader reads from.
  fixtures::TempDir dir_{"vq_gdi"};
};

TEST_F(BitmapTest, LoadsA24BitFileAsBottomUpRowsWithPaddedPitch) {
  // 3 x 2: the row length 9 is padded to 12.
  std::vector<std::uint32_t> pixels = {0x112233, 0x445566, 0x778899,   // top row
                                       0xAABBCC, 0xDDEEFF, 0x010203};  // bottom row
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown);
    std::string path = Write("a.bmp", writers::BuildBmp24(3, 2, pixels, topDown));
    auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                  LR_CREATEDIBSECTION | LR_LOADFROMFILE));
    ASSERT_NE(bitmap, nullptr);
    // With a null buffer, GetObjectA returns the size it needs.
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    // The pitch is 12 because 3 pixels * 3 bytes = 9 rounds up to a multiple of 4. The loop
    // expects the same bottom-up layout whether the file stored its rows top-down or bottom-up.
    EXPECT_EQ(bm.bmWidthBytes, 12);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmPlanes, 1);
    const auto* bits = static_cast<const BYTE*>(bm.bmBits);
    // The first stored row is the bottom row: blue, green, red.
    EXPECT_EQ(bits[0], 0xCC);
    EXPECT_EQ(bits[1], 0xBB);
    EXPECT_EQ(bits[2], 0xAA);
    // Byte 12 + 6 is the third pixel of the second stored row, which is the top row. Its blue byte
    // is 0x99 and its red byte is 0x77.
    EXPECT_EQ(bits[12 + 6], 0x99);
    EXPECT_EQ(bits[12 + 8], 0x77);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));  // a stale handle is refused
  }
}

TEST_F(BitmapTest, RefusesMissingForeignAndDamagedFiles) {
  std::vector<std::uint8_t> good = writers::BuildBmp24(4, 4, std::vector<std::uint32_t>(16, 0xFF0000));
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 5);
  std::vector<std::uint8_t> eightBit = good;
  // Byte 28 is the bit-count field: the 14-byte file header is followed by the info header, whose
  // bit count is at offset 14. Setting it to 8 makes the image a format the loader refuses.
  eightBit[14 + 14] = 8;
  std::vector<std::uint8_t> notBmp = good;
  notBmp[0] = 'X';
  const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
      {"truncated.bmp", truncated}, {"eight.bmp", eightBit}, {"notbmp.bmp", notBmp}};
  for (const auto& [name, bytes] : files) {
    std::string path = Write(name, bytes);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << name;
  }
  EXPECT_EQ(LoadImageA(nullptr, dir_.File("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  // A null file name returns null. GetObjectA on a null handle returns 0.
  EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  BITMAP bm;
  EXPECT_EQ(GetObjectA(nullptr, sizeof bm, &bm), 0);
}

// ---- Fonts and glyphs ----

class GlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The starting count lets TearDown prove that nothing leaked.
    liveBefore_ = platform::LiveGdiObjects();
    dc_ = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc_, nullptr);
    LOGFONTA lf{};
    lf.lfHeight = 28;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    // The face name is the code-page-932 bytes with their terminator. It must fit the 32-byte
    // lfFaceName.
    std::memcpy(lf.lfFaceName, face.c_str(), face.size() + 1);
    font_ = CreateFontIndirectA(&lf);
    ASSERT_NE(font_, nullptr);
    // SelectObject returns the object that was selected before, which TearDown puts back.
    previous_ = SelectObject(dc_, font_);
    ASSERT_NE(previous_, nullptr);
  }
  void TearDown() override {
    // Putting the old object back must return our font. Only then can the font be deleted, since a
    // selected font is refused (see ASelectedFontCannotBeDeleted).
    EXPECT_EQ(SelectObject(dc_, previous_), static_cast<HGDIOBJ>(font_));
    EXPECT_TRUE(DeleteObject(font_));
    EXPECT_TRUE(DeleteDC(dc_));
    EXPECT_EQ(platform::LiveGdiObjects(), liveBefore_);
  }

  // Renders a character at twice its width, as the game's text does.
  std::vector<BYTE> Render(UINT code, GLYPHMETRICS& gm) {
    // eM11 = 2 doubles x and eM22 = 1 keeps y. The fraction parts stay 0.
    MAT2 wide{};
    wide.eM11.value = 2;
    wide.eM22.value = 1;
    // A call with a zero-size buffer returns the size needed. The second call fills the buffer and
    // must return the same size. On error the vector stays empty.
    DWORD size = GetGlyphOutlineA(dc_, code, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &wide);
    EXPECT_NE(size, GDI_ERROR);
    std::vector<BYTE> buffer(size == GDI_ERROR ? 0 : size);
    if (!buffer.empty()) {
      EXPECT_EQ(GetGlyphOutlineA(dc_, code, GGO_GRAY4_BITMAP, &gm, size, buffer.data(), &wide), size);
    }
    return buffer;
  }

  int liveBefore_ = 0;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST_F(GlyphTest, MetricsFitTheCellHeight) {
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  EXPECT_EQ(tm.tmHeight, 28);
  // The cell height of 28 splits into ascent and descent, with the ascent between 21 and 27.
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, 28);
  EXPECT_GT(tm.tmAscent, 20);
  EXPECT_LT(tm.tmAscent, 28);
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  LOGFONTA back{};
  EXPECT_EQ(GetObjectA(font_, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, 28);
}

TEST_F(GlyphTest, Gray4BitmapsHavePaddedRowsAndLevelsUpTo16) {
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  for (UINT code : {UINT{'A'}, UINT{0x82A0}, UINT{0x8ABF}}) {  // A, hiragana a, a kanji
    SCOPED_TRACE(code);
    GLYPHMETRICS gm{};
    std::vector<BYTE> bits = Render(code, gm);
    ASSERT_GT(gm.gmBlackBoxX, 1u);
    ASSERT_GT(gm.gmBlackBoxY, 1u);
    // Rows are padded to a multiple of 4 bytes; a width of 29, for example, gives a pitch of 32.
    // Levels run from 0 to 16.
    DWORD pitch = (gm.gmBlackBoxX + 3) & ~3u;
    EXPECT_EQ(bits.size(), pitch * gm.gmBlackBoxY);
    BYTE top = 0;
    for (BYTE b : bits) top = std::max(top, b);
    EXPECT_EQ(top, 16);  // a solid stroke is fully covered
    // The glyph lies inside the cell: from the baseline up at most the ascent.
    EXPECT_LE(gm.gmptGlyphOrigin.y, tm.tmAscent);
    // The origin's y is measured up from the baseline, so the bottom edge is origin.y - height. It
    // may reach one pixel past the descent.
    EXPECT_GE(gm.gmptGlyphOrigin.y - static_cast<LONG>(gm.gmBlackBoxY), -tm.tmDescent - 1);
    // Padding bytes stay 0.
    for (UINT r = 0; r < gm.gmBlackBoxY; ++r)
      for (DWORD c = gm.gmBlackBoxX; c < pitch; ++c) EXPECT_EQ(bits[r * pitch + c], 0);
  }
}

TEST_F(GlyphTest, TheWideningMatrixDoublesWidthAndAdvance) {
  for (UINT code : {UINT{'W'}, UINT{0x82A0}}) {
    SCOPED_TRACE(code);
    GLYPHMETRICS plain{}, wide{};
    // A null matrix renders the plain glyph. Its width, height and advance are the reference for
    // the widened one.
    DWORD plainSize = GetGlyphOutlineA(dc_, code, GGO_GRAY4_BITMAP, &plain, 0, nullptr, nullptr);
    ASSERT_NE(plainSize, GDI_ERROR);
    Render(code, wide);
    // Widening allows 2 pixels of rounding on the box width and 1 pixel on the height and the
    // advance.
    EXPECT_NEAR(static_cast<double>(wide.gmBlackBoxX), 2.0 * plain.gmBlackBoxX, 2.0);
    EXPECT_NEAR(wide.gmBlackBoxY, plain.gmBlackBoxY, 1.0);
    EXPECT_NEAR(wide.gmCellIncX, 2 * plain.gmCellIncX, 1);
  }
  // A fixed-pitch face: a half-width letter advances half a full-width one.
  GLYPHMETRICS a{}, kana{};
  ASSERT_NE(GetGlyphOutlineA(dc_, 'a', GGO_METRICS, &a, 0, nullptr, nullptr), GDI_ERROR);
  ASSERT_NE(GetGlyphOutlineA(dc_, 0x82A0, GGO_METRICS, &kana, 0, nullptr, nullptr), GDI_ERROR);
  // In this fixed-pitch face, a full-width character advances the cell height of 28 and a
  // half-width one advances 14.
  EXPECT_EQ(kana.gmCellIncX, 28);
  EXPECT_EQ(a.gmCellIncX, 14);
}

TEST_F(GlyphTest, SpacesHaveAnEmptyBitmapAndShortBuffersAreRefused) {
  GLYPHMETRICS gm{};
  // A space has no ink, so it needs 0 bytes and still reports a 1 x 1 black box.
  EXPECT_EQ(GetGlyphOutlineA(dc_, ' ', GGO_GRAY4_BITMAP, &gm, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(gm.gmBlackBoxX, 1u);
  EXPECT_EQ(gm.gmBlackBoxY, 1u);
  DWORD size = GetGlyphOutlineA(dc_, 'M', GGO_GRAY4_BITMAP, &gm, 0, nullptr, nullptr);
  ASSERT_NE(size, GDI_ERROR);
  std::vector<BYTE> small(size - 1);
  // A buffer one byte short is refused, and so is a null DC.
  EXPECT_EQ(GetGlyphOutlineA(dc_, 'M', GGO_GRAY4_BITMAP, &gm, size - 1, small.data(), nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(nullptr, 'M', GGO_GRAY4_BITMAP, &gm, 0, nullptr, nullptr), GDI_ERROR);
}

// font_ is still selected into dc_ when this test runs, so deletion fails. TearDown deletes it
// after putting the previous object back.
TEST_F(GlyphTest, ASelectedFontCannotBeDeleted) { EXPECT_FALSE(DeleteObject(font_)); }

TEST(GlyphFont, CreationFailsWhenTheFontFileIsMissing) {
  // A missing font file makes creation fail. The path is reset to empty before the next creation,
  // so that creation and the later tests get a working font. A null LOGFONT is refused.
  platform::SetGlyphFontPath("/nonexistent/font.ttf");
  LOGFONTA lf{};
  lf.lfHeight = 20;
  EXPECT_EQ(CreateFontIndirectA(&lf), nullptr);
  platform::SetGlyphFontPath("");
  HFONT font = CreateFontIndirectA(&lf);
  EXPECT_NE(font, nullptr);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}
