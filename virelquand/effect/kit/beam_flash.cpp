/*
 * Builds the beam and flash planes once in Create, with the frame count given as life and the
 * size. Each Draw then computes the frame's strength d and width v and fades and resizes both
 * planes before rendering them in order.
 */
#include "virelquand/effect/kit/beam_flash.h"

#include "common/core/vertex_types.h"
#include "virelquand/effect/kit/draw_order.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

CBeamFlashEffect::CBeamFlashEffect(const Colour4& colour) : colour_(colour) {
  // Zero until Create replaces it with the life passed in.
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CBeamFlashEffect::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  beam_ = MakePlane("beam", Billboard(kSheet).Uv(kBeamCell).Colour(colour_));
  flash_ = MakePlane("flash", FlatQuad(kSheet, 90, 0, 0).Uv(kFlashCell).Colour(colour_));
  return Created();
}

float CBeamFlashEffect::Strength() const {
  const float t = Time();
  // At t = 0.1, d is 0.5, and at t = 0.9 it is 0.5 again; with size 10, v is then (0.5 + 1) x 10 =
  // 15.
  if (t < 0.2f) return 5.0f * t;
  if (t > 0.8f) return 5.0f * (1.0f - t);
  return 1.0f;
}

HRESULT CBeamFlashEffect::Draw() {
  const float d = Strength();
  const float v = (d + 1.0f) * size_;
  DrawOrder draw(*this);
  beam_->SetAlpha(d);
  SetExtent(beam_, v, 250.0f, v, 0.0f);
  draw.Render(beam_);
  flash_->SetAlpha(d);
  SetExtent(flash_, 2.0f * v, 2.0f * v, 2.0f * v, 2.0f * v);
  return draw.Render(flash_).Result();
}

}  // namespace vq3
