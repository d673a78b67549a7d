#pragma once
// Character effect set 13 (1301 to 1310): shrinking glows, solid thrown or
// summoned meshes that write depth (1302, 1304, 1305, 1309, 1310; lit, of
// vertex type 2, where their rows say so), a mesh seen only above the
// ground, a light beam with its ground flash and a slash mark on the
// screen. Files "obj/mod_eff041.nmd" to "obj/mod_eff044.nmd" and
// "obj/tex_eff041.bmt", with "obj/tex_eff141.bmt" and the system's
// "obj/tex_sys53.bmt". The common rules of the character sets hold
// (set11/effect_set11.h).
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// A glow that shrinks from 1.5 to 0.5 of its size as it fades in over the
// first half; 1301 on a followed point, 1303 where it was made. Draw gives
// the plane's own result.
class CEffect1301 : public CPartEffect {
 public:
  CEffect1301();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;

 protected:
  float size_ = 0.0f;
  FollowedPoint followed_;
  CD3DSquare* glow_ = nullptr;
};

class CEffect1303 : public CEffect1301 {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
};

// A solid lit mesh on a followed point, turned by the vector: m = 1 and 2
// choose their own meshes, any other m the third at scale m - 2.
class CEffect1302 : public CSolidMeshEffect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation, int life,
                 int choice);
};

// The third mesh spinning about z (60 degrees a frame) on a followed point.
class CEffect1304 : public CSolidMeshEffect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation, int life,
                 int unused);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
};

// The same spinning mesh where it was made, fading in over its whole life.
class CEffect1305 : public CSolidMeshEffect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int unused);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
};

// An additive mesh on a followed point, seen only while the point is above
// the ground (it keeps ageing below it).
class CEffect1306 : public CPartEffect {
 public:
  CEffect1306();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation, int life,
                 int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  CD3DModel* mesh_ = nullptr;
};

// The light beam with its ground flash, white.
class CEffect1307 : public CBeamFlashEffect {
 public:
  CEffect1307();
};

// A slash mark of 40 x 6 pixels somewhere on the screen, at a random angle
// and scale, fading over its last tenth (30 frames).
class CEffect1308 : public CPartEffect {
 public:
  CEffect1308();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* unused);
  HRESULT Draw() override;

 private:
  CD3DSquare* mark_ = nullptr;
};

// A solid mesh following both its caller's point and its caller's rotation.
class CEffect1309 : public CSolidMeshEffect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* followedRotation,
                 int life);
  HRESULT Draw() override;

 private:
  FollowedPoint rotation_;
};

// The third mesh at scale 4 dropping 200 units into place over 20 frames.
class CEffect1310 : public CSolidMeshEffect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 rest_{0, 0, 0};
};

}  // namespace vq3
