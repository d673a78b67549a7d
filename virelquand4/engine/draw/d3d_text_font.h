#pragma once
// Writes lines of Shift-JIS text into a 16-bit A4R4G4B4 texture: each glyph is
// rendered twice as wide by the system's glyph service and folded back to
// anti-aliased pixels whose alpha is the coverage.
#include "platform/d3d9/d3d9.h"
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
  // written outside the texture.
  HRESULT AddText(const char* text, IDirect3DTexture9* texture, const float* position, const float* colour);

  int GetCellSize() const { return cellSize; }
  const TEXTMETRICA& GetMetrics() const { return metrics; }

 private:
  // Renders one character into the strip at the pen; false when the glyph
  // service failed (the character is then left blank).
  bool DrawGlyph(unsigned int character, int pen, WORD colour, int stripWidth);

  int cellSize;
  WORD* strip;
  BYTE* glyphBuffer;
  DWORD glyphCapacity;
  HDC dc;
  HFONT font;
  HGDIOBJ previousFont;
  TEXTMETRICA metrics;
};
