// The state and gauge opcodes as tables of scripts and the state after a
// step: command modes, attributes, the input history, used actions, hurt
// mask, hit reactions and stagger, variables and the key, status flags and
// timers, life, the class's values, and the gauge spends.
#include <gtest/gtest.h>

#include "tests/virelquand/battle/character/fighter_fixture.h"

namespace fighter3 {
namespace {

using ActionState = FighterTest;
using Prep = std::function<void(CCharacter&, CCharacter&)>;
using Check = std::function<void(const CCharacter&, const CCharacter&)>;

// Records what opcodes 82 to 85 hand the character class.
class ExtraCharacter : public CCharacter {
 public:
  // Stores the index and the five values as floats; operands an opcode does not carry arrive as 0,
  // as the expected arrays show.
  HRESULT SetExtraValue(int index, float a, float b, float c, float d, float e) override {
    seen = {static_cast<float>(index), a, b, c, d, e};
    return S_OK;
  }
  // Starts at -1 everywhere, so a call that never came is told apart from one that passed zeros.
  std::array<float, 6> seen{-1, -1, -1, -1, -1, -1};
};

TEST_F(ActionState, CommandModesAndAttributes) {
  // Builds a check of the command mode alone, leaving the rest of the character unchecked.
  auto mode = [](int m) { return Check([m](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.commandMode, m); }); };
  auto reaction = [](DWORD r) { return Prep([r](CCharacter& c, CCharacter&) { c.hitReaction = r; }); };
  std::vector<ScriptCase> cases = {
      {"20 0", "SetCommandMode 0; Wait 9", 1, nullptr, mode(0)},
      {"20 1", "SetCommandMode 1; Wait 9", 1, nullptr, mode(1)},
      {"20 2 before a hit", "SetCommandMode 2; Wait 9", 1, nullptr, mode(2)},
      {"20 2 after one", "SetCommandMode 2; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.hitResult = 1; }, mode(0)},
      {"20 3 with bit 3", "SetCommandMode 3; Wait 9", 1, reaction(0x8), mode(1)},
      {"20 3 with bit 1 only", "SetCommandMode 3; Wait 9", 1, reaction(0x2), mode(0)},
      {"20 4 with bit 1", "SetCommandMode 4; Wait 9", 1, reaction(0x2), mode(1)},
      {"20 4 with bit 0 only", "SetCommandMode 4; Wait 9", 1, reaction(0x1), mode(0)},
      {"20 5", "SetCommandMode 5; Wait 9", 1, nullptr, mode(5)},
      {"20 6 with bits 5 and 0", "SetCommandMode 6; Wait 9", 1, reaction(0x29),
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.commandMode, 1);
         EXPECT_EQ(c.hitReaction, 0x21u) << "bit 3 cleared";
       }},
      {"20 6 with bit 5 alone", "SetCommandMode 6; Wait 9", 1, reaction(0x20), mode(0)},
      {"20 6 without bit 5", "SetCommandMode 6; Wait 9", 1, reaction(0x8),
       [](const CCharacter& c, const CCharacter&) {
         // With bit 5 missing the mode stays at its starting 1 and hitReaction drops to 0.
         EXPECT_EQ(c.commandMode, 1) << "unchanged";
         EXPECT_EQ(c.hitReaction, 0u);
       }},
      {"20 other", "SetCommandMode 9; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.cancelWindow8 = 4;
         c.cancelWindow9 = 4;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.commandMode, 9);
         // Any mode outside 0 to 6 is stored as given and zeroes both cancel windows.
         EXPECT_EQ(c.cancelWindow8 + c.cancelWindow9, 0);
       }},
      {"21 widens the sign", "SetAttributes -32768; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(static_cast<std::uint32_t>(c.attributes), 0xFFFF8000u); }},
      {"22 clears the history", "ClearInput; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.inputs.Push(0x10); },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.inputs.Word(0), 0); }},
      {"273 in a combo standing", "ClearInputInCombo; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.inputs.Push(0x10);
         c.attributes = 0x4;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.inputs.Word(0), 0); }},
      {"273 while down", "ClearInputInCombo; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.inputs.Push(0x10);
         c.attributes = 0x4;
         c.downState = 1;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.inputs.Word(0), 0x10); }},
  };
  RunCases(cases);
}

TEST_F(ActionState, UsedActionsHurtMaskAndStagger) {
  std::vector<ScriptCase> cases = {
      {"23", "ResetUsed; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.used[5] = 1;
         c.key = 4;
         c.hitResult = 2;
       },
       [](const CCharacter& c, const CCharacter&) {
         // Opcode 23 clears the used marks, 5 and 70 among them, then sets 46, 47 and 48 to 1
         // each, so they sum to 3.
         EXPECT_EQ(c.used[5] + c.used[70], 0);
         EXPECT_EQ(c.used[46] + c.used[47] + c.used[48], 3);
         // It also zeroes the key and hitResult.
         EXPECT_EQ(c.key + c.hitResult, 0);
       }},
      {"24 and 25", "MarkUsed 169; MarkUsed 3; UnmarkUsed 3; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.used[169], 1);
         EXPECT_EQ(c.used[3], 0);
       }},
      {"24 and 25 outside the actions", "MarkUsed 170; MarkUsed -1; UnmarkUsed 200; Wait 9", 1, nullptr,
       [this](const CCharacter& c, const CCharacter&) {
         // Out-of-range indices (170, -1, 200) leave the action at 70; each is logged with its
         // opcode and value.
         EXPECT_EQ(c.action, 70);
         EXPECT_TRUE(log_.Contains("命令 = 24、値 = 170"));
         EXPECT_TRUE(log_.Contains("命令 = 24、値 = -1"));
         EXPECT_TRUE(log_.Contains("命令 = 25、値 = 200"));
       }},
      {"88 in power-up", "FreeBoostActions; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.used[46] = c.used[47] = c.used[48] = 1;
         c.powerUp = 1;
         c.powerUpTimer = 100;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.used[46] + c.used[47] + c.used[48], 0); }},
      {"88 otherwise", "FreeBoostActions; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.used[46] = 1; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.used[46], 1); }},
      {"26", "SetHurtMask 6; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.statusFlags = 0x30;
         c.tint = 1;
         c.alpha = 0.5f;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.hurtMask, 6);
         // Setting the hurt mask also clears the status flags and the tint.
         EXPECT_EQ(c.statusFlags, 0u);
         EXPECT_EQ(c.tint, 0);
         // The mesh's first material is redrawn with the character's alpha of 0.5.
         EXPECT_FLOAT_EQ(c.mesh->GetMesh().materials[0].drawnDiffuse.a, 0.5f);
       }},
      {"27", "SetHitReaction 0x24; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.hitReaction, 0x24u); }},
      {"27 at no life", "SetHitReaction 0x24; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.life = 0; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.hitReaction, 3u); }},
      {"28 with bit 2", "StaggerStep; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.hitReaction = 0x4; },
       [](const CCharacter& c, const CCharacter&) {
         // Bit 2 turns the reaction into 3, sets stagger to 4 and clears the hurt mask.
         EXPECT_EQ(c.hitReaction, 3u);
         EXPECT_EQ(c.stagger, 4);
         EXPECT_EQ(c.hurtMask, 0);
       }},
      {"28 at 3 with a low counter", "StaggerStep; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.hitReaction = 3;
         c.stagger = 2;
         c.comboScale = 1.0f;
       },
       [](const CCharacter& c, const CCharacter&) {
         // From reaction 3 a stagger of 2 rises to 3 and the mask becomes 3, while comboScale
         // stays at 1.
         EXPECT_EQ(c.stagger, 3);
         EXPECT_EQ(c.hurtMask, 3);
         EXPECT_FLOAT_EQ(c.comboScale, 1.0f);
       }},
      {"28 with bit 5", "StaggerStep; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.hitReaction = 0x20;
         c.stagger = 3;
       },
       [](const CCharacter& c, const CCharacter&) {
         // Bit 5 raises stagger from 3 to 4 and clears the mask without scaling the combo.
         EXPECT_EQ(c.stagger, 4);
         EXPECT_EQ(c.hurtMask, 0);
         EXPECT_FLOAT_EQ(c.comboScale, 1.0f);
       }},
      {"28 otherwise", "StaggerStep; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.hitReaction = 1; },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.stagger, 2);
         EXPECT_EQ(c.hurtMask, 3);
         // In any other case stagger becomes 2, the mask 3, comboScale 0.75 and gaugeScale 0.6.
         EXPECT_FLOAT_EQ(c.comboScale, 0.75f);
         EXPECT_FLOAT_EQ(c.gaugeScale, 0.6f);
       }},
      {"29", "ClearStagger; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.stagger = 4; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.stagger, 0); }},
  };
  RunCases(cases);
}

TEST_F(ActionState, VariablesKeyTimersAndLife) {
  std::vector<ScriptCase> cases = {
      {"50 clears blocking A at 0", "SetAirActions 0; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.airActions = 3;
         c.blockA = 40;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.airActions, 0);
         EXPECT_EQ(c.blockA, 0);
       }},
      {"50 above 0 keeps it", "SetAirActions 2; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.blockA = 40; },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.airActions, 2);
         // blockA drops from 40 to 39 through the step's own countdown; only an operand of 0
         // clears it.
         EXPECT_EQ(c.blockA, 39) << "only the step counted it down";
       }},
      {"51 and 52", "SetVariable 4 10; AddVariable 4 -3; SetVariable 0 -5; AddVariable 1 -1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // 10 + (-3) = 7, while a set to -5 and an add of -1 to 0 both clamp to 0.
         EXPECT_EQ(c.variables[4], 7);
         EXPECT_EQ(c.variables[0], 0) << "below 0 becomes 0";
         EXPECT_EQ(c.variables[1], 0);
       }},
      {"51 past the variables skips its value", "SetVariable 5 77; SetVariable 0 1; Wait 9", 1, nullptr,
       [this](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.variables[0], 1);
         // An index past the last variable is logged, and its value word is still skipped, so
         // SetVariable 0 1 runs next.
         EXPECT_TRUE(log_.Contains("命令 = 51、値 = 5"));
       }},
      {"52 past 16 bits stays at 0 or above", "SetVariable 2 30000; AddVariable 2 30000; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_GE(c.variables[2], 0); }},
      {"104 and 105", "KeyToVariable 3; ClearKey; VariableToKey 1; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.key = 70005;
         c.variables[1] = 12;
       },
       [](const CCharacter& c, const CCharacter&) {
         // Only the low 16 bits of the key are copied: 70005 - 65536 = 4469.
         EXPECT_EQ(c.variables[3], static_cast<std::int16_t>(70005 & 0xFFFF));
         EXPECT_EQ(c.key, 12);
       }},
      {"105 past the variables", "VariableToKey -2; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.key = 8; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.key, 8); }},
      {"103, 57, 280, 281", "SetAttackIdle 44; SetInvulnerable 6; SetCancelWindow9 7; SetCancelWindow8 8; Wait 9", 1,
       nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.attackIdle, 44);
         EXPECT_EQ(c.invulnerable, 6);
         EXPECT_EQ(c.cancelWindow9, 7);
         EXPECT_EQ(c.cancelWindow8, 8);
       }},
      {"54 and 55", "AddStatus 0x10; AddStatus 0x2; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.statusFlags, 0x12u); }},
      {"55", "ClearStatus; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.statusFlags = 0x12;
         c.tint = 1;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.statusFlags, 0u);
         EXPECT_EQ(c.tint, 0);
       }},
      {"56, 92, 268, 182", "SetHitReactionEnable 0; SetGaugeGain 0; SetDownState 5; FullDamage; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.hitReactionEnable, 0);
         EXPECT_EQ(c.gaugeGainEnable, 0);
         // The down state stores 1 for the operand 5.
         EXPECT_EQ(c.downState, 1);
         EXPECT_EQ(c.flag182, 1);
       }},
      {"58 while rule B holds", "SetGuardRule 1; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.guardRuleB = 1; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.guardRuleA, 0); }},
      {"58", "SetGuardRule 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.guardRuleA, 1); }},
      {"87 and 95", "ClearComboHits; ClearDamageReceived; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.comboHits = 4;
         c.damageReceived = 300;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.comboHits + c.damageReceived, 0); }},
      {"90 waits for the opponent's freeze", "SuperFreeze 20; SetVariable 0 1; Wait 9", 2,
       [](CCharacter&, CCharacter& o) { o.superFreeze = 9; },
       [](const CCharacter& c, const CCharacter&) {
         // While the opponent is frozen the opcode waits: after two steps nothing is set and the
         // read index is back on the opcode.
         EXPECT_EQ(c.superFreeze, 0);
         EXPECT_EQ(c.variables[0], 0);
         EXPECT_EQ(c.stream.ReadIndex(), 0) << "back onto the opcode";
       }},
      {"90", "SuperFreeze 20; SetVariable 0 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.superFreeze, 20);
         EXPECT_EQ(c.variables[0], 1);
       }},
      {"53 in hundredths of a percent", "AddLife 2500; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.life = 1000; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.life, 3500); }},
      {"53 within 0 and the maximum", "AddLife 30000; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.life, 10000); }},
      {"53 not below 0", "AddLife -30000; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.life, 0); }},
  };
  RunCases(cases);
}

TEST_F(ActionState, ExtraValuesReachTheCharacterClass) {
  // The fighter file is served before Make builds the recording character and its opponent.
  ServeFighter(FighterFile());
  ExtraCharacter c;
  ASSERT_EQ(Make(c, 0), S_OK);
  ASSERT_EQ(Make(opponent_, 1), S_OK);
  struct Case {
    const char* script;
    std::array<float, 6> seen;
  };
  const Case cases[] = {
      {"Extra2 3 10 -20; Wait 1", {3, 10, -20, 0, 0, 0}},
      {"Extra3 1 1 2 3; Wait 1", {1, 1, 2, 3, 0, 0}},
      {"Extra4 2 1 2 3 4; Wait 1", {2, 1, 2, 3, 4, 0}},
      {"Extra5 0 1 2 3 4 5; Wait 1", {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& k : cases) {
    // Each script restarts action 70 on the recording character, and one step runs it to its Wait.
    StartOn(c, 70, k.script);
    ASSERT_EQ(StepOf(c, opponent_), S_OK);
    EXPECT_EQ(c.seen, k.seen) << k.script;
  }
}

TEST_F(ActionState, GaugeOpcodes) {
  auto withGauges = [](float p, int b) {
    return Prep([p, b](CCharacter& c, CCharacter&) {
      c.gaugeP = p;
      c.gaugeB = b;
    });
  };
  auto spent = [](float p, int display) {
    return Check([p, display](const CCharacter& c, const CCharacter&) {
      EXPECT_FLOAT_EQ(c.gaugeP, p);
      if (display >= 0) {
        // A spend shows 80 in its own display slot; -1 means every slot must stay 0.
        EXPECT_EQ(c.spendDisplay[display], 80);
      } else {
        for (int d : c.spendDisplay) EXPECT_EQ(d, 0);
      }
    });
  };
  std::vector<ScriptCase> cases = {
      {"59", "AddGaugeP 1500; Wait 9", 1, withGauges(1000, 0), spent(2500, -1)},
      {"91 at 0.8", "GainGauge 1000; Wait 9", 1, withGauges(0, 100),
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.gaugeB, 100 + 799); }},
      {"91 without gauge gain", "SetGaugeGain 0; GainGauge 1000; Wait 9", 1, withGauges(0, 100),
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.gaugeB, 100); }},
      {"260", "SpendP2000; Wait 9", 1, withGauges(9000, 0), spent(7000, CCharacter::kSpend260)},
      {"261", "SpendP4000; Wait 9", 1, withGauges(9000, 0), spent(5000, CCharacter::kSpend261)},
      {"262", "SpendP8000Crush; Wait 9", 1, withGauges(9000, 0),
       [](const CCharacter& c, const CCharacter& o) {
         // Spending 8000 from 9000 leaves 1000, turns on both guard rules and sets the opponent's
         // comboScale to 0.75.
         EXPECT_FLOAT_EQ(c.gaugeP, 1000);
         EXPECT_EQ(c.spendDisplay[CCharacter::kSpend262], 80);
         EXPECT_EQ(c.guardRuleA, 1);
         EXPECT_EQ(c.guardRuleB, 1);
         EXPECT_FLOAT_EQ(o.comboScale, 0.75f);
       }},
      {"263 in variant 0", "SpendPCancel; Wait 9", 1, withGauges(9000, 0), spent(4000, CCharacter::kSpend263)},
      {"263 in variant 1", "SpendPCancel; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.gaugeP = 9000;
         c.variant = 1;
       },
       spent(5000, CCharacter::kSpend263)},
      {"264 below 0", "SpendP12000; Wait 9", 1, withGauges(9000, 0), spent(-3000, CCharacter::kSpend264)},
      {"265", "SpendB4000; Wait 9", 1, withGauges(0, 5000),
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.gaugeB, 1000);
         EXPECT_EQ(c.spendDisplay[CCharacter::kSpend265], 80);
         EXPECT_EQ(c.gaugeBSpend.frames, 120);
         // A B spend also starts a 120-frame record of -4000 alongside the drop from 5000 to 1000.
         EXPECT_FLOAT_EQ(c.gaugeBSpend.amount, -4000.0f);
       }},
      {"266 shows nothing", "SpendP4000Quiet; Wait 9", 1, withGauges(9000, 0), spent(5000, -1)},
      {"269 shows nothing", "SpendP6000Quiet; Wait 9", 1, withGauges(9000, 0), spent(3000, -1)},
      {"270", "SpendP6000; Wait 9", 1, withGauges(9000, 0), spent(3000, CCharacter::kSpend270)},
      {"98 from 12000", "PowerFromGauges; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.gaugeBMax = 12000;
         c.gaugeMode = 1;
         c.gaugeB = 12000;
         c.gaugeP = 3000;
         c.powerUpTimer = 40;
         c.flag251 = 1;
       },
       [](const CCharacter& c, const CCharacter&) {
         // A full gauge B of 12000 in mode 1 gives power 1.5, and both gauges, the power-up timer
         // and flag251 are zeroed.
         EXPECT_FLOAT_EQ(c.power, 1.5f);
         EXPECT_EQ(c.gaugeB, 0);
         EXPECT_FLOAT_EQ(c.gaugeP, 0.0f);
         EXPECT_EQ(c.powerUpTimer, 0);
         EXPECT_EQ(c.flag251, 0);
       }},
      {"98 from 8000", "PowerFromGauges; Wait 9", 1, withGauges(0, 8000),
       [](const CCharacter& c, const CCharacter&) { EXPECT_FLOAT_EQ(c.power, 1.0001f); }},
      {"98 from 4000", "PowerFromGauges; Wait 9", 1, withGauges(0, 4000),
       [](const CCharacter& c, const CCharacter&) { EXPECT_FLOAT_EQ(c.power, 0.875f); }},
  };
  RunCases(cases);
}

}  // namespace
}  // namespace fighter3
