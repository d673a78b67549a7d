/*
 * Runs seven additive effects through one cycle. Create calls Begin, sets lifetime and size,
 * builds meshes or planes through MakeMesh and MakePlane, and returns Created(). Update calls Step
 * first and returns its nonzero result at once. Otherwise it drives alpha, scale, position,
 * rotation and texture scroll from the time fraction t, then calls UpdateParts. Draw renders the
 * parts through DrawOrder. Effects that follow a point read the caller's floats on every update,
 * long after Create returns. 1404 and 1407 stay where they were made.
 */
#include "virelquand4/effect/sets/effect_set4.h"

#include <string>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

namespace {

// 1403 and 1407 both use this column mesh.
const char kColumnMesh[] = "obj/mod_eff062.nmd";
// 1404 uses this texture for its glow and 1407 for its base disc.
const char kGlowPlane[] = "obj/tex_eff064.bmt";

// The set's meshes draw without writing depth, behind what is nearer.
HRESULT DrawMesh(CD3DModelObj* mesh) { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(mesh).Result(); }

// Reads the first three floats of a followed point, so p must hold at least three.
D3DXVECTOR3 PointOf(const float* p) { return D3DXVECTOR3(p[0], p[1], p[2]); }

}  // namespace

// ---- 1402 --------------------------------------------------------------------------

CEffect1402::CEffect1402() { blendMode = BLEND_ADD; }

// A null point returns E_POINTER before Begin, so nothing is built. x is applied only when a
// matrix is followed.
HRESULT CEffect1402::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x) {
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life;
  followed_ = followed;
  size_ = x;
  aura_ = MakeMesh("mesh", Mesh("obj/mod_eff061.nmd"));
  return Created();
}

// Only the pointer is stored. Its sixteen floats are read again on each update, and a null pointer
// sends the aura back to following the point.
HRESULT CEffect1402::SetTarget(void* pointer, int) {
  matrix_ = static_cast<const float*>(pointer);
  return 0;
}

HRESULT CEffect1402::Update() {
  // A nonzero result from Step is passed up unchanged and skips all animation for this update.
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // Alpha is set only when Edges yields a value; otherwise the aura keeps its last alpha.
  if (auto alpha = Edges(t, 0.2f, 5.0f, 0.8f, 5.0f)) aura_->SetAlpha(*alpha);
  if (matrix_) {
    D3DXMATRIX scaling, world;
    D3DXMatrixScaling(&scaling, size_, size_, size_);
    // Scaling comes first in the product, so the aura is sized in its own space and then carried
    // by the followed matrix.
    const D3DXMATRIX followedMatrix(matrix_);
    D3DXMatrixMultiply(&world, &scaling, &followedMatrix);
    aura_->SetMatrix(&world);
  } else {
    // In this branch the aura takes only the point's position, and size_ is not applied.
    SetPosition(aura_, PointOf(followed_));
  }
  // The texture scrolls vertically by t, one full unit over the life.
  Scroll(aura_, 0.0f, t);
  UpdateParts();
  return 0;
}

HRESULT CEffect1402::Draw() { return DrawMesh(aura_); }

// ---- 1403 --------------------------------------------------------------------------

CEffect1403::CEffect1403() { blendMode = BLEND_ADD; }

HRESULT CEffect1403::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x) {
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life;
  followed_ = followed;
  // size_ is RandMod(100) + 150 times x times 0.001; a roll of 50 gives 200 * 0.001 = 0.2x.
  size_ = static_cast<float>(RandMod(100) + 150) * x * 0.001f;
  column_ = MakeMesh("mesh", Mesh(kColumnMesh));
  return Created();
}

HRESULT CEffect1403::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  column_->SetAlpha(Tent(t, 1.6f));
  // A column that rises and narrows.
  const float across = (5.0f - t) * size_ * 0.25f;
  SetScaleXYZ(column_, across, (t + 1.0f) * size_ * 1.5f, across);
  // The column stands 6 units below the followed point on y.
  SetPosition(column_, followed_[0], followed_[1] - 6.0f, followed_[2]);
  // It turns through -120 degrees about the vertical axis over its life.
  SetRotation(column_, 0.0f, -120.0f * t, 0.0f);
  Scroll(column_, 0.0f, 0.5f * t);
  UpdateParts();
  return 0;
}

HRESULT CEffect1403::Draw() { return DrawMesh(column_); }

// ---- 1404 --------------------------------------------------------------------------

CEffect1404::CEffect1404() { blendMode = BLEND_ADD; }

HRESULT CEffect1404::Create(CManageD3D* environment, int ownerKey, const float* at, int life, float x) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = x;
  glow_ = MakePlane("glow", Sprite(kGlowPlane));
  // Each ring gets its own random angle at creation, so the four do not line up.
  for (int i = 0; i < kRings; ++i)
    rings_[i] = MakePlane("ring" + std::to_string(i), Sprite("obj/tex_eff063.bmt").Angle(RandMod(360)));
  return Created();
}

HRESULT CEffect1404::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  glow_->SetAlpha(Tent(t, 2.0f));
  // The glow grows from 0.25 size_ to 1.25 size_ over the life.
  glow_->SetScale((t + 0.25f) * size_);
  for (int i = 0; i < kRings; ++i) {
    // Each ring starts 6 frames after the one before and shrinks.
    const auto c = StaggerPhase(frame, i, 6, lifetime - 24);
    // A ring with no phase this frame is hidden and skipped. A ring with phase c shrinks from 2.5
    // size_ at c = 0 to 0.5 size_ at c = 1.
    Show(rings_[i], c.has_value());
    if (!c) continue;
    rings_[i]->SetAlpha(Tent(*c, 2.0f));
    rings_[i]->SetScale((1.25f - *c) * size_ * 2.0f);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect1404::Draw() {
  // These planes use Depth(0, 0) rather than DrawMesh's Depth(0, 1); the glow is rendered first,
  // then the rings in index order.
  return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(glow_, rings_[0], rings_[1], rings_[2], rings_[3]).Result();
}

// ---- 1406 --------------------------------------------------------------------------

CEffect1406::CEffect1406() { blendMode = BLEND_ADD; }

HRESULT CEffect1406::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x) {
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life + 1;
  followed_ = followed;
  size_ = x;
  flame_ = MakePlane("flame", Sprite("obj/tex_eff065.bmt"));
  return Created();
}

HRESULT CEffect1406::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  if (auto alpha = FallEdge(t, 0.75f, 4.0f)) flame_->SetAlpha(*alpha);
  SetPosition(flame_, followed_[0], 1.0f, followed_[2]);  // on the ground under the point
  // Each update picks a random cell of a 2 by 2 grid, column before row, which makes the flame
  // flicker.
  const int column = RandMod(2);
  const int row = RandMod(2);
  flame_->SetUV(QuarterCell(column, row), 0);
  // A random 10 to 19 times (2 - t) sets the scale; a roll of 15 at t = 0.5 gives 15 * 1.5 * 0.2 =
  // 4.5 size_.
  flame_->SetScale(static_cast<float>(RandMod(10) + 10) * (2.0f - t) * size_ * 0.2f);
  UpdateParts();
  return 0;
}

// Drawn with the same Depth(0, 1) as the set's meshes.
HRESULT CEffect1406::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(flame_).Result(); }

// ---- 1407 --------------------------------------------------------------------------

CEffect1407::CEffect1407() { blendMode = BLEND_ADD; }

HRESULT CEffect1407::Create(CManageD3D* environment, int, const float* at, int life, float x) {
  // The given key is ignored and 0 is passed, so this effect does not carry its attack's key.
  Begin(environment, 0, at);
  lifetime = life;
  size_ = x;
  // Overrides Begin's height, so the eruption sits at y = 0.
  position.y = 0.0f;
  // Columns start hidden, and Update shows each one only while its phase runs.
  for (int i = 0; i < kColumns; ++i)
    columns_[i] = MakeMesh("column" + std::to_string(i), Mesh(kColumnMesh).Hidden());
  // The base disc's scale of 8x is set only here; Update changes only its alpha.
  base_ = MakePlane("base", Disc(kGlowPlane, 90.0f, 0.0f, 0.0f).Scale(8.0f * x));
  // shadow_ and glow_ are built only with detail and otherwise stay null; Update checks them
  // through DetailLive.
  if (g_effectDetail) {
    shadow_ = MakePlane("shadow", Disc("obj/tex_eff067.bmt", 90.0f, 0.0f, 0.0f)
                                      .At(position.x, 2.0f, position.z)
                                      .Colour(0.0f, 0.0f, 0.0f, 1.0f)
                                      .Blend(BLEND_ALPHA));
    glow_ = MakePlane("glow", Disc("obj/tex_sys70.bmt", 90.0f, 0.0f, 0.0f)
                                  .At(position.x, 7.0f, position.z)
                                  .Colour(1.0f, 0.75f, 0.5f, 1.0f)
                                  .Blend(BLEND_ADD));
  }
  return Created();
}

HRESULT CEffect1407::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  base_->SetAlpha(Tent(t, 2.0f));
  // With d a tenth of size_, a column at phase b is 3d(b + 1) wide and d(10b² + 5) tall. That runs
  // from 3d by 5d at b = 0 to 6d by 15d at b = 1, so the column shoots up faster late in its run.
  const float d = 0.1f * size_;
  for (int i = 0; i < kColumns; ++i) {
    // Each column rises 4 frames after the one before.
    const auto b = StaggerPhase(frame, i, 4, lifetime - 12);
    Show(columns_[i], b.has_value());
    if (!b) continue;
    columns_[i]->SetAlpha(Tent(*b, 2.0f));
    const float across = (*b + 1.0f) * d * 3.0f;
    SetScaleXYZ(columns_[i], across, d * (10.0f * *b * *b + 5.0f), across);
    SetRotation(columns_[i], 0.0f, -120.0f * *b, 0.0f);
    Scroll(columns_[i], 0.0f, 0.5f * *b);
  }
  if (DetailLive(shadow_)) {
    // The shadow runs for frames 6 to 29, with c = 0.04(frame - 5) going from 0.04 to 0.96. From
    // frame 30 it is hidden.
    const bool shown = frame >= 6 && frame < 30;
    Show(shadow_, shown);
    if (shown) {
      const float c = static_cast<float>(frame - 5) * 0.04f;
      if (auto alpha = Edges(c, 0.2f, 4.5f, 0.5f, 1.8f)) shadow_->SetAlpha(*alpha);
      shadow_->SetScale(size_ * (c + 0.3f) * 8.0f);
    }
  }
  if (DetailLive(glow_)) {
    // The glow runs for frames 6 to 24 inclusive, with c going from 0.05 to 0.95. Its scale rises
    // fast and then levels, from about 2.98 size_ at frame 6 to about 11.98 size_ at frame 24.
    const bool shown = frame >= 6 && frame <= 24;
    Show(glow_, shown);
    if (shown) {
      const float c = static_cast<float>(frame - 5) * 0.05f;
      if (auto alpha = Edges(c, 0.2f, 4.0f, 0.5f, 1.6f)) glow_->SetAlpha(*alpha);
      glow_->SetScale((1.2f - (1.0f - c) * (1.0f - c)) * size_ * 10.0f);
    }
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect1407::Draw() {
  // Planes are rendered before the columns, all with Depth(0, 1).
  return DrawOrder(g_pEffectD3D)
      .Depth(0, 1)
      .Render(base_, shadow_, glow_)
      .Render(columns_[0], columns_[1], columns_[2])
      .Result();
}

// ---- 1408 --------------------------------------------------------------------------

CEffect1408::CEffect1408() { blendMode = BLEND_ADD; }

HRESULT CEffect1408::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* rotation,
                            void*, int life, float x) {
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life;
  followed_ = followed;
  // size_ is x times (RandMod(20) + 100) * 0.01, so a roll of 0 gives exactly x.
  size_ = static_cast<float>(RandMod(20) + 100) * x * 0.01f;
  // The rotation is fixed once here; a null rotation becomes zero.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff063.nmd").Rotation(VectorOrZero(rotation)));
  return Created();
}

HRESULT CEffect1408::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  SetPosition(mesh_, PointOf(followed_));
  if (auto alpha = Edges(t, 0.1f, 6.0f, 0.6f, 1.5f)) mesh_->SetAlpha(*alpha);
  // The scroll runs backwards, from 0.5 at t = 0 down to 0 at t = 1, while the mesh swells from
  // size_ to 2.5 size_.
  Scroll(mesh_, 0.0f, 0.5f * (1.0f - t));
  mesh_->SetScale((1.5f * t + 1.0f) * size_);
  UpdateParts();
  return 0;
}

HRESULT CEffect1408::Draw() { return DrawMesh(mesh_); }

// ---- 1411 --------------------------------------------------------------------------

CEffect1411::CEffect1411() { blendMode = BLEND_ADD; }

HRESULT CEffect1411::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, float x) {
  if (!followed) return E_POINTER;
  Begin(environment, ownerKey, followed);
  lifetime = life;
  followed_ = followed;
  const float turn = static_cast<float>(RandMod(360));  // drawn before the tilt
  // tilt is the first rotation angle, centred on zero by subtracting 45.
  const float tilt = static_cast<float>(RandMod(90) - 45);
  // Scale and rotation are set only here; Update moves the mesh but never rescales or turns it.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff065.nmd").Scale(x).Rotation(tilt, turn, 0.0f));
  return Created();
}

HRESULT CEffect1411::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  if (auto alpha = Edges(t, 0.2f, 5.0f, 0.8f, 5.0f)) mesh_->SetAlpha(*alpha);
  SetPosition(mesh_, PointOf(followed_));
  Scroll(mesh_, 0.0f, 0.5f * t);
  UpdateParts();
  return 0;
}

HRESULT CEffect1411::Draw() { return DrawMesh(mesh_); }

}  // namespace vq4
