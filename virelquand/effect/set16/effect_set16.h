#pragma once
// Character effect set 16 (1601 to 1616): blade slashes placed along a
// direction and seen from both sides, falling debris, a targeting reticle,
// dark smoke puffs and columns, a rising wall and a solid blue mesh. Files
// "obj/tex_eff101.bmt" to "obj/tex_eff104.bmt" and "obj/mod_eff104.nmd",
// with the system's "obj/tex_sys04.bmt", "obj/tex_sys06.bmt" and
// "obj/mod_sys001.nmd". The common rules of the character sets hold
// (set11/effect_set11.h).
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// The effects placed by direction: n units behind the position along the
// rotation R (vector2, none = no turn); the blades turn R a quarter round y
// first and lie in R's plane.
class CDirectedEffect : public CPartEffect {
 protected:
  // Begin, R and the placed position.
  void BeginDirected(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int distance,
                     bool blade);
  D3DXVECTOR3 rotation_{0, 0, 0};
  float size_ = 0.0f;
};

// A dark burst that swells and shrinks (darkening, blend 1).
class CEffect1601 : public CPartEffect {
 public:
  CEffect1601();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* burst_ = nullptr;
};

// One plane drawn as two layers: a spinning cell that fades in and out and
// a cell that shrinks as it fades.
class CEffect1602 : public CPartEffect {
 public:
  CEffect1602();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* flash_ = nullptr;
};

// A burst cone placed by direction (10 frames whatever n; n is the distance).
class CEffect1603 : public CDirectedEffect {
 public:
  CEffect1603();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int distance,
                 int size);
  HRESULT Draw() override;

 private:
  CD3DModel* cone_ = nullptr;
};

// A piece of debris thrown up (kind 1 falls at once) that spins and lives
// while it is in the air, ending three frames after it lands. It moves once
// for each frame it is drawn at.
class CEffect1604 : public CPartEffect {
 public:
  CEffect1604();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int kind, int sizeCode);
  HRESULT Draw() override;

  float Speed() const { return speed_; }

 private:
  float speed_ = 0.0f;
  float spin_ = 0.0f;
  int lastMoved_ = 0;
  CD3DSquare* piece_ = nullptr;
};

// A turning marker on a followed point, living until its owner deletes it.
class CEffect1605 : public CPartEffect {
 public:
  CEffect1605();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  CD3DSquare* marker_ = nullptr;
};

// A green reticle on a followed point that closes and turns, turning red at
// three quarters of its life.
class CEffect1606 : public CPartEffect {
 public:
  CEffect1606();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size);
  HRESULT Draw() override;

 private:
  FollowedPoint followed_;
  float size_ = 0.0f;
  CD3DSquare* arm_ = nullptr;   // A, drawn three times
  CD3DSquare* ring_ = nullptr;  // B
};

// The blades: one plane drawn from both sides along the direction.
class CBladeEffect : public CDirectedEffect {
 public:
  struct Look {
    int lifetime;
    vq::Colour4 colour;
    vq::UvRect uv;
  };

 protected:
  explicit CBladeEffect(const Look& look);
  HRESULT MakeBlade(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int distance,
                    int size);

  const Look& look_;
  CD3DSquare* blade_ = nullptr;
};

// A yellow blade swinging from a random angle to 25 degrees (half a degree a
// drawing step) as it widens and narrows.
class CEffect1607 : public CBladeEffect {
 public:
  CEffect1607();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int distance,
                 int size);
  HRESULT Draw() override;

 private:
  float spin_ = 0.0f;  // moved in each drawing step
};

// A yellow blade at 25 degrees flickering in width (a new width every frame).
class CEffect1608 : public CBladeEffect {
 public:
  CEffect1608();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int distance,
                 int size);
  HRESULT Draw() override;

 protected:
  CEffect1608(const Look& look) : CBladeEffect(look) {}
  // Alpha 5p up to 0.2, 4(1 - p) from 0.75 on.
  void Fade();
};

// A shorter white blade swinging to 15 degrees (a degree a drawing step).
class CEffect1609 : public CBladeEffect {
 public:
  CEffect1609();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int distance,
                 int size);
  HRESULT Draw() override;

 private:
  float spin_ = 0.0f;
};

// A thin white blade at 15 degrees flickering in width.
class CEffect1610 : public CEffect1608 {
 public:
  CEffect1610();
  HRESULT Draw() override;
};

// A warm blade flickering in width, flat in R's plane.
class CEffect1616 : public CEffect1608 {
 public:
  CEffect1616();
  HRESULT Draw() override;
};

// A blade at the position turning half round y over its life, twice.
class CEffect1611 : public CPartEffect {
 public:
  CEffect1611();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
  CD3DSquare* blade_ = nullptr;
};

// A wall rising from the ground over the first quarter of its life.
class CEffect1612 : public CPartEffect {
 public:
  CEffect1612();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* wall_ = nullptr;
};

// Dark blue smoke scattered sideways along the direction: a puff (1613, at
// a random angle) or a column (1614). Draw gives the plane's own result.
class CSmokeEffect : public CPartEffect {
 protected:
  CSmokeEffect();
  HRESULT MakeSmoke(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size,
                    bool turned);
  float size_ = 0.0f;
  CD3DSquare* smoke_ = nullptr;
};

class CEffect1613 : public CSmokeEffect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;
};

class CEffect1614 : public CSmokeEffect {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;
};

// A solid blue mesh, opaque, writing depth; unchanged over its life.
class CEffect1615 : public CPartEffect {
 public:
  CEffect1615();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 private:
  CD3DModel* mesh_ = nullptr;
};

}  // namespace vq3
