#pragma once
// Writes lines of Shift-JIS text into a 16-bit A4R4G4B4 texture: each glyph is
// rendered twice as wide by the system's glyph service and folded back to
// anti-aliased pixels whose alpha is the coverage. Both editions use it, each
// with its own Direct3D version's texture: only the texture access is a
// template, over the texture interface.
#include <cstddef>

#include "platform/d3d/d3d_types.h"
#include "platform/gdi/gdi.h"

class CD3DTextFont {
 public:
  CD3DTextFont();
  ~CD3DTextFont();
  CD3DTextFont(const CD3DTextFont&) = delete;
  CD3DTextFont& operator=(const CD3DTextFont&) = delete;

  // cellSize: the font height in pixels and the width of a full-width character.
  HRESULT Create(int cellSize);
  // Replaces the line's cell area at `position` (texels) with the text drawn
  // in `colour` (red, green, blue; alpha unused; null is white). Nothing is
  // written outside the texture. Texture: IDirect3DTexture9 or IDirect3DTexture8.
  template <class Texture>
  HRESULT AddText(const char* text, Texture* texture, const float* position, const float* colour);
  HRESULT AddText(const char*, std::nullptr_t, const float*, const float*) {
    ReportNoTexture();
    return E_FAIL;
  }

  int GetCellSize() const { return cellSize; }
  const TEXTMETRICA& GetMetrics() const { return metrics; }

 private:
  template <class F>
  struct LevelDescOf;
  template <class C, class D>
  struct LevelDescOf<HRESULT (C::*)(UINT, D*)> {
    using type = D;
  };

  // Renders the text into the strip; returns the pen's end (0: nothing to write).
  int RenderLine(const char* text, const float* colour);
  // Copies the strip into a locked level of width × height texels.
  void CopyLine(const D3DLOCKED_RECT& locked, int width, int height, const float* position, int pen);
  void FreeStrip();
  static void ReportNoTexture();
  // Renders one character into the strip at the pen; false when the glyph
  // service failed (the character is then left blank).
  bool DrawGlyph(unsigned int character, int pen, WORD colour, int stripWidth);

  int cellSize;
  int stripWidth;
  WORD* strip;
  BYTE* glyphBuffer;
  DWORD glyphCapacity;
  HDC dc;
  HFONT font;
  HGDIOBJ previousFont;
  TEXTMETRICA metrics;
};

template <class Texture>
HRESULT CD3DTextFont::AddText(const char* text, Texture* texture, const float* position, const float* colour) {
  if (!texture) {
    ReportNoTexture();
    return E_FAIL;
  }
  const int pen = RenderLine(text, colour);
  HRESULT result = S_OK;
  if (pen > 0) {
    typename LevelDescOf<decltype(&Texture::GetLevelDesc)>::type desc{};
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
      result = E_FAIL;
    } else {
      CopyLine(locked, static_cast<int>(desc.Width), static_cast<int>(desc.Height), position, pen);
      texture->UnlockRect(0);
    }
  }
  FreeStrip();
  return result;
}
