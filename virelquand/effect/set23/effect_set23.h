#pragma once
// Character effect set 23 (2301 to 2305): a spinning object with a glow and
// a ground shadow, a mesh and a stroke turned by a rotation, and set 22's
// crossed sparks and opacity mesh. Files "obj/mod_eff244.nmd",
// "obj/mod_eff245.nmd", "obj/tex_eff243.bmt", with set 22's
// "obj/tex_eff221.bmt" and "obj/mod_eff221.nmd". The rules are set 22's.
#include "virelquand/effect/set22/effect_set22.h"

namespace vq3 {

// An object spinning on a followed point (-24 m degrees a frame about y),
// drawn three times: a glow, its body and a dark shadow on the ground; it
// fades over its last 20 frames.
class CEffect2301 : public CPartEffect {
 public:
  CEffect2301();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* unused, int life,
                 int size);
  HRESULT Draw() override;
  float Spin() const { return spin_; }

 private:
  FollowedPoint followed_;
  float spin_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// A mesh turned by the rotation that fades after its first quarter.
class CEffect2302 : public CPartEffect {
 public:
  CEffect2302();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DModel* mesh_ = nullptr;
};

// A stroke stretching from the point along the plane's lower side.
class CEffect2303 : public CPartEffect {
 public:
  CEffect2303();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* stroke_ = nullptr;
};

// Crossed sparks turned at random, a little above or below the point.
class CEffect2304 : public CCrossedSparks {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* unused, int life, int size,
                 const float* colour);
};

// The opacity mesh turned by vector2 and a little at random.
class CEffect2305 : public COpacityMesh {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* turn, int life, int size,
                 const float* colour);
};

}  // namespace vq3
