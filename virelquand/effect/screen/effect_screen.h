#pragma once
// The effects that work on the whole 800 x 600 logical screen: colour quads
// that darken, tint or flash the picture (500 to 508, letterbox bars among
// them), the flash streak of a clash (200) and the super move's cut-in
// picture (510). The quads and the cut-in keep owner key 0, so that deleting
// an attack's effects never removes them; they switch the depth test off and
// lie over everything drawn before them.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// A quad the size of the screen in the colour (null: opaque black), drawn
// unchanged for `duration` frames (500, 501, 502).
class CEffectScreenQuad : public CPartEffect {
 public:
  CEffectScreenQuad();
  HRESULT Create(CManageD3D* environment, int duration, const float* colour);
  HRESULT Draw() override;

 protected:
  CD3DSquare* quad_ = nullptr;
  float colour_[4] = {0, 0, 0, 1};
};

// The quad rising over ten frames and falling over the last ten: 503
// (alpha) and 507 (additive) scale its alpha, 505 (blend 4) and 506 (blend 5)
// its colour.
class CEffect0503 : public CEffectScreenQuad {
 public:
  CEffect0503();
  HRESULT Draw() override;
};
class CEffect0505 : public CEffectScreenQuad {
 public:
  CEffect0505();
  HRESULT Draw() override;
};
class CEffect0506 : public CEffect0505 {
 public:
  CEffect0506();
};
class CEffect0507 : public CEffect0503 {
 public:
  CEffect0507();
};

// Letterbox bars growing over 60 frames to a quarter of the screen each,
// darkening by their colour (blend 1).
class CEffect0508 : public CEffectScreenQuad {
 public:
  CEffect0508();
  HRESULT Draw() override;
};

// A flash streak through a jittered point, drawn along its turned x axis and
// mirrored (a clash; needs bit 0 of the effect flags).
class CEffect0200 : public CPartEffect {
 public:
  CEffect0200();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, const float* colour);
  HRESULT Draw() override;

  float StreakScale() const { return streak_; }

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
  float colour_[4] = {1, 1, 1, 1};
  float streak_ = 5.0f;
  CD3DSquare* flash_ = nullptr;
};

// The cut-in picture "obj/tex_cutin<d><nn>.bmt" sliding in from one side,
// holding and drifting out (55 frames; needs bit 2 of the effect flags).
class CEffectCutIn : public CPartEffect {
 public:
  CEffectCutIn();
  HRESULT Create(CManageD3D* environment, int picture, int side);
  HRESULT Draw() override;

 private:
  int side_ = 0;
  float width_ = 800.0f;
  float height_ = 600.0f;
  CD3DSquare* picture_ = nullptr;
};

}  // namespace vq3
