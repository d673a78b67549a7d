/*
 * Renders a string into a texture with GDI and draws it as textured screen quads. Create makes the
 * square texture, a GDI memory DC with the chosen font selected, and a four-vertex buffer. SetText
 * must run next: it renders each fixed-width line of bytes into the CPU pixel block, then copies
 * it into the texture as white with alpha taken from the glyph's grey. Draw reuses the single
 * vertex buffer, writing and drawing one quad per line, left to right in one row. The pixels,
 * lineLengths, textHeight and characterCount members carry SetText's result to Draw.
 */
#include "virelquand/engine/draw/d3d_texture_font.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "platform/gdi/mbstring.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

namespace {

// Four vertices of the pretransformed textured layout.
constexpr UINT kVertexBytes = 4 * sizeof(VertexTLVT);
// Each vertex holds x, y, z, u and v.
constexpr int kFloatsPerVertex = 5;

}  // namespace

CD3DTextureFont::~CD3DTextureFont() {
  // The old font is put back first so the font is no longer selected into the DC when it is
  // deleted.
  if (dc && previousFont) SelectObject(dc, previousFont);
  if (font) DeleteObject(font);
  if (dc) DeleteDC(dc);
  if (vertexBuffer) vertexBuffer->Release();
  if (texture) texture->Release();
  delete[] vertexCopy;
}

HRESULT CD3DTextureFont::Create(CManageD3D* env, const char* face, int size, int styleFlags, int half) {
  environment = env;
  // faceName starts zeroed and its last byte is never written, so the copy always stays
  // terminated.
  std::strncpy(faceName, face ? face : "", sizeof faceName - 1);
  // Half the size is taken in integers first: a size of 15 gives 7 × 1.6 = 11 for the cell and 24
  // for the line.
  cellWidth = static_cast<DWORD>((size / 2) * 1.6);
  lineHeight = static_cast<DWORD>(size * 1.6);
  style = styleFlags;
  // A half of 128 gives a 256 × 256 texture.
  textureWidth = textureHeight = 2 * half;

  IDirect3DDevice8* device = env ? env->GetDevice() : nullptr;
  if (!device || half <= 0 ||
      FAILED(device->CreateTexture(static_cast<UINT>(textureWidth), static_cast<UINT>(textureHeight), 1, 0,
                                   D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture))) {
    texture = nullptr;
    WriteLog(1, 1, "フォントクラス：クラス生成：フォント用テクスチャの生成に失敗");
    return E_FAIL;
  }
  // One DWORD per texel, zeroed to black.
  pixels.assign(static_cast<std::size_t>(textureWidth) * textureHeight, 0);

  dc = CreateCompatibleDC(nullptr);
  // The font height equals the line height, so one line of text fills one band of texture rows.
  font = CreateFontA(static_cast<int>(lineHeight), 0, 0, 0, (style & kStyleBold) ? FW_BOLD : FW_NORMAL,
                     (style & kStyleItalic) ? 1 : 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, faceName);
  if (!dc || !font) {
    WriteLog(1, 1, "フォントクラス：クラス生成：フォントの生成に失敗");
    return E_FAIL;
  }
  previousFont = SelectObject(dc, font);
  // The ascent from these metrics places every glyph's baseline at the same height within its
  // line.
  GetTextMetricsA(dc, &metrics);

  if (FAILED(device->CreateVertexBuffer(kVertexBytes, 0, FVF_VERTEX_TLV_T, D3DPOOL_MANAGED, &vertexBuffer))) {
    vertexBuffer = nullptr;
    WriteLog(1, 1, "フォントクラス：クラス生成：頂点バッファの生成に失敗");
    return E_FAIL;
  }
  delete[] vertexCopy;
  // Twenty zeroed floats, replacing any earlier copy.
  vertexCopy = new float[4 * kFloatsPerVertex]();
  return S_OK;
}

int CD3DTextureFont::BytesPerLine() const {
  if (cellWidth == 0) return 0;
  const int p = textureWidth / static_cast<int>(cellWidth);
  // Rounded down to even: 256 / 11 = 23 becomes 22.
  return p - (p & 1);
}

void CD3DTextureFont::RenderLine(const char* bytes, int count, int top) {
  // Opaque: the line's cells are black before the white glyphs go on.
  const int right = std::min(textureWidth, count * static_cast<int>(cellWidth));
  const int bottom = std::min(textureHeight, top + static_cast<int>(lineHeight));
  for (int y = top; y < bottom; ++y) std::fill_n(&pixels[static_cast<std::size_t>(y) * textureWidth], right, 0u);

  std::vector<BYTE> glyph;
  const auto* start = reinterpret_cast<const unsigned char*>(bytes);
  const auto* p = start;
  const auto* end = p + count;
  const int cell = static_cast<int>(cellWidth);
  while (p < end) {
    // A lead byte whose trail byte fell on the next line draws nothing.
    if (_ismbblead(*p) && p + 1 >= end) break;
    // A double-byte character is passed to GDI as lead byte << 8 | trail byte.
    const unsigned int character = _ismbblead(*p) ? (p[0] << 8 | p[1]) : p[0];
    const int cells = _ismbblead(*p) ? 2 : 1;
    // Each byte owns one cell, whatever the face's own advance: the glyph is
    // centred on its cells so that a line keeps its length and nothing drifts.
    const int cellLeft = static_cast<int>(p - start) * cell;
    p += cells;
    GLYPHMETRICS gm{};
    // The first call passes no buffer and only asks for the size; zero means a blank glyph such as
    // a space.
    const DWORD size = GetGlyphOutlineA(dc, character, GGO_GRAY8_BITMAP, &gm, 0, nullptr, nullptr);
    if (size != GDI_ERROR && size > 0) {
      glyph.assign(size, 0);
      if (GetGlyphOutlineA(dc, character, GGO_GRAY8_BITMAP, &gm, size, glyph.data(), nullptr) != GDI_ERROR) {
        // Rows of the grey bitmap are padded to four bytes: a box 13 wide has a pitch of 16.
        const DWORD pitch = (gm.gmBlackBoxX + 3) & ~3u;
        // The glyph's top row in the texture is the line top plus the ascent down to the baseline,
        // minus the box's height above the baseline.
        const int boxTop = top + metrics.tmAscent - gm.gmptGlyphOrigin.y;
        // For example, with cells of 11, a double-byte glyph advancing 20 gets pen = cellLeft +
        // (22 − 20) / 2 = cellLeft + 1.
        const int pen = cellLeft + (cells * cell - static_cast<int>(gm.gmCellIncX)) / 2;
        const int boxLeft = pen + gm.gmptGlyphOrigin.x;
        for (DWORD r = 0; r < gm.gmBlackBoxY; ++r) {
          const int y = boxTop + static_cast<int>(r);
          // Rows outside this line are skipped, so a glyph never paints into the neighbouring
          // line.
          if (y < top || y >= bottom) continue;
          for (DWORD c = 0; c < gm.gmBlackBoxX; ++c) {
            const int x = boxLeft + static_cast<int>(c);
            // The size test keeps the read inside the buffer GDI filled.
            if (x < 0 || x >= textureWidth || r * pitch + c >= size) continue;
            // Levels 0..64 to a grey byte in all three colours.
            const DWORD level = std::min<DWORD>(255, glyph[r * pitch + c] * 4u);
            // Neighbouring glyphs may overlap a little: the brighter ink stays.
            DWORD& texel = pixels[static_cast<std::size_t>(y) * textureWidth + x];
            if (level > (texel & 0xFF)) texel = level << 16 | level << 8 | level;
          }
        }
      }
    }
  }
}

HRESULT CD3DTextureFont::SetText(const char* text) {
  // Needs a completed Create.
  if (!texture || !dc) return E_FAIL;
  if (!text) text = "";
  const int perLine = BytesPerLine();
  // Only the lines that fit in the texture are used.
  const int lines = perLine > 0 ? std::min<int>(kMaxLines, textureHeight / static_cast<int>(lineHeight)) : 0;
  // The length is also capped by perLine squared over two: with 22 bytes a line and 10 lines,
  // min(242, 220) gives at most 220 bytes.
  const int n = static_cast<int>(std::min<std::size_t>(
      std::strlen(text), static_cast<std::size_t>(std::min(perLine * perLine / 2, perLine * lines))));
  // Lines that are not refilled read as empty in Draw.
  std::fill(std::begin(lineLengths), std::end(lineLengths), 0u);
  int used = 0;
  for (int i = 0; i < lines && i * perLine < n; ++i) {
    const int length = std::min(perLine, n - i * perLine);
    // Line i takes bytes i × perLine onwards and texture rows from i × lineHeight.
    RenderLine(text + i * perLine, length, i * static_cast<int>(lineHeight));
    lineLengths[i] = static_cast<DWORD>(length);
    used = i + 1;
  }
  // Draw stops at this height, so lines left over from an earlier, longer text are not drawn.
  textHeight = used * static_cast<int>(lineHeight);
  characterCount = n;

  // A lock that keeps failing is given up after a few tries, as the plane's is.
  D3DLOCKED_RECT locked{};
  bool ok = false;
  for (int attempt = 0; attempt < CD3DSquare::kLockTries && !ok; ++attempt)
    ok = SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0));
  if (!ok) {
    WriteLog(0, 1, "フォントクラス：文字列設定：テクスチャのロックに失敗しました。\n");
    return E_FAIL;
  }
  // Only each used line's text width is copied; texels outside it keep what the texture already
  // held.
  for (int i = 0; i < used; ++i) {
    const int width = std::min(textureWidth, static_cast<int>(lineLengths[i] * cellWidth));
    for (int r = 0; r < static_cast<int>(lineHeight); ++r) {
      const int y = i * static_cast<int>(lineHeight) + r;
      // Rows are stepped by the locked pitch, which can exceed the row's width in bytes.
      auto* row = reinterpret_cast<WORD*>(static_cast<BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch);
      const DWORD* source = &pixels[static_cast<std::size_t>(y) * textureWidth];
      for (int x = 0; x < width; ++x) {
        const DWORD high = (source[x] & 0xFF) >> 4;
        // The grey's top four bits become alpha and the colour is always white: grey 200 gives
        // 0xCFFF, and black gives 0, fully transparent.
        row[x] = static_cast<WORD>(high == 0 ? 0 : (high << 12 | 0x0FFF));
      }
    }
  }
  texture->UnlockRect(0);
  return S_OK;
}

HRESULT CD3DTextureFont::Draw(int count, const float* position, float scale, float alpha) {
  // A text of zero characters, or no text set at all, is refused with a log entry.
  if (characterCount == 0) {
    WriteLog(1, 1, "フォントクラス：描画：文字列が設定されていません。\n");
    return E_FAIL;
  }
  IDirect3DDevice8* device = environment->GetDevice();
  if (FAILED(device->SetTexture(0, texture))) {
    WriteLog(0, 1, "フォントクラス：描画：テクスチャのセットに失敗しました。\n");
    return E_FAIL;
  }
  environment->GetTextureManager()->SetTexture(-1, 0);

  // The characters still to show; each line takes up to its own length from this count.
  int remaining = count == 0 ? characterCount : count;
  // The start position is cut to whole pixels.
  const float x0 = static_cast<float>(static_cast<int>(position[0]));
  const float y0 = static_cast<float>(static_cast<int>(position[1]));
  // 0.625 is 1 / 1.6 and undoes the enlargement applied in Create, so at scale 1 a line is drawn
  // `size` pixels high.
  const float s = scale * 0.625f;
  const float W = static_cast<float>(textureWidth);
  const float H = static_cast<float>(textureHeight);
  const float lh = static_cast<float>(lineHeight);
  int advance = 0;
  for (int line = 0; line < kMaxLines && line * static_cast<int>(lineHeight) < textHeight && remaining > 0; ++line) {
    const int length = static_cast<int>(lineLengths[line]);
    const int shown = length < remaining ? length : remaining;
    // For example, with lines of 22 and a count of 30, the first line shows 22 and leaves 8, and
    // the second line shows 8.
    remaining = length < remaining ? remaining - length : 0;
    const float w = static_cast<float>(shown) * static_cast<float>(cellWidth);
    const float g = static_cast<float>(line) * lh;
    const float left = x0 + static_cast<float>(advance);
    // Each quad shows texture columns 0 to w of its own line's rows; the half-texel offsets sample
    // texel centres.
    const float corners[4][4] = {
        {left, y0, 0.5f / W, (g + 0.5f) / H},
        {left + w * s, y0, (w + 0.5f) / W, (g + 0.5f) / H},
        {left + w * s, y0 + lh * s, (w + 0.5f) / W, (g + lh + 0.5f) / H},
        {left, y0 + lh * s, 0.5f / W, (g + lh + 0.5f) / H},
    };
    for (int i = 0; i < 4; ++i) {
      float* v = vertexCopy + i * kFloatsPerVertex;
      // Maps 640 × 480 pixels to clip space as x / 320 − 1 and 1 − y / 240, so (320, 240) lands at
      // (0, 0).
      v[0] = corners[i][0] * 0.003125f - 1.0f;
      v[1] = 1.0f - corners[i][1] * 0.004166667f;
      v[2] = 0.0f;
      v[3] = corners[i][2];
      v[4] = corners[i][3];
    }
    // One buffer serves every line, so each line is written and drawn before the next line
    // overwrites it.
    BYTE* locked = nullptr;
    for (int attempt = 0; attempt < CD3DSquare::kLockTries && !locked; ++attempt)
      if (FAILED(vertexBuffer->Lock(0, 0, &locked, 0))) locked = nullptr;
    if (!locked) {
      WriteLog(1, 1, "フォントクラス：描画：頂点バッファのロックに失敗しました。\n");
      return E_FAIL;
    }
    std::memcpy(locked, vertexCopy, kVertexBytes);
    vertexBuffer->Unlock();
    // c0 is the colour the screen shader outputs, and alpha goes through it.
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    device->SetVertexShaderConstant(0, colour, 1);
    device->SetStreamSource(0, vertexBuffer, sizeof(VertexTLVT));
    environment->SetVertexShader(VERTEXTYPE_TLV_T);
    if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2))) {
      WriteLog(1, 1, "フォントクラス：描画：レンダリングに失敗しました。\n");
      return E_FAIL;
    }
    // Steps by the line's full length, not its shown part, so the next line starts on the same row
    // to the right.
    advance += static_cast<int>(static_cast<float>(length) * static_cast<float>(cellWidth) * s);
  }
  return S_OK;
}

}  // namespace vq3
