#pragma once
// The textures an environment holds for the whole run, the same in both
// editions: numbers from the edition's texture manager, given back together.
#include "common/core/log.h"
#include "platform/core/win32_types.h"

namespace vq {

template <class TextureManager>
class KeptTextures {
 public:
  static constexpr int kMax = 1000;

  // A null name keeps the number 0. 1 when the list is full (999 is the
  // limit), E_FAIL when the texture cannot be made (or there is no manager).
  HRESULT Add(TextureManager* textures, const char* name) {
    if (count >= kMax - 1) return 1;
    int number = 0;
    if (name && (textures == nullptr || FAILED(textures->GetTexture(&number, name)))) {
      WriteLog(0, 1, "Direct3D 環境管理クラス：常時保持テクスチャの追加：テクスチャの生成に失敗しました。\n");
      return E_FAIL;
    }
    numbers[count++] = number;
    return S_OK;
  }

  // Stops at the first texture the manager refuses, keeping the rest.
  HRESULT Clear(TextureManager* textures) {
    if (textures == nullptr) return S_OK;
    for (int i = 0; i < count; ++i) {
      if (FAILED(textures->ReleaseTexture(numbers[i]))) {
        WriteLog(0, 1, "Direct3D 環境管理クラス：常時保持テクスチャのクリア：テクスチャの削除に失敗しました。\n");
        return E_FAIL;
      }
      numbers[i] = 0;
    }
    count = 0;
    return S_OK;
  }

  int count = 0;
  int numbers[kMax] = {};
};

}  // namespace vq
