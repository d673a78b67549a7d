#pragma once
// The texture store: every texture of the game is loaded once by file name
// (compared byte for byte), handed out as a number 1 to 999 with a reference
// count, converted to the device's colour depth, and bound to texture stage 0
// or 1. Names must end in "bmt", "bma" or "bmp".
#include "platform/d3d9/d3d9.h"
#include "common/image/texture_store.h"

namespace vq4 {

using TextureSlot = vq::TextureSlotOf<IDirect3DTexture9>;

class CManageTexture
    : public vq::TextureStore<IDirect3DDevice9, IDirect3DTexture9, vq::TextureNameRules{false, false}> {
 public:
  // Looks a loaded name up without counting a reference.
  HRESULT Find(int* number, const char* fileName);
};

}  // namespace vq4
