// Character effect sets 14 and 15 (1401 to 1410, 1501 to 1506): puffs,
// swelling and scrolling meshes, the rings of the 60-frame timelines, the
// flame loop, the beam, the solid and thrown meshes and the screen
// overlays, read render by render at the frames where their windows open
// and close; the thrown mesh's own motion step; the guarded ranges.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/set15/effect_set15.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::At;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Like set 13's fixture, this adds nothing and relies on the base EffectTest helpers.
class EffectSets14And15 : public vq3::test::EffectTest {};

// Turned sets the caller's vector to (10, 20, 30). 1501 shows it as (-80, 20, -60), each of x and
// z less 90.
AddCall Turned(int life, int size) {
  AddCall a = Args(life, size);
  a.vector = {10, 20, 30};
  return a;
}
// Turned2 also sets vector2 to (5, 6, 7). 1408 and 1410 turn by vector2, and 1408 falls back to
// the vector when vector2 is absent, as the row "1408 turned by the vector" shows.
AddCall Turned2(int life, int size) {
  AddCall a = Turned(life, size);
  a.vector2 = {5, 6, 7};
  return a;
}
// Origin fills only life and size on a default AddCall; 1409's beam and flash are read from it.
AddCall Origin(int life, int size) {
  AddCall a;
  a.param1 = life;
  a.param2 = size;
  return a;
}
// side chooses the mirrored placement of the screen overlays. 1504 starts at x 545 on side 1 and
// 255 on side 0, and the two sum to 800, the width 1503 fills. 1503's uv at frame 120 starts at
// 0.375 or -0.375.
AddCall Screen(int life, int size, int side) {
  AddCall a = Origin(life, size);
  a.side = side;
  return a;
}
// Thrown uses life 20 and size 6, no rotation, and vector2 (3, 0, 4). Frame 0 sits at (1, 9, -1),
// which is the point (1, 2, 3) plus the hand (0, 7, -4). At frame 1, x is 1 + 3/60 = 1.05 and z is
// -1 + 4/60. y gains (6 - 3.33)/60 ≈ 0.0444.
AddCall Thrown() {
  AddCall a = Args(20, 6);
  a.vector = {0, 0, 0};
  a.vector2 = {3, 0, 4};
  return a;
}

// 1401: life (20 + 10) / 2, size ((2 x 3) mod 4 + 4) / 2, angle 30 - 23.
const std::vector<int> k1401Draws = {10, 3, 30};
// 1504: size 100 + 128, down 2 + 8, across 8 + 3.
const std::vector<int> k1504Draws = {100, 20, 30};

// The 60-frame rows sit at the frames where parts join or leave. 1404's second flash is added at
// 10 and gone at 51. 1405 has four rings at 30, loses its first at 31, and keeps one to 59. 1407
// made with the flag false never has the glow.
const SequenceCase kSequences[] = {
    {"1401", 1401, true, k1401Draws, Args(20, 4), 0, "puff#"},
    {"1404 glow and first flash", 1404, true, {0}, Args(60, 2), 0, "glow flash"},
    {"1404 two flashes", 1404, true, {0}, Args(60, 2), 10, "glow flash flash"},
    {"1404 glow again", 1404, true, {0}, Args(60, 2), 26, "glow glow flash flash"},
    {"1404 second glow's last", 1404, true, {0}, Args(60, 2), 49, "glow glow flash"},
    {"1404 last flash", 1404, true, {0}, Args(60, 2), 50, "glow flash"},
    {"1404 glow alone", 1404, true, {0}, Args(60, 2), 51, "glow"},
    {"1404 of 20 frames", 1404, true, {0}, Args(20, 2), 19, "glow flash flash"},
    {"1405 glow and a ring", 1405, true, {0}, Args(60, 2), 0, "glow ring#"},
    {"1405 four rings", 1405, true, {0}, Args(60, 2), 30, "glow ring# ring# ring# ring#"},
    {"1405 first ring ends", 1405, true, {0}, Args(60, 2), 31, "glow ring# ring# ring#"},
    {"1405 two rings", 1405, true, {0}, Args(60, 2), 41, "glow ring# ring#"},
    {"1405 last ring", 1405, true, {0}, Args(60, 2), 59, "glow ring#"},
    {"1407 with the glow", 1407, true, {0}, Args(40, 2), 0, "ground ring# glow#"},
    {"1407 two rings", 1407, true, {0}, Args(40, 2), 5, "ground ring# ring# glow#"},
    {"1407 glow's last", 1407, true, {0}, Args(40, 2), 19, "ground ring# ring# ring# glow#"},
    {"1407 glow over", 1407, true, {0}, Args(40, 2), 20, "ground ring# ring# ring#"},
    {"1407 rings over", 1407, true, {0}, Args(40, 2), 31, "ground"},
    {"1407 without the glow", 1407, false, {0}, Args(40, 2), 0, "ground ring#"},
    {"1409 beam and flash", 1409, true, {0}, Origin(20, 2), 0, "beam flash"},
    {"1501", 1501, true, {0}, Turned(20, 0), 0, "mesh#"},
    {"1506 overlay and bar", 1506, true, {0}, Screen(20, 0, 1), 0, "overlay bar"},
};

// Each row's render list is compared in order, under the row's own name.
TEST_F(EffectSets14And15, FramesRenderTheirWindowsParts) { CheckSequenceTable(kSequences); }

// Worked values: 1402's scale is (5 + 80) x 2 / 100 = 1.7, and it fades by 1/8 a frame after 12,
// giving 0.875 at 13. 1403's scale is (50 + 150) x 2 / 100 = 4. 1406 shows picture f mod 4, so
// frame 5 shows the second, 7 the fourth and 8 the first again. 1408 rises as 6t, reaching 0.6 at
// t 0.1. 1504 at frame 5 has scale 228 x 5 / 10 = 114, and its position is (545 - 11 x 5, 200 + 10
// x 5) = (490, 250).
const FrameCase kFrames[] = {
    // 1401 (life 15, size 3, angle 7).
    {"1401 angle", 1401, true, k1401Draws, Args(20, 4), 0, 0, Field::kAngle, {7}},
    {"1401 starts clear", 1401, true, k1401Draws, Args(20, 4), 0, 0, Field::kAlpha, {0}},
    {"1401 size", 1401, true, k1401Draws, Args(20, 4), 0, 0, Field::kScale, {3}},
    {"1401 rises in", 1401, true, k1401Draws, Args(20, 4), 1, 0, Field::kAlpha, {0.6666667f}},
    {"1401 kept", 1401, true, k1401Draws, Args(20, 4), 7, 0, Field::kAlpha, {0.6666667f}},
    {"1401 fades", 1401, true, k1401Draws, Args(20, 4), 8, 0, Field::kAlpha, {0.9333333f}},
    {"1401 rises faster", 1401, true, k1401Draws, Args(20, 4), 8, 0, Field::kPosition, {1, 2.8533335f, 3}},
    {"1401 swells", 1401, true, k1401Draws, Args(20, 4), 8, 0, Field::kScale, {4.6f}},
    {"1401 without a size", 1401, true, k1401Draws, Args(20, 0), 0, 0, Field::kScale, {1}},
    // 1402 (life 20): scale (5 + 80) x 2 / 100.
    {"1402 scale", 1402, true, {5}, Turned(20, 2), 4, 0, Field::kScale, {1.7f, 1.7f, 1.7f}},
    {"1402 turned", 1402, true, {5}, Turned(20, 2), 4, 0, Field::kRotation, {10, 20, 30}},
    {"1402 full", 1402, true, {5}, Turned(20, 2), 4, 0, Field::kAlpha, {1}},
    {"1402 scrolls", 1402, true, {5}, Turned(20, 2), 4, 0, Field::kScroll, {0, 0.1f}},
    {"1402 kept", 1402, true, {5}, Turned(20, 2), 12, 0, Field::kAlpha, {1}},
    {"1402 fades", 1402, true, {5}, Turned(20, 2), 13, 0, Field::kAlpha, {0.875f}},
    {"1402 pass 3", 1402, true, {5}, Turned(20, 2), 13, 0, Field::kPass, {3}},
    {"1402 translucent 3", 1402, true, {5}, Turned(20, 2), 13, 0, Field::kTranslucent, {3}},
    // 1403 (life 20): size (50 + 150) x 2 / 100.
    {"1403 under the point", 1403, true, {50}, Args(20, 2), 0, 0, Field::kPosition, {1, -3, 3}},
    {"1403 starts", 1403, true, {50}, Args(20, 2), 0, 0, Field::kScale, {4, 4, 4}},
    {"1403 rises", 1403, true, {50}, Args(20, 2), 8, 0, Field::kAlpha, {0.8f}},
    {"1403 stretches", 1403, true, {50}, Args(20, 2), 8, 0, Field::kScale, {4, 5.28f, 4}},
    {"1403 turns", 1403, true, {50}, Args(20, 2), 8, 0, Field::kRotation, {0, -48, 0}},
    {"1403 falls", 1403, true, {50}, Args(20, 2), 9, 0, Field::kAlpha, {0.73315f}},
    // 1404 (60-frame timeline, size 2).
    {"1404 glow at half", 1404, true, {0}, Args(60, 2), 30, 0, Field::kAlpha, {1}},
    {"1404 glow grows", 1404, true, {0}, Args(60, 2), 30, 0, Field::kScale, {1.5f}},
    {"1404 second glow", 1404, true, {0}, Args(60, 2), 30, 1, Field::kAlpha, {0.4f}},
    {"1404 second glow grows", 1404, true, {0}, Args(60, 2), 30, 1, Field::kScale, {1.8f}},
    {"1404 flash's end", 1404, true, {0}, Args(60, 2), 30, 2, Field::kAlpha, {0}},
    {"1404 flash shrinks", 1404, true, {0}, Args(60, 2), 30, 2, Field::kScale, {1}},
    {"1404 flash turned by its copy", 1404, true, {0}, Args(60, 2), 30, 2, Field::kAngle, {80}},
    {"1404 third flash", 1404, true, {0}, Args(60, 2), 30, 3, Field::kAlpha, {1}},
    {"1404 third flash angle", 1404, true, {0}, Args(60, 2), 30, 3, Field::kAngle, {160}},
    {"1404 fourth flash", 1404, true, {0}, Args(60, 2), 30, 4, Field::kScale, {5}},
    {"1404 without the depth test", 1404, true, {0}, Args(60, 2), 30, 4, Field::kZTest, {0}},
    // 1405 (size 2): the glow on the ground, scale 2m.
    {"1405 on the ground", 1405, true, {0}, Args(60, 2), 15, 0, Field::kPosition, {1, 0, 3}},
    {"1405 glow lies flat", 1405, true, {0}, Args(60, 2), 15, 0, Field::kRotation, {90, 0, 0}},
    {"1405 glow scale", 1405, true, {0}, Args(60, 2), 15, 0, Field::kScale, {4}},
    {"1405 glow rises", 1405, true, {0}, Args(60, 2), 15, 0, Field::kAlpha, {0.5f}},
    {"1405 ring full", 1405, true, {0}, Args(60, 2), 15, 1, Field::kAlpha, {1}},
    {"1405 ring shape", 1405, true, {0}, Args(60, 2), 15, 1, Field::kScale, {3, 6.5f, 3}},
    {"1405 ring turns", 1405, true, {0}, Args(60, 2), 15, 1, Field::kRotation, {0, -60, 0}},
    {"1405 ring on the ground", 1405, true, {0}, Args(60, 2), 15, 1, Field::kPosition, {1, 0, 3}},
    // 1406 (life 20, size 2): four pictures looping, a size drawn each frame.
    {"1406 above the ground", 1406, true, {3}, Args(20, 2), 5, 0, Field::kPosition, {1, 1, 3}},
    {"1406 second picture", 1406, true, {3}, Args(20, 2), 5, 0, Field::kUv, {0.25f, 0.5f, 0.5f, 1}},
    {"1406 fourth picture", 1406, true, {3}, Args(20, 2), 7, 0, Field::kUv, {0.75f, 0.5f, 1, 1}},
    {"1406 first again", 1406, true, {3}, Args(20, 2), 8, 0, Field::kUv, {0, 0.5f, 0.25f, 1}},
    {"1406 flickers", 1406, true, {3}, Args(20, 2), 5, 0, Field::kScale, {9.1f}},
    {"1406 kept", 1406, true, {3}, Args(20, 2), 15, 0, Field::kAlpha, {1}},
    {"1406 fades", 1406, true, {3}, Args(20, 2), 16, 0, Field::kAlpha, {0.8f}},
    // 1407 (life 40, size 2): k = 0.2.
    {"1407 ground", 1407, true, {0}, Args(40, 2), 10, 0, Field::kAlpha, {0.5f}},
    {"1407 ground scale", 1407, true, {0}, Args(40, 2), 10, 0, Field::kScale, {16}},
    {"1407 ring", 1407, true, {0}, Args(40, 2), 10, 1, Field::kScale, {0.9f, 1.75f, 0.9f}},
    {"1407 ring full", 1407, true, {0}, Args(40, 2), 10, 1, Field::kAlpha, {1}},
    {"1407 ring turns", 1407, true, {0}, Args(40, 2), 10, 1, Field::kRotation, {0, -60, 0}},
    {"1407 glow above", 1407, true, {0}, Args(40, 2), 10, 4, Field::kPosition, {1, 7, 3}},
    {"1407 glow colour", 1407, true, {0}, Args(40, 2), 10, 4, Field::kColour, {1, 0.75f, 0.5f, 1}},
    {"1407 glow grows", 1407, true, {0}, Args(40, 2), 10, 4, Field::kScale, {20}},
    {"1407 glow fades", 1407, true, {0}, Args(40, 2), 11, 4, Field::kAlpha, {0.9f}},
    // 1408 (life 20): size (10 + 100) x 2 / 100, turned by vector2.
    {"1408 turned by vector2", 1408, true, {10}, Turned2(20, 2), 2, 0, Field::kRotation, {5, 6, 7}},
    {"1408 turned by the vector", 1408, true, {10}, Turned(20, 2), 2, 0, Field::kRotation, {10, 20, 30}},
    {"1408 rises", 1408, true, {10}, Turned2(20, 2), 2, 0, Field::kAlpha, {0.6f}},
    {"1408 swells", 1408, true, {10}, Turned2(20, 2), 2, 0, Field::kScale, {2.53f, 2.53f, 2.53f}},
    {"1408 scrolls back", 1408, true, {10}, Turned2(20, 2), 2, 0, Field::kScroll, {0, 0.45f}},
    // 6t up to 0.1 leaves 0.6, kept until 0.6.
    {"1408 kept", 1408, true, {10}, Turned2(20, 2), 12, 0, Field::kAlpha, {0.6f}},
    {"1408 fades", 1408, true, {10}, Turned2(20, 2), 13, 0, Field::kAlpha, {0.525f}},
    // 1409 (life 20, size 2): the beam in orange.
    {"1409 colour", 1409, true, {0}, Origin(20, 2), 2, 0, Field::kColour, {1, 0.7f, 0.3f, 0.5f}},
    {"1409 column", 1409, true, {0}, Origin(20, 2), 2, 0, Field::kExtent, {3, 250, 3, 0}},
    {"1409 flash", 1409, true, {0}, Origin(20, 2), 17, 1, Field::kExtent, {7, 7, 7, 7}},
    // 1410 (life 20, size 2).
    {"1410 grows", 1410, true, {0}, Turned2(20, 2), 2, 0, Field::kScale, {0.1f, 0.1f, 0.1f}},
    {"1410 rises", 1410, true, {0}, Turned2(20, 2), 2, 0, Field::kAlpha, {0.5f}},
    {"1410 turned by vector2", 1410, true, {0}, Turned2(20, 2), 2, 0, Field::kRotation, {5, 6, 7}},
    {"1410 scrolls fast", 1410, true, {0}, Turned2(20, 2), 2, 0, Field::kScroll, {0, 0.3f}},
    {"1410 keeps its scale", 1410, true, {0}, Turned2(20, 2), 10, 0, Field::kScale, {0.2f, 0.2f, 0.2f}},
    {"1410 kept", 1410, true, {0}, Turned2(20, 2), 16, 0, Field::kAlpha, {1}},
    {"1410 fades", 1410, true, {0}, Turned2(20, 2), 17, 0, Field::kAlpha, {0.75f}},
    // 1501: solid, opaque, 8 below the point.
    {"1501 below", 1501, true, {0}, Turned(20, 0), 0, 0, Field::kPosition, {1, -6, 3}},
    {"1501 turned", 1501, true, {0}, Turned(20, 0), 0, 0, Field::kRotation, {-80, 20, -60}},
    {"1501 pass 0", 1501, true, {0}, Turned(20, 0), 0, 0, Field::kPass, {0}},
    {"1501 opaque", 1501, true, {0}, Turned(20, 0), 0, 0, Field::kTranslucent, {0}},
    {"1501 blend none", 1501, true, {0}, Turned(20, 0), 0, 0, Field::kBlend, {0}},
    {"1501 writes depth", 1501, true, {0}, Turned(20, 0), 19, 0, Field::kZWrite, {1}},
    {"1501 lit", 1501, true, {0}, Turned(20, 0), 19, 0, Field::kVertexType, {VERTEXTYPE_V_T}},
    // 1502: thrown from (0, 7, -4) off the point with (3, 6, 4), falling.
    {"1502 thrown from the hand", 1502, true, {0}, Thrown(), 0, 0, Field::kPosition, {1, 9, -1}},
    {"1502 spin starts at 45", 1502, true, {0}, Thrown(), 0, 0, Field::kRotation, {45, 0, 0}},
    {"1502 flies", 1502, true, {0}, Thrown(), 1, 0, Field::kPosition, {1.05f, 9.0444444f, -0.9333333f}},
    {"1502 spins", 1502, true, {0}, Thrown(), 1, 0, Field::kRotation, {56.5f, 0, 0}},
    {"1502 falls", 1502, true, {0}, Thrown(), 2, 0, Field::kPosition, {1.1f, 9.0333333f, -0.8666667f}},
    {"1502 pass 0", 1502, true, {0}, Thrown(), 2, 0, Field::kPass, {0}},
    {"1502 writes depth", 1502, true, {0}, Thrown(), 2, 0, Field::kZWrite, {1}},
    // 1503 (life 240): a texture's length every 240 frames.
    {"1503 fills the screen", 1503, true, {0}, Screen(240, 0, 1), 0, 0, Field::kSize, {800, 600}},
    {"1503 centred", 1503, true, {0}, Screen(240, 0, 1), 0, 0, Field::kPosition, {400, 300, 0}},
    {"1503 side 1", 1503, true, {0}, Screen(240, 0, 1), 120, 0, Field::kUv, {0.375f, -0.5f, 1.375f, 0.5f}},
    {"1503 side 0", 1503, true, {0}, Screen(240, 0, 0), 120, 0, Field::kUv, {-0.375f, -0.5f, 0.625f, 0.5f}},
    {"1503 alpha blend", 1503, true, {0}, Screen(240, 0, 0), 120, 0, Field::kBlend, {2}},
    {"1503 depth test", 1503, true, {0}, Screen(240, 0, 0), 120, 0, Field::kZTest, {1}},
    // 1504 (life 20): size 228, velocity (-11, 10) from (600, 150).
    {"1504 starts", 1504, true, k1504Draws, Screen(20, 0, 1), 0, 0, Field::kPosition, {545, 200, 0}},
    {"1504 starts small", 1504, true, k1504Draws, Screen(20, 0, 1), 0, 0, Field::kScale, {0}},
    {"1504 grows", 1504, true, k1504Draws, Screen(20, 0, 1), 5, 0, Field::kScale, {114}},
    {"1504 rises in", 1504, true, k1504Draws, Screen(20, 0, 1), 5, 0, Field::kAlpha, {0.5f}},
    {"1504 flies", 1504, true, k1504Draws, Screen(20, 0, 1), 5, 0, Field::kPosition, {490, 250, 0}},
    {"1504 full", 1504, true, k1504Draws, Screen(20, 0, 1), 12, 0, Field::kScale, {228}},
    {"1504 kept", 1504, true, k1504Draws, Screen(20, 0, 1), 12, 0, Field::kAlpha, {1}},
    {"1504 side 0", 1504, true, k1504Draws, Screen(20, 0, 0), 0, 0, Field::kPosition, {255, 200, 0}},
    {"1504 additive", 1504, true, k1504Draws, Screen(20, 0, 0), 0, 0, Field::kBlend, {3}},
    // 1505 (life 90, repeated 2 times).
    {"1505 side 1", 1505, true, {0}, Screen(90, 20, 1), 45, 0, Field::kUv, {0.375f, -0.5f, 2.375f, 1.5f}},
    {"1505 side 0", 1505, true, {0}, Screen(90, 20, 0), 45, 0, Field::kUv, {-0.375f, -0.5f, 1.625f, 1.5f}},
    {"1505 without the depth test", 1505, true, {0}, Screen(90, 20, 0), 45, 0, Field::kZTest, {0}},
    // 1506 (life 20).
    {"1506 overlay", 1506, true, {0}, Screen(20, 0, 1), 10, 0, Field::kUv, {0, 0.0625f, 1, 1}},
    {"1506 overlay blend", 1506, true, {0}, Screen(20, 0, 1), 10, 0, Field::kBlend, {2}},
    {"1506 bar grows", 1506, true, {0}, Screen(20, 0, 1), 10, 1, Field::kSize, {150, 16}},
    {"1506 bar at 500", 1506, true, {0}, Screen(20, 0, 1), 10, 1, Field::kPosition, {500, 300, 0}},
    {"1506 bar from its left edge", 1506, true, {0}, Screen(20, 0, 1), 10, 1, Field::kExtent, {0, 1, 1, 1}},
    {"1506 bar cell", 1506, true, {0}, Screen(20, 0, 1), 10, 1, Field::kUv, {0, 0, 1, 0.0625f}},
    {"1506 bar colour", 1506, true, {0}, Screen(20, 0, 1), 10, 1, Field::kColour, {1, 0.75f, 0.5f, 1}},
    {"1506 bar additive", 1506, true, {0}, Screen(20, 0, 1), 10, 1, Field::kBlend, {3}},
    {"1506 bar to the right", 1506, true, {0}, Screen(20, 0, 1), 10, 1, Field::kAngle, {0}},
    {"1506 bar to the left", 1506, true, {0}, Screen(20, 0, 0), 10, 1, Field::kAngle, {180}},
};

// The last 1506 rows show the bar, 150 wide at frame 10, growing from its left edge (extent 0, 1,
// 1, 1). Angle 0 sends it right on side 1; angle 180 sends it left on side 0.
TEST_F(EffectSets14And15, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// 1401 carries the attack's key; 1503, 1505 and 1506 keep none; the rest
// the running key.
TEST_F(EffectSets14And15, Keys) {
  // These numbers cover each key rule: the attack's key, no key, and the running key.
  for (int number : {1401, 1402, 1409, 1501, 1502, 1503, 1504, 1505, 1506}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    // With running key 100 and attack key 25, the expected keys are 25 for 1401, 0 for 1503, 1505
    // and 1506, and 100 + 25 = 125 for the rest.
    manager_.runningKey = 100;
    AddCall a = Turned2(20, 2);
    ASSERT_EQ(Add(number, a, 25), S_OK);
    const int expected = number == 1401 ? 25 : (number == 1503 || number == 1505 || number == 1506 ? 0 : 125);
    EXPECT_EQ(NewestEffect()->key, expected);
  }
}

// The thrown mesh moves in its own step, by its velocity turned by the
// rotation, also while held; gravity pulls 3.33 a step.
TEST_F(EffectSets14And15, TheThrownMeshFliesInItsOwnStep) {
  AddCall a = Thrown();
  // A turn of 90 about y is applied to both the local velocity (3, 6, 4) and the hand offset (0,
  // 7, -4). The test rotates both with the same RotateVector call to get its expectations.
  a.vector = {0, 90, 0};
  ASSERT_EQ(Add(1502, a), S_OK);
  auto* thrown = dynamic_cast<CEffect1502*>(NewestEffect());
  ASSERT_NE(thrown, nullptr);
  const D3DXVECTOR3 turn(0, 90, 0), local(3, 6, 4), hand(0, 7, -4);
  D3DXVECTOR3 velocity, offset;
  RotateVector(&velocity, &local, &turn);
  RotateVector(&offset, &hand, &turn);
  // Only x and z are compared here; the x and z of the created position are the point's 1 and 3
  // plus the turned hand offset.
  EXPECT_NEAR(thrown->Velocity().x, velocity.x, 1e-5f);
  EXPECT_NEAR(thrown->Velocity().z, velocity.z, 1e-5f);
  EXPECT_NEAR(thrown->position.x, 1 + offset.x, 1e-5f);
  EXPECT_NEAR(thrown->position.z, 3 + offset.z, 1e-5f);
  const D3DXVECTOR3 start = thrown->position;
  // Hold(-1) then Update leaves frame at 0, yet the mesh still moves one step. y rises by (6 -
  // kGravity) / 60 and x by velocity.x / 60.
  ASSERT_EQ(manager_.Hold(-1), S_OK);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(thrown->frame, 0);
  EXPECT_NEAR(thrown->position.y, start.y + (6 - CEffect1502::kGravity) / 60.0f, 1e-5f);
  EXPECT_NEAR(thrown->position.x, start.x + velocity.x / 60.0f, 1e-5f);
  // steps starts at 1 to count the held update. The loop runs until the list empties, so the 21
  // expected below is the 20 frames plus that held step.
  int steps = 1;
  while (manager_.GetHead()) {
    ASSERT_EQ(manager_.Update(), S_OK);
    ++steps;
  }
  EXPECT_EQ(steps, 21);  // 20 frames and the held step
}

// Ranges from the caller's values: 1401's life and size of 0 are the row's
// (none, 1) and draw nothing; below 0 they are logged.
TEST_F(EffectSets14And15, RangesOfZeroOrLessAreGuarded) {
  struct Case {
    int life, size;
    // lifetime is the created effect's lifetime, scale is the first render's scale, and logs is
    // the number of log lines from Add.
    int lifetime;
    float scale;
    std::size_t logs;
  };
  // With every draw 0, life becomes (life + 0) / 2, so 20 gives 10 and -6 gives -3. Size becomes
  // (0 + size) / 2, so 4 gives 2 and -4 gives -2, while size 0 renders at scale 1. Only the
  // negative inputs log a line.
  const Case cases[] = {
      {0, 4, 0, 2.0f, 0},     // (0 + 0) / 2; ((2 x 0) mod 4 + 4) / 2
      {20, 0, 10, 1.0f, 0},
      {-6, 4, -3, 2.0f, 1},
      {20, -4, 10, -2.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.life) + " " + std::to_string(c.size));
    UseFlags(0xFFFF);
    vq3::test::LogCapture log;
    // ScriptedRand({0}) makes each draw 0, so only the caller's life and size shape the result.
    vq3::test::ScriptedRand rand({0});
    ASSERT_EQ(Add(1401, Args(c.life, c.size)), S_OK);
    // Every case, including lifetime 0 and -3, is asserted to give exactly one render record at
    // frame 0.
    EXPECT_EQ(NewestEffect()->lifetime, c.lifetime);
    EXPECT_EQ(log.Count(), c.logs);
    const std::vector<vq3::test::RenderRecord> r = DrawRecords();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FLOAT_EQ(r[0].scale[0], c.scale);
  }
}

// 1407's glow is made only with bit 0 at creation and drawn only while it
// is still set.
TEST_F(EffectSets14And15, TheGlowFollowsTheFlags) {
  UseFlags(0xFFFF);
  ASSERT_EQ(Add(1407, Args(40, 2)), S_OK);
  // Made with bit 0 set, 1407 holds two planes.
  EXPECT_EQ(Newest()->PlaneCount(), 2);
  // Only g_currentEffectFlags is changed here, not the flags used at creation. The glow plane
  // still exists but drops out of the draw.
  g_currentEffectFlags = 0xFFFE;
  EXPECT_EQ(vq3::test::Sequence(DrawRecords()), "ground ring#");
  // Made without bit 0, 1407 never creates the glow, so it holds one plane.
  UseFlags(0xFFFE);
  ASSERT_EQ(Add(1407, Args(40, 2)), S_OK);
  EXPECT_EQ(Newest()->PlaneCount(), 1);
  // Setting bit 0 again at draw time cannot bring back a glow that was never made.
  g_currentEffectFlags = 0xFFFF;
  EXPECT_EQ(vq3::test::Sequence(DrawRecords()), "ground ring#");
}

}  // namespace
