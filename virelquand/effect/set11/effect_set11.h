#pragma once
// Character effect set 11 (1101 to 1111): mesh bursts with spreading rings,
// a ground shock with pillars, rising sprites, a mesh piece, a slash flash
// and a spinning flare. Files "obj/mod_eff001.nmd" to "obj/mod_eff003.nmd"
// and "obj/tex_eff002.bmt" to "obj/tex_eff008.bmt", with the system's
// "obj/tex_sys01.bmt", "obj/tex_sys13.bmt" and "obj/tex_sys53.bmt".
//
// The character sets share these rules: every Draw sets its states before
// each render (DrawOrder: depth writing off but for the solid meshes, the
// depth test of its row, its blend mode, the part's texture); meshes load
// from "obj/" and draw in pass 2 in this set (1106: its blend mode); the
// planes are billboards of vertex type 3 unless a row says otherwise; random
// numbers come from the runtime generator, never the battle's table; a class
// that follows reads its caller's position on every frame, the others copy
// it; a detail layer is made only with bit 0 of the current effect flags and
// drawn only while the bit is still set.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// The mesh bursts: a mesh drawn twice (turning two ways) that swells and
// fades over L - 20 frames, and, as a detail layer, rings spreading one
// every few frames. 1101 (follows its caller's point, grows by SetValue,
// lengthens by SetDuration), 1104 (fixed), 1110 (fixed, additive) and 1111
// (a dark burst with a shrinking flare).
class CMeshBurst : public CPartEffect {
 protected:
  // The mesh at the position and the detail layer's ring plane and table.
  HRESULT MakeBurst(CManageD3D* environment, int ownerKey, const float* at, int lifetime, int size, int ringWidthRange,
                    float ringWidthStep, float ringWidthBase);
  // The rings: count (L - reserve) / spacing, each 20 frames.
  void DrawRings(DrawOrder& draw, int reserve, int spacing, float scaleBase, float scaleFactor);

  float size_ = 0.0f;
  RingTable rings_;
  CD3DModel* mesh_ = nullptr;
  CD3DSquare* ring_ = nullptr;
};

class CEffect1101 : public CMeshBurst {
 public:
  CEffect1101();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;
  // value: the bits of a float growth per frame; growth continues from the
  // size at the current frame.
  HRESULT SetValue(int value) override;
  // Ends d + 40 frames after the current one.
  HRESULT SetDuration(int value) override;

  // The size at the current frame.
  float SizeNow() const { return base_ + static_cast<float>(frame) * growth_; }

 private:
  FollowedPoint followed_;
  float base_ = 0.0f;
  float growth_ = 0.0f;
};

class CEffect1104 : public CMeshBurst {
 public:
  CEffect1104();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 protected:
  // The two mesh passes (blend 2 then 3, or 3 twice for 1110) and the rings.
  HRESULT DrawBurst(bool additiveOnly);
};

class CEffect1110 : public CEffect1104 {
 public:
  CEffect1110();
  HRESULT Draw() override;
};

class CEffect1111 : public CMeshBurst {
 public:
  CEffect1111();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DSquare* flare_ = nullptr;
};

// A ground shock on a followed point: a flat disc turning on the ground, a
// mesh drawn twice, and as a detail layer pillars rising round the point
// and rings spreading from it.
class CEffect1102 : public CPartEffect {
 public:
  CEffect1102();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  RingTable rings_;
  CD3DModel* mesh_ = nullptr;
  CD3DSquare* disc_ = nullptr;    // plane C
  CD3DSquare* ring_ = nullptr;    // plane A
  CD3DSquare* pillar_ = nullptr;  // plane B
};

// Rising sprites of "obj/tex_eff006.bmt": a picture that rises by `rise`
// per frame as it grows to twice its size.
class CRisingSprite : public CPartEffect {
 public:
  struct Look {
    float rise;
    bool fadeIn;         // alpha 5p up to 0.2
    bool passesResult;   // Draw gives the plane's own result
  };

 protected:
  explicit CRisingSprite(const Look& look) : look_(look) {}
  // After Begin: the sprite at the position, turned by the angle.
  HRESULT MakeSprite(float angle);
  HRESULT Draw() override;

  const Look& look_;
  float size_ = 0.0f;
  CD3DSquare* sprite_ = nullptr;
};

// Blend 2 or 3 at random; rises fast; fades after half its life.
class CEffect1103 : public CRisingSprite {
 public:
  CEffect1103();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
};

// A random life of n / 2 to n - 1 and a random size; blend 2 or 3 at random.
class CEffect1105 : public CRisingSprite {
 public:
  CEffect1105();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
};

class CEffect1109 : public CRisingSprite {
 public:
  CEffect1109();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
};

// A piece of mesh turned by the vector, of a random size from m / 10 to
// (2m - 1) / 10, fading in and out.
class CEffect1106 : public CPartEffect {
 public:
  CEffect1106();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DModel* mesh_ = nullptr;
};

// A slash flash: two streaks of the hit sheet for 15 frames and a warm
// streak growing over 20.
class CEffect1107 : public CPartEffect {
 public:
  CEffect1107();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* a_ = nullptr;
  CD3DSquare* b_ = nullptr;
  CD3DSquare* c_ = nullptr;
};

// A flare turning from a random angle (n frames, scale m).
class CEffect1108 : public CPartEffect {
 public:
  CEffect1108();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float startAngle_ = 0.0f;
  CD3DSquare* flare_ = nullptr;
};

}  // namespace vq3
