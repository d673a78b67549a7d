#pragma once
// The texture font ("フォントクラス"): a whole string is rendered once into
// the font's own square A4R4G4B4 texture, cut into lines of a fixed number of
// bytes, and drawn on the screen as one row of textured quads, optionally only
// its first characters (the story and record screens type text out this way).
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/gdi/gdi.h"

namespace vq3 {

class CManageD3D;

class CD3DTextureFont {
 public:
  static constexpr int kMaxLines = 20;
  static constexpr int kStyleBold = 1;
  static constexpr int kStyleItalic = 2;

  CD3DTextureFont() = default;
  ~CD3DTextureFont();
  CD3DTextureFont(const CD3DTextureFont&) = delete;
  CD3DTextureFont& operator=(const CD3DTextureFont&) = delete;

  // The texture is 2 × half texels square; the glyphs are 1.6 times the size.
  HRESULT Create(CManageD3D* environment, const char* faceName, int size, int style, int half);
  HRESULT SetText(const char* text);
  // count 0 shows every character; position in pixels of a 640 × 480 screen.
  HRESULT Draw(int count, const float* position, float scale, float alpha);

  DWORD GetCellWidth() const { return cellWidth; }
  DWORD GetLineHeight() const { return lineHeight; }
  int GetTextureWidth() const { return textureWidth; }
  int GetTextureHeight() const { return textureHeight; }
  DWORD GetLineLength(int line) const { return line >= 0 && line < kMaxLines ? lineLengths[line] : 0; }
  int GetTextHeight() const { return textHeight; }
  int GetCharacterCount() const { return characterCount; }
  // The bytes one texture line holds (even).
  int BytesPerLine() const;
  IDirect3DTexture8* GetTexture() const { return texture; }
  // The four vertices last drawn (x, y, z, u, v each, in clip space).
  const float* GetVertices() const { return vertexCopy; }

 private:
  // Renders bytes of one line in white on black into the pixel block.
  void RenderLine(const char* bytes, int count, int top);

  CManageD3D* environment = nullptr;
  IDirect3DTexture8* texture = nullptr;
  IDirect3DVertexBuffer8* vertexBuffer = nullptr;
  float* vertexCopy = nullptr;
  char faceName[200] = {};
  DWORD cellWidth = 10;
  DWORD lineHeight = 20;
  int style = 0;
  int textureWidth = 128;
  int textureHeight = 128;
  HDC dc = nullptr;
  HFONT font = nullptr;
  HGDIOBJ previousFont = nullptr;
  TEXTMETRICA metrics{};
  // The rendered text, 32 bits a pixel, rows top down (the blue byte is read).
  std::vector<DWORD> pixels;
  DWORD lineLengths[kMaxLines] = {};
  int textHeight = 0;
  int characterCount = 0;
};

}  // namespace vq3
