// Body opcodes: steps, rises and turns, facing and following the opponent,
// gravity, motions, weapon and body alpha, colours and the power-up.
#include <cmath>
#include <cstdio>

#include "virelquand4/battle/character/action_ops.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/engine/base/vector_helpers.h"

namespace vq4 {

namespace action_op {

using R = ActionResult;

// Adds angle to the y component of the rotation before rotating, and leaves the x and z components
// as they are.
D3DXVECTOR3 AheadOf(const D3DXVECTOR3& rotation, float angle, float distance) {
  const D3DXVECTOR3 ahead(0.0f, 0.0f, distance);
  const D3DXVECTOR3 angles(rotation.x, rotation.y + angle, rotation.z);
  D3DXVECTOR3 out;
  RotateVector(&out, &ahead, &angles);
  return out;
}

namespace {

// The direction from the character to a point, as a facing in degrees.
float FacingToward(const CCharacter& c, const D3DXVECTOR3& target) {
  // atan2 returns radians measured from +x, and the factor turns them into degrees. A target
  // straight along +x gives 270 - 0 = 270, and a target along +z gives 270 - 90 = 180.
  return 270.0f - static_cast<float>(std::atan2(target.z - c.position.z, target.x - c.position.x) *
                                     57.29577951308238);
}

void ClearFollow(CCharacter& c) {
  c.followed = nullptr;
  c.followTimer = 0;
}

void FaceOpponent(CCharacter& c, const CCharacter& opponent) {
  float yaw = FacingToward(c, opponent.position);
  // WrapAngle normalises the yaw; pitch and roll become 0, and zeroing angularVelocity stops any
  // turn in progress.
  WrapAngle(&yaw);
  c.rotation = D3DXVECTOR3(0.0f, yaw, 0.0f);
  c.angularVelocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  c.rotationTimer = 1;
}

void StopMoving(CCharacter& c) {
  c.velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  c.acceleration = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  c.velocityTimer = 0;
  // Marks both position and rotation as changed, because callers have just moved and turned the
  // character.
  c.positionChanged = 1;
  c.rotationChanged = 1;
}

// Opcodes 31 and 49: a step a degrees off the facing, at once (m = 0) or as
// a velocity for m steps.
void StepAt(CCharacter& c, float angle, int d, int m) {
  // The step is built with a zero rotation, so v is relative to the facing; only the immediate
  // case turns it by c.rotation.
  const D3DXVECTOR3 v = AheadOf(D3DXVECTOR3(0.0f, 0.0f, 0.0f), angle, static_cast<float>(d));
  if (m == 0) {
    D3DXVECTOR3 world;
    RotateVector(&world, &v, &c.rotation);
    // Only x and z move, so a step never changes the height.
    c.position.x += world.x;
    c.position.z += world.z;
    c.velocity.x = 0.0f;
    c.velocity.z = 0.0f;
    c.velocityTimer = 0;
    c.positionChanged = 1;
  } else {
    c.velocity.x = v.x;
    c.velocity.z = v.z;
    c.velocityTimer = m;
    // A step given as a velocity also ends any follow.
    ClearFollow(c);
  }
}

// Opcodes 41 and 47.
R ChangeMotion(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const int m = w[0];
  // The unsigned cast makes negative indices fail this test, so they reach the log below.
  if (static_cast<unsigned>(m) < c.motions.size()) {
    if (FAILED(c.SetMotion(c.motions[static_cast<std::size_t>(m)].name.c_str(), static_cast<DWORD>(w[1]),
                           w[2] != 0 ? 1 : 0)))
      return R::kFail;
    c.currentMotion = m;
  } else if (m > 100) {
    char name[16];
    std::snprintf(name, sizeof name, "act%03d", m);
    if (FAILED(c.SetMotion(name, static_cast<DWORD>(w[1]), w[2] != 0 ? 1 : 0))) return R::kFail;
  } else if (m < 0) {
    LogIgnoredOperand(run.Opcode(), m);
  }
  return R::kContinue;
}

// Turns percents into the 0 to 1 range with alpha 1, so 100 gives 1.0.
void SetColour(float* out, const int* rgb) {
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(rgb[i]) * 0.01f;
  out[3] = 1.0f;
}

}  // namespace

void RiseBy(CCharacter& c, int h, int m) {
  if (m == 0) {
    c.position.y += static_cast<float>(h);
    c.velocity.y = 0.0f;
    c.positionChanged = 1;
  } else {
    c.velocity.y = static_cast<float>(h);
  }
  ClearFollow(c);
}

R Step(ActionRun& run, const int* w) {
  StepAt(run.self, static_cast<float>(w[0]), w[1], w[2]);
  return R::kContinue;
}

R Rise(ActionRun& run, const int* w) {
  RiseBy(run.self, w[0], w[1]);
  return R::kContinue;
}

R RiseCapped(ActionRun& run, const int* w) {
  // For example, w[0] = 60 while stunned gives a rise of 40.
  const int h = run.self.stunCounter != 0 && w[0] > 40 ? 40 : w[0];
  RiseBy(run.self, h, w[1]);
  return R::kContinue;
}

R Turn(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const D3DXVECTOR3 r(static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2]));
  if (w[3] == 0) {
    c.rotation += r;
    c.angularVelocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    c.rotationTimer = 1;
    c.rotationChanged = 1;
  } else {
    c.angularVelocity = r;
    c.rotationTimer = w[3];
  }
  return R::kContinue;
}

R TurnToOpponent(ActionRun& run, const int* w) {
  if (run.opponent != nullptr) run.self.TurnToward(&run.opponent->position, static_cast<float>(w[0]));
  return R::kContinue;
}

R StandAtOpponent(ActionRun& run, const int* w) {
  if (run.opponent == nullptr) return R::kContinue;
  CCharacter& c = run.self;
  const CCharacter& o = *run.opponent;
  FaceOpponent(c, o);
  c.position = o.position + AheadOf(o.rotation, static_cast<float>(w[0]), static_cast<float>(w[1]));
  c.position.y = o.position.y + static_cast<float>(w[2]);
  ClearFollow(c);
  StopMoving(c);
  return R::kContinue;
}

R FollowOpponent(ActionRun& run, const int* w) {
  if (run.opponent == nullptr) return R::kContinue;
  CCharacter& c = run.self;
  FaceOpponent(c, *run.opponent);
  c.followPoint = w[0];
  // A pointer into the opponent's point, so the follow tracks that point as it moves.
  c.followed = &run.opponent->PointFor(w[1]).world;
  c.followTimer = w[2];
  StopMoving(c);
  return R::kContinue;
}

R Gravity(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // Any nonzero w[0] sets the flag, including 2.
  c.gravityFlag = w[0] != 0 ? 1 : 0;
  if (w[0] == 0) {
    c.savedVelocity = c.velocity;
    c.savedRotation = c.rotation;
    c.velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  } else if (w[0] == 2) {
    // The saved velocity keeps its direction in the world although the body turned.
    const D3DXVECTOR3 turn = c.savedRotation - c.rotation;
    RotateVector(&c.velocity, &c.savedVelocity, &turn);
  }
  return R::kContinue;
}

R Motion(ActionRun& run, const int* w) { return ChangeMotion(run, w); }

R Freeze(ActionRun& run, const int*) {
  run.self.updateEnabled = 0;
  return R::kContinue;
}

R Unfreeze(ActionRun& run, const int*) {
  run.self.updateEnabled = 1;
  return R::kContinue;
}

R WeaponAlpha(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const int i = w[0];
  const float speed = static_cast<float>(w[1]) * 0.01f;
  // Index 99 passes neither test and does nothing.
  if (static_cast<unsigned>(i) < 99u && static_cast<unsigned>(i) < c.weapons.size()) {
    c.weapons[static_cast<std::size_t>(i)].alphaSpeed = speed;
  } else if (i == 100) {
    for (CharacterWeapon& weapon : c.weapons) weapon.alphaSpeed = speed;
  } else if (i == 101) {
    for (CharacterWeapon& weapon : c.weapons) weapon.alphaSpeed = speed * weapon.baseAlpha;
  } else if (i < 0) {
    LogIgnoredOperand(run.Opcode(), i);
  }
  return R::kContinue;
}

R BodyAlpha(ActionRun& run, const int* w) {
  run.self.bodyAlphaSpeed = static_cast<float>(w[0]) * 0.01f;
  return R::kContinue;
}

R PowerMotion(ActionRun& run, const int* w) {
  if (run.self.powerUpMode == 0 && run.self.ruleMode != 3) return R::kContinue;
  return ChangeMotion(run, w);
}

R ScaleVelocity(ActionRun& run, const int* w) {
  const float p = static_cast<float>(w[0]) * 0.01f;
  run.self.velocity.x *= p;
  run.self.velocity.z *= p;
  return R::kContinue;
}

R StepFromOpponent(ActionRun& run, const int* w) {
  if (run.opponent == nullptr) return R::kContinue;
  CCharacter& c = run.self;
  // The angle is measured from the direction to the opponent, then taken back into the character's
  // own frame because StepAt turns by c.rotation. For example, w[0] = 0 with the opponent at
  // facing 180 and a yaw of 90 gives 90, a step toward the opponent.
  const float angle = static_cast<float>(w[0]) + FacingToward(c, run.opponent->position) - c.rotation.y;
  StepAt(c, angle, w[1], w[2]);
  return R::kContinue;
}

R AddColour(ActionRun& run, const int* w) {
  return FAILED(run.self.RefreshColour(run.self.colourState | static_cast<DWORD>(w[0]))) ? R::kFail : R::kContinue;
}

R ClearColour(ActionRun& run, const int*) {
  return FAILED(run.self.RefreshColour(0)) ? R::kFail : R::kContinue;
}

R PowerColour(ActionRun& run, const int* w) {
  if (run.self.ruleMode == 3) SetColour(run.self.powerUpColour, w);
  return R::kContinue;
}

R PowerUp(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  c.powerUpMode = 1;
  c.powerUpTimer = 900;
  ++c.powerUpCount;
  SetColour(c.powerUpColour, w);
  // Runs after the count, so a cancelling opcode still increments powerUpCount.
  if (w[0] == 0 && w[1] == 0 && w[2] == 0) c.powerUpMode = 0;
  return R::kContinue;
}

}  // namespace action_op

}  // namespace vq4
