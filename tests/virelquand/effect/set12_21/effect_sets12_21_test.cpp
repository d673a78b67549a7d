// Character effect sets 12 (1201, 1202) and 21 (2101 to 2107): render by
// render at the frames where their fades, pulses and flashes open and
// close; the flash's picture by number; the random lives and turns; the
// running textures; the keys.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/mesh_reads.h"
#include "virelquand/effect/set12/effect_set12.h"
#include "virelquand/effect/set21/effect_set21.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Adds nothing to MeshReadTest. These two sets are tested with its helpers under their own name.
class EffectSets12And21 : public vq3::test::MeshReadTest {};

// Leaving vector2 or colour empty means the call carries none. 2103 then turns about y alone, and
// 2105 turns by its vector instead of by vector2.
AddCall With(int life, int size, std::vector<float> vector, std::vector<float> vector2 = {},
             std::vector<float> colour = {}) {
  AddCall a = Args(life, size);
  a.vector = std::move(vector);
  a.vector2 = std::move(vector2);
  a.colour = std::move(colour);
  return a;
}

// 2102 starts a pulse at frames 0, 6 and 12 and draws each for 13 frames. So frame 12 shows three
// pulses, 13 loses the first, 24 is the last frame of the pulse from 12, and 25 leaves the ring
// alone.
const SequenceCase kSequences[] = {
    {"1201", 1201, true, {}, Args(25, 0), 0, "flash"},
    {"1202", 1202, true, {}, Args(20, 2), 0, "mark#"},
    {"2101", 2101, true, {}, With(20, 2, {10, 20, 30}), 0, "mesh#"},
    {"2102 ring and first pulse", 2102, true, {}, Args(30, 10), 0, "ring pulse#"},
    {"2102 two pulses", 2102, true, {}, Args(30, 10), 6, "ring pulse# pulse#"},
    {"2102 three pulses", 2102, true, {}, Args(30, 10), 12, "ring pulse# pulse# pulse#"},
    {"2102 first pulse gone", 2102, true, {}, Args(30, 10), 13, "ring pulse# pulse#"},
    {"2102 last pulse's last frame", 2102, true, {}, Args(30, 10), 24, "ring pulse#"},
    {"2102 pulses over", 2102, true, {}, Args(30, 10), 25, "ring"},
    {"2103", 2103, true, {25}, Args(20, 2), 0, "flame#"},
    {"2104", 2104, true, {}, With(20, 2, {}, {10, 20, 30}, {0.5f, 0.25f, 1, 0.8f}), 0, "flash#"},
    {"2105", 2105, true, {10}, With(20, 2, {1, 2, 3}, {4, 5, 6}), 0, "smoke#"},
    {"2106 both sides", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 0, "blade blade"},
    {"2107", 2107, true, {100, 15, 5}, With(20, 2, {10, 20, 30}), 0, "flame#"},
};

// Only 2102's rows sit on window edges. The others read frame 0, where each draws its single part
// or, for 2106, its two blades.
TEST_F(EffectSets12And21, FramesRenderTheirParts) { CheckSequenceTable(kSequences); }

// 1201 sits at the screen point (400, 300) and is 160 square. 2101 fades over its last ten frames:
// frame 15 gives (20 - 15) / 10 = 0.5. 2102's ring reads 0.4 at frames 6 and 24, six frames from
// each end of its 30. Its pulse at index 1 is at age 6, the middle of its 13 frames. Draw 25 makes
// 2103's life and size 100%. 2104 turns 360 x 10 / 20 = 180 by frame 10. 2106's thickness is (4 x
// 0.05 + 0.75) x 2 = 1.9, and its back blade is turned 180 further (40 to 220).
const FrameCase kFrames[] = {
    // 1201 (20 frames) at the screen's centre.
    {"1201 centre", 1201, true, {}, Args(25, 0), 0, 0, Field::kPosition, {400, 300, 0}},
    {"1201 size", 1201, true, {}, Args(25, 0), 0, 0, Field::kSize, {160, 160}},
    {"1201 colour", 1201, true, {}, Args(25, 0), 0, 0, Field::kColour, {1, 1, 1, 0.75f}},
    {"1201 starts large", 1201, true, {}, Args(25, 0), 0, 0, Field::kScale, {4.8f}},
    {"1201 angle", 1201, true, {}, Args(25, 0), 0, 0, Field::kAngle, {20}},
    {"1201 kept at half", 1201, true, {}, Args(25, 0), 10, 0, Field::kAlpha, {0.75f}},
    {"1201 shrinks", 1201, true, {}, Args(25, 0), 10, 0, Field::kScale, {2.8f}},
    {"1201 turns", 1201, true, {}, Args(25, 0), 10, 0, Field::kAngle, {-2.5f}},
    {"1201 fades", 1201, true, {}, Args(25, 0), 15, 0, Field::kAlpha, {0.1875f}},
    {"1201 additive", 1201, true, {}, Args(25, 0), 15, 0, Field::kBlend, {3}},
    {"1201 without the depth test", 1201, true, {}, Args(25, 0), 15, 0, Field::kZTest, {0}},
    // 1202: red, flat, scale m.
    {"1202 red", 1202, true, {}, Args(20, 2), 0, 0, Field::kColour, {1, 0, 0, 1}},
    {"1202 flat", 1202, true, {}, Args(20, 2), 0, 0, Field::kRotation, {90, 0, 0}},
    {"1202 scale", 1202, true, {}, Args(20, 2), 0, 0, Field::kScale, {2}},
    {"1202 fades", 1202, true, {}, Args(20, 2), 15, 0, Field::kAlpha, {0.5f}},
    {"1202 blend 2", 1202, true, {}, Args(20, 2), 15, 0, Field::kBlend, {2}},
    // 2101: the solid mesh on its point, fading over its last ten frames.
    {"2101 turned", 2101, true, {}, With(20, 2, {10, 20, 30}), 0, 0, Field::kRotation, {10, 20, 30}},
    {"2101 writes depth", 2101, true, {}, With(20, 2, {10, 20, 30}), 0, 0, Field::kZWrite, {1}},
    {"2101 pass 2", 2101, true, {}, With(20, 2, {10, 20, 30}), 0, 0, Field::kPass, {2}},
    {"2101 at the point", 2101, true, {}, With(20, 2, {10, 20, 30}), 0, 0, Field::kPosition, {1, 2, 3}},
    {"2101 fades", 2101, true, {}, With(20, 2, {10, 20, 30}), 15, 0, Field::kAlpha, {0.5f}},
    // 2102 (life 30, m 10): the ring on the ground, pulses from under it.
    {"2102 ring on the ground", 2102, true, {}, Args(30, 10), 6, 0, Field::kPosition, {1, 0, 3}},
    {"2102 ring flat", 2102, true, {}, Args(30, 10), 6, 0, Field::kRotation, {90, 0, 0}},
    {"2102 ring scale", 2102, true, {}, Args(30, 10), 6, 0, Field::kScale, {25}},
    {"2102 ring rises", 2102, true, {}, Args(30, 10), 6, 0, Field::kAlpha, {0.4f}},
    {"2102 ring falls", 2102, true, {}, Args(30, 10), 24, 0, Field::kAlpha, {0.4f}},
    {"2102 pulse under the ground", 2102, true, {}, Args(30, 10), 6, 1, Field::kPosition, {1, -3, 3}},
    {"2102 pulse at its middle", 2102, true, {}, Args(30, 10), 6, 1, Field::kAlpha, {1}},
    {"2102 pulse shape", 2102, true, {}, Args(30, 10), 6, 1, Field::kScale, {1.5f, 6, 1.5f}},
    {"2102 pulse turns", 2102, true, {}, Args(30, 10), 6, 1, Field::kRotation, {0, -15, 0}},
    {"2102 next pulse starts", 2102, true, {}, Args(30, 10), 6, 2, Field::kScale, {2, 3, 2}},
    {"2102 pulse pass 3", 2102, true, {}, Args(30, 10), 6, 2, Field::kPass, {3}},
    // 2103: life 20 x 100%, size 2 x 100%; no z in vector2: turns about y.
    {"2103 orange", 2103, true, {25}, Args(20, 2), 2, 0, Field::kColour, {1, 0.5f, 0.2f, 0.4f}},
    {"2103 kept", 2103, true, {25}, Args(20, 2), 10, 0, Field::kAlpha, {0.8f}},
    {"2103 stretches", 2103, true, {25}, Args(20, 2), 10, 0, Field::kScale, {2.5f, 4, 2.5f}},
    {"2103 turns about y", 2103, true, {25}, Args(20, 2), 10, 0, Field::kRotation, {0, 67.5f, 0}},
    {"2103 turned by vector2", 2103, true, {25}, With(20, 2, {}, {5, 20, 30}), 10, 0, Field::kRotation,
     {67.5f, 110, 30}},
    {"2103 falls", 2103, true, {25}, Args(20, 2), 18, 0, Field::kAlpha, {0.4f}},
    {"2103 pass 3", 2103, true, {25}, Args(20, 2), 18, 0, Field::kPass, {3}},
    // 2104: the colour flash lying as vector2 turns it, turning 360 t.
    {"2104 turned", 2104, true, {}, With(20, 2, {}, {10, 20, 30}, {0.5f, 0.25f, 1, 0.8f}), 10, 0, Field::kRotation,
     {10, 20, 30}},
    {"2104 its colour", 2104, true, {}, With(20, 2, {}, {10, 20, 30}, {0.5f, 0.25f, 1, 0.8f}), 10, 0, Field::kColour,
     {0.5f, 0.25f, 1, 0.8f}},
    {"2104 turns", 2104, true, {}, With(20, 2, {}, {10, 20, 30}, {0.5f, 0.25f, 1, 0.8f}), 10, 0, Field::kAngle,
     {180}},
    {"2104 with the depth test", 2104, true, {}, With(20, 2, {}, {10, 20, 30}, {0.5f, 0.25f, 1, 0.8f}), 10, 0,
     Field::kZTest, {1}},
    // 2105: size (10 + 100) x 2 / 1000, turned by vector2 over the vector.
    {"2105 by vector2", 2105, true, {10}, With(20, 2, {1, 2, 3}, {4, 5, 6}), 1, 0, Field::kRotation, {4, 5, 6}},
    {"2105 by the vector", 2105, true, {10}, With(20, 2, {1, 2, 3}), 1, 0, Field::kRotation, {1, 2, 3}},
    {"2105 rises", 2105, true, {10}, With(20, 2, {1, 2, 3}, {4, 5, 6}), 1, 0, Field::kAlpha, {0.3f}},
    {"2105 stretched along z", 2105, true, {10}, With(20, 2, {1, 2, 3}, {4, 5, 6}), 1, 0, Field::kScale,
     {0.2255f, 0.2255f, 0.902f}},
    {"2105 kept", 2105, true, {10}, With(20, 2, {1, 2, 3}, {4, 5, 6}), 10, 0, Field::kAlpha, {0.6f}},
    {"2105 falls", 2105, true, {10}, With(20, 2, {1, 2, 3}, {4, 5, 6}), 16, 0, Field::kAlpha, {0.3f}},
    // 2106: R = (40 from vector2, 20 + 90, 30), thickness (4 x 0.05 + 0.75) x m.
    {"2106 front", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 2, 0, Field::kRotation, {40, 110, 30}},
    {"2106 front angle", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 2, 0, Field::kAngle, {40}},
    {"2106 back", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 2, 1, Field::kRotation, {220, 110, 30}},
    {"2106 back angle", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 2, 1, Field::kAngle, {-40}},
    {"2106 blade", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 2, 0, Field::kExtent, {0, 1.9f, 10, 1.9f}},
    {"2106 colour", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 2, 0, Field::kColour,
     {1, 0.5f, 0.15f, 0.5f}},
    {"2106 cell", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 2, 0, Field::kUv, {0, 0, 1, 0.5f}},
    {"2106 falls", 2106, true, {4}, With(20, 2, {10, 20, 30}, {40, 0, 0}), 16, 0, Field::kAlpha, {0.8f}},
    // 2107: turned (10 + 5, 20 + 100, 30 - 5), growing from no height.
    {"2107 turned", 2107, true, {100, 15, 5}, With(20, 2, {10, 20, 30}), 0, 0, Field::kRotation, {15, 120, 25}},
    {"2107 no height at first", 2107, true, {100, 15, 5}, With(20, 2, {10, 20, 30}), 0, 0, Field::kScale,
     {0.2f, 0, 0.2f}},
    {"2107 grows", 2107, true, {100, 15, 5}, With(20, 2, {10, 20, 30}), 10, 0, Field::kScale, {0.45f, 0.1f, 0.45f}},
    {"2107 opaque", 2107, true, {100, 15, 5}, With(20, 2, {10, 20, 30}), 10, 0, Field::kColour, {1, 1, 1, 1}},
    {"2107 falls", 2107, true, {100, 15, 5}, With(20, 2, {10, 20, 30}), 16, 0, Field::kAlpha, {0.8f}},
};

// 2103's rows hold only for draw 25. Other draws scale both life and size, as the life test below
// shows.
TEST_F(EffectSets12And21, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// Each row reads the named part's texture offset at frame 10: 2105's smoke has moved 0.25 along v,
// and 2107's flame -0.375 along u.
const vq3::test::ScrollCase kScrolls[] = {
    {"2105 up as it fades", 2105, {10}, With(20, 2, {1, 2, 3}, {4, 5, 6}), 10, "smoke", {0, 0.25f}},
    {"2107 across", 2107, {100, 15, 5}, With(20, 2, {10, 20, 30}), 10, "flame", {-0.375f, 0}},
};

TEST_F(EffectSets12And21, TexturesRun) { CheckScrollTable(kScrolls); }

// The flash shows the picture its caller names by number.
TEST_F(EffectSets12And21, TheFlashPicksItsPictureByNumber) {
  // For each of 25, 3 and 27, the bound picture is read back through the texture manager by the
  // effect's index and must equal the name PictureName gives for that number.
  for (int n : {25, 3, 27}) {
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(1201, Args(n, 0)), S_OK);
    char name[CManageTexture::kNameLength] = {};
    ASSERT_EQ(environment_.GetTextureManager()->GetTextureName(name, NewestEffect()->textureIndex), S_OK);
    EXPECT_EQ(std::string(name), CEffect1201::PictureName(n));
  }
  EXPECT_EQ(CEffect1201::PictureName(7), "obj/tex_eff007.bmt");
  // A number with no picture fails the add with the manager's line.
  vq3::test::LogCapture log;
  // A number with no picture makes the add return E_FAIL, and the logged line names the effect
  // number.
  EXPECT_EQ(Add(1201, Args(-1, 0)), E_FAIL);
  EXPECT_TRUE(log.Contains("（ID = 1201）"));
}

// 2103's life is n x (75 to 124)%, truncated; a small n can give 0, which
// ends it at its first step.
TEST_F(EffectSets12And21, TheFlamesLifeIsRandom) {
  // Each pair is a scripted draw and the life it gives for n = 20. Draw d scales the life by (d +
  // 75)%, so 0 gives 15, 49 gives 24.8 truncated to 24, and 25 gives 20.
  const std::vector<std::pair<std::vector<int>, int>> cases = {{{0}, 15}, {{49}, 24}, {{25}, 20}};
  for (const auto& [draws, life] : cases) {
    UseFlags(0xFFFF);
    vq3::test::ScriptedRand rand(draws);
    ASSERT_EQ(Add(2103, Args(20, 4)), S_OK);
    EXPECT_EQ(NewestEffect()->lifetime, life);
    // The same draw scales the size as 4 x (d + 75) x 0.01, so draw 49 gives 4.96.
    EXPECT_FLOAT_EQ(dynamic_cast<CEffect2103*>(NewestEffect())->Size(),
                    4.0f * static_cast<float>(draws[0] + 75) * 0.01f);
  }
  UseFlags(0xFFFF);
  vq3::test::ScriptedRand rand({0});
  // n = 1 gives 1 x 75% = 0.75, truncated to 0 frames. A single Update then removes the effect and
  // leaves the list empty.
  ASSERT_EQ(Add(2103, Args(1, 4)), S_OK);
  EXPECT_EQ(NewestEffect()->lifetime, 0);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

TEST_F(EffectSets12And21, KeysAreRunning) {
  // None of these numbers keeps the key it is given. Each adds 25 to the running key of 100.
  for (int number : {1201, 1202, 2101, 2102, 2103, 2104, 2105, 2106, 2107}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    manager_.runningKey = 100;
    ASSERT_EQ(Add(number, With(30, 2, {1, 2, 3}, {4, 5, 6}), 25), S_OK);
    EXPECT_EQ(NewestEffect()->key, 125);
  }
}

}  // namespace
