#pragma once
// The camera: an eye and a target moved smoothly towards goals over a number
// of logic steps (velocities in thousandths per step), with a push of the eye
// towards the target and a vertical shake added only to what is drawn.
#include "platform/d3dx/d3dx_math.h"

class CManageD3D;

class CManageCamera {
 public:
  CManageCamera();
  ~CManageCamera();

  HRESULT Create(CManageD3D* environment, float fov, float aspect, float nearPlane, float farPlane);
  HRESULT MoveEye(const D3DXVECTOR3* goal, unsigned steps);
  HRESULT MoveTarget(const D3DXVECTOR3* goal, unsigned steps);
  // Orbits the eye about the target by `angles` (degrees, z then x then y)
  // over `steps`; the rises are vertical velocities in thousandths per step.
  HRESULT RotateEye(const D3DXVECTOR3* angles, unsigned steps, float eyeRise, float targetRise);
  HRESULT ChangeFov(float fov, unsigned steps);
  // Advances every motion by `steps` and, when `apply` is non-zero, sets the
  // view (and, while the field of view moves, the projection).
  HRESULT Update(int apply, unsigned steps);

  CManageD3D* environment;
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
  int followFlag;
  float shakeAmplitude;
  unsigned shakeSteps;
  float pushStrength;
  unsigned pushTime;
  unsigned pushSteps;
};
