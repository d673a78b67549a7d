// The system effects 1 to 117: the title logo, the fades, the round and
// caption banners and the hit sparks, read render by render at the frames
// where their windows open and close, with the extra layers on and off.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/system/effect_hit_sparks.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::At;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Checks the system effects 1 to 117 through the shared effect fixture. Two tables drive most
// cases: CheckSequenceTable compares the ordered part names that a frame renders, and
// CheckFrameTable compares one field of one render at one frame. Each row names the number, bit 0
// of the flags, the scripted generator draws and the add call. The direct tests add effects with
// Add after setting the flags, step them with manager_.Update and read DrawRecords. They cover the
// extra layers against the flags at creation and at drawing, lifetimes and owner keys, a fade of
// no frames, texture and depth state, and a missing picture.
class SystemEffectsFirst : public vq3::test::EffectTest {};

// Builds the add call for 101, whose param1 is the round. The round picks the digit's cell: in
// kFrames, round 1 reads the row starting at v 0.1572265625 and round 6 the row starting at
// 0.3134765625, both over the same u range.
AddCall Round(int round) {
  AddCall a;
  a.param1 = round;
  return a;
}
// Builds the add call for the fades 10 and 11. Param1 is the length in frames and becomes the
// lifetime (30 and 45 in LifetimesAndKeys). Param2 is the colour as 0xRRGGBB with each channel
// divided by 256, so 0x80 gives 0.5, 0x40 gives 0.25, 0x20 gives 0.125 and 0xFF gives 0.99609375.
AddCall Fade(int duration, int colour) {
  AddCall a;
  a.param1 = duration;
  a.param2 = colour;
  return a;
}

// Cells shared by the hit-spark rows, each given as two UV corners: the ring covers v 0.25 to 1
// over the full width, and the streak covers v 0 to 0.25.
const std::vector<float> kRingUv = {0, 0.25f, 1, 1};
const std::vector<float> kStreakUv = {0, 0, 1, 0.25f};

// Which parts each frame renders: the windows of the timelines.
const SequenceCase kSequences[] = {
    {"Logo slit", 1, true, {0}, {}, 0, "logo"},
    {"Logo slit ends at 30", 1, true, {0}, {}, 30, "logo"},
    {"Logo doubled", 1, true, {0}, {}, 31, "logo logo"},
    {"Logo decays doubled", 1, true, {0}, {}, 89, "logo logo"},
    {"Logo single", 1, true, {0}, {}, 90, "logo"},
    {"Logo last frame", 1, true, {0}, {}, 179, "logo"},
    {"Fade in", 10, true, {0}, Fade(30, 0), 29, "quad"},
    {"Banner start", 101, true, {0}, Round(1), 0, "B A"},
    {"Banner blue ring and digit", 101, true, {0}, Round(1), 41, "C B A A"},
    {"Banner line gone at 50", 101, true, {0}, Round(1), 50, "C A A"},
    {"Banner digit's last frame", 101, true, {0}, Round(1), 99, "A A"},
    {"Banner second caption", 101, true, {0}, Round(1), 100, "A"},
    {"Banner first red ring", 101, true, {0}, Round(1), 101, "C B A"},
    {"Banner five rings", 101, true, {0}, Round(1), 117, "C C C C C B A"},
    {"Banner two lines and two captions", 101, true, {0}, Round(1), 141, "B B B A A"},
    {"Banner ellipses", 101, true, {0}, Round(1), 151, "C C C B B A A"},
    {"Banner ellipses close", 101, true, {0}, Round(1), 171, "C C B B A"},
    {"Banner last caption only", 101, true, {0}, Round(1), 184, "A"},
    {"Caption", 102, true, {0}, {}, 60, "caption"},
    {"111 with the flare", 111, true, {0}, At(), 0, "ring flare"},
    {"111 without", 111, false, {0}, At(), 0, "ring"},
    {"112", 112, false, {0}, At(), 17, "ring flare"},
    {"113 with the glow", 113, true, {0}, At(), 0, "ring flare1 flare2 glow"},
    {"113 glow alone after 18", 113, true, {0}, At(), 18, "glow"},
    {"113 without the glow", 113, false, {0}, At(), 17, "ring flare1 flare2"},
    {"113 nothing after 18 without", 113, false, {0}, At(), 18, ""},
    {"114", 114, true, {0}, At(), 17, "streak ring"},
    {"116", 116, true, {0}, At(), 17, "streak ring ray"},
    {"117 all", 117, true, {0}, At(), 14, "ring flare1 flare2 glow ray1 ray2"},
    {"117 ring ends at 15", 117, true, {0}, At(), 15, "flare1 flare2 glow ray1 ray2"},
    {"117 glow alone from 20", 117, true, {0}, At(), 20, "glow"},
    {"117 without", 117, false, {0}, At(), 0, "ring ray1 ray2"},
    {"117 nothing from 20 without", 117, false, {0}, At(), 20, ""},
};

// Each kSequences row holds a name, the number, whether bit 0 of the flags is set, the draws, the
// add call, the frame, and the parts rendered in order, separated by spaces; an empty string means
// nothing renders. For 101 the frame rows show that the letters are part kinds: C the rings and
// ellipses, B the lines, A the captions and the digit. So frame 117 renders five rings, the line
// and one caption.
TEST_F(SystemEffectsFirst, FramesRenderTheirWindowsParts) { CheckSequenceTable(kSequences); }

// Generator draws of 117 with the extra layers: ring, ray 1 (x, length,
// angle), ray 2, flare 1 (length, angle), flare 2, glow (the script wraps).
const std::vector<int> k117Draws = {5, 3, 2, 7, 4, 1, 8, 30, 10, 20, 40};
// 113: ring, flare 1 (length, angle), flare 2, glow.
const std::vector<int> k113Draws = {10, 20, 30, 40, 50, 60};

// Rows take the columns of kSequences plus the render's index within that frame and the field to
// read. The index counts renders, not parts, so at frame 141 of 101 index 1 is the upper line
// because the sweep renders first. The fade rows bear out alpha = (life + 2 - frame) / life for
// 10, e.g. (32 - 5) / 30 = 0.9, and frame / life for 11, e.g. 29 / 30 = 0.9666667.
const FrameCase kFrames[] = {
    // 1: W = 800, H = 600.
    {"Logo slit's cell", 1, true, {0}, {}, 0, 0, Field::kUv, {0.1875f, 0.0009765625f, 0.2083333f, 0.1259765625f}},
    {"Logo slit's size", 1, true, {0}, {}, 0, 0, Field::kSize, {13.333333f, 80}},
    {"Logo slit starts left", 1, true, {0}, {}, 0, 0, Field::kPosition, {200, 300, 0}},
    {"Logo slit's last cell", 1, true, {0}, {}, 30, 0, Field::kUv, {0.8125f, 0.0009765625f, 0.8333333f, 0.1259765625f}},
    {"Logo slit ends right", 1, true, {0}, {}, 30, 0, Field::kPosition, {600, 300, 0}},
    {"Logo whole", 1, true, {0}, {}, 31, 0, Field::kUv, {0.0009765625f, 0.1259765625f, 1.0009765625f, 0.2509765625f}},
    {"Logo shrinks in", 1, true, {0}, {}, 31, 0, Field::kScale, {2.9333333f}},
    {"Logo faint", 1, true, {0}, {}, 31, 0, Field::kAlpha, {0.0333333f}},
    {"Logo's second picture", 1, true, {0}, {}, 31, 1, Field::kScale, {1}},
    {"Logo centred", 1, true, {0}, {}, 31, 1, Field::kSize, {640, 80}},
    {"Logo settled", 1, true, {0}, {}, 60, 0, Field::kScale, {1}},
    {"Logo doubled decays", 1, true, {0}, {}, 61, 1, Field::kAlpha, {0.9666667f}},
    {"Logo doubled nearly gone", 1, true, {0}, {}, 89, 1, Field::kAlpha, {0.0333333f}},
    {"Logo fades out", 1, true, {0}, {}, 179, 0, Field::kAlpha, {0.0333333f}},
    {"Logo additive", 1, true, {0}, {}, 100, 0, Field::kBlend, {3}},
    // 10 and 11: colour 0xRRGGBB / 256, alpha from the frame.
    {"Fade in starts covered", 10, true, {0}, Fade(30, 0), 0, 0, Field::kAlpha, {1.0666667f}},
    {"Fade in still covered", 10, true, {0}, Fade(30, 0), 2, 0, Field::kAlpha, {1}},
    {"Fade in nearly clear", 10, true, {0}, Fade(30, 0), 29, 0, Field::kAlpha, {0.1f}},
    {"Fade in white", 10, true, {0}, Fade(30, 0xFFFFFF), 0, 0, Field::kColour, {0.99609375f, 0.99609375f, 0.99609375f, 1.0666667f}},
    {"Fade colour channels", 10, true, {0}, Fade(30, 0x804020), 5, 0, Field::kColour, {0.5f, 0.25f, 0.125f, 0.9f}},
    {"Fade covers the screen", 10, true, {0}, Fade(30, 0), 0, 0, Field::kSize, {800, 600}},
    {"Fade centred", 11, true, {0}, Fade(30, 0), 0, 0, Field::kPosition, {400, 300, 0}},
    {"Fade out starts clear", 11, true, {0}, Fade(30, 0), 0, 0, Field::kAlpha, {0}},
    {"Fade out nearly black", 11, true, {0}, Fade(30, 0), 29, 0, Field::kAlpha, {0.9666667f}},
    {"Fade blends alpha", 11, true, {0}, Fade(30, 0), 3, 0, Field::kBlend, {2}},
    // 101, round 1: the line, the rings, the captions and the digit.
    {"Banner line blue at 0", 101, true, {0}, Round(1), 0, 0, Field::kColour, {0, 0, 1, 1}},
    {"Banner line starts left", 101, true, {0}, Round(1), 0, 0, Field::kPosition, {-400, 300, 0}},
    {"Banner line's cell", 101, true, {0}, Round(1), 0, 0, Field::kUv, {0, 0.7822265625f, 1, 0.8212890625f}},
    {"Banner line additive", 101, true, {0}, Round(1), 0, 0, Field::kBlend, {3}},
    {"Banner caption tall", 101, true, {0}, Round(1), 0, 1, Field::kSize, {380, 300}},
    {"Banner caption unseen", 101, true, {0}, Round(1), 0, 1, Field::kAlpha, {0}},
    {"Banner caption's cell", 101, true, {0}, Round(1), 0, 1, Field::kUv, {0.0009765625f, 0.0009765625f, 0.7431640625f, 0.1572265625f}},
    {"Banner caption blends alpha", 101, true, {0}, Round(1), 0, 1, Field::kBlend, {2}},
    {"Banner ring opens", 101, true, {0}, Round(1), 41, 0, Field::kColour, {0.95f, 0.95f, 1, 0.25f}},
    {"Banner ring size", 101, true, {0}, Round(1), 41, 0, Field::kSize, {50, 50}},
    {"Banner ring place", 101, true, {0}, Round(1), 41, 0, Field::kPosition, {650, 300, 0}},
    {"Banner ring's last", 101, true, {0}, Round(1), 59, 0, Field::kColour, {0.05f, 0.05f, 1, 0.2f}},
    {"Banner line sweeping", 101, true, {0}, Round(1), 41, 1, Field::kPosition, {912, 300, 0}},
    {"Banner digit 1's cell", 101, true, {0}, Round(1), 41, 3, Field::kUv, {0.0009765625f, 0.1572265625f, 0.1376953125f, 0.3134765625f}},
    {"Banner digit 6's cell", 101, true, {0}, Round(6), 41, 3, Field::kUv, {0.0009765625f, 0.3134765625f, 0.1376953125f, 0.4697265625f}},
    {"Banner digit opens", 101, true, {0}, Round(1), 41, 3, Field::kSize, {105, 340}},
    {"Banner digit keeps the caption's alpha", 101, true, {0}, Round(1), 41, 3, Field::kAlpha, {1}},
    {"Banner digit place", 101, true, {0}, Round(1), 41, 3, Field::kPosition, {630, 300, 0}},
    {"Banner caption closes", 101, true, {0}, Round(1), 99, 0, Field::kSize, {1102, 100}},
    {"Banner caption closing alpha", 101, true, {0}, Round(1), 99, 0, Field::kAlpha, {0.0025f}},
    {"Banner digit closes", 101, true, {0}, Round(1), 99, 1, Field::kSize, {297.5f, 120}},
    {"Banner digit's alpha from the caption", 101, true, {0}, Round(1), 99, 1, Field::kAlpha, {0.0025f}},
    {"Banner second caption's cell", 101, true, {0}, Round(1), 100, 0, Field::kUv, {0.0009765625f, 0.4697265625f, 0.8017578125f, 0.6259765625f}},
    {"Banner second caption opens", 101, true, {0}, Round(1), 100, 0, Field::kSize, {410, 300}},
    {"Banner red ring", 101, true, {0}, Round(1), 101, 0, Field::kColour, {1, 0.05f, 0.05f, 0.25f}},
    {"Banner red ring size", 101, true, {0}, Round(1), 101, 0, Field::kSize, {475, 475}},
    {"Banner fifth ring's place", 101, true, {0}, Round(1), 117, 4, Field::kPosition, {548, 300, 0}},
    {"Banner line red", 101, true, {0}, Round(1), 101, 1, Field::kColour, {1, 0.02f, 0.02f, 1}},
    // Frame 141: the sweeping line keeps the size of the frame before, the
    // two lines open.
    {"Banner sweep keeps its size", 101, true, {0}, Round(1), 141, 0, Field::kSize, {800, 10}},
    {"Banner lines open", 101, true, {0}, Round(1), 141, 1, Field::kSize, {40, 48.75f}},
    {"Banner lines' colour", 101, true, {0}, Round(1), 141, 1, Field::kColour, {1, 0.0625f, 0.0625f, 0.125f}},
    {"Banner upper line", 101, true, {0}, Round(1), 141, 1, Field::kPosition, {400, 380, 0}},
    {"Banner lower line", 101, true, {0}, Round(1), 141, 2, Field::kPosition, {400, 218, 0}},
    {"Banner sweep takes the lines' size", 101, true, {0}, Round(1), 142, 0, Field::kSize, {40, 48.75f}},
    {"Banner third caption", 101, true, {0}, Round(1), 141, 4, Field::kSize, {390, 283.33333f}},
    {"Banner third caption's cell", 101, true, {0}, Round(1), 141, 4, Field::kUv, {0.0009765625f, 0.6259765625f, 0.7626953125f, 0.7822265625f}},
    {"Banner second caption closing", 101, true, {0}, Round(1), 150, 2, Field::kSize, {546.66667f, 100}},
    {"Banner ellipse 20", 101, true, {0}, Round(1), 151, 0, Field::kColour, {1, 0.125f, 0.125f, 0.25f}},
    {"Banner ellipse 30 size", 101, true, {0}, Round(1), 151, 2, Field::kSize, {41.666667f, 20.833333f}},
    {"Banner ellipse place", 101, true, {0}, Round(1), 151, 1, Field::kPosition, {400, 300, 0}},
    {"Banner last frame", 101, true, {0}, Round(1), 199, 0, Field::kSize, {1105, 100}},
    // 102 and 103.
    {"Caption's first row", 102, true, {0}, {}, 0, 0, Field::kUv, {0.0009765625f, 0.0009765625f, 0.7431640625f, 0.1572265625f}},
    {"Caption's second row", 103, true, {0}, {}, 0, 0, Field::kUv, {0.0009765625f, 0.1572265625f, 0.7431640625f, 0.3134765625f}},
    {"Caption place", 103, true, {0}, {}, 0, 0, Field::kPosition, {400, 250, 0}},
    {"Caption starts tall", 102, true, {0}, {}, 0, 0, Field::kSize, {475, 300}},
    {"Caption opening", 102, true, {0}, {}, 11, 0, Field::kSize, {475, 116.66667f}},
    {"Caption opening alpha", 102, true, {0}, {}, 11, 0, Field::kAlpha, {0.8402778f}},
    {"Caption open", 102, true, {0}, {}, 12, 0, Field::kSize, {475, 100}},
    {"Caption still open", 102, true, {0}, {}, 108, 0, Field::kSize, {475, 100}},
    {"Caption closing", 102, true, {0}, {}, 109, 0, Field::kSize, {554.16667f, 100}},
    // 111: the ring and the flare; draws: ring's angle, flare's.
    {"111 ring angle", 111, true, {100, 200}, At(), 0, 0, Field::kAngle, {100}},
    {"111 ring cell", 111, true, {100, 200}, At(), 0, 0, Field::kUv, kRingUv},
    {"111 at the hit", 111, true, {100, 200}, At(), 0, 0, Field::kPosition, {1, 2, 3}},
    {"111 ring grows", 111, true, {100, 200}, At(), 0, 0, Field::kScale, {7.5f}},
    {"111 ring at half", 111, true, {100, 200}, At(), 9, 0, Field::kAlpha, {1}},
    {"111 ring fades", 111, true, {100, 200}, At(), 10, 0, Field::kAlpha, {0.8888889f}},
    {"111 ring late", 111, true, {100, 200}, At(), 17, 0, Field::kAlpha, {0.1111111f}},
    {"111 flare angle", 111, true, {100, 200}, At(), 0, 1, Field::kAngle, {200}},
    {"111 flare eases out", 111, true, {100, 200}, At(), 9, 1, Field::kScale, {5.25f}},
    {"111 flare fades", 111, true, {100, 200}, At(), 10, 1, Field::kAlpha, {0.8888889f}},
    {"111 additive", 111, true, {100, 200}, At(), 3, 1, Field::kBlend, {3}},
    // 112: the flare turns warm after half.
    {"112 ring", 112, false, {0}, At(), 10, 0, Field::kScale, {21.111111f}},
    {"112 flare white at half", 112, false, {0}, At(), 9, 1, Field::kColour, {1, 1, 1, 1}},
    {"112 flare warm", 112, false, {0}, At(), 10, 1, Field::kColour, {1, 0.9444444f, 0.8888889f, 0.8888889f}},
    {"112 flare scale", 112, false, {0}, At(), 10, 1, Field::kScale, {20.061728f}},
    // 113 (life 30): flares of random length over 18 frames, glow over 30.
    {"113 ring angle", 113, true, k113Draws, At(), 0, 0, Field::kAngle, {10}},
    {"113 first flare's length", 113, true, k113Draws, At(), 0, 1, Field::kSize, {1, 0.7f}},
    {"113 first flare's angle", 113, true, k113Draws, At(), 0, 1, Field::kAngle, {30}},
    {"113 second flare's length", 113, true, k113Draws, At(), 0, 2, Field::kSize, {1, 0.65f}},
    {"113 glow angle", 113, true, k113Draws, At(), 0, 3, Field::kAngle, {60}},
    {"113 glow colour", 113, true, k113Draws, At(), 0, 3, Field::kColour, {1, 0.5f, 0, 1}},
    {"113 ring late", 113, true, k113Draws, At(), 17, 0, Field::kAlpha, {0.2222222f}},
    {"113 flares warm", 113, true, k113Draws, At(), 17, 2, Field::kColour, {1, 0.5555556f, 0.1111111f, 0.1111111f}},
    {"113 flares' scale", 113, true, k113Draws, At(), 17, 1, Field::kScale, {49.845679f}},
    {"113 glow before its fade", 113, true, k113Draws, At(), 22, 0, Field::kColour, {1, 0.5f, 0, 1}},
    {"113 glow grows", 113, true, k113Draws, At(), 22, 0, Field::kScale, {46.444444f}},
    {"113 glow fades", 113, true, k113Draws, At(), 23, 0, Field::kColour, {1, 0.4666667f, 0, 0.9333333f}},
    // 114, 115: draws: the streak's angle (-45 to 44), the ring's.
    {"114 streak angle", 114, true, {10, 20}, At(), 0, 0, Field::kAngle, {-35}},
    {"114 ring angle", 114, true, {10, 20}, At(), 0, 1, Field::kAngle, {-25}},
    {"114 streak cell", 114, true, {10, 20}, At(), 0, 0, Field::kUv, kStreakUv},
    {"114 streak at half", 114, true, {0}, At(), 9, 0, Field::kSize, {24, 7}},
    {"114 ring at half", 114, true, {0}, At(), 9, 1, Field::kScale, {15}},
    {"114 streak full width", 114, true, {0}, At(), 13, 0, Field::kSize, {32.888889f, 7}},
    {"114 streak thins", 114, true, {0}, At(), 14, 0, Field::kSize, {35.111111f, 6.2222222f}},
    {"114 ring fades", 114, true, {0}, At(), 14, 1, Field::kAlpha, {0.4444444f}},
    {"115 streak", 115, true, {0}, At(), 14, 0, Field::kSize, {52.666667f, 10.666667f}},
    {"115 ring", 115, true, {0}, At(), 14, 1, Field::kScale, {25.555556f}},
    // 116: draws: streak, ring, the ray's length (20 + rand(40)) / 100, its angle.
    {"116 ray length", 116, true, {10, 20, 30, 5}, At(), 0, 2, Field::kSize, {1, 0.5f}},
    {"116 ray angle", 116, true, {10, 20, 30, 5}, At(), 0, 2, Field::kAngle, {-17.5f}},
    {"116 ray warm", 116, true, {10, 20, 30, 5}, At(), 4, 2, Field::kColour, {1, 0.75f, 0.5f, 1}},
    {"116 ray grows", 116, true, {10, 20, 30, 5}, At(), 4, 2, Field::kScale, {13.333333f}},
    {"116 ray fades", 116, true, {10, 20, 30, 5}, At(), 5, 2, Field::kAlpha, {0.9627037f}},
    {"116 streak", 116, true, {0}, At(), 4, 0, Field::kSize, {42.222222f, 18}},
    {"116 streak thins", 116, true, {0}, At(), 14, 0, Field::kSize, {97.777778f, 16}},
    // 117 (life 32) with the extra layers.
    {"117 ring angle", 117, true, k117Draws, At(), 0, 0, Field::kAngle, {-17.5f}},
    {"117 first ray's shape", 117, true, k117Draws, At(), 0, 4, Field::kSize, {1.3f, 0.676f}},
    {"117 first ray's angle", 117, true, k117Draws, At(), 0, 4, Field::kAngle, {67}},
    {"117 second ray's shape", 117, true, k117Draws, At(), 0, 5, Field::kSize, {1.4f, 0.588f}},
    {"117 second ray's angle", 117, true, k117Draws, At(), 0, 5, Field::kAngle, {128}},
    {"117 first flare's length", 117, true, k117Draws, At(), 0, 1, Field::kSize, {1, 0.55f}},
    {"117 second flare's angle", 117, true, k117Draws, At(), 0, 2, Field::kAngle, {40}},
    {"117 glow's angle", 117, true, k117Draws, At(), 0, 3, Field::kAngle, {5}},
    {"117 ring at its fade", 117, true, k117Draws, At(), 10, 0, Field::kAlpha, {1.0f}},
    {"117 ring fades", 117, true, k117Draws, At(), 11, 0, Field::kAlpha, {0.8f}},
    {"117 ring scale", 117, true, k117Draws, At(), 11, 0, Field::kScale, {30.833333f}},
    {"117 ray from half", 117, true, k117Draws, At(), 10, 4, Field::kAlpha, {1}},
    {"117 ray fading", 117, true, k117Draws, At(), 11, 5, Field::kAlpha, {0.9f}},
    {"117 ray scale", 117, true, k117Draws, At(), 11, 5, Field::kScale, {27.5f}},
    {"117 flare before its fade", 117, true, k117Draws, At(), 15, 0, Field::kScale, {56.25f}},
    {"117 flare fades", 117, true, k117Draws, At(), 16, 0, Field::kAlpha, {0.8f}},
    {"117 glow kept", 117, true, k117Draws, At(), 24, 0, Field::kColour, {1, 0.5f, 0, 1}},
    {"117 glow fades", 117, true, k117Draws, At(), 25, 0, Field::kColour, {1, 0.4375f, 0, 0.875f}},
    {"117 glow scale", 117, true, k117Draws, At(), 25, 0, Field::kScale, {57.128906f}},
    // Without the extra layers only the ring and rays draw the generator.
    {"117 plain second ray", 117, false, {5, 3, 2, 7, 4, 1, 8}, At(), 0, 2, Field::kAngle, {128}},
};

// Runs every kFrames row. The draws in a row are the values the generator returns, so angles such
// as 111's ring angle of 100 and flare angle of 200 come straight from them.
TEST_F(SystemEffectsFirst, RendersCarryTheirValues) { CheckFrameTable(kFrames); }

// The extra layer follows the flags word at creation; once made, it is drawn
// only while bit 0 of the current flags is still set.
TEST_F(SystemEffectsFirst, ExtraLayersFollowTheFlagsAtCreationAndAtDrawing) {
  // The parts expected for one effect when it is made with bit 0 set and when it is made without
  // it. The without string is also what a made-with effect renders once the bit is cleared.
  struct Layer {
    int number;
    const char* withExtra;
    const char* without;
  };
  for (const Layer& l : {Layer{111, "ring flare", "ring"}, Layer{113, "ring flare1 flare2 glow", "ring flare1 flare2"},
                         Layer{117, "ring flare1 flare2 glow ray1 ray2", "ring ray1 ray2"}}) {
    SCOPED_TRACE(l.number);
    // Made without the bit: drawn without the layer, whatever the bit is then.
    UseFlags(0xFFFE);
    ASSERT_EQ(Add(l.number, At()), S_OK);
    // The draw-time check reads g_currentEffectFlags, so if the draw alone decided, raising the
    // global here would restore the layer. The expected without string shows the layer was never
    // made.
    g_currentEffectFlags = 0xFFFF;
    EXPECT_EQ(vq3::test::Sequence(DrawRecords()), l.without);
    // Made with it: drawn with it while the bit stays, without once it is cleared.
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(l.number, At()), S_OK);
    EXPECT_EQ(vq3::test::Sequence(DrawRecords()), l.withExtra);
    // Only the global is cleared; the manager still holds 0xFFFF from UseFlags. Hiding the layer
    // therefore shows that the draw reads the global rather than its manager's flags.
    g_currentEffectFlags = 0;
    EXPECT_EQ(vq3::test::Sequence(DrawRecords()), l.without);
  }
}

// Create reads the flags of the manager that added last, not its own.
TEST_F(SystemEffectsFirst, CreateReadsTheCurrentFlagsNotItsManagers) {
  UseFlags(0xFFFF);
  g_currentEffectFlags = 0;  // as if a manager without the bit had added last
  ASSERT_EQ(Add(111, At()), S_OK);
  // One plane: Create took bit 0 from the cleared global, not from this manager's 0xFFFF, so 111
  // got its ring without the flare.
  EXPECT_EQ(Newest()->PlaneCount(), 1);
  EXPECT_EQ(g_currentEffectFlags, 0xFFFFu);  // the add set them to this manager's
  // The first add copied this manager's flags into the global, so the same manager's second add
  // now sees bit 0, and 111 makes both ring and flare.
  ASSERT_EQ(Add(111, At()), S_OK);
  EXPECT_EQ(Newest()->PlaneCount(), 2);
}

// One row of the lifetime test: the number, its add call, the lifetime expected just after the
// add, and the owner key.
struct LifeCase {
  int number;
  AddCall add;
  int life;
  int key;  // owner key after a first add with step 1 (0 for the keyless)
};

// Right after the add, each effect must report its lifetime and key. It must then survive exactly
// life - 1 updates and be gone after one more, so a lifetime of 18 means 18 Update calls. The
// screen effects 1 to 103 carry key 0, and the hit sparks 111 to 117 carry key 1.
TEST_F(SystemEffectsFirst, LifetimesAndKeys) {
  const LifeCase cases[] = {
      {1, {}, 180, 0},      {10, Fade(30, 0), 30, 0}, {11, Fade(45, 0), 45, 0}, {101, Round(2), 200, 0},
      {102, {}, 120, 0},    {103, {}, 120, 0},        {111, At(), 18, 1},       {112, At(), 18, 1},
      {113, At(), 30, 1},   {114, At(), 18, 1},       {115, At(), 18, 1},       {116, At(), 18, 1},
      {117, At(), 32, 1},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(c.number, c.add), S_OK);
    CEffect* e = NewestEffect();
    EXPECT_EQ(e->lifetime, c.life);
    EXPECT_EQ(e->key, c.key);
    // For 117 that is 31 updates. The head is still this effect, since the previous row's effect
    // was removed by that row's last update.
    for (int i = 0; i < c.life - 1; ++i) ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_NE(manager_.GetHead(), nullptr);
    // The life-th update removes the effect, which is the only entry, so the head becomes null.
    ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_EQ(manager_.GetHead(), nullptr);
  }
}

// A fade of no frames would divide by its lifetime: it draws its end picture
// instead (covered for 10, clear for 11) and ends at its first step.
TEST_F(SystemEffectsFirst, AFadeOfNoFramesDrawsWithoutDividingByZero) {
  // Both fades run with length 0 and a black colour.
  for (int number : {10, 11}) {
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Fade(0, 0)), S_OK);
    const std::vector<vq3::test::RenderRecord> records = DrawRecords();
    ASSERT_EQ(records.size(), 1u);
    // The alpha is compared exactly. The fade-in's end picture has alpha 1, not the 1.0666667 that
    // a 30-frame fade-in shows at frame 0, and the fade-out's end picture has alpha 0.
    EXPECT_EQ(records[0].colour[3], number == 10 ? 1.0f : 0.0f);
    // A single Update removes the effect, so a zero-length fade lives one step.
    ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_EQ(manager_.GetHead(), nullptr);
  }
}

// Every render binds its own part's texture (none for the fade's quad), with
// the depth write off.
TEST_F(SystemEffectsFirst, EachRenderBindsItsPartsTextureWithDepthWritesOff) {
  // RunCase takes the columns of a table row and fills records with the renders of frame 0. 10
  // gets a 20-frame fade, 101 gets round 1, and the rest take At().
  for (int number : {1, 10, 101, 102, 111, 113, 117}) {
    SCOPED_TRACE(number);
    std::vector<vq3::test::RenderRecord> records;
    RunCase(number, true, {7}, number == 10 ? Fade(20, 0) : (number == 101 ? Round(1) : At()), 0, &records);
    ASSERT_FALSE(records.empty());
    for (const auto& r : records) {
      // Each render must draw with its own part's texture bound, so no part reuses whatever an
      // earlier part left bound.
      EXPECT_EQ(r.boundTexture, r.partTexture) << r.part;
      EXPECT_EQ(r.zWrite, 0);
      // The depth test is expected off as well, for every render checked here.
      EXPECT_EQ(r.zTest, 0);
      // The fade's quad has no texture, so only the other numbers must report a non-zero one.
      if (number != 10) {
        EXPECT_NE(r.partTexture, 0) << r.part;
      }
    }
  }
}

// A plane that cannot be made fails the add with the manager's shown line;
// nothing is appended.
TEST_F(SystemEffectsFirst, AMissingPictureFailsTheAdd) {
  // An effect number, and the file left out of the archive so that one of its planes cannot be
  // made.
  struct Missing {
    int number;
    const char* file;
  };
  for (const Missing& m : {Missing{1, "obj/tex_sys29.bmt"}, Missing{101, "obj/tex_sys30.bmt"},
                           Missing{113, "obj/tex_sys55.bmt"}, Missing{117, "obj/tex_sys13.bmt"}}) {
    SCOPED_TRACE(m.number);
    UseFlags(0xFFFF);
    vq3::test::LogCapture log;
    // The archive for this add holds the effect files without m.file.
    vq3::test::TestArchive without(vq3::test::EffectFilesWithout(m.file));
    // 101 needs its round, and the others take At(). The add must return E_FAIL instead of
    // appending a partly made effect.
    EXPECT_EQ(Add(m.number, m.number == 101 ? Round(1) : At()), E_FAIL);
    EXPECT_EQ(manager_.GetHead(), nullptr);
    // The expected line ends with the effect number from the add and a newline, so each number
    // must produce its own line.
    EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = " +
                            std::to_string(m.number) + "）\n",
                        1));
  }
}

}  // namespace
