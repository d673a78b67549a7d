/*
 * Draws one flash plane: MakeFlash fixes life, size and colour and makes the plane; each Draw
 * reads t, sets the diffuse from DiffuseAt, the scale from ScaleFactorAt times size and the angle
 * look_.turn x t, then renders through a DrawOrder with the look's depth test.
 */
#include "virelquand/effect/kit/colour_flash.h"

#include "common/core/vertex_types.h"
#include "virelquand/effect/kit/draw_order.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

CColourFlashEffect::CColourFlashEffect(const Look& look) : look_(look) {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CColourFlashEffect::MakeFlash(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                                      const float* colour, const PlaneDesc& plane) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  colour_ = ColourOrWhite(colour);
  flash_ = MakePlane("flash", plane);
  return Created();
}

Colour4 CColourFlashEffect::DiffuseAt(float t) const {
  const Colour4& c = colour_;
  if (t < 0.2f) return {5.0f * t, 5.0f * t, 5.0f * t, 5.0f * t};
  if (t < 0.4f) {
    const float h = (t - 0.2f) * 5.0f;
    return {1.0f - h * (1.0f - c.r), 1.0f - h * (1.0f - c.g), 1.0f - h * (1.0f - c.b), 1.0f};
  }
  // From 0.4 to 0.8 the colour is returned as given, its own alpha included; after that only alpha
  // falls, so t = 0.9 gives 5 x 0.1 = 0.5.
  if (t < 0.8f) return c;
  return {c.r, c.g, c.b, 5.0f * (1.0f - t)};
}

HRESULT CColourFlashEffect::Draw() {
  const float t = Time();
  const Colour4 d = DiffuseAt(t);
  SetColour(flash_, d.r, d.g, d.b, d.a);
  flash_->SetScale(ScaleFactorAt(t) * size_);
  flash_->SetAngle(look_.turn * t);
  return DrawOrder(*this).ZTest(look_.depthTest ? 1 : 0).Render(flash_).Result();
}

}  // namespace vq3
