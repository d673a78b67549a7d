/*
 * Builds two keyless additive slash effects, each from a pair of disc planes. One plane faces
 * along the blow and the other is turned 180 degrees to show its back. Create places the pair and
 * colours it, Update scales or stretches both alike each step from the time fraction, and Draw
 * renders both together. Without detail, 200 builds nothing and its Update and Draw do no work.
 */
#include "virelquand4/effect/slash/effect_slash.h"

#include <algorithm>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"

namespace vq4 {

using namespace vq;

// ---- 190 -------------------------------------------------------------------------------

CEffect0190::CEffect0190() {
  // Default life, replaced by Create's life argument.
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0190::Create(CManageD3D* environment, const float* at, const float* direction, int life) {
  const D3DXVECTOR3 d = VectorOrZero(direction);
  const D3DXVECTOR3 ahead(0.0f, 0.0f, 3.0f);
  D3DXVECTOR3 offset;
  RotateVector(&offset, &ahead, &d);
  // The origin is moved 3 units ahead along the direction before Begin is called.
  const D3DXVECTOR3 p = VectorOrZero(at) + offset;
  Begin(environment, -1, D3DVECTOR{p.x, p.y, p.z});
  lifetime = life;
  front_ = MakePlane("front", Disc("obj/tex_sys83.bmt", d.x, d.y, d.z).Colour(1.0f, 0.5f, 0.5f, 1.0f));
  back_ = MakePlane("back", Disc("obj/tex_sys13.bmt", d.x + 180.0f, d.y, d.z).Colour(1.0f, 0.5f, 0.5f, 1.0f));
  return Created();
}

HRESULT CEffect0190::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  for (CD3DSquare* quad : {front_, back_}) {
    if (auto alpha = FallEdge(t, 0.5f, 2.0f)) quad->SetAlpha(*alpha);
    // Both quads fade the same way and grow from 0 to 40.
    quad->SetScale(40.0f * t);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0190::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(front_, back_).Result(); }

// ---- 200 -------------------------------------------------------------------------------

CEffect0200::CEffect0200() {
  lifetime = 30;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0200::Create(CManageD3D* environment, const float* at, const float* direction, const float* colour) {
  // Without detail it returns before Begin, leaving only the constructor's 30-step lifetime.
  if (!g_effectDetail) return 0;
  Begin(environment, -1, at);
  // Each axis is shifted by its own RandRange(-50, 49).
  position.x += static_cast<float>(RandRange(-50, 49));
  position.y += static_cast<float>(RandRange(-50, 49));
  position.z += static_cast<float>(RandRange(-50, 49));
  const float d = static_cast<float>(RandMod(50)) * 0.01f;
  const Colour4 given = ColourOrWhite(colour);
  // Each channel, alpha included, is raised by d and capped at 1.
  colour_ = Colour4{std::min(given.r + d, 1.0f), std::min(given.g + d, 1.0f), std::min(given.b + d, 1.0f),
                    std::min(given.a + d, 1.0f)};
  width_ = 4.0f * (d + 1.0f);
  lifetime = static_cast<int>(30.0f * (d + 1.0f));
  const D3DXVECTOR3 r = VectorOrZero(direction);
  const UvRect streak{0.0f, 0.0f, 1.0f, 0.25f};
  front_ = MakePlane("front", Disc("obj/tex_sys66.bmt", r.x, r.y - 90.0f, r.z).Colour(colour_).Uv(streak));
  // The back copy is turned 180 degrees and mirrors z.
  back_ = MakePlane("back", Disc("obj/tex_sys66.bmt", r.x + 180.0f, r.y - 90.0f, -r.z).Colour(colour_).Uv(streak));
  return Created();
}

HRESULT CEffect0200::Update() {
  if (int done = Step()) return done;
  if (!DetailLive(front_)) return 0;
  const float t = TimeFraction(*this);
  const float u = 1.0f - t;
  const float c = 30.0f * width_;
  for (CD3DSquare* quad : {front_, back_}) {
    if (t < 0.25f) quad->SetAlpha(4.0f * t * colour_.a);
    if (t > 0.75f) quad->SetAlpha(4.0f * u * colour_.a);
    // The lit stretch runs from -left to +right and sweeps once across 2C.
    if (t >= 0.5f) {
      // c is 30 times the width. At t = 0.25 the extents are 0.75c left and -0.25c right, at t =
      // 0.5 they are 0.5c and 0.5c, and at t = 1 they are -c and c.
      SetExtents(quad, c * (2.0f - 3.0f * t), width_, c * t, width_);
    } else {
      SetExtents(quad, (1.0f - t) * c, width_, c * (3.0f * t - 1.0f), width_);
    }
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0200::Draw() {
  if (!DetailLive(front_)) return 0;
  // Draw failures are ignored, and 0 is returned in every case.
  DrawOrder(g_pEffectD3D, DrawOrder::kIgnoreFailures).Depth(0, 0).Render(front_, back_);
  return 0;
}

}  // namespace vq4
