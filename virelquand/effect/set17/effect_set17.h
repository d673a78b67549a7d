#pragma once
// Character effect set 17 (1701 to 1712), additive but for the silhouette:
// rings and flares seen from both sides that cycle through colours, meshes
// that swell while their colour cycles and their texture scrolls, a
// two-layer ground wave and a black silhouette sweeping up the screen.
// Files "obj/mod_eff121.nmd" to "obj/mod_eff124.nmd" and
// "obj/tex_eff123.bmt", with "obj/tex_eff084.bmt" and the system's
// "obj/mod_sys002.nmd", "obj/tex_sys01.bmt", "obj/tex_sys13.bmt",
// "obj/tex_sys14.bmt", "obj/tex_sys20.bmt" and "obj/tex_sys53.bmt".
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// The classes of the set: lifetime 0 and additive until Create.
class CSet17Effect : public CPartEffect {
 protected:
  CSet17Effect();
  // Three angles rand mod 360, drawn z, then y, then x.
  static D3DXVECTOR3 AnyTurn();
};

// A ring turned at random, seen from both sides, cycling red, green, blue
// (cycle A) as it turns and shrinks.
class CEffect1701 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  float size_ = 0.0f;
  CD3DSquare* ring_ = nullptr;
};

// A star that grows as it turns, rising and falling in alpha.
class CEffect1702 : public CSet17Effect {
 public:
  CEffect1702();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* star_ = nullptr;
};

// A flare turned at random, seen from both sides, growing as it fades.
class CEffect1703 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  float size_ = 0.0f;
  CD3DSquare* flare_ = nullptr;
};

// A ground wave: a wide outer mesh, and while bit 0 of the current effect
// flags is set a flat ground glow and an inner mesh under it.
class CEffect1704 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* wave_ = nullptr;
  CD3DSquare* ground_ = nullptr;
};

// A column (vector2: x the width growth, z the height growth, upside down
// when z is below 0). Made at a height of exactly 1 it rises and fades;
// anywhere else it stays and cycles its colour (cycle A).
class CEffect1705 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* growth);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  D3DXVECTOR3 growth_{0, 0, 0};  // (x, |z|, x)
  float flip_ = 0.0f;
  CD3DModel* column_ = nullptr;
};

// A mesh that swells while its colour cycles (cycle B) and its texture
// scrolls; vector2 gives its x and y angles. A negative size mirrors it.
class CEffect1706 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size,
                 const float* angles);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// The same mesh on a followed point with a followed rotation, stretching
// along z.
class CEffect1707 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* followedRotation, int life,
                 int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  FollowedPoint rotation_;
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// A mesh that swells and scrolls, fading over its last quarter.
class CEffect1708 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// A mesh raised and tilted at random that shrinks while its colour cycles
// (cycle C) and its texture scrolls sideways.
class CEffect1709 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// A red ring turned at random (both sides) and a red streak, growing for
// 25 frames whatever the caller asks.
class CEffect1710 : public CSet17Effect {
 public:
  CEffect1710();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  float scale_ = 100.0f;
  CD3DSquare* ring_ = nullptr;    // A
  CD3DSquare* streak_ = nullptr;  // B
};

// A flare spinning at a random rate (-4 to 4 degrees a frame) that swells
// in and out.
class CEffect1711 : public CSet17Effect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  float spinRate_ = 0.0f;
  CD3DSquare* flare_ = nullptr;
};

// A black silhouette of 640 x 480 on the screen sweeping upward at a random
// scale and tilt (turned upside down at random), alpha blended.
class CEffect1712 : public CSet17Effect {
 public:
  CEffect1712();
  HRESULT Create(CManageD3D* environment, int ownerKey, int life, int size);
  HRESULT Draw() override;

  float Scale() const { return scale_; }

 private:
  float scale_ = 0.0f;
  CD3DSquare* silhouette_ = nullptr;
};

}  // namespace vq3
