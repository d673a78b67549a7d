#pragma once
// The camera of this edition ("カメラ管理クラス"): the motion both editions share,
// set on this edition's environment. Its projection uses the aspect height /
// width (0.75), which the environment multiplies into the x scale, and follows
// every step of a field-of-view change whether or not the view is applied.
#include "common/core/environment_camera.h"

namespace vq3 {

class CManageD3D;

class CManageCamera : public vq::EnvironmentCamera<CManageD3D> {
 public:
  CManageCamera();
  ~CManageCamera();

  // The values are kept but the projection does not read them (the game gives
  // the same 45, 0.75, 1 and 5000).
  using vq::EnvironmentCamera<CManageD3D>::Create;
  // Advances every motion by `steps` (logic steps or milliseconds, as the moves
  // were given); with `apply` set, sets the view.
  HRESULT Update(int apply, unsigned steps);

  // The battle's second shake: an amplitude and a counter its owners write
  // and read directly; the camera's own motion does not use them.
  float secondShakeAmplitude = 0.0f;
  unsigned secondShakeSteps = 0;
};

}  // namespace vq3
