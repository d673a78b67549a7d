/*
 * Reads a slot's recorded file name or size by number, refusing a null output pointer and any
 * number outside the slot table.
 */
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

HRESULT CManageTexture::GetTextureName(char* out, int number) const {
  if (!out || number < 0 || number >= kSlotCount) return E_INVALIDARG;
  std::memcpy(out, slots[number].fileName, kNameLength);
  return S_OK;
}

HRESULT CManageTexture::GetTextureSize(float* out, int number) const {
  if (!out || number < 0 || number >= kSlotCount) return E_INVALIDARG;
  out[0] = slots[number].width;
  out[1] = slots[number].height;
  return S_OK;
}

}  // namespace vq3
