#pragma once
// Effects that cover the whole logical screen with one plane object: the
// mode fades (10, 11), the battle's darkening and tinting quads (500 to 507),
// the overlay that follows a fighter's value (520) and the flash (138).
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Numbers 500 to 502: a quad that keeps its colour for its lifetime. It is
// also the base of the other classes here, which share its plane (the part
// "quad"), its creation and its draw.
class CEffectScreenQuad : public vq4::CPartEffect {
 public:
  CEffectScreenQuad();

  // An untextured screen quad of the colour (opaque black when null).
  HRESULT Create(CManageD3D* environment, int life, const float* colour);
  HRESULT Draw() override;

  CD3DSquare* GetPlane() const { return plane_; }

 protected:
  // The plane centred on the logical screen (W, H), with the effect's blend mode.
  HRESULT CreatePlane(CManageD3D* environment, int vertexType, float width, float height, const float* colour,
                      const char* texture);

  float screenWidth_ = 0.0f;
  float screenHeight_ = 0.0f;

 private:
  CD3DSquare* plane_ = nullptr;
};

// Number 10: the colour lifts off the screen, alpha 1 - (f - 2) / L.
class CEffect0010 : public CEffectScreenQuad {
 public:
  CEffect0010();
  HRESULT Update() override;
};

// Number 11: the screen sinks into the colour, alpha f / L.
class CEffect0011 : public CEffectScreenQuad {
 public:
  CEffect0011();
  HRESULT Update() override;
};

// Number 503: the colour's alpha under the rise-and-fall envelope.
class CEffect0503 : public CEffectScreenQuad {
 public:
  CEffect0503();
  HRESULT Create(CManageD3D* environment, int life, const float* colour);
  HRESULT Update() override;

 protected:
  float colour_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// Number 505: the colour under the envelope, its alpha under the inverse one,
// blended with the destination colour.
class CEffect0505 : public CEffect0503 {
 public:
  CEffect0505();
  HRESULT Update() override;
};

// Number 506: as 505, blended with the inverse destination colour.
class CEffect0506 : public CEffect0505 {
 public:
  CEffect0506();
};

// Number 507: as 503, additive.
class CEffect0507 : public CEffect0503 {
 public:
  CEffect0507();
};

// Number 520: a scrolling overlay whose strength follows a value the owner
// keeps (the effect ends when it reads 0); SetTarget sets the source, the
// vector, the mirror and the colour.
class CEffect0520 : public CEffectScreenQuad {
 public:
  CEffect0520();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* vector, const float* colour, int mirror);
  HRESULT Update() override;
  HRESULT SetTarget(void* pointer, int type) override;

  const int* GetSource() const { return source_; }
  const float* GetVector() const { return vector_; }
  const float* GetColour() const { return colour_; }

 private:
  // (W, H) upright, (H, W) at a quarter turn, else a square that covers the
  // screen at any angle.
  void SizeForAngle(float size[2]) const;
  void ApplyMirror(int mirror);

  const int* source_ = nullptr;
  float vector_[3] = {0.0f, 0.0f, 0.0f};  // x, y, angle in degrees
  float colour_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// Number 138: a textured flash that flickers by random quarter turns.
class CEffect0138 : public CEffectScreenQuad {
 public:
  CEffect0138();
  HRESULT Create(CManageD3D* environment);
  HRESULT Update() override;
};

}  // namespace vq4
