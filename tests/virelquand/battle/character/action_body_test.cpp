// The movement, facing, motion and appearance opcodes as tables of scripts
// and the state after N steps.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scripted_rand.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace fighter3 {
namespace {

using ActionBody = FighterTest;
using Prep = std::function<void(CCharacter&, CCharacter&)>;
using Check = std::function<void(const CCharacter&, const CCharacter&)>;

// Compares each component within 1e-4 instead of exactly, because positions and velocities come
// out of angle arithmetic. Each axis is checked on its own, so a failure names the component that
// is off.
void ExpectVector(const D3DXVECTOR3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

// Builds a check that reads only the fighter's position and ignores the opponent, for cases whose
// only expectation is where the fighter ends up.
Check At(float x, float y, float z) {
  return [=](const CCharacter& c, const CCharacter&) { ExpectVector(c.position, x, y, z); };
}

TEST_F(ActionBody, StepsRisesAndVelocities) {
  // Declared outside the setup lambda because that lambda stores its address in c.followed. The
  // point must outlive the case, and the lambda captures it by reference.
  const D3DXVECTOR3 aPoint(1, 2, 3);
  std::vector<ScriptCase> cases = {
      {"30 ends a follow", "SetVelocity 1 -2 3; Wait 9", 1,
       [&](CCharacter& c, CCharacter&) {
         // Puts the fighter into a follow with frames left, so the check can show that SetVelocity
         // clears both.
         c.followed = &aPoint;
         c.attachFrames = 5;
       },
       [](const CCharacter& c, const CCharacter&) {
         // The velocity is taken exactly as given, and the follow target and attach frames are
         // cleared with it.
         ExpectVector(c.velocity, 1, -2, 3);
         EXPECT_EQ(c.followed, nullptr);
         EXPECT_EQ(c.attachFrames, 0);
       }},
      {"31 at once", "Step 0 10 0; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.velocity = D3DXVECTOR3(5, 5, 5); },
       [](const CCharacter& c, const CCharacter&) {
         // A last operand of 0 moves at once: facing 0 and distance 10 put the fighter at z = 10.
         // The earlier velocity (5,5,5) keeps only its y, and the move timer stays 0 while
         // positionChanged is set.
         ExpectVector(c.position, 0, 0, 10);
         ExpectVector(c.velocity, 0, 5, 0);
         EXPECT_EQ(c.moveTimer, 0);
         EXPECT_EQ(c.positionChanged, 1);
       }},
      {"31 as a velocity", "Step 0 -24 3; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // A non-zero last operand turns the step into a velocity along the facing instead: -24 at
         // angle 0 becomes z velocity -24. The position stays put and the move timer takes the
         // operand 3.
         ExpectVector(c.position, 0, 0, 0);
         ExpectVector(c.velocity, 0, 0, -24);
         EXPECT_EQ(c.moveTimer, 3);
       }},
      {"31 off the facing as off the angle", "Step 90 10 0; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // An angle of 90 from facing 0 moves the fighter along x. Only the magnitude is checked,
         // so the case holds whichever way the rotation turns.
         EXPECT_NEAR(std::fabs(c.position.x), 10.0f, 1e-4f);
         EXPECT_NEAR(c.position.z, 0.0f, 1e-4f);
       }},
      // Facing away (180), the opponent 30 ahead at -z is behind: a step of -10
      // from its direction still goes towards it.
      {"49 towards the opponent", "StepFromOpponent 0 -10 0; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.rotation.y = 180.0f; }, At(0, 0, -10)},
      {"49 towards the opponent from the side", "StepFromOpponent 0 -10 0; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.rotation.y = 90.0f; }, At(0, 0, -10)},
      {"49 off its direction", "StepFromOpponent 90 -10 0; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.rotation.y = 90.0f; },
       [](const CCharacter& c, const CCharacter&) {
         // Facing 90 with angle 90 leaves z at 0 and moves 10 along x. The angle is therefore
         // measured from the opponent's direction, not from the fighter's facing.
         EXPECT_NEAR(std::fabs(c.position.x), 10.0f, 1e-4f);
         EXPECT_NEAR(c.position.z, 0.0f, 1e-4f);
       }},
      {"32 at once", "Rise 7 0; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.velocity.y = 9; },
       [](const CCharacter& c, const CCharacter&) {
         // A second operand of 0 sets the height to 7 at once and drops the earlier vertical
         // velocity of 9 to 0.
         EXPECT_FLOAT_EQ(c.position.y, 7.0f);
         EXPECT_FLOAT_EQ(c.velocity.y, 0.0f);
       }},
      {"32 as a speed", "Rise 300 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // A non-zero second operand makes 300 the vertical velocity instead, and the height stays
         // at 0.
         EXPECT_FLOAT_EQ(c.position.y, 0.0f);
         EXPECT_FLOAT_EQ(c.velocity.y, 300.0f);
       }},
      {"37 while staggered", "RiseCapped 80 1; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.stagger = 1; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_FLOAT_EQ(c.velocity.y, 40.0f); }},
      {"37 otherwise", "RiseCapped 80 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_FLOAT_EQ(c.velocity.y, 80.0f); }},
      {"48", "ScaleVelocity 50; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.velocity = D3DXVECTOR3(10, 6, 20); },
       [](const CCharacter& c, const CCharacter&) { ExpectVector(c.velocity, 5, 6, 10); }},
      {"291 launched", "RiseIfLaunched 6 0; SetVariable 0 1; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Reaction bits 0x20 with downState 1 count as launched. The fighter rises to 6,
         // downState is cleared, and reading goes on to the SetVariable after it.
         c.hitReaction = 0x20;
         c.downState = 1;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_FLOAT_EQ(c.position.y, 6.0f);
         EXPECT_EQ(c.downState, 0);
         EXPECT_EQ(c.variables[0], 1);
       }},
      {"291 otherwise skips both words", "RiseIfLaunched 6 0; SetVariable 0 1; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.downState = 1; },
       [](const CCharacter& c, const CCharacter&) {
         // When the fighter is not launched, both operand words are passed over rather than run as
         // opcodes. So SetVariable still runs while height and downState stay as they were.
         EXPECT_FLOAT_EQ(c.position.y, 0.0f);
         EXPECT_EQ(c.downState, 1);
         EXPECT_EQ(c.variables[0], 1);
       }},
      {"39 0 saves and stops", "Gravity 0; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Gravity 0 stores the current velocity and facing before zeroing the velocity and the
         // switch. The check finds (0,4,-30) and 40 in the saved fields.
         c.gravitySwitch = 1;
         c.velocity = D3DXVECTOR3(0, 4, -30);
         c.rotation.y = 40;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.gravitySwitch, 0);
         ExpectVector(c.velocity, 0, 0, 0);
         ExpectVector(c.savedVelocity, 0, 4, -30);
         EXPECT_FLOAT_EQ(c.savedFacing, 40.0f);
       }},
      {"39 2 gives it back, turned", "Gravity 2; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Gravity 2 gives back the saved velocity turned by the saved facing and sets the switch
         // to 1.
         c.savedVelocity = D3DXVECTOR3(0, 4, -30);
         c.savedFacing = 90;
       },
       [](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.gravitySwitch, 1);
         D3DXVECTOR3 expected;
         const D3DXVECTOR3 saved(0, 4, -30), turn(0, 90, 0);
         // The expected vector comes from the same RotateVector helper. The |x| = 30 check pins it
         // down on its own terms: turning (0,4,-30) by 90 about y moves the 30 from z into x.
         RotateVector(&expected, &saved, &turn);
         ExpectVector(c.velocity, expected.x, expected.y, expected.z);
         EXPECT_NEAR(std::fabs(c.velocity.x), 30.0f, 1e-3f);
       }},
      {"79, 94 and 271 reach the opponent", "OpponentGaugeScale -20; OpponentComboScale -30; Wait 9", 1, nullptr,
       [](const CCharacter&, const CCharacter& o) {
         // Each operand is a percent change on the opponent's scale: -20 and -30 leave 0.8 and
         // 0.7. In the two cases after, one step stops at Wait 1 with only the first opcode run
         // (0.5 ends at 0.75). A second step reaches OpponentComboScaleTo1, which brings it to
         // 1.0.
         EXPECT_FLOAT_EQ(o.gaugeScale, 0.8f);
         EXPECT_FLOAT_EQ(o.comboScale, 0.7f);
       }},
      {"94 caps at 0.75", "OpponentComboScale 50; Wait 1; OpponentComboScaleTo1 50; Wait 9", 1,
       [](CCharacter&, CCharacter& o) { o.comboScale = 0.5f; },
       [](const CCharacter&, const CCharacter& o) { EXPECT_FLOAT_EQ(o.comboScale, 0.75f); }},
      {"271 at 1.0", "OpponentComboScale 50; Wait 1; OpponentComboScaleTo1 50; Wait 9", 2,
       [](CCharacter&, CCharacter& o) { o.comboScale = 0.5f; },
       [](const CCharacter&, const CCharacter& o) { EXPECT_FLOAT_EQ(o.comboScale, 1.0f); }},
      {"267 in a combo", "Brake 2; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Attribute bit 0x4 is the in-combo bit. Braking with 2 in a combo takes (10,10,10) to
         // (7,8,7) and adds one effect of kind 136.
         c.attributes = 0x4;
         c.velocity = D3DXVECTOR3(10, 10, 10);
       },
       [](const CCharacter& c, const CCharacter&) {
         ExpectVector(c.velocity, 7, 8, 7);
         EXPECT_EQ(CountAdded(136, kEffects), 1);
         // The effect holds the address of the fighter's point 1 rather than a copy, and its first
         // parameter is 20.
         EXPECT_EQ(Added()[0].position, &c.points[1].x);
         EXPECT_EQ(Added()[0].param1, 20);
       }},
      {"267 out of a combo", "Brake 3; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.velocity = D3DXVECTOR3(10, 10, 10); },
       [](const CCharacter& c, const CCharacter&) { ExpectVector(c.velocity, 7, 10, 7); }},
      {"267 3 in a combo", "Brake 3; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // With 3 in a combo nothing changes. Out of a combo, Brake 3 in the case before cuts only
         // x and z, giving (7,10,7).
         c.attributes = 0x4;
         c.velocity = D3DXVECTOR3(10, 10, 10);
       },
       [](const CCharacter& c, const CCharacter&) { ExpectVector(c.velocity, 10, 10, 10); }},
  };
  RunCases(cases);
}

TEST_F(ActionBody, TurnsAndTheOpponent) {
  std::vector<ScriptCase> cases = {
      {"33 at once", "Turn 10 20 30 0; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.angularVelocity = D3DXVECTOR3(1, 1, 1); },
       [](const CCharacter& c, const CCharacter&) {
         // A frame count of 0 sets the rotation directly and clears any angular velocity, yet
         // rotationFrames reads 1.
         ExpectVector(c.rotation, 10, 20, 30);
         ExpectVector(c.angularVelocity, 0, 0, 0);
         EXPECT_EQ(c.rotationFrames, 1);
       }},
      {"33 over frames", "Turn 10 20 30 4; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // With 4 frames the operands become the angular velocity, the rotation is untouched so
         // far, and rotationFrames takes the 4.
         ExpectVector(c.rotation, 0, 0, 0);
         ExpectVector(c.angularVelocity, 10, 20, 30);
         EXPECT_EQ(c.rotationFrames, 4);
       }},
      {"34 touches y only", "TurnY 15 3; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.angularVelocity = D3DXVECTOR3(2, 0, 2); },
       [](const CCharacter& c, const CCharacter&) {
         // Only y of the angular velocity is set to 15; the x and z of 2 remain.
         ExpectVector(c.angularVelocity, 2, 15, 2);
         EXPECT_EQ(c.rotationFrames, 3);
       }},
      {"35 within its limit", "TurnToOpponent 30; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.rotation.y = 90.0f; },
       [](const CCharacter& c, const CCharacter&) {
         // From facing 90 the turn toward the opponent is limited to 30 degrees, so it stops at 60
         // in one go. rotationFrames stays 0 and rotationChanged is set.
         EXPECT_NEAR(c.rotation.y, 60.0f, 1e-3f);
         EXPECT_EQ(c.rotationFrames, 0);
         EXPECT_EQ(c.rotationChanged, 1);
       }},
      {"290", "Stop; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         // Every motion field starts non-zero so the check can see what Stop clears and what it
         // keeps.
         c.velocity = D3DXVECTOR3(1, 2, 3);
         c.moveTimer = 4;
         c.angularVelocity = D3DXVECTOR3(1, 1, 1);
         c.rotationFrames = 3;
         c.rotation = D3DXVECTOR3(10, 20, 30);
       },
       [](const CCharacter& c, const CCharacter&) {
         ExpectVector(c.velocity, 0, 0, 0);
         ExpectVector(c.angularVelocity, 0, 0, 0);
         // Stop keeps the y rotation of 20 but zeroes x and z, along with both velocities.
         ExpectVector(c.rotation, 0, 20, 0);
         EXPECT_EQ(c.moveTimer + c.rotationFrames, 0);
       }},
      {"36 stands by the opponent", "StandAtOpponent 0 10 5; Wait 9", 1,
       [](CCharacter& c, CCharacter&) {
         c.rotation.y = 123;
         c.velocity = D3DXVECTOR3(3, 3, 3);
         c.moveTimer = 2;
       },
       [](const CCharacter& c, const CCharacter&) {
         // Placed 10 from the opponent toward the fighter and 5 up. With the opponent at z = -30
         // that gives (0, 5, -20). The facing of 123 is replaced by one toward the opponent,
         // wrapped to 0, and the old velocity and move timer are dropped.
         ExpectVector(c.position, 0, 5, -20);
         EXPECT_NEAR(c.rotation.y, 0.0f, 1e-3f) << "facing the opponent, wrapped";
         ExpectVector(c.velocity, 0, 0, 0);
         EXPECT_EQ(c.moveTimer, 0);
         EXPECT_EQ(c.positionChanged + c.rotationChanged, 2);
       }},
      {"38 follows a grab point", "FollowOpponent 3 100 12; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter& o) {
         // Point code 100 follows the opponent's point 1, with the selector and attach frames
         // stored as given. In the cases after, 101 picks point 2 and table index 3 picks point 3,
         // while 4 and -3 fall back to point 1.
         EXPECT_EQ(c.followed, &o.points[1]);
         EXPECT_EQ(c.attachSelector, 3);
         EXPECT_EQ(c.attachFrames, 12);
       }},
      {"38 grab point B", "FollowOpponent 0 101 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter& o) { EXPECT_EQ(c.followed, &o.points[2]); }},
      {"38 a point of the table", "FollowOpponent 0 3 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter& o) { EXPECT_EQ(c.followed, &o.points[3]); }},
      {"38 past the table takes point 1", "FollowOpponent 0 4 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter& o) { EXPECT_EQ(c.followed, &o.points[1]); }},
      {"38 below 0 takes point 1", "FollowOpponent 0 -3 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter& o) { EXPECT_EQ(c.followed, &o.points[1]); }},
  };
  RunCases(cases);
}

TEST_F(ActionBody, MotionsAndLooks) {
  // The mesh lists "base", "act99", the data file's motions from 2, and "act70".
  const int kMeshPunch = 2 + 4;
  // The data file's motions start at mesh index 2, after "base" and "act99". So its motion 4 is
  // mesh motion 6, and act70 sits at the first index after the data file's list.
  const int kMeshAct70 = 2 + static_cast<int>(MotionNames().size());
  // Builds a check on the motion queued next on the mesh, rather than the one playing.
  auto nextMotion = [](int m) {
    return Check([m](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.mesh->GetNextMotion(), m); });
  };
  std::vector<ScriptCase> cases = {
      {"40 listed is the sub-motion", "SubMotion 4; Wait 9", 1, nullptr,
       [=](const CCharacter& c, const CCharacter&) {
         // SubMotion switches the playing mesh motion at once, while Motion in the next case only
         // queues it. Both record 4 in currentMotion.
         EXPECT_EQ(c.mesh->GetCurrentMotion(), kMeshPunch);
         EXPECT_EQ(c.currentMotion, 4);
       }},
      {"41 listed is the main motion", "Motion 4; Wait 9", 1, nullptr,
       [=](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(c.mesh->GetNextMotion(), kMeshPunch);
         EXPECT_EQ(c.currentMotion, 4);
       }},
      {"40 at 120 past the list is act70", "SubMotion 120; Wait 9", 1, nullptr, nextMotion(kMeshAct70)},
      {"40 at 30 past the list does nothing", "SubMotion 30; Wait 9", 1, nullptr,
       [this](const CCharacter& c, const CCharacter&) {
         // Value 30 is past the list but is not the 120 that maps to act70, so nothing changes and
         // the opcode and value are logged. -1 does nothing either.
         EXPECT_EQ(c.currentMotion, 0);
         EXPECT_TRUE(log_.Contains("命令 = 40、値 = 30"));
       }},
      {"40 below 0 does nothing", "SubMotion -1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.currentMotion, 0); }},
      {"47 without a power-up", "PowerMotion 4; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.currentMotion, 0); }},
      {"47 in gauge mode 3", "PowerMotion 4; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.gaugeMode = 3; },
       nextMotion(kMeshPunch)},
      {"42 and 43", "Freeze; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.animate, 0); }},
      {"43", "Freeze; Unfreeze; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.animate, 1); }},
      {"44 scrolls the face", "Expression 3; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // Expression scrolls texture coordinates on the face vertices only. Expression 3 gives
         // (0.75, 0.75) and 2 gives (0.75, 0.25), while vertex 0 of the body keeps u = 0.25.
         const MeshVertex& face = c.mesh->GetMesh().vertices[5];
         EXPECT_FLOAT_EQ(face.u, 0.75f);
         EXPECT_FLOAT_EQ(face.v, 0.75f);
         EXPECT_FLOAT_EQ(c.mesh->GetMesh().vertices[0].u, 0.25f) << "the body keeps its place";
       }},
      {"44 of 2", "Expression 2; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         const MeshVertex& face = c.mesh->GetMesh().vertices[5];
         EXPECT_FLOAT_EQ(face.u, 0.75f);
         EXPECT_FLOAT_EQ(face.v, 0.25f);
       }},
      {"46 fades the body from the next step", "BodyAlpha -10; Wait 1; Wait 9", 2, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // The operand is a percent per step, so -10 is -0.1. After two steps the alpha is 0.9:
         // the fade was applied once, starting on the step after it was set.
         EXPECT_FLOAT_EQ(c.alphaSpeed, -0.1f);
         EXPECT_FLOAT_EQ(c.alpha, 0.9f);
       }},
      {"86 in gauge mode 3", "PowerColour 50 25 100; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.gaugeMode = 3; },
       [](const CCharacter& c, const CCharacter&) {
         // Percents become colour fractions (50 -> 0.5, 25 -> 0.25, 100 -> 1.0) and the fourth
         // component is 1.0.
         EXPECT_FLOAT_EQ(c.statusColour[0], 0.5f);
         EXPECT_FLOAT_EQ(c.statusColour[1], 0.25f);
         EXPECT_FLOAT_EQ(c.statusColour[2], 1.0f);
         EXPECT_FLOAT_EQ(c.statusColour[3], 1.0f);
       }},
      {"86 otherwise skips its words", "PowerColour 50 25 100; SetVariable 0 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // Outside gauge mode 3 the three operand words are passed over, so the next SetVariable
         // still runs and the colour stays 0.
         EXPECT_FLOAT_EQ(c.statusColour[0], 0.0f);
         EXPECT_EQ(c.variables[0], 1);
       }},
      {"93", "PowerUp 100 50 0; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // PowerUp 100 50 0 turns the power-up on with a timer of 900, counts one use, and sets
         // the green of the colour to 0.5.
         EXPECT_EQ(c.powerUp, 1);
         EXPECT_EQ(c.powerUpTimer, 900);
         EXPECT_EQ(c.powerUpCount, 1);
         EXPECT_FLOAT_EQ(c.statusColour[1], 0.5f);
       }},
      {"93 black switches it off", "PowerUp 0 0 0; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // An all-zero colour switches the power-up off, but the use is still counted.
         EXPECT_EQ(c.powerUp, 0);
         EXPECT_EQ(c.powerUpCount, 1);
       }},
      {"96", "Darken 1 2 3 100 50 25 80; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // The darkening counter takes 2000, the first three operands become its vector, and the
         // last four are percents: 25 -> 0.25 and 80 -> 0.8.
         EXPECT_EQ(c.darkening, 2000);
         ExpectVector(c.darkeningVector, 1, 2, 3);
         EXPECT_FLOAT_EQ(c.darkeningColour[2], 0.25f);
         EXPECT_FLOAT_EQ(c.darkeningColour[3], 0.8f);
       }},
      {"89 after a block skips its seven words", "DarkenIfHit 1 2 3 4 5 6 7; SetVariable 0 1; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.hitResult = 1; },
       [](const CCharacter& c, const CCharacter&) {
         // A hit result of 1 is a block. All seven operand words are passed over, so nothing
         // darkens and the SetVariable after them runs.
         EXPECT_EQ(c.darkening, 0);
         EXPECT_EQ(c.variables[0], 1);
       }},
      {"89 after a hit", "DarkenIfHit 1 2 3 4 5 6 7; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.hitResult = 2; },
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.darkening, 2000); }},
      {"97 after the frame's backdrop", "DarkenFade; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.darkening = 1500; },
       [](const CCharacter& c, const CCharacter&) {
         // A running darkening of 1500 ends the step at 999, and two background items of kind 200
         // are added.
         EXPECT_EQ(c.darkening, 999);
         EXPECT_EQ(CountAdded(200, kBackground), 2);
       }},
  };
  RunCases(cases);
}

TEST_F(ActionBody, WeaponFades) {
  // Starts from the fixture's file and gives it two weapons, so index 1 exists and indexes 2 and
  // -1 fall outside.
  writers::EarlierSklCharacter file = FighterFile();
  file.weapons = {{"fig.bmd", 2, 1.0f}, {"fig.bmd", 3, 1.0f}};
  std::vector<ScriptCase> cases = {
      {"45 one weapon", "WeaponAlpha 1 -5; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // Indexes count from 0: only weapon 1 takes the speed, -5 percent -> -0.05.
         EXPECT_FLOAT_EQ(c.weapons[0].alphaSpeed, 0.0f);
         EXPECT_FLOAT_EQ(c.weapons[1].alphaSpeed, -0.05f);
       }},
      {"45 99 every weapon", "WeaponAlpha 99 10; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // Index 99 applies the same speed, 10 -> 0.1, to every weapon.
         EXPECT_FLOAT_EQ(c.weapons[0].alphaSpeed, 0.1f);
         EXPECT_FLOAT_EQ(c.weapons[1].alphaSpeed, 0.1f);
       }},
      {"45 past the weapons", "WeaponAlpha 2 10; WeaponAlpha -1 10; Wait 9", 1, nullptr,
       [this](const CCharacter& c, const CCharacter&) {
         // Both out-of-range indexes leave the speeds at 0, and each one is logged with its value.
         EXPECT_FLOAT_EQ(c.weapons[0].alphaSpeed + c.weapons[1].alphaSpeed, 0.0f);
         EXPECT_TRUE(log_.Contains("命令 = 45、値 = 2"));
         EXPECT_TRUE(log_.Contains("命令 = 45、値 = -1"));
       }},
      {"the fade runs and stops at 0", "WeaponAlpha 0 -60; Wait 1; Wait 1; Wait 9", 3, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // At -0.6 per step the alpha reaches 0 within three steps. It is held at 0 rather than
         // going below, and the speed is reset once it gets there.
         EXPECT_FLOAT_EQ(c.weapons[0].alpha, 0.0f);
         EXPECT_FLOAT_EQ(c.weapons[0].alphaSpeed, 0.0f);
       }},
      {"242", "WeaponSecondAlpha 1 50; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_FLOAT_EQ(c.weapons[1].secondAlpha, 0.5f); }},
      {"242 takes the word unsigned", "WeaponSecondAlpha 0 -1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // The word -1 is read as the unsigned 4294967295 before the 0.01 scale, so the result is
         // that large value times 0.01.
         EXPECT_FLOAT_EQ(c.weapons[0].secondAlpha, 4294967295.0f * 0.01f);
       }},
  };
  RunCases(cases, file);
}

TEST_F(ActionBody, LoadMotionReadsAnotherFileOfTheModel) {
  // A model with three motions, the third named "dance", is served under the file name that
  // LoadMotion 5 looks for.
  writers::BmdModel dance = Figure();
  dance.motions.resize(3);
  dance.motions[2].name = "dance";
  ServeFighter(FighterFile(), 1, {{"obj/mod_chr05.bmd", writers::BuildBmd(dance)}});
  ASSERT_EQ(Make(fighter_, 0), S_OK);
  ASSERT_EQ(Make(opponent_, 1), S_OK);
  // After one step the mesh's motion list is the served file's three motions.
  Start(70, "LoadMotion 5; Wait 1");
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(fighter_.mesh->GetMotionCount(), 3);
  EXPECT_EQ(fighter_.mesh->GetMotions()[2].name, "dance");
  // There is no file for 105, so the step itself reports E_FAIL.
  Start(71, "LoadMotion 105; Wait 9");
  EXPECT_EQ(Step(), E_FAIL) << "no obj/mod_chr105.bmd";
}

TEST_F(ActionBody, RandomDarkeningUsesTheRuntimesGenerator) {
  // The scripted generator returns 370, 45 and 719 in turn. The vector comes out as (10, 45, 359),
  // each value taken within 0..359: 370 -> 10 and 719 -> 359.
  vq::test::ScriptedRand rand({370, 45, 719});
  ScriptCase random{"272", "DarkenRandom; Wait 9", 1, nullptr,
                    [](const CCharacter& c, const CCharacter&) { ExpectVector(c.darkeningVector, 10, 45, 359); }};
  RunCases({random});
}

}  // namespace
}  // namespace fighter3
