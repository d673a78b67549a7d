#pragma once
// A colour flash: a white picture that swells in over the first fifth of
// its life (diffuse 5t on every channel, scale (2.5t + 0.5) x size), turns
// to its colour c by t = 0.4 (1 - h (1 - c) with h = (t - 0.2) x 5, alpha
// 1), holds c up to 0.8 and fades out (alpha 5(1 - t)), turning in its
// plane as it goes; additive. The sets' flashes differ in how the plane
// lies, the depth test and the turn:
//
//   class CEffect1810 : public CColourFlashEffect {
//    public:
//     CEffect1810() : CColourFlashEffect({false, -180.0f}) {}
//     HRESULT Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* colour) {
//       return MakeFlash(environment, ownerKey, at, life, size, colour,
//                        FlatQuad(kPicture, 90, 0, 0).Billboard(1));
//     }
//   };
#include "virelquand/effect/kit/part_effect.h"
#include "virelquand/effect/kit/timeline.h"

namespace vq3 {

class CColourFlashEffect : public CPartEffect {
 public:
  static constexpr const char* kPicture = "obj/tex_eff142.bmt";
  struct Look {
    bool depthTest;
    float turn;  // in-plane degrees over the life (angle turn x t)
  };

  HRESULT Draw() override;

  // The diffuse colour and the scale factor at t.
  Colour4 DiffuseAt(float t) const;
  static float ScaleFactorAt(float t) { return t < 0.2f ? 2.5f * t + 0.5f : 1.0f; }

 protected:
  explicit CColourFlashEffect(const Look& look);
  // Position null: the origin; colour null: white; lives `life` frames.
  HRESULT MakeFlash(CManageD3D* environment, int ownerKey, const float* at, int life, int size, const float* colour,
                    const PlaneDesc& plane);

 private:
  Look look_;
  Colour4 colour_;
  float size_ = 0.0f;
  CD3DSquare* flash_ = nullptr;
};

}  // namespace vq3
