// The ground shock of set 11 (1102): disc, mesh, pillars and rings.
#include <cmath>

#include "virelquand/effect/set11/effect_set11.h"

namespace vq3 {

CEffect1102::CEffect1102() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

// The mesh and the disc are placed on the ground, at y = 0 below the made position. The rings and
// the pillars exist only when ExtraLayers() holds; the pillar's UV runs 0 to 5 in v.
HRESULT CEffect1102::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  BeginRequired(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  size_ = static_cast<float>(size);
  const D3DXVECTOR3 ground(position.x, 0.0f, position.z);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff002.nmd").Blend(BLEND_ALPHA).At(ground));
  disc_ = MakePlane("disc", FlatQuad("obj/tex_eff005.bmt", 90, 0, 0).Blend(BLEND_ALPHA).At(ground));
  if (ExtraLayers()) {
    ring_ = MakePlane("ring", Billboard("obj/tex_eff002.bmt").Blend(BLEND_ADD));
    pillar_ = MakePlane("pillar", Billboard("obj/tex_eff004.bmt").Blend(BLEND_ADD).Uv(0, 0, 1, 5));
    rings_.Fill(100, 0.005f, 0.25f);
  }
  return Created();
}

// The ground point is recomputed from the followed point every frame, so the disc and the mesh
// follow it at y = 0. The disc grows from 5 to 10 times size_ and turns −540 degrees over its
// life. When Edges gives no value, the disc keeps its last alpha.
HRESULT CEffect1102::Draw() {
  const float p = Time();
  const D3DXVECTOR3 at = followed_.Read();
  const D3DXVECTOR3 ground(at.x, 0.0f, at.z);
  DrawOrder draw(*this);
  draw.ZTest(1).Blend(BLEND_ALPHA).Pass(BLEND_ALPHA);
  if (auto a = Edges(p, 0.1f, 10.0f, 0.8f, 5.0f)) disc_->SetAlpha(*a);
  disc_->SetScale((p + 1.0f) * size_ * 5.0f);
  disc_->SetAngle(-540.0f * p);
  SetPosition(disc_, ground);
  draw.Render(disc_);

  // The mesh fades like 1101's at 0.8 strength. Only its width pulses with g; its height stays
  // fixed at 0.4 size_. The additive pass is wider, lower (0.3) and spins more slowly.
  float g = 1.0f;
  if (p <= 0.2f) {
    g = 5.0f * p;
    mesh_->SetAlpha(0.8f * g);
  } else if (p > 0.8f) {
    g = 5.0f * (1.0f - p);
    mesh_->SetAlpha(0.8f * g);
  }
  SetPosition(mesh_, ground);
  const float k = (g + 1.0f) * size_ * 0.45f;
  SetScale(mesh_, k, size_ * 0.4f, k);
  SetRotation(mesh_, 0.0f, 20.0f * frame, 0.0f);
  draw.Render(mesh_);
  SetScale(mesh_, 1.1f * k, size_ * 0.3f, 1.1f * k);
  SetRotation(mesh_, 0.0f, 16.0f * frame, 0.0f);
  draw.Blend(BLEND_ADD).Render(mesh_);

  // pillar_ is made together with ring_, so this check also covers it.
  if (!ring_ || !ExtraLayers()) return draw.Result();
  draw.Blend(BLEND_DARKEN);
  const Stagger pillars{CopyCount(lifetime, 50, 7), 7, 20};
  ForEachCopyStep(pillars, frame, 0.05f, [&](long long i, float d) {
    // Each pillar's height is sin(πd) × size_, which is zero at both ends and reaches size_ at d =
    // 0.5. Its v repeat is drawn again each frame, from 3 to 6.
    const float h = std::sin(d * 3.14159265f) * size_;
    SetExtent(pillar_, h, size_ * 12.5f, h, 0.0f);
    SetUv(pillar_, {0.0f, 0.0f, 1.0f, static_cast<float>(3 + RandMod(4))});
    // Pillars sit on a circle of radius 2 × size_ around the followed point, at angle i − 2d
    // radians. Each axis is moved by a random −4 to 4 × 0.2 every frame.
    const float a = static_cast<float>(i) - 2.0f * d;
    const int jz = RandMod(9) - 4;
    const int jx = RandMod(9) - 4;
    SetPosition(pillar_, at.x + std::cos(a) * size_ * 2.0f + 0.2f * static_cast<float>(jx), 0.0f,
                at.z + std::sin(a) * size_ * 2.0f + 0.2f * static_cast<float>(jz));
    draw.Render(pillar_);
  });
  // The rings draw with depth testing off at the followed point's full height, growing from 0.5 to
  // 1.5 times 5 × size_.
  draw.ZTest(0).Blend(BLEND_ADD);
  const Stagger rings{CopyCount(lifetime, 30, 7), 7, 20};
  ForEachCopyStep(rings, frame, 0.05f, [&](long long i, float d) {
    ring_->SetAlpha(Tri(d));
    ring_->SetScale((d + 0.5f) * size_ * 5.0f);
    rings_.Apply(ring_, i);
    SetPosition(ring_, at);
    draw.Render(ring_);
  });
  return draw.Result();
}

}  // namespace vq3
