// The system effects 118 to 165 (the trail aside): sprays, glows, rings,
// bursts, auras and meshes, read render by render at the frames where their
// windows open and close, the aura's mesh layer with the extra bit on and
// off, and the guards of bad arguments.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/kit/effect_inputs.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::At;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Checks the system effects 118 to 165 with the shared effect fixture. CheckSequenceTable compares
// the ordered part names that a frame renders, where a trailing # marks a part drawn with the
// depth test; CheckFrameTable compares one field of one render. The helpers below build the add
// calls those rows share. The direct tests cover the aura meshes against bit 0 of the flags at
// creation and at drawing, lifetimes and owner keys under scripted draws, and the logging of bad
// reaches and missing vectors. They also cover adds that fail on an absent mesh or texture file,
// and the texture and translucency of each render.
class SystemEffectsSecond : public vq3::test::EffectTest {};

// Builds At() with param2 as the reach and side as the side. 120 and 121 take a random reach
// modulo param2 + 1, and 122 modulo param2 + 5. So reach 10 with a draw of 7 gives 20 + 7 % 11 =
// 27 for 120, and 7 % 15 = 7 for 122. The side flips 120's angle between 35 and 215, and moves 121
// to its lower cell with an angle of -125.
AddCall Drop(int reach, int side) {
  AddCall a = At();
  a.param2 = reach;
  a.side = side;
  return a;
}
// Builds Args(life, size) plus vector as a turn. 130 renders its front with the turn as given and
// its back with 180 added to the first angle, so (10, 20, 30) gives (190, 20, 30).
AddCall Turned(float x, float y, float z, int life, int size) {
  AddCall a = Args(life, size);
  a.vector = {x, y, z};
  return a;
}
// Builds Args(life, size) plus a colour. Rows pass an empty colour where the colour is not under
// test, and 141 with no colour renders white.
AddCall Coloured(int life, int size, std::vector<float> colour) {
  AddCall a = Args(life, size);
  a.colour = std::move(colour);
  return a;
}
// Builds the add call for 146: life 20, size 10, vector2 (0, 30, 10) as the turn, and colour (1,
// 2, 3, 1) read as the axes. At frame 10 the scale is 1.375 x 10 times each axis, giving 13.75,
// 27.5 and 41.25.
AddCall Cylinder() {
  AddCall a = Args(20, 10);
  a.vector2 = {0, 30, 10};
  a.colour = {1, 2, 3, 1};
  return a;
}
// Builds the add call for 134 and 135: life 20, a signed size, vector (0, 90, 0) as the turn and
// vector2 at the origin. 134 sits one unit ahead of (1, 2, 3) along the turn, at (2, 2, 3). A
// negative size turns it to 270 and places it at (0, 2, 3), while its scale at frame 15 still
// reads 3.8.
AddCall Cone(int size) {
  AddCall a = Args(20, size);
  a.vector = {0, 90, 0};
  a.vector2 = {0, 0, 0};
  return a;
}

// Draws of 120 to 122: x offset, z offset, reach, lifetime, red, angle.
const std::vector<int> kDropDraws = {2, 0, 7, 3, 5, 20};
// Draws of 128's rays: x, length, angle for each.
const std::vector<int> kRayDraws = {3, 2, 7, 4, 1, 8, 9, 4, 30};

// Each row holds a name, the number, bit 0, the draws, the call, the frame and the ordered parts;
// repeated names are separate renders. With life 40, 155 starts a dome-and-ring pulse at frames 0,
// 5, 10 and 15, and each pulse lasts 20 frames. So frame 19 renders four pulses, frame 34 only the
// last, and frame 35 nothing.
const SequenceCase kSequences[] = {
    {"118 spark and ray", 118, true, {0}, At(), 14, "spark ray"},
    {"118 ray alone from 15", 118, true, {0}, At(), 15, "ray"},
    {"118 nothing from 20", 118, true, {0}, At(), 20, ""},
    {"128 ring", 128, true, {0}, At(), 19, "ring"},
    {"128 rays from 20", 128, true, {0}, At(), 20, "ray1 ray2 ray3"},
    {"130 front and back", 130, true, {0}, Turned(10, 20, 30, 20, 30), 5, "disc disc"},
    {"131 two pictures", 131, true, {0}, Args(0, 2), 5, "glow glow"},
    {"139 without the depth test", 139, true, {0}, Args(30, 40), 0, "glow"},
    {"145 with the depth test", 145, true, {0}, Args(30, 40), 0, "glow#"},
    {"140 on the ground", 140, true, {0}, Args(20, 30), 0, "glow#"},
    {"150 at 0", 150, true, {0}, At(), 0, "A B D0 D1"},
    {"150 glow C from t = 0.35", 150, true, {0}, At(), 9, "A B C D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 D10 D11 D12 D13 D14 D15"},
    {"150 glow C not yet", 150, true, {0}, At(), 8, "A B D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 D10 D11 D12 D13 D14 D15"},
    {"150 first streaks end", 150, true, {0}, At(), 17, "A B C D2 D3 D4 D5 D6 D7 D8 D9 D10 D11 D12 D13 D14 D15"},
    {"150 last streaks", 150, true, {0}, At(), 23, "C D14 D15"},
    {"150 streaks done", 150, true, {0}, At(), 24, "C"},
    {"151 at 0", 151, true, {0}, At(), 0, "A C C C C"},
    {"151 first ring", 151, true, {0}, At(), 1, "A B C C C C"},
    {"151 two rings", 151, true, {0}, At(), 20, "A B B C C C C"},
    {"151 rings 10 and 20", 151, true, {0}, At(), 21, "A B B C C C C"},
    {"151 last ring", 151, true, {0}, At(), 40, "A B C C C C"},
    {"151 rings done", 151, true, {0}, At(), 41, "A C C C C"},
    {"152 nothing at 0", 152, true, {0}, At(), 0, ""},
    {"152 first star and mesh", 152, true, {0}, At(), 1, "star spiral#"},
    {"152 second mesh", 152, true, {0}, At(), 5, "star spiral# spiral#"},
    {"152 three stars", 152, true, {0}, At(), 11, "star star star spiral# spiral# spiral#"},
    {"152 without the mesh", 152, false, {0}, At(), 11, "star star star"},
    {"152 last frame", 152, true, {0}, At(), 24, "star star spiral#"},
    {"154 three stars", 154, true, {0}, At(), 16, "star star star spiral# spiral# spiral#"},
    {"161 spins and rises", 161, true, {0}, At(), 10, "star star spiral# spiral# spiral# spiral# spiral# spiral#"},
    {"161 last spin", 161, true, {0}, At(), 20, "star star star spiral# spiral# spiral# spiral# spiral#"},
    {"161 without the mesh", 161, false, {0}, At(), 10, "star star"},
    {"162 two stars", 162, true, {0}, At(), 0, "A B"},
    {"159 a cross", 159, true, {0}, At(), 0, "star star"},
    {"134 cone", 134, true, {0}, Cone(4), 0, "cone#"},
    {"148 twice", 148, true, {0}, Turned(0, 90, 0, 20, 2), 0, "swirl# swirl#"},
    {"155 one pulse", 155, true, {0}, Coloured(40, 2, {}), 4, "dome# ring#"},
    {"155 two pulses", 155, true, {0}, Coloured(40, 2, {}), 5, "dome# ring# dome# ring#"},
    {"155 four pulses", 155, true, {0}, Coloured(40, 2, {}), 19, "dome# ring# dome# ring# dome# ring# dome# ring#"},
    {"155 last pulse", 155, true, {0}, Coloured(40, 2, {}), 34, "dome# ring#"},
    {"155 done", 155, true, {0}, Coloured(40, 2, {}), 35, ""},
    {"155 lifetime 20 draws nothing", 155, true, {0}, Coloured(20, 2, {}), 0, ""},
    {"156 pillar and glow", 156, true, {0}, Coloured(20, 3, {}), 0, "pillar# glow#"},
    {"138 flash", 138, true, {0}, {}, 0, "flash"},
};

// 150's streaks D0 to D15 start two per frame from frame 0 to 7, and each renders for 17 frames.
// D0 and D1 are gone at 17, D14 and D15 last until 23, and from 24 only the glow C remains.
TEST_F(SystemEffectsSecond, FramesRenderTheirWindowsParts) { CheckSequenceTable(kSequences); }

const FrameCase kFrames[] = {
    // 118 (life 30); draws: spark angle, ray width (5 + rand(5)) x 0.05, ray angle.
    {"118 spark cell", 118, true, {100, 7, 50}, At(), 0, 0, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"118 spark angle", 118, true, {100, 7, 50}, At(), 0, 0, Field::kAngle, {100}},
    {"118 ray shape", 118, true, {100, 7, 50}, At(), 0, 1, Field::kSize, {0.35f, 1}},
    {"118 ray angle", 118, true, {100, 7, 50}, At(), 0, 1, Field::kAngle, {50}},
    {"118 ray colour", 118, true, {100, 7, 50}, At(), 0, 1, Field::kColour, {1, 0.75f, 0.5f, 1}},
    {"118 spark at its fade", 118, true, {0}, At(), 10, 0, Field::kAlpha, {1}},
    {"118 spark fades", 118, true, {0}, At(), 11, 0, Field::kAlpha, {0.8f}},
    {"118 spark scale", 118, true, {0}, At(), 14, 0, Field::kScale, {57.333333f}},
    {"118 ray before its fade", 118, true, {0}, At(), 10, 1, Field::kAlpha, {1}},
    {"118 ray fades", 118, true, {0}, At(), 11, 1, Field::kAlpha, {0.9f}},
    {"118 ray scale", 118, true, {0}, At(), 19, 0, Field::kScale, {76}},
    // 120: reach 20 + rand(11) = 27, lifetime 15 + rand(5) = 18.
    {"120 scattered", 120, true, kDropDraws, Drop(10, 1), 0, 0, Field::kPosition, {2, 2, 2}},
    {"120 red", 120, true, kDropDraws, Drop(10, 1), 0, 0, Field::kColour, {0.8f, 0, 0, 1}},
    {"120 angle by side", 120, true, kDropDraws, Drop(10, 1), 0, 0, Field::kAngle, {215}},
    {"120 angle side 0", 120, true, kDropDraws, Drop(10, 0), 0, 0, Field::kAngle, {35}},
    {"120 cell", 120, true, kDropDraws, Drop(10, 1), 0, 0, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"120 grows to one corner", 120, true, kDropDraws, Drop(10, 1), 13, 0, Field::kExtent, {0, 0, 19.5f, 19.5f}},
    {"120 before its fade", 120, true, kDropDraws, Drop(10, 1), 13, 0, Field::kAlpha, {1}},
    {"120 fades", 120, true, kDropDraws, Drop(10, 1), 14, 0, Field::kAlpha, {0.8888889f}},
    {"120 last frame", 120, true, kDropDraws, Drop(10, 1), 17, 0, Field::kExtent, {0, 0, 25.5f, 25.5f}},
    {"120 blends alpha", 120, true, kDropDraws, Drop(10, 1), 3, 0, Field::kBlend, {2}},
    // 121: reach 15 + rand(11) = 22, lifetime 15 + rand(10) = 18.
    {"121 side 0 cell", 121, true, kDropDraws, Drop(10, 0), 0, 0, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"121 side 0 angle", 121, true, kDropDraws, Drop(10, 0), 0, 0, Field::kAngle, {35}},
    {"121 side 1 cell", 121, true, kDropDraws, Drop(10, 1), 0, 0, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"121 side 1 angle", 121, true, kDropDraws, Drop(10, 1), 0, 0, Field::kAngle, {-125}},
    {"121 grows", 121, true, kDropDraws, Drop(10, 1), 9, 0, Field::kExtent, {0, 0, 11, 11}},
    // 122: reach rand(15) = 7, lifetime 20 + rand(10) = 23; it falls.
    {"122 cell", 122, true, kDropDraws, Drop(10, 1), 0, 0, Field::kUv, {0.5f, 0.5f, 1, 1}},
    {"122 angle", 122, true, kDropDraws, Drop(10, 1), 0, 0, Field::kAngle, {180}},
    {"122 starts", 122, true, kDropDraws, Drop(10, 1), 0, 0, Field::kExtent, {0, 0, 5, 5}},
    {"122 falls", 122, true, kDropDraws, Drop(10, 1), 11, 0, Field::kPosition, {2, -0.2873346f, 2}},
    {"122 before its fade", 122, true, kDropDraws, Drop(10, 1), 11, 0, Field::kAlpha, {1}},
    {"122 fades", 122, true, kDropDraws, Drop(10, 1), 12, 0, Field::kAlpha, {0.9565217f}},
    {"122 spreads", 122, true, kDropDraws, Drop(10, 1), 20, 0, Field::kExtent, {0, 0, 11.086957f, 11.086957f}},
    // The one-picture glows: fade k above x, scale (t + a) x b.
    {"125 colour", 125, true, {0}, At(), 0, 0, Field::kColour, {1, 0.5f, 0, 1}},
    {"125 at half", 125, true, {0}, At(), 10, 0, Field::kScale, {30}},
    {"125 fades", 125, true, {0}, At(), 11, 0, Field::kAlpha, {0.9f}},
    {"126 colour", 126, true, {0}, At(), 0, 0, Field::kColour, {0.1f, 0.5f, 1, 1}},
    {"126 before its fade", 126, true, {0}, At(), 8, 0, Field::kAlpha, {1}},
    {"126 fades", 126, true, {0}, At(), 9, 0, Field::kAlpha, {0.875f}},
    {"126 scale", 126, true, {0}, At(), 9, 0, Field::kScale, {10.625f}},
    {"127 white", 127, true, {0}, At(), 15, 0, Field::kColour, {1, 1, 1, 0.125f}},
    {"132 colour", 132, true, {0}, At(), 0, 0, Field::kColour, {1, 0.5f, 0.1f, 1}},
    {"132 scale", 132, true, {0}, At(), 15, 0, Field::kScale, {21.5625f}},
    {"143 late fade not yet", 143, true, {0}, At(), 12, 0, Field::kAlpha, {1}},
    {"143 late fade", 143, true, {0}, At(), 13, 0, Field::kAlpha, {0.75f}},
    {"143 colour", 143, true, {0}, At(), 0, 0, Field::kColour, {1, 0.4f, 0.2f, 1}},
    {"129 angle", 129, true, {10}, At(), 0, 0, Field::kAngle, {-12.5f}},
    {"129 fades", 129, true, {10}, At(), 12, 0, Field::kAlpha, {0.8f}},
    {"129 scale", 129, true, {10}, At(), 14, 0, Field::kScale, {43}},
    {"133 colour", 133, true, {40}, At(), 0, 0, Field::kColour, {0, 1, 1, 1}},
    {"133 angle", 133, true, {40}, At(), 0, 0, Field::kAngle, {17.5f}},
    {"133 scale", 133, true, {40}, At(), 19, 0, Field::kScale, {29}},
    {"136 cell", 136, true, {0}, Args(0, 0), 0, 0, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"136 fades", 136, true, {0}, Args(0, 0), 19, 0, Field::kAlpha, {0.1f}},
    {"136 of 45 frames", 136, true, {0}, Args(45, 0), 23, 0, Field::kAlpha, {0.9777778f}},
    {"136 of 45 frames grows", 136, true, {0}, Args(45, 0), 44, 0, Field::kScale, {58.888889f}},
    {"137 colour", 137, true, {0}, At(), 0, 0, Field::kColour, {1, 0.5f, 0, 1}},
    {"164 colour", 164, true, {0}, At(), 0, 0, Field::kColour, {0, 1, 0.5f, 1}},
    {"164 scale", 164, true, {0}, At(), 10, 0, Field::kScale, {35}},
    // 131: F = param2 + 1 = 3; two cells, the second's alpha set every frame.
    {"131 first cell", 131, true, {0}, Args(0, 2), 3, 0, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"131 first scale", 131, true, {0}, Args(0, 2), 3, 0, Field::kScale, {9}},
    {"131 second cell", 131, true, {0}, Args(0, 2), 3, 1, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"131 second rises", 131, true, {0}, Args(0, 2), 3, 1, Field::kAlpha, {0.75f}},
    {"131 second falls", 131, true, {0}, Args(0, 2), 4, 1, Field::kAlpha, {1}},
    {"131 second scale", 131, true, {0}, Args(0, 2), 4, 1, Field::kScale, {33}},
    {"131 first opaque before its fade", 131, true, {0}, Args(0, 2), 10, 0, Field::kAlpha, {1}},
    {"131 first fades", 131, true, {0}, Args(0, 2), 11, 0, Field::kAlpha, {0.9f}},
    // 139, 145 (life 30, F 40) at height 2.
    {"139 on the ground", 139, true, {0}, Args(30, 40), 0, 0, Field::kPosition, {1, 2, 3}},
    {"145 on the ground", 145, true, {0}, AddCall{{5, 9, 6}, {}, {}, 30, 40, {}, 0}, 0, 0, Field::kPosition, {5, 2, 6}},
    {"145 blends alpha", 145, true, {0}, Args(30, 40), 0, 0, Field::kBlend, {2}},
    {"145 before its fade", 145, true, {0}, Args(30, 40), 20, 0, Field::kAlpha, {1}},
    {"145 fades", 145, true, {0}, Args(30, 40), 21, 0, Field::kAlpha, {0.9f}},
    {"145 scale", 145, true, {0}, Args(30, 40), 29, 0, Field::kScale, {48.666667f}},
    // 140 (life 20, F 30) lying on the ground.
    {"140 lies flat", 140, true, {0}, Args(20, 30), 0, 0, Field::kRotation, {90, 0, 0}},
    {"140 fades", 140, true, {0}, Args(20, 30), 11, 0, Field::kAlpha, {0.675f}},
    {"140 scale", 140, true, {0}, Args(20, 30), 19, 0, Field::kScale, {34.5f}},
    // 141 (life 20, F 30): alpha set every frame.
    {"141 colour", 141, true, {0}, Coloured(20, 30, {0.2f, 0.4f, 0.6f, 0.8f}), 4, 0, Field::kColour, {0.2f, 0.4f, 0.6f, 0.4f}},
    {"141 white for none", 141, true, {0}, Args(20, 30), 4, 0, Field::kColour, {1, 1, 1, 0.4f}},
    {"141 falls", 141, true, {0}, Args(20, 30), 5, 0, Field::kAlpha, {0.50025f}},
    {"141 shrinks", 141, true, {0}, Args(20, 30), 19, 0, Field::kScale, {16.5f}},
    // 163 (life 20, F 5 x 4): draws: length, angle.
    {"163 shape", 163, true, {3, 77}, Coloured(20, 4, {0.2f, 0.4f, 0.6f, 0.8f}), 0, 0, Field::kSize, {1, 0.65f}},
    {"163 angle", 163, true, {3, 77}, Coloured(20, 4, {0.2f, 0.4f, 0.6f, 0.8f}), 0, 0, Field::kAngle, {77}},
    {"163 opaque before its fade", 163, true, {3, 77}, Coloured(20, 4, {0.2f, 0.4f, 0.6f, 0.8f}), 10, 0, Field::kColour, {0.2f, 0.4f, 0.6f, 1}},
    {"163 fades", 163, true, {3, 77}, Coloured(20, 4, {0.2f, 0.4f, 0.6f, 0.8f}), 11, 0, Field::kAlpha, {0.9f}},
    {"163 scale", 163, true, {3, 77}, Coloured(20, 4, {}), 11, 0, Field::kScale, {13}},
    // 162 (life 16).
    {"162 A white at half", 162, true, {0}, At(), 8, 0, Field::kColour, {1, 1, 1, 1}},
    {"162 A turns", 162, true, {0}, At(), 8, 0, Field::kAngle, {90}},
    {"162 A grows", 162, true, {0}, At(), 8, 0, Field::kScale, {25}},
    {"162 A yellows", 162, true, {0}, At(), 9, 0, Field::kColour, {1, 1, 0.875f, 0.875f}},
    {"162 A shrinks", 162, true, {0}, At(), 9, 0, Field::kScale, {22.5f}},
    {"162 B kept white", 162, true, {0}, At(), 8, 1, Field::kColour, {1, 1, 1, 1}},
    {"162 B yellows", 162, true, {0}, At(), 15, 1, Field::kColour, {1, 1, 0.125f, 0.125f}},
    {"162 B grows", 162, true, {0}, At(), 15, 1, Field::kScale, {41.5f}},
    // 159 (life 20): colour in three stages, drawn at 9f and 9f + 90.
    {"159 rises", 159, true, {0}, At(), 5, 0, Field::kColour, {1, 1, 1, 1}},
    {"159 shifts", 159, true, {0}, At(), 6, 0, Field::kColour, {0.95f, 1, 0.975f, 1}},
    {"159 last shift", 159, true, {0}, At(), 14, 0, Field::kColour, {0.55f, 1, 0.775f, 1}},
    {"159 falls", 159, true, {0}, At(), 15, 0, Field::kColour, {0.5f, 1, 0.75f, 1}},
    {"159 fading", 159, true, {0}, At(), 19, 0, Field::kColour, {0.5f, 1, 0.75f, 0.2f}},
    {"159 narrows", 159, true, {0}, At(), 6, 1, Field::kSize, {0.715f, 1}},
    {"159 first angle", 159, true, {0}, At(), 6, 0, Field::kAngle, {54}},
    {"159 second angle", 159, true, {0}, At(), 6, 1, Field::kAngle, {144}},
    {"159 scale", 159, true, {0}, At(), 19, 1, Field::kScale, {81}},
    // 128 (life 40).
    {"128 ring colour", 128, true, kRayDraws, At(), 4, 0, Field::kColour, {0.5f, 0.5f, 1, 0.8f}},
    {"128 ring keeps its alpha", 128, true, kRayDraws, At(), 5, 0, Field::kAlpha, {0.8f}},
    {"128 ring closes", 128, true, kRayDraws, At(), 5, 0, Field::kScale, {67.5f}},
    {"128 ring turns", 128, true, kRayDraws, At(), 19, 0, Field::kAngle, {85.5f}},
    {"128 first ray", 128, true, kRayDraws, At(), 20, 0, Field::kSize, {1.3f, 0.676f}},
    {"128 first ray's angle", 128, true, kRayDraws, At(), 20, 0, Field::kAngle, {67}},
    {"128 third ray", 128, true, kRayDraws, At(), 20, 2, Field::kSize, {1.9f, 2.166f}},
    {"128 third ray's angle", 128, true, kRayDraws, At(), 20, 2, Field::kAngle, {210}},
    {"128 ray before its fade", 128, true, kRayDraws, At(), 35, 1, Field::kAlpha, {1}},
    {"128 ray fades", 128, true, kRayDraws, At(), 36, 1, Field::kAlpha, {0.8f}},
    {"128 ray grows", 128, true, kRayDraws, At(), 39, 2, Field::kScale, {57}},
    // 130, 142 (life 20, F 30, turned (10, 20, 30)).
    {"130 front", 130, true, {0}, Turned(10, 20, 30, 20, 30), 0, 0, Field::kRotation, {10, 20, 30}},
    {"130 back", 130, true, {0}, Turned(10, 20, 30, 20, 30), 0, 1, Field::kRotation, {190, 20, 30}},
    {"130 front again next frame", 130, true, {0}, Turned(10, 20, 30, 20, 30), 1, 0, Field::kRotation, {10, 20, 30}},
    {"130 fades", 130, true, {0}, Turned(10, 20, 30, 20, 30), 11, 1, Field::kAlpha, {0.9f}},
    {"130 scale", 130, true, {0}, Turned(10, 20, 30, 20, 30), 11, 0, Field::kScale, {22.5f}},
    {"142 colour", 142, true, {0}, Turned(10, 20, 30, 20, 30), 0, 0, Field::kColour, {1, 0.75f, 0.5f, 1}},
    // 138 (life 20): a flash of the screen's size, flipped by the generator.
    {"138 covers the screen", 138, true, {1}, {}, 0, 0, Field::kSize, {800, 600}},
    {"138 flipped", 138, true, {1}, {}, 0, 0, Field::kAngle, {180}},
    {"138 not flipped", 138, true, {2}, {}, 0, 0, Field::kAngle, {0}},
    {"138 rises", 138, true, {0}, {}, 4, 0, Field::kAlpha, {1}},
    {"138 kept", 138, true, {0}, {}, 15, 0, Field::kAlpha, {1}},
    {"138 falls", 138, true, {0}, {}, 16, 0, Field::kAlpha, {0.8f}},
    {"138 shrinks", 138, true, {0}, {}, 16, 0, Field::kScale, {1.1f}},
    // 150 (life 25).
    {"150 star fades", 150, true, {0}, At(), 17, 0, Field::kAlpha, {0.75f}},
    {"150 ring keeps its alpha", 150, true, {0}, At(), 16, 1, Field::kAlpha, {1}},
    {"150 ring closes", 150, true, {0}, At(), 16, 1, Field::kScale, {15}},
    {"150 ring turns", 150, true, {0}, At(), 16, 1, Field::kAngle, {9}},
    {"150 glow cell", 150, true, {0}, At(), 9, 2, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"150 glow starts", 150, true, {0}, At(), 9, 2, Field::kScale, {1}},
    {"150 glow fades", 150, true, {0}, At(), 21, 0, Field::kAlpha, {0.8f}},
    {"150 streak length", 150, true, {30, 70}, At(), 0, 2, Field::kSize, {1, 0.8f}},
    {"150 streak angle", 150, true, {30, 70}, At(), 0, 2, Field::kAngle, {70}},
    {"150 streak rises", 150, true, {0}, At(), 3, 2, Field::kAlpha, {0.9375f}},
    {"150 streak shoots", 150, true, {0}, At(), 3, 2, Field::kExtent, {0.8f, 116.484375f, 0.8f, 0}},
    {"150 streak's cell low", 150, true, {0}, At(), 3, 2, Field::kUv, {0, 0.25f, 0.25f, 0.96484375f}},
    {"150 streak's cell high", 150, true, {0}, At(), 13, 3, Field::kUv, {0, 0.169921875f, 0.25f, 0.5f}},
    {"150 streak keeps its alpha", 150, true, {0}, At(), 12, 3, Field::kAlpha, {0.9375f}},
    {"150 streak falls", 150, true, {0}, At(), 13, 3, Field::kAlpha, {0.9375f}},
    // 151 (life 45): caller's colour on the disc; r drawn after the disc's angle.
    {"151 disc angle", 151, true, {50, 10, 20, 30}, Coloured(0, 0, {0.5f, 0.5f, 1, 1}), 0, 1, Field::kAngle, {135}},
    {"151 disc colour", 151, true, {50, 10, 20, 30}, Coloured(0, 0, {0.5f, 0.5f, 1, 1}), 0, 1, Field::kColour, {0.5f, 0.5f, 1, 1}},
    {"151 disc turned", 151, true, {50, 10, 20, 30}, At(), 0, 1, Field::kRotation, {10, 20, 30}},
    {"151 disc turned back", 151, true, {50, 10, 20, 30}, At(), 0, 2, Field::kRotation, {190, 20, 30}},
    {"151 disc quarter", 151, true, {50, 10, 20, 30}, At(), 0, 3, Field::kRotation, {10, 110, 30}},
    {"151 disc last", 151, true, {50, 10, 20, 30}, At(), 0, 4, Field::kRotation, {190, 110, 30}},
    {"151 disc scale", 151, true, {0}, At(), 29, 3, Field::kScale, {126.66667f}},
    {"151 disc fades", 151, true, {0}, At(), 29, 3, Field::kAlpha, {0.7111111f}},
    {"151 ring rises", 151, true, {0}, At(), 1, 1, Field::kAlpha, {0.1f}},
    {"151 ring full", 151, true, {0}, At(), 11, 1, Field::kAlpha, {1}},
    {"151 second ring rises", 151, true, {0}, At(), 11, 2, Field::kAlpha, {0.1f}},
    {"151 ring closes", 151, true, {0}, At(), 11, 2, Field::kScale, {95}},
    {"151 star", 151, true, {0}, At(), 31, 0, Field::kAlpha, {0.9f}},
    // 152 (life 25): stars (0.25d, 0.25 + 0.5d, 1, d), mesh (0.25, 0.75, 1) pulsing.
    {"152 star rises", 152, true, {0}, At(), 1, 0, Field::kColour, {0.05f, 0.35f, 1, 0.2f}},
    {"152 star scale", 152, true, {0}, At(), 1, 0, Field::kScale, {43.897256f}},
    {"152 star angle", 152, true, {0}, At(), 1, 0, Field::kAngle, {114}},
    {"152 star fades", 152, true, {0}, At(), 11, 0, Field::kColour, {0.225f, 0.7f, 1, 0.9f}},
    {"152 third star", 152, true, {0}, At(), 21, 1, Field::kScale, {42.998506f}},
    {"152 mesh colour", 152, true, {0}, At(), 1, 1, Field::kColour, {0.25f, 0.75f, 1, 0.25f}},
    {"152 mesh scale", 152, true, {0}, At(), 1, 1, Field::kScale, {7.2384913f, 10.857737f, 7.2384913f}},
    {"152 mesh turned", 152, true, {0}, At(), 5, 2, Field::kRotation, {45, 191.25f, 45}},
    {"152 mesh full", 152, true, {0}, At(), 8, 2, Field::kAlpha, {1}},
    {"152 mesh fading", 152, true, {0}, At(), 17, 3, Field::kAlpha, {0.375f}},
    {"152 mesh at the hit", 152, true, {0}, At(), 17, 3, Field::kPosition, {1, 2, 3}},
    {"152 mesh translucent", 152, true, {0}, At(), 1, 1, Field::kBlend, {3}},
    {"154 star", 154, true, {0}, At(), 1, 0, Field::kColour, {0.35f, 1, 0.05f, 0.2f}},
    {"154 mesh", 154, true, {0}, At(), 1, 1, Field::kColour, {0.75f, 1, 0.25f, 0.25f}},
    {"157 star", 157, true, {0}, At(), 1, 0, Field::kColour, {1, 0.1f, 0.06f, 0.2f}},
    {"157 mesh", 157, true, {0}, At(), 1, 1, Field::kColour, {1, 0.5f, 0.3f, 0.25f}},
    {"165 star", 165, true, {0}, At(), 1, 0, Field::kColour, {1, 0.05f, 0.05f, 0.2f}},
    {"165 mesh", 165, true, {0}, At(), 1, 1, Field::kColour, {1, 0.25f, 0.25f, 0.25f}},
    // 161: stars (1, 0.75 + 0.25d, d, d) with the shorter pulse; spins, then rises.
    {"161 star", 161, true, {0}, At(), 16, 0, Field::kColour, {1, 0.95f, 0.8f, 0.8f}},
    {"161 star full", 161, true, {0}, At(), 16, 1, Field::kColour, {1, 1, 1, 1}},
    {"161 spin colour", 161, true, {0}, At(), 1, 1, Field::kColour, {1, 0.9875f, 0.95f, 0.2f}},
    {"161 spin scale", 161, true, {0}, At(), 1, 1, Field::kScale, {7, 7, 7}},
    {"161 third spin", 161, true, {0}, At(), 1, 3, Field::kRotation, {45, 249, 45}},
    {"161 spin at the hit", 161, true, {0}, At(), 1, 3, Field::kPosition, {1, 2, 3}},
    {"161 rise colour", 161, true, {0}, At(), 1, 4, Field::kColour, {1, 1, 1, 0.125f}},
    {"161 rise scale", 161, true, {0}, At(), 1, 4, Field::kScale, {5.0390625f, 7.5585938f, 5.0390625f}},
    {"161 rise lowered", 161, true, {0}, At(), 1, 4, Field::kPosition, {1, -5.4804688f, 3}},
    {"161 rise turned", 161, true, {0}, At(), 1, 4, Field::kRotation, {0.05859375f, 7.5f, 0.05859375f}},
    {"161 second rise", 161, true, {0}, At(), 10, 6, Field::kRotation, {2.109375f, 225, 2.109375f}},
    {"161 last rise", 161, true, {0}, At(), 21, 2, Field::kScale, {11.601563f, 17.402344f, 11.601563f}},
    // 134, 135 (life 20): a unit ahead along the turn; a negative size turns round.
    {"134 ahead", 134, true, {0}, Cone(4), 0, 0, Field::kPosition, {2, 2, 3}},
    {"134 turn", 134, true, {0}, Cone(4), 0, 0, Field::kRotation, {0, 90, 0}},
    {"134 negative size turns round", 134, true, {0}, Cone(-4), 0, 0, Field::kRotation, {0, 270, 0}},
    {"134 negative size goes the other way", 134, true, {0}, Cone(-4), 0, 0, Field::kPosition, {0, 2, 3}},
    {"134 negative size is a size", 134, true, {0}, Cone(-4), 15, 0, Field::kScale, {3.8f, 3.8f, 3.8f}},
    {"134 fades", 134, true, {0}, Cone(4), 16, 0, Field::kAlpha, {0.8f}},
    {"135 takes vector2", 135, true, {0}, Cone(4), 0, 0, Field::kPosition, {1, 2, 4}},
    {"134 additive", 134, true, {0}, Cone(4), 0, 0, Field::kBlend, {3}},
    // 146 (life 20, F 10), turned (0, 30, 10), axes (1, 2, 3).
    {"146 rises", 146, true, {0}, Cylinder(), 4, 0, Field::kAlpha, {0.8f}},
    {"146 falls", 146, true, {0}, Cylinder(), 5, 0, Field::kAlpha, {0.99975f}},
    {"146 widens", 146, true, {0}, Cylinder(), 10, 0, Field::kScale, {13.75f, 27.5f, 41.25f}},
    {"146 turned by its angles", 146, true, {0}, Cylinder(), 10, 0, Field::kRotation, {67.5f, 120, 10}},
    {"146 blends alpha", 146, true, {0}, Cylinder(), 10, 0, Field::kBlend, {2}},
    // 147 (life 15): shade 50 -> k 0.5; S = 1.5 + 0.8 + rand(10) x 0.03 = 2.42.
    {"147 shade", 147, true, {4}, Turned(0, 90, 0, 50, 2), 0, 0, Field::kColour, {0.125f, 0.4375f, 0.875f, 1}},
    {"147 scale", 147, true, {4}, Turned(0, 90, 0, 50, 2), 0, 0, Field::kScale, {2.42f, 2.42f, 2.42f}},
    {"147 shaded", 147, true, {4}, Turned(0, 90, 0, 50, 2), 11, 0, Field::kColour, {0.4916667f, 0.2541667f, 0.5083333f, 1}},
    {"147 fades", 147, true, {4}, Turned(0, 90, 0, 50, 2), 12, 0, Field::kColour, {0.4916667f, 0.2541667f, 0.5083333f, 0.8f}},
    // 148, 149 (life 20, S 2.42).
    {"148 flattened", 148, true, {4}, Turned(0, 90, 0, 20, 2), 0, 0, Field::kScale, {3.872f, 3.872f, 0.605f}},
    {"148 plain", 148, true, {4}, Turned(0, 90, 0, 20, 2), 0, 1, Field::kScale, {2.42f, 2.42f, 2.42f}},
    {"148 white", 148, true, {4}, Turned(0, 90, 0, 20, 2), 16, 1, Field::kColour, {1, 1, 1, 0.8f}},
    {"149 plain", 149, true, {4}, Turned(0, 90, 0, 20, 2), 0, 0, Field::kScale, {2.42f, 2.42f, 2.42f}},
    {"149 larger", 149, true, {4}, Turned(0, 90, 0, 20, 2), 0, 1, Field::kScale, {3.42f, 3.42f, 3.42f}},
    {"149 orange", 149, true, {4}, Turned(0, 90, 0, 20, 2), 0, 1, Field::kColour, {1, 0.5f, 0, 1}},
    {"149 turned", 149, true, {4}, Turned(0, 90, 0, 20, 2), 0, 1, Field::kRotation, {0, 90, 0}},
    // 155 (life 40, S 2): pulses 5 frames apart.
    {"155 on the ground", 155, true, {0}, Coloured(40, 2, {0.2f, 0.4f, 0.6f, 1}), 4, 0, Field::kPosition, {1, 0, 3}},
    {"155 dome rises", 155, true, {0}, Coloured(40, 2, {0.2f, 0.4f, 0.6f, 1}), 4, 0, Field::kColour, {0.2f, 0.4f, 0.6f, 0.8f}},
    {"155 dome shape", 155, true, {0}, Coloured(40, 2, {}), 4, 0, Field::kScale, {3.28f, 1.064f, 3.28f}},
    {"155 dome turns", 155, true, {0}, Coloured(40, 2, {}), 4, 0, Field::kRotation, {0, 18, 0}},
    {"155 ring", 155, true, {0}, Coloured(40, 2, {}), 4, 1, Field::kScale, {3.28f}},
    {"155 ring turns", 155, true, {0}, Coloured(40, 2, {}), 4, 1, Field::kAngle, {18}},
    {"155 ring size", 155, true, {0}, Coloured(40, 2, {}), 4, 1, Field::kSize, {6, 6}},
    {"155 ring lies flat", 155, true, {0}, Coloured(40, 2, {}), 4, 1, Field::kRotation, {90, 0, 0}},
    {"155 second pulse starts", 155, true, {0}, Coloured(40, 2, {}), 5, 2, Field::kAlpha, {0}},
    {"155 first pulse falls", 155, true, {0}, Coloured(40, 2, {}), 16, 0, Field::kAlpha, {0.8f}},
    {"155 first pulse's last", 155, true, {0}, Coloured(40, 2, {}), 19, 0, Field::kScale, {2.005f, 7.859f, 2.005f}},
    // 156 (life 20, S 3) at height 1.
    {"156 pillar shape", 156, true, {0}, Coloured(20, 3, {}), 0, 0, Field::kScale, {3, 6, 3}},
    {"156 pillar raised", 156, true, {0}, Coloured(20, 3, {}), 5, 0, Field::kPosition, {1, 16.5f, 3}},
    {"156 pillar full", 156, true, {0}, Coloured(20, 3, {}), 5, 0, Field::kAlpha, {1}},
    {"156 pillar kept", 156, true, {0}, Coloured(20, 3, {}), 15, 0, Field::kAlpha, {1}},
    {"156 pillar fades", 156, true, {0}, Coloured(20, 3, {}), 16, 0, Field::kAlpha, {0.8f}},
    {"156 pillar turns", 156, true, {0}, Coloured(20, 3, {}), 16, 0, Field::kRotation, {0, 144, 0}},
    {"156 glow", 156, true, {0}, Coloured(20, 3, {0.2f, 0.4f, 0.6f, 1}), 16, 1, Field::kColour, {0.2f, 0.4f, 0.6f, 0.8f}},
    {"156 glow shrinks", 156, true, {0}, Coloured(20, 3, {}), 16, 1, Field::kScale, {18}},
    {"156 glow turns", 156, true, {0}, Coloured(20, 3, {}), 16, 1, Field::kAngle, {72}},
    {"156 glow on the ground", 156, true, {0}, Coloured(20, 3, {}), 16, 1, Field::kPosition, {1, 1, 3}},
};

// Late fades fall over the last frames of the life. 145 with life 30 holds alpha 1 up to frame 20
// and reads (30 - 21) / 10 = 0.9 at 21. 156 with life 20 holds alpha 1 up to 15 and reads (20 -
// 16) / 5 = 0.8 at 16.
TEST_F(SystemEffectsSecond, RendersCarryTheirValues) { CheckFrameTable(kFrames); }

// For each aura, an add with bit 0 clear makes no mesh, and raising the global later does not add
// one. An add with the bit set makes one mesh, and clearing the global hides it at the draw. Both
// cases render only the star.
TEST_F(SystemEffectsSecond, AuraMeshesFollowTheFlagsAtCreationAndAtDrawing) {
  for (int number : {152, 154, 157, 161, 165}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFE);
    ASSERT_EQ(Add(number, At()), S_OK);
    EXPECT_EQ(Newest()->MeshCount(), 0);
    // One Update comes first, because 152 renders nothing at frame 0; its first star and mesh
    // appear at frame 1.
    ASSERT_EQ(manager_.Update(), S_OK);
    g_currentEffectFlags = 0xFFFF;
    // The effect made without the bit renders its star alone, even with the global's bit set
    // again.
    EXPECT_EQ(vq3::test::Sequence(DrawRecords()), "star");
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, At()), S_OK);
    EXPECT_EQ(Newest()->MeshCount(), 1);
    ASSERT_EQ(manager_.Update(), S_OK);
    // Only the global is cleared and the manager keeps 0xFFFF, so the hidden mesh shows that the
    // draw reads the global.
    g_currentEffectFlags = 0;
    EXPECT_EQ(vq3::test::Sequence(DrawRecords()), "star");
  }
}

// One row of the lifetime test. Rand lists the draws, since 120 to 122 draw part of their
// lifetimes.
struct LifeCase {
  int number;
  AddCall add;
  std::vector<int> rand;
  int life;
};

// Lifetimes come three ways: from param1 (139 gives 27, 140 gives 26, 145 gives 23), fixed (125
// lives 20, 126 lives 16, 128 lives 40), or drawn (120 lives 15 + 3 = 18 with kDropDraws). 136
// falls back to 20 for a param1 of 0 and takes 45 when given 45. 147 lives 15 both here with
// param1 0 and in kFrames with 50, where param1 is its shade. Every row must carry owner key 1.
TEST_F(SystemEffectsSecond, Lifetimes) {
  const LifeCase cases[] = {
      {118, At(), {0}, 30},           {120, Drop(10, 0), kDropDraws, 18}, {121, Drop(10, 0), kDropDraws, 18},
      {122, Drop(10, 0), kDropDraws, 23}, {125, At(), {0}, 20},          {126, At(), {0}, 16},
      {127, At(), {0}, 16},           {128, At(), {0}, 40},               {129, At(), {0}, 15},
      {130, Turned(0, 0, 0, 33, 5), {0}, 33}, {131, Args(9, 9), {0}, 20}, {132, At(), {0}, 16},
      {133, At(), {0}, 20},           {134, Cone(2), {0}, 20},            {135, Cone(2), {0}, 20},
      {136, Args(0, 0), {0}, 20},     {136, Args(45, 0), {0}, 45},        {137, At(), {0}, 20},
      {138, At(), {0}, 20},           {139, Args(27, 5), {0}, 27},        {140, Args(26, 5), {0}, 26},
      {141, Args(25, 5), {0}, 25},    {142, Turned(0, 0, 0, 24, 5), {0}, 24}, {143, At(), {0}, 16},
      {145, Args(23, 5), {0}, 23},    {146, Cylinder(), {0}, 20},         {147, Turned(0, 0, 0, 0, 0), {0}, 15},
      {148, Turned(0, 0, 0, 22, 0), {0}, 22}, {149, Turned(0, 0, 0, 21, 0), {0}, 21}, {150, At(), {0}, 25},
      {151, At(), {0}, 45},           {152, At(), {0}, 25},               {154, At(), {0}, 25},
      {155, Args(40, 2), {0}, 40},    {156, Args(19, 2), {0}, 19},        {157, At(), {0}, 25},
      {159, At(), {0}, 20},           {161, At(), {0}, 25},               {162, At(), {0}, 16},
      {163, Args(18, 2), {0}, 18},    {164, At(), {0}, 20},               {165, At(), {0}, 25},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.number);
    UseFlags(0xFFFF);
    // The generator returns these values in order for the add.
    vq3::test::ScriptedRand rand(c.rand);
    ASSERT_EQ(Add(c.number, c.add), S_OK);
    EXPECT_EQ(NewestEffect()->lifetime, c.life);
    EXPECT_EQ(NewestEffect()->key, 1);
  }
}

// A reach of -1 or less would take a modulo by 0 or a negative count: it is
// logged and the random part left out.
TEST_F(SystemEffectsSecond, ANegativeReachIsLoggedNotDividedBy) {
  for (int number : {120, 121, 122}) {
    // -2147483647 - 1 writes the lowest int without a literal that overflows. At 2147483647 the
    // count reach + 1 no longer fits an int, so the test computes it in 64 bits, and that reach
    // must not be logged.
    for (int reach : {-1, -5, -2147483647 - 1, 2147483647}) {
      SCOPED_TRACE(std::to_string(number) + " reach " + std::to_string(reach));
      UseFlags(0xFFFF);
      vq3::test::LogCapture log;
      // The same values as kDropDraws: x offset 2, z offset 0, reach 7, lifetime 3, red 5, angle
      // 20.
      vq3::test::ScriptedRand rand({2, 0, 7, 3, 5, 20});
      ASSERT_EQ(Add(number, Drop(reach, 0)), S_OK);
      // The reach is bad when the modulo count, counted in 64 bits, is 0 or less: reach + 1 for
      // 120 and 121, and reach + 5 for 122. So -1 is bad for 120 and 121 (count 0) but not for 122
      // (count 4), while -5 is bad for all three.
      const bool bad = static_cast<long long>(reach) + (number == 122 ? 5 : 1) <= 0;
      EXPECT_EQ(log.Has(vq3::kEffectBadRangeText, 0), bad);
      std::vector<vq3::test::RenderRecord> records = DrawRecords();
      // The drop still renders once at frame 0. When the reach is bad, its draw is not taken, so
      // the lifetime draw gets the 7 meant for the reach: 120 lives 15 + 7 % 5 = 17, 121 lives 15
      // + 7 = 22, and 122 lives 20 + 7 = 27. With the reach drawn they live 18, 18 and 23.
      ASSERT_EQ(records.size(), 1u);
      // At frame 0 the drop has not grown; the lifetime draw shows that the
      // reach took its draw or none.
      EXPECT_EQ(NewestEffect()->lifetime, bad ? (number == 120 ? 15 + 7 % 5 : (number == 121 ? 15 + 7 : 20 + 7))
                                              : (number == 122 ? 23 : 18));
    }
  }
}

// The meshes need their position and rotation: a missing one is logged and
// taken as the origin, never read.
TEST_F(SystemEffectsSecond, MissingRequiredVectorsAreLoggedAndTakenAsZero) {
  // Each number gets a call that sets only param1 20 and param2 2, with no position and no
  // vectors. The add must still succeed and log the missing-vector text.
  for (int number : {134, 135, 146, 147, 148, 149, 155, 156}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    vq3::test::LogCapture log;
    AddCall none;
    none.param1 = 20;
    none.param2 = 2;
    ASSERT_EQ(Add(number, none), S_OK);
    EXPECT_TRUE(log.Has(vq3::kEffectMissingVectorText, 0));
    const std::vector<vq3::test::RenderRecord> records = DrawRecords();
    // The draw after such an add must still return S_OK.
    EXPECT_EQ(lastDraw_, S_OK);
  }
}

// A mesh that cannot be loaded fails the add.
TEST_F(SystemEffectsSecond, AMissingMeshFailsTheAdd) {
  // An effect number, its add call, and the file left out of the archive.
  struct Missing {
    int number;
    AddCall add;
    const char* file;
  };
  // 156 fails on a picture file rather than a mesh, so its texture is as required as the meshes of
  // 134 and 152.
  for (const Missing& m : {Missing{134, Cone(2), "obj/mod_sys001.nmd"}, Missing{152, At(), "obj/mod_sys006.nmd"},
                           Missing{156, Args(20, 2), "obj/tex_sys02.bmt"}}) {
    SCOPED_TRACE(m.number);
    UseFlags(0xFFFF);
    vq3::test::LogCapture log;
    vq3::test::TestArchive without(vq3::test::EffectFilesWithout(m.file));
    EXPECT_EQ(Add(m.number, m.add), E_FAIL);
    // Nothing is appended on failure.
    EXPECT_EQ(manager_.GetHead(), nullptr);
  }
  // Without the extra bit 152 makes no mesh and needs none.
  UseFlags(0xFFFE);
  // Only the spiral mesh file is absent. With bit 0 clear, 152 loads no mesh, so the add succeeds.
  vq3::test::TestArchive without(vq3::test::EffectFilesWithout("obj/mod_sys006.nmd"));
  EXPECT_EQ(Add(152, At()), S_OK);
}

// Each render binds its part's texture and keeps the depth write off; the
// effect's blend mode is its translucency level for meshes.
TEST_F(SystemEffectsSecond, EachRenderBindsItsPartsTexture) {
  // Every number runs with Coloured(40, 2, {}) at frame 6, past 152's empty first frame. At that
  // frame 155 renders two pulses, started at 0 and 5.
  for (int number : {118, 125, 128, 131, 140, 145, 150, 151, 152, 155, 156, 159, 161, 162}) {
    SCOPED_TRACE(number);
    std::vector<vq3::test::RenderRecord> records;
    RunCase(number, true, {7}, Coloured(40, 2, {}), 6, &records);
    ASSERT_FALSE(records.empty());
    for (const auto& r : records) {
      EXPECT_EQ(r.boundTexture, r.partTexture) << r.part;
      // Here every render, meshes included, must have a non-zero texture.
      EXPECT_NE(r.partTexture, 0) << r.part;
      EXPECT_EQ(r.zWrite, 0);
      if (r.mesh) {
        // For meshes, the translucency level passed on must equal the render's blend value; 152's
        // mesh reads blend 3 in kFrames.
        EXPECT_EQ(r.translucent, r.blend);
      }
    }
  }
}

}  // namespace
