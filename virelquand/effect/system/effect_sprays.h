#pragma once
// Sprays at a hit: a spark with a ray (118) and the blood drops of
// "obj/tex_sys36.bmt" that grow from their centre towards one corner (120,
// 121) or fall (122). The drops take the reach (param2) and the side (0 or 1)
// of the hit; their lifetime is drawn in Create.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// A spark of "obj/tex_eff065.bmt" and a warm ray (30 frames, additive).
class CEffect0118 : public CPartEffect {
 public:
  CEffect0118();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* spark_ = nullptr;
  CD3DSquare* ray_ = nullptr;
};

// What the drops share: alpha blending, a start near the hit, the reach R.
class CBloodDrop : public CPartEffect {
 public:
  CBloodDrop();

 protected:
  // The position moved by up to one unit in x and z (drawn x, then z).
  void Scatter();
  // The red of a drop: 0.75 + rand(10) / 100.
  static float DropRed();

  float reach_ = 0.0f;
  CD3DSquare* drop_ = nullptr;
};

// A drop that spreads upward on the hit's side: R = 20 + rand(param2 + 1),
// lifetime 15 + rand(5).
class CEffect0120 : public CBloodDrop {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int reach, int side);
  HRESULT Draw() override;
};

// A drop from the lower quarters: R = 15 + rand(param2 + 1), lifetime
// 15 + rand(10), the quarter and angle by side.
class CEffect0121 : public CEffect0120 {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int reach, int side);
};

// A drop that falls from its start: R = rand(param2 + 5), lifetime
// 20 + rand(10).
class CEffect0122 : public CBloodDrop {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int reach, int side);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 start_{0, 0, 0};
};

}  // namespace vq3
