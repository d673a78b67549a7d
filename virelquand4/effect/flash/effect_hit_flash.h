#pragma once
// Hit flashes: short bursts of light where a blow lands (150 to 154, 157,
// 159, 165 to 167, 173): a flash, a cross of light, a ring, and with detail
// streaks flying out or small spinning meshes. All keyless and additive.
#include <optional>

#include "virelquand4/effect/core/effect_parts.h"

namespace vq4 {

// Numbers 152, 154, 157, 159 and 165: a white flash and cross turning to the
// number's colour, a ring, and with detail three tumbling meshes.
class CEffect0152 : public vq4::CPartEffect {
 public:
  static constexpr int kMeshes = 3;
  CEffect0152();
  HRESULT Create(CManageD3D* environment, const float* position, const float* colour);
  HRESULT Update() override;
  HRESULT Draw() override;

 protected:
  // The flash and the cross of 152 and 166: white turning to the colour.
  void MakeFlashAndCross();
  void UpdateFlashAndCross(float t);

  vq4::Colour4 colour_;
  CD3DSquare* flash_ = nullptr;
  CD3DSquare* cross_ = nullptr;
  CD3DSquare* ring_ = nullptr;

 private:
  CD3DModelObj* meshes_[kMeshes] = {};
  D3DXQUATERNION turns_[kMeshes];  // each mesh's own orientation
};

// The streaks of 150 and 166: thin beams at random angles, shown one pair
// after another, that shorten and slide along their texture.
struct FlashStreaks {
  static constexpr int kCount = 16;
  CD3DSquare* streaks[kCount] = {};
  // How streak i is made (detail only): a random length of 50 to 99 times
  // `lengthStep`, then a random angle.
  static vq4::PlaneDesc Desc(float lengthStep);
  // The streak's phase, or nothing while it is hidden (it is then hidden).
  std::optional<float> Phase(int index, int frame, int lifetime) const;
  // The extents and texture rectangle of a shown streak.
  void Shape(int index, float v) const;
};

// Numbers 166 and 167: 152's flash and cross, a ring turning white, and with
// detail sixteen streaks.
class CEffect0166 : public CEffect0152 {
 public:
  CEffect0166();
  HRESULT Create(CManageD3D* environment, const float* position, const float* colour);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  FlashStreaks streaks_;
};

// Number 150: a white flash, two turning crosses, a bluish ring and with
// detail sixteen streaks.
class CEffect0150 : public vq4::CPartEffect {
 public:
  CEffect0150();
  HRESULT Create(CManageD3D* environment, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* flash_ = nullptr;
  CD3DSquare* crosses_[2] = {};
  CD3DSquare* ring_ = nullptr;
  FlashStreaks streaks_;
};

// Number 151: a core, eight rings turning outward one after another, four
// flat rings and three meshes in the caller's colour (white when null).
class CEffect0151 : public vq4::CPartEffect {
 public:
  static constexpr int kRings = 8;
  static constexpr int kFlatRings = 4;
  static constexpr int kMeshes = 3;
  CEffect0151();
  HRESULT Create(CManageD3D* environment, const float* position, const float* colour);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  vq4::Colour4 colour_;
  CD3DSquare* core_ = nullptr;
  CD3DSquare* rings_[kRings] = {};
  CD3DSquare* flatRings_[kFlatRings] = {};
  CD3DModelObj* meshes_[kMeshes] = {};
};

// Number 153: a pink glow, star and ring, and with detail five meshes.
class CEffect0153 : public vq4::CPartEffect {
 public:
  static constexpr int kMeshes = 5;
  CEffect0153();
  HRESULT Create(CManageD3D* environment, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* glow_ = nullptr;
  CD3DSquare* star_ = nullptr;
  CD3DSquare* ring_ = nullptr;
  CD3DModelObj* meshes_[kMeshes] = {};
};

// Number 173: two turning beams and a ring that shrink away.
class CEffect0173 : public vq4::CPartEffect {
 public:
  CEffect0173();
  HRESULT Create(CManageD3D* environment, const float* position);
  HRESULT Update() override;
  HRESULT Draw() override;

 private:
  CD3DSquare* beams_[2] = {};
  CD3DSquare* ring_ = nullptr;
};

}  // namespace vq4
