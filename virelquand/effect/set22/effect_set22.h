#pragma once
// Character effect set 22 (2201 to 2206): turning meshes whose colour runs
// through colour cycle B, meshes whose opacity follows a value of their
// caller, crossed sparks playing three pictures, and a rising mesh. Files
// "obj/mod_eff221.nmd", "obj/mod_eff222.nmd", "obj/tex_eff221.bmt" and
// "obj/mod_sys003.nmd". Set 23 shares the opacity mesh and the sparks.
//
// Rules of sets 22 and 23: every Draw turns depth writing off and the depth
// test on; meshes draw in the pass of their blend mode; planes are flat
// (not billboards); a Draw gives the failed render's own result. A caller
// reaches 2201, 2204 and 2305 after adding them with SetTarget (by the
// running key read right after the add) to hand them the float that scales
// their opacity; it keeps the float alive while they live.
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// A mesh of the cylinder turning on two axes while its colour runs through
// cycle B: 2201 (a followed point, the given base rotation, stretching up,
// opacity by its caller's value), 2202 (a followed point) and 2205 (where
// made), both turned at random.
class CCycleMesh : public CPartEffect {
 public:
  HRESULT Draw() override;
  HRESULT SetTarget(void* pointer) override;
  const D3DXVECTOR3& BaseTurn() const { return turn_; }

 protected:
  CCycleMesh();
  // After Begin: the mesh, turned by the base rotation (random when
  // `randomTurn`: z, y, x drawn in that order).
  HRESULT MakeCycle(int life, int size, const float* turn, bool randomTurn);

  FollowedPoint followed_;     // null: stays where made
  bool stretches_ = false;     // 2201: scale (m, (2t + 1) m, m), its own alpha
  bool takesTarget_ = false;   // only 2201 hears SetTarget
  const float* opacity_ = nullptr;  // null: 1

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

class CEffect2201 : public CCycleMesh {
 public:
  CEffect2201();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* turn, int life, int size);
};

class CEffect2202 : public CCycleMesh {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* unused, int life,
                 int size);
};

class CEffect2205 : public CCycleMesh {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* unused, int life, int size);
};

// Crossed sparks: one plane drawn front and back, the front playing the
// cells A, B, C of "obj/tex_eff221.bmt" and the back C, B, A, each picture
// fading into the next over a quarter of the life. 2203 and 2304.
class CCrossedSparks : public CPartEffect {
 public:
  HRESULT Draw() override;
  const D3DXVECTOR3& Turn() const { return turn_; }

 protected:
  CCrossedSparks();
  HRESULT MakeSparks(int life, int size, const float* colour);
  D3DXVECTOR3 turn_{0, 0, 0};

 private:
  CD3DSquare* spark_ = nullptr;
};

class CEffect2203 : public CCrossedSparks {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* turn, int life, int size,
                 const float* colour);
};

// A tinted mesh on a followed point whose opacity follows its caller's
// float (1 until SetTarget gives one; null keeps the one it has), its
// texture running as it widens. 2204 and 2305.
class COpacityMesh : public CPartEffect {
 public:
  HRESULT Draw() override;
  HRESULT SetTarget(void* pointer) override;
  const float* Source() const { return source_; }
  const D3DXVECTOR3& Turn() const { return turn_; }

 protected:
  COpacityMesh();
  HRESULT MakeOpacityMesh(const float* followed, int life, int size, const float* colour);
  D3DXVECTOR3 turn_{0, 0, 0};

 private:
  FollowedPoint followed_;
  float own_ = 1.0f;
  const float* source_ = &own_;
  float size_ = 0.0f;
  CD3DModel* mesh_ = nullptr;
};

class CEffect2204 : public COpacityMesh {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* turn, int life, int size,
                 const float* colour);
};

// A mesh that rises and turns while its texture runs, placed a little to
// the side of the point at random.
class CEffect2206 : public CPartEffect {
 public:
  CEffect2206();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* unused, int life, int size);
  HRESULT Draw() override;
  const D3DXVECTOR3& Turn() const { return turn_; }

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  CD3DModel* mesh_ = nullptr;
};

}  // namespace vq3
