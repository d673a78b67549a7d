#pragma once
// Shock-wave meshes, pillars and swirls, drawn with the depth test: a cone
// along a direction (134, 135), a turning cylinder (146), scrolling spirals
// (147 to 149) and ground pulses and pillars (155, 156). Their position (and
// for 134 to 135 and 147 to 149 the rotation) is required; a missing one is
// logged and taken as the origin.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// A cone turned by the vector (134) or vector2 (135), a unit ahead of the
// position, scaled by param2 (a negative size turns it half round y).
class CEffect0134 : public CPartEffect {
 public:
  CEffect0134();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* cone_ = nullptr;
};

// A cylinder widening and turning, stretched per axis by the colour
// argument's first three numbers, turned by vector2.
class CEffect0146 : public CPartEffect {
 public:
  CEffect0146();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* angles, const float* axes,
                 int life, int size);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 angles_{0, 0, 0};
  D3DXVECTOR3 axes_{1, 1, 1};
  float factor_ = 0.0f;
  CD3DModel* cylinder_ = nullptr;
};

// A blue swirl that shades toward red (15 frames; param1 the shade in
// hundredths, param2 the size step).
class CEffect0147 : public CPartEffect {
 public:
  CEffect0147();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int shade, int size);
  HRESULT Draw() override;

 private:
  float shade_ = 1.0f;
  CD3DModel* swirl_ = nullptr;
};

// The swirl drawn twice, flattened wide and then plain (148, white) or plain
// and then one larger (149, orange); param1 frames.
class CEffect0148 : public CPartEffect {
 public:
  CEffect0148();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 protected:
  HRESULT MakeSwirl(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size,
                    const float* colour);
  // Scrolls and fades; the class then draws its two copies.
  void Animate();

  float scale_ = 0.0f;
  CD3DModel* swirl_ = nullptr;
};

class CEffect0149 : public CEffect0148 {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;
};

// Pulses on the ground: a dome and a flat ring, one every five frames for
// (lifetime - 20) / 5 pulses of 20 frames each.
class CEffect0155 : public CPartEffect {
 public:
  CEffect0155();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* colour);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* dome_ = nullptr;
  CD3DSquare* ring_ = nullptr;
};

// A pillar that sinks as it turns, over a ground glow that shrinks.
class CEffect0156 : public CPartEffect {
 public:
  CEffect0156();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* colour);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* pillar_ = nullptr;
  CD3DSquare* glow_ = nullptr;
};

}  // namespace vq3
