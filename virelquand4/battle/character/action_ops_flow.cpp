// Flow opcodes: going to actions, marks and waits, landing, conditional blocks.
#include <cstdio>

#include "virelquand4/battle/character/action_ops.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_links.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_camera.h"

namespace vq4 {

namespace action_op {

using R = ActionResult;

// The 160-byte buffer bounds the message; snprintf truncates anything longer.
void LogIgnoredOperand(int opcode, int value) {
  char text[160];
  std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：範囲外の値を無視しました（命令 = %d、値 = %d）。\n",
                opcode, value);
  WriteLog(0, 1, text);
}

namespace {

// The floor is y = 0; exactly 0 counts as landed.
bool AboveFloor(const CCharacter& c) { return c.position.y > 0.0f; }

// A script counter by an operand; an index outside the counters counts as 0.
int CounterOrZero(ActionRun& run, int i) {
  // The unsigned cast also rejects negative indices.
  if (static_cast<unsigned>(i) < static_cast<unsigned>(CCharacter::kScriptCounters)) return run.self.scriptCounter[i];
  LogIgnoredOperand(run.Opcode(), i);
  return 0;
}

R Block(ActionRun& run, bool runs) {
  if (!runs) run.SkipBlock();
  return R::kContinue;
}

// The landing of opcodes 13 and 16: dust at the feet and, after a heavy
// fall while reeling, a shake and a crater.
R Landed(ActionRun& run) {
  CCharacter& c = run.self;
  // Point 101 is where the dust and crater are placed.
  CharacterPoint& feet = c.PointFor(101);
  if (FAILED(AddEffectTo(run.SystemEffects(), -1, 140, &feet.world, nullptr, 16, 40.0f))) return R::kFail;
  if (c.heavyLanding != 0 && (c.actionFlags & 0x10) != 0) {
    if (CManageCamera* camera = run.BattleCamera()) {
      camera->shakeAmplitude = 3.0f;
      camera->shakeSteps = 300;
    }
    if (FAILED(AddEffectTo(run.BackgroundEffects(), -1, 184, &feet.world, nullptr, 180, 4.0f))) return R::kFail;
    // Cleared so that the shake and crater happen only once for each heavy landing.
    c.heavyLanding = 0;
  }
  c.recovery2 = 0;
  return R::kContinue;
}

// Opcodes 15 and 17: still rising faster than v (and not resting on the floor).
bool RisingFasterThan(const CCharacter& c, int v) {
  const float vy = c.velocity.y;
  // With v = -5 and vy = 0 in the air, 0 > -5 holds and the wait goes on; on the floor with vy = 0
  // it ends.
  return vy > static_cast<float>(v) && !(c.position.y <= 0.0f && vy <= 0.0f);
}

}  // namespace

R SetActionNumber(ActionRun& run, const int* w) {
  if (static_cast<unsigned>(w[0]) >= static_cast<unsigned>(CCharacter::kActionCount)) {
    // Logs with opcode 0 directly instead of run.Opcode().
    LogIgnoredOperand(0, w[0]);
    return R::kContinue;
  }
  run.self.currentAction = w[0];
  return R::kContinue;
}

R GoTo(ActionRun& run, const int* w) { return run.GoTo(w[0], R::kEndStep); }

R GoToNow(ActionRun& run, const int* w) { return run.GoTo(w[0], R::kContinue); }

R GoToIfMissed(ActionRun& run, const int* w) {
  return run.self.attackResult == 0 ? run.GoTo(w[0], R::kEndStep) : R::kContinue;
}

R GoToOnLanding(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  if (AboveFloor(c)) return R::kContinue;
  // Deletes the attacks before the jump, so none outlast the landing.
  if (c.attackKey != 0) DeleteAttacksByKey(run.OwnAttacks(), run.OwnEffects(), c.attackKey);
  AddEffectTo(run.OwnEffects(), -1, 140, &c.position, nullptr, 16, 40.0f);
  c.recovery2 = 0;
  return run.GoTo(w[0], R::kEndStep);
}

R GoToIfDown(ActionRun& run, const int* w) {
  return run.self.vitality <= 0 && run.self.regeneration == 0 ? run.GoTo(w[0], R::kEndStep) : R::kContinue;
}

R GoToNowIfHit(ActionRun& run, const int* w) {
  return run.self.attackResult == 2 ? run.GoTo(w[0], R::kContinue) : R::kContinue;
}

R GoToIfAttacksDone(ActionRun& run, const int* w) {
  return !AnyAttackActive(run.OwnAttacks()) && run.self.regeneration == 0 ? run.GoTo(w[0], R::kEndStep)
                                                                           : R::kContinue;
}

R GoToNowIfNear(ActionRun& run, const int* w) {
  if (run.opponent == nullptr) return R::kContinue;
  const D3DXVECTOR3 d = run.opponent->position - run.self.position;
  return D3DXVec3Length(&d) <= static_cast<float>(w[0]) ? run.GoTo(w[1], R::kContinue) : R::kContinue;
}

R GoToIfDamaged(ActionRun& run, const int* w) {
  return run.self.damageTaken != 0 ? run.GoTo(w[0], R::kEndStep) : R::kContinue;
}

R Mark(ActionRun& run, const int* w) {
  run.self.stream.SetMark(w[0]);
  return R::kContinue;
}

R Repeat(ActionRun& run, const int*) { return run.RepeatAndEnd(); }

R Wait(ActionRun& run, const int* w) {
  // The opcode itself uses up one step of the wait.
  run.self.waitCounter = w[0] - 1;
  return R::kEndStep;
}

R Land(ActionRun& run, const int*) { return AboveFloor(run.self) ? run.Stay() : Landed(run); }

R Pause(ActionRun& run, const int* w) {
  run.self.pauseCounter = w[0];
  return R::kEndStep;
}

R WaitFall(ActionRun& run, const int* w) { return RisingFasterThan(run.self, w[0]) ? run.Stay() : R::kContinue; }

R LandOrRepeat(ActionRun& run, const int*) { return AboveFloor(run.self) ? run.RepeatAndEnd() : Landed(run); }

R FallOrRepeat(ActionRun& run, const int* w) {
  return RisingFasterThan(run.self, w[0]) ? run.RepeatAndEnd() : R::kContinue;
}

R GoToIfSide(ActionRun& run, const int* w) {
  return run.self.descriptor.index == w[0] ? run.GoTo(w[1], R::kEndStep) : R::kContinue;
}

R Lock(ActionRun& run, const int* w) {
  // The character cannot lock while the opponent holds a lock.
  if (run.opponent != nullptr && run.opponent->lockCounter > 0) return run.Stay();
  run.self.lockCounter = w[0];
  return R::kContinue;
}

R Nothing(ActionRun&, const int*) { return R::kContinue; }

R IfVariant0(ActionRun& run, const int*) { return Block(run, run.self.descriptor.variant == 0); }

R IfVariant1(ActionRun& run, const int*) { return Block(run, run.self.descriptor.variant == 1); }

// A negative counter makes both this test and IfCounterRunning's test true.
R IfCounterDone(ActionRun& run, const int* w) { return Block(run, CounterOrZero(run, w[0]) <= 0); }

R IfCounterRunning(ActionRun& run, const int* w) { return Block(run, CounterOrZero(run, w[0]) != 0); }

R SetVariable(ActionRun& run, const int* w) {
  run.self.scriptVariable = w[0];
  return R::kContinue;
}

R AddVariable(ActionRun& run, const int* w) {
  run.self.scriptVariable += w[0];
  return R::kContinue;
}

R IfVariable(ActionRun& run, const int* w) { return Block(run, run.self.scriptVariable == w[0]); }

}  // namespace action_op

}  // namespace vq4
