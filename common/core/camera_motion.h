#pragma once
// The motion of the game camera, the same in both editions: an eye and a target
// moved towards goals over a number of steps (velocities in thousandths per
// step), turns that orbit one about the other, a push of the eye towards the
// target and a vertical shake added only to what is drawn, and the timed change
// of the field of view. Each edition's CManageCamera derives from it and sets
// what a step gives on its own environment.
#include "platform/d3dx/d3dx_math.h"

namespace vq {

class CameraMotion {
 public:
  // The rotation of a vector by Euler angles in degrees (z, then x, then y).
  using RotateFn = D3DXVECTOR3* (*)(D3DXVECTOR3* out, const D3DXVECTOR3* in, const D3DXVECTOR3* angles);

  explicit CameraMotion(float defaultAspect);

  // What both editions' Create do: refuse a missing environment (shown,
  // E_POINTER) or keep the projection values.
  HRESULT KeepSettings(bool hasEnvironment, float fov, float aspect, float nearPlane, float farPlane);

  HRESULT MoveEye(const D3DXVECTOR3* goal, unsigned steps);
  HRESULT MoveTarget(const D3DXVECTOR3* goal, unsigned steps);
  // Orbits the eye about the target by `angles` over `steps`; the rises are
  // vertical velocities in thousandths per step over the same steps.
  HRESULT RotateEye(const D3DXVECTOR3* angles, unsigned steps, float eyeRise, float targetRise);
  // steps 0 sets the field of view at once and leaves one step to run, so that
  // the next update sets the projection.
  HRESULT ChangeFov(float fov, unsigned steps);

  // Advances the moves and turns by n steps; the eye and target to draw with
  // are the moved ones with the push and the shake added.
  void AdvanceMotion(unsigned n, RotateFn rotate, D3DXVECTOR3* drawnEye, D3DXVECTOR3* drawnTarget);
  // Advances a running field-of-view change by n steps; false when none runs.
  bool AdvanceFov(unsigned n);

  float fov;
  float fovVelocity;
  unsigned fovSteps;
  float aspect;
  float nearPlane;
  float farPlane;
  D3DXVECTOR3 eye;
  D3DXVECTOR3 eyeVelocity;
  D3DXVECTOR3 eyeTurnRate;
  unsigned eyeMoveSteps;
  unsigned eyeTurnSteps;
  D3DXVECTOR3 target;
  D3DXVECTOR3 targetVelocity;
  D3DXVECTOR3 targetTurnRate;
  unsigned targetMoveSteps;
  unsigned targetTurnSteps;
  int followFlag;  // the in-use switch: stored for its owners, not read here
  float shakeAmplitude;
  unsigned shakeSteps;
  float pushStrength;
  unsigned pushTime;
  unsigned pushSteps;
};

}  // namespace vq
