// Movement and facing opcodes: velocities and steps, rises, turns, standing
// at and following the opponent, gravity, and the scales the opponent's
// combo takes.
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace vq3 {

namespace action_op {

namespace {

float F(int v) { return static_cast<float>(v); }

R SetVelocity(ActionRun& run, const int* w) {
  run.self.velocity = D3DXVECTOR3(F(w[0]), F(w[1]), F(w[2]));
  // Replaces all three components and ends any following.
  ClearAttachment(run.self);
  return R::kContinue;
}

// Opcodes 31 and 49: a step `angle` degrees off the facing, at once (m = 0)
// or as a velocity that the motion step turns by the facing each frame.
R StepBy(ActionRun& run, float angle, int distance, int m) {
  CCharacter& c = run.self;
  // Ahead with zero rotation gives the step in the fighter's own frame. It is turned into the
  // world only below, or by the motion step.
  const D3DXVECTOR3 step = Ahead(D3DXVECTOR3(0, 0, 0), angle, F(distance));
  c.moveTimer = m;
  // With m = 0 only x and z move, at once, and horizontal velocity is zeroed. Otherwise the local
  // step becomes the velocity, and moveTimer holds m.
  if (m == 0) {
    D3DXVECTOR3 world;
    RotateVector(&world, &step, &c.rotation);
    c.position.x += world.x;
    c.position.z += world.z;
    c.velocity.x = 0.0f;
    c.velocity.z = 0.0f;
    c.positionChanged = 1;
  } else {
    c.velocity.x = step.x;
    c.velocity.z = step.z;
  }
  ClearAttachment(c);
  return R::kContinue;
}

R Step(ActionRun& run, const int* w) { return StepBy(run, F(w[0]), w[1], w[2]); }

R StepFromOpponent(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // The bearing to the opponent is taken relative to the current yaw, so w[0] is an offset from
  // that bearing. StepBy then turns the step back by c.rotation.
  const float towards = FacingTowards(c.position, run.links.opponent->position) - c.rotation.y;
  return StepBy(run, F(w[0]) + towards, w[1], w[2]);
}

void RiseBy(CCharacter& c, int h, int m) {
  // Mirrors StepBy for height. m = 0 moves at once and zeroes vertical speed, and any other m sets
  // the vertical speed to h. Here m is only tested, never stored.
  if (m == 0) {
    c.position.y += F(h);
    c.velocity.y = 0.0f;
    c.positionChanged = 1;
  } else {
    c.velocity.y = F(h);
  }
  ClearAttachment(c);
}

R Rise(ActionRun& run, const int* w) {
  RiseBy(run.self, w[0], w[1]);
  return R::kContinue;
}

R RiseCapped(ActionRun& run, const int* w) {
  // While staggered, rises above 40 are cut to 40. w[0] = 60 gives 40 with stagger 1 and 60 with
  // stagger 0.
  const int h = run.self.stagger > 0 && w[0] > 40 ? 40 : w[0];
  RiseBy(run.self, h, w[1]);
  return R::kContinue;
}

R ScaleVelocity(ActionRun& run, const int* w) {
  // Only horizontal speed is scaled, in hundredths, so 50 halves it.
  const float s = F(w[0]) * 0.01f;
  run.self.velocity.x *= s;
  run.self.velocity.z *= s;
  return R::kContinue;
}

R Turn(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const D3DXVECTOR3 turn(F(w[0]), F(w[1]), F(w[2]));
  // w[3] = 0 adds the angles at once. Otherwise they become the angular velocity for w[3] frames,
  // so (0, 90, 0, 0) turns 90 immediately.
  if (w[3] == 0) {
    c.rotation += turn;
    c.rotationFrames = 1;
    c.angularVelocity = D3DXVECTOR3(0, 0, 0);
    c.rotationChanged = 1;
  } else {
    c.angularVelocity = turn;
    c.rotationFrames = w[3];
  }
  return R::kContinue;
}

R TurnY(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // Touches only the yaw parts, leaving x and z angular velocity as they were.
  if (w[1] == 0) {
    c.rotation.y += F(w[0]);
    c.rotationFrames = 1;
    c.angularVelocity.y = 0.0f;
    c.rotationChanged = 1;
  } else {
    c.angularVelocity.y = F(w[0]);
    c.rotationFrames = w[1];
  }
  return R::kContinue;
}

R TurnToOpponent(ActionRun& run, const int* w) {
  run.self.TurnToward(&run.links.opponent->position, F(w[0]));
  return R::kContinue;
}

R Stop(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  c.velocity = D3DXVECTOR3(0, 0, 0);
  c.moveTimer = 0;
  c.angularVelocity = D3DXVECTOR3(0, 0, 0);
  c.rotationFrames = 0;
  // Pitch and roll are reset but the yaw is kept.
  c.rotation.x = 0.0f;
  c.rotation.z = 0.0f;
  c.rotationChanged = 1;
  return R::kContinue;
}

// Opcodes 36 and 38: face the opponent square on.
void FaceOpponent(CCharacter& c, const CCharacter& opponent) {
  float facing = FacingTowards(c.position, opponent.position);
  // Pitch and roll are dropped, leaving a pure yaw.
  WrapAngle(&facing);
  c.rotation = D3DXVECTOR3(0.0f, facing, 0.0f);
  c.angularVelocity = D3DXVECTOR3(0, 0, 0);
  c.rotationFrames = 1;
}

void Settle(CCharacter& c) {
  c.velocity = D3DXVECTOR3(0, 0, 0);
  c.acceleration = D3DXVECTOR3(0, 0, 0);
  c.moveTimer = 0;
  c.positionChanged = 1;
  c.rotationChanged = 1;
}

R StandAtOpponent(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  const CCharacter& opponent = *run.links.opponent;
  // The facing is taken from where the fighter stands before being moved.
  FaceOpponent(c, opponent);
  // The offset is measured from the opponent's own facing. Its height is then replaced by the
  // opponent's height plus w[2].
  c.position = opponent.position + Ahead(opponent.rotation, F(w[0]), F(w[1]));
  c.position.y = opponent.position.y + F(w[2]);
  ClearAttachment(c);
  Settle(c);
  return R::kContinue;
}

R FollowOpponent(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  CCharacter& opponent = *run.links.opponent;
  FaceOpponent(c, opponent);
  c.attachSelector = w[0];
  // Keeps a pointer into the opponent's points for w[2] frames. ClearAttachment nulls it.
  c.followed = opponent.PointFor(w[1]);
  c.attachFrames = w[2];
  Settle(c);
  return R::kContinue;
}

R Gravity(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // Any nonzero operand switches gravity on. Operand 0 also saves velocity and yaw and stops the
  // fighter, 2 restores the saved velocity, and other values only switch.
  c.gravitySwitch = w[0] != 0;
  if (w[0] == 0) {
    c.savedVelocity = c.velocity;
    c.savedFacing = c.rotation.y;
    c.velocity = D3DXVECTOR3(0, 0, 0);
  } else if (w[0] == 2) {
    c.velocity = c.savedVelocity;
    // A saved yaw of 90 with a current yaw of 0 rotates the velocity by 90.
    if (c.savedFacing != c.rotation.y) {
      // Keeps the saved velocity's direction in the world.
      const D3DXVECTOR3 turn(0.0f, c.savedFacing - c.rotation.y, 0.0f);
      D3DXVECTOR3 turned;
      RotateVector(&turned, &c.velocity, &turn);
      c.velocity = turned;
    }
  }
  return R::kContinue;
}

R RiseIfLaunched(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // Acts only when hitReaction has bit 0x20, and it also clears downState.
  if ((c.hitReaction & 0x20) == 0) return R::kContinue;
  RiseBy(c, w[0], w[1]);
  c.downState = 0;
  return R::kContinue;
}

R OpponentGaugeScale(ActionRun& run, const int* w) {
  run.links.opponent->AddGaugeScale(F(w[0]) * 0.01f);
  return R::kContinue;
}

R OpponentComboScale(ActionRun& run, const int* w) {
  // Opcode 94 passes 0.75 as the second factor and opcode 271 passes 1.0. The first is in
  // hundredths.
  run.links.opponent->AddComboScale(F(w[0]) * 0.01f, run.Opcode() == 94 ? 0.75f : 1.0f);
  return R::kContinue;
}

R Brake(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // The effect is added on every call, whatever the operand.
  run.links.effects->AddBasic(0, 136, &c.PointFor(CCharacter::kBodyPoint)->x, 20, 20);
  // Mid-combo and not down, only w[0] = 2 brakes, and it also slows the rise. Otherwise both 2 and
  // 3 slow horizontal speed only.
  if (!c.downState && (c.attributes & 0x4) != 0) {
    if (w[0] == 2) {
      c.velocity.x *= 0.7f;
      c.velocity.y *= 0.8f;
      c.velocity.z *= 0.7f;
    }
  } else if (w[0] == 2 || w[0] == 3) {
    c.velocity.x *= 0.7f;
    c.velocity.z *= 0.7f;
  }
  return R::kContinue;
}

constexpr ActionOpcode kRows[] = {
    {30, "SetVelocity", 3, SetVelocity},
    {31, "Step", 3, Step},
    {32, "Rise", 2, Rise},
    {33, "Turn", 4, Turn},
    {34, "TurnY", 2, TurnY},
    {35, "TurnToOpponent", 1, TurnToOpponent},
    {36, "StandAtOpponent", 3, StandAtOpponent},
    {37, "RiseCapped", 2, RiseCapped},
    {38, "FollowOpponent", 3, FollowOpponent},
    {39, "Gravity", 1, Gravity},
    {48, "ScaleVelocity", 1, ScaleVelocity},
    {49, "StepFromOpponent", 3, StepFromOpponent},
    {79, "OpponentGaugeScale", 1, OpponentGaugeScale},
    {94, "OpponentComboScale", 1, OpponentComboScale},
    {267, "Brake", 1, Brake},
    {271, "OpponentComboScaleTo1", 1, OpponentComboScale},
    {290, "Stop", 0, Stop},
    {291, "RiseIfLaunched", 2, RiseIfLaunched},
};

}  // namespace

}  // namespace action_op

std::span<const ActionOpcode> MoveOpcodes() { return action_op::kRows; }

}  // namespace vq3
