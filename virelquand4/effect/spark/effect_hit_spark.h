#pragma once
// Hit sparks: camera-facing planes that grow and fade over 18 frames where a
// blow lands, guarded or clashed (111, 112, 114 to 119, 121, 133, 171, 172,
// 179). With the detail flag set at their creation most add a star plane or
// flat rings. All keyless (owner key -1) and additive.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// The sheet of most sparks: a streak in its top quarter, a star burst below.
extern const char kSparkSheet[];
extern const UvRect kSparkStreak;
extern const UvRect kSparkBurst;

// Number 111: a star burst, and with detail a star.
class CEffect0111 : public vq4::CPartEffect {
 public:
  CEffect0111();
  HRESULT Create(CManageD3D* environment, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 protected:
  CD3DSquare* burst_ = nullptr;  // A
  CD3DSquare* star_ = nullptr;   // B (detail)
};

// Number 112: as 111, larger, the star turning warm as it fades.
class CEffect0112 : public CEffect0111 {
 public:
  HRESULT Update() override;
};

// Numbers 114 (angle 0) and 117 (angle 90): a streak stretching across a
// burst.
class CEffect0114 : public vq4::CPartEffect {
 public:
  CEffect0114();
  HRESULT Create(CManageD3D* environment, const float* position, float angle);
  HRESULT Update() override;
  HRESULT Draw() override;

 protected:
  // Streak length per t, streak width, burst scale per t.
  float streakLength_ = 40.0f;
  float streakWidth_ = 7.0f;
  float burstScale_ = 15.0f;
  CD3DSquare* streak_ = nullptr;  // A
  CD3DSquare* burst_ = nullptr;   // B
};

// Numbers 115 (angle 0) and 118 (angle 90): a longer, wider 114.
class CEffect0115 : public CEffect0114 {
 public:
  CEffect0115();
};

// Numbers 116 (angle 0) and 119 (angle 90): a long streak and a burst, and
// with detail two flat rings turned along the streak, toward the side.
class CEffect0116 : public vq4::CPartEffect {
 public:
  CEffect0116();
  HRESULT Create(CManageD3D* environment, const float* position, const float* vector, float angle, int side);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* streak_ = nullptr;  // A
  CD3DSquare* burst_ = nullptr;   // B
  CD3DSquare* ring_ = nullptr;    // C (detail)
  CD3DSquare* back_ = nullptr;    // D (detail): C's back face
};

// Number 121: a spark and two flat rings at a random tilt.
class CEffect0121 : public vq4::CPartEffect {
 public:
  CEffect0121();
  HRESULT Create(CManageD3D* environment, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* spark_ = nullptr;  // A
  CD3DSquare* ring_ = nullptr;   // B
  CD3DSquare* back_ = nullptr;   // C
};

// Number 133: two stars.
class CEffect0133 : public vq4::CPartEffect {
 public:
  CEffect0133();
  HRESULT Create(CManageD3D* environment, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* first_ = nullptr;   // A
  CD3DSquare* second_ = nullptr;  // B
};

// Number 171: a glow sized by x, and with detail a warm star.
class CEffect0171 : public vq4::CPartEffect {
 public:
  CEffect0171();
  HRESULT Create(CManageD3D* environment, const float* position, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 protected:
  float size_ = 0.0f;           // s
  CD3DSquare* glow_ = nullptr;  // A
  CD3DSquare* star_ = nullptr;  // B (detail)
};

// Number 172: a glow sized by x and a thinning streak.
class CEffect0172 : public vq4::CPartEffect {
 public:
  CEffect0172();
  HRESULT Create(CManageD3D* environment, const float* position, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;             // s
  CD3DSquare* glow_ = nullptr;    // A
  CD3DSquare* streak_ = nullptr;  // B
};

// Number 179: a spark sized by x, and with detail an orange star.
class CEffect0179 : public vq4::CPartEffect {
 public:
  CEffect0179();
  HRESULT Create(CManageD3D* environment, const float* position, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;            // s
  CD3DSquare* spark_ = nullptr;  // A
  CD3DSquare* star_ = nullptr;   // B (detail)
};

}  // namespace vq4
