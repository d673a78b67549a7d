/*
 * Looks a loaded texture up by exact file name through slots 1 to highestSlot. Slot 0 is never
 * searched, so a number of 0 means not found.
 */
#include "virelquand4/engine/draw/manage_texture.h"

namespace vq4 {

HRESULT CManageTexture::Find(int* number, const char* fileName) {
  if (!number) return E_POINTER;
  *number = 0;
  if (!fileName) return E_FAIL;
  for (DWORD i = 1; i <= highestSlot; ++i) {
    if (slots[i].texture && std::strcmp(slots[i].fileName, fileName) == 0) {
      *number = static_cast<int>(i);
      return S_OK;
    }
  }
  return E_FAIL;
}

}  // namespace vq4
