// State opcodes: command mode and attributes, the input history, used
// actions, hurt mask and hit reactions, stagger, script variables and the
// key, status flags, timers and windows, life, and the class's own values.
#include <cstring>

#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/character.h"

namespace vq3 {

namespace action_op {

namespace {

constexpr DWORD kReactionBit0 = 0x1, kReactionBit1 = 0x2, kReactionBit2 = 0x4, kReactionBit3 = 0x8,
                kReactionBit5 = 0x20;

R SetCommandMode(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // Both cancel windows close whatever mode is asked.
  c.cancelWindow9 = 0;
  c.cancelWindow8 = 0;
  switch (w[0]) {
    case 2:
      // Mode 2 holds only after a miss (hitResult 0), and any hit result gives 0.
      c.commandMode = c.hitResult == 0 ? 2 : 0;
      break;
    case 3:
      c.commandMode = (c.hitReaction & (kReactionBit0 | kReactionBit3 | kReactionBit5)) != 0 ? 1 : 0;
      break;
    case 4:
      c.commandMode = (c.hitReaction & (kReactionBit1 | kReactionBit3 | kReactionBit5)) != 0 ? 1 : 0;
      break;
    case 6:
      // commandMode changes only when bit 5 is set, but bit 3 is cleared either way.
      if (c.hitReaction & kReactionBit5) c.commandMode = (c.hitReaction & kReactionBit0) != 0 ? 1 : 0;
      c.hitReaction &= ~kReactionBit3;
      break;
    default:  // 0, 1, 5 and any other mode as it stands
      c.commandMode = w[0];
      break;
  }
  return R::kContinue;
}

R SetAttributes(ActionRun& run, const int* w) {
  run.self.attributes = w[0];  // the operand's sign fills bits 15 to 31
  return R::kContinue;
}

R ClearInput(ActionRun& run, const int*) {
  run.self.inputs.Clear();
  return R::kContinue;
}

R ClearInputInCombo(ActionRun& run, const int*) {
  // Clears only when not down and attribute 0x4 is set.
  if (!run.self.downState && (run.self.attributes & 0x4) != 0) run.self.inputs.Clear();
  return R::kContinue;
}

R ResetUsed(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  // Clears the whole table, then marks actions 46 to 48 as used. FreeBoostActions frees those
  // three when powered up or in gauge mode 3.
  std::memset(c.used, 0, sizeof c.used);
  c.used[46] = c.used[47] = c.used[48] = 1;
  c.key = 0;
  c.hitResult = 0;
  return R::kContinue;
}

R MarkUsed(ActionRun& run, const int* w) {
  if (InTable(run, w[0], CCharacter::kActionCount)) run.self.used[w[0]] = 1;
  return R::kContinue;
}

R UnmarkUsed(ActionRun& run, const int* w) {
  if (InTable(run, w[0], CCharacter::kActionCount)) run.self.used[w[0]] = 0;
  return R::kContinue;
}

R FreeBoostActions(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  if (c.powerUp != 0 || c.gaugeMode == 3) c.used[46] = c.used[47] = c.used[48] = 0;
  return R::kContinue;
}

R SetHurtMask(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  c.hurtMask = w[0];
  // Status and tint are cleared and the colour set to white, keeping the current alpha.
  // ClearStatus forces alpha to 1.
  c.statusFlags = 0;
  c.tint = 0;
  const float rgba[4] = {1.0f, 1.0f, 1.0f, c.alpha};
  c.SetColor(rgba);
  return R::kContinue;
}

R SetHitReaction(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  c.hitReaction = static_cast<DWORD>(w[0]);
  // At zero life the operand is overridden with 3.
  if (c.life <= 0) c.hitReaction = 3;
  return R::kContinue;
}

R StaggerStep(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  // Bit 2 jumps to stagger 4. Reaction 3 counts up by one and returns early, so the mask stays
  // even at 3. Bit 5 adds one, and anything else adds two and shrinks both scales. A plain
  // reaction 1 at stagger 2 reaches 4 and clears hurtMask.
  if (c.hitReaction & kReactionBit2) {
    c.hitReaction = 3;
    c.stagger = 4;
  } else if (c.hitReaction == 3 && c.stagger <= 2) {
    ++c.stagger;
    return R::kContinue;
  } else if (c.hitReaction & kReactionBit5) {
    ++c.stagger;
  } else {
    c.stagger += 2;
    c.AddComboScale(-0.25f, 2.0f);
    c.AddGaugeScale(-0.4f);
  }
  if (c.stagger >= 4) c.hurtMask = 0;
  return R::kContinue;
}

R ClearStagger(ActionRun& run, const int*) {
  run.self.stagger = 0;
  return R::kContinue;
}

R SetAirActions(ActionRun& run, const int* w) {
  run.self.airActions = w[0];
  // Zero air actions also clear blockA.
  if (w[0] == 0) run.self.blockA = 0;
  return R::kContinue;
}

// Opcodes 51 and 52: the variables never fall below 0.
void StoreVariable(CCharacter& c, int i, int value) {
  // The value is cut to 16 bits, then floored at 0. 100 stays 100, -5 becomes 0, and 40000 becomes
  // -25536 and so 0.
  const std::int16_t v = static_cast<std::int16_t>(value);
  c.variables[i] = v < 0 ? 0 : v;
}

R SetVariable(ActionRun& run, const int* w) {
  if (InTable(run, w[0], CCharacter::kVariables)) StoreVariable(run.self, w[0], w[1]);
  return R::kContinue;
}

R AddVariable(ActionRun& run, const int* w) {
  // The sum is taken before the floor, so a variable of 3 plus -5 stores 0.
  if (InTable(run, w[0], CCharacter::kVariables)) StoreVariable(run.self, w[0], run.self.variables[w[0]] + w[1]);
  return R::kContinue;
}

R KeyToVariable(ActionRun& run, const int* w) {
  // The key is cut to 16 bits without the floor, so the variable may go negative. VariableToKey
  // widens it back.
  if (InTable(run, w[0], CCharacter::kVariables)) run.self.variables[w[0]] = static_cast<std::int16_t>(run.self.key);
  return R::kContinue;
}

R VariableToKey(ActionRun& run, const int* w) {
  if (InTable(run, w[0], CCharacter::kVariables)) run.self.key = run.self.variables[w[0]];
  return R::kContinue;
}

R ClearKey(ActionRun& run, const int*) {
  run.self.key = 0;
  return R::kContinue;
}

R SetAttackIdle(ActionRun& run, const int* w) {
  run.self.attackIdle = w[0];
  return R::kContinue;
}

R AddStatus(ActionRun& run, const int* w) {
  run.self.statusFlags |= static_cast<DWORD>(w[0]);
  return R::kContinue;
}

R ClearStatus(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  c.statusFlags = 0;
  c.tint = 0;
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  c.SetColor(white);
  return R::kContinue;
}

R SetHitReactionEnable(ActionRun& run, const int* w) {
  run.self.hitReactionEnable = w[0] != 0;
  return R::kContinue;
}

R SetInvulnerable(ActionRun& run, const int* w) {
  run.self.invulnerable = w[0];
  return R::kContinue;
}

R SetGuardRule(ActionRun& run, const int* w) {
  // A set guardRuleB, as SpendP's opcode 262 sets it, makes this clear guardRuleA whatever the
  // operand.
  run.self.guardRuleA = w[0] != 0 && run.self.guardRuleB == 0;
  return R::kContinue;
}

R SetDownState(ActionRun& run, const int* w) {
  run.self.downState = w[0] != 0;
  return R::kContinue;
}

R SetCancelWindow9(ActionRun& run, const int* w) {
  run.self.cancelWindow9 = w[0];
  return R::kContinue;
}

R SetCancelWindow8(ActionRun& run, const int* w) {
  run.self.cancelWindow8 = w[0];
  return R::kContinue;
}

R ClearComboHits(ActionRun& run, const int*) {
  run.self.comboHits = 0;
  return R::kContinue;
}

R ClearDamageReceived(ActionRun& run, const int*) {
  run.self.damageReceived = 0;
  return R::kContinue;
}

R SuperFreeze(ActionRun& run, const int* w) {
  // Waits while the opponent's own freeze runs.
  if (run.links.opponent->superFreeze != 0) return run.Stay();
  // The freeze length is stored only once the opponent's own freeze is 0.
  run.self.superFreeze = w[0];
  return R::kContinue;
}

R SetGaugeGain(ActionRun& run, const int* w) {
  run.self.gaugeGainEnable = w[0] != 0;
  return R::kContinue;
}

R FullDamage(ActionRun& run, const int*) {
  run.self.flag182 = 1;
  return R::kContinue;
}

R AddLife(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // In hundredths of a percent; in double, so that 2500 of 10000 is 2500.
  c.life += static_cast<int>(static_cast<double>(w[0]) * c.maxLife * 0.0001);
  // The result is kept between 0 and maxLife. For example, -2500 with a maxLife of 10000 takes a
  // quarter of full life.
  if (c.life > c.maxLife) c.life = c.maxLife;
  if (c.life < 0) c.life = 0;
  return R::kContinue;
}

R Extra(ActionRun& run, const int* w) {
  // Opcode 82 gives two values, 83 three, 84 four, 85 five; the rest are 0.
  float v[5] = {0, 0, 0, 0, 0};
  const int given = run.Opcode() - 80;
  // Reads w[1] to w[given], matching the operand counts 3 to 6 in the rows. w[0] selects the value
  // set.
  for (int i = 0; i < given; ++i) v[i] = static_cast<float>(w[1 + i]);
  run.self.SetExtraValue(w[0], v[0], v[1], v[2], v[3], v[4]);
  return R::kContinue;
}

// Each row holds the opcode, its name, its number of operand words and the handler; handlers read
// at most that many words of w.
constexpr ActionOpcode kRows[] = {
    {20, "SetCommandMode", 1, SetCommandMode},
    {21, "SetAttributes", 1, SetAttributes},
    {22, "ClearInput", 0, ClearInput},
    {23, "ResetUsed", 0, ResetUsed},
    {24, "MarkUsed", 1, MarkUsed},
    {25, "UnmarkUsed", 1, UnmarkUsed},
    {26, "SetHurtMask", 1, SetHurtMask},
    {27, "SetHitReaction", 1, SetHitReaction},
    {28, "StaggerStep", 0, StaggerStep},
    {29, "ClearStagger", 0, ClearStagger},
    {50, "SetAirActions", 1, SetAirActions},
    {51, "SetVariable", 2, SetVariable},
    {52, "AddVariable", 2, AddVariable},
    {53, "AddLife", 1, AddLife},
    {54, "AddStatus", 1, AddStatus},
    {55, "ClearStatus", 0, ClearStatus},
    {56, "SetHitReactionEnable", 1, SetHitReactionEnable},
    {57, "SetInvulnerable", 1, SetInvulnerable},
    {58, "SetGuardRule", 1, SetGuardRule},
    {82, "Extra2", 3, Extra},
    {83, "Extra3", 4, Extra},
    {84, "Extra4", 5, Extra},
    {85, "Extra5", 6, Extra},
    {87, "ClearComboHits", 0, ClearComboHits},
    {88, "FreeBoostActions", 0, FreeBoostActions},
    {90, "SuperFreeze", 1, SuperFreeze},
    {92, "SetGaugeGain", 1, SetGaugeGain},
    {95, "ClearDamageReceived", 0, ClearDamageReceived},
    {101, "ClearKey", 0, ClearKey},
    {103, "SetAttackIdle", 1, SetAttackIdle},
    {104, "KeyToVariable", 1, KeyToVariable},
    {105, "VariableToKey", 1, VariableToKey},
    {182, "FullDamage", 0, FullDamage},
    {268, "SetDownState", 1, SetDownState},
    {273, "ClearInputInCombo", 0, ClearInputInCombo},
    {280, "SetCancelWindow9", 1, SetCancelWindow9},
    {281, "SetCancelWindow8", 1, SetCancelWindow8},
};

}  // namespace

}  // namespace action_op

std::span<const ActionOpcode> StateOpcodes() { return action_op::kRows; }

}  // namespace vq3
