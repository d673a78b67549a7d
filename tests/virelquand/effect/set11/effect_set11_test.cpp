// Character effect set 11 (1101 to 1111): read render by render at the
// frames where the bursts, rings, pillars and fades open and close, with the
// detail layers on and off; the growth and lengthening of 1101 by key; the
// followed points; and the guards of bad sizes and lifetimes.
#include <gtest/gtest.h>

#include <bit>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/kit/effect_inputs.h"
#include "virelquand/effect/set11/effect_set11.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::At;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Adds nothing to the shared effect fixture. The tests below use its manager, call and draw
// helpers under this set's own name.
class EffectSet11 : public vq3::test::EffectTest {};

// Builds the same call as Args(life, size), then sets its vector to (x, y, z). 1106 reads that
// vector back as its rotation, so Turned(10, 20, 30, ...) shows up as kRotation {10, 20, 30}. The
// loops below pass zeros so that every number in the range gets a vector.
AddCall Turned(float x, float y, float z, int life, int size) {
  AddCall a = Args(life, size);
  a.vector = {x, y, z};
  return a;
}

// The ring tables: angle 100 and width 40 for the even rings, 200 and 60
// for the odd ones.
const std::vector<int> kRingDraws = {100, 40, 200, 60};
// 1102's table (angle 100, width 40 for all), then one pillar's draws:
// texture rows 3 + 1, z jitter 7 - 4, x jitter 2 - 4.
const std::vector<int> k1102Draws = [] {
  // The ten pairs come first so that every ring drawn from this table gets the same 100 and 40.
  // The three values after them go to the one pillar made at frame 0: its draw of 1 gives the 3 +
  // 1 = 4 that the pillar-rows case reads as the uv's last value.
  std::vector<int> v;
  for (int k = 0; k < 10; ++k) v.insert(v.end(), {100, 40});
  v.insert(v.end(), {1, 7, 2});
  return v;
}();

// Each row gives the number, the detail flag, the scripted draws, the call, the frame, and the
// parts expected in render order. The frames sit on window edges. 1101 starts a ring at 0, 7, 14,
// 21 and 28 and draws each for 21 frames. So frame 20 shows the rings from 0, 7 and 14, frame 21
// swaps the first for the one from 21, and frame 48 keeps only the one from 28. Its life is n +
// 40, so n = -4 gives 36 frames, and n = -3 gives 37, the first life long enough for one ring.
const SequenceCase kSequences[] = {
    // 1101 (n 30: life 70, burst 50 frames, five rings every 7 frames).
    {"1101 burst and first ring", 1101, true, kRingDraws, Args(30, 2), 0, "mesh# mesh# ring"},
    {"1101 second ring", 1101, true, kRingDraws, Args(30, 2), 7, "mesh# mesh# ring ring"},
    {"1101 first ring's last frame", 1101, true, kRingDraws, Args(30, 2), 20, "mesh# mesh# ring ring ring"},
    {"1101 first ring gone", 1101, true, kRingDraws, Args(30, 2), 21, "mesh# mesh# ring ring ring"},
    {"1101 last ring's last frame", 1101, true, kRingDraws, Args(30, 2), 48, "mesh# mesh# ring"},
    {"1101 burst's last frame", 1101, true, kRingDraws, Args(30, 2), 49, "mesh# mesh#"},
    {"1101 burst over", 1101, true, kRingDraws, Args(30, 2), 50, ""},
    {"1101 without the detail layer", 1101, false, kRingDraws, Args(30, 2), 7, "mesh# mesh#"},
    {"1101 of 36 frames: no ring", 1101, true, kRingDraws, Args(-4, 2), 0, "mesh# mesh#"},
    {"1101 of 37 frames: one ring", 1101, true, kRingDraws, Args(-3, 2), 0, "mesh# mesh# ring"},
    {"1104 burst and rings", 1104, true, kRingDraws, Args(30, 2), 7, "mesh# mesh# ring ring"},
    {"1104 without the detail layer", 1104, false, kRingDraws, Args(30, 2), 7, "mesh# mesh#"},
    {"1110 burst and rings", 1110, true, kRingDraws, Args(30, 2), 7, "mesh# mesh# ring ring"},
    // 1111 (n 30: life 60; twelve rings every 4 frames; the flare up to 49).
    {"1111 mesh, rings and flare", 1111, true, kRingDraws, Args(30, 2), 4, "mesh# mesh# ring ring flare"},
    {"1111 flare's last frame", 1111, true, kRingDraws, Args(30, 2), 49, "mesh# mesh# ring ring ring ring flare"},
    {"1111 flare gone", 1111, true, kRingDraws, Args(30, 2), 50, "mesh# mesh# ring ring ring ring"},
    {"1111 last frame", 1111, true, kRingDraws, Args(30, 2), 59, "mesh# mesh# ring ring"},
    {"1111 without the detail layer", 1111, false, kRingDraws, Args(30, 2), 4, "mesh# mesh#"},
    // 1102 (life 60: one pillar, four rings).
    {"1102 disc, mesh, pillar and ring", 1102, true, k1102Draws, Args(60, 2), 0, "disc# mesh# mesh# pillar# ring"},
    {"1102 pillar's last frame", 1102, true, {100, 40}, Args(60, 2), 20, "disc# mesh# mesh# pillar# ring ring ring"},
    {"1102 pillar gone", 1102, true, {100, 40}, Args(60, 2), 21, "disc# mesh# mesh# ring ring ring"},
    {"1102 of 56 frames: no pillar", 1102, true, {100, 40}, Args(56, 2), 0, "disc# mesh# mesh# ring"},
    {"1102 of 36 frames: no ring", 1102, true, {100, 40}, Args(36, 2), 0, "disc# mesh# mesh#"},
    {"1102 without the detail layer", 1102, false, {100, 40}, Args(60, 2), 0, "disc# mesh# mesh#"},
    {"1103", 1103, true, {1, 20}, Args(20, 2), 0, "sprite#"},
    {"1106", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 0, "mesh#"},
    {"1107 streaks and flare", 1107, true, {50, 60, 2, 100}, {}, 14, "A B C"},
    {"1107 flare alone from 15", 1107, true, {50, 60, 2, 100}, {}, 15, "C"},
    {"1108", 1108, true, {100}, Args(20, 5), 0, "flare"},
};

// Each sequence row is checked against its render list, so a window that opens or closes one frame
// off changes the parts listed at the edge frames chosen above.
TEST_F(EffectSet11, FramesRenderTheirWindowsParts) { CheckSequenceTable(kSequences); }

const FrameCase kFrames[] = {
    // 1101 (life 70, burst B = 50, size 2): g rises to 1 at q = 0.2.
    {"1101 starts flat", 1101, true, kRingDraws, Args(30, 2), 0, 0, Field::kAlpha, {0}},
    {"1101 starts small", 1101, true, kRingDraws, Args(30, 2), 0, 0, Field::kScale, {1.6f, 1.6f, 1.6f}},
    {"1101 full at q 0.2", 1101, true, kRingDraws, Args(30, 2), 10, 0, Field::kAlpha, {0.7f}},
    {"1101 full scale", 1101, true, kRingDraws, Args(30, 2), 10, 0, Field::kScale, {2.4f, 2.4f, 2.4f}},
    {"1101 turns", 1101, true, kRingDraws, Args(30, 2), 10, 0, Field::kRotation, {80, 100, 0}},
    {"1101 second pass larger", 1101, true, kRingDraws, Args(30, 2), 10, 1, Field::kScale, {2.64f, 2.64f, 2.64f}},
    {"1101 second pass turned", 1101, true, kRingDraws, Args(30, 2), 10, 1, Field::kRotation, {0, -80, 100}},
    {"1101 first pass alpha blend", 1101, true, kRingDraws, Args(30, 2), 10, 0, Field::kBlend, {2}},
    {"1101 second pass additive", 1101, true, kRingDraws, Args(30, 2), 10, 1, Field::kBlend, {3}},
    {"1101 both in pass 2", 1101, true, kRingDraws, Args(30, 2), 10, 1, Field::kPass, {2}},
    {"1101 translucent 2", 1101, true, kRingDraws, Args(30, 2), 10, 1, Field::kTranslucent, {2}},
    {"1101 kept at q 0.8", 1101, true, kRingDraws, Args(30, 2), 40, 0, Field::kAlpha, {0.7f}},
    {"1101 falls after q 0.8", 1101, true, kRingDraws, Args(30, 2), 41, 0, Field::kAlpha, {0.63f}},
    {"1101 shrinks after q 0.8", 1101, true, kRingDraws, Args(30, 2), 41, 0, Field::kScale, {2.32f, 2.32f, 2.32f}},
    {"1101 at the point", 1101, true, kRingDraws, Args(30, 2), 5, 0, Field::kPosition, {1, 2, 3}},
    {"1101 ring at the point", 1101, true, kRingDraws, Args(30, 2), 5, 2, Field::kPosition, {1, 2, 3}},
    {"1101 first ring", 1101, true, kRingDraws, Args(30, 2), 7, 2, Field::kAlpha, {0.7f}},
    {"1101 first ring scale", 1101, true, kRingDraws, Args(30, 2), 7, 2, Field::kScale, {7.05f}},
    {"1101 first ring angle", 1101, true, kRingDraws, Args(30, 2), 7, 2, Field::kAngle, {100}},
    {"1101 first ring widths", 1101, true, kRingDraws, Args(30, 2), 7, 2, Field::kExtent, {0.7f, 1, 0.7f, 1}},
    {"1101 second ring starts", 1101, true, kRingDraws, Args(30, 2), 7, 3, Field::kAlpha, {0}},
    {"1101 second ring angle", 1101, true, kRingDraws, Args(30, 2), 7, 3, Field::kAngle, {200}},
    {"1101 second ring widths", 1101, true, kRingDraws, Args(30, 2), 7, 3, Field::kExtent, {0.8f, 1, 0.8f, 1}},
    {"1101 ring peaks", 1101, true, kRingDraws, Args(30, 2), 10, 2, Field::kAlpha, {1}},
    {"1101 ring's last frame", 1101, true, kRingDraws, Args(30, 2), 20, 2, Field::kScale, {9}},
    {"1101 rings additive", 1101, true, kRingDraws, Args(30, 2), 7, 2, Field::kBlend, {3}},
    {"1101 rings without the depth test", 1101, true, kRingDraws, Args(30, 2), 7, 2, Field::kZTest, {0}},
    // 1104 (fixed, life 70): alpha 5q up to 0.2, 3(1 - q) past 0.666; e = s q or s (1 - q).
    {"1104 full at q 0.2", 1104, true, kRingDraws, Args(30, 2), 10, 0, Field::kAlpha, {1}},
    {"1104 grows", 1104, true, kRingDraws, Args(30, 2), 10, 0, Field::kScale, {0.4f, 0.4f, 0.4f}},
    {"1104 kept", 1104, true, kRingDraws, Args(30, 2), 33, 0, Field::kAlpha, {1}},
    {"1104 falls", 1104, true, kRingDraws, Args(30, 2), 34, 0, Field::kAlpha, {0.96f}},
    {"1104 shrinks", 1104, true, kRingDraws, Args(30, 2), 30, 1, Field::kScale, {0.88f, 0.88f, 0.88f}},
    {"1104 first pass alpha", 1104, true, kRingDraws, Args(30, 2), 30, 0, Field::kBlend, {2}},
    {"1104 second pass additive", 1104, true, kRingDraws, Args(30, 2), 30, 1, Field::kBlend, {3}},
    {"1104 ring scale", 1104, true, kRingDraws, Args(30, 2), 7, 2, Field::kScale, {2.025f}},
    {"1110 first pass additive", 1110, true, kRingDraws, Args(30, 2), 30, 0, Field::kBlend, {3}},
    {"1110 in pass 2", 1110, true, kRingDraws, Args(30, 2), 30, 0, Field::kPass, {2}},
    {"1110 ring scale", 1110, true, kRingDraws, Args(30, 2), 7, 2, Field::kScale, {2.025f}},
    // 1111 (life 60, darkening): a black mesh in blend 2, rings and a flare in blend 1.
    {"1111 black", 1111, true, kRingDraws, Args(30, 2), 12, 0, Field::kColour, {0, 0, 0, 0.8f}},
    {"1111 mesh scale", 1111, true, kRingDraws, Args(30, 2), 12, 0, Field::kScale, {0.7f, 0.7f, 0.7f}},
    {"1111 second scale", 1111, true, kRingDraws, Args(30, 2), 12, 1, Field::kScale, {0.52f, 0.52f, 0.52f}},
    {"1111 mesh blend", 1111, true, kRingDraws, Args(30, 2), 12, 1, Field::kBlend, {2}},
    {"1111 translucent 1", 1111, true, kRingDraws, Args(30, 2), 12, 1, Field::kTranslucent, {1}},
    {"1111 mesh kept", 1111, true, kRingDraws, Args(30, 2), 39, 0, Field::kAlpha, {0.8f}},
    {"1111 mesh falls", 1111, true, kRingDraws, Args(30, 2), 41, 0, Field::kAlpha, {0.76f}},
    {"1111 ring brightens", 1111, true, kRingDraws, Args(30, 2), 4, 2, Field::kColour, {0.4f, 0.4f, 0.4f, 1}},
    {"1111 ring scale", 1111, true, kRingDraws, Args(30, 2), 4, 2, Field::kScale, {9}},
    {"1111 ring darkens", 1111, true, kRingDraws, Args(30, 2), 4, 2, Field::kBlend, {1}},
    {"1111 ring fading", 1111, true, kRingDraws, Args(30, 2), 17, 2, Field::kColour, {0.75f, 0.75f, 0.75f, 1}},
    {"1111 ring between", 1111, true, kRingDraws, Args(30, 2), 16, 2, Field::kColour, {1, 1, 1, 1}},
    {"1111 flare rises", 1111, true, kRingDraws, Args(30, 2), 4, 4, Field::kColour, {0.32f, 0.32f, 0.32f, 1}},
    {"1111 flare's last", 1111, true, kRingDraws, Args(30, 2), 49, 6, Field::kColour, {0.04f, 0.04f, 0.04f, 1}},
    {"1111 flare shrinks", 1111, true, kRingDraws, Args(30, 2), 49, 6, Field::kScale, {4.16f}},
    {"1111 flare turns", 1111, true, kRingDraws, Args(30, 2), 49, 6, Field::kAngle, {176.4f}},
    // 1102 (life 60, size 2) on the ground under the point.
    {"1102 disc on the ground", 1102, true, k1102Draws, Args(60, 2), 0, 0, Field::kPosition, {1, 0, 3}},
    {"1102 disc lies flat", 1102, true, k1102Draws, Args(60, 2), 0, 0, Field::kRotation, {90, 0, 0}},
    {"1102 disc rises", 1102, true, {100, 40}, Args(60, 2), 3, 0, Field::kAlpha, {0.5f}},
    {"1102 disc turns", 1102, true, {100, 40}, Args(60, 2), 3, 0, Field::kAngle, {-27}},
    {"1102 disc grows", 1102, true, {100, 40}, Args(60, 2), 3, 0, Field::kScale, {10.5f}},
    {"1102 disc full", 1102, true, {100, 40}, Args(60, 2), 6, 0, Field::kAlpha, {1}},
    {"1102 disc kept", 1102, true, {100, 40}, Args(60, 2), 48, 0, Field::kAlpha, {1}},
    {"1102 disc falls", 1102, true, {100, 40}, Args(60, 2), 49, 0, Field::kAlpha, {0.9166667f}},
    {"1102 disc blend", 1102, true, {100, 40}, Args(60, 2), 49, 0, Field::kBlend, {2}},
    {"1102 mesh rises", 1102, true, {100, 40}, Args(60, 2), 6, 1, Field::kAlpha, {0.4f}},
    {"1102 mesh shape", 1102, true, {100, 40}, Args(60, 2), 6, 1, Field::kScale, {1.35f, 0.8f, 1.35f}},
    {"1102 mesh turns", 1102, true, {100, 40}, Args(60, 2), 6, 1, Field::kRotation, {0, 120, 0}},
    {"1102 mesh on the ground", 1102, true, {100, 40}, Args(60, 2), 6, 1, Field::kPosition, {1, 0, 3}},
    {"1102 second shape", 1102, true, {100, 40}, Args(60, 2), 6, 2, Field::kScale, {1.485f, 0.6f, 1.485f}},
    {"1102 second turns", 1102, true, {100, 40}, Args(60, 2), 6, 2, Field::kRotation, {0, 96, 0}},
    {"1102 second additive", 1102, true, {100, 40}, Args(60, 2), 6, 2, Field::kBlend, {3}},
    {"1102 mesh full", 1102, true, {100, 40}, Args(60, 2), 12, 1, Field::kAlpha, {0.8f}},
    {"1102 mesh pass 2", 1102, true, {100, 40}, Args(60, 2), 12, 2, Field::kPass, {2}},
    {"1102 pillar flat at its start", 1102, true, k1102Draws, Args(60, 2), 0, 3, Field::kExtent, {0, 25, 0, 0}},
    {"1102 pillar rows", 1102, true, k1102Draws, Args(60, 2), 0, 3, Field::kUv, {0, 0, 1, 4}},
    {"1102 pillar placed", 1102, true, k1102Draws, Args(60, 2), 0, 3, Field::kPosition, {4.6f, 0, 3.6f}},
    {"1102 pillar darkens", 1102, true, k1102Draws, Args(60, 2), 0, 3, Field::kBlend, {1}},
    {"1102 pillar widest", 1102, true, {5}, Args(60, 2), 10, 3, Field::kExtent, {2, 25, 2, 0}},
    {"1102 pillar circles", 1102, true, {5}, Args(60, 2), 10, 3, Field::kPosition, {3.3612092f, 0, -0.1658839f}},
    {"1102 ring", 1102, true, {100, 40}, Args(60, 2), 7, 4, Field::kScale, {8.5f}},
    {"1102 ring widths", 1102, true, {100, 40}, Args(60, 2), 7, 4, Field::kExtent, {0.45f, 1, 0.45f, 1}},
    {"1102 ring at the point", 1102, true, {100, 40}, Args(60, 2), 7, 4, Field::kPosition, {1, 2, 3}},
    {"1102 ring additive", 1102, true, {100, 40}, Args(60, 2), 7, 4, Field::kBlend, {3}},
    // 1103 (life 20, size 2): blend by the first draw, angle by the second.
    {"1103 additive", 1103, true, {1, 20}, Args(20, 2), 0, 0, Field::kBlend, {3}},
    {"1103 alpha blend", 1103, true, {0, 20}, Args(20, 2), 0, 0, Field::kBlend, {2}},
    {"1103 angle", 1103, true, {1, 20}, Args(20, 2), 0, 0, Field::kAngle, {5}},
    {"1103 starts opaque", 1103, true, {1, 20}, Args(20, 2), 0, 0, Field::kAlpha, {1}},
    {"1103 kept at half", 1103, true, {1, 20}, Args(20, 2), 10, 0, Field::kAlpha, {1}},
    {"1103 rises fast", 1103, true, {1, 20}, Args(20, 2), 10, 0, Field::kPosition, {1, 12, 3}},
    {"1103 grows", 1103, true, {1, 20}, Args(20, 2), 10, 0, Field::kScale, {3}},
    {"1103 fades", 1103, true, {1, 20}, Args(20, 2), 11, 0, Field::kAlpha, {0.9f}},
    // 1105: blend, life (20 + 10) / 2 = 15, size (4 + 3) / 2, angle.
    {"1105 rises", 1105, true, {1, 10, 3, 20}, Args(20, 4), 3, 0, Field::kAlpha, {1}},
    {"1105 size", 1105, true, {1, 10, 3, 20}, Args(20, 4), 3, 0, Field::kScale, {4.2f}},
    {"1105 rises slowly", 1105, true, {1, 10, 3, 20}, Args(20, 4), 3, 0, Field::kPosition, {1, 2.3f, 3}},
    {"1105 kept", 1105, true, {1, 10, 3, 20}, Args(20, 4), 7, 0, Field::kAlpha, {1}},
    {"1105 fades", 1105, true, {1, 10, 3, 20}, Args(20, 4), 8, 0, Field::kAlpha, {0.9333333f}},
    {"1105 without a size", 1105, true, {1, 10, 3, 20}, Args(20, 0), 0, 0, Field::kScale, {0.5f}},
    // 1109 (life 20, size 2).
    {"1109 angle", 1109, true, {100}, Args(20, 2), 0, 0, Field::kAngle, {100}},
    {"1109 rises", 1109, true, {100}, Args(20, 2), 2, 0, Field::kAlpha, {0.5f}},
    {"1109 full", 1109, true, {100}, Args(20, 2), 4, 0, Field::kAlpha, {1}},
    {"1109 fades", 1109, true, {100}, Args(20, 2), 11, 0, Field::kAlpha, {0.9f}},
    {"1109 additive", 1109, true, {100}, Args(20, 2), 11, 0, Field::kBlend, {3}},
    // 1106 (life 20): scale (4 + 3) x 0.1, drawn in pass 3.
    {"1106 scale", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 0, 0, Field::kScale, {0.7f, 0.7f, 0.7f}},
    {"1106 turned", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 0, 0, Field::kRotation, {10, 20, 30}},
    {"1106 rises", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 1, 0, Field::kAlpha, {0.5f}},
    {"1106 full", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 2, 0, Field::kAlpha, {1}},
    {"1106 kept", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 15, 0, Field::kAlpha, {1}},
    {"1106 fades", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 16, 0, Field::kAlpha, {0.8f}},
    {"1106 pass 3", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 16, 0, Field::kPass, {3}},
    {"1106 translucent 3", 1106, true, {3}, Turned(10, 20, 30, 20, 4), 16, 0, Field::kTranslucent, {3}},
    // 1107 (life 20): draws A angle, B angle, C width, C angle.
    {"1107 A cell", 1107, true, {50, 60, 2, 100}, {}, 0, 0, Field::kUv, {0, 0, 1, 0.25f}},
    {"1107 A angle", 1107, true, {50, 60, 2, 100}, {}, 0, 0, Field::kAngle, {5}},
    {"1107 B cell", 1107, true, {50, 60, 2, 100}, {}, 0, 1, Field::kUv, {0, 0.25f, 1, 1}},
    {"1107 B angle", 1107, true, {50, 60, 2, 100}, {}, 0, 1, Field::kAngle, {15}},
    {"1107 C shape", 1107, true, {50, 60, 2, 100}, {}, 0, 2, Field::kSize, {1, 0.3f}},
    {"1107 C angle", 1107, true, {50, 60, 2, 100}, {}, 0, 2, Field::kAngle, {-35}},
    {"1107 C colour", 1107, true, {50, 60, 2, 100}, {}, 0, 2, Field::kColour, {1, 0.8f, 0.6f, 1}},
    {"1107 at the origin", 1107, true, {50, 60, 2, 100}, {}, 0, 2, Field::kPosition, {0, 0, 0}},
    {"1107 A kept", 1107, true, {50, 60, 2, 100}, {}, 9, 0, Field::kAlpha, {1}},
    {"1107 A falls", 1107, true, {50, 60, 2, 100}, {}, 14, 0, Field::kAlpha, {0.2f}},
    {"1107 A stretches", 1107, true, {50, 60, 2, 100}, {}, 14, 0, Field::kSize, {140, 20}},
    {"1107 B grows", 1107, true, {50, 60, 2, 100}, {}, 14, 1, Field::kScale, {21.5f}},
    {"1107 C fades", 1107, true, {50, 60, 2, 100}, {}, 15, 0, Field::kAlpha, {0.5f}},
    {"1107 C grows", 1107, true, {50, 60, 2, 100}, {}, 15, 0, Field::kScale, {75}},
    {"1107 C without the depth test", 1107, true, {50, 60, 2, 100}, {}, 15, 0, Field::kZTest, {0}},
    // 1108 (life 20, scale 5) from angle 100.
    {"1108 scale", 1108, true, {100}, Args(20, 5), 0, 0, Field::kScale, {5}},
    {"1108 colour", 1108, true, {100}, Args(20, 5), 0, 0, Field::kColour, {1, 0.8f, 0.6f, 0}},
    {"1108 rises", 1108, true, {100}, Args(20, 5), 2, 0, Field::kAlpha, {0.5f}},
    {"1108 turns", 1108, true, {100}, Args(20, 5), 2, 0, Field::kAngle, {112}},
    {"1108 kept", 1108, true, {100}, Args(20, 5), 16, 0, Field::kAlpha, {1}},
    {"1108 fades", 1108, true, {100}, Args(20, 5), 17, 0, Field::kAlpha, {0.75f}},
    {"1108 still turning", 1108, true, {100}, Args(20, 5), 17, 0, Field::kAngle, {202}},
};

// The frames were picked on either side of each knee, such as 1104's 33 and 34 (q 0.66 kept, q
// 0.68 falling), so a knee moved by one frame fails a row.
TEST_F(EffectSet11, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// The step-keyed numbers carry the attack's key; the others the running key.
TEST_F(EffectSet11, KeysFollowTheRows) {
  // Every number from 1101 to 1111 is added with a zero vector, so numbers that read one, such as
  // 1106, accept the same call as the rest.
  for (int number = 1101; number <= 1111; ++number) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    // Setting the running key to 100 before each add keeps the expected value at 125, whatever the
    // earlier adds did to the key.
    manager_.runningKey = 100;
    const int before = manager_.runningKey;
    ASSERT_EQ(Add(number, Turned(0, 0, 0, 30, 2), 25), S_OK);
    // These four keep the key passed to Add, 25. Every other number adds it to the running key
    // captured before the call: 100 + 25 = 125.
    const bool step = number == 1101 || number == 1106 || number == 1107 || number == 1108;
    EXPECT_EQ(NewestEffect()->key, step ? 25 : before + 25);
  }
}

// 1101 grows from the size it has when SetValue reaches it, stops pulsing
// but keeps its fade; SetDuration ends it d + 40 frames later.
TEST_F(EffectSet11, TheBurstGrowsAndLengthensByItsKey) {
  // Key 25 is the one the SetValue and SetDuration calls below target.
  ASSERT_EQ(Add(1101, Args(30, 2), 25), S_OK);
  std::vector<vq3::test::RenderRecord> r;
  // Draws through frame 2 first, so the SetValue below lands while the burst is still rising (q =
  // 2 / 50 = 0.04, g below 1).
  ASSERT_TRUE(DrawTo(2, &r));
  // SetValue carries the float 0.5 in the bits of its int argument, hence the bit_cast. The size
  // then grows by 0.5 a frame.
  ASSERT_EQ(manager_.SetValue(25, std::bit_cast<int>(0.5f)), S_OK);
  ASSERT_TRUE(DrawTo(4, &r));
  // Size 2 at frame 2, then 0.5 a frame: 3 at frame 4; g held at 1:
  // (1 + 2) x 3 x 0.4; the alpha keeps its fade, 0.7 x 5 x 0.08.
  EXPECT_NEAR(r[0].scale[0], 3.6f, 1e-4f);
  EXPECT_NEAR(r[0].colour[3], 0.28f, 1e-4f);
  // SizeNow exists only on the concrete 1101 type, so the newest effect is cast, and the test
  // stops if it is some other type.
  auto* burst = dynamic_cast<CEffect1101*>(NewestEffect());
  ASSERT_NE(burst, nullptr);
  EXPECT_FLOAT_EQ(burst->SizeNow(), 3.0f);
  // Another key reaches nothing.
  ASSERT_EQ(manager_.SetValue(26, std::bit_cast<int>(9.0f)), S_OK);
  // Key 26 matches no effect, so the 9.0 is never applied and the size stays at 3.
  EXPECT_FLOAT_EQ(burst->SizeNow(), 3.0f);
  // Called at frame 4 with d = 5, SetDuration sets the lifetime to the current frame plus d plus
  // 40.
  ASSERT_EQ(manager_.SetDuration(25, 5), S_OK);
  EXPECT_EQ(burst->lifetime, 4 + 5 + 40);
  int steps = 0;
  // Counts updates until the list empties, capped at 100 so a lifetime that never ends fails the
  // count instead of looping. 49 - 4 = 45 frames remain.
  while (manager_.GetHead() && steps < 100) {
    ASSERT_EQ(manager_.Update(), S_OK);
    ++steps;
  }
  EXPECT_EQ(steps, 45);
}

// 1101 and 1102 follow their caller's point; 1104 stays where it was made.
TEST_F(EffectSet11, FollowersReadTheirPointEveryFrame) {
  // 1101 and 1102 read the caller's position floats again on each draw. 1104 keeps the (1, 2, 3)
  // it was made at.
  for (int number : {1101, 1102, 1104}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Args(60, 2)), S_OK);
    // The caller moves the three floats it passed.
    call_.position[0] = 7;
    call_.position[1] = 8;
    call_.position[2] = 9;
    const std::vector<vq3::test::RenderRecord> r = DrawRecords();
    ASSERT_FALSE(r.empty());
    // A follower's first render sits at the new point, while 1104's stays at the creation point
    // (1, 2, 3).
    std::vector<float> expected = number == 1104 ? std::vector<float>{1, 2, 3} : std::vector<float>{7, 8, 9};
    if (number == 1102) expected = {7, 0, 9};  // the disc lies on the ground under it
    EXPECT_EQ(r[0].position, expected);
    // Each number's last render is a ring, and it keeps the full point, y included, even for 1102.
    const std::vector<float> ring = number == 1104 ? std::vector<float>{1, 2, 3} : std::vector<float>{7, 8, 9};
    EXPECT_EQ(r.back().position, ring);
  }
}

// The detail layer made with bit 0 is drawn only while the bit is still set;
// one made without it never appears.
TEST_F(EffectSet11, TheDetailLayerFollowsTheFlagsAtCreationAndDrawing) {
  // Covers the five numbers that have a detail layer. With bit 0 set at creation, 1102 gets 3
  // planes, 1111 gets 2 and the others 1.
  for (int number : {1101, 1102, 1104, 1110, 1111}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Args(60, 2)), S_OK);
    const int planes = Newest()->PlaneCount();
    EXPECT_EQ(planes, number == 1102 ? 3 : (number == 1111 ? 2 : 1));
    // Clearing bit 0 only at draw time hides the planes already made, so every render left must be
    // a mesh pass or 1102's disc.
    g_currentEffectFlags = 0xFFFE;
    for (const auto& r : DrawRecords()) EXPECT_TRUE(r.mesh || r.part == "disc") << r.part;
    g_currentEffectFlags = 0xFFFF;
    // With the bit back the planes draw again, so there must be more renders than the base count:
    // two meshes, plus the disc for 1102.
    EXPECT_GT(DrawRecords().size(), number == 1102 ? 3u : 2u);

    // Made with bit 0 clear, 1102 still gets one plane and the others none. Setting the bit again
    // afterwards adds nothing to the base count.
    UseFlags(0xFFFE);
    ASSERT_EQ(Add(number, Args(60, 2)), S_OK);
    EXPECT_EQ(Newest()->PlaneCount(), number == 1102 ? 1 : 0);
    g_currentEffectFlags = 0xFFFF;
    EXPECT_EQ(DrawRecords().size(), number == 1102 ? 3u : 2u);
  }
}

// The mesh bursts keep texture number 0 (their meshes bind their own); the
// others take their first part's.
TEST_F(EffectSet11, TextureNumbers) {
  // The four numbers that draw only meshes keep index 0. Every other number's newest effect must
  // carry a nonzero index.
  for (int number = 1101; number <= 1111; ++number) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Turned(0, 0, 0, 30, 2)), S_OK);
    const bool meshOnly = number == 1101 || number == 1104 || number == 1110 || number == 1111;
    if (meshOnly)
      EXPECT_EQ(NewestEffect()->textureIndex, 0);
    else
      EXPECT_NE(NewestEffect()->textureIndex, 0);
  }
}

// Ranges made from the caller's values: a size or lifetime of 0 or less
// draws nothing from the generator for it and is logged; 1105 of n = 1
// lives 0 frames.
TEST_F(EffectSet11, RangesOfZeroOrLessAreGuarded) {
  // Size 0 is guarded differently by the two numbers. 1105 takes its row's 0.5 with no log line,
  // while 1106 logs one line for 0 just as for -3. A life of 0 or less logs one line for 1105,
  // whose lifetime is still life / 2.
  struct Case {
    int number, life, size;
    int lifetime;  // -1: not checked
    std::size_t logs;
  };
  const Case cases[] = {
      {1105, 1, 4, 0, 0},     // (1 + 0) / 2
      {1105, 0, 4, 0, 1},     // no range for the life
      {1105, -6, 4, -3, 1},
      {1105, 20, 0, 10, 0},   // size 0.5 by the row, nothing drawn for it
      {1105, 20, -4, 10, 1},
      {1106, 20, 0, 20, 1},
      {1106, 20, -3, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.life) + " " + std::to_string(c.size));
    UseFlags(0xFFFF);
    vq3::test::LogCapture log;
    // With every draw scripted to 0, 1105's life is (life + 0) / 2 by integer division: 1 gives 0,
    // 20 gives 10 and -6 gives -3.
    vq3::test::ScriptedRand rand({0});
    ASSERT_EQ(Add(c.number, Turned(0, 0, 0, c.life, c.size)), S_OK);
    EXPECT_EQ(NewestEffect()->lifetime, c.lifetime);
    EXPECT_EQ(log.Count(), c.logs);
    if (c.logs) {
      EXPECT_EQ(log.Lines().front().text, kEffectBadRangeText);
    }
    // Drawing after a guarded add must still return S_OK, including 1105 with a lifetime of 0 or
    // less.
    EXPECT_EQ(manager_.Draw(), S_OK);
  }
}

// Lifetimes of n + 40 and n + 30 hold at the int range.
TEST_F(EffectSet11, HugeLifetimesDoNotOverflow) {
  // 0x7FFFFFF0 is 2147483632. Adding 40 or 30 would pass 2147483647, so each lifetime must stop at
  // 0x7FFFFFFF instead of wrapping negative.
  for (int number : {1101, 1104, 1110, 1111}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Args(0x7FFFFFF0, 2)), S_OK);
    EXPECT_EQ(NewestEffect()->lifetime, 0x7FFFFFFF);
    EXPECT_EQ(manager_.Draw(), S_OK);
  }
  ASSERT_EQ(Add(1101, Args(30, 2), 7), S_OK);
  // SetDuration adds the current frame and 40 to d, and that sum is clamped the same way.
  ASSERT_EQ(manager_.SetDuration(7, 0x7FFFFFF0), S_OK);
  EXPECT_EQ(NewestEffect()->lifetime, 0x7FFFFFFF);
}

}  // namespace
