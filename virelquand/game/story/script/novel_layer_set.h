/*
 * Holds the story's picture layers and serves them to the script through the NovelPictures
 * interface. Each call names a slot and forwards to that slot's CNovelLayer. The set owns every
 * layer for its whole life. The interface calls check the slot first, while Layer gives direct
 * access with no check. After Swap, a reference taken from Layer still refers to the same layer
 * object, which now sits in the other slot.
 */
#pragma once
// The story's twenty picture layers: slot order is drawing order (19 on
// top); the script reaches them by slot through NovelPictures.
#include <memory>

#include "virelquand/game/story/layers/novel_layer.h"
#include "virelquand/game/story/script/novel_services.h"

namespace vq3 {

class CNovelLayerSet : public NovelPictures {
 public:
  CNovelLayerSet();
  void SetEnvironment(CManageD3D* environment);

  // No range check: the slot must be 0 to kNovelLayerCount - 1.
  CNovelLayer& Layer(int slot) { return *layers[slot]; }
  const CNovelLayer& Layer(int slot) const { return *layers[slot]; }
  HRESULT UpdateAll();
  // In slot order; the first failure ends the drawing.
  HRESULT DrawAll();
  HRESULT ClearAll();

  // Slots outside 0 to 19 fail (the script checks them before).
  HRESULT LoadPicture(int layer, int picture) override;
  HRESULT LoadMask(int layer, int picture) override;
  HRESULT LoadOverlay(int layer, int picture) override;
  HRESULT SetSizeTo(int layer, float width, float height, int frames) override;
  HRESULT SetPositionTo(int layer, float x, float y, float z, int frames) override;
  HRESULT SetAngleTo(int layer, float degrees, int frames) override;
  HRESULT SetScaleTo(int layer, float factor, int frames) override;
  HRESULT SetColourTo(int layer, float r, float g, float b, float a, int frames) override;
  HRESULT SetAlphaTo(int layer, float alpha, int frames) override;
  HRESULT SetUVTo(int layer, const LayerRect& rect, int frames) override;
  HRESULT SetMaskUVTo(int layer, const LayerRect& rect, int frames) override;
  HRESULT SetOverlayUVTo(int layer, const LayerRect& rect, int frames) override;
  HRESULT SetExtent(int layer, float left, float top, float right, float bottom, int flag) override;
  HRESULT SetBlendMode(int layer, int mode) override;
  HRESULT SetOverlayFollows(int layer, bool follows) override;
  HRESULT SetShake(int layer, int kind, float amplitudeX, float amplitudeY, int speed, int frames) override;
  HRESULT Clear(int layer) override;
  HRESULT Swap(int a, int b) override;
  void PictureSize(int layer, float& width, float& height) const override;
  void OverlaySize(int layer, float& width, float& height) const override;

 private:
  // Shared by At and the checked calls in the .cpp. This is the only slot check the set makes.
  static bool IsSlot(int slot) { return slot >= 0 && slot < kNovelLayerCount; }
  // Runs call on the slot's layer and passes its result through; for a bad slot it returns E_FAIL
  // without calling it.
  template <class Call>
  HRESULT At(int slot, Call call) {
    return IsSlot(slot) ? call(*layers[slot]) : E_FAIL;
  }
  // The index is the drawing order. No entry is null after construction.
  std::unique_ptr<CNovelLayer> layers[kNovelLayerCount];
};

}  // namespace vq3
