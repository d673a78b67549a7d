// Character effect set 17 (1701 to 1712): the colour cycles step by step,
// the rings and flares seen from both sides, the ground wave with and
// without its detail layers, the column's two forms, the swelling meshes,
// the red ring and streak and the silhouette, read render by render at the
// frames where their curves turn.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/set17/effect_set17.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::At;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Fixture for set 17, built on the same EffectTest helpers as set 16.
class EffectSet17 : public vq3::test::EffectTest {};

// Builds a bare AddCall with only the two parameters set, so the position keeps AddCall's default.
// 1701's origin row expects (0, 0, 0) from it, while rows made with Args start from (1, 2, 3).
AddCall Origin(int life, int size) {
  AddCall a;
  a.param1 = life;
  a.param2 = size;
  return a;
}
// A 1705 call of life 20 and size 3 at height y, with vector2 (2, 0, depth). A y of exactly 1
// picks the rising white form; any other y, even 1.0001, picks the standing colour-cycling one. A
// negative depth turns the mesh over by 180 on x.
AddCall Column(float y, float depth) {
  AddCall a = Args(20, 3);
  a.position = {1, y, 3};
  a.vector2 = {2, 0, depth};
  return a;
}
// Sets only the vector, leaving vector2 at its default.
AddCall Turned(int life, int size) {
  AddCall a = Args(life, size);
  a.vector = {10, 20, 30};
  return a;
}
// Adds vector2 (5, 6, 7) on top of Turned. 1706's rows expect x and y from it, {5, 6, 30}, and {0,
// 20, 30} without it.
AddCall Turned2(int life, int size) {
  AddCall a = Turned(life, size);
  a.vector2 = {5, 6, 7};
  return a;
}

// A turn drawn z 30, y 60, x 90.
const std::vector<int> kTurnDraws = {30, 60, 90};
// 1710: the ring's turn, then the streak's angle 70 - 45.
const std::vector<int> k1710Draws = {30, 60, 90, 70};
// 1712: a start (replaced), scale (10 + 15) x 50 / 1000, tilt 40 - 30, turned over.
const std::vector<int> k1712Draws = {100, 10, 40, 1};
// 1709: raised 7, tilted z 25 - 20, x 35 - 20.
const std::vector<int> k1709Draws = {7, 25, 35};

// The rotation kTurnDraws produces: x from the third draw, y from the second, z from the first.
const std::vector<float> kTurn = {90, 60, 30};
// The back ring or flare uses the same turn plus 180 on x: 90 + 180 = 270.
const std::vector<float> kTurnBack = {270, 60, 30};

// Same row layout as set 16. The two 1704 rows differ only in the detail flag, and without it one
// wave is drawn alone.
const SequenceCase kSequences[] = {
    {"1701 both sides", 1701, true, kTurnDraws, Args(20, 10), 0, "ring ring"},
    {"1703 both sides", 1703, true, kTurnDraws, Args(20, 10), 0, "flare flare"},
    {"1704 with the detail", 1704, true, {0}, Args(20, 2), 0, "ground# wave# wave#"},
    {"1704 without", 1704, false, {0}, Args(20, 2), 0, "wave#"},
    {"1710 ring and streak", 1710, true, k1710Draws, At(), 0, "ring ring streak"},
};

// CheckSequenceTable compares each row's rendered parts with its string.
TEST_F(EffectSet17, FramesRenderTheirParts) { CheckSequenceTable(kSequences); }

// Same layout as set 16's frame table. Worked rows: 1702 rises evenly to its peak at frame 10, so
// frame 5 expects alpha 0.5 and frame 15, falling, expects 0.5 again.
const FrameCase kFrames[] = {
    // 1701 (life 20, size 10): cycle A.
    {"1701 black at 0", 1701, true, kTurnDraws, Args(20, 10), 0, 0, Field::kColour, {0, 0, 0, 1}},
    {"1701 turned", 1701, true, kTurnDraws, Args(20, 10), 0, 0, Field::kRotation, kTurn},
    {"1701 back", 1701, true, kTurnDraws, Args(20, 10), 0, 1, Field::kRotation, kTurnBack},
    {"1701 not a billboard", 1701, true, kTurnDraws, Args(20, 10), 0, 0, Field::kVertexType, {VERTEXTYPE_LV_T}},
    {"1701 red rising", 1701, true, kTurnDraws, Args(20, 10), 2, 0, Field::kColour, {0.5f, 0, 0, 1}},
    {"1701 turns", 1701, true, kTurnDraws, Args(20, 10), 2, 1, Field::kAngle, {18}},
    {"1701 shrinks", 1701, true, kTurnDraws, Args(20, 10), 2, 1, Field::kScale, {10}},
    {"1701 red", 1701, true, kTurnDraws, Args(20, 10), 4, 0, Field::kColour, {1, 0, 0, 1}},
    {"1701 to green", 1701, true, kTurnDraws, Args(20, 10), 5, 0, Field::kColour, {0.75f, 0.25f, 0, 1}},
    {"1701 to blue", 1701, true, kTurnDraws, Args(20, 10), 10, 0, Field::kColour, {0, 0.5f, 0.5f, 1}},
    {"1701 back to red", 1701, true, kTurnDraws, Args(20, 10), 14, 0, Field::kColour, {0.5f, 0, 0.5f, 1}},
    {"1701 dying", 1701, true, kTurnDraws, Args(20, 10), 18, 1, Field::kColour, {0.5f, 0, 0, 1}},
    {"1701 origin", 1701, true, kTurnDraws, Origin(20, 10), 18, 1, Field::kPosition, {0, 0, 0}},
    // 1702 (life 20, size 10).
    {"1702 rises", 1702, true, {0}, Args(20, 10), 5, 0, Field::kAlpha, {0.5f}},
    {"1702 turns", 1702, true, {0}, Args(20, 10), 5, 0, Field::kAngle, {45}},
    {"1702 grows", 1702, true, {0}, Args(20, 10), 5, 0, Field::kScale, {2.5f}},
    {"1702 peak", 1702, true, {0}, Args(20, 10), 10, 0, Field::kAlpha, {1}},
    {"1702 falls", 1702, true, {0}, Args(20, 10), 15, 0, Field::kAlpha, {0.5f}},
    // 1703 (life 20, size 10).
    {"1703 turned", 1703, true, kTurnDraws, Args(20, 10), 10, 0, Field::kRotation, kTurn},
    {"1703 back", 1703, true, kTurnDraws, Args(20, 10), 10, 1, Field::kRotation, kTurnBack},
    {"1703 kept", 1703, true, kTurnDraws, Args(20, 10), 10, 0, Field::kAlpha, {1}},
    {"1703 grows", 1703, true, kTurnDraws, Args(20, 10), 10, 0, Field::kScale, {5}},
    {"1703 fades", 1703, true, kTurnDraws, Args(20, 10), 12, 1, Field::kAlpha, {0.8f}},
    // 1704 (life 20, size 2): the ground glow and the inner wave with bit 0.
    {"1704 ground", 1704, true, {0}, Args(20, 2), 2, 0, Field::kPosition, {1, 0, 3}},
    {"1704 ground lies flat", 1704, true, {0}, Args(20, 2), 2, 0, Field::kRotation, {90, 0, 0}},
    {"1704 ground rises", 1704, true, {0}, Args(20, 2), 2, 0, Field::kAlpha, {0.4f}},
    {"1704 ground early", 1704, true, {0}, Args(20, 2), 2, 0, Field::kScale, {4.8f}},
    {"1704 ground turns", 1704, true, {0}, Args(20, 2), 2, 0, Field::kAngle, {-9}},
    {"1704 inner early", 1704, true, {0}, Args(20, 2), 2, 1, Field::kScale, {0.4f, 0.8f, 0.4f}},
    {"1704 inner turns", 1704, true, {0}, Args(20, 2), 2, 1, Field::kRotation, {0, 99, 0}},
    {"1704 outer early", 1704, true, {0}, Args(20, 2), 2, 2, Field::kScale, {0.52f, 0.6f, 0.52f}},
    {"1704 outer turns", 1704, true, {0}, Args(20, 2), 2, 2, Field::kRotation, {0, 9, 0}},
    {"1704 outer rises", 1704, true, {0}, Args(20, 2), 2, 2, Field::kAlpha, {0.4f}},
    {"1704 ground late", 1704, true, {0}, Args(20, 2), 10, 0, Field::kScale, {14.4f}},
    {"1704 inner late", 1704, true, {0}, Args(20, 2), 10, 1, Field::kScale, {2, 0.8f, 2}},
    {"1704 outer late", 1704, true, {0}, Args(20, 2), 10, 2, Field::kScale, {2.6f, 0.8f, 2.6f}},
    {"1704 kept", 1704, true, {0}, Args(20, 2), 15, 2, Field::kAlpha, {0.8f}},
    {"1704 fades", 1704, true, {0}, Args(20, 2), 17, 2, Field::kAlpha, {0.6f}},
    {"1704 outer alone", 1704, false, {0}, Args(20, 2), 10, 0, Field::kScale, {2.6f, 0.8f, 2.6f}},
    // 1705 (life 20, size 3, growth (2, 4)).
    {"1705 at 1 rises", 1705, true, {0}, Column(1, 4), 5, 0, Field::kPosition, {1, 4.5f, 3}},
    {"1705 at 1 fades in", 1705, true, {0}, Column(1, 4), 5, 0, Field::kAlpha, {0.5f}},
    {"1705 at 1 widens", 1705, true, {0}, Column(1, 4), 5, 0, Field::kScale, {3.5f, 3, 3.5f}},
    {"1705 at 1 keeps white", 1705, true, {0}, Column(1, 4), 5, 0, Field::kColour, {1, 1, 1, 0.5f}},
    {"1705 turns", 1705, true, {0}, Column(1, 4), 5, 0, Field::kRotation, {0, 22.5f, 0}},
    {"1705 elsewhere cycles", 1705, true, {0}, Column(1.0001f, 4), 5, 0, Field::kColour, {0.75f, 0.25f, 0, 1}},
    {"1705 elsewhere stays", 1705, true, {0}, Column(1.0001f, 4), 5, 0, Field::kPosition, {1, 1.0001f, 3}},
    {"1705 elsewhere grows", 1705, true, {0}, Column(2, 4), 5, 0, Field::kScale, {3.5f, 4, 3.5f}},
    {"1705 upside down", 1705, true, {0}, Column(2, -4), 5, 0, Field::kRotation, {180, 22.5f, 0}},
    {"1705 upside down grows", 1705, true, {0}, Column(2, -4), 5, 0, Field::kScale, {3.5f, 4, 3.5f}},
    // 1706 (life 20): cycle B; turned by vector2's x and y.
    {"1706 turned by vector2", 1706, true, {0}, Turned2(20, 2), 0, 0, Field::kRotation, {5, 6, 30}},
    {"1706 no vector2", 1706, true, {0}, Turned(20, 2), 0, 0, Field::kRotation, {0, 20, 30}},
    {"1706 pale at 0", 1706, true, {0}, Turned2(20, 2), 0, 0, Field::kColour, {0.5f, 0.5f, 0.5f, 1}},
    {"1706 scrolls", 1706, true, {0}, Turned2(20, 2), 0, 0, Field::kScroll, {0, 0.25f}},
    {"1706 to green", 1706, true, {0}, Turned2(20, 2), 5, 0, Field::kColour, {0.875f, 0.625f, 0.5f, 1}},
    {"1706 swells", 1706, true, {0}, Turned2(20, 2), 10, 0, Field::kScale, {3, 3, 1.5f}},
    {"1706 scrolled", 1706, true, {0}, Turned2(20, 2), 10, 0, Field::kScroll, {0, 0.375f}},
    {"1706 mirrored", 1706, true, {0}, Turned2(20, -2), 10, 0, Field::kScale, {2, 2, 4}},
    {"1706 dark red at the end", 1706, true, {0}, Turned2(20, 2), 19, 0, Field::kColour, {0.625f, 0.125f, 0.125f, 1}},
    // 1707 (life 20, size 2).
    {"1707 colour", 1707, true, {0}, Turned(20, 2), 10, 0, Field::kColour, {0.5f, 0.75f, 0.75f, 1}},
    {"1707 stretches", 1707, true, {0}, Turned(20, 2), 10, 0, Field::kScale, {2.5f, 2.5f, 10}},
    {"1707 turned", 1707, true, {0}, Turned(20, 2), 10, 0, Field::kRotation, {10, 20, 30}},
    // 1708 (life 20, size 2).
    {"1708 swells", 1708, true, {0}, Args(20, 2), 10, 0, Field::kScale, {2, 2, 2}},
    {"1708 scrolls", 1708, true, {0}, Args(20, 2), 10, 0, Field::kScroll, {0, 0.5f}},
    {"1708 kept", 1708, true, {0}, Args(20, 2), 15, 0, Field::kAlpha, {1}},
    {"1708 fades", 1708, true, {0}, Args(20, 2), 16, 0, Field::kAlpha, {0.8f}},
    // 1709 (life 20, size 2): cycle C as written, brightening at once at 0.2.
    {"1709 raised", 1709, true, k1709Draws, Args(20, 2), 0, 0, Field::kPosition, {1, 9, 3}},
    {"1709 tilted", 1709, true, k1709Draws, Args(20, 2), 0, 0, Field::kRotation, {15, 0, 5}},
    {"1709 dim red", 1709, true, k1709Draws, Args(20, 2), 2, 0, Field::kColour, {0.1f, 0.025f, 0.025f, 1}},
    {"1709 bright at 0.2", 1709, true, k1709Draws, Args(20, 2), 4, 0, Field::kColour, {1, 0.25f, 0.25f, 1}},
    {"1709 last step", 1709, true, k1709Draws, Args(20, 2), 18, 0, Field::kColour, {0.5f, 0.125f, 0.125f, 1}},
    {"1709 scrolls sideways", 1709, true, k1709Draws, Args(20, 2), 10, 0, Field::kScroll, {0.5f, 0}},
    {"1709 shrinks", 1709, true, k1709Draws, Args(20, 2), 10, 0, Field::kScale, {1.5f, 1.5f, 1.5f}},
    // 1710 (25 frames whatever n).
    {"1710 red ring", 1710, true, k1710Draws, At(), 0, 0, Field::kColour, {1, 0, 0, 1}},
    {"1710 ring turned", 1710, true, k1710Draws, At(), 0, 0, Field::kRotation, kTurn},
    {"1710 ring back", 1710, true, k1710Draws, At(), 0, 1, Field::kRotation, kTurnBack},
    {"1710 ring grows", 1710, true, k1710Draws, At(), 10, 0, Field::kScale, {40}},
    {"1710 ring kept", 1710, true, k1710Draws, At(), 18, 1, Field::kAlpha, {1}},
    {"1710 ring fades", 1710, true, k1710Draws, At(), 19, 1, Field::kAlpha, {0.96f}},
    {"1710 streak", 1710, true, k1710Draws, At(), 10, 2, Field::kSize, {60, 15}},
    {"1710 streak angle", 1710, true, k1710Draws, At(), 10, 2, Field::kAngle, {25}},
    {"1710 streak cell", 1710, true, k1710Draws, At(), 10, 2, Field::kUv, {0, 0, 1, 0.25f}},
    {"1710 streak fades", 1710, true, k1710Draws, At(), 19, 2, Field::kColour, {1, 0, 0, 0.96f}},
    // 1711 (life 20, size 2): spin 7 - 4 = 3 a frame.
    {"1711 rises", 1711, true, {7}, Args(20, 2), 2, 0, Field::kAlpha, {0.4f}},
    {"1711 swells", 1711, true, {7}, Args(20, 2), 2, 0, Field::kScale, {1.4f}},
    {"1711 spins", 1711, true, {7}, Args(20, 2), 2, 0, Field::kAngle, {6}},
    {"1711 full", 1711, true, {7}, Args(20, 2), 10, 0, Field::kScale, {2}},
    {"1711 kept", 1711, true, {7}, Args(20, 2), 15, 0, Field::kAlpha, {1}},
    {"1711 falls", 1711, true, {7}, Args(20, 2), 16, 0, Field::kAlpha, {0.8f}},
    {"1711 shrinks", 1711, true, {7}, Args(20, 2), 16, 0, Field::kScale, {1.8f}},
    // 1712 (life 20, size 50): k = 1.25.
    {"1712 black", 1712, true, k1712Draws, Origin(20, 50), 0, 0, Field::kColour, {0, 0, 0, 0}},
    {"1712 low", 1712, true, k1712Draws, Origin(20, 50), 0, 0, Field::kPosition, {400, 875, 0}},
    {"1712 scale", 1712, true, k1712Draws, Origin(20, 50), 0, 0, Field::kScale, {1.25f}},
    {"1712 size", 1712, true, k1712Draws, Origin(20, 50), 0, 0, Field::kSize, {640, 480}},
    {"1712 turned over", 1712, true, k1712Draws, Origin(20, 50), 0, 0, Field::kAngle, {190}},
    {"1712 on the screen", 1712, true, k1712Draws, Origin(20, 50), 0, 0, Field::kVertexType, {VERTEXTYPE_TLV_T}},
    {"1712 full", 1712, true, k1712Draws, Origin(20, 50), 4, 0, Field::kAlpha, {1}},
    {"1712 sweeps up", 1712, true, k1712Draws, Origin(20, 50), 10, 0, Field::kPosition, {400, 593.75f, 0}},
    {"1712 fades", 1712, true, k1712Draws, Origin(20, 50), 17, 0, Field::kAlpha, {0.75f}},
    {"1712 alpha blend", 1712, true, k1712Draws, Origin(20, 50), 17, 0, Field::kBlend, {2}},
};

// CheckFrameTable runs one add, advance and field check for each row.
TEST_F(EffectSet17, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// 1710 lives 25 frames whatever n and m.
TEST_F(EffectSet17, TheRedRingAlwaysLives25Frames) {
  // Parameters 99 and 7 would give a lifetime other than 25 if it came from them.
  ASSERT_EQ(Add(1710, Args(99, 7)), S_OK);
  EXPECT_EQ(NewestEffect()->lifetime, 25);
}

// 1707 follows its caller's point and rotation.
TEST_F(EffectSet17, TheStretchingMeshFollowsItsCaller) {
  ASSERT_EQ(Add(1707, Turned(20, 2)), S_OK);
  // After the add, the caller's x moves to 7 and its y turn to 70; both must show in the next
  // draw.
  call_.position[0] = 7;
  call_.vector[1] = 70;
  const std::vector<vq3::test::RenderRecord> r = DrawRecords();
  // 1707 renders a single record.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].position, std::vector<float>({7, 2, 3}));
  // The rotation keeps x 10 and z 30 from Turned and takes y 70 from the caller's change.
  EXPECT_EQ(r[0].rotation, std::vector<float>({10, 70, 30}));
}

// 1704's extra layers follow the flags at drawing time, as far as they are
// made: the plane is made whatever the flags.
TEST_F(EffectSet17, TheGroundWaveFollowsTheFlagsWhenItDraws) {
  // 0xFFFE clears only bit 0, the bit that separates the two 1704 sequence rows.
  UseFlags(0xFFFE);
  ASSERT_EQ(Add(1704, Args(20, 2)), S_OK);
  // With bit 0 clear the draw shows the outer wave alone.
  EXPECT_EQ(vq3::test::Sequence(DrawRecords()), "wave#");
  // Setting the global flags directly between draws, with no new add, brings back the ground and
  // the second wave at the next draw.
  g_currentEffectFlags = 0xFFFF;
  EXPECT_EQ(vq3::test::Sequence(DrawRecords()), "ground# wave# wave#");
}

}  // namespace
