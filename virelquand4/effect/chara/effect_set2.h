#pragma once
// The second fighter's move effects: a picture cell sliding apart on the
// screen (1201) and a red mark on the floor (1202). Both keep their
// attack's key.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 1201: cell n of a 3-wide sheet of 160-pixel cells, twice, sliding
// apart from the screen's centre while it turns and fades.
class CEffect1201 : public vq4::CPartEffect {
 public:
  CEffect1201();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* unusedPosition, int cell);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* right_ = nullptr;  // A
  CD3DSquare* left_ = nullptr;   // B
};

// Number 1202: a red mark lying on the floor near the point.
class CEffect1202 : public vq4::CPartEffect {
 public:
  CEffect1202();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* mark_ = nullptr;
};

}  // namespace vq4
