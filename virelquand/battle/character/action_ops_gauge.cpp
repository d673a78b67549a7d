// Gauge opcodes: gains and the spends of gauge P and gauge B with their
// displays, and the power multiplier that empties both gauges.
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/character.h"

namespace vq3 {

namespace action_op {

namespace {

R AddGaugeP(ActionRun& run, const int* w) {
  run.self.AddGaugeP(static_cast<float>(w[0]));
  return R::kContinue;
}

R GainGauge(ActionRun& run, const int* w) {
  if (run.self.gaugeGainEnable) run.self.AddGauge(static_cast<int>(static_cast<float>(w[0]) * 0.79999995f));
  return R::kContinue;
}

// The spends: gauge P's amount, and the display each shows (-1: none).
struct Spend {
  int opcode;
  float amount;
  int display;
};

constexpr Spend kSpends[] = {
    {260, 2000.0f, CCharacter::kSpend260}, {261, 4000.0f, CCharacter::kSpend261},
    {262, 8000.0f, CCharacter::kSpend262}, {264, 12000.0f, CCharacter::kSpend264},
    {266, 4000.0f, -1},                    {269, 6000.0f, -1},
    {270, 6000.0f, CCharacter::kSpend270},
};

R SpendP(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  for (const Spend& s : kSpends) {
    if (s.opcode != run.Opcode()) continue;
    c.AddGaugeP(-s.amount);
    if (s.display >= 0) c.spendDisplay[s.display] = 80;
  }
  if (run.Opcode() == 262) {
    // The guard-crush: the opponent's guard rule and combo scale.
    CCharacter& opponent = *run.links.opponent;
    c.guardRuleA = (opponent.attributes & 0x4) == 0;
    c.guardRuleB = 1;
    opponent.AddComboScale(0.75f, 0.75f);
  }
  return R::kContinue;
}

R SpendPCancel(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  c.AddGaugeP(c.variant == 1 ? -4000.0f : -5000.0f);
  c.spendDisplay[CCharacter::kSpend263] = 80;
  return R::kContinue;
}

R SpendB4000(ActionRun& run, const int*) {
  run.self.AddGauge(-4000);
  run.self.spendDisplay[CCharacter::kSpend265] = 80;
  return R::kContinue;
}

R PowerFromGauges(ActionRun& run, const int*) {
  CCharacter& c = run.self;
  const int g = c.gaugeB;
  const float above = static_cast<float>(g - 8000);
  c.power = g >= 8000 ? 1.0f + above * 0.000125f : 1.0f + above * 0.00003125f;
  // Exactly 1.0 means "no multiplier" to the hurt judgement.
  if (c.power == 1.0f) c.power = 1.0001f;
  c.AddGauge(-g);
  c.AddGaugeP(-c.gaugeP);
  c.powerUpTimer = 0;
  c.flag251 = 0;
  return R::kContinue;
}

constexpr ActionOpcode kRows[] = {
    {59, "AddGaugeP", 1, AddGaugeP},
    {91, "GainGauge", 1, GainGauge},
    {98, "PowerFromGauges", 0, PowerFromGauges},
    {260, "SpendP2000", 0, SpendP},
    {261, "SpendP4000", 0, SpendP},
    {262, "SpendP8000Crush", 0, SpendP},
    {263, "SpendPCancel", 0, SpendPCancel},
    {264, "SpendP12000", 0, SpendP},
    {265, "SpendB4000", 0, SpendB4000},
    {266, "SpendP4000Quiet", 0, SpendP},
    {269, "SpendP6000Quiet", 0, SpendP},
    {270, "SpendP6000", 0, SpendP},
};

}  // namespace

}  // namespace action_op

std::span<const ActionOpcode> GaugeOpcodes() { return action_op::kRows; }

}  // namespace vq3
