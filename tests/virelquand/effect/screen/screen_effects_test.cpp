// The screen effects 200 and 500 to 510: the colour quads and their
// envelopes, the letterbox bars, the flash streak and the cut-in, read render
// by render at the frames where their windows open and close.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/screen/effect_screen.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Fixture with no members of its own: every test goes through the EffectTest helpers (Add,
// RunCase, DrawRecords and the check tables) on its manager_.
class ScreenEffects : public vq3::test::EffectTest {};

// Builds the add for the colour quads and the bars. param1 is the duration, and an empty colour is
// passed as none, so each quad falls back on its own default (opaque black for 502 and 508).
AddCall Quad(int duration, std::vector<float> colour = {}) {
  AddCall a;
  a.param1 = duration;
  a.colour = std::move(colour);
  return a;
}
// Builds the add for the streak 200. The three draws jitter the position. The vector is read as a
// turn with 90 taken off its y, so {10, 40, 20} draws at y = -50.
AddCall Streak(std::vector<float> colour) {
  AddCall a;
  a.position = {10, 20, 30};
  a.vector = {10, 40, 20};
  a.colour = std::move(colour);
  return a;
}
// Builds the add for the cut-in 510. param1 numbers the picture file, and side chooses both the
// edge it enters from and the prefix of its file name.
AddCall CutIn(int picture, int side) {
  AddCall a;
  a.param1 = picture;
  a.side = side;
  return a;
}

// Tint shared by 503 to 507. Their envelope x scales its alpha of 0.8, so x = 0.5 reads as 0.4.
const std::vector<float> kTint = {0.5f, 0.4f, 0.2f, 0.8f};
// 200's draws: x, y and z offsets (rand(100) - 50), then s = rand(50) / 100.
const std::vector<int> kStreakDraws = {60, 30, 80, 25};
// Streak colour: red, green and blue are each raised by s (0.25 with kStreakDraws), so 0.5 becomes
// 0.75, and the result is clamped to 1 (0.9 reads as 1).
const std::vector<float> kStreakColour = {0.5f, 0.6f, 0.7f, 0.5f};

// Each row gives the frame at which the renders are read and the parts drawn there, in order. 200
// draws a streak and its mirror, 508 a top and a bottom bar, and the cut-in is still a single
// picture at frame 30 while it holds.
const SequenceCase kSequences[] = {
    {"Quad", 500, true, {0}, Quad(0), 19, "quad"},
    {"Bars", 508, true, {0}, Quad(120), 30, "quad quad"},
    {"Streak and its mirror", 200, true, {0}, Streak({}), 0, "flash flash"},
    {"Cut-in", 510, true, {0}, CutIn(3, 0), 0, "picture"},
    {"Cut-in holds", 510, true, {0}, CutIn(3, 0), 30, "picture"},
};

TEST_F(ScreenEffects, FramesRenderTheirWindowsParts) { CheckSequenceTable(kSequences); }

// After the add come the frame and the render read (0 the first part, 1 the second, such as 508's
// bottom bar or 200's mirror). For 503 at L = 40, x is 5 / 10 at frame 5 and (40 - 39) / 10 at
// frame 39, giving alpha 0.4 and 0.08. At L = 20 the fall (20 - 11) / 10 = 0.9 already applies at
// frame 11. 508 at frame 30 is half grown, 75 high, so the bars centre at 37.5 and 600 - 37.5.
const FrameCase kFrames[] = {
    // The quads cover the screen.
    {"500 black at 0.7", 500, true, {0}, Quad(0), 0, 0, Field::kColour, {0, 0, 0, 0.7f}},
    {"500 size", 500, true, {0}, Quad(0), 0, 0, Field::kSize, {800, 600}},
    {"500 centred", 500, true, {0}, Quad(0), 0, 0, Field::kPosition, {400, 300, 0}},
    {"500 blends alpha", 500, true, {0}, Quad(0), 0, 0, Field::kBlend, {2}},
    {"500 unchanged", 500, true, {0}, Quad(0), 19, 0, Field::kColour, {0, 0, 0, 0.7f}},
    {"501 black at 0.85", 501, true, {0}, Quad(3), 44, 0, Field::kColour, {0, 0, 0, 0.85f}},
    {"502 the caller's colour", 502, true, {0}, Quad(10, {1, 0, 0, 0.5f}), 9, 0, Field::kColour, {1, 0, 0, 0.5f}},
    {"502 opaque black for none", 502, true, {0}, Quad(10), 0, 0, Field::kColour, {0, 0, 0, 1}},
    // 503, 507: alpha x times the colour's; x rises over 10 frames and falls over the last 10.
    {"503 starts clear", 503, true, {0}, Quad(40, kTint), 0, 0, Field::kColour, {0.5f, 0.4f, 0.2f, 0}},
    {"503 rising", 503, true, {0}, Quad(40, kTint), 5, 0, Field::kAlpha, {0.4f}},
    {"503 full", 503, true, {0}, Quad(40, kTint), 10, 0, Field::kAlpha, {0.8f}},
    {"503 held", 503, true, {0}, Quad(40, kTint), 29, 0, Field::kAlpha, {0.8f}},
    {"503 falls from L - 10", 503, true, {0}, Quad(40, kTint), 30, 0, Field::kAlpha, {0.8f}},
    {"503 falling", 503, true, {0}, Quad(40, kTint), 39, 0, Field::kAlpha, {0.08f}},
    {"503 short: falls at once", 503, true, {0}, Quad(20, kTint), 11, 0, Field::kAlpha, {0.72f}},
    {"503 short: full at 10", 503, true, {0}, Quad(20, kTint), 10, 0, Field::kAlpha, {0.8f}},
    {"507 additive", 507, true, {0}, Quad(40, kTint), 5, 0, Field::kBlend, {3}},
    {"507 alpha", 507, true, {0}, Quad(40, kTint), 5, 0, Field::kColour, {0.5f, 0.4f, 0.2f, 0.4f}},
    // 505, 506: the colour times x, the alpha times 1 - x.
    {"505 rising", 505, true, {0}, Quad(40, kTint), 5, 0, Field::kColour, {0.25f, 0.2f, 0.1f, 0.4f}},
    {"505 full", 505, true, {0}, Quad(40, kTint), 15, 0, Field::kColour, {0.5f, 0.4f, 0.2f, 0}},
    {"505 falling", 505, true, {0}, Quad(40, kTint), 35, 0, Field::kColour, {0.25f, 0.2f, 0.1f, 0.4f}},
    {"505 blend 4", 505, true, {0}, Quad(40, kTint), 5, 0, Field::kBlend, {4}},
    {"506 blend 5", 506, true, {0}, Quad(40, kTint), 5, 0, Field::kBlend, {5}},
    {"506 colour", 506, true, {0}, Quad(40, kTint), 35, 0, Field::kColour, {0.25f, 0.2f, 0.1f, 0.4f}},
    // 508: bars growing over 60 frames to a quarter of the screen each.
    {"508 no bars at 0", 508, true, {0}, Quad(120, {1, 1, 1, 1}), 0, 0, Field::kSize, {800, 0}},
    {"508 top bar", 508, true, {0}, Quad(120, {1, 1, 1, 1}), 30, 0, Field::kPosition, {400, 37.5f, 0}},
    {"508 bottom bar", 508, true, {0}, Quad(120, {1, 1, 1, 1}), 30, 1, Field::kPosition, {400, 562.5f, 0}},
    {"508 an eighth high", 508, true, {0}, Quad(120, {1, 1, 1, 1}), 30, 1, Field::kSize, {800, 75}},
    {"508 a quarter high", 508, true, {0}, Quad(120, {1, 1, 1, 1}), 60, 0, Field::kSize, {800, 150}},
    {"508 stays", 508, true, {0}, Quad(120, {1, 1, 1, 1}), 100, 1, Field::kPosition, {400, 525, 0}},
    {"508 darkens", 508, true, {0}, Quad(120, {1, 1, 1, 1}), 100, 1, Field::kBlend, {1}},
    {"508 black for none", 508, true, {0}, Quad(120), 0, 0, Field::kColour, {0, 0, 0, 1}},
    // 200: jittered by (10, -20, 30), turned (10, 40 - 90, 20), s = 0.25.
    {"200 jittered", 200, true, kStreakDraws, Streak(kStreakColour), 0, 0, Field::kPosition, {20, 0, 60}},
    {"200 turned", 200, true, kStreakDraws, Streak(kStreakColour), 0, 0, Field::kRotation, {10, -50, 20}},
    {"200 mirrored", 200, true, kStreakDraws, Streak(kStreakColour), 0, 1, Field::kRotation, {190, -50, -20}},
    {"200 turned again next frame", 200, true, kStreakDraws, Streak(kStreakColour), 1, 0, Field::kRotation, {10, -50, 20}},
    {"200 colour raised", 200, true, kStreakDraws, Streak(kStreakColour), 0, 0, Field::kColour, {0.75f, 0.85f, 0.95f, 0}},
    {"200 clamped", 200, true, kStreakDraws, Streak({0.9f, 0.2f, 0.3f, 1}), 20, 0, Field::kColour, {1, 0.45f, 0.55f, 0.972973f}},
    {"200 white for none", 200, true, kStreakDraws, Streak({}), 20, 0, Field::kColour, {1, 1, 1, 0.972973f}},
    {"200 top quarter", 200, true, kStreakDraws, Streak(kStreakColour), 0, 0, Field::kUv, {0, 0, 1, 0.25f}},
    {"200 a line at the left end", 200, true, kStreakDraws, Streak(kStreakColour), 0, 0, Field::kExtent, {312.5f, 6.25f, -312.5f, 6.25f}},
    {"200 rises", 200, true, kStreakDraws, Streak(kStreakColour), 9, 0, Field::kAlpha, {0.7297297f}},
    {"200 kept", 200, true, kStreakDraws, Streak(kStreakColour), 20, 0, Field::kAlpha, {0.7297297f}},
    {"200 falls", 200, true, kStreakDraws, Streak(kStreakColour), 36, 1, Field::kAlpha, {0.0810811f}},
    {"200 runs", 200, true, kStreakDraws, Streak(kStreakColour), 18, 0, Field::kExtent, {160.47297f, 6.25f, 143.58108f, 6.25f}},
    {"200 past the middle", 200, true, kStreakDraws, Streak(kStreakColour), 19, 0, Field::kExtent, {143.58108f, 6.25f, 160.47297f, 6.25f}},
    {"200 additive", 200, true, kStreakDraws, Streak(kStreakColour), 0, 0, Field::kBlend, {3}},
    // 510: 512 x 512 at 1.2, sliding in, holding, drifting out.
    {"510 from the right", 510, true, {0}, CutIn(3, 0), 0, 0, Field::kPosition, {1000, 300, 0}},
    {"510 from the left", 510, true, {0}, CutIn(3, 1), 0, 0, Field::kPosition, {-200, 300, 0}},
    {"510 size", 510, true, {0}, CutIn(3, 0), 0, 0, Field::kSize, {512, 512}},
    {"510 scale", 510, true, {0}, CutIn(3, 0), 0, 0, Field::kScale, {1.2f}},
    {"510 unseen at first", 510, true, {0}, CutIn(3, 0), 0, 0, Field::kAlpha, {0}},
    {"510 sliding", 510, true, {0}, CutIn(3, 0), 5, 0, Field::kPosition, {781.25f, 300, 0}},
    {"510 sliding left side", 510, true, {0}, CutIn(3, 1), 5, 0, Field::kPosition, {18.75f, 300, 0}},
    {"510 fading in", 510, true, {0}, CutIn(3, 0), 9, 0, Field::kAlpha, {0.9f}},
    {"510 in", 510, true, {0}, CutIn(3, 0), 10, 0, Field::kAlpha, {1}},
    {"510 arrived", 510, true, {0}, CutIn(3, 0), 20, 0, Field::kPosition, {500, 300, 0}},
    {"510 arrived left side", 510, true, {0}, CutIn(3, 1), 20, 0, Field::kPosition, {300, 300, 0}},
    {"510 holds", 510, true, {0}, CutIn(3, 0), 35, 0, Field::kPosition, {500, 300, 0}},
    {"510 drifts", 510, true, {0}, CutIn(3, 0), 36, 0, Field::kPosition, {487, 306.4f, 0}},
    {"510 drifts left side", 510, true, {0}, CutIn(3, 1), 36, 0, Field::kPosition, {313, 306.4f, 0}},
    {"510 fades", 510, true, {0}, CutIn(3, 0), 36, 0, Field::kAlpha, {0.95f}},
    {"510 grows", 510, true, {0}, CutIn(3, 1), 54, 0, Field::kScale, {2.15f}},
    {"510 last", 510, true, {0}, CutIn(3, 1), 54, 0, Field::kPosition, {547, 421.6f, 0}},
};

// The 200 rows use kStreakDraws: 60 - 50, 30 - 50 and 80 - 50 give (10, -20, 30), which added to
// {10, 20, 30} makes (20, 0, 60). The mirror adds 180 to x and negates z. The 510 slide eases out:
// at frame 5 of 20 it has covered 1 - 0.75^2 = 0.4375 of its 500, so 1000 - 218.75 = 781.25, and
// from the left -200 + 218.75 = 18.75.
TEST_F(ScreenEffects, RendersCarryTheirValues) { CheckFrameTable(kFrames); }

// Reads the lifetime and key of each effect right after an add with key 5. The quads keep key 0
// whatever key is given. 500 with no duration lives 20 frames, 501 always lives 45 and the cut-in
// 55; the others live their param1.
TEST_F(ScreenEffects, LifetimesAndKeys) {
  struct Life {
    int number;
    AddCall add;
    int life;
    int key;
  };
  for (const Life& c : {Life{500, Quad(0), 20, 0}, Life{500, Quad(5), 5, 0}, Life{501, Quad(5), 45, 0},
                        Life{502, Quad(7), 7, 0}, Life{503, Quad(8), 8, 0}, Life{505, Quad(9), 9, 0},
                        Life{506, Quad(11), 11, 0}, Life{507, Quad(12), 12, 0}, Life{508, Quad(120), 120, 0},
                        Life{510, CutIn(3, 0), 55, 0}}) {
    SCOPED_TRACE(c.number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(c.number, c.add, 5), S_OK);
    EXPECT_EQ(NewestEffect()->lifetime, c.life);
    EXPECT_EQ(NewestEffect()->key, c.key);
  }
  // 200 lives (1 + s) x 30 frames with the running key.
  UseFlags(0xFFFF);
  // The scripted draws make s = 25 / 100, so the lifetime is (1 + 0.25) x 30 = 37.5, kept as 37.
  // The streak scale reads 6.25, the same value the extent rows show.
  vq3::test::ScriptedRand rand(kStreakDraws);
  ASSERT_EQ(Add(200, Streak({}), 5), S_OK);
  EXPECT_EQ(NewestEffect()->lifetime, 37);
  EXPECT_EQ(NewestEffect()->key, 5);
  // The scale is read off the concrete class, so the cast also checks that 200 is made as
  // CEffect0200.
  auto* streak = dynamic_cast<CEffect0200*>(NewestEffect());
  ASSERT_NE(streak, nullptr);
  EXPECT_FLOAT_EQ(streak->StreakScale(), 6.25f);
}

// A duration of 0 or less ends the quad at its first step.
TEST_F(ScreenEffects, ADurationOfNoFramesEndsAtTheFirstStep) {
  // A zero and a negative duration must each end after exactly one update. Drawing first checks
  // that the frame before that step still draws with S_OK.
  for (int duration : {0, -3}) {
    for (int number : {502, 503, 505, 508}) {
      UseFlags(0xFFFF);
      ASSERT_EQ(Add(number, Quad(duration)), S_OK);
      DrawRecords();
      EXPECT_EQ(lastDraw_, S_OK);
      ASSERT_EQ(manager_.Update(), S_OK);
      EXPECT_EQ(manager_.GetHead(), nullptr) << number;
    }
  }
}

// The cut-in's picture is named by side and number: side 0 enters from the
// right with "1<nn>", any other side from the left with "0<nn>".
TEST_F(ScreenEffects, TheCutInPictureIsNamedBySideAndNumber) {
  struct Name {
    int picture, side;
    const char* file;
  };
  // Side 0 gives the prefix 1, and sides 1 and 2 give the prefix 0. Picture 0 is written as 00, so
  // the number is kept to two digits.
  for (const Name& n : {Name{3, 0, "obj/tex_cutin103.bmt"}, Name{3, 1, "obj/tex_cutin003.bmt"},
                        Name{0, 2, "obj/tex_cutin000.bmt"}, Name{0, 0, "obj/tex_cutin100.bmt"}}) {
    SCOPED_TRACE(n.file);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(510, CutIn(n.picture, n.side)), S_OK);
    // The cut-in draws a single picture, and the texture bound for it must be the one its part
    // names.
    const std::vector<vq3::test::RenderRecord> records = DrawRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].boundTexture, records[0].partTexture);
    char name[CManageTexture::kNameLength] = {};
    ASSERT_EQ(environment_.GetTextureManager()->GetTextureName(name, records[0].boundTexture), S_OK);
    EXPECT_STREQ(name, n.file);
  }
  // A picture that is not there fails the add with the manager's line.
  UseFlags(0xFFFF);
  vq3::test::LogCapture log;
  // Picture 7 has no file, so creation fails: Add returns E_FAIL and the manager logs its
  // creation-failure line for ID 510.
  EXPECT_EQ(Add(510, CutIn(7, 0)), E_FAIL);
  EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 510）\n", 1));
}

// The quads bind no texture, the streak and the cut-in their own; the depth
// test and write are off for all.
TEST_F(ScreenEffects, StatesOfEveryRender) {
  for (int number : {500, 501, 502, 503, 505, 506, 507, 508, 200, 510}) {
    SCOPED_TRACE(number);
    std::vector<vq3::test::RenderRecord> records;
    // Every number runs to frame 3 with one scripted draw of 7. 200 and 510 need their own adds,
    // and the quads get a 30-frame duration so none has ended by then.
    RunCase(number, true, {7}, number == 200 ? Streak({}) : (number == 510 ? CutIn(3, 0) : Quad(30)), 3, &records);
    ASSERT_FALSE(records.empty());
    for (const auto& r : records) {
      EXPECT_EQ(r.boundTexture, r.partTexture);
      // Only the streak and the cut-in bind a texture; a quad's part texture is 0.
      EXPECT_EQ(r.partTexture != 0, number == 200 || number == 510);
      EXPECT_EQ(r.zWrite, 0);
      EXPECT_EQ(r.zTest, 0);
    }
  }
}

// 200 needs its position and rotation: without them it is logged and drawn
// at the origin.
TEST_F(ScreenEffects, TheStreakWithoutItsVectorsIsLogged) {
  UseFlags(0xFFFF);
  vq3::test::LogCapture log;
  // Draws of 50 give no jitter and s = 0, so only the missing vectors decide where it stands: at
  // the origin, turned to y = -90 because the turn still takes off 90.
  vq3::test::ScriptedRand rand({50, 50, 50, 0});
  // An empty AddCall gives no position and no vector. The add still succeeds and logs the
  // missing-vector text.
  ASSERT_EQ(Add(200, AddCall{}), S_OK);
  EXPECT_TRUE(log.Has(vq3::kEffectMissingVectorText, 0));
  const std::vector<vq3::test::RenderRecord> records = DrawRecords();
  // Both the streak and its mirror are still drawn without the vectors.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].position, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(records[0].rotation, (std::vector<float>{0, -90, 0}));
}

}  // namespace
