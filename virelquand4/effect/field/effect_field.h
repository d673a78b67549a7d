#pragma once
// A field's drifting atmosphere, added by its ambient generator around a
// centre: mist sheets low over the floor (601), tall tilted veils at the
// sides (602), both crossing from one side to the other while they fade in
// and out, and particles falling from above (603). Keyless, long-lived.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// The drift shared by 601 and 602: one plane that moves by its velocity
// each step, fading in over 20 steps and out over the last 20.
class CFieldDrift : public vq4::CPartEffect {
 public:
  CFieldDrift();
  HRESULT Update() override;
  HRESULT Draw() override;

  const D3DXVECTOR3& Velocity() const { return velocity_; }
  float PeakAlpha() const { return peak_; }

 protected:
  // Lifetime L, the offset from the centre and the sheet's size are the
  // class's; the velocity takes it from x to -x over L with a small drift in
  // depth, then the peak alpha is drawn and the plane made (alpha 0).
  HRESULT MakeSheet(const D3DXVECTOR3& offset, vq4::PlaneDesc desc, const float* colour);
  // The sheet's angle, drawn last.
  virtual float SheetAngle() = 0;

  D3DXVECTOR3 velocity_{0, 0, 0};
  float peak_ = 0.0f;  // A
  CD3DSquare* sheet_ = nullptr;
};

// Number 601: a mist sheet lying flat. n is handed on by the number table
// and not used.
class CEffect0601 : public CFieldDrift {
 public:
  HRESULT Create(CManageD3D* environment, const float* centre, int unusedN, const float* colour);

 private:
  float SheetAngle() override;
};

// Number 602: a veil leaning toward the centre from either side.
class CEffect0602 : public CFieldDrift {
 public:
  HRESULT Create(CManageD3D* environment, const float* centre, int unusedN, const float* colour);

 private:
  float SheetAngle() override;
};

// Number 603: a particle falling from 100 above the centre; it ends when it
// reaches the floor, well before its 360 steps.
class CEffect0603 : public vq4::CPartEffect {
 public:
  CEffect0603();
  HRESULT Create(CManageD3D* environment, const float* centre);
  HRESULT Update() override;
  HRESULT Draw() override;

  const D3DXVECTOR3& Velocity() const { return velocity_; }

 private:
  D3DXVECTOR3 velocity_{0, 0, 0};
  CD3DSquare* particle_ = nullptr;
};

}  // namespace vq4
