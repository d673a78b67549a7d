// Control opcodes: going to actions, marks, waits and landings, conditional
// blocks and the end of the script.
#include <cmath>
#include <cstdio>

#include "common/core/log.h"
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/battle_links.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_camera.h"

namespace vq3 {

namespace action_op {

constexpr float kDegrees = 57.2957795f;  // 180 / pi

// Formats the opcode and the rejected operand into a fixed 160-byte buffer, which snprintf
// truncates if needed, and writes it to the log. The handlers that call it then carry on with the
// script rather than failing it.
void LogIgnoredOperand(int opcode, int value) {
  char text[160];
  std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：範囲外の値を無視しました（命令 = %d、値 = %d）。\n",
                opcode, value);
  WriteLog(0, 1, text);
}

// Casting both sides to unsigned makes a single comparison reject negative indices as well as
// those at or past count. For example, with count 8, indices 0 to 7 pass, while -1 (a huge
// unsigned value) and 8 fail. On failure it logs the current opcode with the index and returns
// false, and every caller then leaves its state untouched.
bool InTable(const ActionRun& run, int index, int count) {
  if (static_cast<unsigned>(index) < static_cast<unsigned>(count)) return true;
  LogIgnoredOperand(run.Opcode(), index);
  return false;
}

// Rotates the forward vector (0, 0, distance) by the given rotation with angle added to its yaw.
// Callers get an offset angle degrees off that facing at that range.
D3DXVECTOR3 Ahead(const D3DXVECTOR3& rotation, float angle, float distance) {
  const D3DXVECTOR3 forward(0.0f, 0.0f, distance);
  const D3DXVECTOR3 turn(rotation.x, rotation.y + angle, rotation.z);
  D3DXVECTOR3 out;
  RotateVector(&out, &forward, &turn);
  return out;
}

// atan2 gives the direction from `from` to `to` in the x–z plane in radians, and the result is
// converted to degrees and mapped as 270 minus that. A target straight along +x gives 270, and one
// straight along +z gives 270 - 90 = 180. The result is not wrapped; FaceOpponent wraps it before
// storing.
float FacingTowards(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  return 270.0f - std::atan2(to.z - from.z, to.x - from.x) * kDegrees;
}

// Drops the follow link that FollowOpponent sets. The velocity, step and rise opcodes call this,
// so any explicit move ends the following.
void ClearAttachment(CCharacter& c) {
  c.followed = nullptr;
  c.attachFrames = 0;
}

namespace {

// The attributes bit tested on either fighter by Landed, GoToNowIfOpen and IfOpponentCombo.
constexpr std::int32_t kBit2 = 0x4;

// Any height above zero counts as airborne, so the landing opcodes treat y <= 0 as the ground.
bool InAir(const CCharacter& c) { return c.position.y > 0.0f; }

// Writes the action number straight into the field instead of calling ChangeTo as the GoTo opcodes
// do. An out-of-range number is logged and ignored.
R SetActionNumber(ActionRun& run, const int* w) {
  if (InTable(run, w[0], CCharacter::kActionCount)) run.self.action = w[0];
  return R::kContinue;
}

// GoTo and GoToNow differ only in the result handed to ChangeTo: kEndStep ends this step, and
// kContinue lets it go on. Every "Now" opcode below passes kContinue.
R GoTo(ActionRun& run, const int* w) { return run.ChangeTo(w[0], R::kEndStep); }
R GoToNow(ActionRun& run, const int* w) { return run.ChangeTo(w[0], R::kContinue); }

// hitResult 0 takes this branch, while GoToNowIfHit takes value 2, so any other value takes
// neither.
R GoToIfMissed(ActionRun& run, const int* w) {
  return run.self.hitResult == 0 ? run.ChangeTo(w[0], R::kEndStep) : R::kContinue;
}

// Nothing happens while airborne. On the ground the action is switched first, and a kFail from
// ChangeTo is returned before any cleanup. Attacks and effects tagged with the fighter's key are
// deleted only when the key is nonzero. The function then returns kEndStep whatever ChangeTo gave.
R GoToOnLanding(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  if (InAir(c)) return R::kContinue;
  if (run.ChangeTo(w[0], R::kEndStep) == R::kFail) return R::kFail;
  if (c.key != 0) {
    DeleteAttacksOfKey(run.links.attacks, c.key);
    run.links.effects->DeleteByKey(c.key);
  }
  run.links.effects->AddBasic(99999, 140, &c.position.x, 16, 40);
  c.blockA = 0;
  c.thirdCountdown = 0;
  c.thirdFlag = 0;
  return R::kEndStep;
}

R GoToIfDown(ActionRun& run, const int* w) {
  // Training mode keeps a fighter at zero life from taking this branch.
  return run.self.life <= 0 && !run.self.training ? run.ChangeTo(w[0], R::kEndStep) : R::kContinue;
}

R GoToNowIfHit(ActionRun& run, const int* w) {
  return run.self.hitResult == 2 ? run.ChangeTo(w[0], R::kContinue) : R::kContinue;
}

R GoToIfAttacksDone(ActionRun& run, const int* w) {
  return !AnyAttackActive(run.links.attacks) ? run.ChangeTo(w[0], R::kEndStep) : R::kContinue;
}

// The distance includes height. The comparison is inclusive: with w[0] = 100, a distance of
// exactly 100 branches to w[1].
R GoToNowIfNear(ActionRun& run, const int* w) {
  const D3DXVECTOR3 d = run.links.opponent->position - run.self.position;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return static_cast<float>(w[0]) >= distance ? run.ChangeTo(w[1], R::kContinue) : R::kContinue;
}

R GoToIfDamaged(ActionRun& run, const int* w) {
  return run.self.damageReceived != 0 ? run.ChangeTo(w[0], R::kEndStep) : R::kContinue;
}

R Mark(ActionRun& run, const int* w) {
  run.self.stream.SetMark(w[0]);
  return R::kContinue;
}

R Repeat(ActionRun& run, const int*) { return run.RepeatAndEnd(); }

// Stores one less than the operand and ends the step. An operand of 5 leaves 4 in waitCounter, and
// 1 leaves 0.
R Wait(ActionRun& run, const int* w) {
  run.self.waitCounter = w[0] - 1;
  return R::kEndStep;
}

// The landing of opcodes 13 and 16: dust, a shake after a fall out of a
// combo, and the countdowns of the air cleared.
R Landed(ActionRun& run) {
  // Every path returns kContinue, so the script goes on past the landing opcode in the same step.
  // landingShake is reset only when the shake condition holds, so otherwise it stays set for a
  // later landing. The camera may be absent, in which case only the flag is cleared.
  CCharacter& c = run.self;
  run.links.systemEffects->AddBasic(99999, 140, &c.position.x, 16, 40);
  if (c.landingShake && (c.attributes & kBit2) != 0) {
    if (run.links.camera != nullptr) {
      run.links.camera->shakeAmplitude = 3.0f;
      run.links.camera->shakeSteps = 300;
    }
    c.landingShake = 0;
  }
  c.blockA = 0;
  c.thirdCountdown = 0;
  c.thirdFlag = 0;
  return R::kContinue;
}

// While airborne, Land holds the script with Stay and LandOrRepeat calls RepeatAndEnd. On the
// ground both run the same landing.
R Land(ActionRun& run, const int*) { return InAir(run.self) ? run.Stay() : Landed(run); }
R LandOrRepeat(ActionRun& run, const int*) { return InAir(run.self) ? run.RepeatAndEnd() : Landed(run); }

R Pause(ActionRun& run, const int* w) {
  // The stop counter is unsigned: a negative count would stop the fighter
  // for ever.
  if (w[0] < 0) {
    // The opcode is written out as 14, the number of this handler's row.
    LogIgnoredOperand(14, w[0]);
    run.self.stopCounter = 0;
  } else {
    run.self.stopCounter = static_cast<unsigned>(w[0]);
  }
  return R::kEndStep;
}

// Opcodes 15 and 17: still rising faster than v.
bool Rising(const CCharacter& c, int v) {
  // At ground height with no upward speed the fighter never counts as rising, whatever v is.
  // Otherwise the vertical velocity must exceed v strictly. With v = -5, an airborne fighter
  // falling at -3 still counts as rising and keeps waiting.
  if (c.position.y == 0.0f && c.velocity.y <= 0.0f) return false;
  return static_cast<float>(v) < c.velocity.y;
}

R WaitFall(ActionRun& run, const int* w) { return Rising(run.self, w[0]) ? run.Stay() : R::kContinue; }
R FallOrRepeat(ActionRun& run, const int* w) { return Rising(run.self, w[0]) ? run.RepeatAndEnd() : R::kContinue; }

R GoToIfSide(ActionRun& run, const int* w) {
  return w[0] == run.self.side ? run.ChangeTo(w[1], R::kEndStep) : R::kContinue;
}

R GoToNowIfOpponent(ActionRun& run, const int* w) {
  return w[0] == run.links.opponent->characterNumber ? run.ChangeTo(w[1], R::kContinue) : R::kContinue;
}

R GoToNowIfOpen(ActionRun& run, const int* w) {
  // Branches when the opponent's kBit2 attribute is clear, passing ChangeTo an extra 0 that no
  // other branch here passes.
  return (run.links.opponent->attributes & kBit2) == 0 ? run.ChangeTo(w[0], R::kContinue, 0) : R::kContinue;
}

// Consumes the opponent's flag251 by clearing it before branching, so one setting triggers one
// branch. PowerFromGauges also clears flag251 on its own fighter.
R GoToNowIfBoosted(ActionRun& run, const int* w) {
  CCharacter& opponent = *run.links.opponent;
  if (!opponent.flag251) return R::kContinue;
  opponent.flag251 = 0;
  return run.ChangeTo(w[0], R::kContinue);
}

R GoToNowIfVariant1(ActionRun& run, const int* w) {
  return run.self.variant == 1 ? run.ChangeTo(w[0], R::kContinue) : R::kContinue;
}

bool GaugeRuled(const CCharacter& c) { return c.gaugeMode == 2 || c.gaugeMode == 3; }

// Needs both the opponent's character number to equal w[0] and either fighter to be in gauge mode
// 2 or 3.
R GoToNowIfGaugeRule(ActionRun& run, const int* w) {
  const CCharacter& opponent = *run.links.opponent;
  return opponent.characterNumber == w[0] && (GaugeRuled(run.self) || GaugeRuled(opponent))
             ? run.ChangeTo(w[1], R::kContinue)
             : R::kContinue;
}

R GoToIfGaugeB(ActionRun& run, const int* w) {
  // The threshold is inclusive: gaugeB equal to w[0] branches to w[1].
  return run.self.gaugeB >= w[0] ? run.ChangeTo(w[1], R::kEndStep) : R::kContinue;
}

// Each If opcode passes the negation of its condition, so SkipBlock is called only when the
// condition fails. EndBlock, opcode 199, maps to Nothing, so reaching it after a block that ran
// has no effect.
R Block(ActionRun& run, bool skip) {
  if (skip) run.SkipBlock();
  return R::kContinue;
}

R IfVariant0(ActionRun& run, const int*) { return Block(run, run.self.variant != 0); }
R IfVariant1(ActionRun& run, const int*) { return Block(run, run.self.variant != 1); }

R IfOpponentCombo(ActionRun& run, const int* w) {
  const bool inCombo = (run.links.opponent->attributes & kBit2) != 0;
  // The operand picks the sense of the test. A nonzero w[0] skips the block when the opponent has
  // kBit2 set, and 0 skips it when the bit is clear.
  return Block(run, w[0] != 0 ? inCombo : !inCombo);
}

R IfVariableSpent(ActionRun& run, const int* w) {
  if (!InTable(run, w[0], CCharacter::kVariables)) return R::kContinue;
  // The block runs when the variable is 0 or below, and IfVariableSet runs its block when it is
  // nonzero.
  return Block(run, run.self.variables[w[0]] > 0);
}

R IfVariableSet(ActionRun& run, const int* w) {
  if (!InTable(run, w[0], CCharacter::kVariables)) return R::kContinue;
  return Block(run, run.self.variables[w[0]] == 0);
}

R Nothing(ActionRun&, const int*) { return R::kContinue; }

R EndScript(ActionRun& run, const int*) {
  // Passes the action number to HandleScriptEnd and returns kFail, the same result GoToOnLanding
  // passes up when ChangeTo fails.
  HandleScriptEnd(run.self.action);
  return R::kFail;
}

// Each row holds the opcode, its name, the number of operand words and the handler. The count says
// how many words w holds, so GoToNowIfNear, with 2, reads range w[0] and target w[1].
constexpr ActionOpcode kRows[] = {
    {0, "SetActionNumber", 1, SetActionNumber},
    {1, "GoTo", 1, GoTo},
    {2, "GoToNow", 1, GoToNow},
    {3, "GoToIfMissed", 1, GoToIfMissed},
    {4, "GoToOnLanding", 1, GoToOnLanding},
    {5, "GoToIfDown", 1, GoToIfDown},
    {6, "GoToNowIfHit", 1, GoToNowIfHit},
    {7, "GoToIfAttacksDone", 1, GoToIfAttacksDone},
    {8, "GoToNowIfNear", 2, GoToNowIfNear},
    {9, "GoToIfDamaged", 1, GoToIfDamaged},
    {10, "Mark", 1, Mark},
    {11, "Repeat", 0, Repeat},
    {12, "Wait", 1, Wait},
    {13, "Land", 0, Land},
    {14, "Pause", 1, Pause},
    {15, "WaitFall", 1, WaitFall},
    {16, "LandOrRepeat", 0, LandOrRepeat},
    {17, "FallOrRepeat", 1, FallOrRepeat},
    {18, "GoToIfSide", 2, GoToIfSide},
    {19, "GoToNowIfOpponent", 2, GoToNowIfOpponent},
    {99, "Nothing", 0, Nothing},
    {194, "IfVariant0", 0, IfVariant0},
    {195, "IfVariant1", 0, IfVariant1},
    {196, "IfOpponentCombo", 1, IfOpponentCombo},
    {197, "IfVariableSpent", 1, IfVariableSpent},
    {198, "IfVariableSet", 1, IfVariableSet},
    {199, "EndBlock", 0, Nothing},
    {250, "GoToNowIfOpen", 1, GoToNowIfOpen},
    {251, "GoToNowIfBoosted", 1, GoToNowIfBoosted},
    {252, "GoToNowIfVariant1", 1, GoToNowIfVariant1},
    {253, "GoToNowIfGaugeRule", 2, GoToNowIfGaugeRule},
    {254, "GoToIfGaugeB", 2, GoToIfGaugeB},
    {9999, "EndScript", 0, EndScript},
};

}  // namespace

}  // namespace action_op

// Returns a span over the static constexpr table, valid for the whole run. The gauge, look, move,
// scene and state tables are exposed the same way.
std::span<const ActionOpcode> FlowOpcodes() { return action_op::kRows; }

}  // namespace vq3
