#pragma once
// Glows and flares of one or two billboards: a picture that grows from the
// hit and fades (125 to 164 but the rings and bursts). Most are one row: a
// texture, a colour, a texture rectangle and an angle at Create, and in Draw
// "fade k above x" and the scale (t + a) x b, times a size factor F for the
// numbers that take one (param2).
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// One glow's row.
struct GlowRow {
  int lifetime;
  int blendMode;
  const char* texture;
  vq::Colour4 colour;  // white unless given
  vq::UvRect uv;       // the whole texture unless given
  enum Turn { kNoTurn, kAnyTurn, kTurn22 } turn;  // angle: none, rand(360), rand(45) - 22.5
  float fadeAbove, fadeSlope;                     // fade k above x
  float scaleOffset, scaleFactor;                 // scale (t + a) x b
};

class CGlowEffect : public CPartEffect {
 public:
  explicit CGlowEffect(const GlowRow& row);
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 protected:
  // The glow of the row; `colour` (null: the row's) and `size` (null: 1 x 1)
  // where the caller gives them.
  void MakeGlow(const float* colour = nullptr, const float* size = nullptr);
  // The scale's size factor F.
  float factor_ = 1.0f;
  // The depth test of the draw.
  DWORD zTest_ = 0;
  const GlowRow& row_;
  CD3DSquare* glow_ = nullptr;
};

class CEffect0125 : public CGlowEffect {
 public:
  CEffect0125();
};
// 126, 127, 132 and 143 are extra pictures (made only with bit 0 of the flags).
class CEffect0126 : public CGlowEffect {
 public:
  CEffect0126();
};
class CEffect0127 : public CGlowEffect {
 public:
  CEffect0127();
};
class CEffect0132 : public CGlowEffect {
 public:
  CEffect0132();
};
class CEffect0143 : public CGlowEffect {
 public:
  CEffect0143();
};
class CEffect0129 : public CGlowEffect {
 public:
  CEffect0129();
};
class CEffect0133 : public CGlowEffect {
 public:
  CEffect0133();
};
// Lives param1 frames (20 for 0).
class CEffect0136 : public CGlowEffect {
 public:
  CEffect0136();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life);
};
class CEffect0137 : public CGlowEffect {
 public:
  CEffect0137();
};
class CEffect0164 : public CGlowEffect {
 public:
  CEffect0164();
};

// A smoke puff on the ground (height 2) of param1 frames and size param2;
// 139 drawn without the depth test, 145 with it.
class CEffect0145 : public CGlowEffect {
 public:
  CEffect0145();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, int depthTest);
};

// A disc lying on the ground, with the depth test (param1 frames, size param2).
class CEffect0140 : public CGlowEffect {
 public:
  CEffect0140();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
};

// A glow of the caller's colour that rises quickly and shrinks as it fades.
class CEffect0141 : public CGlowEffect {
 public:
  CEffect0141();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* colour, int life, int size);
  HRESULT Draw() override;
};

// A long flare of the caller's colour (size 5 x param2).
class CEffect0163 : public CGlowEffect {
 public:
  CEffect0163();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* colour);
};

// Two pictures: one grows from the hit and one spreads (param2 + 1 sized);
// param1 is not used.
class CEffect0131 : public CPartEffect {
 public:
  CEffect0131();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int unused, int size);
  HRESULT Draw() override;

 private:
  float factor_ = 1.0f;
  CD3DSquare* glow_ = nullptr;
};

// Two turning stars that turn yellow as they fade.
class CEffect0162 : public CPartEffect {
 public:
  CEffect0162();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* a_ = nullptr;
  CD3DSquare* b_ = nullptr;
};

// A cross of one star drawn twice, a quarter turn apart, turning as it
// shifts from white through yellow.
class CEffect0159 : public CPartEffect {
 public:
  CEffect0159();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* star_ = nullptr;
};

}  // namespace vq3
