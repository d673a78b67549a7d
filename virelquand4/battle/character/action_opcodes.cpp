/*
 * Maps action-script opcode numbers to their rows and gives handlers the stream operations they
 * share. FindActionOpcode binary-searches the ascending table, so numbers in the gaps (19, 30, 34
 * and so on) are unknown. HandleUnknownOpcode logs and then calls the installed handler, which by
 * default exits. Several numbers share one handler and differ only in operand count (82 to 85 take
 * three to six words for Extra), or rely on the handler reading Opcode() to tell them apart, as
 * the SpendPower and Effect families do. ActionRun counts every word it reads against the per-step
 * budget, including words dropped by SkipBlock.
 */
#include "virelquand4/battle/character/action_opcodes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "virelquand4/battle/character/action_ops.h"
#include "virelquand4/battle/character/character.h"
#include "common/core/log.h"

namespace vq4 {

namespace {

using namespace action_op;

// Ascending by number; FindActionOpcode searches it.
constexpr ActionOpcode kOpcodes[] = {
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
    {20, "SetCancel", 1, SetCancel},
    {21, "SetActionFlags", 1, SetActionFlags},
    {22, "ClearInput", 0, ClearInput},
    {23, "ResetUsed", 0, ResetUsed},
    {24, "MarkUsed", 1, MarkUsed},
    {25, "UnmarkUsed", 1, UnmarkUsed},
    {26, "SetStance", 1, SetStance},
    {27, "SetHitState", 1, SetHitState},
    {28, "StunStep", 0, StunStep},
    {29, "ClearStun", 0, ClearStun},
    {31, "Step", 3, Step},
    {32, "Rise", 2, Rise},
    {33, "Turn", 4, Turn},
    {35, "TurnToOpponent", 1, TurnToOpponent},
    {36, "StandAtOpponent", 3, StandAtOpponent},
    {37, "RiseCapped", 2, RiseCapped},
    {38, "FollowOpponent", 3, FollowOpponent},
    {39, "Gravity", 1, Gravity},
    {41, "Motion", 3, Motion},
    {42, "Freeze", 0, Freeze},
    {43, "Unfreeze", 0, Unfreeze},
    {45, "WeaponAlpha", 2, WeaponAlpha},
    {46, "BodyAlpha", 1, BodyAlpha},
    {47, "PowerMotion", 3, PowerMotion},
    {48, "ScaleVelocity", 1, ScaleVelocity},
    {49, "StepFromOpponent", 3, StepFromOpponent},
    {50, "SetChain", 1, SetChain},
    {51, "SetCounter", 2, SetCounter},
    {52, "AddCounter", 2, AddCounter},
    {54, "AddColour", 1, AddColour},
    {55, "ClearColour", 0, ClearColour},
    {56, "SetLaunch", 1, SetLaunch},
    {57, "SetEvade", 1, SetEvade},
    {58, "SetFinish", 1, SetFinish},
    {60, "CameraFollow", 1, CameraFollow},
    {61, "CameraFollowIfHit", 1, CameraFollowIfHit},
    {62, "CameraMove", 7, CameraMove},
    {63, "CameraAround", 7, CameraAround},
    {64, "CameraAroundRandom", 7, CameraAroundRandom},
    {65, "CameraAroundSide", 7, CameraAroundSide},
    {66, "Shake", 2, Shake},
    {67, "CameraTurn", 2, CameraTurn},
    {68, "CameraTurnRise", 4, CameraTurnRise},
    {69, "CameraHome", 0, CameraHome},
    {70, "Sound", 1, Sound},
    {75, "Voice", 3, Voice},
    {79, "AddMotionFactor", 1, AddMotionFactor},
    {80, "SparksAtHands", 1, SparksAtHands},
    {81, "SparksAtCentre", 1, SparksAtCentre},
    {82, "Extra2", 3, Extra},
    {83, "Extra3", 4, Extra},
    {84, "Extra4", 5, Extra},
    {85, "Extra5", 6, Extra},
    {86, "PowerColour", 3, PowerColour},
    {88, "ClearJumpsUsed", 0, ClearJumpsUsed},
    {90, "Lock", 1, Lock},
    {91, "GainSpirit", 1, GainSpirit},
    {92, "SetGaugeGain", 1, SetGaugeGain},
    {93, "PowerUp", 3, PowerUp},
    {94, "SlowOpponent", 1, SlowOpponent},
    {95, "ClearDamageTaken", 0, ClearDamageTaken},
    {96, "Light", 7, Light},
    {97, "LightFade", 0, LightFade},
    {99, "Nothing", 0, Nothing},
    {100, "DeleteAttacks", 0, DeleteAttacks},
    {101, "ClearAttackKey", 0, ClearAttackKey},
    {103, "SetOpenness", 1, SetOpenness},
    {110, "AttackAtPoint", 12, AttackAtPoint},
    {120, "AttackAt", 14, AttackAt},
    {140, "AttackWords", kVariableOperands, AttackWords},
    {160, "AttackVector", 3, AttackVector},
    {161, "AttackDuration", 1, AttackDuration},
    {162, "AttackValue", 1, AttackValue},
    {163, "AttackFlagsAll", 1, AttackFlagsAll},
    {164, "AttackMaxHits", 1, AttackMaxHits},
    {165, "AttackTarget", 0, AttackTarget},
    {171, "FirstHitSlowdownVariant0", 1, FirstHitSlowdownIf},
    {172, "FirstHitSlowdownVariant1", 1, FirstHitSlowdownIf},
    {175, "AddFirstHitSlowdown", 1, AddFirstHitSlowdown},
    {176, "AttackSlowdown", 1, AttackSlowdown},
    {180, "ChipDamage", 1, ChipDamage},
    {181, "CounterValue", 1, CounterValue},
    {184, "GuardDamage", 1, GuardDamage},
    {185, "KnockBack", 4, KnockBack},
    {186, "ReHitInterval", 1, ReHitInterval},
    {187, "Damage", 1, Damage},
    {188, "Levels", 3, Levels},
    {189, "HitEffectSound", 2, HitEffectSound},
    {191, "TriggerAll", 1, TriggerAll},
    {192, "TriggerCounter", 1, TriggerCounter},
    {193, "ScreenShake", 1, ScreenShake},
    {194, "IfVariant0", 0, IfVariant0},
    {195, "IfVariant1", 0, IfVariant1},
    {197, "IfCounterDone", 1, IfCounterDone},
    {198, "IfCounterRunning", 1, IfCounterRunning},
    {199, "EndBlock", 0, Nothing},
    {201, "FieldEffects", 1, FieldEffects},
    {230, "AddHeat", 1, AddHeat},
    {231, "HeatBurst", 0, HeatBurst},
    {250, "GoToIfOpen", 1, GoToIfOpen},
    {251, "GoToIfOpenOrRecovering", 1, GoToIfOpen},
    {260, "SpendPower2000", 0, SpendPower},
    {261, "SpendPower4000", 0, SpendPower},
    {262, "SpendPowerFinish", 0, SpendPower},
    {263, "SpendPower6000", 0, SpendPower},
    {264, "SpendPower12000", 0, SpendPower},
    {266, "SpendPower4000Quiet", 0, SpendPower},
    {267, "ScaleVelocityIfFriction", 1, ScaleVelocityIfFriction},
    {268, "SetFrictionScale", 1, SetFrictionScale},
    {269, "SpendPower4000Quiet2", 0, SpendPower},
    {270, "SpendPower4000Shown", 0, SpendPower},
    {271, "SlowOpponentBy", 1, SlowOpponentBy},
    {274, "SetVariable", 1, SetVariable},
    {275, "AddVariable", 1, AddVariable},
    {276, "IfVariable", 1, IfVariable},
    {280, "SetPermission1", 1, SetPermission},
    {281, "SetPermission2", 1, SetPermission},
    {290, "Stop", 0, Stop},
    {291, "RiseIfLaunched", 2, RiseIfLaunched},
    {300, "Effect", 7, Effect},
    {301, "EffectColour", 13, Effect},
    {310, "EffectAtPoint", 5, EffectAtPoint},
    {311, "EffectAtPointColour", 11, EffectAtPoint},
    {320, "Trail", 9, Trail},
    {400, "SystemEffect", 7, Effect},
    {410, "SystemEffectAtPoint", 5, EffectAtPoint},
    {411, "SystemEffectAtPointColour", 8, EffectAtPoint},
    {500, "BackEffect", 4, BackEffect},
    {501, "BackEffectColour", 8, BackEffect},
    {502, "BackEffectAt", 11, BackEffectAt},
    {511, "BackEffectAtPoint", 9, BackEffectAtPoint},
    {9998, "Nothing2", 0, Nothing},
};

// Ignores both arguments and ends the process with 765.
void ExitOnUnknownOpcode(int, int) { std::exit(765); }

// Process-wide state shared by every character, not per-step.
UnknownOpcodeHandler g_unknownOpcode = ExitOnUnknownOpcode;

}  // namespace

// Relies on the table staying strictly ascending; a row inserted out of order can make lower_bound
// miss it or others with no error.
const ActionOpcode* FindActionOpcode(int number) {
  const auto* end = std::end(kOpcodes);
  const auto* row =
      std::lower_bound(std::begin(kOpcodes), end, number, [](const ActionOpcode& r, int n) { return r.number < n; });
  // For 19, lower_bound lands on row 20, whose number differs, so the result is null.
  return row != end && row->number == number ? row : nullptr;
}

std::span<const ActionOpcode> ActionOpcodeTable() { return kOpcodes; }

// Null restores the exiting default, so the stored handler is never null.
UnknownOpcodeHandler SetUnknownOpcodeHandler(UnknownOpcodeHandler handler) {
  UnknownOpcodeHandler previous = g_unknownOpcode;
  g_unknownOpcode = handler ? handler : ExitOnUnknownOpcode;
  return previous;
}

void HandleUnknownOpcode(int opcode, int action) {
  char text[200];
  // The text is cut off at 199 characters plus the terminator if it is longer.
  std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：不明な命令です（命令 = %d、行動 = %d）。\n", opcode,
                action);
  WriteLog(1, 1, text);
  // Called after the log line is written, so the log survives an exit.
  g_unknownOpcode(opcode, action);
}

int ActionRun::Read() {
  ++wordsRead_;
  // Sign-extends the low 16 bits: a word 0xFFFF reads as -1 and 0x7FFF as 32767.
  return static_cast<std::int16_t>(self.stream.Read());
}

ActionResult ActionRun::Stay() {
  // Moves back by the opcode plus its operands, so a one-operand Wait steps back two words and is
  // read again next step.
  self.stream.Skip(-opcodeWords_);
  return ActionResult::kEndStep;
}

ActionResult ActionRun::RepeatAndEnd() {
  self.stream.Repeat();
  return ActionResult::kEndStep;
}

void ActionRun::SkipBlock() {
  // Stops at the budget too, and a 199 or 9999 operand word inside the block also ends the skip.
  while (!OverBudget()) {
    const int word = Read();
    // The terminator itself is consumed, so reading resumes just after it.
    if (word == 199 || word == 9999) return;
  }
}

ActionResult ActionRun::GoTo(int action, ActionResult then) {
  // Any failure of SetAction turns into kFail regardless of `then`.
  return FAILED(self.SetAction(action, 1)) ? ActionResult::kFail : then;
}

// Both cameras are null when there is no battle context.
CManageCamera* ActionRun::ScriptCamera() const { return context ? context->GetCamera(1) : nullptr; }
CManageCamera* ActionRun::BattleCamera() const { return context ? context->GetCamera(0) : nullptr; }
// These forwarders go through the character, so they work without a context.
CManageEffect* ActionRun::OwnEffects() const { return self.OwnEffects(); }
CManageEffect* ActionRun::SystemEffects() const { return self.SystemEffects(); }
CManageEffect* ActionRun::BackgroundEffects() const { return self.BackgroundEffects(); }
CManageAttack* ActionRun::OwnAttacks() const { return self.OwnAttacks(); }

}  // namespace vq4
