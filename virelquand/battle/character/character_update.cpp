// The body's step after the script ("キャラクターの更新"): display countdowns,
// the motion, gravity and ground friction, turning, moving or following a
// point; then the coordinate adjustment ("キャラクター追随オブジェクトの補正")
// that brings the point table, the shadow, the mesh and the weapons into
// line with it.
#include "common/core/ground_friction.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

namespace {

// One logic frame in seconds.
constexpr float kFrame = 1.0f / 60.0f;
// The highest a body rises.
constexpr float kCeiling = 250.0f;
// Character 8 moves its weapons in its own step.
constexpr int kOwnWeaponsCharacter = 8;

void CountDown(int& value) {
  if (value > 0) --value;
}

bool IsZero(const D3DXVECTOR3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

HRESULT CCharacter::Update(int) {
  // 1. The display countdowns and the voice cooldown run whatever holds the body.
  CountDown(regenPause);
  CountDown(juggleDisplay);
  CountDown(guardBreakDisplay);
  CountDown(gaugeBlock);
  for (int& frames : spendDisplay) CountDown(frames);
  CountDown(levelUpFlash);
  CountDown(gaugeBSpend.frames);
  CountDown(gaugePSpend.frames);
  CountDown(voiceCooldown);

  // 2. A hit stop that froze the body: nothing moves, not even the motion.
  if (animate == 0) return S_OK;
  // 3. The motion.
  if (mesh) mesh->Advance(1);
  // 4. A slow-down plays the motion but moves nothing.
  if (stopCounter > 0) return S_OK;
  // 5.
  CountDown(moveTimer);

  // 6. Gravity and ground friction, for a free body.
  if (gravitySwitch != 0 && followed == nullptr) {
    acceleration.y = gravity;
    velocity += acceleration * kFrame;
    // The on-ground flag is the previous update's: a body that has just
    // landed slides one more frame.
    if (onGround != 0 && friction != 0.0f && moveTimer == 0) {
      const float slowing = friction * frictionScale * kFrame;
      velocity.x = vq::SlowedTowardZero(velocity.x, slowing);
      velocity.z = vq::SlowedTowardZero(velocity.z, slowing);
    }
  }

  // 7. Turning; the velocity keeps its direction in the world.
  if (!IsZero(angularVelocity) && rotationFrames > 0) {
    rotation += angularVelocity;
    const D3DXVECTOR3 back(0.0f, -angularVelocity.y, 0.0f);
    const D3DXVECTOR3 before = velocity;
    RotateVector(&velocity, &before, &back);
    rotationChanged = 1;
    if (--rotationFrames == 0) angularVelocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  }

  // 8. Moving.
  if (followed != nullptr) {
    // The own point comes to lie on the followed one (the own point is the
    // point table's, as the last adjustment left it).
    const D3DXVECTOR3 own = *PointFor(attachSelector);
    position += *followed - own;
    if (--attachFrames == 0) followed = nullptr;
    positionChanged = 1;
  } else {
    const D3DXVECTOR3 facing(0.0f, rotation.y, 0.0f);
    D3DXVECTOR3 world;
    RotateVector(&world, &velocity, &facing);
    if (world.y != 0.0f) {
      position.y += world.y / 60.0f;
      if (position.y > kCeiling) position.y = kCeiling;
      if (position.y <= 0.0f) {
        position.y = 0.0f;
        velocity.y = 0.0f;
      }
      positionChanged = 1;
    }
    onGround = position.y <= 0.0f ? 1 : 0;
    if (world.x != 0.0f) {
      position.x += world.x / 60.0f;
      positionChanged = 1;
    }
    if (world.z != 0.0f) {
      position.z += world.z / 60.0f;
      positionChanged = 1;
    }
  }

  // 9. The body point where the body now is, for the spacing that follows.
  UpdateBodyPoint();
  return S_OK;
}

HRESULT CCharacter::AdjustCoordinates() {
  // 1. Every point.
  UpdatePoints();
  // 2. The shadow lies on the ground under the body point.
  const D3DXVECTOR3& body = *PointFor(kBodyPoint);
  if (shadow) {
    const float ground[3] = {body.x, 0.0f, body.z};
    shadow->SetPosition(ground);
  }
  // 3. The mesh takes the new transform.
  if (mesh) {
    if (positionChanged != 0) mesh->SetPosition(&position);
    if (rotationChanged != 0) mesh->SetRotation(&rotation);
  }
  // 4. The weapons follow their bones. A bone the mesh or the point table
  // lacks (the loader refuses such files) stands in as bone 0.
  if (mesh && characterNumber != kOwnWeaponsCharacter) {
    const int bones = mesh->GetBoneCount();
    for (CharacterWeapon& w : weapons) {
      if (!w.mesh || w.alpha <= 0.0f) continue;
      const bool known = w.bone >= 0 && w.bone < bones && static_cast<std::size_t>(w.bone) < points.size();
      const int bone = known ? w.bone : 0;
      if (bones <= 0 || points.empty()) break;
      const D3DXVECTOR3 angles = mesh->GetPoseAngles(bone) + rotation;
      w.mesh->SetRotation(&angles);
      w.mesh->SetPosition(&points[static_cast<std::size_t>(bone)]);
      if (w.alphaSpeed != 0.0f) w.mesh->SetAlpha(w.alpha);
    }
  }
  // 5.
  positionChanged = 0;
  rotationChanged = 0;
  return S_OK;
}

}  // namespace vq3
