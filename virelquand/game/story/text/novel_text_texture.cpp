/*
 * Puts the glyph canvas on a Direct3D texture. Create makes the texture, releasing any earlier
 * one, and clears it. Clear zeroes it through a lock. Both drawing calls hand their text to the
 * glyph font, which writes into the texture. Until Create succeeds, Clear and both drawing calls
 * return E_FAIL.
 */
#include "virelquand/game/story/text/novel_text_texture.h"

#include <cstring>

#include "virelquand/engine/draw/manage_d3d.h"
#include "common/font/d3d_text_font.h"

namespace vq3 {

CNovelTextTexture::~CNovelTextTexture() {
  if (texture) texture->Release();
}

HRESULT CNovelTextTexture::Create(CManageD3D* environment, CD3DTextFont* textFont) {
  if (!environment || !environment->GetDevice()) return E_FAIL;
  font = textFont;
  if (texture) {
    texture->Release();
    texture = nullptr;
  }
  if (FAILED(environment->GetDevice()->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture))) {
    texture = nullptr;
    return E_FAIL;
  }
  return Clear();
}

HRESULT CNovelTextTexture::Clear() {
  if (!texture) return E_FAIL;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return E_FAIL;
  BYTE* row = static_cast<BYTE*>(locked.pBits);
  // Each row is kSize two-byte texels. Rows advance by the lock's pitch, which can be wider than
  // kSize x 2, so the bytes between rows are left as they are.
  for (UINT y = 0; y < kSize; ++y, row += locked.Pitch) std::memset(row, 0, kSize * 2);
  texture->UnlockRect(0);
  return S_OK;
}

HRESULT CNovelTextTexture::DrawGlyph(const char* text, float x, float y, const float* colour) {
  return AddText(text, x, y, colour);
}

HRESULT CNovelTextTexture::AddText(const char* text, float x, float y, const float* colour) {
  if (!font || !texture) return E_FAIL;
  const float position[2] = {x, y};
  return font->AddText(text, texture, position, colour);
}

}  // namespace vq3
