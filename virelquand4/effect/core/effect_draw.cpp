/*
 * Carries out DrawOrder's chain: depth states go through the environment's ChangeRenderState, and
 * parts render only until one fails.
 */
#include "virelquand4/effect/core/effect_draw.h"

#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/mesh/d3d_model.h"

namespace vq4 {

DrawOrder& DrawOrder::Depth(DWORD write, DWORD test) {
  environment_->ChangeRenderState(D3DRS_ZWRITEENABLE, write);
  environment_->ChangeRenderState(D3DRS_ZENABLE, test);
  return *this;
}

DrawOrder& DrawOrder::ZWrite(DWORD write) {
  environment_->ChangeRenderState(D3DRS_ZWRITEENABLE, write);
  return *this;
}

DrawOrder& DrawOrder::ZTest(DWORD test) {
  environment_->ChangeRenderState(D3DRS_ZENABLE, test);
  return *this;
}

void DrawOrder::Take(HRESULT result) {
  // Only the first failure is kept, since later renders are skipped; with kIgnoreFailures, none is
  // kept.
  if (FAILED(result) && failures_ == kStopAtFailure) failed_ = result;
}

DrawOrder& DrawOrder::Render(CD3DSquare* plane) {
  // Null parts are passed over without changing the result.
  if (plane && failed_ == 0) Take(plane->Render());
  return *this;
}

DrawOrder& DrawOrder::Render(CD3DModel* mesh) {
  if (mesh && failed_ == 0) Take(mesh->Render(0));
  return *this;
}

}  // namespace vq4
