/*
 * Two effects of the second fighter. 1201 puts two screen-pixel planes showing one cell of a sheet
 * at the screen centre, then over 20 steps spreads them apart, turns them and fades them. 1202
 * places a red disc at a point with a random offset and size and fades it over 60 steps. Both make
 * their planes in Create, animate them in Update after Step, and draw them through DrawOrder.
 */
#include "virelquand4/effect/chara/effect_set2.h"

#include "virelquand4/effect/core/effect_draw.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/engine/draw/d3d_square.h"

namespace vq4 {

using namespace vq;

namespace {
// 160-pixel cells three to a row on a 512-pixel sheet, sampled from texel
// centres.
const CellGrid kCells{3, 160.0f, 160.0f, 0.0f, 0.0f, 512.0f, 512.0f, 0.5f};
}  // namespace

// ---- 1201 ------------------------------------------------------------------------------

CEffect1201::CEffect1201() {
  // Create does not set the lifetime, so the 20 steps come from here.
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1201::Create(CManageD3D* environment, int ownerKey, const float*, int cell) {
  // The given point is ignored and Begin gets null; the planes are placed in screen pixels at the
  // centre of the 800 x 600 screen, and both show the same cell.
  Begin(environment, ownerKey, nullptr);
  const UvRect rect = CellRect(kCells, cell);
  // The loop runs over member addresses so each plane can be named by comparing its address.
  for (CD3DSquare** plane : {&right_, &left_}) {
    *plane = MakePlane(plane == &right_ ? "right" : "left", ScreenPlane("obj/tex_eff021.bmt")
                                                               .Size(160.0f, 160.0f)
                                                               .At(400.0f, 300.0f, 0.0f)
                                                               .Colour(1.0f, 1.0f, 1.0f, 0.75f)
                                                               .Scale(3.0f)
                                                               .Uv(rect));
  }
  return Created();
}

HRESULT CEffect1201::Update() {
  if (int done = Step()) return done;
  const float t = TimeFraction(*this);
  for (CD3DSquare* plane : {right_, left_}) {
    plane->SetAngle(60.0f * t);
    // The alpha falls from 0.5 to 0 and replaces the 0.75 set at creation from the first step on.
    plane->SetAlpha(0.5f * (1.0f - t));
  }
  // Each plane moves 200t² px from the centre: 50 at t 0.5 and 200 at the end.
  SetPosition(right_, 400.0f + 200.0f * t * t, 300.0f, 0.0f);
  SetPosition(left_, 400.0f - 200.0f * t * t, 300.0f, 0.0f);
  UpdateParts();
  return 0;
}

HRESULT CEffect1201::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 0).Render(right_, left_).Result(); }

// ---- 1202 ------------------------------------------------------------------------------

CEffect1202::CEffect1202() {
  lifetime = 60;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect1202::Create(CManageD3D* environment, int ownerKey, const float* at) {
  Begin(environment, ownerKey, at);
  // The offset is -3 to 3 on x and z, and the scale is 0.5 to 2.4.
  position.x += static_cast<float>(RandRange(-3, 3));
  position.z += static_cast<float>(RandRange(-3, 3));
  const float scale = static_cast<float>(RandRange(5, 24)) * 0.1f;
  mark_ = MakePlane("mark",
                    Disc("obj/tex_eff022.bmt", 90.0f, 0.0f, 0.0f).Colour(0.8f, 0.0f, 0.0f, 1.0f).Scale(scale));
  return Created();
}

HRESULT CEffect1202::Update() {
  if (int done = Step()) return done;
  // The alpha is set only when FallEdge returns a value; otherwise it stays as it was.
  if (auto alpha = FallEdge(TimeFraction(*this), 0.5f, 2.0f)) mark_->SetAlpha(*alpha);
  UpdateParts();
  return 0;
}

HRESULT CEffect1202::Draw() { return DrawOrder(g_pEffectD3D).Depth(0, 1).Render(mark_).PartResult(); }

}  // namespace vq4
