/*
 * Drives the shared camera motion and hands the resulting view, and while the field of view moves,
 * the projection, to this edition's environment.
 */
#include "virelquand4/engine/draw/manage_camera.h"

#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/engine/draw/manage_d3d.h"

namespace vq4 {

CManageCamera::CManageCamera() : vq::EnvironmentCamera<CManageD3D>(4.0f / 3.0f) {}

CManageCamera::~CManageCamera() = default;

HRESULT CManageCamera::Update(int apply, unsigned n) {
  // A failed view step returns at once, so the field of view is not advanced on that call.
  if (FAILED(AdvanceView(apply, n, RotateVector))) return E_FAIL;
  // The projection always takes 4 / 3, whatever Create was given.
  if (AdvanceFov(n) && apply && FAILED(ApplyProjection(4.0f / 3.0f))) return E_FAIL;
  return S_OK;
}

}  // namespace vq4
