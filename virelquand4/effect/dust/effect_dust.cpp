/*
 * Dust clouds, ground waves, ground marks, rising puffs and blood drops, each an effect made of
 * parts. Create calls Begin, fixes the random placement and makes the parts. Update returns Step's
 * nonzero result unchanged; otherwise it derives the frame's values from TimeFraction, sets them
 * on the parts and ends with UpdateParts. Draw renders the parts through DrawOrder. Random values
 * are drawn only while creating, so each instance keeps one shape for its whole life.
 */
#include "virelquand4/effect/dust/effect_dust.h"

#include <string>

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

using namespace vq;

namespace {
// The field whose ground is pale: its dust and waves are whiter.
constexpr int kPaleField = 2;
}  // namespace

// ---- 182, 183, 185 --------------------------------------------------------------------

CEffect0182::CEffect0182() { blendMode = BLEND_ALPHA; }

HRESULT CEffect0182::Create(CManageD3D* environment, int, const float* at, int life, float x, int field,
                            float side) {
  // The key argument is ignored: these puffs are always keyless (-1), so only key -1 reaches them.
  Begin(environment, -1, at);
  lifetime = life;
  size_ = x;
  side_ = side;
  // On the pale field a different mesh file is loaded; the puffs are otherwise identical.
  const char* file = field == kPaleField ? "obj/mod_sys018.nmd" : "obj/mod_sys015.nmd";
  for (int i = 0; i < kPuffs; ++i) {
    // k scales x by a random percentage: a draw of 75 with x = 10 gives k = 7.5 and a ring radius
    // of 15.
    const float k = static_cast<float>(RandRange(50, 99)) * x * 0.01f;
    turns_[i] = D3DXVECTOR3(0.0f, 90.0f * static_cast<float>(i) + static_cast<float>(RandMod(60)), 0.0f);
    // One puff in each quarter turn, on a ring of radius 2k on the ground.
    const D3DXVECTOR3 out(0.0f, 0.0f, 2.0f * k);
    D3DXVECTOR3 o;
    RotateVector(&o, &out, &turns_[i]);
    // x and z are offset from the effect position, but the height comes from the rotated vector
    // alone, not from the height of at.
    places_[i] = D3DXVECTOR3(position.x + o.x, o.y, position.z + o.z);
    // A side of 0 makes a flat cloud, tilted -3 degrees and sunk to -0.2, which Update never
    // moves.
    if (side == 0.0f) {
      turns_[i].x = -3.0f;
      places_[i].y = -0.2f;
    }
    puffs_[i] = MakeMesh("puff" + std::to_string(i),
                         Mesh(file, VERTEXTYPE_V_T).Scale(k).Rotation(turns_[i]).At(places_[i]));
  }
  return Created();
}

HRESULT CEffect0182::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  const float u = 1.0f - t;
  // A fourth-power ease-out: at t = 0.5, u^4 = 0.0625 and c = 0.9375, so most of the rise and lean
  // happens early.
  const float c = 1.0f - u * u * u * u;
  for (int i = 0; i < kPuffs; ++i) {
    if (side_ != 0.0f) {
      // The cloud rises to height x while leaning 30 degrees to the side.
      places_[i].y = c * size_;
      turns_[i].x = c * side_ * 30.0f;
      puffs_[i]->SetRotation(&turns_[i]);
      puffs_[i]->SetPosition(&places_[i]);
    }
    // Alpha is set only when FallEdge gives a value; otherwise the puff keeps its last alpha.
    if (auto alpha = FallEdge(t, 0.8f, 5.0f)) puffs_[i]->SetAlpha(*alpha);
  }
  UpdateParts();
  return 0;
}

HRESULT CEffect0182::Draw() {
  // All four puffs are rendered in one DrawOrder with the same depth settings.
  return DrawOrder(g_pEffectD3D).Depth(1, 1).Render(puffs_[0], puffs_[1], puffs_[2], puffs_[3]).Result();
}

// ---- 181 -------------------------------------------------------------------------------

CEffect0181::CEffect0181() { blendMode = BLEND_ALPHA; }

HRESULT CEffect0181::Create(CManageD3D* environment, int, const float* at, const float* direction,
                            const float* extraTurn, int life, float x, int field) {
  Begin(environment, -1, at);
  // The wave lies on the ground whatever the height of at.
  position.y = 0.0f;
  lifetime = life;
  D3DXVECTOR3 turn = VectorOrZero(direction) + VectorOrZero(extraTurn);
  // A negative x means the opposite way: x = -4 gives size 4 and turns the wave a further 180
  // degrees.
  if (x < 0.0f) {
    x = -x;
    turn.y += 180.0f;
  }
  size_ = x;
  MeshDesc desc = Mesh("obj/mod_sys014.nmd").Rotation(turn).Scale(1.0f);
  // The pale field leaves the wave white; other fields tint it warmer.
  if (field == kPaleField) {
    desc.Colour(1.0f, 1.0f, 1.0f, 1.0f);
  } else {
    desc.Colour(1.0f, 0.9f, 0.8f, 1.0f);
  }
  wave_ = MakeMesh("wave", desc);
  return Created();
}

HRESULT CEffect0181::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // The wave grows only in the first quarter of its life, from 0.25 * size at t = 0 to 0.375 *
  // size at t = 0.25, and then keeps that scale.
  if (t <= 0.25f) wave_->SetScale(0.5f * size_ * (t + 0.5f));
  // Over the life the texture scrolls to -0.5 in u, following EaseOut.
  Scroll(wave_, -0.5f * EaseOut(t), 0.0f);
  if (auto alpha = FallEdge(t, 0.8f, 5.0f)) wave_->SetAlpha(*alpha);
  UpdateParts();
  return 0;
}

HRESULT CEffect0181::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(wave_).Result(); }

// ---- 184 -------------------------------------------------------------------------------

CEffect0184::CEffect0184() {
  lifetime = 300;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect0184::Create(CManageD3D* environment, int, const float* at, int, float x) {
  Begin(environment, -1, at);
  position.y = 0.0f;
  // The lifetime is fixed at 300 whatever n is; only x sizes the mark.
  lifetime = 300;
  const float yaw = static_cast<float>(RandMod(360));
  // Flattened to 0.6 of its width in height and turned to a random yaw so repeated marks differ.
  mark_ = MakeMesh("mark", Mesh("obj/mod_sys019.nmd", VERTEXTYPE_V_T)
                               .Scale(2.0f * x, 0.6f * x, 2.0f * x)
                               .Rotation(0.0f, yaw, 0.0f)
                               .Colour(0.5f, 0.5f, 0.5f, 1.0f));
  return Created();
}

HRESULT CEffect0184::Update() {
  if (int done = Step()) return done;
  if (auto alpha = FallEdge(TimeFraction(*this), 0.8f, 5.0f)) mark_->SetAlpha(*alpha);
  UpdateParts();
  return 0;
}

HRESULT CEffect0184::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(mark_).Result(); }

// ---- 178 -------------------------------------------------------------------------------

HRESULT CRisingPuff::MakePuff(const char* texture, int angleLow, int angleHigh, const float* colour) {
  // Each axis is jittered on its own before baseHeight_ is taken, so the rise starts from the
  // jittered height.
  position.x += static_cast<float>(RandRange(-50, 49)) * 0.03f;
  position.y += static_cast<float>(RandRange(-50, 49)) * 0.03f;
  position.z += static_cast<float>(RandRange(-50, 49)) * 0.03f;
  baseHeight_ = position.y;
  const float width = static_cast<float>(RandRange(50, 99)) * 0.01f;
  const float height = static_cast<float>(RandRange(50, 99)) * 0.01f;
  const float angle = static_cast<float>(RandRange(angleLow, angleHigh));
  // column and row pick one of the texture's four quarter cells.
  const int column = RandMod(2);
  const int row = RandMod(2);
  PlaneDesc desc = Sprite(texture).Size(width, height).Angle(angle).Uv(QuarterCell(column, row));
  if (colour) desc.Colour(colour);
  puff_ = MakePlane("puff", desc);
  // On failure Update is not run, since puff_ is null.
  if (FAILED(Created())) return E_FAIL;
  // One Update places, fades and scales the puff by Update's formulas before its first draw.
  Update();
  return 0;
}

HRESULT CRisingPuff::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  // Rises rise_ * t above its start: with rise_ 3, at t = 0.5 it is 1.5 higher.
  SetPosition(puff_, position.x, baseHeight_ + rise_ * t, position.z);
  if (auto alpha = Edges(t, 0.2f, 5.0f, 0.5f, 2.0f)) puff_->SetAlpha(*alpha);
  // Grows from size_ at t = 0 to twice size_ at t = 1.
  puff_->SetScale((t + 1.0f) * size_);
  UpdateParts();
  return 0;
}

HRESULT CRisingPuff::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(puff_).Result(); }

CEffect0178::CEffect0178() {
  blendMode = BLEND_ADD;
  rise_ = 3.0f;
}

HRESULT CEffect0178::Create(CManageD3D* environment, int ownerKey, const float* at, int life, float x) {
  Begin(environment, ownerKey, at);
  // One frame longer than asked.
  lifetime = life + 1;
  size_ = x;
  return MakePuff("obj/tex_sys77.bmt", -15, 14, nullptr);
}

// ---- blood: 175, 176, 177 ----------------------------------------------------------------

CEffectBlood::CEffectBlood() { blendMode = BLEND_ALPHA; }

HRESULT CEffectBlood::MakeDrop(CManageD3D* environment, const float* at, int life, float x, int smallest,
                               const UvRect& cell) {
  Begin(environment, -1, at);
  lifetime = life;
  // Only x and z are jittered, so baseHeight_ is the height of at.
  position.x += static_cast<float>(RandRange(-1, 1));
  position.z += static_cast<float>(RandRange(-1, 1));
  baseHeight_ = position.y;
  // With a draw of 70 and x = 2, size_ is 1.4; smallest sets the low end of the draw.
  size_ = static_cast<float>(RandRange(smallest, smallest + 49)) * x * 0.01f;
  // Red above 1 saturates on the device.
  const float red = 0.6f + static_cast<float>(RandMod(10));
  drop_ = MakePlane("drop", Sprite("obj/tex_sys36.bmt").Colour(red, 0.0f, 0.0f, 1.0f).Uv(cell));
  return Created();
}

void CEffectBlood::Turn(float angle) {
  // Update is called so the angle takes effect on the plane right away, since the drop's Create
  // ends without an Update of its own.
  drop_->SetAngle(angle);
  drop_->Update();
}

HRESULT CEffectBlood::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(drop_).PartResult(); }

HRESULT CEffect0175::Create(CManageD3D* environment, const float* at, float x, int side) {
  if (FAILED(MakeDrop(environment, at, RandRange(15, 19), x, 50, UvRect{0.5f, 0.0f, 1.0f, 0.5f}))) return E_FAIL;
  // side adds a half turn: a draw of 30 with side 1 gives 30 + 180 + 15 = 225 degrees.
  Turn(static_cast<float>(RandMod(60) + 180 * side + 15));
  return 0;
}

// The drop grows from its top-left corner.
HRESULT CEffect0175::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  if (auto alpha = FallEdge(t, 0.75f, 4.0f)) drop_->SetAlpha(*alpha);
  // With size_ 0.8 at t = 0.5, the right and bottom extents are 0.4.
  SetExtents(drop_, 0.0f, 0.0f, t * size_, t * size_);
  UpdateParts();
  return 0;
}

HRESULT CEffect0176::Create(CManageD3D* environment, const float* at, float x, int side) {
  // A nonzero side picks the lower-left quarter cell; otherwise the upper-left one is used.
  const UvRect cell = side != 0 ? UvRect{0.0f, 0.5f, 0.5f, 1.0f} : UvRect{0.0f, 0.0f, 0.5f, 0.5f};
  if (FAILED(MakeDrop(environment, at, RandRange(15, 24), x, 50, cell))) return E_FAIL;
  // The two sides turn the drop in opposite directions: a draw of 20 gives -125 degrees for side 1
  // and 35 for side 0.
  Turn(side != 0 ? static_cast<float>(-105 - RandMod(60)) : static_cast<float>(RandMod(60) + 15));
  return 0;
}

HRESULT CEffect0177::Create(CManageD3D* environment, const float* at, float x, int side) {
  if (FAILED(MakeDrop(environment, at, RandRange(20, 29), x, 20, UvRect{0.5f, 0.5f, 1.0f, 1.0f}))) return E_FAIL;
  // With side 0 a draw of 10 gives -10 degrees; side 1 adds a half turn, giving 170.
  Turn(static_cast<float>(RandMod(40) + 180 * side - 20));
  return 0;
}

// The drop falls as it grows.
HRESULT CEffect0177::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  if (auto alpha = FallEdge(t, 0.5f, 2.0f)) drop_->SetAlpha(*alpha);
  // The extents start at 5 rather than 0 and grow by size_ over the life.
  SetExtents(drop_, 0.0f, 0.0f, t * size_ + 5.0f, t * size_ + 5.0f);
  // Falls with t squared: 2.5 below its start at t = 0.5 and 10 below at t = 1.
  SetPosition(drop_, position.x, baseHeight_ - 10.0f * t * t, position.z);
  UpdateParts();
  return 0;
}

}  // namespace vq4
