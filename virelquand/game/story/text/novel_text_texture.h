#pragma once
// A glyph canvas on the device: a 1024 x 1024 texture of 16-bit texels (4 bits
// each of alpha, red, green, blue) in managed memory, cleared to 0 and written
// glyph by glyph with the glyph font. The story's text and backlog and the
// menu's slot texts are drawn from such textures.
#include "platform/d3d8/d3d8.h"
#include "virelquand/game/story/text/novel_text.h"

class CD3DTextFont;

namespace vq3 {

class CManageD3D;

class CNovelTextTexture : public NovelGlyphCanvas {
 public:
  static constexpr UINT kSize = 1024;

  CNovelTextTexture() = default;
  ~CNovelTextTexture() override;
  CNovelTextTexture(const CNovelTextTexture&) = delete;
  CNovelTextTexture& operator=(const CNovelTextTexture&) = delete;

  // E_FAIL when the texture cannot be made.
  HRESULT Create(CManageD3D* environment, CD3DTextFont* font);
  HRESULT Clear() override;
  HRESULT DrawGlyph(const char* text, float x, float y, const float* colour) override;
  // Any text of the glyph font at (x, y) (the menu's slot texts).
  HRESULT AddText(const char* text, float x, float y, const float* colour);

  IDirect3DTexture8* GetTexture() const { return texture; }

 private:
  IDirect3DTexture8* texture = nullptr;
  CD3DTextFont* font = nullptr;
};

}  // namespace vq3
