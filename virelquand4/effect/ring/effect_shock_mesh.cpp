/*
 * Builds the shock meshes and beams, each from one mesh part. Create calls Begin, sets the
 * lifetime and size, makes the part with MakeMesh and ends with Created. Update first calls Step
 * and returns any nonzero result it gives. It then drives the part's scale, alpha, colour or
 * texture scroll from TimeFraction before UpdateParts. 191 inherits 134's CreateMesh and Draw and
 * changes only the mesh file and the scale curve.
 */
#include "virelquand4/effect/ring/effect_shock_mesh.h"

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

namespace {
// Meshes draw without writing depth but behind what is nearer.
HRESULT DrawMesh(CD3DModelObj* mesh) { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(mesh).Result(); }
}  // namespace

// ---- 134 and 191 -------------------------------------------------------------------

CEffect0134::CEffect0134() { blendMode = BLEND_ADD; }

HRESULT CEffect0134::CreateMesh(CManageD3D* environment, const char* file, const float* at, const float* rotation,
                                const float* extraRotation, int life, float x) {
  // Key -1 leaves the effect keyless; the key argument of Create is dropped before this point.
  Begin(environment, -1, at);
  lifetime = life;
  size_ = x;
  // The two rotations are added component by component into one turn for the mesh.
  const D3DXVECTOR3 turn = VectorOrZero(rotation) + VectorOrZero(extraRotation);
  // Scale 1 here is only a starting value, since every Update replaces it.
  mesh_ = MakeMesh("mesh", Mesh(file).Rotation(turn).Scale(1.0f));
  return Created();
}

HRESULT CEffect0134::Create(CManageD3D* environment, int, const float* at, const float* rotation,
                            const float* extraRotation, int life, float x) {
  // The mesh file is the only difference from 191's Create.
  return CreateMesh(environment, "obj/mod_sys001.nmd", at, rotation, extraRotation, life, x);
}

HRESULT CEffect0134::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // The scale runs from 0.2x to 1.2x over the life; with x = 10 that is 2 at the start and 12 at
  // the end.
  mesh_->SetScale((t + 0.2f) * size_);
  mesh_->SetAlpha(FadeAfterHalf(t));
  UpdateParts();
  return 0;
}

HRESULT CEffect0134::Draw() { return DrawMesh(mesh_); }

HRESULT CEffect0191::Create(CManageD3D* environment, int, const float* at, const float* rotation,
                            const float* extraRotation, int life, float x) {
  return CreateMesh(environment, "obj/mod_sys017.nmd", at, rotation, extraRotation, life, x);
}

HRESULT CEffect0191::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float b = (EaseOut(t) + 0.3f) * size_;
  // Z gets half of the X and Y scale, which flattens the dome along its depth at every frame.
  SetScaleXYZ(mesh_, b, b, 0.5f * b);
  mesh_->SetAlpha(FadeAfterHalf(t));
  UpdateParts();
  return 0;
}

// ---- 146 ---------------------------------------------------------------------------

CEffect0146::CEffect0146() { blendMode = BLEND_ALPHA; }

HRESULT CEffect0146::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            float x) {
  // Unlike 134, the effect keeps the attack's key.
  Begin(environment, ownerKey, at);
  lifetime = life;
  // The cone's base is lifted by 0.3x above the given point.
  position.y += 0.3f * x;
  // x is enlarged by a RandMod(25) percentage, so cones from repeated hits differ in size.
  size_ = x * (1.0f + static_cast<float>(RandMod(25)) * 0.01f);
  // A random texture offset is chosen once and added to every frame's scroll.
  scrollStart_ = static_cast<float>(RandMod(100)) * 0.01f;
  cone_ = MakeMesh("mesh", Mesh("obj/mod_sys003.nmd")
                               .Blend(BLEND_ALPHA)
                               .Rotation(VectorOrZero(rotation))
                               .Colour(1.0f, 0.9f, 0.8f, 1.0f));
  return Created();
}

HRESULT CEffect0146::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // Alpha is set only when Edges yields a value; otherwise the last alpha stays as it was.
  if (auto alpha = Edges(t, 0.25f, 4.0f, 0.75f, 4.0f)) cone_->SetAlpha(*alpha);
  // Width and depth grow from 0.75s to 1.5s while the height stays s; with s = 4 that is 3 to 6
  // across at a height of 4.
  const float across = (t + 1.0f) * size_ * 0.75f;
  SetScaleXYZ(cone_, across, size_, across);
  // The texture scrolls a quarter of its width over the whole life.
  Scroll(cone_, 0.25f * t + scrollStart_, 0.0f);
  UpdateParts();
  return 0;
}

HRESULT CEffect0146::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(cone_).PartResult(); }

// ---- 147 ---------------------------------------------------------------------------

CEffect0147::CEffect0147() {
  lifetime = 16;
  blendMode = BLEND_ADD;
}

HRESULT CEffect0147::Create(CManageD3D* environment, const float* at, const float* rotation, float n, float x) {
  Begin(environment, -1, at);
  // With x = 10 the beam is scaled by 6.
  const float s = 0.4f * x + 2.0f;
  // A larger n gives less red: n = 0 gives k = 1 and n = 100 gives k = 0.
  redness_ = 1.0f - 0.01f * n;
  // The beam starts 5 units back along the blow.
  const D3DXVECTOR3 turn = VectorOrZero(rotation);
  const D3DXVECTOR3 back(0.0f, 0.0f, -5.0f);
  D3DXVECTOR3 offset;
  RotateVector(&offset, &back, &turn);
  // The offset is applied after Begin has placed the effect at `at`, so it moves that position.
  position = D3DVECTOR{position.x + offset.x, position.y + offset.y, position.z + offset.z};
  beam_ = MakeMesh("mesh", Mesh("obj/mod_sys007.nmd").Colour(0.0f, 0.5f, 1.0f, 1.0f).Rotation(turn).Scale(s));
  return Created();
}

HRESULT CEffect0147::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // c = t·k, so at the end (t = 1) with k = 1 the colour is (1, 0, 0); with k = 0.5 it ends at
  // (0.5, 0.25, 0.5).
  const float c = t * redness_;
  beam_->SetColor(Colour4{c, 0.5f - 0.5f * c, 1.0f - c, FadeAfterHalf(t)});
  // The scroll runs from -0.1 to -0.5 over the life.
  Scroll(beam_, -0.4f * t - 0.1f, 0.0f);
  UpdateParts();
  return 0;
}

HRESULT CEffect0147::Draw() { return DrawMesh(beam_); }

}  // namespace vq4
