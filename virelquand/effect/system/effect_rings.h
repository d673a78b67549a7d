#pragma once
// Rings, flashes and bursts: a shrinking ring followed by rays (128), a
// turned disc seen from both sides (130, 142), a full-screen flash (138) and
// the two bursts of many parts (150, 151).
#include "virelquand/effect/kit/effect_kit.h"

namespace vq3 {

// A ring that closes and turns, then three rays (40 frames).
class CEffect0128 : public CPartEffect {
 public:
  CEffect0128();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* ring_ = nullptr;
  CD3DSquare* rays_[3] = {};
};

// A disc turned by the vector (param1 frames, size param2), drawn from the
// front and, turned half round x, from the back.
class CEffect0130 : public CPartEffect {
 public:
  CEffect0130();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
  HRESULT Draw() override;

 protected:
  HRESULT MakeDisc(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size,
                   const PlaneDesc& disc);

 private:
  D3DXVECTOR3 rotation_{0, 0, 0};
  float factor_ = 1.0f;
  CD3DSquare* disc_ = nullptr;
};

// As 130 with a warm ray picture.
class CEffect0142 : public CEffect0130 {
 public:
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life, int size);
};

// A flash over the whole screen, flipped at random every frame.
class CEffect0138 : public CPartEffect {
 public:
  CEffect0138();
  HRESULT Create(CManageD3D* environment, int ownerKey);
  HRESULT Draw() override;

 private:
  CD3DSquare* flash_ = nullptr;
};

// A burst: a star, a closing ring, a spreading glow and sixteen streaks
// shooting up two at a time (25 frames).
class CEffect0150 : public CPartEffect {
 public:
  static constexpr int kStreaks = 16;
  CEffect0150();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at);
  HRESULT Draw() override;

 private:
  CD3DSquare* a_ = nullptr;
  CD3DSquare* b_ = nullptr;
  CD3DSquare* c_ = nullptr;
  CD3DSquare* streaks_[kStreaks] = {};
};

// A burst of the caller's colour: a star, three closing rings and a disc
// drawn four ways round (45 frames).
class CEffect0151 : public CPartEffect {
 public:
  CEffect0151();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, const float* colour);
  HRESULT Draw() override;

 private:
  D3DXVECTOR3 turn_{0, 0, 0};
  CD3DSquare* a_ = nullptr;
  CD3DSquare* b_ = nullptr;
  CD3DSquare* c_ = nullptr;
};

}  // namespace vq3
