// The blades of set 16: 1607 to 1610 and 1616, placed by direction and seen
// from both sides.
#include "virelquand/effect/set16/effect_set16.h"

namespace vq3 {

namespace {

// Each Look bundles a lifetime, a blade colour and a texture rectangle. The constructor copies the
// lifetime, and MakeBlade puts the colour and rectangle on the plane.
const CBladeEffect::Look k1607{20, {1, 1, 0.5f, 1}, {0, 0.5f, 1, 1}};
const CBladeEffect::Look k1608{30, {1, 1, 0.5f, 1}, {0, 0, 1, 0.5f}};
const CBladeEffect::Look k1609{25, {1, 1, 1, 1}, {0, 0.5f, 1, 1}};
const CBladeEffect::Look k1610{30, {1, 1, 1, 1}, {0, 0, 1, 0.5f}};
const CBladeEffect::Look k1616{30, {1, 0.75f, 0.5f, 1}, {0, 0, 1, 0.5f}};

// One step of a swing toward its target, taken in each drawing step: a held
// blade keeps swinging, and a slower drawing rate swings it more slowly.
float SwingStep(float angle, float target, float step) {
  // The angle moves a full step on every call with no clamping. Both callers start from whole
  // degrees and use steps of 0.5 or 1, so the angle lands exactly on the target and then stays
  // there.
  if (angle > target) return angle - step;
  if (angle < target) return angle + step;
  return angle;
}

}  // namespace

CBladeEffect::CBladeEffect(const Look& look) : look_(look) {
  lifetime = look.lifetime;
  blendMode = BLEND_ADD;
}

HRESULT CBladeEffect::MakeBlade(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                                int distance, int size) {
  // Each Draw dereferences blade_, so this must run before any Draw.
  BeginDirected(environment, ownerKey, at, rotation, distance, true);
  size_ = static_cast<float>(size);
  blade_ = MakePlane("blade", FlatQuad("obj/tex_eff104.bmt", rotation_).Colour(look_.colour).Uv(look_.uv));
  return Created();
}

CEffect1607::CEffect1607() : CBladeEffect(k1607) {}

HRESULT CEffect1607::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                            int distance, int size) {
  const HRESULT made = MakeBlade(environment, ownerKey, at, rotation, distance, size);
  // The start angle is rand mod 50, so 0 to 49. At half a degree per draw, a start of 0 needs 50
  // draws to reach 25.
  spin_ = static_cast<float>(RandMod(50));
  return made;
}

HRESULT CEffect1607::Draw() {
  const float p = Time();
  // Triangle fade: alpha reaches 1 at p = 0.5 and returns to 0 at p = 1, so p = 0.25 gives 0.5.
  blade_->SetAlpha(p <= 0.5f ? 2.0f * p : 2.0f * (1.0f - p));
  spin_ = SwingStep(spin_, 25.0f, 0.5f);
  // The height shrinks from 3 × size at p = 0 to 1 × size at p = 1.
  const float h = (1.5f - p) * size_ * 2.0f;
  SetExtent(blade_, 0.0f, h, 4.0f * size_, h);
  return DrawOrder(*this).RenderTwoSided(blade_, rotation_, spin_, -spin_).Result();
}

CEffect1608::CEffect1608() : CBladeEffect(k1608) {}

HRESULT CEffect1608::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                            int distance, int size) {
  return MakeBlade(environment, ownerKey, at, rotation, distance, size);
}

void CEffect1608::Fade() {
  const float p = Time();
  // Alpha rises over the first fifth (p = 0.1 gives 0.5) and falls over the last quarter (p = 0.9
  // gives 0.4). Between 0.2 and 0.75 it keeps its last value.
  if (p <= 0.2f) blade_->SetAlpha(5.0f * p);
  if (p >= 0.75f) blade_->SetAlpha(4.0f * (1.0f - p));
}

HRESULT CEffect1608::Draw() {
  Fade();
  // A new random height on every draw, 0.75 to 1.2 × size, makes the blade flicker.
  const float h = (static_cast<float>(RandMod(10)) * 0.05f + 0.75f) * size_;
  SetExtent(blade_, 0.0f, h, 4.0f * size_, h);
  return DrawOrder(*this).RenderTwoSided(blade_, rotation_, 25.0f, -25.0f).Result();
}

CEffect1609::CEffect1609() : CBladeEffect(k1609) {}

HRESULT CEffect1609::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation,
                            int distance, int size) {
  const HRESULT made = MakeBlade(environment, ownerKey, at, rotation, distance, size);
  spin_ = static_cast<float>(RandMod(50) - 10);
  return made;
}

HRESULT CEffect1609::Draw() {
  const float p = Time();
  // Alpha reaches 1 at p = 0.5, holds until p = 0.75, then falls to 0.
  if (p <= 0.5f) blade_->SetAlpha(2.0f * p);
  if (p >= 0.75f) blade_->SetAlpha(4.0f * (1.0f - p));
  spin_ = SwingStep(spin_, 15.0f, 1.0f);
  // The height goes from 3.45 × size at p = 0 to 0.45 × size at p = 1.
  const float h = (1.15f - p) * size_ * 3.0f;
  SetExtent(blade_, 0.0f, h, 2.0f * size_, h);
  // The angles are the reverse of 1607's, so this blade swings the other way.
  return DrawOrder(*this).RenderTwoSided(blade_, rotation_, -spin_, spin_).Result();
}

CEffect1610::CEffect1610() : CEffect1608(k1610) {}

HRESULT CEffect1610::Draw() {
  Fade();
  // A much smaller flicker than 1608's, 0.1 to 0.145 × size.
  const float h = (static_cast<float>(RandMod(10)) * 0.005f + 0.1f) * size_;
  SetExtent(blade_, 0.0f, h, 2.0f * size_, h);
  return DrawOrder(*this).RenderTwoSided(blade_, rotation_, -15.0f, 15.0f).Result();
}

CEffect1616::CEffect1616() : CEffect1608(k1616) {}

HRESULT CEffect1616::Draw() {
  Fade();
  const float h = (static_cast<float>(RandMod(10)) * 0.05f + 0.75f) * size_;
  SetExtent(blade_, 0.0f, h, 4.0f * size_, h);
  return DrawOrder(*this).RenderTwoSided(blade_, rotation_).Result();
}

}  // namespace vq3
