#include "virelquand/engine/draw/manage_camera.h"

#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace vq3 {

CManageCamera::CManageCamera() : vq::EnvironmentCamera<CManageD3D>(0.75f) {}

CManageCamera::~CManageCamera() = default;

HRESULT CManageCamera::Update(int apply, unsigned n) {
  if (FAILED(AdvanceView(apply, n, RotateVector))) return E_FAIL;
  // The projection follows every step of a field-of-view change, applied or not.
  if (AdvanceFov(n) && FAILED(ApplyProjection(0.75f))) return E_FAIL;
  return S_OK;
}

}  // namespace vq3
