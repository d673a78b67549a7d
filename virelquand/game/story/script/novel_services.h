#pragma once
// What the story's script drives, as narrow interfaces: the twenty picture
// layers by slot, the sounds, and the scenario files and story record. The
// story mode gives the real ones (CNovelLayerSet, the game system manager,
// the archive reader and "savedata"); tests give recording ones.
#include "platform/core/win32_types.h"
#include "virelquand/game/story/files/story_data.h"
#include "virelquand/game/story/layers/layer_motion.h"

namespace vq3 {

constexpr int kNovelLayerCount = 20;

class NovelPictures {
 public:
  virtual ~NovelPictures() = default;
  virtual HRESULT LoadPicture(int layer, int picture) = 0;
  virtual HRESULT LoadMask(int layer, int picture) = 0;
  virtual HRESULT LoadOverlay(int layer, int picture) = 0;
  virtual HRESULT SetSizeTo(int layer, float width, float height, int frames) = 0;
  virtual HRESULT SetPositionTo(int layer, float x, float y, float z, int frames) = 0;
  virtual HRESULT SetAngleTo(int layer, float degrees, int frames) = 0;
  virtual HRESULT SetScaleTo(int layer, float factor, int frames) = 0;
  virtual HRESULT SetColourTo(int layer, float r, float g, float b, float a, int frames) = 0;
  virtual HRESULT SetAlphaTo(int layer, float alpha, int frames) = 0;
  virtual HRESULT SetUVTo(int layer, const LayerRect& rect, int frames) = 0;
  virtual HRESULT SetMaskUVTo(int layer, const LayerRect& rect, int frames) = 0;
  virtual HRESULT SetOverlayUVTo(int layer, const LayerRect& rect, int frames) = 0;
  virtual HRESULT SetExtent(int layer, float left, float top, float right, float bottom, int flag) = 0;
  virtual HRESULT SetBlendMode(int layer, int mode) = 0;
  virtual HRESULT SetOverlayFollows(int layer, bool follows) = 0;
  virtual HRESULT SetShake(int layer, int kind, float amplitudeX, float amplitudeY, int speed, int frames) = 0;
  virtual HRESULT Clear(int layer) = 0;
  virtual HRESULT Swap(int a, int b) = 0;
  // Texel sizes of the layer's picture and overlay.
  virtual void PictureSize(int layer, float& width, float& height) const = 0;
  virtual void OverlaySize(int layer, float& width, float& height) const = 0;
};

class NovelSounds {
 public:
  virtual ~NovelSounds() = default;
  // repeats -1 loops for ever, 0 plays once.
  virtual HRESULT PlayBgm(int track, int repeats) = 0;
  virtual HRESULT StopBgm() = 0;
  virtual HRESULT PlaySe(int sound) = 0;
};

class NovelScenarioFiles {
 public:
  virtual ~NovelScenarioFiles() = default;
  // Reads scenario n (0 to 199); E_FAIL after its own log line.
  virtual HRESULT LoadScenario(int scenario, NovelScenario& out) = 0;
  // Writes the story record with the script's read positions; a failure is
  // shown by the writer and does not stop the story.
  virtual HRESULT SaveStoryRecord() = 0;
};

}  // namespace vq3
