#pragma once
// Character effect set 14 (1401 to 1410), all additive: smoke puffs,
// translucent meshes that swell, fade and scroll their texture, rings on a
// fixed 60-frame timeline, a flickering flame, a pillar of light. Files
// "obj/mod_eff061.nmd" to "obj/mod_eff064.nmd", "obj/tex_eff061.bmt",
// "obj/tex_eff063.bmt" to "obj/tex_eff065.bmt", with "obj/tex_eff141.bmt"
// and the system's "obj/tex_sys13.bmt". Every Draw sets its states before
// each render; a mesh draws in the pass of its blend mode, every material.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// The classes of the set: lifetime 0 and additive until Create.
class CSet14Effect : public CPartEffect {
 protected:
  CSet14Effect();
};

// A smoke puff that rises faster and faster, swells to twice its size and
// fades: a random life of n / 2 to n - 1 and size of m / 2 to about m.
class CEffect1401 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 1.0f;
  CD3DSquare* puff_ = nullptr;
};

// A translucent mesh on a followed point, turned by a followed rotation,
// fading in and out as its texture scrolls.
class CEffect1402 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* followedRotation, int life,
                 int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  FollowedPoint rotation_;
  CD3DModel* mesh_ = nullptr;
};

// A ring mesh under a followed point that stretches upward and turns.
class CEffect1403 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// A glow and four spreading flashes on a 60-frame timeline (whatever the
// lifetime), the glow flaring again between frames 25 and 50.
class CEffect1404 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* flash_ = nullptr;  // A
  CD3DSquare* glow_ = nullptr;   // B
};

// Ground rings on the 60-frame timeline: a flat glow on the ground and up
// to four copies of a ring mesh (starting 10 frames apart, 30 frames each)
// that shrink inward as they stretch upward and turn.
class CEffect1405 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DModel* ring_ = nullptr;
  CD3DSquare* glow_ = nullptr;
};

// A flame of four pictures looping above the ground under a followed point,
// flickering in size every frame.
class CEffect1406 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  CD3DSquare* flame_ = nullptr;
};

// A flat glow on the ground, three ring copies five frames apart that widen
// and rise, and as a detail layer a warm glow 7 above the ground for the
// first 20 frames.
class CEffect1407 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* ring_ = nullptr;
  CD3DSquare* ground_ = nullptr;  // A
  CD3DSquare* glow_ = nullptr;    // B, the detail layer
};

// A mesh on a followed point, turned once (by vector2, else the vector),
// that swells as it fades and scrolls.
class CEffect1408 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                 const float* turn, int life, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// The light beam with its ground flash, orange.
class CEffect1409 : public CBeamFlashEffect {
 public:
  CEffect1409();
};

// A mesh on a followed point, turned by vector2, that grows over its first
// fifth and scrolls fast.
class CEffect1410 : public CSet14Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation, int life,
                 int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

}  // namespace vq3
