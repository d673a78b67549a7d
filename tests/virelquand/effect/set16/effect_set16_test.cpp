// Character effect set 16 (1601 to 1616): the bursts, the debris in the air,
// the marker, the reticle turning red, the blades placed by direction and
// seen from both sides, the turning blade, the wall, the smoke and the solid
// mesh, read render by render at the frames where their curves turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/set16/effect_set16.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::At;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Fixture for set 16. Each test adds effects through the shared EffectTest helpers (Add, RunCase,
// DrawRecords, manager_) and reads the render records they produce.
class EffectSet16 : public vq3::test::EffectTest {};

// n units behind (1, 2, 3) along no turn: (1, 2, 3 - n).
AddCall Directed(int distance, int size) {
  // Args fills the two parameters. For 1603 and the blades the first one is the distance behind
  // the position: the "behind" rows show 10 giving z = 3 - 10 = -7.
  AddCall a = Args(distance, size);
  // A zero vector2 leaves the backward offset unturned, so it lies along z alone and the blades
  // keep the kFront and kBack rotations.
  a.vector2 = {0, 0, 0};
  return a;
}
// Both vectors get one turn, so rows can tell which vector an effect reads. 1611 expects vector2
// plus 90 on y, {10, 110, 30}. 1612 expects the vector plus 180 on y, {10, 200, 30}.
AddCall Turned(int life, int size) {
  AddCall a = Args(life, size);
  a.vector = {10, 20, 30};
  a.vector2 = {10, 20, 30};
  return a;
}
// The vector is zeroed for the smoke. With the 1613 draws its scatter lands on x alone, 1 + 3 x
// 4.8 / 4 = 4.6, while y and z keep 2 and 3.
AddCall Straight(int life, int size) {
  AddCall a = Args(life, size);
  a.vector = {0, 0, 0};
  return a;
}

// 1604's draws: z jitter 6 - 4, x jitter 2 - 4, spin 15 - 10.
const std::vector<int> k1604Draws = {6, 2, 15};
// 1613's draws: size (20 + 100) x 4 / 100, scatter 12 - 9, angle.
const std::vector<int> kSmokeDraws = {20, 12, 100};

// Rotation a blade's front side is expected to have when vector2 is zero: the extra quarter turn
// on y that PlacedByDirection also checks.
const std::vector<float> kFront = {0, 90, 0};
// The back side is the front turned a further 180 on x, so each blade is seen from both sides.
const std::vector<float> kBack = {180, 90, 0};

// Each row gives an effect number, whether the detail flags are on, the values the scripted random
// source returns, the add call and the frame to draw. The string lists the parts rendered at that
// frame, one word a record in draw order. The 1603 row draws frame 9, the last of its 10.
const SequenceCase kSequences[] = {
    {"1602 two layers", 1602, true, {0}, Args(20, 4), 0, "flash flash"},
    {"1603", 1603, true, {0}, Directed(10, 20), 9, "cone#"},
    {"1606 three arms and the ring", 1606, true, {0}, Args(20, 2), 0, "arm arm arm ring"},
    {"1607 both sides", 1607, true, {40}, Directed(10, 2), 0, "blade blade"},
    {"1611 both turns", 1611, true, {0}, Turned(20, 2), 0, "blade# blade#"},
    {"1615", 1615, true, {0}, Turned(20, 30), 0, "mesh#"},
};

// CheckSequenceTable runs every row through the fixture and compares the parts each draw renders
// with the row's string.
TEST_F(EffectSet16, FramesRenderTheirParts) { CheckSequenceTable(kSequences); }

// Each row adds one effect, advances it to the given frame and checks one field of the record at
// the given index; for the two-sided blades index 1 is the back. Worked row: 1601 with life 20 is
// at p = 2 / 20 = 0.1 on frame 2, so its scale is 5 x 0.1 x 4 = 2. On frame 17, p = 0.85 gives 5 x
// 0.15 x 4 = 3.
const FrameCase kFrames[] = {
    // 1601 (life 20, size 4): 5ps below 0.2, 5(1 - p)s above 0.8.
    {"1601 swells", 1601, true, {0}, Args(20, 4), 2, 0, Field::kScale, {2}},
    {"1601 full at 0.2", 1601, true, {0}, Args(20, 4), 4, 0, Field::kScale, {4}},
    {"1601 full at 0.8", 1601, true, {0}, Args(20, 4), 16, 0, Field::kScale, {4}},
    {"1601 shrinks", 1601, true, {0}, Args(20, 4), 17, 0, Field::kScale, {3}},
    {"1601 darkens", 1601, true, {0}, Args(20, 4), 17, 0, Field::kBlend, {1}},
    // 1602 (life 20, size 4).
    {"1602 first cell", 1602, true, {0}, Args(20, 4), 2, 0, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"1602 first rises", 1602, true, {0}, Args(20, 4), 2, 0, Field::kAlpha, {0.4f}},
    {"1602 first spins", 1602, true, {0}, Args(20, 4), 2, 0, Field::kAngle, {72}},
    {"1602 first size", 1602, true, {0}, Args(20, 4), 2, 0, Field::kScale, {4}},
    {"1602 first full", 1602, true, {0}, Args(20, 4), 10, 0, Field::kAlpha, {1}},
    {"1602 first falls", 1602, true, {0}, Args(20, 4), 16, 0, Field::kAlpha, {0.8f}},
    {"1602 second cell", 1602, true, {0}, Args(20, 4), 2, 1, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"1602 second shrinks", 1602, true, {0}, Args(20, 4), 2, 1, Field::kScale, {9.2f}},
    {"1602 second fades", 1602, true, {0}, Args(20, 4), 2, 1, Field::kAlpha, {0.9f}},
    // 1603 (10 frames; 10 behind, size 20 x 0.1).
    {"1603 behind", 1603, true, {0}, Directed(10, 20), 0, 0, Field::kPosition, {1, 2, -7}},
    {"1603 starts", 1603, true, {0}, Directed(10, 20), 0, 0, Field::kScale, {2, 2, 2}},
    {"1603 kept at half", 1603, true, {0}, Directed(10, 20), 5, 0, Field::kAlpha, {1}},
    {"1603 fades", 1603, true, {0}, Directed(10, 20), 6, 0, Field::kAlpha, {0.8f}},
    {"1603 grows", 1603, true, {0}, Directed(10, 20), 6, 0, Field::kScale, {3.2f, 3.2f, 3.2f}},
    {"1603 pass 3", 1603, true, {0}, Directed(10, 20), 6, 0, Field::kPass, {3}},
    // 1604 kind 2: from (0.4, 2, 3.6), up at 0.5 slowing by 0.2 a frame, spin 25.
    {"1604 scattered", 1604, true, k1604Draws, Args(2, 0), 0, 0, Field::kPosition, {0.4f, 2, 3.6f}},
    {"1604 cell", 1604, true, k1604Draws, Args(2, 0), 0, 0, Field::kUv, {0, 0.75f, 0.25f, 1}},
    {"1604 rises", 1604, true, k1604Draws, Args(2, 0), 1, 0, Field::kPosition, {0.4f, 2.5f, 3.6f}},
    {"1604 spins", 1604, true, k1604Draws, Args(2, 0), 1, 0, Field::kAngle, {25}},
    {"1604 slows", 1604, true, k1604Draws, Args(2, 0), 2, 0, Field::kPosition, {0.4f, 2.8f, 3.6f}},
    {"1604 turns back", 1604, true, k1604Draws, Args(2, 0), 4, 0, Field::kPosition, {0.4f, 2.8f, 3.6f}},
    {"1604 kind 1 falls", 1604, true, k1604Draws, Args(1, 0), 1, 0, Field::kPosition, {0.4f, 1.7f, 3.6f}},
    {"1604 kind 1 spins slowly", 1604, true, k1604Draws, Args(1, 0), 1, 0, Field::kAngle, {2.5f}},
    {"1604 kind 3 rises fast", 1604, true, k1604Draws, Args(3, 0), 1, 0, Field::kPosition, {0.4f, 3.3f, 3.6f}},
    {"1604 code 75", 1604, true, k1604Draws, Args(2, 75), 0, 0, Field::kScale, {0.75f}},
    {"1604 code 50", 1604, true, k1604Draws, Args(2, 50), 0, 0, Field::kExtent, {0.75f, 0.5f, 0.75f, 0.5f}},
    {"1604 code 50 scale", 1604, true, k1604Draws, Args(2, 50), 0, 0, Field::kScale, {1}},
    {"1604 other code", 1604, true, k1604Draws, Args(2, 7), 0, 0, Field::kExtent, {1, 1, 1, 1}},
    {"1604 depth test", 1604, true, k1604Draws, Args(2, 7), 0, 0, Field::kZTest, {1}},
    // 1605 (scale 3) on the point, turning 6 degrees a frame.
    {"1605 cell", 1605, true, {0}, Args(0, 3), 10, 0, Field::kUv, {0.25f, 0.75f, 0.5f, 1}},
    {"1605 turns", 1605, true, {0}, Args(0, 3), 10, 0, Field::kAngle, {60}},
    {"1605 scale", 1605, true, {0}, Args(0, 3), 10, 0, Field::kScale, {3}},
    // 1606 (life 20, size 2).
    {"1606 arm green", 1606, true, {0}, Args(20, 2), 0, 0, Field::kColour, {0, 1, 0, 0}},
    {"1606 arm cell", 1606, true, {0}, Args(20, 2), 0, 0, Field::kUv, {0, 0, 1, 0.0625f}},
    {"1606 arm length", 1606, true, {0}, Args(20, 2), 0, 0, Field::kExtent, {-0.16f, 0.125f, 5, 0.125f}},
    {"1606 arm scale", 1606, true, {0}, Args(20, 2), 0, 0, Field::kScale, {2}},
    {"1606 first arm", 1606, true, {0}, Args(20, 2), 0, 0, Field::kAngle, {45}},
    {"1606 second arm", 1606, true, {0}, Args(20, 2), 0, 1, Field::kAngle, {165}},
    {"1606 third arm", 1606, true, {0}, Args(20, 2), 0, 2, Field::kAngle, {285}},
    {"1606 ring", 1606, true, {0}, Args(20, 2), 0, 3, Field::kScale, {8}},
    {"1606 ring cell", 1606, true, {0}, Args(20, 2), 0, 3, Field::kUv, {0.125f, 0.125f, 0.875f, 0.875f}},
    {"1606 kept from 0.25", 1606, true, {0}, Args(20, 2), 5, 3, Field::kAlpha, {0.8f}},
    {"1606 closes", 1606, true, {0}, Args(20, 2), 5, 3, Field::kScale, {6}},
    {"1606 turns", 1606, true, {0}, Args(20, 2), 5, 0, Field::kAngle, {0}},
    {"1606 still green", 1606, true, {0}, Args(20, 2), 14, 3, Field::kColour, {0, 1, 0, 0.8f}},
    {"1606 red at 0.75", 1606, true, {0}, Args(20, 2), 15, 3, Field::kColour, {1, 0, 0, 1}},
    {"1606 arms red", 1606, true, {0}, Args(20, 2), 15, 0, Field::kColour, {1, 0, 0, 1}},
    {"1606 closed", 1606, true, {0}, Args(20, 2), 15, 3, Field::kScale, {2}},
    {"1606 arms still", 1606, true, {0}, Args(20, 2), 15, 0, Field::kAngle, {-90}},
    {"1606 stays red", 1606, true, {0}, Args(20, 2), 19, 3, Field::kColour, {1, 0, 0, 1}},
    {"1606 of 21 never red", 1606, true, {0}, Args(21, 2), 20, 3, Field::kColour, {0, 1, 0, 0.95238096f}},
    // 1607 (20 frames, 10 behind, size 2): the swing from 40 toward 25.
    {"1607 behind", 1607, true, {40}, Directed(10, 2), 0, 0, Field::kPosition, {1, 2, -7}},
    {"1607 front turned", 1607, true, {40}, Directed(10, 2), 0, 0, Field::kRotation, kFront},
    {"1607 back turned", 1607, true, {40}, Directed(10, 2), 0, 1, Field::kRotation, kBack},
    {"1607 first swing", 1607, true, {40}, Directed(10, 2), 0, 0, Field::kAngle, {39.5f}},
    {"1607 back swings the other way", 1607, true, {40}, Directed(10, 2), 0, 1, Field::kAngle, {-39.5f}},
    {"1607 swings", 1607, true, {40}, Directed(10, 2), 19, 0, Field::kAngle, {30}},
    {"1607 swings up", 1607, true, {10}, Directed(10, 2), 19, 0, Field::kAngle, {20}},
    {"1607 stays at 25", 1607, true, {25}, Directed(10, 2), 7, 0, Field::kAngle, {25}},
    {"1607 peak", 1607, true, {40}, Directed(10, 2), 10, 0, Field::kAlpha, {1}},
    {"1607 wide", 1607, true, {40}, Directed(10, 2), 10, 0, Field::kExtent, {0, 4, 8, 4}},
    {"1607 fades", 1607, true, {40}, Directed(10, 2), 11, 1, Field::kAlpha, {0.9f}},
    {"1607 colour", 1607, true, {40}, Directed(10, 2), 10, 1, Field::kColour, {1, 1, 0.5f, 1}},
    {"1607 cell", 1607, true, {40}, Directed(10, 2), 10, 1, Field::kUv, {0, 0.5f, 1, 1}},
    {"1607 without the depth test", 1607, true, {40}, Directed(10, 2), 10, 1, Field::kZTest, {0}},
    // 1608 (30 frames): a width drawn each frame, at 25 degrees.
    {"1608 full", 1608, true, {4}, Directed(10, 2), 6, 0, Field::kAlpha, {1}},
    {"1608 width", 1608, true, {4}, Directed(10, 2), 6, 0, Field::kExtent, {0, 1.9f, 8, 1.9f}},
    {"1608 angle", 1608, true, {4}, Directed(10, 2), 6, 0, Field::kAngle, {25}},
    {"1608 back angle", 1608, true, {4}, Directed(10, 2), 6, 1, Field::kAngle, {-25}},
    {"1608 back turned", 1608, true, {4}, Directed(10, 2), 6, 1, Field::kRotation, kBack},
    {"1608 kept", 1608, true, {4}, Directed(10, 2), 22, 0, Field::kAlpha, {1}},
    {"1608 fades", 1608, true, {4}, Directed(10, 2), 23, 0, Field::kAlpha, {0.9333333f}},
    {"1608 cell", 1608, true, {4}, Directed(10, 2), 6, 0, Field::kUv, {0, 0, 1, 0.5f}},
    // 1609 (25 frames): the swing from 20 toward 15, a degree a frame.
    {"1609 first swing", 1609, true, {30}, Directed(10, 2), 0, 0, Field::kAngle, {-19}},
    {"1609 back", 1609, true, {30}, Directed(10, 2), 0, 1, Field::kAngle, {19}},
    {"1609 reaches 15", 1609, true, {30}, Directed(10, 2), 4, 0, Field::kAngle, {-15}},
    {"1609 stays", 1609, true, {30}, Directed(10, 2), 10, 0, Field::kAngle, {-15}},
    {"1609 width", 1609, true, {30}, Directed(10, 2), 5, 0, Field::kExtent, {0, 5.7f, 4, 5.7f}},
    {"1609 rises", 1609, true, {30}, Directed(10, 2), 5, 0, Field::kAlpha, {0.4f}},
    {"1609 kept", 1609, true, {30}, Directed(10, 2), 13, 0, Field::kAlpha, {0.96f}},
    {"1609 fades", 1609, true, {30}, Directed(10, 2), 20, 0, Field::kAlpha, {0.8f}},
    {"1609 white", 1609, true, {30}, Directed(10, 2), 20, 0, Field::kColour, {1, 1, 1, 0.8f}},
    // 1610, 1616 (30 frames).
    {"1610 thin", 1610, true, {4}, Directed(10, 2), 6, 0, Field::kExtent, {0, 0.24f, 4, 0.24f}},
    {"1610 angle", 1610, true, {4}, Directed(10, 2), 6, 0, Field::kAngle, {-15}},
    {"1610 back angle", 1610, true, {4}, Directed(10, 2), 6, 1, Field::kAngle, {15}},
    {"1616 colour", 1616, true, {4}, Directed(10, 2), 6, 0, Field::kColour, {1, 0.75f, 0.5f, 1}},
    {"1616 no angle", 1616, true, {4}, Directed(10, 2), 6, 1, Field::kAngle, {0}},
    {"1616 back turned", 1616, true, {4}, Directed(10, 2), 6, 1, Field::kRotation, kBack},
    {"1616 width", 1616, true, {4}, Directed(10, 2), 6, 1, Field::kExtent, {0, 1.9f, 8, 1.9f}},
    // 1611 (life 20, size 2) at the position, turned by vector2.
    {"1611 at the position", 1611, true, {0}, Turned(20, 2), 10, 0, Field::kPosition, {1, 2, 3}},
    {"1611 shape", 1611, true, {0}, Turned(20, 2), 10, 0, Field::kExtent, {0, 0.2f, 20, 0.2f}},
    {"1611 first turn", 1611, true, {0}, Turned(20, 2), 10, 0, Field::kRotation, {10, 110, 30}},
    {"1611 first angle", 1611, true, {0}, Turned(20, 2), 10, 0, Field::kAngle, {-15}},
    {"1611 second turn", 1611, true, {0}, Turned(20, 2), 10, 1, Field::kRotation, {190, 110, 30}},
    {"1611 second angle", 1611, true, {0}, Turned(20, 2), 10, 1, Field::kAngle, {15}},
    {"1611 no fade", 1611, true, {0}, Turned(20, 2), 19, 1, Field::kAlpha, {1}},
    {"1611 cell", 1611, true, {0}, Turned(20, 2), 19, 1, Field::kUv, {0.5f, 0, 1, 0.5f}},
    // 1612 (life 20, size 2): turned by the vector plus 180 on y.
    {"1612 turned", 1612, true, {0}, Turned(20, 2), 2, 0, Field::kRotation, {10, 200, 30}},
    {"1612 rises", 1612, true, {0}, Turned(20, 2), 2, 0, Field::kExtent, {2, 0.8f, 2, 0}},
    {"1612 risen", 1612, true, {0}, Turned(20, 2), 5, 0, Field::kExtent, {2, 2, 2, 0}},
    {"1612 cell", 1612, true, {0}, Turned(20, 2), 5, 0, Field::kUv, {0, 0, 1, 0.5f}},
    // 1613, 1614 (life 20): size 4.8, scattered 3 x 4.8 / 4 along x.
    {"1613 scattered", 1613, true, kSmokeDraws, Straight(20, 4), 0, 0, Field::kPosition, {4.6f, 2, 3}},
    {"1613 angle", 1613, true, kSmokeDraws, Straight(20, 4), 0, 0, Field::kAngle, {100}},
    {"1613 dark blue", 1613, true, kSmokeDraws, Straight(20, 4), 0, 0, Field::kColour, {0, 0, 0.5f, 1}},
    {"1613 grows", 1613, true, kSmokeDraws, Straight(20, 4), 10, 0, Field::kScale, {4.8f}},
    {"1613 kept", 1613, true, kSmokeDraws, Straight(20, 4), 16, 0, Field::kAlpha, {1}},
    {"1613 fades", 1613, true, kSmokeDraws, Straight(20, 4), 17, 0, Field::kAlpha, {0.75f}},
    {"1613 alpha blend", 1613, true, kSmokeDraws, Straight(20, 4), 17, 0, Field::kBlend, {2}},
    {"1614 scattered", 1614, true, kSmokeDraws, Straight(20, 4), 0, 0, Field::kPosition, {4.6f, 2, 3}},
    {"1614 column", 1614, true, kSmokeDraws, Straight(20, 4), 10, 0, Field::kExtent, {3.36f, 26.4f, 3.36f, 4.8f}},
    {"1614 fades", 1614, true, kSmokeDraws, Straight(20, 4), 17, 0, Field::kAlpha, {0.75f}},
    // 1615 (life 20, scale 3): solid blue, opaque.
    {"1615 blue", 1615, true, {0}, Turned(20, 30), 0, 0, Field::kColour, {0, 0.2f, 1, 1}},
    {"1615 turned", 1615, true, {0}, Turned(20, 30), 0, 0, Field::kRotation, {10, 20, 30}},
    {"1615 scale", 1615, true, {0}, Turned(20, 30), 0, 0, Field::kScale, {3, 3, 3}},
    {"1615 pass 0", 1615, true, {0}, Turned(20, 30), 0, 0, Field::kPass, {0}},
    {"1615 opaque", 1615, true, {0}, Turned(20, 30), 0, 0, Field::kTranslucent, {0}},
    {"1615 writes depth", 1615, true, {0}, Turned(20, 30), 19, 0, Field::kZWrite, {1}},
};

// CheckFrameTable runs one add, advance and field check for each row of kFrames.
TEST_F(EffectSet16, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// Placed n units behind the position along vector2, the blades turned a
// quarter round y more.
TEST_F(EffectSet16, PlacedByDirection) {
  // These six numbers place their first render behind the position along vector2. A vector2 of (0,
  // 90, 0) turns that backward offset so it no longer lies on z alone.
  for (int number : {1603, 1607, 1608, 1609, 1610, 1616}) {
    SCOPED_TRACE(number);
    // The first parameter, 10, is the distance, so the expected point is (1, 2, 3) plus (0, 0,
    // -10) turned by (0, 90, 0).
    AddCall a = Args(10, 20);
    a.vector2 = {0, 90, 0};
    std::vector<vq3::test::RenderRecord> r;
    // Draws frame 0 with the detail flags on and a single scripted random value of 4, collecting
    // the records in r.
    RunCase(number, true, {4}, a, 0, &r);
    // r[0] is read below, so the case stops here if nothing was rendered.
    ASSERT_FALSE(r.empty());
    const D3DXVECTOR3 turn(0, 90, 0), back(0, 0, -10);
    D3DXVECTOR3 offset;
    // The expected offset comes from the engine's own RotateVector, so the check follows the
    // placement rule rather than a hand-turned number.
    RotateVector(&offset, &back, &turn);
    // Only x and z are compared, with a 1e-4 tolerance for the float turn.
    EXPECT_NEAR(r[0].position[0], 1 + offset.x, 1e-4f);
    EXPECT_NEAR(r[0].position[2], 3 + offset.z, 1e-4f);
    // The cone takes vector2's 90 on y as it is, while each blade adds a further quarter turn: 90
    // + 90 = 180.
    EXPECT_FLOAT_EQ(r[0].rotation[1], number == 1603 ? 90.0f : 180.0f);
  }
}

// The debris lives while it is in the air and ends at most three frames
// after it lands; below the ground it ends with its constructor's 10.
TEST_F(EffectSet16, TheDebrisLivesWhileInTheAir) {
  // One debris start: a name, where it is added, its kind (passed as the first parameter) and how
  // many updates it should survive.
  struct Case {
    const char* name;
    std::vector<float> at;
    int kind;
    int frames;
  };
  // Kind 1 from 2: 1.7, 1.2, 0.5, -0.4 at frames 1 to 4: its life is 3 + 3.
  const Case cases[] = {{"kind 1 from 2", {1, 2, 3}, 1, 6}, {"below the ground", {1, -5, 3}, 2, 10}};
  // Each case adds the debris alone and updates it until the manager's list is empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts with all flags on.
    UseFlags(0xFFFF);
    // The add's random draws come from the scripted value 4 while rand is in scope, which here is
    // the whole case.
    vq3::test::ScriptedRand rand({4});
    // Size is 0 and the kind goes in the first parameter. The position is replaced next, so the
    // start height chooses the path.
    AddCall a = Args(c.kind, 0);
    a.position = c.at;
    ASSERT_EQ(Add(1604, a), S_OK);
    int steps = 0;
    // The cap of 100 updates keeps a debris that never ends from hanging the test; the count check
    // below then fails instead.
    while (manager_.GetHead() && steps < 100) {
      DrawRecords();
      DrawRecords();  // a second draw of one frame moves nothing
      // Only Update advances the debris, so the number of updates counted is its life in frames.
      ASSERT_EQ(manager_.Update(), S_OK);
      ++steps;
    }
    // The expected counts are 6 for kind 1 from y 2 and 10 for the start already below the ground.
    EXPECT_EQ(steps, c.frames);
  }
  // Its fall settles at -1.1 a frame.
  UseFlags(0xFFFF);
  // Kind 3 starts at y 500 so it is still in the air at frame 30, long enough for its falling
  // speed to settle.
  AddCall high = Args(3, 0);
  high.position = {1, 500, 3};
  ASSERT_EQ(Add(1604, high), S_OK);
  std::vector<vq3::test::RenderRecord> r;
  // DrawTo must report success for frame 30, with its renders kept in r, before the speed is read.
  ASSERT_TRUE(DrawTo(30, &r));
  // NewestEffect yields the base effect type, so the cast is needed to reach the 1604 type's
  // Speed.
  EXPECT_NEAR(dynamic_cast<CEffect1604*>(NewestEffect())->Speed(), -1.1f, 1e-4f);
}

// The swinging blades turn a step in each drawing step, whatever the frame:
// a held blade keeps swinging, two draws of one frame turn it twice, and
// drawn every second frame (half the drawing rate) it swings half as fast.
TEST_F(EffectSet16, TheBladesSwingInEachDrawingStep) {
  // One swing scenario: which blade, the random value its start angle comes from, the event
  // string, the front angles expected at each draw and the frame it should end on.
  struct Case {
    const char* name;
    int number;
    int draw;  // 1607 from rand mod 50, 1609 from rand mod 50 - 10
    std::string events;  // 'd' a draw, 'u' an update, 'h' a hold and an update
    std::vector<float> angles;  // the front's angle at each draw
    int frame;
  };
  // In "1607 drawn every second frame", four draws between six updates give four steps of 0.5 down
  // from 39.5, and the effect ends at frame 6. The held cases end at frame 0 because each hold
  // keeps the frame still while the draws still step the angle. For 1609, 30 - 10 = 20; the first
  // draw steps it to 19, shown as -19 on the front, and after five draws it reaches 15 and stays
  // there.
  const Case cases[] = {
      {"1607 drawn twice in a frame", 1607, 40, "dd", {39.5f, 39}, 0},
      {"1607 held", 1607, 40, "dhdhd", {39.5f, 39, 38.5f}, 0},
      {"1607 drawn every second frame", 1607, 40, "duuduuduud", {39.5f, 39, 38.5f, 38}, 6},
      {"1607 held below its target", 1607, 20, "dhdhd", {20.5f, 21, 21.5f}, 0},
      // 1609's front turns the other way: -angle.
      {"1609 held until it stays at 15", 1609, 30, "dhdhdhdhdhdhd", {-19, -18, -17, -16, -15, -15, -15}, 0},
      {"1609 drawn every second frame", 1609, 30, "duuduud", {-19, -18, -17}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All flags on for every case.
    UseFlags(0xFFFF);
    {
      // The scripted value lives only in this block, so only Add reads it and the start angle is
      // fixed before any event runs.
      vq3::test::ScriptedRand rand({c.draw});
      ASSERT_EQ(Add(c.number, Directed(10, 2)), S_OK);
    }
    std::vector<float> angles;
    // A 'd' draws and records the front's angle. A 'u' updates. An 'h' holds and then updates, so
    // a hold still costs an update but, as the expected frames show, not a frame.
    for (char e : c.events) {
      if (e == 'd') {
        const std::vector<vq3::test::RenderRecord> r = DrawRecords();
        // Each draw must render exactly two records: the front and the back.
        ASSERT_EQ(r.size(), 2u);
        EXPECT_FLOAT_EQ(r[1].angle, -r[0].angle) << "the back swings the other way";
        angles.push_back(r[0].angle);
        continue;
      }
      if (e == 'h') {
        // Hold(-1) must succeed before the update it is paired with.
        ASSERT_EQ(manager_.Hold(-1), S_OK);
      }
      ASSERT_EQ(manager_.Update(), S_OK);
    }
    // Comparing whole vectors also checks how many draws were made.
    EXPECT_EQ(angles, c.angles);
    // The blade must still exist, so no scenario outlives its lifetime.
    ASSERT_NE(NewestEffect(), nullptr);
    // The frame counts only the updates that were not held.
    EXPECT_EQ(NewestEffect()->frame, c.frame);
  }
}

// The marker and the reticle follow their caller's point.
TEST_F(EffectSet16, FollowersReadTheirPoint) {
  for (int number : {1605, 1606}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    // After the add, the caller's point is moved on x and z only, so y keeps the 2 it had from
    // Args.
    ASSERT_EQ(Add(number, Args(20, 3)), S_OK);
    call_.position[0] = 7;
    call_.position[2] = 9;
    // This draw comes after the move, so every record showing (7, 2, 9) means the point is read
    // when drawing, not kept from the add.
    const std::vector<vq3::test::RenderRecord> r = DrawRecords();
    ASSERT_FALSE(r.empty());
    // Every record is checked, so for 1606 the three arms and the ring alike.
    for (const auto& record : r) EXPECT_EQ(record.position, std::vector<float>({7, 2, 9}));
  }
}

// The step-keyed numbers carry the attack's key.
TEST_F(EffectSet16, Keys) {
  // Runs all sixteen numbers of the set with the same turned call.
  for (int number = 1601; number <= 1616; ++number) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    // With a running key of 100 and a key of 25 passed to Add, the two outcomes are told apart: 25
    // when kept as given, 125 when the running key is added.
    manager_.runningKey = 100;
    ASSERT_EQ(Add(number, Turned(20, 2), 25), S_OK);
    // Only these four numbers keep the passed key unchanged.
    const bool step = number == 1601 || number == 1602 || number == 1604 || number == 1606;
    EXPECT_EQ(NewestEffect()->key, step ? 25 : 125);
  }
}

}  // namespace
