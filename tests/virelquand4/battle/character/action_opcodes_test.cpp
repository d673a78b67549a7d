// What single opcodes do to the character, its opponent, the cameras and the
// effect managers: one table per family, each script run for one step.
#include <gtest/gtest.h>

#include <functional>

#include "tests/virelquand4/battle/character/character_fixture.h"

namespace fighter_test {
namespace {

// Gives a case's setup and check one view of both characters, the camera array and the captured
// log.
struct World {
  CCharacter& self;
  CCharacter& other;
  CManageCamera* cameras;
  vq::test::LogCapture& log;
};

// One single-opcode case: setup runs after the action has started, and check runs after exactly
// one step.
struct OpcodeCase {
  const char* name;
  const char* script;  // action 50's; "Mark 0; Repeat" is added after it
  std::function<void(World&)> setup;
  std::function<void(World&)> check;
};

// Runs each case on a fresh pair for one step.
class OpcodeTest : public CharacterTest {
 protected:
  // Every case gets a new pair and runs exactly one ProcessAction step, which must return S_OK.
  // After that the case's check runs, and no unknown opcode may have been reported.
  void RunTable(const OpcodeCase* cases, std::size_t count) {
    ServeFighter(FighterFile());
    for (std::size_t i = 0; i < count; ++i) {
      const OpcodeCase& c = cases[i];
      SCOPED_TRACE(c.name);
      CCharacter self, other;
      MakePairOf(self, other);
      // This is a new CountingTable for each case, destroyed when the iteration ends. Counts taken
      // in one case do not carry into the next.
      CountingTable table;
      // The appended loop ends the step in place. Without it the script would run off its end,
      // which reads zeros and wraps.
      StartOn(self, 50, std::string(c.script) + "; Mark 0; Repeat");
      World world{self, other, cameras_, log_};
      // Setup runs after StartOn, so it can overwrite what starting the action set.
      // FinishHonoursItsLock does this with currentAction.
      if (c.setup) c.setup(world);
      ASSERT_EQ(self.ProcessAction(&context_, &other), S_OK);
      c.check(world);
      EXPECT_EQ(Unknown().count, 0);
    }
  }
};

// Builds the exact log line for a value that was ignored as out of range, with the opcode number
// and the value filled in.
std::string Ignored(int opcode, int value) {
  char text[160];
  std::snprintf(text, sizeof text, "キャラクタークラス：行動の処理：範囲外の値を無視しました（命令 = %d、値 = %d）。\n", opcode,
                value);
  return text;
}

// Compares each component within 1e-4. Vectors that come from angles rarely match exactly.
void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

// ---- state ----

const OpcodeCase kStateCases[] = {
    {"MarkUsedInsideTheTable", "MarkUsed 5; UnmarkUsed 50", nullptr,
     [](World& w) {
       // MarkUsed 5 sets action 5's flag. UnmarkUsed 50 clears the flag of action 50, the one
       // running.
       EXPECT_EQ(w.self.used[5], 1);
       EXPECT_EQ(w.self.used[50], 0);
     }},
    {"MarkUsedPastTheTableChangesNothing", "MarkUsed 180; UnmarkUsed -1", nullptr,
     [](World& w) {
       // 180 lies past the table and -1 lies below it. Each is only logged, under opcode 24 for
       // MarkUsed and 25 for UnmarkUsed.
       EXPECT_TRUE(w.log.Has(Ignored(24, 180), 0));
       EXPECT_TRUE(w.log.Has(Ignored(25, -1), 0));
     }},
    {"ResetUsedKeepsTheJumps", "MarkUsed 5; ResetUsed",
     [](World& w) {
       // These are nonzero so that ResetUsed can be seen clearing them.
       w.self.attackKey = 4;
       w.self.attackResult = 2;
     },
     [](World& w) {
       // After ResetUsed only actions 19 to 21 stay marked. The 5 marked just before it is
       // cleared.
       for (int a = 0; a < CCharacter::kActionCount; ++a)
         EXPECT_EQ(w.self.used[a], a >= 19 && a <= 21 ? 1 : 0) << a;
       EXPECT_EQ(w.self.attackKey, 0);
       EXPECT_EQ(w.self.attackResult, 0);
     }},
    {"CancelTwoOnlyWhenMissed", "SetCancel 2", [](World& w) { w.self.attackResult = 1; },
     [](World& w) { EXPECT_EQ(w.self.cancelState, 0); }},
    {"CancelTwoWhenMissed", "SetCancel 2", nullptr, [](World& w) { EXPECT_EQ(w.self.cancelState, 2); }},
    {"CancelThreeByHitState", "SetCancel 3", [](World& w) { w.self.hitState = 0x8; },
     [](World& w) { EXPECT_EQ(w.self.cancelState, 1); }},
    {"CancelFourByHitState", "SetCancel 4", [](World& w) { w.self.hitState = 0x1; },
     [](World& w) { EXPECT_EQ(w.self.cancelState, 0); }},
    {"CancelSixClearsHitBitEight", "SetCancel 6",
     [](World& w) {
       // 0x29 is bits 0x20, 0x8 and 0x1. SetCancel 6 must drop only 0x8, leaving 0x21, set
       // cancelState to 1 and zero permission1.
       w.self.hitState = 0x29;
       w.self.permission1 = 5;
     },
     [](World& w) {
       EXPECT_EQ(w.self.cancelState, 1);
       EXPECT_EQ(w.self.hitState, 0x21);
       EXPECT_EQ(w.self.permission1, 0);
     }},
    {"CancelOtherValuesAreTheState", "SetCancel 7", nullptr, [](World& w) { EXPECT_EQ(w.self.cancelState, 7); }},
    {"HitStateThreeWhenDown", "SetHitState 0x20", [](World& w) { w.self.vitality = 0; },
     [](World& w) { EXPECT_EQ(w.self.hitState, 3); }},
    {"StunStepFromAThrowState", "StunStep", [](World& w) { w.self.hitState = 0x4; },
     [](World& w) {
       // From hitState 0x4, StunStep moves to state 3 with the counter at 4.
       EXPECT_EQ(w.self.hitState, 3);
       EXPECT_EQ(w.self.stunCounter, 4);
     }},
    {"StunStepCountsUpInStateThree", "StunStep",
     [](World& w) {
       // Already in state 3, StunStep adds one, taking the counter from 2 to 3.
       w.self.hitState = 3;
       w.self.stunCounter = 2;
     },
     [](World& w) { EXPECT_EQ(w.self.stunCounter, 3); }},
    {"StunStepSlowsAndDropsTheStance", "StunStep",
     [](World& w) {
       // From state 1 with the counter at 2, StunStep sets the counter to 4 and drops the stance
       // to 0. It also sets slowdown to 0.75 and motionFactor to 0.6.
       w.self.hitState = 1;
       w.self.stunCounter = 2;
     },
     [](World& w) {
       EXPECT_EQ(w.self.stunCounter, 4);
       EXPECT_EQ(w.self.stance, 0);
       EXPECT_FLOAT_EQ(w.self.slowdown, 0.75f);
       EXPECT_FLOAT_EQ(w.self.motionFactor, 0.6f);
     }},
    {"StunStepWithBitTwentyCountsOne", "StunStep", [](World& w) { w.self.hitState = 0x20; },
     [](World& w) {
       // With bit 0x20 set, StunStep sets the counter to 1 and the stance to 3.
       EXPECT_EQ(w.self.stunCounter, 1);
       EXPECT_EQ(w.self.stance, 3);
     }},
    {"CountersAreClampedAtZeroAndChecked", "SetCounter 0 -5; SetCounter 1 7; AddCounter 1 -3; AddCounter 2 -1; SetCounter 5 9",
     nullptr,
     [](World& w) {
       // Counter 0 is set to -5 and clamps to 0. Counter 1 is 7 - 3 = 4. Counter 2 is 0 - 1 and
       // clamps to 0. Index 5 lies outside the five counters, so it is only logged under opcode
       // 51.
       EXPECT_EQ(w.self.scriptCounter[0], 0);
       EXPECT_EQ(w.self.scriptCounter[1], 4);
       EXPECT_EQ(w.self.scriptCounter[2], 0);
       EXPECT_TRUE(w.log.Has(Ignored(51, 5), 0));
     }},
    {"ChainZeroClearsTheSecondRecovery", "SetChain 0", [](World& w) { w.self.recovery2 = 40; },
     [](World& w) { EXPECT_EQ(w.self.recovery2, 0); }},
    {"FinishHonoursItsLock", "SetFinish 1",
     [](World& w) {
       w.self.currentAction = 80;  // from 71 on the step does not renew the finish flag
       w.self.finishLock = 1;
     },
     [](World& w) { EXPECT_EQ(w.self.finish, 0); }},
    {"GaugeGainGatesSpirit", "SetGaugeGain 0; GainSpirit 1000; SetGaugeGain 1; GainSpirit 100", nullptr,
     [](World& w) {
       // While gauge gain is 0, GainSpirit 1000 adds nothing. Once it is 1, GainSpirit 100 leaves
       // spirit at 80, so the operand is not added one to one.
       EXPECT_FLOAT_EQ(w.self.spirit, 80.0f);
       EXPECT_EQ(w.self.gaugeGain, 1);
     }},
    {"SlowOpponentSlowsTheOther", "SlowOpponent -50", nullptr,
     [](World& w) { EXPECT_FLOAT_EQ(w.other.slowdown, 0.5f); }},
    {"SparksAndOpenness", "SparksAtHands 3; SparksAtCentre 4; SetOpenness 120; SetEvade 9; SetLaunch 0", nullptr,
     [](World& w) {
       // Each of these opcodes stores its operand as it stands.
       EXPECT_EQ(w.self.sparkCounter1, 3);
       EXPECT_EQ(w.self.sparkCounter2, 4);
       EXPECT_EQ(w.self.openness, 120);
       EXPECT_EQ(w.self.evadeCounter, 9);
       EXPECT_EQ(w.self.launch, 0);
     }},
    {"PowerUpAndItsColour", "PowerUp 100 50 0", nullptr,
     [](World& w) {
       // PowerUp 100 50 0 turns the mode on with a timer of 900 and counts one use. The green
       // colour is 50 out of 100, so 0.5.
       EXPECT_EQ(w.self.powerUpMode, 1);
       EXPECT_EQ(w.self.powerUpTimer, 900);
       EXPECT_EQ(w.self.powerUpCount, 1);
       EXPECT_FLOAT_EQ(w.self.powerUpColour[1], 0.5f);
     }},
    {"PowerUpOfBlackSwitchesOff", "PowerUp 0 0 0", nullptr,
     [](World& w) {
       // An all-zero colour switches the mode off, yet it still counts as a use.
       EXPECT_EQ(w.self.powerUpMode, 0);
       EXPECT_EQ(w.self.powerUpCount, 1);
     }},
    {"JumpsFreedOnlyWhenPoweredUp", "ClearJumpsUsed; MarkUsed 19", [](World& w) { w.self.ruleMode = 3; },
     [](World& w) {
       // With ruleMode 3, ClearJumpsUsed leaves action 20 clear, and the MarkUsed after it sets 19
       // again.
       EXPECT_EQ(w.self.used[19], 1);
       EXPECT_EQ(w.self.used[20], 0);
     }},
};

TEST_F(OpcodeTest, StateFamily) { RunTable(kStateCases, std::size(kStateCases)); }

// ---- body ----

const OpcodeCase kBodyCases[] = {
    {"StepAtOnceFollowsTheFacing", "Step 0 10 0",
     [](World& w) {
       // The body faces 90 degrees about y. With no steps given, the step moves it 10 along x at
       // once. Horizontal velocity is zeroed and the vertical 4 is kept.
       w.self.rotation = D3DXVECTOR3(0, 90, 0);
       w.self.velocity = D3DXVECTOR3(3, 4, 5);
     },
     [](World& w) {
       ExpectNear(w.self.position, 10, 0, 0);
       ExpectNear(w.self.velocity, 0, 4, 0);
       EXPECT_EQ(w.self.positionChanged, 1);
     }},
    {"StepAsVelocityIsInTheOwnFrame", "Step 90 20 8",
     [](World& w) { w.self.rotation = D3DXVECTOR3(0, 45, 0); },
     [](World& w) {
       // A nonzero third operand turns the step into a velocity of 20 along x for 8 steps, and the
       // position does not move this step.
       ExpectNear(w.self.velocity, 20, 0, 0);
       EXPECT_EQ(w.self.velocityTimer, 8);
       ExpectNear(w.self.position, 0, 0, 0);
     }},
    {"StepFromOpponentMeasuresFromItsDirection", "StepFromOpponent 0 10 0; StepFromOpponent 90 10 0", nullptr,
     // The opponent stands at -z; a step of +d goes away from the way the body faces.
     [](World& w) { ExpectNear(w.self.position, 10, 0, 10); }},
    {"RiseAtOnceOrAsVelocity", "Rise 12 0; Rise 30 1", [](World& w) { w.self.followed = &w.other.position; },
     [](World& w) {
       // Rise 12 0 lifts the body by 12 at once. Rise 30 1 sets a vertical velocity of 30 instead.
       // Either one drops the followed point.
       EXPECT_FLOAT_EQ(w.self.position.y, 12.0f);
       EXPECT_FLOAT_EQ(w.self.velocity.y, 30.0f);
       EXPECT_EQ(w.self.followed, nullptr);
     }},
    {"RiseCappedWhileStunned", "RiseCapped 60 1", [](World& w) { w.self.stunCounter = 1; },
     [](World& w) { EXPECT_FLOAT_EQ(w.self.velocity.y, 40.0f); }},
    {"TurnAtOnceAndOverSteps", "Turn 0 30 0 0; Turn 1 2 3 5", nullptr,
     [](World& w) {
       // A zero step count sets the rotation at once. Turn 1 2 3 5 sets an angular velocity of (1,
       // 2, 3) for 5 steps.
       ExpectNear(w.self.rotation, 0, 30, 0);
       ExpectNear(w.self.angularVelocity, 1, 2, 3);
       EXPECT_EQ(w.self.rotationTimer, 5);
     }},
    {"TurnToOpponentByAtMost", "TurnToOpponent 45", [](World& w) { w.other.position = D3DXVECTOR3(30, 0, 0); },
     [](World& w) { EXPECT_FLOAT_EQ(w.self.rotation.y, -45.0f); }},
    {"StandAtOpponentFacesAndPlaces", "StandAtOpponent 0 10 5",
     [](World& w) { w.other.rotation = D3DXVECTOR3(0, 90, 0); },
     [](World& w) {
       EXPECT_FLOAT_EQ(w.self.rotation.y, 0.0f);  // toward -z
       ExpectNear(w.self.position, 10, 5, -30);
       EXPECT_EQ(w.self.rotationChanged, 1);
     }},
    {"FollowOpponentKeepsItsPoint", "FollowOpponent 2 250 12", nullptr,
     [](World& w) {
       // FollowOpponent stores the operands after the point number as followPoint and followTimer.
       EXPECT_EQ(w.self.followed, &w.other.points[1].world);  // point 250 does not exist: point 1
       EXPECT_EQ(w.self.followPoint, 2);
       EXPECT_EQ(w.self.followTimer, 12);
     }},
    {"FollowOpponentsFeet", "FollowOpponent 0 101 3", nullptr,
     [](World& w) { EXPECT_EQ(w.self.followed, &w.other.points[3].world); }},
    {"GravityOffSavesTheVelocity", "Gravity 0",
     [](World& w) { w.self.velocity = D3DXVECTOR3(1, 2, 3); },
     [](World& w) {
       // Gravity 0 turns gravity off and keeps the current velocity in savedVelocity. It then
       // zeroes velocity.
       EXPECT_EQ(w.self.gravityFlag, 0);
       ExpectNear(w.self.savedVelocity, 1, 2, 3);
       ExpectNear(w.self.velocity, 0, 0, 0);
     }},
    {"GravityTwoRestoresItTurnedBack", "Gravity 2",
     [](World& w) {
       // Gravity 2 restores the saved velocity (0, 0, 10) turned by the saved 90-degree rotation,
       // giving (10, 0, 0).
       w.self.savedVelocity = D3DXVECTOR3(0, 0, 10);
       w.self.savedRotation = D3DXVECTOR3(0, 90, 0);
     },
     [](World& w) { ExpectNear(w.self.velocity, 10, 0, 0); }},
    {"MotionByIndex", "Motion punch 4 0", nullptr,
     [](World& w) {
       // The named motion comes out as index 3. The skeleton switches to it with a blend length of
       // 4.
       EXPECT_EQ(w.self.currentMotion, 3);
       EXPECT_EQ(w.self.GetSkinModel()->GetSkeleton().currentAnimation(), 3u);
       EXPECT_EQ(w.self.GetSkinModel()->GetSkeleton().blendLength(), 4u);
     }},
    {"MotionAtTheCountDoesNothing", "Motion 16 0 0", nullptr,
     [](World& w) {
       // Index 16 is one past the motions, so the current motion stays 1 and the skeleton stays on
       // 0.
       EXPECT_EQ(w.self.currentMotion, 1);
       EXPECT_EQ(w.self.GetSkinModel()->GetSkeleton().currentAnimation(), 0u);
     }},
    {"NegativeMotionIsIgnored", "Motion -2 0 0", nullptr,
     [](World& w) {
       // A negative motion is logged under opcode 41 and changes nothing.
       EXPECT_EQ(w.self.currentMotion, 1);
       EXPECT_TRUE(w.log.Has(Ignored(41, -2), 0));
     }},
    {"PowerMotionOnlyWhenPoweredUp", "PowerMotion punch 0 0", nullptr,
     [](World& w) { EXPECT_EQ(w.self.currentMotion, 1); }},
    {"FreezeAndUnfreeze", "Freeze", nullptr, [](World& w) { EXPECT_EQ(w.self.updateEnabled, 0); }},
    {"ScaleVelocityScalesTheGround", "ScaleVelocity 50",
     [](World& w) { w.self.velocity = D3DXVECTOR3(4, 6, 8); },
     [](World& w) { ExpectNear(w.self.velocity, 2, 6, 4); }},
    {"BodyAlphaSpeed", "BodyAlpha -5", nullptr, [](World& w) { EXPECT_FLOAT_EQ(w.self.bodyAlphaSpeed, -0.05f); }},
    {"ColourBitsAddUp", "AddColour 0x4; AddColour 0x40", nullptr,
     [](World& w) {
       // Colour bits are OR-ed together into 0x44. The model colour reads opaque black, and tinted
       // stays 0.
       EXPECT_EQ(w.self.colourState, 0x44u);
       EXPECT_EQ(w.self.GetSkinModel()->GetColor(), D3DXCOLOR(0, 0, 0, 1));
       EXPECT_EQ(w.self.tinted, 0);
     }},
    {"ClearColourGoesWhite", "AddColour 0x80; ClearColour", nullptr,
     [](World& w) {
       // ClearColour zeroes the bits and sets the model back to opaque white.
       EXPECT_EQ(w.self.colourState, 0u);
       EXPECT_EQ(w.self.GetSkinModel()->GetColor(), D3DXCOLOR(1, 1, 1, 1));
     }},
    {"StanceRefreshesTheColour", "AddColour 0x2; SetStance 1", nullptr,
     [](World& w) {
       // SetStance also clears the colour bits that were set before it.
       EXPECT_EQ(w.self.stance, 1);
       EXPECT_EQ(w.self.colourState, 0u);
     }},
};

TEST_F(OpcodeTest, BodyFamily) { RunTable(kBodyCases, std::size(kBodyCases)); }

// ---- camera, sound, light, effects ----

const OpcodeCase kSceneCases[] = {
    {"CameraFollowFlagsCameraAndCharacter", "CameraFollow 1", nullptr,
     [](World& w) {
       // Camera 1 is the one these scripts drive. CameraFollow flags both that camera and the
       // character's cameraFollow.
       EXPECT_EQ(w.cameras[1].followFlag, 1);
       EXPECT_EQ(w.self.cameraFollow, 1);
     }},
    {"CameraFollowIfHitNeedsAHit", "CameraFollowIfHit 1", nullptr,
     [](World& w) { EXPECT_EQ(w.cameras[1].followFlag, 0); }},
    {"CameraMoveToAbsolutePoints", "CameraMove 1 2 3 4 5 6 0", nullptr,
     [](World& w) {
       // The six values are used as the absolute eye and target.
       ExpectNear(w.cameras[1].eye, 1, 2, 3);
       ExpectNear(w.cameras[1].target, 4, 5, 6);
     }},
    {"CameraAroundTheCharacter", "CameraAround 90 10 5 0 0 8 0",
     [](World& w) { w.self.position = D3DXVECTOR3(1, 0, 0); },
     [](World& w) {
       // At position (1, 0, 0), a turn of 90 degrees, a distance of 10 and a height of 5 put the
       // eye at (11, 5, 0). The target is the position raised by 8, so (1, 8, 0).
       ExpectNear(w.cameras[1].eye, 11, 5, 0);
       ExpectNear(w.cameras[1].target, 1, 8, 0);
     }},
    {"CameraAroundMirroredByAnOddDraw", "CameraAroundRandom 90 10 0 0 0 0 0; CameraAroundRandom 90 10 0 0 0 0 0",
     nullptr,
     // The table hands out 1 (odd: mirrored) and then 2.
     [](World& w) {
       // Two draws leave the table at position 2. The eye ends at (10, 0, 0) after the second
       // draw.
       ExpectNear(w.cameras[1].eye, 10, 0, 0);
       EXPECT_EQ(g_pManageRandom->position, 2u);
     }},
    {"CameraAroundMirroredOnTheLeft", "CameraAroundSide 90 10 0 0 0 0 0",
     [](World& w) { w.self.screenSide = 0; }, [](World& w) { ExpectNear(w.cameras[1].eye, -10, 0, 0); }},
    {"ShakeBothCameras", "Shake 3 40", nullptr,
     [](World& w) {
       // Shake reaches both cameras with the same amplitude and step count.
       for (int i = 0; i < 2; ++i) {
         EXPECT_FLOAT_EQ(w.cameras[i].shakeAmplitude, 3.0f);
         EXPECT_EQ(w.cameras[i].shakeSteps, 40u);
       }
     }},
    {"CameraTurnRise", "CameraTurnRise 90 30 100 50", nullptr,
     [](World& w) {
       // The turn lasts 30 steps. The eye and the target rise with vertical velocities of 100 and
       // 50.
       EXPECT_EQ(w.cameras[1].eyeTurnSteps, 30u);
       EXPECT_FLOAT_EQ(w.cameras[1].eyeVelocity.y, 100.0f);
       EXPECT_FLOAT_EQ(w.cameras[1].targetVelocity.y, 50.0f);
     }},
    {"CameraHomeTakesTheBattleCamerasView", "CameraTurn 90 30; CameraHome",
     [](World& w) {
       // Camera 0 is given a view of its own, so that CameraHome can be seen copying it.
       // CameraHome also clears the turn set before it.
       w.cameras[0].eye = D3DXVECTOR3(7, 8, 9);
       w.cameras[0].target = D3DXVECTOR3(1, 1, 1);
     },
     [](World& w) {
       ExpectNear(w.cameras[1].eye, 7, 8, 9);
       ExpectNear(w.cameras[1].target, 1, 1, 1);
       EXPECT_FLOAT_EQ(w.cameras[1].eyeTurnRate.y, 0.0f);
     }},
    {"SoundAndVoiceWithoutASoundManager", "Sound 5; Voice 3 100 40", nullptr,
     [](World& w) { EXPECT_EQ(w.self.voiceCooldown, 40); }},
    {"VoiceWaitsForItsCooldown", "Voice 3 99 40", [](World& w) { w.self.voiceCooldown = 5; },
     [](World& w) { EXPECT_EQ(w.self.voiceCooldown, 5); }},
    {"LightAddsItsEffectOnce", "Light 1 2 3 100 50 0 100", nullptr,
     [](World& w) {
       // Light 1 2 3 100 50 0 100 sets lightCounter to 2000 and adds effect 520 once to the
       // background manager. That effect has key -2, follows lightPosition, has green 0.5 and
       // takes m from screenSide. One retarget entry points at lightCounter with kind 0.
       EXPECT_EQ(w.self.lightCounter, 2000);
       ASSERT_EQ(CountAdded(520, kBackground), 1);
       const AddedEffect* e = FindAdded(520);
       EXPECT_EQ(e->key, -2);
       EXPECT_EQ(e->vector, &w.self.lightPosition);
       EXPECT_FLOAT_EQ(e->colour[1], 0.5f);
       EXPECT_EQ(e->m, w.self.screenSide);
       ASSERT_EQ(Targets().size(), 1u);
       EXPECT_EQ(Targets()[0], (std::pair<int, void*>{0, &w.self.lightCounter}));
     }},
    {"LightAgainRetargets", "Light 1 2 3 100 50 0 100; Light 4 5 6 0 0 0 100; LightFade", nullptr,
     [](World& w) {
       // The second Light adds no new effect and only adds retarget entries. LightFade's entry is
       // the fifth, with kind 3, and it leaves lightCounter at 999.
       EXPECT_EQ(CountAdded(520), 1);
       EXPECT_EQ(Targets().size(), 5u);
       EXPECT_EQ(Targets()[4].first, 3);
       EXPECT_EQ(w.self.lightCounter, 999);
     }},
    {"LandingStepAddsDustAndGoes", "GoToOnLanding 51", [](World& w) { w.self.recovery2 = 30; },
     [](World& w) {
       // GoToOnLanding moves to action 51 within the step and clears recovery2. It adds dust
       // effect 140 to own manager 0 with x at 40.
       EXPECT_EQ(w.self.currentAction, 51);
       EXPECT_EQ(w.self.recovery2, 0);
       ASSERT_EQ(CountAdded(140, kOwn0), 1);
       EXPECT_FLOAT_EQ(FindAdded(140)->x, 40.0f);
     }},
    {"HeavyLandingShakesAndCraters", "Land",
     [](World& w) {
       // With heavyLanding and actionFlags 0x10 set, landing on the floor adds system dust and
       // crater 184 at the feet with n 180. It shakes camera 0 at 3 for 300 steps and clears
       // heavyLanding.
       w.self.heavyLanding = 1;
       w.self.actionFlags = 0x10;
     },
     [](World& w) {
       EXPECT_EQ(CountAdded(140, kSystem), 1);
       ASSERT_EQ(CountAdded(184, kBackground), 1);
       EXPECT_EQ(FindAdded(184)->n, 180);
       EXPECT_EQ(FindAdded(184)->position, &w.self.points[3].world);  // point 101, the feet
       EXPECT_FLOAT_EQ(w.cameras[0].shakeAmplitude, 3.0f);
       EXPECT_EQ(w.cameras[0].shakeSteps, 300u);
       EXPECT_EQ(w.self.heavyLanding, 0);
     }},
};

TEST_F(OpcodeTest, SceneFamily) { RunTable(kSceneCases, std::size(kSceneCases)); }

// Two effects 145 are added, one with key 3 and one with key 4. DeleteAttacks with attackKey 3
// must remove only the key-3 effect, leaving a list of one. ClearAttackKey then zeroes the key.
TEST_F(CharacterTest, DeleteAttacksRemovesTheEffectsOfTheKey) {
  MakePair();
  own_[0].Add(3, 145, nullptr, nullptr, 0, 0, nullptr, nullptr, 0);
  own_[0].Add(4, 145, nullptr, nullptr, 0, 0, nullptr, nullptr, 0);
  fighter_.attackKey = 3;
  Start(50, "DeleteAttacks; ClearAttackKey; Mark 0; Repeat");
  ASSERT_EQ(Steps(1), S_OK);
  ASSERT_NE(own_[0].GetHead(), nullptr);
  EXPECT_EQ(own_[0].GetHead()->key, 4);
  EXPECT_EQ(own_[0].GetHead()->next, nullptr);
  EXPECT_EQ(fighter_.attackKey, 0);
}

// A subclass override of SetExtraValue receives the index and the operands. The unused operands
// arrive as 0.
TEST_F(CharacterTest, ExtraValuesReachTheSubclassSlot) {
  struct Extra : CCharacter {
    HRESULT SetExtraValue(int index, float a, float b, float c, float d, float e) override {
      seen = {static_cast<float>(index), a, b, c, d, e};
      return 1;  // a refused index changes nothing for the script
    }
    std::array<float, 6> seen{};
  };
  ServeFighter(FighterFile());
  Extra extra;
  SideSelection side{0, 0, 1, 0, 0, 0};
  ASSERT_EQ(extra.CreateHeadless(0, &side, 0, &context_), S_OK);
  const std::vector<std::int16_t> words = Words("Extra3 2 10 -20 30; Mark 0; Repeat");
  extra.scripts[50].assign(words.begin(), words.end());
  ASSERT_EQ(extra.SetAction(50, 1), S_OK);
  // No opponent is passed, and this script runs its step without one.
  ASSERT_EQ(extra.ProcessAction(&context_, nullptr), S_OK);
  EXPECT_EQ(extra.seen, (std::array<float, 6>{2, 10, -20, 30, 0, 0}));
}

}  // namespace
}  // namespace fighter_test
