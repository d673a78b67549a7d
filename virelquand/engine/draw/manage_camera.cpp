#include "virelquand/engine/draw/manage_camera.h"

#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand4/engine/core/log.h"

CManageCamera::CManageCamera() : vq::CameraMotion(0.75f), environment(nullptr) {}

CManageCamera::~CManageCamera() = default;

HRESULT CManageCamera::Create(CManageD3D* env, float fovDegrees, float aspectRatio, float nearZ, float farZ) {
  HRESULT hr = KeepSettings(env != nullptr, fovDegrees, aspectRatio, nearZ, farZ);
  if (SUCCEEDED(hr)) environment = env;
  return hr;
}

HRESULT CManageCamera::Update(int apply, unsigned n) {
  D3DXVECTOR3 drawnEye, drawnTarget;
  AdvanceMotion(n, RotateVector, &drawnEye, &drawnTarget);
  if (apply) {
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    if (FAILED(environment->SetViewMatrix(&drawnEye, &drawnTarget, &up))) {
      WriteLog(0, 1, "カメラ管理クラス：更新：ビュー行列のセットに失敗しました。\n");
      return E_FAIL;
    }
  }
  if (AdvanceFov(n) && FAILED(environment->SetProjectionMatrix(fov, 0.75f, 1.0f, 5000.0f))) {
    WriteLog(0, 1, "カメラ管理クラス：更新：射影行列のセットに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}
