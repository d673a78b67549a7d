// Gauge opcodes: heat, power spends and their display timers, the opponent's
// slow-down, command permissions, and stopping or lifting the body.
#include "virelquand4/battle/character/action_ops.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_links.h"

namespace vq4 {

namespace action_op {

using R = ActionResult;

namespace {

// The power each spend costs and the display timer (1 to 6) it starts, 0 none.
struct PowerSpend {
  // SpendPower checks every row against the running opcode and applies each match, so a new row is
  // enough to give an opcode its cost and timer.
  int opcode;
  float amount;
  // A timer t selects stepTimers[kTimerPowerSpend1 + t - 1]. Opcode 263 has 4, the same slot
  // SetAction sets for its 6000 just-guard cancel.
  int timer;
};

constexpr PowerSpend kPowerSpends[] = {
    {260, -2000.0f, 1}, {261, -4000.0f, 3}, {262, -8000.0f, 5}, {263, -6000.0f, 4},
    {264, -12000.0f, 6}, {266, -4000.0f, 0}, {269, -4000.0f, 0}, {270, -4000.0f, 2},
};

}  // namespace

R FieldEffects(ActionRun& run, const int* w) {
  SetFieldEffectFlag(run.context, w[0] != 0 ? 1 : 0);
  return R::kContinue;
}

R AddHeat(ActionRun& run, const int* w) {
  run.self.AddHeat(static_cast<float>(w[0]));
  return R::kContinue;
}

R HeatBurst(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  // AddHeat caps heat at 5000, so the burst acts only while the gauge is full.
  if (c.heat < 5000.0f) return R::kContinue;
  // Each run halves only the horizontal speed; vertical speed is kept.
  c.velocity.x *= 0.5f;
  c.velocity.z *= 0.5f;
  // The two effects spawn only while heatEffectTimer is 0; setting it to 20 stops repeated bursts
  // from adding them again.
  if (c.heatEffectTimer == 0) {
    CManageEffect* system = run.SystemEffects();
    const D3DXVECTOR3* centre = &c.points[static_cast<std::size_t>(c.centrePoint)].world;
    for (int n : {20, 30}) {
      // If the first effect fails, the second is not added and the timer stays 0.
      if (FAILED(AddEffectTo(system, -1, 190, centre, &c.rotation, n, 4.0f))) return R::kFail;
    }
    c.heatEffectTimer = 20;
  }
  return R::kContinue;
}

R GoToIfOpen(ActionRun& run, const int* w) {
  const CCharacter* o = run.opponent;
  // Open means there is no opponent, or the opponent's action flag 0x10 is clear.
  bool open = o == nullptr || (o->actionFlags & 0x10) == 0;
  // Opcode 251 also counts a set recoveryReady as open, even with 0x10 raised.
  if (run.Opcode() == 251 && o != nullptr && o->recoveryReady != 0) open = true;
  if (!open) return R::kContinue;
  return FAILED(run.self.SetAction(w[0], 0)) ? R::kFail : R::kContinue;
}

R SpendPower(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  for (const PowerSpend& s : kPowerSpends) {
    if (s.opcode != run.Opcode()) continue;
    c.AddPower(s.amount);
    if (s.timer != 0) c.stepTimers[CCharacter::kTimerPowerSpend1 + s.timer - 1] = 80;
  }
  if (run.Opcode() == 262) {
    // The finishing move: it finishes only an opponent that is not reeling.
    CCharacter* o = run.opponent;
    // Once finishLock is set, SetFinish writes 0 whatever its operand.
    c.finish = o == nullptr || (o->actionFlags & 0x10) == 0 ? 1 : 0;
    c.finishLock = 1;
    // AddSlowdown adds 0.75, caps the result at 0.75 and floors it at 0.2.
    if (o != nullptr) o->AddSlowdown(0.75f, 0.75f);
  } else if (run.Opcode() == 264) {
    // SetAction refuses actions 39 to 41 while either counter is above 0; this spend opens them.
    c.recovery1 = 0;
    c.recovery2 = 0;
  }
  return R::kContinue;
}

R ScaleVelocityIfFriction(ActionRun& run, const int* w) {
  return run.self.frictionScale != 0 ? ScaleVelocity(run, w) : R::kContinue;
}

R SetFrictionScale(ActionRun& run, const int* w) {
  run.self.frictionScale = w[0] != 0 ? 1 : 0;
  return R::kContinue;
}

R SlowOpponentBy(ActionRun& run, const int* w) {
  // w[0] is a percentage: 30 adds 0.3. The cap here is 1.0, where SlowOpponent caps at 0.75.
  if (run.opponent != nullptr) run.opponent->AddSlowdown(static_cast<float>(w[0]) * 0.01f, 1.0f);
  return R::kContinue;
}

R SetPermission(ActionRun& run, const int* w) {
  (run.Opcode() == 280 ? run.self.permission1 : run.self.permission2) = w[0];
  return R::kContinue;
}

R Stop(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  c.velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  c.velocityTimer = 0;
  c.angularVelocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  c.rotationTimer = 0;
  c.rotation.x = 0.0f;
  c.rotation.z = 0.0f;
  c.rotationChanged = 1;  // the body stands up straight at once
  return R::kContinue;
}

R RiseIfLaunched(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // This acts only with hitState bit 0x20. Clearing frictionScale also turns
  // ScaleVelocityIfFriction into a no-op.
  if ((c.hitState & 0x20) == 0) return R::kContinue;
  RiseBy(c, w[0], w[1]);
  c.frictionScale = 0;
  return R::kContinue;
}

}  // namespace action_op

}  // namespace vq4
