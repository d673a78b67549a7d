#pragma once
// Aura bursts (152, 154, 157, 165 and 161): three turning stars of
// "obj/tex_sys02.bmt" that pulse one after another, and, as an extra layer
// (bit 0 of the current effect flags at creation and at drawing), the spiral
// mesh "obj/mod_sys006.nmd" drawn three times with the depth test (25 frames).
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

class CAuraBurst : public CPartEffect {
 public:
  // The sprite's colour from its pulse d, and the mesh's colour.
  struct Colours {
    float sprite[3][2];  // red, green, blue each as a + b d
    float mesh[4];
  };
  explicit CAuraBurst(const Colours& colours);
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 protected:
  // The three stars with the pulse the class gives them.
  void DrawStars(DrawOrder& draw, float fallFrom, float fallSlope);

  const Colours& colours_;
  CD3DSquare* star_ = nullptr;
  CD3DModel* spiral_ = nullptr;
};

class CEffect0152 : public CAuraBurst {
 public:
  CEffect0152();
};
class CEffect0154 : public CAuraBurst {
 public:
  CEffect0154();
};
class CEffect0157 : public CAuraBurst {
 public:
  CEffect0157();
};
class CEffect0165 : public CAuraBurst {
 public:
  CEffect0165();
};

// A golden burst: the stars pulse shorter, and the mesh turns in three
// copies and then rises in three more.
class CEffect0161 : public CAuraBurst {
 public:
  CEffect0161();
  HRESULT Draw() override;
};

}  // namespace vq3
