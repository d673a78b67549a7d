// The mesh bursts of set 11: 1101, 1104, 1110 and 1111.
#include <bit>

#include "virelquand/effect/set11/effect_set11.h"

namespace vq3 {

// Shared creation for the bursts. It sets the lifetime and size, then makes the alpha-blended
// mesh. The ring plane and its table are made only when ExtraLayers() holds, so ring_ stays null
// otherwise and DrawRings must check it. The three ring-width values go unchanged to rings_.Fill.
HRESULT CMeshBurst::MakeBurst(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                              int ringWidthRange, float ringWidthStep, float ringWidthBase) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff001.nmd").Blend(BLEND_ALPHA));
  if (ExtraLayers()) {
    ring_ = MakePlane("ring", Billboard("obj/tex_eff002.bmt").Blend(BLEND_ADD));
    rings_.Fill(ringWidthRange, ringWidthStep, ringWidthBase);
  }
  // The mesh binds its own textures: the effect keeps none.
  textureIndex = 0;
  return Created();
}

// Draws the staggered rings with depth testing off and additive blending. There are
// CopyCount(lifetime, reserve, spacing) copies, started spacing frames apart. Each copy's alpha
// follows Tri(d), and its scale grows linearly with d. For example, with d = 0.5, scaleBase 2,
// scaleFactor 1.5 and size 10, the scale is 2.5 × 10 × 1.5 = 37.5.
void CMeshBurst::DrawRings(DrawOrder& draw, int reserve, int spacing, float scaleBase, float scaleFactor) {
  if (!ring_ || !ExtraLayers()) return;
  draw.ZTest(0).Blend(BLEND_ADD);
  const Stagger rings{CopyCount(lifetime, reserve, spacing), spacing, 20};
  ForEachCopyStep(rings, frame, 0.05f, [&](long long i, float d) {
    ring_->SetAlpha(Tri(d));
    ring_->SetScale((d + scaleBase) * size_ * scaleFactor);
    rings_.Apply(ring_, i);
    draw.Render(ring_);
  });
}

CEffect1101::CEffect1101() {
  lifetime = 40;
  blendMode = BLEND_ALPHA;
}

// The lifetime is the requested life plus 40 frames. base_ and growth_ start as the plain size and
// zero, and SetValue changes them later.
HRESULT CEffect1101::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  followed_ = FollowedPoint(followed);
  base_ = static_cast<float>(size);
  growth_ = 0.0f;
  return MakeBurst(environment, ownerKey, followed, WideLifetime(static_cast<long long>(life) + 40), size, 100, 0.005f,
                   0.5f);
}

// The mesh and the ring are moved to the followed point every frame before drawing. The mesh is
// drawn only in the frames before the last 20, while the rings keep running. g rises over the
// first fifth of that span and falls over the last fifth. For example, with lifetime 60 the span
// is 40 frames; frame 4 gives q 0.1, g 0.5 and alpha 0.35. Between the two edges the alpha keeps
// its last value.
HRESULT CEffect1101::Draw() {
  size_ = SizeNow();
  const D3DXVECTOR3 at = followed_.Read();
  SetPosition(mesh_, at);
  if (ring_) SetPosition(ring_, at);
  DrawOrder draw(*this);
  draw.ZTest(1).Pass(BLEND_ALPHA);
  const long long burst = static_cast<long long>(lifetime) - 20;
  if (frame < burst) {
    const float q = static_cast<float>(frame) / static_cast<float>(burst);
    float g = 1.0f;
    if (q <= 0.2f) {
      g = 5.0f * q;
      mesh_->SetAlpha(0.7f * g);
    } else if (q > 0.8f) {
      g = 5.0f * (1.0f - q);
      mesh_->SetAlpha(0.7f * g);
    }
    // Once it grows, it no longer pulses.
    if (growth_ != 0.0f) g = 1.0f;
    const float k = (g + 2.0f) * size_ * 0.4f;
    mesh_->SetScale(k);
    SetRotation(mesh_, 8.0f * frame, 10.0f * frame, 0.0f);
    draw.Blend(BLEND_ALPHA).Render(mesh_);
    // A second, additive pass at 1.1 times the scale, turned about other axes, is laid over the
    // alpha pass.
    mesh_->SetScale(k * 1.1f);
    SetRotation(mesh_, 0.0f, -8.0f * frame, 10.0f * frame);
    draw.Blend(BLEND_ADD).Render(mesh_);
  }
  DrawRings(draw, 30, 7, 2.0f, 1.5f);
  return draw.Result();
}

// bit_cast reinterprets the int's bits as a float of the same size. Lowering base_ by frame × v
// keeps base_ + frame × growth_ equal to the old base at the current frame. For example, base 10
// at frame 5 with v 0.5 becomes 7.5, and 7.5 + 5 × 0.5 = 10.
HRESULT CEffect1101::SetValue(int value) {
  const float v = std::bit_cast<float>(value);
  growth_ = v;
  base_ -= static_cast<float>(frame) * v;
  return 0;
}

// The new end is counted from the current frame: value plus 40 frames from now, widened the same
// way as in Create.
HRESULT CEffect1101::SetDuration(int value) {
  lifetime = WideLifetime(static_cast<long long>(frame) + value + 40);
  return 0;
}

CEffect1104::CEffect1104() {
  lifetime = 40;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1104::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  return MakeBurst(environment, ownerKey, at, WideLifetime(static_cast<long long>(life) + 40), size, 100, 0.005f, 0.5f);
}

// Shared by 1104 and 1110. additiveOnly makes the first mesh pass additive instead of alpha. The
// scale rises from 0 to size_/2 at the middle of the span and falls back to 0. The alpha fades in
// over the first fifth and fades out over the last third, where 3 × (1 − q) is about 1 at q 0.666.
HRESULT CEffect1104::DrawBurst(bool additiveOnly) {
  DrawOrder draw(*this);
  draw.Pass(BLEND_ALPHA);
  if (additiveOnly) draw.Blend(BLEND_ADD);
  draw.ZTest(1);
  const long long burst = static_cast<long long>(lifetime) - 20;
  if (frame < burst) {
    const float q = static_cast<float>(frame) / static_cast<float>(burst);
    if (q <= 0.2f)
      mesh_->SetAlpha(5.0f * q);
    else if (q > 0.666f)
      mesh_->SetAlpha(3.0f * (1.0f - q));
    const float e = size_ * (q < 0.5f ? q : 1.0f - q);
    mesh_->SetScale(e);
    SetRotation(mesh_, 8.0f * frame, 10.0f * frame, 0.0f);
    draw.Blend(additiveOnly ? BLEND_ADD : BLEND_ALPHA).Render(mesh_);
    mesh_->SetScale(e * 1.1f);
    SetRotation(mesh_, 0.0f, -8.0f * frame, 10.0f * frame);
    draw.Blend(BLEND_ADD).Render(mesh_);
  }
  DrawRings(draw, 30, 7, 1.0f, 0.75f);
  return draw.Result();
}

HRESULT CEffect1104::Draw() { return DrawBurst(false); }

CEffect1110::CEffect1110() { blendMode = BLEND_ADD; }

HRESULT CEffect1110::Draw() { return DrawBurst(true); }

CEffect1111::CEffect1111() {
  lifetime = 30;
  blendMode = BLEND_DARKEN;
}

// Like MakeBurst but with darken blending and a black mesh, and with a 30-frame tail instead of
// 40. The flare is made in the same branch as the ring, so both are null together.
HRESULT CEffect1111::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = WideLifetime(static_cast<long long>(life) + 30);
  size_ = static_cast<float>(size);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff001.nmd").Blend(BLEND_DARKEN).Colour(0, 0, 0, 1));
  if (ExtraLayers()) {
    ring_ = MakePlane("ring", Billboard("obj/tex_eff002.bmt").Blend(BLEND_DARKEN));
    rings_.Fill(60, 0.01f, 0.4f);
    flare_ = MakePlane("flare", Billboard("obj/tex_sys01.bmt").Blend(BLEND_DARKEN));
  }
  textureIndex = 0;
  return Created();
}

// The mesh passes use 0.8 of the usual fade. The first pass adds 0.3 to the scale, so it is never
// zero. The rings and the flare draw only when they were made.
HRESULT CEffect1111::Draw() {
  const float p = Time();
  DrawOrder draw(*this);
  draw.Blend(BLEND_ALPHA).ZTest(1).Pass(BLEND_ALPHA);
  if (p <= 0.2f)
    mesh_->SetAlpha(0.8f * 5.0f * p);
  else if (p > 0.666f)
    mesh_->SetAlpha(0.8f * 3.0f * (1.0f - p));
  const float c = size_ * (p < 0.5f ? p : 1.0f - p);
  mesh_->SetScale(c + 0.3f);
  SetRotation(mesh_, 8.0f * frame, 10.0f * frame, 0.0f);
  draw.Render(mesh_);
  mesh_->SetScale(c * 1.3f);
  SetRotation(mesh_, 0.0f, -8.0f * frame, 10.0f * frame);
  draw.Render(mesh_);
  if (!ring_ || !ExtraLayers()) return draw.Result();
  draw.ZTest(0).Blend(BLEND_DARKEN);
  const Stagger rings{CopyCount(lifetime, 10, 4), 4, 20};
  ForEachCopyStep(rings, frame, 0.05f, [&](long long i, float d) {
    // Under darken blending the grey level h sets the strength. It rises to 1 over the first half,
    // holds, then falls over the last fifth.
    const float h = d < 0.5f ? 2.0f * d : (d > 0.8f ? 5.0f * (1.0f - d) : 1.0f);
    SetColour(ring_, h, h, h, 1.0f);
    ring_->SetScale((1.1f - d) * size_ * 5.0f);
    rings_.Apply(ring_, i);
    draw.Render(ring_);
  });
  // The flare runs until 10 frames before the end. Its grey rises over the first quarter, holds
  // until the half, then falls to 0. For example, t = 0.75 gives b = 0.5. It turns 180 degrees and
  // shrinks from 6 to 2 times size_.
  const long long flareLife = static_cast<long long>(lifetime) - 10;
  if (frame < flareLife) {
    const float t = static_cast<float>(frame) / static_cast<float>(flareLife);
    const float b = t < 0.25f ? 4.0f * t : (t > 0.5f ? 2.0f * (1.0f - t) : 1.0f);
    SetColour(flare_, b, b, b, 1.0f);
    flare_->SetScale((1.5f - t) * size_ * 4.0f);
    flare_->SetAngle(180.0f * t);
    draw.Render(flare_);
  }
  return draw.Result();
}

}  // namespace vq3
