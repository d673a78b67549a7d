#pragma once
// Character effect set 15 (1501 to 1506): a solid lit mesh set in place, a
// solid mesh thrown under gravity (its own motion step), and pictures over
// the whole screen: scrolling overlays, flying sprites and a growing bar.
// Files "obj/mod_eff081.nmd", "obj/tex_eff082.bmt" to "obj/tex_eff084.bmt",
// with "obj/tex_eff064.bmt". The side (0 or 1) chooses which way the
// screen pictures move. The overlays 1503, 1505 and 1506 keep owner key 0.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// A solid lit mesh 8 below the point, turned by the rotation plus
// (-90, 0, -90), drawn opaque with depth writing.
class CEffect1501 : public CPartEffect {
 public:
  CEffect1501();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life);
  HRESULT Draw() override;

 private:
  CD3DModel* mesh_ = nullptr;
};

// A solid mesh thrown from 7 above and 4 ahead of the point along the
// rotation, with the velocity (vector2's x, m, vector2's z) turned the same
// way, falling under gravity and spinning 11.5 degrees a frame about x.
// It moves in its own step, also while held.
class CEffect1502 : public CPartEffect {
 public:
  static constexpr float kGravity = 3.3333333f;  // taken from the velocity's y every step

  CEffect1502();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int rise,
                 const float* velocity);
  HRESULT Update() override;
  HRESULT Draw() override;

  const D3DXVECTOR3& Velocity() const { return velocity_; }

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
  D3DXVECTOR3 velocity_{0, 0, 0};
  CD3DModel* mesh_ = nullptr;
};

// The screen overlays: a picture of 800 x 600 over the whole screen whose
// texture rectangle scrolls.
class CScreenOverlay : public CPartEffect {
 protected:
  CScreenOverlay();  // lifetime 20, blend 2
  // The overlay (owner key 0); the side's sign: +1 for side 1, -1 for 0.
  HRESULT MakeOverlay(CManageD3D* environment, int life, int side, const char* texture);

  float sign_ = 1.0f;
  CD3DSquare* overlay_ = nullptr;
};

// Scrolls diagonally, a texture's length every 240 frames. Draw gives the
// plane's own result.
class CEffect1503 : public CScreenOverlay {
 public:
  HRESULT Create(CManageD3D* environment, int runningKey, int life, int side);
  HRESULT Draw() override;
};

// A sprite of 128 to 255 pixels flying down from a top corner toward the
// middle, growing in over 10 frames (additive; keeps its running key).
class CEffect1504 : public CPartEffect {
 public:
  CEffect1504();
  HRESULT Create(CManageD3D* environment, int ownerKey, int life, int side);
  HRESULT Draw() override;

 private:
  float size_ = 128.0f;
  D3DXVECTOR3 start_{0, 0, 0};
  D3DXVECTOR3 velocity_{0, 0, 0};
  CD3DSquare* sprite_ = nullptr;
};

// Scrolls a texture repeated m / 10 times, diagonally, every 90 frames.
class CEffect1505 : public CScreenOverlay {
 public:
  HRESULT Create(CManageD3D* environment, int runningKey, int life, int repeat, int side);
  HRESULT Draw() override;

 private:
  float repeat_ = 0.0f;
};

// A still overlay and a warm bar growing 300 pixels from x 500 to the
// right (to the left for side 0) over the life.
class CEffect1506 : public CScreenOverlay {
 public:
  HRESULT Create(CManageD3D* environment, int runningKey, int life, int side);
  HRESULT Draw() override;

 private:
  CD3DSquare* bar_ = nullptr;
};

}  // namespace vq3
