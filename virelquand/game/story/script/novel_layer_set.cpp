/*
 * Owns the layer objects through unique pointers and passes each script request to the one in the
 * named slot. Every per-slot request goes through At, which answers E_FAIL for a slot outside the
 * range without touching any layer. The two size queries answer 0 by 0 instead of failing. Because
 * slots hold pointers, Swap moves a layer's whole state between slots at once.
 */
#include "virelquand/game/story/script/novel_layer_set.h"

#include <utility>

namespace vq3 {

// Every slot is filled here, and Swap only exchanges pointers, so the loops and the unchecked
// Layer(slot) never meet an empty slot.
CNovelLayerSet::CNovelLayerSet() {
  for (auto& layer : layers) layer = std::make_unique<CNovelLayer>();
}

void CNovelLayerSet::SetEnvironment(CManageD3D* environment) {
  for (auto& layer : layers) layer->SetEnvironment(environment);
}

// Stops at the first layer whose Update fails, so the layers after it are not updated this frame.
HRESULT CNovelLayerSet::UpdateAll() {
  for (auto& layer : layers)
    if (FAILED(layer->Update())) return E_FAIL;
  return S_OK;
}

HRESULT CNovelLayerSet::DrawAll() {
  for (auto& layer : layers)
    if (FAILED(layer->Draw())) return E_FAIL;
  return S_OK;
}

// Unlike UpdateAll and DrawAll, this goes on past a failing layer so that every layer still gets
// its Clear; any single failure still makes the result E_FAIL.
HRESULT CNovelLayerSet::ClearAll() {
  HRESULT result = S_OK;
  for (auto& layer : layers)
    if (FAILED(layer->Clear())) result = E_FAIL;
  return result;
}

HRESULT CNovelLayerSet::LoadPicture(int l, int picture) {
  return At(l, [&](CNovelLayer& layer) { return layer.LoadPicture(picture); });
}
HRESULT CNovelLayerSet::LoadMask(int l, int picture) {
  return At(l, [&](CNovelLayer& layer) { return layer.LoadMask(picture); });
}
HRESULT CNovelLayerSet::LoadOverlay(int l, int picture) {
  return At(l, [&](CNovelLayer& layer) { return layer.LoadOverlay(picture); });
}
HRESULT CNovelLayerSet::SetSizeTo(int l, float w, float h, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetSizeTo(w, h, f); });
}
HRESULT CNovelLayerSet::SetPositionTo(int l, float x, float y, float z, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetPositionTo(x, y, z, f); });
}
HRESULT CNovelLayerSet::SetAngleTo(int l, float d, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetAngleTo(d, f); });
}
HRESULT CNovelLayerSet::SetScaleTo(int l, float s, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetScaleTo(s, f); });
}
HRESULT CNovelLayerSet::SetColourTo(int l, float r, float g, float b, float a, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetColourTo(r, g, b, a, f); });
}
HRESULT CNovelLayerSet::SetAlphaTo(int l, float a, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetAlphaTo(a, f); });
}
HRESULT CNovelLayerSet::SetUVTo(int l, const LayerRect& r, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetUVTo(r, f); });
}
HRESULT CNovelLayerSet::SetMaskUVTo(int l, const LayerRect& r, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetMaskUVTo(r, f); });
}
HRESULT CNovelLayerSet::SetOverlayUVTo(int l, const LayerRect& r, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetOverlayUVTo(r, f); });
}
HRESULT CNovelLayerSet::SetExtent(int l, float left, float top, float right, float bottom, int flag) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetExtent(left, top, right, bottom, flag); });
}
HRESULT CNovelLayerSet::SetBlendMode(int l, int mode) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetBlendMode(mode); });
}
HRESULT CNovelLayerSet::SetShake(int l, int kind, float ax, float ay, int speed, int f) {
  return At(l, [&](CNovelLayer& layer) { return layer.SetShake(kind, ax, ay, speed, f); });
}
HRESULT CNovelLayerSet::Clear(int l) {
  return At(l, [&](CNovelLayer& layer) { return layer.Clear(); });
}

// The layer's own call returns nothing, so S_OK here only means the slot was in range.
HRESULT CNovelLayerSet::SetOverlayFollows(int l, bool follows) {
  if (!IsSlot(l)) return E_FAIL;
  layers[l]->SetOverlayFollows(follows);
  return S_OK;
}

// Exchanging the pointers swaps everything the two layers hold, and with it their places in the
// drawing order. Passing the same slot twice changes nothing.
HRESULT CNovelLayerSet::Swap(int a, int b) {
  if (!IsSlot(a) || !IsSlot(b)) return E_FAIL;
  std::swap(layers[a], layers[b]);
  return S_OK;
}

// An out-of-range slot reports 0 by 0 rather than failing.
void CNovelLayerSet::PictureSize(int l, float& width, float& height) const {
  width = IsSlot(l) ? layers[l]->PictureWidth() : 0.0f;
  height = IsSlot(l) ? layers[l]->PictureHeight() : 0.0f;
}

void CNovelLayerSet::OverlaySize(int l, float& width, float& height) const {
  width = IsSlot(l) ? layers[l]->OverlayWidth() : 0.0f;
  height = IsSlot(l) ? layers[l]->OverlayHeight() : 0.0f;
}

}  // namespace vq3
