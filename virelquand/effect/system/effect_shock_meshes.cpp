/*
 * Builds shock effects from meshes: cones, cylinders, swirls, domes and pillars. Each Create
 * starts with BeginRequired, stores the caller's lifetime, size and turn, and makes one or two
 * meshes or planes. Each Draw derives alpha, scale, rotation or texture scroll from Time() or the
 * frame, and renders through DrawOrder with the depth test on. 148 and 149 share MakeSwirl and
 * Animate; they differ only in colour and in how their two renders are scaled. The constructors
 * set lifetime to 0, and Create sets the real value, except in 147, which lives 15 frames.
 */
#include "virelquand/effect/system/effect_shock_meshes.h"

#include "virelquand/engine/base/vector_helpers.h"

namespace vq3 {

namespace {

// S = 1.5 + 0.4 size + rand(10) x 0.03.
float SwirlScale(int size) {
  // With size 2 and RandMod(10) = 5, S = 1.5 + 0.8 + 0.15 = 2.45.
  return 1.5f + 0.4f * static_cast<float>(size) + static_cast<float>(RandMod(10)) * 0.03f;
}

}  // namespace

CEffect0134::CEffect0134() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0134::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  D3DXVECTOR3 turn = RequiredVector(rotation);
  lifetime = life;
  // Computed in float, so that the largest negative size turns round too.
  size_ = static_cast<float>(size);
  // A negative size becomes a half turn round y, so the cone points the other way at the same
  // size.
  if (size_ < 0.0f) {
    size_ = -size_;
    turn.y += 180.0f;
  }
  const D3DXVECTOR3 ahead(0, 0, 1);
  D3DXVECTOR3 offset;
  // The cone is moved one unit along its turned forward axis, so it starts just ahead of the given
  // position in its own direction.
  RotateVector(&offset, &ahead, &turn);
  position += offset;
  cone_ = MakeMesh("cone", Mesh("obj/mod_sys001.nmd").Rotation(turn).Scale(size_));
  return Created();
}

HRESULT CEffect0134::Draw() {
  const float t = Time();
  if (auto a = FallEdge(t, 0.75f, 4.0f)) cone_->SetAlpha(*a);
  // With size 5 the cone grows from 1 at t = 0 to 6 at t = 1.
  cone_->SetScale((t + 0.2f) * size_);
  return DrawOrder(*this).ZTest(1).Render(cone_).PartResult();
}

CEffect0146::CEffect0146() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect0146::Create(CManageD3D* environment, int ownerKey, const float* at, const float* angles,
                            const float* axes, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  angles_ = PointOrOrigin(angles);
  // Without axes, the cylinder scales evenly in x, y and z.
  axes_ = axes ? D3DXVECTOR3(axes[0], axes[1], axes[2]) : D3DXVECTOR3(1, 1, 1);
  lifetime = life;
  factor_ = static_cast<float>(size);
  cylinder_ = MakeMesh("cylinder", Mesh("obj/mod_sys003.nmd"));
  return Created();
}

HRESULT CEffect0146::Draw() {
  const float t = Time();
  // Alpha rises to 1 at t = 0.25 and then falls. Because 1.333 x 0.75 is about 1, the two pieces
  // meet there.
  cylinder_->SetAlpha(t < 0.25f ? 4.0f * t : 1.333f * (1.0f - t));
  // With size 4 the height factor grows from 4 to 7, and each axis value multiplies it.
  const float h = factor_ * (1.0f + 0.75f * t);
  SetScale(cylinder_, h * axes_.x, h * axes_.y, h * axes_.z);
  // A nonzero z angle tilts the cylinder and spins it round x; otherwise it only spins round y.
  // Either way it turns 135 degrees over its life.
  if (angles_.z != 0.0f)
    SetRotation(cylinder_, 135.0f * t, angles_.y + 90.0f, angles_.z);
  else
    SetRotation(cylinder_, 0, 135.0f * t, 0);
  return DrawOrder(*this).ZTest(1).Render(cylinder_).Result();
}

CEffect0147::CEffect0147() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0147::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int shade,
                            int size) {
  BeginRequired(environment, ownerKey, at);
  const D3DXVECTOR3 turn = RequiredVector(rotation);
  lifetime = 15;
  // A fraction of the shade in hundredths, not a whole step.
  shade_ = 1.0f - static_cast<float>(shade) / 100.0f;
  // The scale is fixed here at creation; Draw never changes it.
  const float scale = SwirlScale(size);
  swirl_ = MakeMesh("swirl", Mesh("obj/mod_sys005.nmd").Colour(0, 0.5f, 1, 1).Rotation(turn).Scale(scale));
  return Created();
}

HRESULT CEffect0147::Draw() {
  const float t = Time();
  if (t > 0.75f) {
    swirl_->SetAlpha(4.0f * (1.0f - t));
  } else {
    // e runs from 0.25 x shade_ up to shade_ at t = 0.75. With shade 0 the colour goes from (0.25,
    // 0.375, 0.75) to red. With shade 100, e stays 0 and the swirl keeps its creation colour (0,
    // 0.5, 1). After t = 0.75 the colour is held and only alpha falls.
    const float e = (t + 0.25f) * shade_;
    SetColour(swirl_, e, 0.5f - e / 2.0f, 1.0f - e, 1.0f);
  }
  Scroll(swirl_, -0.5f * t, 0.0f);
  return DrawOrder(*this).ZTest(1).Render(swirl_).Result();
}

CEffect0148::CEffect0148() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0148::MakeSwirl(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                               int size, const float* colour) {
  BeginRequired(environment, ownerKey, at);
  const D3DXVECTOR3 turn = RequiredVector(rotation);
  lifetime = life;
  // Unlike 147, the scale is stored and not given to the mesh, because both Draws apply it at each
  // render.
  scale_ = SwirlScale(size);
  swirl_ = MakeMesh("swirl", Mesh("obj/mod_sys005.nmd").Colour(colour).Rotation(turn));
  return Created();
}

HRESULT CEffect0148::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  return MakeSwirl(environment, ownerKey, at, rotation, life, size, nullptr);
}

HRESULT CEffect0149::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int size) {
  static const float kOrange[4] = {1, 0.5f, 0, 1};
  return MakeSwirl(environment, ownerKey, at, rotation, life, size, kOrange);
}

void CEffect0148::Animate() {
  const float t = Time();
  if (auto a = FallEdge(t, 0.75f, 4.0f)) swirl_->SetAlpha(*a);
  Scroll(swirl_, -0.5f * t, 0.0f);
}

HRESULT CEffect0148::Draw() {
  Animate();
  DrawOrder draw(*this);
  draw.ZTest(1);
  // The first render is flattened to 0.25 in z and widened by 1.6 in x and y; the second render
  // uses the stored scale evenly.
  SetScale(swirl_, 1.6f * scale_, 1.6f * scale_, 0.25f * scale_);
  draw.Check(false).Render(swirl_);
  swirl_->SetScale(scale_);
  return draw.Check(true).Render(swirl_).Result();
}

HRESULT CEffect0149::Draw() {
  Animate();
  DrawOrder draw(*this);
  draw.ZTest(1);
  swirl_->SetScale(scale_);
  draw.Check(false).Render(swirl_);
  // 149 draws its second pass one unit larger, where 148 flattens its first pass.
  swirl_->SetScale(scale_ + 1.0f);
  return draw.Check(true).Render(swirl_).Result();
}

CEffect0155::CEffect0155() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0155::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                            const float* colour) {
  BeginRequired(environment, ownerKey, at);
  // The dome sits on the ground, whatever height the caller gave.
  position.y = 0.0f;
  lifetime = life;
  size_ = static_cast<float>(size);
  dome_ = MakeMesh("dome", Mesh("obj/mod_sys004.nmd").Colour(colour));
  ring_ = MakePlane("ring", FlatQuad("obj/tex_sys32.bmt", 90, 0, 0).Size(6, 6).Colour(colour));
  return Created();
}

HRESULT CEffect0155::Draw() {
  DrawOrder draw(*this);
  draw.ZTest(1);
  // Computed wide: a lifetime near the int range cannot overflow.
  const long long pulses = (static_cast<long long>(lifetime) - 20) / 5;
  // A new pulse starts every 5 frames. A lifetime of 40 gives 4 pulses, at frames 0, 5, 10 and 15,
  // each 20 frames long, the last ending at frame 34. A lifetime of 24 or less gives none.
  for (long long i = 0; i < pulses; ++i) {
    const long long c = frame - 5 * i;
    if (c < 0 || c >= 20) continue;
    const float d = static_cast<float>(c) * 0.05f;
    const float a = Pulse(d, 0.25f, 4.0f, 0.75f, 4.0f);
    // The dome and ring are shared by every pulse, so their alpha, scale and rotation are set
    // again before each render.
    dome_->SetAlpha(a);
    ring_->SetAlpha(a);
    // Over one pulse the dome rises from 0.5 to about 3.93 sizes high, while its width h narrows
    // from 2 to about 1 size. The ring takes the same width.
    const float g = size_ * (4.0f * d * d * d + 0.5f);
    const float h = size_ * ((1.0f - d) * (1.0f - d) + 1.0f);
    SetScale(dome_, h, g, h);
    SetRotation(dome_, 0, 90.0f * d, 0);
    draw.Render(dome_);
    ring_->SetScale(h);
    ring_->SetAngle(90.0f * d);
    draw.Render(ring_);
  }
  return draw.Result();
}

CEffect0156::CEffect0156() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0156::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size,
                            const float* colour) {
  BeginRequired(environment, ownerKey, at);
  position.y = 1.0f;
  lifetime = life;
  size_ = static_cast<float>(size);
  pillar_ = MakeMesh("pillar", Mesh("obj/mod_sys003.nmd").Scale(size_, 6, size_).Colour(colour));
  glow_ = MakePlane("glow", FlatQuad("obj/tex_sys02.bmt", 90, 0, 0).Colour(colour));
  return Created();
}

HRESULT CEffect0156::Draw() {
  const float t = Time();
  if (auto a = Edges(t, 0.25f, 4.0f, 0.75f, 4.0f)) {
    pillar_->SetAlpha(*a);
    glow_->SetAlpha(*a);
  }
  DrawOrder draw(*this);
  draw.ZTest(1);
  SetRotation(pillar_, 0, 180.0f * t, 0);
  // The pillar drops from 26 above the effect's position at t = 0 to 2 above it at t = 1, slowing
  // as it lands.
  SetPosition(pillar_, position + D3DXVECTOR3(0, 24.0f * (1.0f - t) * (1.0f - t) + 2.0f, 0));
  draw.Check(false).Render(pillar_);
  // With size 1 the glow shrinks from 22 to 2.
  glow_->SetScale(20.0f * size_ * (1.1f - t));
  glow_->SetAngle(90.0f * t);
  return draw.Check(true).Render(glow_).Result();
}

}  // namespace vq3
