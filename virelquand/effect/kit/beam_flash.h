#pragma once
// A light beam with its ground flash: a billboard column rising from the
// point (plane "beam", extents (v, 250, v, 0)) over a flat flash lying on
// the ground (plane "flash", extents 2v on every side), both cut from one
// sheet, in one colour, additive and without the depth test. Both fade in
// over the first fifth of the life and out over the last (d = 5t below 0.2,
// 1 up to 0.8, 5(1 - t) above) while they widen, v = (d + 1) x size. The
// sets' beams differ only in colour:
//
//   class CEffect1307 : public CBeamFlashEffect {
//    public:
//     CEffect1307() : CBeamFlashEffect({1, 1, 1, 1}) {}
//   };
#include "virelquand/effect/kit/part_effect.h"
#include "virelquand/effect/kit/timeline.h"

namespace vq3 {

class CBeamFlashEffect : public CPartEffect {
 public:
  static constexpr const char* kSheet = "obj/tex_eff141.bmt";
  // The column's and the flash's cells of the sheet.
  static constexpr vq::UvRect kBeamCell{0.5f, 0.3f, 0.75f, 0.45f};
  static constexpr vq::UvRect kFlashCell{0.5f, 0.0f, 0.75f, 0.25f};

  explicit CBeamFlashEffect(const Colour4& colour);
  // Position null: the origin. Lives `life` frames, size `size`.
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size);
  HRESULT Draw() override;

  // d of the frame.
  float Strength() const;

 private:
  Colour4 colour_;
  float size_ = 0.0f;
  CD3DSquare* beam_ = nullptr;
  CD3DSquare* flash_ = nullptr;
};

}  // namespace vq3
