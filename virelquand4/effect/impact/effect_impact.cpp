/*
 * Builds and animates keyless impact effects from textured meshes and flat planes, one class per
 * effect number, all additive except 180. Each Create calls Begin with a position, makes its parts
 * through MakeMesh and MakePlane, and ends with Created. Each Update first lets Step end the
 * effect, then takes the life fraction from TimeFraction, sets alpha, scale, turn or texture
 * scroll, and finishes with UpdateParts. Each Draw renders the parts through a DrawOrder. The
 * effects driven by a blow (129, 148, 149) start from a point pushed back along the blow by
 * BackAlong and size their meshes with BurstSize.
 */
#include "virelquand4/effect/impact/effect_impact.h"

#include <string>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

namespace {

const char kRingBurst[] = "obj/mod_sys007.nmd";

// The struck point moved `back` units back along the blow.
D3DVECTOR BackAlong(const float* at, const D3DXVECTOR3& direction, float back) {
  // The offset points straight back along local z, and RotateVector turns it to the blow's
  // direction, so the result lies behind the struck point on the blow's line.
  const D3DXVECTOR3 offset(0.0f, 0.0f, -back);
  D3DXVECTOR3 turned;
  RotateVector(&turned, &offset, &direction);
  const D3DXVECTOR3 p = VectorOrZero(at);
  return D3DVECTOR{p.x + turned.x, p.y + turned.y, p.z + turned.z};
}

// The burst size from the hurt judgement's value.
float BurstSize(float x) { return 0.4f * x + 2.0f; }

// Renders the given meshes in order under one depth setting and returns the DrawOrder's combined
// result.
HRESULT DrawMeshes(std::initializer_list<CD3DModelObj*> meshes) {
  DrawOrder draw(g_pEffectD3D);
  draw.Depth(0, 1);
  for (CD3DModelObj* mesh : meshes) draw.Render(mesh);
  return draw.Result();
}

}  // namespace

// ---- 129 -------------------------------------------------------------------------------

CEffect0129::CEffect0129() {
  lifetime = 30;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0129::Create(CManageD3D* environment, const float* at, const float* direction, float, float x) {
  const D3DXVECTOR3 d = VectorOrZero(direction);
  Begin(environment, -1, BackAlong(at, d, 6.0f));
  const float s = BurstSize(x);
  // With s = 6 (x = 10) the inner mesh is 7.2 by 7.2 by 4.5 and the outer 9 by 9 by 6, flatter
  // along the third axis.
  const float scales[2][3] = {{1.2f * s, 1.2f * s, 0.75f * s}, {1.5f * s, 1.5f * s, s}};
  for (int k = 0; k < 2; ++k) {
    // Each mesh gets its own random roll in place of the direction's third component, so the two
    // rings don't line up.
    const float roll = static_cast<float>(RandMod(360));
    meshes_[k] = MakeMesh("mesh" + std::to_string(k), Mesh("obj/mod_sys012.nmd")
                                                          .Colour(1.0f, 0.25f, 0.25f, 1.0f)
                                                          .Rotation(d.x, d.y, roll)
                                                          .Scale(scales[k][0], scales[k][1], scales[k][2]));
  }
  spark_ = MakePlane("spark", Sprite("obj/tex_sys63.bmt").Angle(static_cast<float>(RandMod(360))));
  return Created();
}

HRESULT CEffect0129::Update() {
  // A nonzero Step result ends the update at once and is passed up, with no part touched; the same
  // holds in every Update below.
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float u = 1.0f - t;
  // The scroll speed eases from -0.05 at t = 0 to -0.5 at t = 1, quickly at first: at t = 0.5, u =
  // 0.5 and w = -0.3875.
  const float w = -0.45f * (1.0f - u * u) - 0.05f;
  for (CD3DModelObj* mesh : meshes_) {
    // Alphas are set only in the second half, where 2u falls from 1 at t = 0.5 to 0 at t = 1, e.g.
    // 0.5 at t = 0.75.
    if (t > 0.5f) mesh->SetAlpha(2.0f * u);
    Scroll(mesh, w, 0.0f);
  }
  // Red stays 1 while green, blue and alpha fall with 2u, so the spark reddens as it fades.
  if (t > 0.5f) spark_->SetDiffuse(Colour4{1.0f, 2.0f * u, 2.0f * u, 2.0f * u});
  // The spark grows from 5 at t = 0 to 25 at t = 1.
  spark_->SetScale(20.0f * (t + 0.25f));
  UpdateParts();
  return 0;
}

HRESULT CEffect0129::Draw() {
  // The meshes are drawn first and ZTest(0) is set only after them, so it applies to the spark
  // alone.
  return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(meshes_[0], meshes_[1]).ZTest(0).Render(spark_).Result();
}

// ---- 148 -------------------------------------------------------------------------------

CEffect0148::CEffect0148() {
  lifetime = 16;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0148::Create(CManageD3D* environment, const float* at, const float* direction, float, float x) {
  const D3DXVECTOR3 d = VectorOrZero(direction);
  Begin(environment, -1, BackAlong(at, d, 5.0f));
  // Rotation takes the whole direction here, while 129 and 149 replace its third component with a
  // random roll.
  mesh_ = MakeMesh("mesh", Mesh(kRingBurst).Colour(0.5f, 1.0f, 1.0f, 1.0f).Rotation(d).Scale(BurstSize(x)));
  return Created();
}

HRESULT CEffect0148::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  if (auto alpha = FallEdge(t, 0.5f, 2.0f)) mesh_->SetAlpha(*alpha);
  // The scroll speed runs from -0.1 to -0.5 over the lifetime, as in 149.
  Scroll(mesh_, -0.4f * t - 0.1f, 0.0f);
  UpdateParts();
  return 0;
}

HRESULT CEffect0148::Draw() { return DrawMeshes({mesh_}); }

// ---- 149 -------------------------------------------------------------------------------

CEffect0149::CEffect0149() {
  lifetime = 16;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0149::Create(CManageD3D* environment, const float* at, const float* direction, float, float x) {
  const D3DXVECTOR3 d = VectorOrZero(direction);
  Begin(environment, -1, BackAlong(at, d, 5.0f));
  const float s = BurstSize(x);
  for (int k = 0; k < 2; ++k) {
    const float roll = static_cast<float>(RandMod(360));
    // The second ring is 1.4 times the first: with s = 6, they are 6 and 8.4.
    meshes_[k] = MakeMesh("mesh" + std::to_string(k), Mesh(kRingBurst)
                                                          .Colour(1.0f, 0.5f, 0.2f, 1.0f)
                                                          .Rotation(d.x, d.y, roll)
                                                          .Scale(k == 0 ? s : 1.4f * s));
  }
  return Created();
}

HRESULT CEffect0149::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  for (CD3DModelObj* mesh : meshes_) {
    // Both rings fade linearly from 1 to 0 over the whole lifetime.
    mesh->SetAlpha(1.0f - t);
    Scroll(mesh, -0.4f * t - 0.1f, 0.0f);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0149::Draw() { return DrawMeshes({meshes_[0], meshes_[1]}); }

// ---- 170 -------------------------------------------------------------------------------

CEffect0170::CEffect0170() { blendMode = BLEND_ADD; }

HRESULT CEffect0170::Create(CManageD3D* environment, const float* at, const float* direction, int life, int k) {
  Begin(environment, -1, at);
  lifetime = life;
  // k sets the horizontal texture offset: k = 2 gives 0.5.
  offset_ = 0.25f * static_cast<float>(k);
  // Without detail no mesh is made and Created is not called; mesh_ stays null, which Update and
  // Draw check before using it.
  if (!g_effectDetail) return 0;
  const D3DXVECTOR3 d = VectorOrZero(direction);
  // The burst tilts a random 0 to 74 below the given pitch and turns to a random yaw; its height
  // and depth scale h runs from 1.00 to 3.99.
  const float pitch = d.x - static_cast<float>(RandMod(75));
  const float yaw = d.y + static_cast<float>(RandMod(360));
  const float h = 1.0f + static_cast<float>(RandMod(300)) * 0.01f;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_sys008.nmd").Rotation(pitch, yaw, d.z).Scale(1.0f, h, h));
  // The offset is applied and the mesh updated here, so the mesh already holds its offset before
  // the first Update.
  if (mesh_) {
    Scroll(mesh_, offset_, 0.0f);
    mesh_->Update();
  }
  return Created();
}

HRESULT CEffect0170::Update() {
  if (int done = Step()) return done;
  if (!mesh_) return 0;
  const float t = TimeFraction(*this);
  if (auto alpha = FallEdge(t, 0.8f, 5.0f)) mesh_->SetAlpha(*alpha);
  // The horizontal offset stays at offset_ while the vertical one slides to -0.5 over the
  // lifetime.
  Scroll(mesh_, offset_, -0.5f * t);
  UpdateParts();
  return 0;
}

HRESULT CEffect0170::Draw() {
  if (!mesh_) return 0;
  return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(mesh_).PartResult();
}

// ---- 155 -------------------------------------------------------------------------------

CEffect0155::CEffect0155() {
  lifetime = 45;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0155::Create(CManageD3D* environment, const float* at, float x, const float* colour) {
  Begin(environment, -1, at);
  size_ = x;
  const Colour4 c = ColourOrWhite(colour);
  // Rings stand on the ground directly under the effect's position, at y = 0.
  const D3DVECTOR ground{position.x, 0.0f, position.z};
  for (int i = 0; i < kRings; ++i) {
    const std::string n = std::to_string(i);
    meshes_[i] = MakeMesh("mesh" + n, Mesh("obj/mod_sys004.nmd").At(ground).Colour(c));
    discs_[i] = MakePlane("disc" + n, Disc("obj/tex_sys32.bmt", 90.0f, 0.0f, 0.0f).At(ground).Size(6.0f, 6.0f).Colour(c));
  }
  return Created();
}

HRESULT CEffect0155::Update() {
  if (int done = Step()) return done;
  for (int i = 0; i < kRings; ++i) {
    // Ring i starts 5 frames after ring i - 1 and runs lifetime - 25 = 20 frames, so ring 4 runs
    // from frame 20 to 40, inside the lifetime of 45; outside its span a ring is hidden and
    // skipped.
    const std::optional<float> a = StaggerPhase(frame, i, 5, lifetime - 25);
    Show(meshes_[i], a.has_value());
    Show(discs_[i], a.has_value());
    if (!a) continue;
    // Where Edges gives no value, between its rising and falling parts, the alpha is 1.
    const float b = Edges(*a, 0.25f, 4.0f, 0.75f, 4.0f).value_or(1.0f);
    meshes_[i]->SetAlpha(b);
    discs_[i]->SetAlpha(b);
    // Width e shrinks from 2 size to size while height rises from 0.5 size to 3.5 size, so each
    // ring narrows and stretches as it rises; with size 2 and a = 0.5, both are 2.5.
    const float e = size_ * ((1.0f - *a) * (1.0f - *a) + 1.0f);
    SetScaleXYZ(meshes_[i], e, size_ * (3.0f * *a * *a + 0.5f), e);
    SetRotation(meshes_[i], 0.0f, 90.0f * *a, 0.0f);
    SetScaleAngle(discs_[i], e, 90.0f * *a);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0155::Draw() {
  DrawOrder draw(g_pEffectD3D);
  draw.Depth(0, 1);
  // Each ring's mesh and disc are drawn together, one ring after another.
  for (int i = 0; i < kRings; ++i) draw.Render(meshes_[i], discs_[i]);
  return draw.Result();
}

// ---- 156 -------------------------------------------------------------------------------

CEffect0156::CEffect0156() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0156::Create(CManageD3D* environment, const float* at, float x, const float* colour) {
  Begin(environment, -1, at);
  // Set after Begin, so the effect sits at height 1 whatever height was given.
  position.y = 1.0f;
  size_ = x;
  const Colour4 c = ColourOrWhite(colour);
  pillar_ = MakeMesh("pillar", Mesh("obj/mod_sys003.nmd").Scale(x, 6.0f, x).Colour(c));
  ring_ = MakePlane("ring", Disc("obj/tex_sys61.bmt", 90.0f, 0.0f, 0.0f).Colour(c));
  return Created();
}

HRESULT CEffect0156::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float u = 1.0f - t;
  // The alphas move only while rising and falling: 1 in between.
  if (auto c = Edges(t, 0.25f, 4.0f, 0.75f, 4.0f)) {
    pillar_->SetAlpha(*c);
    ring_->SetAlpha(*c);
  }
  // The pillar drops from y = 27 at t = 0 to y = 3 at t = 1, fastest at the start; at t = 0.5 it
  // is at 9.
  SetPosition(pillar_, position.x, 3.0f + 24.0f * u * u, position.z);
  SetRotation(pillar_, 0.0f, 180.0f * t, 0.0f);
  // The ring shrinks from 22 size to 2 size while turning a quarter circle.
  SetScaleAngle(ring_, 20.0f * size_ * (1.1f - t), 90.0f * t);
  UpdateParts();
  return 0;
}

HRESULT CEffect0156::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(pillar_).Render(ring_).Result(); }

// ---- 180 -------------------------------------------------------------------------------

CEffect0180::CEffect0180() { blendMode = BLEND_ALPHA; }

HRESULT CEffect0180::Create(CManageD3D* environment, int, const float* at, const float* direction,
                            const float* extraTurn, int life, float x) {
  Begin(environment, -1, at);
  lifetime = life;
  size_ = x;
  // The two turns are added component by component.
  const D3DXVECTOR3 turn = VectorOrZero(direction) + VectorOrZero(extraTurn);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_sys013.nmd").Rotation(turn).Scale(1.0f));
  return Created();
}

HRESULT CEffect0180::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // The swirl grows from 0.5 size to 0.75 size over the first quarter, then keeps that scale; the
  // scale of 1 set in Create lasts only until the first Update.
  if (t <= 0.25f) mesh_->SetScale(size_ * (t + 0.5f));
  Scroll(mesh_, -0.5f * t, 0.0f);
  if (auto alpha = FallEdge(t, 0.8f, 5.0f)) mesh_->SetAlpha(*alpha);
  UpdateParts();
  return 0;
}

HRESULT CEffect0180::Draw() { return DrawMeshes({mesh_}); }

}  // namespace vq4
