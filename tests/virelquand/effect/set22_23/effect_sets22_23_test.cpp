// Character effect sets 22 (2201 to 2206) and 23 (2301 to 2305): render by
// render at the frames where colour cycles, crossed sparks, opacity meshes
// and the spinning object change; the opacity sources given by SetTarget;
// the random turns; the keys.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/mesh_reads.h"
#include "virelquand/effect/set22/effect_set22.h"
#include "virelquand/effect/set23/effect_set23.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Fixture for sets 22 and 23. It uses the mesh-reading test base so the scroll table can read
// texture offsets from the meshes.
class EffectSets22And23 : public vq3::test::MeshReadTest {};

// Builds an add call from a life, a size and the three optional float lists; any list left out
// stays empty.
AddCall With(int life, int size, std::vector<float> vector, std::vector<float> vector2 = {},
             std::vector<float> colour = {}) {
  AddCall a = Args(life, size);
  a.vector = std::move(vector);
  a.vector2 = std::move(vector2);
  a.colour = std::move(colour);
  return a;
}
// The base turn used by most cases. 2201 starts from it, 2204 adds its draws to it, and 2203 and
// 2305 take it as vector2.
const std::vector<float> kTurn = {10, 20, 30};
// An RGBA tint with alpha 1. 2203 and 2204 copy its RGB and replace its alpha with their fade.
const std::vector<float> kOrange = {1, 0.5f, 0, 1};

// For 2203, frame 2 shows one spark on each of the two sides, frame 6 shows two on each while one
// picture gives way to the next, and frame 16 is back to one on each side.
const SequenceCase kSequences[] = {
    {"2201", 2201, true, {}, With(20, 2, kTurn), 0, "mesh#"},
    {"2203 one picture a side", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 2, "spark# spark#"},
    {"2203 two pictures a side", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 6,
     "spark# spark# spark# spark#"},
    {"2203 last picture", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 16, "spark# spark#"},
    {"2204", 2204, true, {100, 15, 5}, With(20, 2, kTurn, {}, kOrange), 0, "mesh#"},
    {"2206", 2206, true, {9, 100, 50}, Args(40, 2), 0, "mesh#"},
    {"2301 glow, body and shadow", 2301, true, {}, Args(30, 1), 0, "mesh# mesh# mesh#"},
    {"2303", 2303, true, {}, With(20, 2, kTurn), 0, "stroke#"},
};

// Runs every row of kSequences against a fresh add of that effect.
TEST_F(EffectSets22And23, FramesRenderTheirParts) { CheckSequenceTable(kSequences); }

const FrameCase kFrames[] = {
    // 2201: colour cycle B, the given base turn, stretching up.
    {"2201 cycle, first step", 2201, true, {}, With(20, 2, kTurn), 2, 0, Field::kColour, {0.75f, 0.5f, 0.5f, 0.25f}},
    {"2201 turns", 2201, true, {}, With(20, 2, kTurn), 2, 0, Field::kRotation, {19, 29, 30}},
    {"2201 stretches", 2201, true, {}, With(20, 2, kTurn), 2, 0, Field::kScale, {2, 2.4f, 2}},
    {"2201 cycle, third step", 2201, true, {}, With(20, 2, kTurn), 10, 0, Field::kColour, {0.5f, 0.75f, 0.75f, 0.5f}},
    {"2201 half way", 2201, true, {}, With(20, 2, kTurn), 10, 0, Field::kRotation, {55, 65, 30}},
    {"2201 twice as tall", 2201, true, {}, With(20, 2, kTurn), 10, 0, Field::kScale, {2, 4, 2}},
    {"2201 cycle, last step", 2201, true, {}, With(20, 2, kTurn), 18, 0, Field::kColour, {0.75f, 0.25f, 0.25f, 0.25f}},
    {"2201 at the point", 2201, true, {}, With(20, 2, kTurn), 18, 0, Field::kPosition, {1, 2, 3}},
    {"2201 additive", 2201, true, {}, With(20, 2, kTurn), 18, 0, Field::kBlend, {3}},
    {"2201 depth test", 2201, true, {}, With(20, 2, kTurn), 18, 0, Field::kZTest, {1}},
    // 2202: a random base turn (z 30, y 20, x 10), fixed shape.
    {"2202 turns", 2202, true, {30, 20, 10}, With(20, 2, {90, 90, 90}), 10, 0, Field::kRotation, {55, 65, 30}},
    {"2202 shape", 2202, true, {30, 20, 10}, With(20, 2, {90, 90, 90}), 10, 0, Field::kScale, {2, 4, 2}},
    {"2202 full", 2202, true, {30, 20, 10}, With(20, 2, {90, 90, 90}), 10, 0, Field::kAlpha, {1}},
    {"2202 rises", 2202, true, {30, 20, 10}, With(20, 2, {90, 90, 90}), 2, 0, Field::kAlpha, {0.5f}},
    {"2202 falls", 2202, true, {30, 20, 10}, With(20, 2, {90, 90, 90}), 18, 0, Field::kAlpha, {0.5f}},
    {"2205 falls", 2205, true, {30, 20, 10}, Args(20, 2), 18, 0, Field::kAlpha, {0.5f}},
    {"2205 where made", 2205, true, {30, 20, 10}, Args(20, 2), 18, 0, Field::kPosition, {1, 2, 3}},
    // 2203: the front plays A, B, C, the back C, B, A.
    {"2203 front A", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 2, 0, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"2203 front rises", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 2, 0, Field::kColour, {1, 0.5f, 0, 0.4f}},
    {"2203 front turned", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 2, 0, Field::kRotation, {10, 20, 30}},
    {"2203 back C", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 2, 1, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"2203 back turned", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 2, 1, Field::kRotation, {190, 20, 30}},
    {"2203 scale", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 2, 1, Field::kScale, {2}},
    {"2203 A fading", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 6, 0, Field::kAlpha, {0.8f}},
    {"2203 B coming", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 6, 1, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"2203 B alpha", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 6, 1, Field::kAlpha, {0.2f}},
    {"2203 back B coming", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 6, 3, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"2203 B going", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 12, 0, Field::kAlpha, {0.6f}},
    {"2203 C coming", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 12, 1, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"2203 back A coming", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 12, 3, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"2203 back A alpha", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 12, 3, Field::kAlpha, {0.4f}},
    {"2203 front C last", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 16, 0, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"2203 last fades", 2203, true, {}, With(20, 2, {}, kTurn, kOrange), 16, 1, Field::kAlpha, {0.8f}},
    // 2204: turned (10 + 5, 20 + 100, 30 - 5), tinted, widening.
    {"2204 turned", 2204, true, {100, 15, 5}, With(20, 2, kTurn, {}, kOrange), 10, 0, Field::kRotation, {15, 120, 25}},
    {"2204 tinted", 2204, true, {100, 15, 5}, With(20, 2, kTurn, {}, kOrange), 10, 0, Field::kColour,
     {1, 0.5f, 0, 0.75f}},
    {"2204 widens", 2204, true, {100, 15, 5}, With(20, 2, kTurn, {}, kOrange), 10, 0, Field::kScale,
     {0.45f, 0.1f, 0.45f}},
    {"2204 fades", 2204, true, {100, 15, 5}, With(20, 2, kTurn, {}, kOrange), 16, 0, Field::kAlpha, {0.6f}},
    {"2204 at the point", 2204, true, {100, 15, 5}, With(20, 2, kTurn, {}, kOrange), 16, 0, Field::kPosition,
     {1, 2, 3}},
    // 2206 (life 40): y raised 3, turned (20, 100, 6 f), moved 2.5 along its heading.
    {"2206 turns", 2206, true, {9, 100, 50}, Args(40, 2), 10, 0, Field::kRotation, {20, 100, 60}},
    {"2206 placed", 2206, true, {9, 100, 50}, Args(40, 2), 10, 0, Field::kPosition, {0.5658808f, 5, 0.5379806f}},
    {"2206 scale", 2206, true, {9, 100, 50}, Args(40, 2), 10, 0, Field::kScale, {2, 2, 2}},
    {"2206 rises", 2206, true, {9, 100, 50}, Args(40, 2), 10, 0, Field::kAlpha, {0.5f}},
    {"2206 full", 2206, true, {9, 100, 50}, Args(40, 2), 20, 0, Field::kAlpha, {1}},
    {"2206 falls", 2206, true, {9, 100, 50}, Args(40, 2), 25, 0, Field::kAlpha, {0.75f}},
    {"2206 blend 2", 2206, true, {9, 100, 50}, Args(40, 2), 25, 0, Field::kBlend, {2}},
    {"2206 kept while long", 2206, true, {9, 100, 50}, Args(60, 2), 30, 0, Field::kAlpha, {1}},
    // 2301 (life 30, m 1): the glow where the body was, the body spinning, the shadow.
    {"2301 glow", 2301, true, {}, Args(30, 1), 5, 0, Field::kColour, {1, 1, 1, 0.5f}},
    {"2301 glow large", 2301, true, {}, Args(30, 1), 5, 0, Field::kScale, {1.5f, 1.5f, 1.5f}},
    {"2301 glow additive", 2301, true, {}, Args(30, 1), 5, 0, Field::kBlend, {3}},
    {"2301 glow pass 3", 2301, true, {}, Args(30, 1), 5, 0, Field::kPass, {3}},
    {"2301 glow where it was", 2301, true, {}, Args(30, 1), 5, 0, Field::kRotation, {0, -96, -90}},
    {"2301 body spins", 2301, true, {}, Args(30, 1), 5, 1, Field::kRotation, {0, -120, -90}},
    {"2301 body", 2301, true, {}, Args(30, 1), 5, 1, Field::kColour, {1, 1, 1, 1}},
    {"2301 body size", 2301, true, {}, Args(30, 1), 5, 1, Field::kScale, {1, 1, 1}},
    {"2301 body blend 2", 2301, true, {}, Args(30, 1), 5, 1, Field::kBlend, {2}},
    {"2301 shadow", 2301, true, {}, Args(30, 1), 5, 2, Field::kColour, {0, 0, 0, 0.8f}},
    {"2301 shadow on the ground", 2301, true, {}, Args(30, 1), 5, 2, Field::kPosition, {1, 0, 3}},
    {"2301 fading", 2301, true, {}, Args(30, 1), 15, 1, Field::kAlpha, {0.75f}},
    {"2301 short: fading from the start", 2301, true, {}, Args(15, 1), 0, 0, Field::kAlpha, {0.375f}},
    {"2301 without spin", 2301, true, {}, Args(30, 0), 5, 1, Field::kRotation, {0, 0, -90}},
    // 2302: turned, fading after a quarter.
    {"2302 turned", 2302, true, {}, With(20, 2, kTurn), 4, 0, Field::kRotation, {10, 20, 30}},
    {"2302 scale", 2302, true, {}, With(20, 2, kTurn), 4, 0, Field::kScale, {2, 2, 2}},
    {"2302 opaque", 2302, true, {}, With(20, 2, kTurn), 4, 0, Field::kAlpha, {1}},
    {"2302 fades", 2302, true, {}, With(20, 2, kTurn), 10, 0, Field::kAlpha, {0.75f}},
    // 2303: a stroke growing down from its point.
    {"2303 turned", 2303, true, {}, With(20, 2, kTurn), 0, 0, Field::kRotation, {100, 20, 30}},
    {"2303 no height", 2303, true, {}, With(20, 2, kTurn), 0, 0, Field::kExtent, {2, 0, 2, 0}},
    {"2303 grows", 2303, true, {}, With(20, 2, kTurn), 10, 0, Field::kExtent, {2, 0, 2, 5}},
    {"2303 kept", 2303, true, {}, With(20, 2, kTurn), 10, 0, Field::kAlpha, {1}},
    {"2303 falls", 2303, true, {}, With(20, 2, kTurn), 18, 0, Field::kAlpha, {0.4f}},
    // 2304: turned (90 + 40 - 30, 100, 0), raised 10 - 7.
    {"2304 turned", 2304, true, {40, 100, 10}, With(20, 2, kTurn, {}, kOrange), 2, 0, Field::kRotation, {100, 100, 0}},
    {"2304 raised", 2304, true, {40, 100, 10}, With(20, 2, kTurn, {}, kOrange), 2, 0, Field::kPosition, {1, 5, 3}},
    {"2304 back", 2304, true, {40, 100, 10}, With(20, 2, kTurn, {}, kOrange), 2, 1, Field::kRotation,
     {280, 100, 0}},
    // 2305: turned by vector2 (10 + 5, 20, 30 - 5).
    {"2305 turned", 2305, true, {15, 5}, With(20, 2, {}, kTurn, kOrange), 10, 0, Field::kRotation, {15, 20, 25}},
    {"2305 widens", 2305, true, {15, 5}, With(20, 2, {}, kTurn, kOrange), 10, 0, Field::kScale, {0.45f, 0.1f, 0.45f}},
};

// Runs every row of kFrames against a fresh add of that effect.
TEST_F(EffectSets22And23, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// Each case gives the texture offset of the named mesh at a frame. For example, 2206 has scrolled
// 4 upward by frame 10, and 2305 is already shifted by -0.25 at frame 0.
const vq3::test::ScrollCase kScrolls[] = {
    {"2204 across", 2204, {100, 15, 5}, With(20, 2, kTurn, {}, kOrange), 10, "mesh", {-0.375f, 0}},
    {"2206 up", 2206, {9, 100, 50}, Args(40, 2), 10, "mesh", {0, 4}},
    {"2305 across", 2305, {15, 5}, With(20, 2, {}, kTurn, kOrange), 0, "mesh", {-0.25f, 0}},
};

TEST_F(EffectSets22And23, TexturesRun) { CheckScrollTable(kScrolls); }

// 2204 and 2305 draw with factor 1 until SetTarget gives them a float; a
// null pointer keeps it; 2201 without a target draws with 1 too. The
// caller reaches the effect by the running key read after the add.
TEST_F(EffectSets22And23, OpacityFollowsTheCallersValue) {
  // 2201 is included to show that an effect without a target keeps its own alpha, here 0.5 from
  // its colour cycle at frame 10.
  for (int number : {2204, 2305, 2201}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, With(20, 2, kTurn, kTurn, kOrange)), S_OK);
    std::vector<vq3::test::RenderRecord> r;
    ASSERT_TRUE(DrawTo(10, &r));
    // At frame 10, 2204 and 2305 both draw with alpha 0.75 before any target is set.
    const float full = number == 2201 ? 0.5f : 0.75f;
    EXPECT_FLOAT_EQ(r[0].colour[3], full);
    float half = 0.5f;
    // The manager finds the effect through the running key that the add left behind, and the alpha
    // is then multiplied by the float the pointer points to.
    ASSERT_EQ(manager_.SetTarget(manager_.runningKey, &half), S_OK);
    EXPECT_FLOAT_EQ(DrawRecords()[0].colour[3], full * 0.5f);
    // Through the manager a null pointer returns 1, not S_OK; the effect's own SetTarget accepts
    // it. Neither call drops the earlier pointer, because the next line changes the float and the
    // alpha follows it.
    ASSERT_EQ(manager_.SetTarget(manager_.runningKey, nullptr), 1);
    ASSERT_EQ(NewestEffect()->SetTarget(nullptr), S_OK);
    half = 0.25f;
    // 0.25 here comes from writing to the same float after the null calls, so the effect reads the
    // value through the pointer at each draw rather than keeping a copy.
    EXPECT_FLOAT_EQ(DrawRecords()[0].colour[3], full * 0.25f);
  }
  // The others do not take a target.
  UseFlags(0xFFFF);
  // 2202 takes a random base turn, so a single scripted draw of 0 is supplied for it.
  vq3::test::ScriptedRand rand({0});
  ASSERT_EQ(Add(2202, With(20, 2, kTurn)), S_OK);
  std::vector<vq3::test::RenderRecord> r;
  ASSERT_TRUE(DrawTo(10, &r));
  float none = 0.0f;
  // SetTarget reports S_OK for 2202, yet a factor of 0 leaves its alpha at 1, because 2202 does
  // not apply the target.
  ASSERT_EQ(manager_.SetTarget(manager_.runningKey, &none), S_OK);
  EXPECT_FLOAT_EQ(DrawRecords()[0].colour[3], 1.0f);
}

// Every effect in both sets is expected to take the running key plus the Add argument: 100 + 25 =
// 125.
TEST_F(EffectSets22And23, KeysAreRunning) {
  for (int number : {2201, 2202, 2203, 2204, 2205, 2206, 2301, 2302, 2303, 2304, 2305}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    manager_.runningKey = 100;
    // The add call fills vector, vector2 and the colour at once, so each number finds the inputs
    // it reads.
    ASSERT_EQ(Add(number, With(30, 2, kTurn, kTurn, kOrange), 25), S_OK);
    EXPECT_EQ(NewestEffect()->key, 125);
  }
}

}  // namespace
