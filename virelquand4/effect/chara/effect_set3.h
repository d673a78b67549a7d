#pragma once
// The third fighter's move effects (1301 to 1313): mostly meshes carried on
// a point their attack keeps moving, fading in over 5 steps and out over
// the last 10, and a few glows and flashes. A followed point (and 1313's
// direction) belongs to the attack and stays valid while the effect lives;
// a null one is refused at creation.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Numbers 1301 (following its point) and 1303 (staying where it was made):
// three spinning glows.
class CEffect1301 : public vq4::CPartEffect {
 public:
  CEffect1301();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* point, int life, float s, int follow);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  const float* followed_ = nullptr;  // null: staying
  float size_ = 0.0f;
  CD3DSquare* glows_[3] = {};  // A, B, C
};

// The meshes carried with their attack: the point's position each step and
// the follower fade.
class CCarriedMesh : public vq4::CPartEffect {
 public:
  HRESULT Draw() override;

 protected:
  // The alpha of the follower fade at this step, or nothing where it stays.
  std::optional<float> FollowerFade() const;
  HRESULT Carry(CManageD3D* environment, int ownerKey, const float* point, int life);
  D3DXVECTOR3 Point() const { return D3DXVECTOR3(followed_[0], followed_[1], followed_[2]); }

  const float* followed_ = nullptr;
  CD3DModelObj* mesh_ = nullptr;
};

// Number 1302: a bolt mesh of the variant k (0, 1 or any other).
class CEffect1302 : public CCarriedMesh {
 public:
  CEffect1302();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction, int life, int k);
  HRESULT Update() override;
};

// Number 1304: a mesh rolling by 50 degrees a step; its fade applies both
// tests one after the other.
class CEffect1304 : public CCarriedMesh {
 public:
  CEffect1304();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction, int life);
  HRESULT Update() override;

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
};

// Number 1306: an additive glow mesh that ends when its point reaches the
// floor.
class CEffect1306 : public CCarriedMesh {
 public:
  CEffect1306();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction, int life,
                 float x);
  HRESULT Update() override;
  HRESULT Draw() override;
};

// Number 1308: a flash line near the point that opens and closes.
class CEffect1308 : public vq4::CPartEffect {
 public:
  CEffect1308();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* line_ = nullptr;
};

// Number 1311: a mesh and its additive shell turning about x.
class CEffect1311 : public CCarriedMesh {
 public:
  CEffect1311();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction, int life);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 turn_{0, 0, 0};  // R
  CD3DModelObj* shell_ = nullptr;  // B
};

// Number 1312: a lit additive mesh rolling by 25 degrees a step and widening.
class CEffect1312 : public CCarriedMesh {
 public:
  CEffect1312();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction, int life);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 turn_{0, 0, 0};  // R
};

// Number 1313: a bolt mesh that takes its point and its direction afresh on
// every step. x is handed on by the number table and not used.
class CEffect1313 : public CCarriedMesh {
 public:
  CEffect1313();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* point, const float* direction, int life,
                 int unusedX);
  HRESULT Update() override;

 private:
  const float* direction_ = nullptr;
};

}  // namespace vq4
