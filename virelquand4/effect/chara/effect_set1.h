#pragma once
// The first fighter's move effects (1101 to 1114): pulsing balls, a ground
// whirl, puffs and mesh bursts. Most carry their attack's key; those that
// follow a point read it on every step. A followed point belongs to the
// attack, which keeps it valid while the effect lives: keyed effects go
// with their attack, and an attack that adds a keyless follower lends its
// point for the follower's lifetime. A null point is refused at creation.
#include "virelquand4/effect/core/effect_parts.h"
#include "virelquand4/effect/dust/effect_dust.h"

namespace vq4 {

// Number 1101: a red additive ball inside a black one, turning against each
// other and pulsing; its attack stretches it (SetDuration) and makes it grow
// (SetValue).
class CEffect1101 : public vq4::CPartEffect {
 public:
  CEffect1101();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;
  // Lifetime = frame + n + 15: the ball keeps its 15-step margin.
  HRESULT SetDuration(int n) override;
  // value: a float's bits; the ball grows by 2 value per step from now on.
  HRESULT SetValue(std::int32_t value) override;

  float BaseSize() const { return base_; }
  float Growth() const { return growth_; }

 protected:
  float outerScale_ = 1.05f;  // the black ball's size over the inner one
  const float* followed_ = nullptr;
  float base_ = 0.0f;
  float growth_ = 0.0f;
  CD3DModelObj* inner_ = nullptr;  // A
  CD3DModelObj* outer_ = nullptr;  // B
};

// Number 1114: the black, untextured variant of 1101 without its growth.
class CEffect1114 : public CEffect1101 {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x);
  HRESULT SetDuration(int n) override;
  HRESULT SetValue(std::int32_t value) override;
};

// Number 1102: a whirl on the ground with, with detail, ten darkening planes
// circling it.
class CEffect1102 : public vq4::CPartEffect {
 public:
  static constexpr int kPlanes = 10;
  CEffect1102();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, int life, float s);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModelObj* dark_ = nullptr;   // C
  CD3DModelObj* light_ = nullptr;  // D
  CD3DSquare* floor_ = nullptr;    // E
  CD3DSquare* planes_[kPlanes] = {};
};

// Number 1103: a dark or bright puff that rises (the smoke puff of 178 on
// the set's own sheet); it lives n + 1 steps, the first of them inside
// Create.
class CEffect1103 : public CRisingPuff {
 public:
  CEffect1103();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, int life, float x);
};

// Number 1106: an orange mesh burst on a followed point.
class CEffect1106 : public vq4::CPartEffect {
 public:
  CEffect1106();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* direction, int life,
                 float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 protected:
  // The burst's common making: size (100 to 124)% of x, a random roll.
  HRESULT MakeBurst(CManageD3D* environment, int ownerKey, const float* followed, const float* direction, int life,
                    float x, const char* file, float pitch, const vq4::Colour4& colour, int blend);
  // The length along z per t.
  virtual float Depth(float t) const { return 0.5f * t * t + 0.2f; }
  virtual void Fade(float t);

  const float* followed_ = nullptr;
  float size_ = 0.0f;  // s'
  CD3DModelObj* mesh_ = nullptr;
};

// Number 1113: a black burst tilted back 45 degrees.
class CEffect1113 : public CEffect1106 {
 public:
  CEffect1113();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* direction, int life,
                 float x);

 protected:
  float Depth(float t) const override { return 0.3f * t + 0.2f; }
  void Fade(float t) override;
};

// Number 1112: a mesh (detail only) that follows its point when x is above
// 0 and stays where it was made otherwise; it grows once SetValue asks.
class CEffect1112 : public vq4::CPartEffect {
 public:
  CEffect1112();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x,
                 const float* colour);
  HRESULT Update() override;
  HRESULT Draw() override;
  HRESULT SetValue(std::int32_t value) override;

  bool Follows() const { return following_; }
  float BaseSize() const { return base_; }

 private:
  const float* followed_ = nullptr;
  bool following_ = false;
  float base_ = 0.0f;
  float growth_ = 0.0f;
  CD3DModelObj* mesh_ = nullptr;
};

}  // namespace vq4
