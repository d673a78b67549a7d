#pragma once
// Character effect set 21 (2101 to 2107): a solid mesh on a followed point,
// a ground ring with rising pulses, a flame tongue, a colour flash, a smoke
// jet, a tinted blade and a twisting flame. Files "obj/mod_eff201.nmd" and
// "obj/mod_eff202.nmd", with pictures and meshes of other sets
// ("obj/mod_eff062.nmd", "obj/mod_eff063.nmd", "obj/tex_eff064.bmt",
// "obj/tex_eff104.bmt", "obj/tex_eff142.bmt") and "obj/mod_sys003.nmd". The
// character sets' rules are those told in set11/effect_set11.h.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// The solid mesh turned by the vector on a followed point (the size of Add
// is not used).
class CEffect2101 : public CSolidMeshEffect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation, int life,
                 int unused);
};

// A ring on the ground and three pulses rising from it one after another.
class CEffect2102 : public CPartEffect {
 public:
  CEffect2102();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* ring_ = nullptr;
  CD3DModel* pulse_ = nullptr;
};

// An orange flame tongue of a random life and size, turned by vector2 when
// its z is set.
class CEffect2103 : public CPartEffect {
 public:
  CEffect2103();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* turn, int life, int size);
  HRESULT Draw() override;
  float Size() const { return size_; }

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  float size_ = 0.0f;
  CD3DModel* flame_ = nullptr;
};

// The colour flash of set 18 lying as vector2 turns it, turning the other
// way twice as fast.
class CEffect2104 : public CColourFlashEffect {
 public:
  CEffect2104();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* turn,
                 const float* colour);
};

// A smoke jet on a followed point, stretched along its z.
class CEffect2105 : public CPartEffect {
 public:
  CEffect2105();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                 const float* turn, int life, int size);
  HRESULT Draw() override;
  float Size() const { return size_; }

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  CD3DModel* smoke_ = nullptr;
};

// A warm blade seen from both sides, its thickness flickering.
class CEffect2106 : public CPartEffect {
 public:
  CEffect2106();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, const float* second,
                 int life, int size);
  HRESULT Draw() override;
  const D3DXVECTOR3& Turn() const { return turn_; }

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  float size_ = 0.0f;
  CD3DSquare* blade_ = nullptr;
};

// A flame twisting up from nothing, turned at random about the vector.
class CEffect2107 : public CPartEffect {
 public:
  CEffect2107();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size,
                 const float* colour);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* flame_ = nullptr;
};

}  // namespace vq3
