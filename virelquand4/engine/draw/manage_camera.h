#pragma once
// The camera ("カメラ管理クラス"): the motion both editions share (eye and target
// moved over logic steps, turns, push and shake), set on this edition's
// environment as the view and, while the field of view moves, the projection.
#include "common/core/environment_camera.h"

namespace vq4 {

class CManageD3D;

class CManageCamera : public vq::EnvironmentCamera<CManageD3D> {
 public:
  CManageCamera();
  ~CManageCamera();

  using vq::EnvironmentCamera<CManageD3D>::Create;
  // Advances every motion by `steps` and, when `apply` is non-zero, sets the
  // view (and, while the field of view moves, the projection at 4 / 3).
  HRESULT Update(int apply, unsigned steps);
};

}  // namespace vq4
