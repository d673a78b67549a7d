#pragma once
// Character effect set 19 (1901 to 1922): a summoned object that follows
// its owner with a shadow, flares and sparks, translucent meshes, beams,
// flat streaks along a direction and a marker over a point. Every member
// takes the step of Add as its key (the attack's), so the attack's hold
// and delete reach them. Files "obj/mod_eff161.nmd" to "obj/mod_eff167.nmd",
// "obj/tex_eff147.bmt", "obj/tex_eff165.bmt" to "obj/tex_eff168.bmt",
// "obj/tex_sys04.bmt" and "obj/tex_sys10.bmt".
//
// Rules of the set: a null position is the origin unless the member needs
// one (then logged and the origin), a null rotation the zero vector, a null
// colour white; meshes draw in the pass of their blend mode; a Draw gives
// the failed render's own result. 1911, 1912 and 1917 read a negative size
// as the darkening blend at the size's magnitude.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// Blend 1 and |size| for a negative size, else additive; the magnitude.
float Set19Size(int size, int* blend);

// The summoned object: a mesh turning on the followed point with a white
// pulse, and its shadow on the ground. It never ends by itself (its
// lifetime runs 1000 frames ahead of it): its attack deletes it by key.
class CEffect1901 : public CPartEffect {
 public:
  CEffect1901();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int unused,
                 const float* colour);
  HRESULT Draw() override;
  CD3DModel* Body() const { return body_; }

 private:
  FollowedPoint followed_;
  CD3DModel* body_ = nullptr;
  CD3DSquare* shadow_ = nullptr;
};

// A translucent mesh that swells in and shrinks out, turning.
class CEffect1902 : public CPartEffect {
 public:
  CEffect1902();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// A coloured flare of 15 frames.
class CEffect1903 : public CPartEffect {
 public:
  CEffect1903();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int size, const float* colour);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* flare_ = nullptr;
};

// A half-clear mesh turned by the rotation (its z at 30) that pulses white
// while its texture runs.
class CEffect1904 : public CPartEffect {
 public:
  CEffect1904();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;
  CD3DModel* Model() const { return mesh_; }

 private:
  CD3DModel* mesh_ = nullptr;
};

// A half-clear mesh on a followed point, turning about y for 30 frames.
class CEffect1905 : public CPartEffect {
 public:
  CEffect1905();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation, int life,
                 int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  D3DXVECTOR3 turn_{0, 0, 0};
  CD3DModel* mesh_ = nullptr;
};

// A green mesh on the ground that rises and stretches upwards.
class CEffect1906 : public CPartEffect {
 public:
  CEffect1906();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

// A flickering column of light over a flare.
class CEffect1907 : public CPartEffect {
 public:
  CEffect1907();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* column_ = nullptr;  // plane A
  CD3DSquare* flare_ = nullptr;   // plane B
};

// A beam from a followed point (just above the ground) to the point where
// it was made (at height 12), seen from both sides, with a flare at each
// end.
class CEffect1908 : public CPartEffect {
 public:
  CEffect1908();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;
  const D3DXVECTOR3& Anchor() const { return anchor_; }

 private:
  FollowedPoint followed_;
  D3DXVECTOR3 anchor_{0, 0, 0};
  float size_ = 0.0f;
  CD3DSquare* beam_ = nullptr;   // plane A
  CD3DSquare* flare_ = nullptr;  // plane B
};

// A flare turning on a point it follows when given one.
class CEffect1909 : public CPartEffect {
 public:
  CEffect1909();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  CD3DSquare* flare_ = nullptr;
};

// A flash that swells to twice its size and fades.
class CEffect1910 : public CPartEffect {
 public:
  CEffect1910();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* flash_ = nullptr;
};

// A spark shrinking over a long flickering streak that turns; of a random
// life and size; dark for a negative size.
class CEffect1911 : public CPartEffect {
 public:
  CEffect1911();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;
  float Size() const { return size_; }
  float BaseAngle() const { return angle_; }

 private:
  float size_ = 0.0f;
  float angle_ = 0.0f;
  CD3DSquare* spark_ = nullptr;   // plane A
  CD3DSquare* streak_ = nullptr;  // plane B
};

// A pulsing mesh whose texture runs sideways (1912 where made, tilted at
// random when large; 1917 on a followed point, turned at random).
class CPulseMesh19 : public CPartEffect {
 public:
  HRESULT Draw() override;
  float Size() const { return size_; }

 protected:
  CPulseMesh19();
  // After Begin: the blend from the size, the lifetime, the mesh turned.
  HRESULT MakePulse(int life, int size, bool tiltWhenLarge);
  FollowedPoint followed_;  // null: stays where made
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

class CEffect1912 : public CPulseMesh19 {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
};

class CEffect1917 : public CPulseMesh19 {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
};

// A spark that grows and fades late.
class CEffect1913 : public CPartEffect {
 public:
  CEffect1913();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* spark_ = nullptr;
};

// A coloured flash that goes white at its middle.
class CEffect1914 : public CPartEffect {
 public:
  CEffect1914();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int size, const float* colour);
  HRESULT Draw() override;

 private:
  Colour4 colour_;
  float size_ = 0.0f;
  CD3DSquare* flash_ = nullptr;
};

// A marker (cell n of a row of eight) pulsing above a followed point until
// its attack deletes it by key.
class CEffect1915 : public CPartEffect {
 public:
  CEffect1915();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int cell);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  CD3DSquare* marker_ = nullptr;
};

// A cyan spark of 15 frames (the n of Add is not used).
class CEffect1916 : public CPartEffect {
 public:
  CEffect1916();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int unused, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* spark_ = nullptr;
};

// A flat streak along a direction (x a roll, y the heading) reaching
// `reach` half widths backward and 0.02 m forward, drawn from both sides:
// 1918 follows its point and direction when given, 1922 stays where made.
class CFlatStreak : public CPartEffect {
 public:
  HRESULT Draw() override;

 protected:
  explicit CFlatStreak(float reach);
  HRESULT MakeStreak(int life, int size);
  FollowedPoint place_;
  const float* direction_ = nullptr;  // null: drawn without turning
  D3DXVECTOR3 fixedDirection_{0, 0, 0};

 private:
  float reach_;
  float size_ = 0.0f;
  CD3DSquare* streak_ = nullptr;
};

class CEffect1918 : public CFlatStreak {
 public:
  CEffect1918();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* direction, int life,
                 int size);
};

class CEffect1922 : public CFlatStreak {
 public:
  CEffect1922();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* direction, int life, int size);
};

// A mesh turned by the rotation and a quarter turn, fading in and out while
// its texture runs.
class CEffect1919 : public CPartEffect {
 public:
  CEffect1919();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DModel* mesh_ = nullptr;
};

// A flash that grows without fading.
class CEffect1920 : public CPartEffect {
 public:
  CEffect1920();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* flash_ = nullptr;
};

// A mesh turned by vector2 that swells in, fading out, its texture running.
class CEffect1921 : public CPartEffect {
 public:
  CEffect1921();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* turn, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

}  // namespace vq3
