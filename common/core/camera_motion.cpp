/*
 * Moves a camera eye and target towards goals over counted steps, orbits each about the other, and
 * changes the field of view over steps. MoveEye, MoveTarget, RotateEye and ChangeFov set a rate
 * and a step count, and with steps above zero nothing moves until AdvanceMotion or AdvanceFov
 * spends n of those steps per call. Rates are stored at a thousand times the per-step change and
 * scaled back by 0.001 when applied.
 */
#include "common/core/camera_motion.h"

#include <algorithm>
#include <cmath>

#include "common/core/log.h"

namespace vq {
namespace {

const D3DXVECTOR3 kZero(0.0f, 0.0f, 0.0f);

// Takes up to n steps off a running count; returns how many were taken.
unsigned Advance(unsigned& remaining, unsigned n) {
  // Clamping to what is left makes the last call land exactly on the goal: with 3 steps left and n
  // = 5, k is 3 and the count drops to 0.
  unsigned k = std::min(remaining, n);
  remaining -= k;
  return k;
}

// Moves `moved` about `centre` by the angles (degrees), keeping the distance.
void Orbit(D3DXVECTOR3& moved, const D3DXVECTOR3& centre, const D3DXVECTOR3& angles, CameraMotion::RotateFn rotate) {
  D3DXVECTOR3 d = moved - centre;
  D3DXVECTOR3 turned;
  rotate(&turned, &d, &angles);
  // Rotating the offset from the centre keeps its length, and adding only the change (turned minus
  // d) leaves moved at the same distance from centre.
  moved += turned - d;
}

}  // namespace

CameraMotion::CameraMotion(float defaultAspect)
    : fov(45.0f),
      fovVelocity(0.0f),
      fovSteps(0),
      aspect(defaultAspect),
      nearPlane(1.0f),
      farPlane(5000.0f),
      eye(kZero),
      eyeVelocity(kZero),
      eyeTurnRate(kZero),
      eyeMoveSteps(0),
      eyeTurnSteps(0),
      target(kZero),
      targetVelocity(kZero),
      targetTurnRate(kZero),
      targetMoveSteps(0),
      targetTurnSteps(0),
      followFlag(0),
      shakeAmplitude(0.0f),
      shakeSteps(0),
      pushStrength(0.0f),
      pushTime(0),
      pushSteps(0) {}

HRESULT CameraMotion::KeepSettings(bool hasEnvironment, float fovDegrees, float aspectRatio, float nearZ, float farZ) {
  if (!hasEnvironment) {
    WriteLog(1, 1, "カメラ管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  fov = fovDegrees;
  aspect = aspectRatio;
  nearPlane = nearZ;
  farPlane = farZ;
  return S_OK;
}

HRESULT CameraMotion::MoveEye(const D3DXVECTOR3* goal, unsigned steps) {
  if (steps > 0) {
    eyeMoveSteps = steps;
    // Thousandths per step: a goal 10 units away over 5 steps gives 2000, and each advanced step
    // adds 2000 * 0.001 = 2.
    eyeVelocity = (*goal - eye) * 1000.0f / static_cast<float>(steps);
  } else {
    // Zero steps snap to the goal and also zero the eye's turn rate, so an orbit still running
    // turns no further.
    eye = *goal;
    eyeVelocity = kZero;
    eyeMoveSteps = 0;
    eyeTurnRate = kZero;
  }
  return S_OK;
}

HRESULT CameraMotion::MoveTarget(const D3DXVECTOR3* goal, unsigned steps) {
  if (steps > 0) {
    targetMoveSteps = steps;
    targetVelocity = (*goal - target) * 1000.0f / static_cast<float>(steps);
  } else {
    target = *goal;
    targetVelocity = kZero;
    targetMoveSteps = 0;
    targetTurnRate = kZero;
  }
  return S_OK;
}

HRESULT CameraMotion::RotateEye(const D3DXVECTOR3* angles, unsigned steps, float eyeRise, float targetRise) {
  // 90 degrees over 30 steps gives 3000, which is 3 degrees per advanced step.
  eyeTurnRate = steps > 0 ? *angles * 1000.0f / static_cast<float>(steps) : *angles;
  eyeTurnSteps = steps;
  // A rise replaces any running move with a purely vertical one lasting the same steps.
  if (eyeRise != 0.0f) {
    eyeMoveSteps = steps;
    eyeVelocity = D3DXVECTOR3(0.0f, eyeRise, 0.0f);
  }
  if (targetRise != 0.0f) {
    targetMoveSteps = steps;
    targetVelocity = D3DXVECTOR3(0.0f, targetRise, 0.0f);
  }
  return S_OK;
}

HRESULT CameraMotion::ChangeFov(float newFov, unsigned steps) {
  if (steps > 0) {
    fovSteps = steps;
    fovVelocity = (newFov - fov) * 1000.0f / static_cast<float>(steps);
  } else {
    fov = newFov;
    fovVelocity = 0.0f;
    fovSteps = 1;  // the next Update sets the projection
  }
  return S_OK;
}

void CameraMotion::AdvanceMotion(unsigned n, RotateFn rotate, D3DXVECTOR3* drawnEyeOut, D3DXVECTOR3* drawnTargetOut) {
  // The eye and target move first, then the eye orbits the moved target, and the target orbits the
  // eye after that orbit.
  unsigned k = Advance(eyeMoveSteps, n);
  eye += eyeVelocity * (static_cast<float>(k) * 0.001f);
  if (eyeMoveSteps == 0) eyeVelocity = kZero;

  k = Advance(targetMoveSteps, n);
  target += targetVelocity * (static_cast<float>(k) * 0.001f);
  if (targetMoveSteps == 0) targetVelocity = kZero;

  k = Advance(eyeTurnSteps, n);
  Orbit(eye, target, eyeTurnRate * (static_cast<float>(k) * 0.001f), rotate);
  if (eyeTurnSteps == 0) eyeTurnRate = kZero;

  k = Advance(targetTurnSteps, n);
  Orbit(target, eye, targetTurnRate * (static_cast<float>(k) * 0.001f), rotate);
  if (targetTurnSteps == 0) targetTurnRate = kZero;

  // The push and the shake change only what is drawn.
  D3DXVECTOR3& drawnEye = *drawnEyeOut;
  D3DXVECTOR3& drawnTarget = *drawnTargetOut;
  drawnEye = eye;
  drawnTarget = target;
  if (pushSteps != 0) {
    D3DXVECTOR3 toTarget = target - eye;
    D3DXVECTOR3 u;
    D3DXVec3Normalize(&u, &toTarget);
    // Below r = 0.2 the offset rises as r * 5 to the full strength, then falls as (1 - r) * 1.25
    // to 0 at r = 1, along the unit direction from eye to target.
    float r = static_cast<float>(pushTime) / static_cast<float>(pushSteps);
    if (r >= 0.2f)
      drawnEye += u * (pushStrength * (1.0f - r) * 1.25f);
    else
      drawnEye += u * (pushStrength * r * 5.0f);
    pushTime += n;
    if (pushTime > pushSteps) {
      pushTime = 0;
      pushSteps = 0;
    }
  }
  if (shakeSteps != 0) {
    D3DXVECTOR3 d = eye - target;
    // The lift grows with the eye-target distance and is added to both points, so the view
    // direction stays the same.
    float s = std::fabs(std::sin(static_cast<float>(shakeSteps) * 0.04712389f) * shakeAmplitude *
                        D3DXVec3Length(&d) * 0.01f);
    drawnEye.y += s;
    drawnTarget.y += s;
    shakeSteps = shakeSteps > n ? shakeSteps - n : 0;
  }
}

bool CameraMotion::AdvanceFov(unsigned n) {
  if (fovSteps == 0) return false;
  unsigned k = Advance(fovSteps, n);
  // Also true on the call that spends the last step, so the caller can set the projection at the
  // final field of view.
  fov += static_cast<float>(k) * fovVelocity * 0.001f;
  return true;
}

}  // namespace vq
