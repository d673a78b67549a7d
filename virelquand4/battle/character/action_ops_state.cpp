// State opcodes: cancel state, action flags, used actions, stance and stun,
// gauges and counters, attack keys.
#include <cstring>

#include "virelquand4/battle/character/action_ops.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/character_links.h"

namespace vq4 {

namespace action_op {

using R = ActionResult;

namespace {

R MarkUsedAs(ActionRun& run, int action, int value) {
  // The unsigned comparison makes negative numbers fail too. A bad number is logged and skipped,
  // and the script goes on.
  if (static_cast<unsigned>(action) >= static_cast<unsigned>(CCharacter::kActionCount)) {
    LogIgnoredOperand(run.Opcode(), action);
    return R::kContinue;
  }
  run.self.used[action] = value;
  return R::kContinue;
}

// The script counter an operand names, or null (logged) outside 0 to 4.
int* Counter(ActionRun& run, int i) {
  if (static_cast<unsigned>(i) < static_cast<unsigned>(CCharacter::kScriptCounters)) return &run.self.scriptCounter[i];
  LogIgnoredOperand(run.Opcode(), i);
  return nullptr;
}

}  // namespace

R SetCancel(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // Both permissions are cleared whatever the case, as SetAction also does.
  c.permission1 = 0;
  c.permission2 = 0;
  switch (w[0]) {
    case 2:
      // Case 2 gives state 2 only before the attack has any result; otherwise the state is 0.
      c.cancelState = c.attackResult == 0 ? 2 : 0;
      break;
    case 3:
      // 0x29 is bits 0x1, 0x8 and 0x20; case 4's 0x2A swaps 0x1 for 0x2.
      c.cancelState = (c.hitState & 0x29) != 0 ? 1 : 0;
      break;
    case 4:
      c.cancelState = (c.hitState & 0x2A) != 0 ? 1 : 0;
      break;
    case 6:
      // Without 0x20 the cancel state is left unchanged; bit 0x8 is cleared either way.
      if ((c.hitState & 0x20) != 0) c.cancelState = (c.hitState & 0x1) != 0 ? 1 : 0;
      c.hitState &= ~0x8;
      break;
    default:  // 0, 5 and any other value are the state itself
      c.cancelState = w[0];
      break;
  }
  return R::kContinue;
}

R SetActionFlags(ActionRun& run, const int* w) {
  run.self.actionFlags = static_cast<DWORD>(w[0]);
  return R::kContinue;
}

R ClearInput(ActionRun& run, const int*) {
  run.self.inputs.Clear();
  return R::kContinue;
}

R ResetUsed(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  std::memset(c.used, 0, sizeof c.used);
  // Actions 19 to 21 stay marked; only ClearJumpsUsed or UnmarkUsed clears them.
  c.used[19] = c.used[20] = c.used[21] = 1;
  c.attackKey = 0;
  c.attackResult = 0;
  return R::kContinue;
}

R MarkUsed(ActionRun& run, const int* w) { return MarkUsedAs(run, w[0], 1); }

R UnmarkUsed(ActionRun& run, const int* w) { return MarkUsedAs(run, w[0], 0); }

R SetStance(ActionRun& run, const int* w) {
  run.self.stance = w[0];
  return FAILED(run.self.RefreshColour(0)) ? R::kFail : R::kContinue;
}

R SetHitState(ActionRun& run, const int* w) {
  // With no vitality left, the operand is ignored and hitState becomes 3.
  run.self.hitState = run.self.vitality <= 0 ? 3 : w[0];
  return R::kContinue;
}

R StunStep(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  // Bit 0x4 goes straight to state 3 with count 4. From hitState 1 and count 0, two steps give 2
  // and then 4, and the second step sets stance 0. State 3 with count 3 falls to the last branch
  // and adds 2, since 3 has no 0x20 bit.
  if ((c.hitState & 0x4) != 0) {
    c.hitState = 3;
    c.stunCounter = 4;
  } else if (c.hitState == 3 && c.stunCounter <= 2) {
    ++c.stunCounter;
  } else {
    if ((c.hitState & 0x20) != 0) {
      ++c.stunCounter;
    } else {
      c.stunCounter += 2;
      // The cap of 2.0 never binds on a negative amount. AddSlowdown still floors slowdown at 0.2,
      // and motionFactor is floored at 0.3.
      c.AddSlowdown(-0.25f, 2.0f);
      c.AddMotionFactor(-0.4f);
    }
    if (c.stunCounter >= 4) c.stance = 0;
  }
  return R::kContinue;
}

R ClearStun(ActionRun& run, const int*) {
  run.self.stunCounter = 0;
  return R::kContinue;
}

R SetChain(ActionRun& run, const int* w) {
  run.self.chain = w[0];
  // A chain of 0 also clears recovery2, one of the two counters SetAction waits on for actions 39
  // to 41.
  if (w[0] == 0) run.self.recovery2 = 0;
  return R::kContinue;
}

R SetCounter(ActionRun& run, const int* w) {
  // A negative value is stored as 0.
  if (int* counter = Counter(run, w[0])) *counter = w[1] < 0 ? 0 : w[1];
  return R::kContinue;
}

R AddCounter(ActionRun& run, const int* w) {
  if (int* counter = Counter(run, w[0])) {
    *counter += w[1];
    // A counter never goes below 0: 3 plus -5 gives 0.
    if (*counter < 0) *counter = 0;
  }
  return R::kContinue;
}

R SetLaunch(ActionRun& run, const int* w) {
  run.self.launch = w[0] != 0 ? 1 : 0;
  return R::kContinue;
}

R SetEvade(ActionRun& run, const int* w) {
  run.self.evadeCounter = w[0];
  return R::kContinue;
}

R SetFinish(ActionRun& run, const int* w) {
  // Once opcode 262 has set finishLock, this always writes 0.
  run.self.finish = w[0] != 0 && run.self.finishLock == 0 ? 1 : 0;
  return R::kContinue;
}

R AddMotionFactor(ActionRun& run, const int* w) {
  run.self.AddMotionFactor(static_cast<float>(w[0]) * 0.01f);
  return R::kContinue;
}

R SparksAtHands(ActionRun& run, const int* w) {
  run.self.sparkCounter1 = w[0];
  return R::kContinue;
}

R SparksAtCentre(ActionRun& run, const int* w) {
  run.self.sparkCounter2 = w[0];
  return R::kContinue;
}

R Extra(ActionRun& run, const int* w) {
  // 82 to 85 pass two to five values; the rest are 0.
  const int count = run.Opcode() - 80;
  float v[5] = {0, 0, 0, 0, 0};
  for (int i = 0; i < count; ++i) v[i] = static_cast<float>(w[1 + i]);
  run.self.SetExtraValue(w[0], v[0], v[1], v[2], v[3], v[4]);
  return R::kContinue;
}

R ClearJumpsUsed(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  // The three jump flags are cleared only in power-up or rule mode 3; otherwise nothing changes.
  if (c.powerUpMode != 0 || c.ruleMode == 3) c.used[19] = c.used[20] = c.used[21] = 0;
  return R::kContinue;
}

R GainSpirit(ActionRun& run, const int* w) {
  // The gain is 80% of the operand, and only while gaugeGain is set; every SetAction turns it back
  // on.
  if (run.self.gaugeGain != 0) run.self.AddSpirit(static_cast<float>(w[0]) * 0.8f);
  return R::kContinue;
}

R SetGaugeGain(ActionRun& run, const int* w) {
  run.self.gaugeGain = w[0] != 0 ? 1 : 0;
  return R::kContinue;
}

R SlowOpponent(ActionRun& run, const int* w) {
  // Like SlowOpponentBy, w[0] is a percentage, but here the result is capped at 0.75.
  if (run.opponent != nullptr) run.opponent->AddSlowdown(static_cast<float>(w[0]) * 0.01f, 0.75f);
  return R::kContinue;
}

R ClearDamageTaken(ActionRun& run, const int*) {
  run.self.damageTaken = 0;
  return R::kContinue;
}

R DeleteAttacks(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  // Attacks are deleted only with a nonzero key; trail effects are deleted every time.
  if (c.attackKey != 0) DeleteAttacksByKey(run.OwnAttacks(), run.OwnEffects(), c.attackKey);
  DeleteEffectsByKey(c.GetTrailEffects(), c.trailKey);
  return R::kContinue;
}

R ClearAttackKey(ActionRun& run, const int*) {
  run.self.attackKey = 0;
  return R::kContinue;
}

R SetOpenness(ActionRun& run, const int* w) {
  run.self.openness = w[0];
  return R::kContinue;
}

}  // namespace action_op

}  // namespace vq4
