#pragma once
// What a fight does to the ground and the air near it: dust clouds (182,
// 183, 185), a ground shock wave (181), a dark mark on the floor (184) and
// smoke puffs (178). On field 2 the dust and the wave are whiter. Only the
// smoke puffs keep their attack's key.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Numbers 182 (leaning to -1), 183 (to +1) and 185 (staying on the ground):
// four lit puffs on a ring around the point that rise and lean to the side.
class CEffect0182 : public vq4::CPartEffect {
 public:
  static constexpr int kPuffs = 4;
  CEffect0182();
  HRESULT Create(CManageD3D* environment, int unusedKey, const float* position, int life, float x, int field,
                 float side);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  float side_ = 0.0f;
  D3DXVECTOR3 places_[kPuffs];
  D3DXVECTOR3 turns_[kPuffs];
  CD3DModelObj* puffs_[kPuffs] = {};
};

// Number 181: a ground shock wave; a negative size turns it the other way.
class CEffect0181 : public vq4::CPartEffect {
 public:
  CEffect0181();
  HRESULT Create(CManageD3D* environment, int unusedKey, const float* position, const float* direction,
                 const float* extraTurn, int life, float x, int field);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModelObj* wave_ = nullptr;
};

// Number 184: a dark mark on the floor for 300 steps, whatever lifetime
// the caller gives.
class CEffect0184 : public vq4::CPartEffect {
 public:
  CEffect0184();
  HRESULT Create(CManageD3D* environment, int unusedKey, const float* position, int unusedLife, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DModelObj* mark_ = nullptr;
};

// A puff of one quarter of its sheet that rises while it grows and fades
// (178 here, 1103 of the first fighter's set). Its Create ends by running
// its Update once, so it is at its first step when first drawn.
class CRisingPuff : public vq4::CPartEffect {
 public:
  HRESULT Update() override;
  HRESULT Draw() override;

 protected:
  // The position moved by up to 1.5 on each axis, a random size, an angle
  // from angleLow to angleHigh, a random quarter; then the first step.
  HRESULT MakePuff(const char* texture, int angleLow, int angleHigh, const float* colour);

  float size_ = 0.0f;
  float rise_ = 0.0f;  // height gained over the life
  float baseHeight_ = 0.0f;
  CD3DSquare* puff_ = nullptr;
};

// Number 178: a smoke puff; it lives n + 1 steps, the first of them inside
// Create.
class CEffect0178 : public CRisingPuff {
 public:
  CEffect0178();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, int life, float x);
};

// Blood drops (175 to 177, made only with bit 3 of the effect flags): a red
// drop of a quarter of its sheet that grows from its corner; 177 falls. The
// side flag m turns it toward the struck fighter's side. Its red is 0.6 plus
// a whole number 0 to 9, so above 1 (full red) nine times in ten.
class CEffectBlood : public vq4::CPartEffect {
 public:
  CEffectBlood();
  HRESULT Draw() override;

 protected:
  // The common start: lifetime `life`, the point moved by -1, 0 or 1 on x and
  // z, the final size from `smallest` to smallest + 49 hundredths of x.
  HRESULT MakeDrop(CManageD3D* environment, const float* position, int life, float x, int smallest,
                   const vq4::UvRect& cell);
  // Turns the drop once it is made.
  void Turn(float angle);
  float size_ = 0.0f;  // s
  float baseHeight_ = 0.0f;
  CD3DSquare* drop_ = nullptr;
};

// Number 175: a drop in the sheet's top right quarter.
class CEffect0175 : public CEffectBlood {
 public:
  HRESULT Create(CManageD3D* environment, const float* position, float x, int side);
  HRESULT Update() override;
};

// Number 176: a drop of the sheet's left half, its quarter and angle by side.
class CEffect0176 : public CEffect0175 {
 public:
  HRESULT Create(CManageD3D* environment, const float* position, float x, int side);
};

// Number 177: a smaller drop that falls.
class CEffect0177 : public CEffectBlood {
 public:
  HRESULT Create(CManageD3D* environment, const float* position, float x, int side);
  HRESULT Update() override;
};

}  // namespace vq4
