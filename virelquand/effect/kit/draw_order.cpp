/*
 * Sets render states before each part and collects render results. The constructor takes the
 * shared environment and the effect's blend mode. Prepare applies depth write, depth test, blend
 * and the stage-0 texture unless a failure is recorded. Take counts each render and records a
 * failure only while checking is on, and a file-wide observer, when set, sees each part just
 * before it renders.
 */
#include "virelquand/effect/kit/draw_order.h"

#include "virelquand/effect/core/effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/engine/mesh/d3d_model.h"

namespace vq3 {

namespace {

RenderObserver* g_observer = nullptr;

}  // namespace

void SetRenderObserver(RenderObserver* observer) { g_observer = observer; }

DrawOrder::DrawOrder(const CEffect& effect, Failures failures)
    : environment_(g_pEffectD3D), checked_(failures == kStopAtFailure), blend_(effect.blendMode) {}

bool DrawOrder::Prepare(int texture) {
  // Once a checked render has failed, every later part is skipped, with no state change and no
  // render.
  if (failed_ != 0) return false;
  environment_->ChangeRenderState(D3DRS_ZWRITEENABLE, zWrite_);
  environment_->ChangeRenderState(D3DRS_ZENABLE, zTest_);
  environment_->ChangeBlendMode(blend_);
  environment_->GetTextureManager()->SetTexture(texture, 0);
  return true;
}

void DrawOrder::Take(HRESULT result) {
  ++renders_;
  if (checked_ && FAILED(result)) failed_ = result;
}

DrawOrder& DrawOrder::Render(CD3DSquare* plane) {
  if (!plane || !Prepare(plane->GetTextureIndex())) return *this;
  if (g_observer) g_observer->BeforeRender(*plane);
  Take(plane->Render());
  return *this;
}

DrawOrder& DrawOrder::Render(CD3DModel* mesh) {
  if (!mesh || !Prepare(mesh->GetTextureIndex())) return *this;
  // With no Pass set, the mesh renders the pass whose number equals the current blend mode.
  const int pass = pass_ == kPassOfBlend ? blend_ : pass_;
  if (g_observer) g_observer->BeforeRender(*mesh, pass);
  Take(mesh->Render(pass, 0));
  return *this;
}

DrawOrder& DrawOrder::RenderTwoSided(CD3DSquare* plane, const D3DXVECTOR3& rotation) {
  if (!plane) return *this;
  return RenderTwoSided(plane, rotation, plane->GetAngle(), plane->GetAngle());
}

DrawOrder& DrawOrder::RenderTwoSided(CD3DSquare* plane, const D3DXVECTOR3& rotation, float frontAngle,
                                     float backAngle) {
  if (!plane) return *this;
  const float front[3] = {rotation.x, rotation.y, rotation.z};
  // The back adds 180 degrees to x only, so a rotation of (90, 0, 0) renders again at (270, 0, 0).
  const float back[3] = {rotation.x + 180.0f, rotation.y, rotation.z};
  plane->SetAngle(frontAngle);
  plane->SetRotation(front);
  Render(plane);
  plane->SetAngle(backAngle);
  plane->SetRotation(back);
  return Render(plane);
}

}  // namespace vq3
