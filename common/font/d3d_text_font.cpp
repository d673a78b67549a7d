/*
 * Renders a line of Shift-JIS text into a heap strip of 16-bit pixels, then copies it into a
 * locked texture. Create sets up a memory device context with the font selected. RenderLine
 * allocates a strip cellSize high and wide enough for the text's bytes, and DrawGlyph folds each
 * double-width grey glyph into it. CopyLine copies the part that falls inside the texture, and
 * FreeStrip releases the strip. The glyph buffer is kept between calls and grows when a glyph
 * needs more room.
 */
#include "common/font/d3d_text_font.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/core/log.h"
#include "platform/gdi/mbstring.h"

CD3DTextFont::CD3DTextFont()
    : cellSize(28),
      stripWidth(0),
      strip(nullptr),
      glyphBuffer(nullptr),
      glyphCapacity(28 * 28),
      dc(nullptr),
      font(nullptr),
      previousFont(nullptr),
      metrics{} {}

CD3DTextFont::~CD3DTextFont() {
  if (dc && previousFont) SelectObject(dc, previousFont);
  if (font) DeleteObject(font);
  if (dc) DeleteDC(dc);
  delete[] glyphBuffer;
  delete[] strip;
}

HRESULT CD3DTextFont::Create(int size) {
  cellSize = size;
  dc = CreateCompatibleDC(nullptr);
  delete[] glyphBuffer;
  // At least one byte is allocated, even for a size of zero or less.
  glyphCapacity = static_cast<DWORD>(std::max(size, 1)) * static_cast<DWORD>(std::max(size, 1));
  glyphBuffer = new BYTE[glyphCapacity];

  LOGFONTA lf{};
  lf.lfHeight = size;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  // The face name is a text of the font's own code page.
  const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
  // At most 31 bytes are copied, including the zero; the zeroed LOGFONTA keeps the last slot zero.
  std::memcpy(lf.lfFaceName, face.c_str(), std::min<std::size_t>(face.size() + 1, LF_FACESIZE - 1));
  font = dc ? CreateFontIndirectA(&lf) : nullptr;
  if (!font) {
    WriteLog(1, 1, "フォント：クラス生成：フォントの作成に失敗しました。\n");
    return E_FAIL;
  }
  // The previous font is kept, so the destructor can select it back before deleting this one.
  previousFont = SelectObject(dc, font);
  GetTextMetricsA(dc, &metrics);
  return S_OK;
}

bool CD3DTextFont::DrawGlyph(unsigned int character, int pen, WORD colour, int stripWidth) {
  static const MAT2 kDoubleWidth = {{0, 2}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  // The first call only asks for the buffer size; the matrix doubles the glyph horizontally.
  DWORD needed = GetGlyphOutlineA(dc, character, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &kDoubleWidth);
  if (needed == GDI_ERROR) return false;
  if (needed > glyphCapacity) {
    delete[] glyphBuffer;
    glyphBuffer = new BYTE[needed];
    glyphCapacity = needed;
  }
  DWORD size = 0;
  if (needed > 0) {
    size = GetGlyphOutlineA(dc, character, GGO_GRAY4_BITMAP, &gm, glyphCapacity, glyphBuffer, &kDoubleWidth);
    if (size == GDI_ERROR) return false;
  }
  // The grey bitmap's rows are padded to a multiple of four bytes.
  const DWORD pitch = (gm.gmBlackBoxX + 3) & ~3u;
  const int top = metrics.tmAscent - gm.gmptGlyphOrigin.y;
  // The glyph's x origin is in doubled units, so it is halved to get strip pixels.
  const int left = pen + gm.gmptGlyphOrigin.x / 2;
  for (DWORD r = 0; r < gm.gmBlackBoxY; ++r) {
    const int row = top + static_cast<int>(r);
    if (row < 0 || row >= cellSize) continue;
    for (DWORD j = 0; j < gm.gmBlackBoxX / 2; ++j) {
      const DWORD at = r * pitch + 2 * j;
      if (at + 1 >= size) break;  // nothing rendered there (a blank glyph)
      const int column = left + static_cast<int>(j);
      if (column < 0 || column >= stripWidth) continue;
      // The grey levels run from 0 to 16; two 16s average to 16, which is capped at 15 to fit the
      // 4-bit alpha.
      const int level = (glyphBuffer[at] + glyphBuffer[at + 1]) / 2;
      if (level == 0) continue;
      strip[row * stripWidth + column] = static_cast<WORD>(colour | std::min(level, 15) << 12);
    }
  }
  return true;
}

void CD3DTextFont::ReportNoTexture() {
  WriteLog(1, 1, "フォント：テキスト追加：テキスト用テクスチャが存在しません。\n");
}

int CD3DTextFont::RenderLine(const char* text, const float* colour) {
  static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float* c = colour ? colour : kWhite;
  // Each channel is scaled to 0..15 and truncated, so 0.5 gives 7; red goes in bits 8-11, green in
  // 4-7 and blue in 0-3.
  const WORD colour16 = static_cast<WORD>((static_cast<int>(c[0] * 15.0f) << 8) |
                                          (static_cast<int>(c[1] * 15.0f) << 4) | static_cast<int>(c[2] * 15.0f));
  if (!text) text = "";
  // The width is counted in half-bytes: a two-byte character takes a full cell and a one-byte
  // character half a cell, so any mix fits. "abc" gives (3 + 1) / 2 = 2 cells.
  const int halves = static_cast<int>((std::strlen(text) + 1) / 2);
  stripWidth = cellSize * halves;
  delete[] strip;
  // The strip is zero-filled, so uncovered pixels are fully transparent; the extra element keeps a
  // zero-width strip non-empty.
  strip = new WORD[static_cast<std::size_t>(cellSize) * stripWidth + 1]();

  int pen = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    // A lead byte without its trail byte ends the text.
    if (_ismbblead(*p) && p[1] == 0) break;
    const unsigned int character = _mbsnextc(p);
    DrawGlyph(character, pen, colour16, stripWidth);
    // Double-byte codes are above 0xFF and advance the pen a full cell.
    pen += character > 0xFF ? cellSize : cellSize / 2;
    p = _mbsinc(p);
  }
  return pen;
}

void CD3DTextFont::CopyLine(const D3DLOCKED_RECT& locked, int width, int height, const float* position, int pen) {
  const int x = static_cast<int>(position[0]);
  const int y = static_cast<int>(position[1]);
  // Only the part of the line's area that lies inside the texture is replaced.
  const int first = std::max(x, 0);
  // The copy ends at whichever comes first: the pen, the strip's width or the texture's width.
  const int last = std::min({x + pen, x + stripWidth, width});
  for (int i = 0; i < cellSize && first < last; ++i) {
    const int row = y + i;
    if (row < 0 || row >= height) continue;
    auto* dst = reinterpret_cast<WORD*>(static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(row) * locked.Pitch);
    std::memcpy(dst + first, strip + i * stripWidth + (first - x), static_cast<std::size_t>(last - first) * 2);
  }
}

void CD3DTextFont::FreeStrip() {
  delete[] strip;
  strip = nullptr;
}
