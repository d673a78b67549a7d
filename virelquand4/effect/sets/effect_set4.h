#pragma once
// The fourth fighter's move effects (1402 to 1411): additive textured meshes
// and planes that grow and scroll their texture, most of them following a
// point (or, for 1402, a matrix) that their attack keeps moving. They carry
// their attack's key, except 1407. A followed point must stay valid for the
// effect's life; a null one is refused at creation.
#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Number 1402: an aura mesh on a followed point, or placed by a followed
// matrix once SetTarget gives one.
class CEffect1402 : public vq4::CPartEffect {
 public:
  CEffect1402();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;
  // The pointer (sixteen floats, row by row) becomes the followed matrix;
  // the type is not used.
  HRESULT SetTarget(void* pointer, int type) override;

 private:
  const float* followed_ = nullptr;
  const float* matrix_ = nullptr;
  float size_ = 0.0f;
  CD3DModelObj* aura_ = nullptr;
};

// Number 1403: a column that rises and narrows below a followed point.
class CEffect1403 : public vq4::CPartEffect {
 public:
  CEffect1403();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  const float* followed_ = nullptr;
  float size_ = 0.0f;
  CD3DModelObj* column_ = nullptr;
};

// Number 1404: a glow and four rings that shrink one after another, at the
// point of creation.
class CEffect1404 : public vq4::CPartEffect {
 public:
  static constexpr int kRings = 4;
  CEffect1404();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* position, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DSquare* glow_ = nullptr;
  CD3DSquare* rings_[kRings] = {};
};

// Number 1406: a flickering flame on the ground under a followed point: a
// new quarter of its texture every update.
class CEffect1406 : public vq4::CPartEffect {
 public:
  CEffect1406();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  const float* followed_ = nullptr;
  float size_ = 0.0f;
  CD3DSquare* flame_ = nullptr;
};

// Number 1407: an eruption on the ground: a flat glow, three columns that
// rise one after another and, with detail, a shadow and a glow disc. It
// ends only by age (owner key 0).
class CEffect1407 : public vq4::CPartEffect {
 public:
  static constexpr int kColumns = 3;
  CEffect1407();
  HRESULT Create(CManageD3D* environment, int unusedKey, const float* position, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  float size_ = 0.0f;
  CD3DModelObj* columns_[kColumns] = {};
  CD3DSquare* base_ = nullptr;
  CD3DSquare* shadow_ = nullptr;  // detail
  CD3DSquare* glow_ = nullptr;    // detail
};

// Number 1408: a mesh on a followed point, turned once, swelling.
class CEffect1408 : public vq4::CPartEffect {
 public:
  CEffect1408();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                 void* unused, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  const float* followed_ = nullptr;
  float size_ = 0.0f;
  CD3DModelObj* mesh_ = nullptr;
};

// Number 1411: a mesh on a followed point at a random tilt.
class CEffect1411 : public vq4::CPartEffect {
 public:
  CEffect1411();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  const float* followed_ = nullptr;
  CD3DModelObj* mesh_ = nullptr;
};

}  // namespace vq4
