// The camera, field and sound opcodes as a table of scripts and the state
// after a step: the fixed camera's shots, shakes and turns, the field
// switches' words, and voices by chance with their cooldown.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scripted_rand.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/battle/field/manage_field.h"

namespace fighter3 {
namespace {

using ActionScene = FighterTest;
using Check = std::function<void(const CCharacter&, const CCharacter&)>;

// Compares within 0.001 on each axis, so camera positions built from sines and cosines can be
// checked against whole numbers.
void ExpectVector(const D3DXVECTOR3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-3f);
  EXPECT_NEAR(v.y, y, 1e-3f);
  EXPECT_NEAR(v.z, z, 1e-3f);
}

TEST_F(ActionScene, Cameras) {
  // The table's position is read at the end of the test to count how many random draws all the
  // cases made together.
  vq::test::RandomTable table(Counting());
  std::vector<ScriptCase> cases = {
      {"60", "FixedCamera 2; Wait 9", 1, nullptr,
       [this](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(fixedCamera_.followFlag, 1);
         // Opcode 60 sets the follow flag on the fixed camera and the character's own fixed-camera
         // flag together.
         EXPECT_EQ(c.fixedCameraFlag, 1);
       }},
      {"61 after a block", "FixedCameraIfHit 1; SetVariable 0 1; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.hitResult = 1; },
       [this](const CCharacter& c, const CCharacter&) {
         // A hitResult of 1 leaves the camera untouched, yet the following SetVariable still runs,
         // so opcode 61 consumes its operand either way.
         EXPECT_EQ(fixedCamera_.followFlag, 0);
         EXPECT_EQ(c.variables[0], 1);
       }},
      {"61 after a hit", "FixedCameraIfHit 1; Wait 9", 1, [](CCharacter& c, CCharacter&) { c.hitResult = 2; },
       [this](const CCharacter& c, const CCharacter&) {
         EXPECT_EQ(fixedCamera_.followFlag, 1);
         EXPECT_EQ(c.fixedCameraFlag, 1);
       }},
      {"62 at once", "CameraMove 1 2 3 4 5 6 0; Wait 9", 1, nullptr,
       [this](const CCharacter&, const CCharacter&) {
         // With a last operand of 0 the move is immediate: eye takes the first three values and
         // target the next three.
         ExpectVector(fixedCamera_.eye, 1, 2, 3);
         ExpectVector(fixedCamera_.target, 4, 5, 6);
         // The main camera keeps its zero eye, which shows opcode 62 writes only the fixed camera.
         ExpectVector(camera_.eye, 0, 0, 0);  // only the fixed camera
       }},
      {"62 over time", "CameraMove 10 0 0 0 0 0 500; Wait 9", 1, nullptr,
       [this](const CCharacter&, const CCharacter&) {
         // A nonzero last operand becomes the step count, and the test pins the x velocity at 20
         // for a move of 10 over 500 steps.
         EXPECT_EQ(fixedCamera_.eyeMoveSteps, 500u);
         EXPECT_FLOAT_EQ(fixedCamera_.eyeVelocity.x, 20.0f);
       }},
      {"63 around the character", "CameraAround 0 -20 10 0 0 5 0; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.position = D3DXVECTOR3(3, 0, 4); },
       [this](const CCharacter&, const CCharacter&) {
         // With the character at (3, 0, 4), a distance of -20 and a height of 10 put the eye at
         // (3+0, 0+10, 4-20) = (3, 10, -16).
         ExpectVector(fixedCamera_.eye, 3, 10, -16);
         // The target keeps the character's x and z and takes the fifth operand, 5, as its height.
         ExpectVector(fixedCamera_.target, 3, 5, 4);
       }},
      // The table's second value is odd: the side angles turn the other way.
      {"64 on an odd draw", "CameraAroundRandom 90 -20 0 0 0 0 0; Wait 9", 1, nullptr,
       [this](const CCharacter&, const CCharacter&) {
         // At 90 degrees and distance -20 the eye lands at x 20 and z 0, the same place the "63 at
         // -90" case reaches.
         EXPECT_NEAR(fixedCamera_.eye.x, 20.0f, 1e-3f);
         EXPECT_NEAR(fixedCamera_.eye.z, 0.0f, 1e-3f);
       }},
      {"63 at -90", "CameraAround -90 -20 0 0 0 0 0; Wait 9", 1, nullptr,
       [this](const CCharacter&, const CCharacter&) { EXPECT_NEAR(fixedCamera_.eye.x, 20.0f, 1e-3f); }},
      {"65 mirrored", "CameraAroundMirror 90 -20 0 0 0 0 0; Wait 9", 1, nullptr,
       [this](const CCharacter&, const CCharacter&) { EXPECT_NEAR(fixedCamera_.eye.x, -20.0f, 1e-3f); }},
      {"65 unmirrored", "CameraAroundMirror 90 -20 0 0 0 0 0; Wait 9", 1,
       [](CCharacter& c, CCharacter&) { c.mirror = 0; },
       [this](const CCharacter&, const CCharacter&) { EXPECT_NEAR(fixedCamera_.eye.x, 20.0f, 1e-3f); }},
      {"66 both cameras", "Shake 4 30; Wait 9", 1, nullptr,
       [this](const CCharacter&, const CCharacter&) {
         // Opcode 66 writes amplitude and step count to both the main and the fixed camera.
         for (const CManageCamera* cam : {&camera_, &fixedCamera_}) {
           EXPECT_FLOAT_EQ(cam->shakeAmplitude, 4.0f);
           EXPECT_EQ(cam->shakeSteps, 30u);
         }
       }},
      {"67", "CameraTurn 90 10; Wait 9", 1, nullptr,
       [this](const CCharacter&, const CCharacter&) {
         EXPECT_EQ(fixedCamera_.eyeTurnSteps, 10u);
         // For a turn of 90 over 10 steps the test expects a y turn rate of 9000.
         EXPECT_FLOAT_EQ(fixedCamera_.eyeTurnRate.y, 9000.0f);
         // A turn leaves eyeMoveSteps at 0, so no move runs alongside it.
         EXPECT_EQ(fixedCamera_.eyeMoveSteps, 0u);
       }},
      {"68 with rises", "CameraTurnRise 90 10 3 4; Wait 9", 1, nullptr,
       [this](const CCharacter&, const CCharacter&) {
         EXPECT_EQ(fixedCamera_.eyeTurnSteps, 10u);
         // The third and fourth operands become the y velocities of the eye and the target.
         EXPECT_FLOAT_EQ(fixedCamera_.eyeVelocity.y, 3.0f);
         EXPECT_FLOAT_EQ(fixedCamera_.targetVelocity.y, 4.0f);
       }},
      {"200 and 201 without a field take one word each", "FieldShown 0; FieldEffectsShown 1; SetVariable 0 1; Wait 9",
       1, nullptr, [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.variables[0], 1); }},
      {"70 takes one word", "Sound 12; SetVariable 0 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.variables[0], 1); }},
  };
  RunCases(cases);
  // Across every case only opcode 64 draws from the table, so exactly one value is consumed.
  EXPECT_EQ(table.Position(), 1u) << "one draw, by opcode 64";
}

TEST_F(ActionScene, FieldSwitches) {
  MakePair();
  CManageField field;
  // ProcessAction takes the address of this pointer, so the field switches reach this local field.
  CManageField* slot = &field;
  field.showField = 1;
  field.showEffects = 1;
  // Each Wait ends a step, so the three calls below see the state after each group of switches.
  Start(70, "FieldShown 0; Wait 1; FieldEffectsShown 0; Wait 1; FieldShown 5; FieldEffectsShown -1; Wait 9");
  auto step = [&] {
    return fighter_.ProcessAction(&gameSystem_, &opponent_, &attacks_, &effects_, &background_, &system_, &camera_,
                                  &fixedCamera_, &slot);
  };
  ASSERT_EQ(step(), S_OK);
  EXPECT_EQ(field.showField, 0);
  EXPECT_EQ(field.showEffects, 1);
  ASSERT_EQ(step(), S_OK);
  EXPECT_EQ(field.showEffects, 0);
  ASSERT_EQ(step(), S_OK);
  // FieldShown 5 stores 1, not 5: any nonzero word switches the field on.
  EXPECT_EQ(field.showField, 1);
  // FieldEffectsShown -1 likewise stores 1.
  EXPECT_EQ(field.showEffects, 1);
}

TEST_F(ActionScene, VoicesByChanceAndCooldown) {
  // Voice 205 is given a length of 77 frames, which the "plays" case expects as its cooldown.
  gameSystem_.voiceLength[205] = 77;
  // rand() mod 100 gives 40 for every voice.
  vq::test::ScriptedRand rand({140});
  auto cooldown = [](int frames) {
    return Check([frames](const CCharacter& c, const CCharacter&) { EXPECT_EQ(c.voiceCooldown, frames); });
  };
  // A running cooldown of 5 blocks any chance below 100, and the "not while one sounds" case
  // expects 5 to stay.
  auto cooling = [](CCharacter& c, CCharacter&) { c.voiceCooldown = 5; };
  std::vector<ScriptCase> cases = {
      {"plays and takes the voice's length", "Voice 205 41 0; Wait 9", 1, nullptr, cooldown(77)},
      {"or its own cooldown", "Voice 205 41 12; Wait 9", 1, nullptr, cooldown(12)},
      {"not at the chance's edge", "Voice 205 40 12; Wait 9", 1, nullptr, cooldown(0)},
      {"voices from 3000 have no length", "Voice 3005 100 0; Wait 9", 1, nullptr, cooldown(0)},
      {"not while one sounds", "Voice 205 90 12; Wait 9", 1, cooling, cooldown(5)},
      {"unless the chance is 100", "Voice 205 100 12; Wait 9", 1, cooling, cooldown(12)},
      {"76 against that character", "VoiceAgainst 1 205 100 9; Wait 9", 1, nullptr, cooldown(9)},
      {"76 against another", "VoiceAgainst 2 205 100 9; SetVariable 0 1; Wait 9", 1, nullptr,
       [](const CCharacter& c, const CCharacter&) {
         // With a first operand of 2 no voice plays, yet the SetVariable after it still runs, so
         // all four operand words were consumed.
         EXPECT_EQ(c.voiceCooldown, 0);
         EXPECT_EQ(c.variables[0], 1);
       }},
  };
  RunCases(cases);
}

}  // namespace
}  // namespace fighter3
