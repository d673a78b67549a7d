#pragma once
// The camera motion tied to an edition's environment: what both editions'
// CManageCamera do alike (keep the settings at Create, set the drawn view and
// the projection on the environment, logging a failure). Each edition decides
// in its Update when the projection is set and at which width-to-height ratio.
#include "common/core/camera_motion.h"
#include "common/core/log.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq {

template <class Environment>
class EnvironmentCamera : public CameraMotion {
 public:
  explicit EnvironmentCamera(float defaultRatio) : CameraMotion(defaultRatio), environment(nullptr) {}

  HRESULT Create(Environment* env, float fovDegrees, float ratio, float nearZ, float farZ) {
    HRESULT hr = KeepSettings(env != nullptr, fovDegrees, ratio, nearZ, farZ);
    if (SUCCEEDED(hr)) environment = env;
    return hr;
  }

  Environment* environment;

 protected:
  // Advances the motion by n steps and, when apply is non-zero, sets the view.
  HRESULT AdvanceView(int apply, unsigned n, RotateFn rotate) {
    D3DXVECTOR3 drawnEye, drawnTarget;
    AdvanceMotion(n, rotate, &drawnEye, &drawnTarget);
    if (apply) {
      const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
      if (FAILED(environment->SetViewMatrix(&drawnEye, &drawnTarget, &up))) {
        WriteLog(0, 1, "カメラ管理クラス：更新：ビュー行列のセットに失敗しました。\n");
        return E_FAIL;
      }
    }
    return S_OK;
  }

  // The projection at the current field of view; the planes are always 1 and
  // 5000, whatever Create was given.
  HRESULT ApplyProjection(float ratio) {
    if (FAILED(environment->SetProjectionMatrix(fov, ratio, 1.0f, 5000.0f))) {
      WriteLog(0, 1, "カメラ管理クラス：更新：射影行列のセットに失敗しました。\n");
      return E_FAIL;
    }
    return S_OK;
  }
};

}  // namespace vq
