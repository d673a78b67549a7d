#pragma once
// The hit sparks and slashes put where a blow lands (111 to 117): billboards
// at the effect's position, drawn additively. The ring is the lower three
// quarters of "obj/tex_sys53.bmt", the streak its top quarter; the flare is
// "obj/tex_sys54.bmt", the glow "obj/tex_sys55.bmt", the ray
// "obj/tex_sys13.bmt". The flares and glows of 111, 113 and 117 are an extra
// layer: made only when bit 0 of the current effect flags is set at
// creation, and drawn only while it is still set.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// What the sparks share: created at a position with the running key.
class CHitSpark : public CPartEffect {
 public:
  CHitSpark(int life);

 protected:
  CD3DSquare* MakeRing(float angle);
  CD3DSquare* MakeStreak(float angle);
  CD3DSquare* MakeFlare(const char* name, float angle);
  // A ray of "obj/tex_sys13.bmt" in the warm colour, width by length.
  CD3DSquare* MakeRay(const char* name, float width, float length, float angle);
};

// A small ring and (extra) a flare.
class CEffect0111 : public CHitSpark {
 public:
  CEffect0111() : CHitSpark(18) {}
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* ring_ = nullptr;
  CD3DSquare* flare_ = nullptr;
};

// A larger ring and a flare that turns warm as it fades.
class CEffect0112 : public CHitSpark {
 public:
  CEffect0112() : CHitSpark(18) {}
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* ring_ = nullptr;
  CD3DSquare* flare_ = nullptr;
};

// A ring and two flares over 18 frames; (extra) an orange glow over all 30.
class CEffect0113 : public CHitSpark {
 public:
  CEffect0113() : CHitSpark(30) {}
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* ring_ = nullptr;
  CD3DSquare* flare1_ = nullptr;
  CD3DSquare* flare2_ = nullptr;
  CD3DSquare* glow_ = nullptr;
};

// A slash: a streak that grows and thins, and a ring (114 small, 115 large).
class CEffectSlash : public CHitSpark {
 public:
  CEffectSlash(float streakLength, float streakWidth, float ringScale)
      : CHitSpark(18), length_(streakLength), width_(streakWidth), ringScale_(ringScale) {}
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  float length_, width_, ringScale_;
  CD3DSquare* streak_ = nullptr;
  CD3DSquare* ring_ = nullptr;
};

class CEffect0114 : public CEffectSlash {
 public:
  CEffect0114() : CEffectSlash(40, 7, 15) {}
};

class CEffect0115 : public CEffectSlash {
 public:
  CEffect0115() : CEffectSlash(60, 12, 20) {}
};

// A heavy slash: a long streak, a ring and a warm ray.
class CEffect0116 : public CHitSpark {
 public:
  CEffect0116() : CHitSpark(18) {}
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* streak_ = nullptr;
  CD3DSquare* ring_ = nullptr;
  CD3DSquare* ray_ = nullptr;
};

// A strong hit: a ring, two warm rays and (extra) two flares and a glow.
class CEffect0117 : public CHitSpark {
 public:
  CEffect0117() : CHitSpark(32) {}
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* ring_ = nullptr;
  CD3DSquare* rays_[2] = {};
  CD3DSquare* flares_[2] = {};
  CD3DSquare* glow_ = nullptr;
};

// The random ray of the strong sparks: x = 1 + rand(10) / 10 wide and
// x (2 + rand(5)) x / 10 long (drawn in that order).
struct RayShape {
  float width, length;
};
RayShape RandomRayShape();

}  // namespace vq3
