// Character effect set 18 (1801 to 1816 but the swing trail, which the
// ribbon tests read): render by render at the frames where the fades,
// flashes and growths open and close; the slash arcs lengthened and resized
// by their attack's key; the followed points; the keys.
#include <gtest/gtest.h>

#include <bit>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/mesh_reads.h"
#include "virelquand/effect/set18/effect_set18.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Adds nothing of its own: every case below runs on the table checkers, Add and the draw helpers
// inherited from MeshReadTest.
class EffectSet18 : public vq3::test::MeshReadTest {};

// The colour flash turned by vector2 (10, 20, 30) in the colour (0.5, 0.25, 1, 0.8).
AddCall Flash(int life, int size) {
  AddCall a = Args(life, size);
  // 1804 lies at this turn plus a quarter turn on x, (10 + 90, 20, 30) = (100, 20, 30). 1810
  // leaves it out and stays at (90, 0, 0), and so does 1804 when the call carries no vector2.
  a.vector2 = {10, 20, 30};
  // 1804 and 1810 show this colour unchanged at frame 10. At frame 6, 1804's red, green and blue
  // sit halfway from white to it: (1 + 0.5) / 2 = 0.75 and (1 + 0.25) / 2 = 0.625.
  a.colour = {0.5f, 0.25f, 1, 0.8f};
  return a;
}
AddCall Tinted(int life, int size) {
  AddCall a = Args(life, size);
  // 1815 keeps this tint and changes only its alpha, so frame 10 of its 60 expects (0.5, 0.5, 1,
  // 0.5).
  a.colour = {0.5f, 0.5f, 1, 1};
  return a;
}

// A row gives a name, the effect number, a flag, the random draws the effect is fed, the call, the
// frame and the parts drawn in order. Going by the paired rows, a trailing # marks a part drawn
// with the depth test. 1802 at size 19 gives spark# and at size 20 plain spark, while 1810 draws
// 1804's flash without the mark.
const SequenceCase kSequences[] = {
    {"1801 both faces", 1801, true, {10, 20, 30}, Args(20, 2), 0, "disc# disc#"},
    {"1802 small with the depth test", 1802, true, {}, Args(20, 19), 0, "spark#"},
    {"1802 large without it", 1802, true, {}, Args(20, 20), 0, "spark"},
    {"1803", 1803, true, {}, Args(20, 2), 0, "flame#"},
    {"1804", 1804, true, {}, Flash(20, 2), 0, "flash#"},
    {"1810 without the depth test", 1810, true, {}, Flash(20, 2), 0, "flash"},
    {"1805", 1805, true, {5, 20}, Args(20, 2), 0, "column#"},
    {"1806 twice", 1806, true, {}, Args(20, 2), 0, "ring# ring#"},
    {"1807 twice", 1807, true, {5}, Args(20, 2), 0, "glow# glow#"},
    {"1808 twice", 1808, true, {}, Args(20, 2), 0, "ring# ring#"},
    {"1809 beam and flash", 1809, true, {}, Args(20, 2), 0, "beam flash"},
    {"1811 twice", 1811, true, {5, 10}, Args(20, 2), 0, "arc# arc#"},
    {"1812 twice", 1812, true, {5, 10}, Args(20, 2), 0, "arc# arc#"},
    {"1813", 1813, true, {}, Args(20, 2), 0, "ring"},
    {"1815", 1815, true, {30}, Tinted(60, 2), 0, "smoke"},
    {"1816", 1816, true, {}, Args(20, 2), 0, "A B"},
};

TEST_F(EffectSet18, FramesRenderTheirParts) { CheckSequenceTable(kSequences); }

// Each row adds one effect and compares one field of one part (the index after the frame) at one
// frame. The fades run in straight lines: 1801 (life 20) reads alpha 0, 0.4 and 0.8 at frames 0, 2
// and 10, and 0.4 again at 18, which is 0.2 a frame. 1807 with draw 5 gives (5 mod 10 x 0.1 + 0.5)
// x 2 = 2 at frame 10 and (0.5 + 1) x 2 = 3 at frame 20. 1811 with draws 5 and 10 gives 85 x 2 /
// 100 = 1.7 and 110 x 2 / 100 = 2.2.
const FrameCase kFrames[] = {
    // 1801 (life 20, size 2), turned (30, 20, 10): z, y, x drawn in that order.
    {"1801 cell", 1801, true, {10, 20, 30}, Args(20, 2), 0, 0, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"1801 front", 1801, true, {10, 20, 30}, Args(20, 2), 0, 0, Field::kRotation, {30, 20, 10}},
    {"1801 back", 1801, true, {10, 20, 30}, Args(20, 2), 0, 1, Field::kRotation, {210, 20, 10}},
    {"1801 starts clear", 1801, true, {10, 20, 30}, Args(20, 2), 0, 0, Field::kAlpha, {0}},
    {"1801 rises", 1801, true, {10, 20, 30}, Args(20, 2), 2, 0, Field::kAlpha, {0.4f}},
    {"1801 grows", 1801, true, {10, 20, 30}, Args(20, 2), 2, 0, Field::kScale, {2.1f}},
    {"1801 spins", 1801, true, {10, 20, 30}, Args(20, 2), 2, 1, Field::kAngle, {36}},
    {"1801 kept", 1801, true, {10, 20, 30}, Args(20, 2), 10, 0, Field::kAlpha, {0.8f}},
    {"1801 falls", 1801, true, {10, 20, 30}, Args(20, 2), 18, 0, Field::kAlpha, {0.4f}},
    {"1801 additive", 1801, true, {10, 20, 30}, Args(20, 2), 18, 1, Field::kBlend, {3}},
    // 1802: magenta as it fades in and out.
    {"1802 cell", 1802, true, {}, Args(20, 2), 3, 0, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"1802 rising", 1802, true, {}, Args(20, 2), 3, 0, Field::kColour, {1, 0.4995f, 1, 0.4995f}},
    {"1802 full", 1802, true, {}, Args(20, 2), 10, 0, Field::kColour, {1, 1, 1, 1}},
    {"1802 grows", 1802, true, {}, Args(20, 2), 10, 0, Field::kScale, {2.5f}},
    {"1802 turns", 1802, true, {}, Args(20, 2), 10, 0, Field::kAngle, {180}},
    {"1802 falling", 1802, true, {}, Args(20, 2), 17, 0, Field::kColour, {1, 0.4995f, 1, 0.4995f}},
    // 1803 at (1, 2, 3): rises 2ps.
    {"1803 orange", 1803, true, {}, Args(20, 2), 2, 0, Field::kColour, {1, 0.25f, 0, 0.4f}},
    {"1803 grows", 1803, true, {}, Args(20, 2), 2, 0, Field::kScale, {2.1f, 2.1f, 2.1f}},
    {"1803 turns", 1803, true, {}, Args(20, 2), 2, 0, Field::kRotation, {0, 18, 0}},
    {"1803 rises", 1803, true, {}, Args(20, 2), 2, 0, Field::kPosition, {1, 2.4f, 3}},
    {"1803 pass 3", 1803, true, {}, Args(20, 2), 2, 0, Field::kPass, {3}},
    {"1803 kept", 1803, true, {}, Args(20, 2), 10, 0, Field::kAlpha, {0.8f}},
    {"1803 falls", 1803, true, {}, Args(20, 2), 18, 0, Field::kAlpha, {0.4f}},
    // 1804: white swelling in, to its colour, held, fading.
    {"1804 lies turned", 1804, true, {}, Flash(20, 2), 2, 0, Field::kRotation, {100, 20, 30}},
    {"1804 white in", 1804, true, {}, Flash(20, 2), 2, 0, Field::kColour, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"1804 swells", 1804, true, {}, Flash(20, 2), 2, 0, Field::kScale, {1.5f}},
    {"1804 turns back", 1804, true, {}, Flash(20, 2), 2, 0, Field::kAngle, {-18}},
    {"1804 to its colour", 1804, true, {}, Flash(20, 2), 6, 0, Field::kColour, {0.75f, 0.625f, 1, 1}},
    {"1804 full size", 1804, true, {}, Flash(20, 2), 6, 0, Field::kScale, {2}},
    {"1804 its colour", 1804, true, {}, Flash(20, 2), 10, 0, Field::kColour, {0.5f, 0.25f, 1, 0.8f}},
    {"1804 fading", 1804, true, {}, Flash(20, 2), 18, 0, Field::kColour, {0.5f, 0.25f, 1, 0.5f}},
    {"1804 without a turn or colour", 1804, true, {}, Args(20, 2), 10, 0, Field::kRotation, {90, 0, 0}},
    {"1804 white without a colour", 1804, true, {}, Args(20, 2), 10, 0, Field::kColour, {1, 1, 1, 1}},
    {"1810 flat", 1810, true, {}, Flash(20, 2), 10, 0, Field::kRotation, {90, 0, 0}},
    {"1810 its colour", 1810, true, {}, Flash(20, 2), 10, 0, Field::kColour, {0.5f, 0.25f, 1, 0.8f}},
    {"1810 turns back", 1810, true, {}, Flash(20, 2), 10, 0, Field::kAngle, {-90}},
    // 1805: height (5 + 10) x 2, angle 20 - 15.
    {"1805 column", 1805, true, {5, 20}, Args(20, 2), 0, 0, Field::kExtent, {2, 30, 2, 0}},
    {"1805 angle", 1805, true, {5, 20}, Args(20, 2), 0, 0, Field::kAngle, {5}},
    {"1805 cell", 1805, true, {5, 20}, Args(20, 2), 0, 0, Field::kUv, {0.75f, 0, 1, 1}},
    {"1805 full to a quarter", 1805, true, {5, 20}, Args(20, 2), 5, 0, Field::kColour, {1, 1, 1, 1}},
    {"1805 fades blue", 1805, true, {5, 20}, Args(20, 2), 10, 0, Field::kColour, {0.665f, 0.665f, 1, 0.665f}},
    // 1806 (life 60) on the ground under (1, 2, 3).
    {"1806 on the ground", 1806, true, {}, Args(20, 2), 0, 0, Field::kPosition, {1, 0, 3}},
    {"1806 starts", 1806, true, {}, Args(20, 2), 0, 0, Field::kScale, {1, 8, 1}},
    {"1806 second starts", 1806, true, {}, Args(20, 2), 0, 1, Field::kScale, {1.12f, 7, 1.12f}},
    {"1806 at a quarter", 1806, true, {}, Args(20, 2), 15, 0, Field::kScale, {1.5f, 8, 1.5f}},
    {"1806 second at a quarter", 1806, true, {}, Args(20, 2), 15, 1, Field::kScale, {2.24f, 7, 2.24f}},
    {"1806 turns", 1806, true, {}, Args(20, 2), 15, 0, Field::kRotation, {0, 300, 0}},
    {"1806 second turns", 1806, true, {}, Args(20, 2), 15, 1, Field::kRotation, {0, 240, 0}},
    {"1806 full", 1806, true, {}, Args(20, 2), 15, 0, Field::kAlpha, {1}},
    {"1806 fades", 1806, true, {}, Args(20, 2), 54, 0, Field::kAlpha, {0.5f}},
    {"1806 blend 2", 1806, true, {}, Args(20, 2), 54, 1, Field::kBlend, {2}},
    {"1806 pass 2", 1806, true, {}, Args(20, 2), 54, 1, Field::kPass, {2}},
    // 1807: x = 0.05 f up to frame 20, the scale (rand mod 10 x 0.1 + x) x s.
    {"1807 dark at first", 1807, true, {5}, Args(40, 2), 0, 0, Field::kColour, {1, 0.3f, 0, 0}},
    {"1807 flickers", 1807, true, {5}, Args(40, 2), 10, 1, Field::kScale, {2}},
    {"1807 half", 1807, true, {5}, Args(40, 2), 10, 1, Field::kAlpha, {0.5f}},
    {"1807 full from 20", 1807, true, {5}, Args(40, 2), 20, 0, Field::kScale, {3}},
    {"1807 at the point", 1807, true, {5}, Args(40, 2), 20, 0, Field::kPosition, {1, 2, 3}},
    // 1808 (life 60): two colours.
    {"1808 first colour", 1808, true, {}, Args(20, 2), 15, 0, Field::kColour, {1, 0.7f, 0.4f, 1}},
    {"1808 first shape", 1808, true, {}, Args(20, 2), 15, 0, Field::kScale, {1.5f, 8, 1.5f}},
    {"1808 first turn", 1808, true, {}, Args(20, 2), 15, 0, Field::kRotation, {0, 240, 0}},
    {"1808 second colour", 1808, true, {}, Args(20, 2), 15, 1, Field::kColour, {1, 0.3f, 0, 1}},
    {"1808 second shape", 1808, true, {}, Args(20, 2), 15, 1, Field::kScale, {1.68f, 9, 1.68f}},
    {"1808 second turn", 1808, true, {}, Args(20, 2), 15, 1, Field::kRotation, {0, 300, 0}},
    {"1808 rises", 1808, true, {}, Args(20, 2), 6, 1, Field::kAlpha, {0.5f}},
    {"1808 pass 3", 1808, true, {}, Args(20, 2), 6, 1, Field::kPass, {3}},
    // 1809: the beam over its flash, pale yellow.
    {"1809 beam", 1809, true, {}, Args(20, 2), 2, 0, Field::kExtent, {3, 250, 3, 0}},
    {"1809 beam colour", 1809, true, {}, Args(20, 2), 2, 0, Field::kColour, {1, 1, 0.5f, 0.5f}},
    {"1809 flash", 1809, true, {}, Args(20, 2), 2, 1, Field::kExtent, {6, 6, 6, 6}},
    {"1809 flash flat", 1809, true, {}, Args(20, 2), 2, 1, Field::kRotation, {90, 0, 0}},
    // 1811 (life 60): sizes (5 + 80) and (10 + 100) hundredths of s.
    {"1811 size", 1811, true, {5, 10}, Args(20, 2), 5, 0, Field::kScale, {1.7f, 1.7f, 1.7f}},
    {"1811 second size", 1811, true, {5, 10}, Args(20, 2), 5, 1, Field::kScale, {2.2f, 2.2f, 2.2f}},
    {"1811 turns", 1811, true, {5, 10}, Args(20, 2), 5, 0, Field::kRotation, {40, 0, 0}},
    {"1811 second turns", 1811, true, {5, 10}, Args(20, 2), 5, 1, Field::kRotation, {0, -40, 0}},
    {"1811 rises", 1811, true, {5, 10}, Args(20, 2), 6, 0, Field::kAlpha, {0.5f}},
    {"1811 kept", 1811, true, {5, 10}, Args(20, 2), 50, 0, Field::kAlpha, {1}},
    {"1811 last ten frames", 1811, true, {5, 10}, Args(20, 2), 55, 0, Field::kAlpha, {0.5f}},
    {"1811 pass 3", 1811, true, {5, 10}, Args(20, 2), 55, 0, Field::kPass, {3}},
    {"1812 size", 1812, true, {5, 10}, Args(20, 2), 5, 0, Field::kScale, {1.7f, 1.7f, 1.7f}},
    {"1812 where made", 1812, true, {5, 10}, Args(20, 2), 5, 0, Field::kPosition, {1, 2, 3}},
    // 1813: opens, holds, closes.
    {"1813 opens", 1813, true, {}, Args(20, 2), 2, 0, Field::kScale, {0.2f}},
    {"1813 rises", 1813, true, {}, Args(20, 2), 2, 0, Field::kAlpha, {0.4f}},
    {"1813 held", 1813, true, {}, Args(20, 2), 10, 0, Field::kScale, {0.5f}},
    {"1813 turns", 1813, true, {}, Args(20, 2), 10, 0, Field::kAngle, {90}},
    {"1813 closes", 1813, true, {}, Args(20, 2), 18, 0, Field::kScale, {0.2f}},
    {"1813 falls", 1813, true, {}, Args(20, 2), 18, 0, Field::kAlpha, {0.4f}},
    {"1813 flat", 1813, true, {}, Args(20, 2), 18, 0, Field::kRotation, {90, 0, 0}},
    // 1815 (life 60) turned by 30, scale m, in its colour.
    {"1815 turned", 1815, true, {30}, Tinted(60, 2), 0, 0, Field::kRotation, {0, 30, 0}},
    {"1815 scale", 1815, true, {30}, Tinted(60, 2), 0, 0, Field::kScale, {2, 2, 2}},
    {"1815 rises", 1815, true, {30}, Tinted(60, 2), 10, 0, Field::kColour, {0.5f, 0.5f, 1, 0.5f}},
    {"1815 kept", 1815, true, {30}, Tinted(60, 2), 30, 0, Field::kAlpha, {1}},
    {"1815 fades", 1815, true, {30}, Tinted(60, 2), 50, 0, Field::kAlpha, {0.5f}},
    {"1815 pass 3", 1815, true, {30}, Tinted(60, 2), 50, 0, Field::kPass, {3}},
    // 1816: two glows.
    {"1816 inner", 1816, true, {}, Args(20, 2), 5, 0, Field::kScale, {0.25f}},
    {"1816 outer", 1816, true, {}, Args(20, 2), 5, 1, Field::kScale, {0.5f}},
    {"1816 fade", 1816, true, {}, Args(20, 2), 15, 1, Field::kAlpha, {0.5f}},
    {"1816 inner fades alike", 1816, true, {}, Args(20, 2), 15, 0, Field::kAlpha, {0.5f}},
};

TEST_F(EffectSet18, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// 1815 scrolls its smoke up 0.15 a frame.
const vq3::test::ScrollCase kScrolls[] = {
    {"1815 at frame 0", 1815, {30}, Tinted(60, 2), 0, "smoke", {0, 0}},
    {"1815 at frame 4", 1815, {30}, Tinted(60, 2), 4, "smoke", {0, 0.6f}},
};

// The smoke's texture has not moved at frame 0. By frame 4 it has moved 4 x 0.15 = 0.6 in v and
// nothing in u.
TEST_F(EffectSet18, TheSmokeScrolls) { CheckScrollTable(kScrolls); }

// The step-keyed numbers carry the attack's key; the others the running key.
TEST_F(EffectSet18, KeysFollowTheRows) {
  // Runs every number from 1801 to 1816, including 1814, which no table here draws, so Add must
  // succeed for all sixteen.
  for (int number = 1801; number <= 1816; ++number) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    // The running key is 100 and Add is given 25. A row keyed by the running key therefore expects
    // 100 + 25 = 125, while 1811, 1812 and 1815 expect the 25 alone.
    manager_.runningKey = 100;
    // Flash plus a vector fills vector, vector2 and colour, so one call serves all sixteen
    // numbers.
    AddCall a = Flash(30, 2);
    a.vector = {4, 5, 6};
    ASSERT_EQ(Add(number, a, 25), S_OK);
    const bool step = number == 1811 || number == 1812 || number == 1815;
    EXPECT_EQ(NewestEffect()->key, step ? 25 : 125);
  }
}

// The slash arcs: SetDuration ends them d frames after the current one (no
// 40 more, unlike their creation), SetValue gives their size.
TEST_F(EffectSet18, SlashArcsAnswerTheirAttacksKey) {
  for (int number : {1811, 1812}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    // The first draw is scripted to 0, so the arc's size term is (0 + 80) hundredths of the size
    // given by SetValue. That is the source of the 4.0 expected below.
    vq3::test::ScriptedRand rand({0});
    ASSERT_EQ(Add(number, Args(20, 2), 25), S_OK);
    auto* arc = dynamic_cast<CSlashArc*>(NewestEffect());
    ASSERT_NE(arc, nullptr);
    // The call's life of 20 does not reach the arc, which is created with a lifetime of 60.
    EXPECT_EQ(arc->lifetime, 60);
    std::vector<vq3::test::RenderRecord> r;
    // The lifetime of 7 expected after SetDuration(25, 4) is measured from this frame 3.
    ASSERT_TRUE(DrawTo(3, &r));
    // The value travels as an int carrying the bits of the float 5.0, and the arc reads it back as
    // the size 5.
    ASSERT_EQ(manager_.SetValue(25, std::bit_cast<int>(5.0f)), S_OK);
    EXPECT_FLOAT_EQ(arc->Size(), 5.0f);
    r = DrawRecords();
    EXPECT_NEAR(r[0].scale[0], 4.0f, 1e-5f);  // (0 + 80) x 5 / 100
    // Another key reaches nothing.
    ASSERT_EQ(manager_.SetValue(26, std::bit_cast<int>(9.0f)), S_OK);
    // SetValue on key 26 still returns S_OK, but it leaves this arc's size at 5.
    EXPECT_FLOAT_EQ(arc->Size(), 5.0f);
    // At frame 3, a duration of 4 gives a lifetime of 3 + 4 = 7.
    ASSERT_EQ(manager_.SetDuration(25, 4), S_OK);
    EXPECT_EQ(arc->lifetime, 7);
    int steps = 0;
    // The cap of 100 steps stops the loop if the arc never leaves. Four updates take the arc from
    // frame 3 to its lifetime of 7 and leave the list empty.
    while (manager_.GetHead() && steps < 100) {
      ASSERT_EQ(manager_.Update(), S_OK);
      ++steps;
    }
    EXPECT_EQ(steps, 4);
  }
}

// 1807 and 1811 follow their caller's point; 1812 stays where it was made.
TEST_F(EffectSet18, FollowersReadTheirPointEveryFrame) {
  for (int number : {1807, 1811, 1812}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Args(20, 2)), S_OK);
    // The caller's point moves after Add and before drawing, which separates followers from an
    // effect fixed where it was made. 1807 and 1811 draw at the new (7, 8, 9), while 1812 stays at
    // the (1, 2, 3) that Args supplied.
    call_.position = {7, 8, 9};
    const std::vector<vq3::test::RenderRecord> r = DrawRecords();
    ASSERT_FALSE(r.empty());
    const std::vector<float> expected =
        number == 1812 ? std::vector<float>{1, 2, 3} : std::vector<float>{7, 8, 9};
    EXPECT_EQ(r[0].position, expected);
  }
}

// The mesh-only classes keep texture number 0 (their meshes bind their
// own); the others take their first part's.
TEST_F(EffectSet18, TextureNumbers) {
  for (int number : {1801, 1802, 1803, 1805, 1806, 1809, 1811, 1812, 1815, 1816}) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Args(20, 2)), S_OK);
    const bool none = number == 1811 || number == 1812 || number == 1815;
    if (none)
      EXPECT_EQ(NewestEffect()->textureIndex, 0);
    else
      EXPECT_NE(NewestEffect()->textureIndex, 0);
  }
}

}  // namespace
