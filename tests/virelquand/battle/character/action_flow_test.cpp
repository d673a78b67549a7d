// The control opcodes as a table of scripts and the state after N steps:
// changes that end the frame or read on, waits and landings, marks and
// repeats, conditional blocks, unknown opcodes, the end of the script, and
// the word budget that stops a script that never ends its frame.
#include <gtest/gtest.h>

#include "tests/virelquand/battle/character/fighter_fixture.h"

namespace fighter3 {
namespace {

using ActionFlow = FighterTest;

// Action 80 sets variable 0 to 7 when it runs: 7 means reading went on
// after the change, 0 that the frame ended with it.
void ChangedAndEnded(const CCharacter& c) {
  EXPECT_EQ(c.action, 80);
  EXPECT_EQ(c.variables[0], 0);
}
void ChangedAndReadOn(const CCharacter& c) {
  EXPECT_EQ(c.action, 80);
  EXPECT_EQ(c.variables[0], 7);
}
// Action still 70 and variable 1 at 3 from the tail show that the condition failed and reading
// went past its operands to the next opcode.
void Stayed(const CCharacter& c) {
  EXPECT_EQ(c.action, 70);
  EXPECT_EQ(c.variables[1], 3) << "read on to the next opcode";
}

TEST_F(ActionFlow, Changes) {
  // Wraps each setup lambda in the std::function type that the case's setup field holds.
  auto on = [](auto set) { return std::function<void(CCharacter&, CCharacter&)>(set); };
  // Appended to the failing-condition cases, so Stayed can see that reading carried on.
  const std::string tail = "; SetVariable 1 3; Wait 9";
  std::vector<ScriptCase> cases = {
      {"0 sets the number only", "SetActionNumber 120; Wait 5", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.action, 120);
         // Reading stopped after four words: SetActionNumber with its operand, then Wait with its
         // operand. The ring still holds 120 at word 1, so the change did not rewrite the script.
         EXPECT_EQ(c.stream.ReadIndex(), 4);
         EXPECT_EQ(c.stream.Word(1), 120) << "the ring holds the script as it was";
       }},
      {"0 past the actions is ignored", "SetActionNumber 170; Wait 5", 1, nullptr,
       [this](const CCharacter& c, const CCharacter&) {
         // 170 is past the actions, so the action stays 70 and the opcode and value are logged. -1
         // in the next case is ignored the same way.
         EXPECT_EQ(c.action, 70);
         EXPECT_TRUE(log_.Contains("命令 = 0、値 = 170"));
       }},
      {"0 below 0 is ignored", "SetActionNumber -1; Wait 5", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.action, 70); }},
      {"1 ends the frame", "GoTo 80", 1, nullptr, [](const CCharacter& c, const CCharacter&) { ChangedAndEnded(c); }},
      {"1 then the new script next frame", "GoTo 80", 2, nullptr,
       [](const CCharacter& c, const CCharacter&) { ChangedAndReadOn(c); }},
      {"2 reads on", "GoToNow 80", 1, nullptr, [](const CCharacter& c, const CCharacter&) { ChangedAndReadOn(c); }},
      {"3 without a hit", "GoToIfMissed 80", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { ChangedAndEnded(c); }},
      {"3 after a block", "GoToIfMissed 80" + tail, 1, on([](CCharacter& c, CCharacter&) { c.hitResult = 1; }),
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"4 on the ground", "GoToOnLanding 80", 1,
       on([](CCharacter& c, CCharacter&) {
         // Non-zero values that a landing must clear. key is set but not checked afterward.
         c.blockA = 5;
         c.thirdCountdown = 4;
         c.thirdFlag = 1;
         c.key = 9;
       }),
       [](const CCharacter& c, const CCharacter&) {
         ChangedAndEnded(c);
         // Landing adds one effect of kind 140 at the fighter's position, with parameters 16 and
         // 40, and clears the three counters.
         EXPECT_EQ(CountAdded(140, kEffects), 1);
         EXPECT_EQ(Added()[0].position, &c.position.x);
         EXPECT_EQ(Added()[0].param1, 16);
         EXPECT_EQ(Added()[0].param2, 40);
         EXPECT_EQ(c.blockA + c.thirdCountdown + c.thirdFlag, 0);
       }},
      {"4 in the air", "GoToOnLanding 80" + tail, 1, on([](CCharacter& c, CCharacter&) { c.position.y = 5.0f; }),
       [](const CCharacter& c, const CCharacter&) {
         // At height 5 the change does not happen and no landing effect is added.
         Stayed(c);
         EXPECT_EQ(CountAdded(140), 0);
       }},
      {"5 at no life", "GoToIfDown 80", 1, on([](CCharacter& c, CCharacter&) { c.life = 0; }),
       [](const CCharacter& c, const CCharacter&) { ChangedAndEnded(c); }},
      {"5 at no life in training", "GoToIfDown 80" + tail, 1,
       on([](CCharacter& c, CCharacter&) {
         // In training with regeneration paused, no life does not trigger the change.
         c.life = 0;
         c.training = 1;
         c.regenPause = 1;
       }),
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"6 after a hit reads on", "GoToNowIfHit 80", 1, on([](CCharacter& c, CCharacter&) { c.hitResult = 2; }),
       [](const CCharacter& c, const CCharacter&) { ChangedAndReadOn(c); }},
      {"6 after a block", "GoToNowIfHit 80" + tail, 1, on([](CCharacter& c, CCharacter&) { c.hitResult = 1; }),
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"7 with no attack running", "GoToIfAttacksDone 80", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { ChangedAndEnded(c); }},
      {"8 at exactly the distance", "GoToNowIfNear 30 80", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { ChangedAndReadOn(c); }},
      {"8 nearer than the distance", "GoToNowIfNear 29 80" + tail, 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"9 after damage", "GoToIfDamaged 80", 1, on([](CCharacter& c, CCharacter&) { c.damageReceived = 5; }),
       [](const CCharacter& c, const CCharacter&) { ChangedAndEnded(c); }},
      {"9 without damage", "GoToIfDamaged 80" + tail, 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"18 on its side", "GoToIfSide 0 80", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { ChangedAndEnded(c); }},
      {"18 on the other side", "GoToIfSide 1 80" + tail, 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"19 against that character", "GoToNowIfOpponent 1 80", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { ChangedAndReadOn(c); }},
      {"19 against another", "GoToNowIfOpponent 4 80" + tail, 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"250 keeps the damage scale", "GoToNowIfOpen 80", 1,
       on([](CCharacter& c, CCharacter&) { c.actionDamageScale = 0.7f; }),
       [](const CCharacter& c, const CCharacter&) {
         // The damage scale of 0.7 carries across the change unchanged.
         ChangedAndReadOn(c);
         EXPECT_FLOAT_EQ(c.actionDamageScale, 0.7f);
       }},
      {"250 while the opponent combos", "GoToNowIfOpen 80" + tail, 1,
       on([](CCharacter&, CCharacter& o) { o.attributes = 0x4; }),
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"251 takes the opponent's flag", "GoToNowIfBoosted 80", 1,
       on([](CCharacter&, CCharacter& o) { o.flag251 = 1; }),
       [](const CCharacter& c, const CCharacter& o) {
         // The change takes the opponent's flag, leaving it at 0.
         ChangedAndReadOn(c);
         EXPECT_EQ(o.flag251, 0);
       }},
      {"252 in variant 1", "GoToNowIfVariant1 80", 1, on([](CCharacter& c, CCharacter&) { c.variant = 1; }),
       [](const CCharacter& c, const CCharacter&) { ChangedAndReadOn(c); }},
      {"252 in variant 0", "GoToNowIfVariant1 80" + tail, 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"253 with the opponent's gauge rule", "GoToNowIfGaugeRule 1 80", 1,
       on([](CCharacter&, CCharacter& o) { o.gaugeMode = 3; }),
       [](const CCharacter& c, const CCharacter&) { ChangedAndReadOn(c); }},
      {"253 in gauge modes 1 and 4", "GoToNowIfGaugeRule 1 80" + tail, 1,
       on([](CCharacter& c, CCharacter& o) {
         // Gauge modes 1 for the fighter and 4 for the opponent both fail the rule; the case
         // before passes with the opponent at 3.
         c.gaugeMode = 1;
         o.gaugeMode = 4;
       }),
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
      {"254 with gauge B enough", "GoToIfGaugeB 400 80", 1, on([](CCharacter& c, CCharacter&) { c.gaugeB = 400; }),
       [](const CCharacter& c, const CCharacter&) { ChangedAndEnded(c); }},
      {"254 with too little", "GoToIfGaugeB 401 80" + tail, 1,
       on([](CCharacter& c, CCharacter&) { c.gaugeB = 400; }),
       [](const CCharacter& c, const CCharacter&) { Stayed(c); }},
  };
  RunCases(cases);
}

TEST_F(ActionFlow, WaitsLandingsMarksAndRepeats) {
  auto on = [](auto set) { return std::function<void(CCharacter&, CCharacter&)>(set); };
  // Builds a check on variable 0 alone.
  auto var0 = [](int v) {
    return [v](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.variables[0], v); };
  };
  // Wait 1 ends step 1. Step 2 adds 1 and reaches Wait 3, which holds through step 4, so the
  // second add comes only in step 5.
  const std::string waits = "Wait 1; AddVariable 0 1; Wait 3; AddVariable 0 1; Wait 100";
  // Each Repeat ends the frame and goes back to just after the mark. The third Repeat ends step 3
  // as well, and step 4 reads past it to SetVariable 1 4, leaving variable 0 at 3.
  const std::string marks = "Mark 3; AddVariable 0 1; Repeat; SetVariable 1 4; Wait 50";
  std::vector<ScriptCase> cases = {
      {"12 of 1 ends the frame only", waits, 2, nullptr, var0(1)},
      {"12 of 3 skips two frames", waits, 4, nullptr, var0(1)},
      {"12 of 3 reads on in the fourth", waits, 5, nullptr, var0(2)},
      {"10 and 11 run the stretch once per frame", marks, 2, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.variables[0], 2);
         EXPECT_EQ(c.variables[1], 0);
       }},
      {"the third pass ends its frame too", marks, 3, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.variables[0], 3);
         EXPECT_EQ(c.variables[1], 0);
       }},
      {"and the next frame goes on", marks, 4, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.variables[0], 3);
         EXPECT_EQ(c.variables[1], 4);
       }},
      {"13 in the air stays on the opcode", "Land; SetVariable 0 7; Wait 9", 2,
       on([](CCharacter& c, CCharacter&) { c.position.y = 5.0f; }),
       [](const CCharacter& c, const CCharacter&) {
         // Read index 0 means the reader went back onto Land. Nothing after it has run, and no
         // landing effect was added.
         EXPECT_EQ(c.variables[0], 0);
         EXPECT_EQ(c.stream.ReadIndex(), 0);
         EXPECT_EQ(CountAdded(140), 0);
       }},
      {"13 on the ground reads on", "Land; SetVariable 0 7; Wait 9", 1,
       on([](CCharacter& c, CCharacter&) {
         // The landing-shake flag plus the combo bit make the landing shake the camera: amplitude
         // 3 for 300 steps. It also adds a system effect of kind 140 and clears the flag and the
         // three counters.
         c.landingShake = 1;
         c.attributes = 0x4;
         c.blockA = 3;
         c.thirdCountdown = 9;
         c.thirdFlag = 1;
       }),
       [this](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.variables[0], 7);
         EXPECT_EQ(CountAdded(140, kSystem), 1);
         EXPECT_FLOAT_EQ(camera_.shakeAmplitude, 3.0f);
         EXPECT_EQ(camera_.shakeSteps, 300u);
         EXPECT_EQ(c.landingShake, 0);
         EXPECT_EQ(c.blockA + c.thirdCountdown + c.thirdFlag, 0);
       }},
      {"13 without the combo bit does not shake", "Land; SetVariable 0 7; Wait 9", 1,
       on([](CCharacter& c, CCharacter&) { c.landingShake = 1; }),
       [this](const CCharacter& c, const CCharacter&) {
         // Without the combo bit the shake flag stays set and the camera gets no shake steps.
         EXPECT_EQ(c.landingShake, 1);
         EXPECT_EQ(camera_.shakeSteps, 0u);
       }},
      {"16 in the air repeats", "Mark 0; AddVariable 1 1; LandOrRepeat; SetVariable 0 7; Wait 9", 3,
       on([](CCharacter& c, CCharacter&) { c.position.y = 5.0f; }),
       [](const CCharacter& c, const CCharacter&) {
         // In the air, each step goes back to the mark and ends the frame, so after three steps
         // variable 1 counts 3 and SetVariable 0 7 has never run.
         EXPECT_EQ(c.variables[0], 0);
         EXPECT_EQ(c.variables[1], 3);
       }},
      {"16 on the ground reads on", "Mark 0; AddVariable 1 1; LandOrRepeat; SetVariable 0 7; Wait 9", 1, nullptr,
       var0(7)},
      {"14 stops, then reads on", "Pause 3; SetVariable 0 7; Wait 9", 3, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // After three steps the pause still holds: stopCounter is 1, animation is off, and
         // SetVariable has not run. The fourth step reads on and turns animation back on.
         EXPECT_EQ(c.variables[0], 0);
         EXPECT_EQ(c.stopCounter, 1u);
         EXPECT_EQ(c.animate, 0);
       }},
      {"14 after the stop", "Pause 3; SetVariable 0 7; Wait 9", 4, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.variables[0], 7);
         EXPECT_EQ(c.animate, 1);
       }},
      {"14 below 0 stops nothing", "Pause -1; SetVariable 0 7; Wait 9", 2, nullptr,
       [this](const CCharacter& c, const CCharacter&) {
         // A negative pause is logged and ignored, and reading goes straight on.
         EXPECT_EQ(c.variables[0], 7);
         EXPECT_TRUE(log_.Contains("命令 = 14、値 = -1"));
       }},
      {"15 while rising faster", "WaitFall 20; SetVariable 0 7; Wait 9", 2,
       on([](CCharacter& c, CCharacter&) {
         c.position.y = 3.0f;
         c.velocity.y = 50.0f;
       }),
       [](const CCharacter& c, const CCharacter&) {
         // Rising at 50, faster than 20, the reader steps back two words so the opcode is read
         // again next frame. Rising at 20 reads on, and standing reads on for any operand.
         EXPECT_EQ(c.variables[0], 0);
         EXPECT_EQ(c.stream.ReadIndex(), 0) << "back two words, onto the opcode";
       }},
      {"15 rising slower", "WaitFall 20; SetVariable 0 7; Wait 9", 1,
       on([](CCharacter& c, CCharacter&) {
         c.position.y = 3.0f;
         c.velocity.y = 20.0f;
       }),
       var0(7)},
      {"15 standing reads on whatever v", "WaitFall -5; SetVariable 0 7; Wait 9", 1, nullptr, var0(7)},
      {"17 while rising repeats", "Mark 0; AddVariable 1 1; FallOrRepeat 20; SetVariable 0 7; Wait 9", 2,
       on([](CCharacter& c, CCharacter&) { c.velocity.y = 50.0f; }),
       [](const CCharacter& c, const CCharacter&) {
         // While rising, each step returns to the mark, so variable 1 counts 2 after two steps and
         // the read never passes on.
         EXPECT_EQ(c.variables[0], 0);
         EXPECT_EQ(c.variables[1], 2);
       }},
  };
  RunCases(cases);
}

TEST_F(ActionFlow, Blocks) {
  auto on = [](auto set) { return std::function<void(CCharacter&, CCharacter&)>(set); };
  // Variable 0 shows whether the body of the block ran. Variable 1 shows that the line after
  // EndBlock always runs.
  auto ran = [](bool inside) {
    return [inside](const CCharacter& c, const CCharacter&) {
      EXPECT_EQ(c.variables[0], inside ? 5 : 0);
      EXPECT_EQ(c.variables[1], 6) << "after the block";
    };
  };
  // Wraps an opening opcode in a block whose body sets variable 0, followed by a line after the
  // block.
  auto block = [](const char* opening) {
    return std::string(opening) + "; SetVariable 0 5; EndBlock; SetVariable 1 6; Wait 9";
  };
  auto variant1 = on([](CCharacter& c, CCharacter&) { c.variant = 1; });
  // Puts the opponent in a combo through attribute bit 0x4.
  auto combo = on([](CCharacter&, CCharacter& o) { o.attributes = 0x4; });
  std::vector<ScriptCase> cases = {
      {"194 in variant 0", block("IfVariant0"), 1, nullptr, ran(true)},
      {"194 in variant 1", block("IfVariant0"), 1, variant1, ran(false)},
      {"195 in variant 1", block("IfVariant1"), 1, variant1, ran(true)},
      {"195 in variant 0", block("IfVariant1"), 1, nullptr, ran(false)},
      {"196 1 in a combo", block("IfOpponentCombo 1"), 1, combo, ran(false)},
      {"196 1 out of one", block("IfOpponentCombo 1"), 1, nullptr, ran(true)},
      {"196 0 in a combo", block("IfOpponentCombo 0"), 1, combo, ran(true)},
      {"196 0 out of one", block("IfOpponentCombo 0"), 1, nullptr, ran(false)},
      {"197 with the variable above 0", block("IfVariableSpent 2"), 1,
       on([](CCharacter& c, CCharacter&) { c.variables[2] = 1; }), ran(false)},
      {"197 at 0", block("IfVariableSpent 2"), 1, nullptr, ran(true)},
      {"198 at 0", block("IfVariableSet 2"), 1, nullptr, ran(false)},
      {"198 above 0", block("IfVariableSet 2"), 1, on([](CCharacter& c, CCharacter&) { c.variables[2] = 3; }),
       ran(true)},
      {"197 past the variables runs the block", block("IfVariableSpent 5"), 1, nullptr,
       [this](const CCharacter& c, const CCharacter&) {
         // Index 5 is past the variables, so the block runs anyway and the opcode and value are
         // logged.
         EXPECT_EQ(c.variables[0], 5);
         EXPECT_TRUE(log_.Contains("命令 = 197、値 = 5"));
       }},
      {"a skip ends at 9999 too, consuming it",
       "IfVariant1; SetVariable 0 5; EndScript; SetVariable 1 6; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // A false block skipping forward stops at EndScript and consumes it. The end handler sees
         // nothing, and the line after runs.
         EXPECT_EQ(c.variables[1], 6);
         EXPECT_TRUE(EndsSeen().empty());
       }},
      {"unknown opcodes are read and ignored", "12345; -7; 99; 199; 777; SetVariable 0 5; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // Each unknown opcode takes one word: five words, plus three for SetVariable and two for
         // Wait, put the read index at 10.
         EXPECT_EQ(c.variables[0], 5);
         EXPECT_EQ(c.stream.ReadIndex(), 10);
       }},
  };
  RunCases(cases);
}

TEST_F(ActionFlow, ScriptEndGoesThroughTheHandlerAfterItsLog) {
  ScriptCase end{"9999", "SetVariable 0 5; EndScript; SetVariable 1 6", 1, nullptr,
                 [this](const CCharacter& c, const CCharacter&) {
                   // The end handler receives action 70 once. Variable 0 was set before EndScript
                   // and variable 1 after it was never reached.
                   EXPECT_EQ(EndsSeen(), std::vector<int>{70});
                   EXPECT_EQ(c.variables[0], 5);
                   EXPECT_EQ(c.variables[1], 0);
                   // The message must be logged exactly once.
                   EXPECT_TRUE(log_.Has(
                       "キャラクタークラス：行動の処理：アクションコードが終了に達しました（ActionModeID = 70）\n", 1));
                 }};
  // The step that reaches EndScript is expected to return E_FAIL.
  end.result = E_FAIL;
  RunCases({end});
}

TEST_F(ActionFlow, AWordBudgetStopsScriptsThatNeverEndTheirFrame) {
  auto stopped = [this](const CCharacter&, const CCharacter&) {
    // The budget's message is logged, and no log line is marked for display.
    EXPECT_TRUE(log_.Contains("キャラクタークラス：行動の処理：スクリプトが終わりません"));
    for (const auto& line : log_.Lines()) EXPECT_EQ(line.show, 0) << line.text;
  };
  std::vector<ScriptCase> cases = {
      // Reads on into the ring's empty slots (opcode 0 with operand 0) for ever.
      {"no opcode ends the frame", "SetVariable 0 1", 3, nullptr, stopped},
      {"a skipped block without an end", "IfVariant1; SetVariable 0 5; Wait 9", 2, nullptr, stopped},
      {"an empty script", "", 2, nullptr, stopped},
      {"changes that chase each other", "GoToNow 70", 1, nullptr, stopped},
  };
  RunCases(cases);
  // A mark of 0 repeats for ever, but each frame ends.
  ScriptCase forever{"mark 0", "Mark 0; AddVariable 0 1; Repeat", 40, nullptr,
                     [this](const CCharacter& c, const CCharacter&) {
                       // Forty steps give forty adds with no budget message, because every Repeat
                       // ends its frame.
                       EXPECT_EQ(c.variables[0], 40);
                       EXPECT_FALSE(log_.Contains("スクリプトが終わりません"));
                     }};
  RunCases({forever});
}

}  // namespace
}  // namespace fighter3
