// The frame step before the script (gauge maximums, status looks, countdowns,
// fades, darkening, hit stop, the checks of what the step is given, gains
// and regeneration, the waits), and the small operations every step shares:
// entering an action, the gauges and scales, turning, rounds, and the point
// table read from the bone mesh.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scripted_rand.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace fighter3 {
namespace {

using CharacterStep = FighterTest;
using Prep = std::function<void(CCharacter&, CCharacter&)>;
using Check = std::function<void(const CCharacter&, const CCharacter&)>;

// The body's colour as the mesh will draw it.
Check Colour(int tint, float r, float g, float b) {
  // Reads material 0's drawnDiffuse, which is the colour the step has pushed to the mesh, so each
  // check covers both the tint field and what will be drawn. Alpha is not compared.
  return [=](const CCharacter& c, const CCharacter&) {
    const D3DXCOLOR& drawn = c.mesh->GetMesh().materials[0].drawnDiffuse;
    EXPECT_EQ(c.tint, tint);
    EXPECT_FLOAT_EQ(drawn.r, r);
    EXPECT_FLOAT_EQ(drawn.g, g);
    EXPECT_FLOAT_EQ(drawn.b, b);
  };
}

// frameCounter is set one below the wanted frame so that the step's own increment lands on it.
// options = 1 lets the looks add their effects; without it, as in the case that sets frameCounter
// by hand, none is added.
Prep Status(DWORD flags, int frame = 1) {
  return [=](CCharacter& c, CCharacter&) {
    c.statusFlags = flags;
    c.frameCounter = frame - 1;
    c.options = 1;
  };
}

// The gauge maximums are worked out again on every step from the life: gauge B's maximum is 8000
// at the default life and 10000 at half life, gauge P's is 10000 and 11000, and gauge mode 1 gives
// B 12000. Gauge values above a new maximum are cut down to it.
TEST_F(CharacterStep, GaugeMaximumsFollowLife) {
  std::vector<ScriptCase> cases = {
      {"gauge mode 1", "Wait 9", 1, [](CCharacter& c, CCharacter&) { c.gaugeMode = 1; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.gaugeBMax, 12000); }},
      {"gauge mode 4 at half life", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // In mode 4 gauge B's maximum stays at 8000 even at half life, where the default mode
         // would give 10000.
         c.gaugeMode = 4;
         c.life = 5000;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.gaugeBMax, 8000); }},
      {"half life", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.life = 5000;
         // A gauge P of 12000 is above the half-life maximum of 11000, so the step cuts it to
         // 11000 on the same frame.
         c.gaugeP = 12000;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.gaugeBMax, 10000);
         EXPECT_FLOAT_EQ(c.gaugePMax, 11000.0f);
         EXPECT_FLOAT_EQ(c.gaugeP, 11000.0f);
       }},
      {"full life lowers the gauges", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // At the default life the maximums are 8000 and 10000, so gauge B drops from 11000 to
         // 8000 and gauge P from 10500 to 10000.
         c.gaugeB = 11000;
         c.gaugeP = 10500;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.gaugeB, 8000);
         EXPECT_FLOAT_EQ(c.gaugeP, 10000.0f);
       }},
  };
  RunCases(cases);
}

// When several status bits are set, the rule checked later decides the colour. The cases pair bits
// to show which rule wins.
TEST_F(CharacterStep, StatusLooksLaterRulesWin) {
  // Every random draw in these cases returns 4. It picks the body point for bit 4's effect and
  // sets power-up's param2 to 10 + 4 % 15 = 14.
  vq::test::ScriptedRand rand({4});
  // Only the final case is built from this file; all the cases in the vector use the fixture's
  // default fighter.
  writers::EarlierSklCharacter weaponOnRoot = FighterFile();
  weaponOnRoot.weapons = {{"fig.bmd", 0, 1.0f}};
  std::vector<ScriptCase> cases = {
      {"bit 0 by the guard value", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Bit 0's colour follows guardValue: 4000 gives the 0.45, 0, 0.3 checked below.
         c.statusFlags = 0x1;
         c.guardValue = 4000;
       },
       Colour(1, 0.45f, 0.0f, 0.3f)},
      {"bit 1 over bit 3", "Wait 9", 1, Status(0x2 | 0x8), Colour(1, 1.0f, 1.0f, 1.0f)},
      {"bit 3", "Wait 9", 1, Status(0x8), Colour(1, 0.5f, 1.0f, 1.0f)},
      {"bit 2", "Wait 9", 1, Status(0x4), Colour(1, 1.0f, 1.0f, 0.0f)},
      {"bit 8 over bit 4", "Wait 9", 3, Status(0x110),
       [](const CCharacter& c, const CCharacter& o) {
         // Three steps from frameCounter 0 pass frame 3, where bit 4 alone would add effect 1105.
         // With bit 8 also set, no such effect is added and bit 8's colour is drawn.
         Colour(1, 1.0f, 0.8f, 0.6f)(c, o);
         EXPECT_EQ(CountAdded(1105), 0);
       }},
      {"bit 4 every third frame at a body point", "Wait 9", 1, Status(0x10, 3),
       [](const CCharacter& c, const CCharacter& o) {
         // Bit 4 leaves tint at 0 yet still draws a reddish colour.
         Colour(0, 0.5f, 0.25f, 0.25f)(c, o);
         ASSERT_EQ(CountAdded(1105, kEffects), 1);
         // 1 + 4 mod (4 points - 1).
         EXPECT_EQ(Added()[0].position, &c.points[2].x);
         EXPECT_EQ(Added()[0].param1, 30);
         EXPECT_EQ(Added()[0].param2, 5);
       }},
      {"bit 4 off the third frame", "Wait 9", 1, Status(0x10, 4),
       [](const CCharacter&, const CCharacter&) { EXPECT_EQ(CountAdded(1105), 0); }},
      {"bit 4 without decorations", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // options is left unset, so frame 3 adds no decoration although bit 4 is on.
         c.statusFlags = 0x10;
         c.frameCounter = 2;
       },
       [](const CCharacter&, const CCharacter&) { EXPECT_EQ(CountAdded(1105), 0); }},
      {"bit 5", "Wait 9", 1, Status(0x20, 3),
       [](const CCharacter& c, const CCharacter& o) {
         // Bit 5 adds effect 1401 on frame 3.
         Colour(1, 1.0f, 0.25f, 0.0f)(c, o);
         EXPECT_EQ(CountAdded(1401, kEffects), 1);
       }},
      {"bit 6", "Wait 9", 1, Status(0x40), Colour(0, 0.0f, 0.0f, 0.0f)},
      {"bit 7 every fifth frame", "Wait 9", 1, Status(0x80, 5),
       [](const CCharacter& c, const CCharacter& o) {
         // Bit 7 adds effect 2008 only when the frame is a multiple of five; frame 5 is the first.
         Colour(1, 1.0f, 0.0f, 0.0f)(c, o);
         EXPECT_EQ(CountAdded(2008, kEffects), 1);
       }},
      {"power-up glows in its colour", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // The power-up colour is drawn at half of statusColour: red 1.0 and green 0.5 become 0.5
         // and 0.25.
         c.powerUp = 1;
         c.powerUpTimer = 100;
         c.statusColour[0] = 1.0f;
         c.statusColour[1] = 0.5f;
         c.frameCounter = 4;
         c.options = 1;
       },
       [](const CCharacter& c, const CCharacter& o) {
         Colour(1, 0.5f, 0.25f, 0.0f)(c, o);
         ASSERT_EQ(CountAdded(141, kEffects), 1);
         // The glow effect is anchored at point 1.
         EXPECT_EQ(Added()[0].position, &c.points[1].x);
         EXPECT_FLOAT_EQ(Added()[0].colour[1], 0.5f);
         EXPECT_EQ(Added()[0].param1, 15);
         EXPECT_EQ(Added()[0].param2, 10 + 4 % 15);
       }},
  };
  RunCases(cases);
  // A first weapon on bone 0 leaves no points to choose from: point 1.
  ScriptCase root{"weapon on bone 0", "Wait 9", 1, Status(0x10, 3),
                  [](const CCharacter& c, const CCharacter&) {
                    ASSERT_EQ(CountAdded(1105), 1);
                    EXPECT_EQ(Added()[0].position, &c.points[1].x);
                  }};
  // The same prep and step are run again with the weapon-on-bone-0 file instead of the default
  // fighter.
  RunCases({root}, weaponOnRoot);
}

// Counters either fall by one a step or, for framesSinceHit, rise by one. Alpha moves by
// alphaSpeed and is clamped to 0..1, and alphaSpeed is zeroed once a limit is hit. Darkening at
// 1000 holds and draws its backdrop, while below 1000 it fades.
TEST_F(CharacterStep, CountdownsFadesAndDarkening) {
  std::vector<ScriptCase> cases = {
      {"countdowns", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.superFreeze = 3;
         c.hitStopRequest = 2;
         c.invulnerable = 1;
         // Both windows start at 3, but the default command mode only lets window 9 count down.
         c.cancelWindow9 = 3;
         c.cancelWindow8 = 3;
         c.framesSinceHit = 7;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.superFreeze, 2);
         // hitStopRequest is unsigned, hence the 1u.
         EXPECT_EQ(c.hitStopRequest, 1u);
         EXPECT_EQ(c.invulnerable, 0);
         EXPECT_EQ(c.cancelWindow9, 2);
         EXPECT_EQ(c.cancelWindow8, 3) << "only in command mode 0";
         EXPECT_EQ(c.framesSinceHit, 8);
       }},
      {"window 8 in command mode 0", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Command mode 0 is the only mode in which window 8 counts down.
         c.cancelWindow8 = 3;
         c.commandMode = 0;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.cancelWindow8, 2); }},
      {"body fades out to 0", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.alpha = 0.2f;
         // 0.2 - 0.3 would go below 0, so alpha is held at 0 and the fade stops.
         c.alphaSpeed = -0.3f;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_FLOAT_EQ(c.alpha, 0.0f);
         EXPECT_FLOAT_EQ(c.alphaSpeed, 0.0f);
         EXPECT_FLOAT_EQ(c.mesh->GetMesh().materials[0].drawnDiffuse.a, 0.0f);
       }},
      {"body fades in to 1", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.alpha = 0.8f;
         // 0.8 + 0.5 would pass 1, so alpha is held at 1 and the fade stops.
         c.alphaSpeed = 0.5f;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_FLOAT_EQ(c.alpha, 1.0f);
         EXPECT_FLOAT_EQ(c.alphaSpeed, 0.0f);
       }},
      {"darkening at 1000 draws its backdrop twice", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.darkening = 1000;
         // The y angle of the darkening comes from the body's rotation.y (30) and its z angle from
         // the vector's z (90). With these inputs the midpoint's z works out to -15.
         c.darkeningVector = D3DXVECTOR3(0, 0, 90);
         c.rotation.y = 30;
         c.darkeningColour[0] = 0.5f;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.darkening, 1000);
         ASSERT_EQ(CountAdded(200, kBackground), 2);
         // Like the status effects, the backdrop is given a pointer to the midpoint field.
         EXPECT_EQ(Added()[0].position, &c.darkeningMidpoint.x);
         EXPECT_FLOAT_EQ(c.darkeningMidpoint.z, -15.0f);
         EXPECT_FLOAT_EQ(c.darkeningAngles.y, 30.0f);
         EXPECT_FLOAT_EQ(c.darkeningAngles.z, 90.0f);
         EXPECT_FLOAT_EQ(Added()[1].colour[0], 0.5f);
       }},
      {"darkening above 1000 falls to 1000", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.darkening = 1020; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.darkening, 1000); }},
      {"darkening below 1000 fades without a backdrop", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.darkening = 999; },
       [](const CCharacter& c, const CCharacter&) {
         // One step takes 33 off a darkening below 1000: 999 becomes 966.
         EXPECT_EQ(c.darkening, 966);
         EXPECT_EQ(CountAdded(200), 0);
       }},
      {"darkening not below 0", "Wait 9", 1, [](CCharacter& c, CCharacter&) { c.darkening = 20; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.darkening, 0); }},
  };
  RunCases(cases);
}

TEST_F(CharacterStep, HitStopSlowDownThenStop) {
  // The script writes 1 to variable 0, so variables[0] tells whether the script ran on this frame.
  const std::string script = "SetVariable 0 1; Wait 9";
  std::vector<ScriptCase> cases = {
      {"slow-down first", script, 1,
       [](CCharacter& c, CCharacter&) {
         // With both counters set, the slow-down counts down first and the stop counter waits its
         // turn.
         c.stopCounter = 3;
         c.slowCounter = 2;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.slowCounter, 1u);
         EXPECT_EQ(c.stopCounter, 3u);
         EXPECT_EQ(c.animate, 1) << "the motion goes on";
         // Neither a slow-down frame nor a stop frame reaches the script.
         EXPECT_EQ(c.variables[0], 0);
       }},
      {"then the stop", script, 1, [](CCharacter& c, CCharacter&) { c.stopCounter = 2; },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.stopCounter, 1u);
         EXPECT_EQ(c.animate, 0);
         EXPECT_EQ(c.variables[0], 0);
       }},
      {"its last frame runs the script", script, 1, [](CCharacter& c, CCharacter&) { c.stopCounter = 1; },
       [](const CCharacter& c, const CCharacter&) {
         // On the stop's last frame the counter reaches 0 and the script runs in the same step.
         EXPECT_EQ(c.stopCounter, 0u);
         EXPECT_EQ(c.animate, 1);
         EXPECT_EQ(c.variables[0], 1);
       }},
      {"a wait counts down and blocks", script, 2,
       [](CCharacter& c, CCharacter&) {
         // Two steps with waitCounter 2 run it down to 0 without running the script and without
         // touching blockA.
         c.waitCounter = 2;
         c.blockA = 5;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.waitCounter, 0);
         EXPECT_EQ(c.variables[0], 0);
         EXPECT_EQ(c.blockA, 5) << "the blocking countdowns wait too";
       }},
      {"blocking countdowns", script, 1,
       [](CCharacter& c, CCharacter&) {
         c.blockA = 5;
         c.blockB = 3;
         // thirdCountdown reaching 0 clears thirdFlag in the same step.
         c.thirdCountdown = 1;
         c.thirdFlag = 1;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.blockA, 4);
         EXPECT_EQ(c.blockB, 2);
         EXPECT_EQ(c.thirdCountdown, 0);
         EXPECT_EQ(c.thirdFlag, 0);
       }},
      {"attack-idle timer counts down", script, 1, [](CCharacter& c, CCharacter&) { c.attackIdle = 5; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.attackIdle, 4); }},
      {"and returns to rest with no attack", script, 1, [](CCharacter& c, CCharacter&) { c.attackIdle = 0; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.attackIdle, 10000); }},
  };
  RunCases(cases);
}

TEST_F(CharacterStep, GainsAndRegeneration) {
  std::vector<ScriptCase> cases = {
      {"training refills", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Training adds 200 life a step, and regenPause suspends that.
         c.training = 1;
         c.life = 5000;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.life, 5200); }},
      {"not while the regeneration pauses", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.training = 1;
         c.life = 5000;
         c.regenPause = 3;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.life, 5000); }},
      {"power-up regenerates", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Power-up adds 4 life a step and takes 1 off its timer.
         c.powerUp = 1;
         c.powerUpTimer = 50;
         c.life = 5000;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.life, 5004);
         EXPECT_EQ(c.powerUpTimer, 49);
       }},
      {"power-up runs out", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.powerUp = 1;
         // The timer's last frame ends the power-up, and the colour goes back to white with tint
         // 0.
         c.powerUpTimer = 1;
       },
       [](const CCharacter& c, const CCharacter& o) {
         EXPECT_EQ(c.powerUp, 0);
         Colour(0, 1, 1, 1)(c, o);
       }},
      {"gauge P passive gain", "Wait 9", 1, [](CCharacter& c, CCharacter&) { c.gaugePPassive = 1; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_NEAR(c.gaugeP, 4.0f, 1e-4f); }},
      {"at computer level 3", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Computer level 3 raises the passive gain from 4 to 6 a step.
         c.gaugePPassive = 1;
         c.computerLevel = 3;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_NEAR(c.gaugeP, 6.0f, 1e-4f); }},
      {"less when fuller", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.gaugePPassive = 1;
         // A fuller gauge gains less: at 9000 the gain is scaled by 0.7.
         c.gaugeP = 9000;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_NEAR(c.gaugeP, 9000.0f + 3.3333333f * 0.7f, 1e-3f); }},
      {"with the bonus", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.gaugePPassive = 1;
         // The bonus adds 200 on top of the passive 4.
         c.gaugePBonus = 1;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_NEAR(c.gaugeP, 204.0f, 1e-3f); }},
      {"none while the opponent powers up", "Wait 9", 1,
       [](CCharacter& c, CCharacter& o) {
         c.gaugePPassive = 1;
         // The opponent's power-up stops this character's passive gauge P gain.
         o.powerUp = 1;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_FLOAT_EQ(c.gaugeP, 0.0f); }},
      {"gauge B in mode 1", "Wait 9", 1, [](CCharacter& c, CCharacter&) { c.gaugeMode = 1; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.gaugeB, 160); }},
      {"gauge B in mode 2", "Wait 9", 1, [](CCharacter& c, CCharacter&) { c.gaugeMode = 2; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.gaugeB, 5); }},
      {"not in its own combo", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.gaugeMode = 2;
         // Attribute 0x4 stops the mode 2 gauge B gain.
         c.attributes = 0x4;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.gaugeB, 0); }},
      {"not in a freeze", "Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.gaugeMode = 1;
         // A running superFreeze stops the mode 1 gauge B gain.
         c.superFreeze = 5;
       },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.gaugeB, 0); }},
  };
  RunCases(cases);
}

// At action 40, rule B is cleared each step, and rule A is set back to 1 unless the opponent
// carries attribute 0x4. At action 70 both rules are left alone.
TEST_F(CharacterStep, GuardRuleAComesBackBelowTheSpecialMoves) {
  MakePair();
  struct Case {
    int action;
    DWORD opponentAttributes;
    int ruleA, ruleB;
  };
  const Case cases[] = {{40, 0, 1, 0}, {40, 0x4, 0, 0}, {70, 0, 0, 1}};
  for (const Case& k : cases) {
    Start(k.action, "Wait 1");
    fighter_.guardRuleA = 0;
    fighter_.guardRuleB = 1;
    // The attributes field is a signed 32-bit int, so the DWORD pattern is cast to keep its bits.
    opponent_.attributes = static_cast<std::int32_t>(k.opponentAttributes);
    ASSERT_EQ(Step(), S_OK);
    EXPECT_EQ(fighter_.guardRuleA, k.ruleA) << k.action;
    EXPECT_EQ(fighter_.guardRuleB, k.ruleB) << k.action;
  }
}

TEST_F(CharacterStep, GuardActionsDrainGaugeBWhileButton4IsHeld) {
  MakePair();
  Start(15, "Wait 9");
  // Guard action 15 takes 8 off gauge B each step while input bit 0x80 is held: 100 becomes 92.
  fighter_.gaugeB = 100;
  fighter_.lastInput = 0x80;
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(fighter_.gaugeB, 92);
  Start(17, "Wait 9");
  fighter_.waitCounter = 0;
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(fighter_.gaugeB, 92) << "action 17 does not drain";
}

// UpdateExtra always fails here, so stepping this character shows how ProcessAction reports a
// failed per-character update.
class FailingExtra : public CCharacter {
 public:
  HRESULT UpdateExtra(CCharacter*, CManageAttack*, CManageEffect*, CManageEffect*) override { return E_FAIL; }
};

TEST_F(CharacterStep, WhatTheStepIsGivenIsChecked) {
  MakePair();
  // The darkening runs before the checks: without an opponent it is centred
  // on the character itself.
  fighter_.darkening = 1500;
  // The darkening of 1500 is lowered to 1000, and its backdrop drawn, before the null opponent is
  // rejected. The argument checks come after the darkening, so that work is not skipped.
  EXPECT_EQ(fighter_.ProcessAction(&gameSystem_, nullptr, nullptr, &effects_, &background_, &system_, &camera_,
                                   &fixedCamera_, nullptr),
            E_POINTER);
  EXPECT_TRUE(log_.Has("キャラクタークラス：行動の処理：キャラクターオブジェクトにNULLを指定しました。\n", 1));
  // With no opponent, the darkening midpoint is the character's own position.
  EXPECT_EQ(fighter_.darkeningMidpoint, fighter_.position);
  EXPECT_EQ(CountAdded(200, kBackground), 2);
  // Each call fills in one more argument, so every check's own log message is confirmed in turn.
  EXPECT_EQ(fighter_.ProcessAction(&gameSystem_, &opponent_, nullptr, &effects_, &background_, &system_, &camera_,
                                   &fixedCamera_, nullptr),
            E_POINTER);
  EXPECT_TRUE(log_.Has("キャラクタークラス：行動の処理：攻撃管理クラスオブジェクトにNULLを指定しました。\n", 1));
  EXPECT_EQ(fighter_.ProcessAction(&gameSystem_, &opponent_, &attacks_, nullptr, &background_, &system_, &camera_,
                                   &fixedCamera_, nullptr),
            E_POINTER);
  EXPECT_TRUE(log_.Has("キャラクタークラス：行動の処理：エフェクト管理クラスオブジェクトにNULLを指定しました。\n", 1));
  EXPECT_EQ(fighter_.ProcessAction(&gameSystem_, &opponent_, &attacks_, &effects_, &background_, nullptr, &camera_,
                                   &fixedCamera_, nullptr),
            E_POINTER);
  EXPECT_TRUE(
      log_.Has("キャラクタークラス：行動の処理：システムエフェクト管理クラスオブジェクトにNULLを指定しました。\n", 1));
  // The bookkeeping up to the hit stop ran all the same.
  EXPECT_EQ(fighter_.frameCounter, 4);

  // Built as character 0 from the served file, so only the overridden update differs from
  // fighter_.
  FailingExtra failing;
  ASSERT_EQ(Make(failing, 0), S_OK);
  EXPECT_EQ(StepOf(failing, opponent_), E_FAIL);
  EXPECT_TRUE(log_.Has("キャラクタークラス：行動の処理：各キャラクター毎の更新に失敗しました。\n", 1));
}

// ---- the shared operations ----

TEST_F(CharacterStep, ChangeActionSetsUpTheAction) {
  // ChangeAction resets a set of per-action state. The status flags keep only bit 4 (0x1F becomes
  // 0x10), and tint is cleared. The hit-reaction and gauge-gain switches are turned back on, the
  // cancel windows and flags are cleared, and used[] marks the action. Power returns to 1.0.
  MakePair();
  CCharacter& c = fighter_;
  c.statusFlags = 0x1F;
  c.tint = 1;
  c.hitReactionEnable = 0;
  c.gaugeGainEnable = 0;
  c.cancelWindow8 = c.cancelWindow9 = 5;
  c.flag182 = 1;
  c.gaugeRule2 = 1;
  c.hurtMask = 0;
  c.airActions = 2;
  c.power = 1.5f;
  ASSERT_EQ(c.ChangeAction(3, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(c.action, 3);
  // Word 0 of the stream is the first word of action 3's script, and the read index is back at its
  // start.
  EXPECT_EQ(c.stream.Word(0), 12) << "action 3's script";
  EXPECT_EQ(c.stream.ReadIndex(), 0);
  EXPECT_EQ(c.commandMode, 0);
  EXPECT_EQ(c.statusFlags, 0x10u);
  EXPECT_EQ(c.tint, 0);
  EXPECT_EQ(c.hitReactionEnable + c.gaugeGainEnable, 2);
  EXPECT_EQ(c.cancelWindow8 + c.cancelWindow9 + c.flag182 + c.gaugeRule2, 0);
  EXPECT_EQ(c.used[3], 1);
  // Actions up to 12 set hurtMask to 3 and clear airActions.
  EXPECT_EQ(c.hurtMask, 3);
  EXPECT_EQ(c.airActions, 0);
  EXPECT_FLOAT_EQ(c.power, 1.0f);

  c.hurtMask = 0;
  c.airActions = 2;
  ASSERT_EQ(c.ChangeAction(30, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  // Action 30 switches to command mode 1.
  EXPECT_EQ(c.commandMode, 1);
  EXPECT_EQ(c.hurtMask, 0) << "13 to 60 keep the mask";

  // From 61 up: the animation runs unless frozen, the face is reset.
  c.animate = 0;
  // The face texture is scrolled by half before the change; vertex 5's u of 0.25 afterwards shows
  // the scroll was undone.
  c.mesh->ScrollTexture("tex_chrf020.bmt", std::array<float, 2>{0.5f, 0.5f}.data());
  c.airActions = 2;
  ASSERT_EQ(c.ChangeAction(70, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(c.animate, 1);
  EXPECT_FLOAT_EQ(c.mesh->GetMesh().vertices[5].u, 0.25f);
  EXPECT_EQ(c.airActions, 2);
  EXPECT_EQ(c.hurtMask, 3);

  // A fixed camera taken by the character is given back.
  c.fixedCameraFlag = 1;
  fixedCamera_.followFlag = 1;
  // ChangeAction releases the fixed camera only when it is passed in; the other calls pass null
  // for it.
  ASSERT_EQ(c.ChangeAction(1, &fixedCamera_, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(fixedCamera_.followFlag, 0);
  EXPECT_EQ(c.fixedCameraFlag, 0);

  // Numbers past the actions are ignored.
  ASSERT_EQ(c.ChangeAction(170, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  // Both 170 and -4 are outside the actions: neither changes the action, which stays 1, and 170 is
  // written to the log.
  ASSERT_EQ(c.ChangeAction(-4, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(c.action, 1);
  EXPECT_TRUE(log_.Contains("ActionModeID = 170"));
}

// Action 44 is refused while blockB runs, and 45 while blockA runs. A refused change leaves the
// action, the stream and the drawn colour as they were. Action 43 goes ahead once both counters
// are 0.
TEST_F(CharacterStep, AutomaticActionsWaitForTheBlockingCountdowns) {
  MakePair();
  CCharacter& c = fighter_;
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  c.SetColor(grey);
  c.blockB = 2;
  ASSERT_EQ(c.ChangeAction(44, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(c.action, 1);
  EXPECT_EQ(c.stream.Word(0), 20) << "the stream is untouched";
  EXPECT_FLOAT_EQ(c.mesh->GetMesh().materials[0].drawnDiffuse.r, 0.5f);
  c.blockB = 0;
  c.blockA = 1;
  ASSERT_EQ(c.ChangeAction(45, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(c.action, 1);
  c.blockA = 0;
  ASSERT_EQ(c.ChangeAction(43, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(c.action, 43);
}

// Changing from the parry (action 20) to action 70 needs both gauge P of at least 6000 and
// attribute bit 31. Either one missing keeps action 20.
TEST_F(CharacterStep, SuperCancelOutOfAParry) {
  struct Case {
    float gaugeP;
    DWORD attributes;
    bool taken;
  };
  const Case cases[] = {{5999, 0x80000000, false}, {6000, 0, false}, {6000, 0x80000000, true}};
  ServeFighter(FighterFile());
  for (const Case& k : cases) {
    CCharacter c;
    ASSERT_EQ(Make(c, 0), S_OK);
    ASSERT_EQ(c.ChangeAction(20, nullptr, nullptr, nullptr, nullptr, nullptr, 1), S_OK);
    c.gaugeP = k.gaugeP;
    c.attributes = static_cast<std::int32_t>(k.attributes);
    // The list of added effects is emptied so that the counts below only see what this change
    // adds.
    Added().clear();
    ASSERT_EQ(c.ChangeAction(70, nullptr, &system_, &background_, &gameSystem_, nullptr, 1), S_OK);
    EXPECT_EQ(c.action, k.taken ? 70 : 20) << k.gaugeP;
    if (!k.taken) continue;
    // The change spends the whole 6000, and starts a 20-frame freeze and stop with a 120-frame
    // spend display.
    EXPECT_FLOAT_EQ(c.gaugeP, 0.0f);
    EXPECT_EQ(c.superFreeze, 20);
    EXPECT_EQ(c.stopCounter, 20u);
    EXPECT_EQ(c.spendDisplay[CCharacter::kSpend263], 120);
    EXPECT_FLOAT_EQ(c.actionDamageScale, 0.7f);
    EXPECT_EQ(c.animate, 1);
    EXPECT_EQ(CountAdded(500, kBackground), 1);
    EXPECT_EQ(CountAdded(159, kSystem), 1);
    EXPECT_EQ(CountAdded(136, kSystem), 1);
  }
}

TEST_F(CharacterStep, GaugesAndScales) {
  MakePair();
  CCharacter& c = fighter_;
  // AddGauge clamps gauge B to 0..8000 at the default life: 9000 is held at 8000 and -99999 at 0.
  c.AddGauge(9000);
  EXPECT_EQ(c.gaugeB, 8000);
  c.AddGauge(-900);
  EXPECT_EQ(c.gaugeB, 7100);
  // A spend of 900 shows on the display for 120 frames with its signed amount. The smaller spend
  // of 800 that follows clears the display instead.
  EXPECT_EQ(c.gaugeBSpend.frames, 120);
  EXPECT_FLOAT_EQ(c.gaugeBSpend.amount, -900.0f);
  c.AddGauge(-800);
  EXPECT_EQ(c.gaugeBSpend.frames, 0) << "small spends clear the display";
  c.AddGauge(-99999);
  EXPECT_EQ(c.gaugeB, 0);

  c.gaugeP = 1900;
  c.AddGaugeP(100);
  // Going from 1900 to 2000 crosses a level and starts a 20-frame flash. The further 1000 up to
  // 3000 crosses none.
  EXPECT_EQ(c.levelUpFlash, 20) << "2000 reached";
  c.levelUpFlash = 0;
  c.AddGaugeP(1000);
  EXPECT_EQ(c.levelUpFlash, 0) << "no level passed";
  c.AddGaugeP(20000);
  EXPECT_FLOAT_EQ(c.gaugeP, 10000.0f);
  c.AddGaugeP(-499);
  EXPECT_EQ(c.gaugePSpend.frames, 0);
  c.AddGaugeP(-20000);
  // Gauge P is capped at 10000 but has no floor. Its spend display shows the amount as positive,
  // unlike gauge B's.
  EXPECT_FLOAT_EQ(c.gaugeP, -10499.0f) << "no lower bound";
  EXPECT_EQ(c.gaugePSpend.frames, 120);
  EXPECT_FLOAT_EQ(c.gaugePSpend.amount, 20000.0f);

  // Adding 5 holds the combo scale at 2.0, and adding -5 holds it at 0.2. The gauge scale is held
  // within 0.3..1.0 the same way.
  c.AddComboScale(5.0f, 2.0f);
  EXPECT_FLOAT_EQ(c.comboScale, 2.0f);
  c.AddComboScale(-5.0f, 2.0f);
  EXPECT_FLOAT_EQ(c.comboScale, 0.2f);
  c.AddGaugeScale(-5.0f);
  EXPECT_FLOAT_EQ(c.gaugeScale, 0.3f);
  c.AddGaugeScale(5.0f);
  EXPECT_FLOAT_EQ(c.gaugeScale, 1.0f);
}

// TurnToward turns to face the given point by at most the limit. It rewrites the velocity so that
// its world direction is unchanged, ends any timed turn (rotationFrames 0) and marks the rotation
// as changed.
TEST_F(CharacterStep, TurningKeepsTheVelocityInTheWorld) {
  MakePair();
  CCharacter& c = fighter_;
  c.rotation.y = 90.0f;
  c.velocity = D3DXVECTOR3(0, 3, -20);
  D3DXVECTOR3 before;
  // before is the world velocity under the old facing, for comparison once the body has turned.
  RotateVector(&before, &c.velocity, &c.rotation);
  c.rotationFrames = 4;
  c.TurnToward(&opponent_.position, 180.0f);
  EXPECT_NEAR(c.rotation.y, 0.0f, 1e-3f);
  D3DXVECTOR3 after;
  RotateVector(&after, &c.velocity, &c.rotation);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.z, before.z, 1e-3f);
  EXPECT_EQ(c.rotationFrames, 0);
  EXPECT_EQ(c.rotationChanged, 1);
  c.rotation.y = 170.0f;
  // From 170 the short way toward the opponent runs downward; with a limit of 15 the turn stops at
  // 155.
  c.TurnToward(&opponent_.position, 15.0f);
  EXPECT_NEAR(c.rotation.y, 155.0f, 1e-3f) << "the short way round, within the limit";
}

TEST_F(CharacterStep, RoundsStandbyAndMotions) {
  MakePair();
  CCharacter& c = fighter_;
  // The motion name must match exactly: "Punch" finds nothing and gives 0.
  EXPECT_EQ(c.FindMotion("punch"), 4);
  EXPECT_EQ(c.FindMotion("Punch"), 0);

  c.ChangeAction(22, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  c.commandMode = 0;
  // At action 22 in command mode 0, CheckStandby returns 1 and raises autoAction; a running blockB
  // makes it return 0 and leave autoAction alone.
  EXPECT_EQ(c.CheckStandby(), 1);
  EXPECT_EQ(c.autoAction, 1);
  c.autoAction = 0;
  c.blockB = 1;
  EXPECT_EQ(c.CheckStandby(), 0);
  EXPECT_EQ(c.autoAction, 0);

  c.life = 4000;
  c.stats.comboCount = 6;
  c.stats.comboDamage = 900;
  c.powerUp = 1;
  // Two rounds sum the maximum (2 × 10000) and remaining vitality (2 × 4000). Only the call with 1
  // counts as a win. EndRound keeps the best combo and ends the power-up.
  c.EndRound(1);
  c.EndRound(0);
  EXPECT_EQ(c.stats.summedMaxVitality, 20000);
  EXPECT_EQ(c.stats.summedRemainingVitality, 8000);
  EXPECT_EQ(c.stats.lastRemainingVitality, 4000);
  EXPECT_EQ(c.stats.roundsWon, 1);
  EXPECT_EQ(c.stats.bestComboCount, 6);
  EXPECT_EQ(c.stats.bestComboDamage, 900);
  EXPECT_EQ(c.powerUp, 0);

  c.ChangeAction(30, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  c.waitCounter = 4;
  c.StartNextRound();
  // Action 99's script without its last word, then "go to 25 now".
  const std::vector<std::int16_t> expected = Words("Motion stand; Wait 2; 2 25");
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(c.stream.Word(static_cast<int>(i)), expected[i]) << i;
  EXPECT_EQ(c.waitCounter, 0);
  EXPECT_EQ(c.stats.comboCount, 0);
  EXPECT_EQ(c.stats.comboDamage, 0);
  // Three steps get past the Wait 2 to the jump word that changes to action 25.
  ASSERT_EQ(Steps(3), S_OK);
  EXPECT_EQ(c.action, 25);

  c.life = 9950;
  c.guardValue = 9000;
  // Life is capped at 10000, and guardValue gains 100.
  c.RefillForRound();
  EXPECT_EQ(c.life, 10000);
  EXPECT_EQ(c.guardValue, 9100);
  c.voiceCooldown = 5;
  EXPECT_EQ(c.PlayDefeatVoice(&gameSystem_), S_OK);
  // Playing the defeat voice adds 1000 to the voice cooldown: 5 becomes 1005.
  EXPECT_EQ(c.voiceCooldown, 1005);
}

// For character 6, each StartNextRound adds one to variables[2], and a round started from action
// 29 continues with action 24 rather than 25.
TEST_F(CharacterStep, Character6GainsStockEachRound) {
  ServeFighter(FighterFile(), 6);
  CCharacter c;
  ASSERT_EQ(Make(c, 0, 6), S_OK);
  c.variables[2] = 5;
  c.ChangeAction(29, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  c.StartNextRound();
  EXPECT_EQ(c.variables[2], 6);
  EXPECT_EQ(c.stream.Word(4), 2);
  EXPECT_EQ(c.stream.Word(5), 24) << "from 29 the round goes on with action 24";
}

TEST_F(CharacterStep, PointsFollowTheBonesOnTheCpu) {
  MakePair();
  CCharacter& c = fighter_;
  c.mesh->SetSubMotion("stand");
  c.mesh->Advance(1);
  c.position = D3DXVECTOR3(5, 0, 7);
  c.rotation.y = 90.0f;
  // Each point is the character's position plus its bone's joint, turned by the character's
  // rotation.
  c.UpdatePoints();
  for (int k = 0; k < 4; ++k) {
    D3DXVECTOR3 turned;
    RotateVector(&turned, &c.mesh->GetBoneState(k).joint, &c.rotation);
    EXPECT_NEAR(c.points[k].x, 5 + turned.x, 1e-4f) << k;
    EXPECT_NEAR(c.points[k].y, turned.y, 1e-4f) << k;
    EXPECT_NEAR(c.points[k].z, 7 + turned.z, 1e-4f) << k;
  }
  // The fist stands 5 ahead of the shoulders: turned a quarter, 5 aside.
  EXPECT_NEAR(std::fabs(c.points[kBoneFist].x - 5.0f), 5.0f, 1e-3f);
  EXPECT_GT(c.points[kBoneFist].y, c.points[kBoneBody].y);
  const D3DXVECTOR3 fist = c.points[kBoneFist];
  c.position = D3DXVECTOR3(0, 0, 0);
  c.UpdateBodyPoint();
  // The body point is put at the position horizontally, so with the position at the origin its x
  // and z are 0.
  EXPECT_NEAR(c.points[1].x, 0.0f, 1e-4f);
  EXPECT_NEAR(c.points[1].z, 0.0f, 1e-4f);
  EXPECT_EQ(c.points[kBoneFist], fist) << "only point 1 moved";
  // Selector 100 gives the body point and 101 gives point 2 with this file. Any other selector,
  // such as 7, which is past the four points, falls back to point 1.
  EXPECT_EQ(c.PointFor(100), &c.points[kBoneBody]);
  EXPECT_EQ(c.PointFor(101), &c.points[2]);
  EXPECT_EQ(c.PointFor(7), &c.points[1]);
}

}  // namespace
}  // namespace fighter3
