#pragma once
// The texture store of this edition ("テクスチャ管理クラス"): every texture is
// loaded once by file name (letter case ignored), handed out as a number 1 to 999
// with a reference count, converted to the device's colour depth, and bound to
// texture stage 0 or 1. Names ending in "bmt" and "bma" are read through the
// archive reader; any other name is taken for a 24-bit bitmap file on disk.
#include "common/image/texture_store.h"
#include "platform/d3d8/d3d8.h"

namespace vq3 {

using TextureSlot = vq::TextureSlotOf<IDirect3DTexture8>;

class CManageTexture : public vq::TextureStore<IDirect3DDevice8, IDirect3DTexture8, vq::TextureNameRules{true, true}> {
 public:
  // The slot's file name into `out` (kNameLength bytes).
  HRESULT GetTextureName(char* out, int number) const;
  // The slot's width and height into out[0] and out[1].
  HRESULT GetTextureSize(float* out, int number) const;
  // Binds the recorded textures of stages 0 and 1 again after a device reset
  // (the store's ReSet under this edition's name).
  HRESULT RestoreTextures() { return ReSet(); }
};

}  // namespace vq3
