// Character effect set 20 (2001 to 2012 but the rising ribbon, which the
// ribbon tests read): render by render at the frames where its fades, rings,
// the screen burst's pictures and the beam open and close; the burst's
// random landing; the curtain that takes no argument; the keys.
#include <gtest/gtest.h>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "virelquand/effect/set20/effect_set20.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Fixture for set 20 that adds a way to read back the name of the texture a render used, looked up
// by its index in the environment's texture manager.
class EffectSet20 : public vq3::test::EffectTest {
 protected:
  // Reads the name into a zero-filled buffer of the manager's name length, so the text ends at the
  // first zero, and returns it as a string so a test can compare it to a literal path.
  std::string TextureName(int index) {
    char name[CManageTexture::kNameLength] = {};
    environment_.GetTextureManager()->GetTextureName(name, index);
    return name;
  }
};

// Builds an add call whose vector and vector2 are both (10, 20, 30). 2004 keeps the x and y of it
// and spins z, 2005 keeps all three, and 2010 shows x raised by 90 (100, 20, 30).
AddCall Turned(int life, int size) {
  AddCall a = Args(life, size);
  a.vector = {10, 20, 30};
  a.vector2 = {10, 20, 30};
  return a;
}
// The screen burst: param1 the random flag, the side.
AddCall Burst(int random, int side) {
  // Life and size stay at the defaults of AddCall; only the random flag and the side are set.
  AddCall a;
  a.param1 = random;
  a.side = side;
  return a;
}
// An add call with a side. 2009 reads it as the beam's direction: side 1 gives angle 0, side 0
// gives 180.
AddCall Sided(int life, int size, int side) {
  AddCall a = Args(life, size);
  a.side = side;
  return a;
}

// Values that the random-landing cases feed to 2006. At frame 2 they give position (60 + 300, 50 +
// 225) = (360, 275) and size (80 + 320, 70 + 400) = (400, 470).
const std::vector<int> kLanding = {100, 50, 60, 70, 80};

// Each case names an effect number, a flag, the values it feeds, the add call and a frame, then
// the names of the parts rendered at that frame in order; an empty string means nothing is drawn.
// For 2002 with life 50, a ring starts at frames 0, 10 and 20, and each is drawn for 21 frames, so
// at frame 21 the first is gone and after frame 40 none is left. A life of 29 starts no ring and
// 30 starts one.
const SequenceCase kSequences[] = {
    {"2001", 2001, true, {}, Args(20, 2), 0, "mark#"},
    {"2002 first ring", 2002, true, {}, Args(50, 2), 0, "ring"},
    {"2002 two rings", 2002, true, {}, Args(50, 2), 10, "ring ring"},
    {"2002 three rings", 2002, true, {}, Args(50, 2), 20, "ring ring ring"},
    {"2002 first ring gone", 2002, true, {}, Args(50, 2), 21, "ring ring"},
    {"2002 last ring's last frame", 2002, true, {}, Args(50, 2), 40, "ring"},
    {"2002 rings over", 2002, true, {}, Args(50, 2), 41, ""},
    {"2002 of 29 frames: no ring", 2002, true, {}, Args(29, 2), 0, ""},
    {"2002 of 30 frames: one ring", 2002, true, {}, Args(30, 2), 0, "ring"},
    {"2003", 2003, true, {}, Args(20, 2), 0, "A B"},
    {"2004", 2004, true, {}, Turned(20, 2), 0, "disc#"},
    {"2006 nothing at frame 0", 2006, true, {}, Burst(0, 1), 0, ""},
    {"2006 first picture", 2006, true, {}, Burst(0, 1), 2, "burst"},
    {"2006 first into second", 2006, true, {}, Burst(0, 1), 5, "burst burst"},
    {"2006 last picture", 2006, true, {}, Burst(0, 1), 17, "burst"},
    {"2008", 2008, true, {10, 20, 30}, Args(20, 2), 0, "spark"},
    {"2009", 2009, true, {5}, Sided(20, 2, 1), 0, "beam"},
    {"2010", 2010, true, {}, Turned(20, 2), 0, "mesh#"},
    {"2011", 2011, true, {}, AddCall{}, 0, "curtain"},
    {"2012", 2012, true, {}, Args(20, 2), 0, "streak"},
};

// Runs every row of kSequences against a fresh add of that effect.
TEST_F(EffectSet20, FramesRenderTheirParts) { CheckSequenceTable(kSequences); }

// Each case adds the effect, draws up to the given frame, picks the render with the given index in
// that frame and compares one field to the expected values. For 2001 with life 20, alpha is 0.5 at
// frame 2, 1 at frame 10 and 0.5 at frame 18, so it rises over the first 4 frames and falls over
// the last 4. An angle of 6 at frame 2 is 3 a frame. For 2006, the angle at frame 2 is 9 below the
// start in all four cases: 45 to 36, 225 to 216, 145 to 136 and 325 to 316. 2006's pictures change
// every 4 frames (frames 5, 9 and 13). For 2009 with size 2, thickness is 2.1 and the length grows
// from 6 at frame 2 to 15 at frame 10. 2011 moves 5 a frame: 200 + 4 × 5 = 220 at frame 4 and 300
// at frame 20. 2012's height goes from 0.2 at frame 2 to 1 at frame 10.
const FrameCase kFrames[] = {
    // 2001: flat, spinning 3 a frame.
    {"2001 flat", 2001, true, {}, Args(20, 2), 2, 0, Field::kRotation, {90, 0, 0}},
    {"2001 scale", 2001, true, {}, Args(20, 2), 2, 0, Field::kScale, {2}},
    {"2001 cell", 2001, true, {}, Args(20, 2), 2, 0, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"2001 rises", 2001, true, {}, Args(20, 2), 2, 0, Field::kAlpha, {0.5f}},
    {"2001 spins", 2001, true, {}, Args(20, 2), 2, 0, Field::kAngle, {6}},
    {"2001 kept", 2001, true, {}, Args(20, 2), 10, 0, Field::kAlpha, {1}},
    {"2001 falls", 2001, true, {}, Args(20, 2), 18, 0, Field::kAlpha, {0.5f}},
    // 2002 (life 50): three rings every 10 frames, contracting.
    {"2002 ring at its middle", 2002, true, {}, Args(50, 2), 10, 0, Field::kAlpha, {1}},
    {"2002 ring contracts", 2002, true, {}, Args(50, 2), 10, 0, Field::kScale, {3}},
    {"2002 ring angle", 2002, true, {}, Args(50, 2), 10, 0, Field::kAngle, {0}},
    {"2002 next ring starts", 2002, true, {}, Args(50, 2), 10, 1, Field::kAlpha, {0}},
    {"2002 next ring size", 2002, true, {}, Args(50, 2), 10, 1, Field::kScale, {5}},
    {"2002 next ring angle", 2002, true, {}, Args(50, 2), 10, 1, Field::kAngle, {80}},
    {"2002 cell", 2002, true, {}, Args(50, 2), 10, 1, Field::kUv, {0, 0.5f, 0.5f, 1}},
    // 2003: two glows.
    {"2003 A", 2003, true, {}, Args(20, 2), 5, 0, Field::kScale, {0.9f}},
    {"2003 A cell", 2003, true, {}, Args(20, 2), 5, 0, Field::kUv, {0.5f, 0.5f, 1, 1}},
    {"2003 B", 2003, true, {}, Args(20, 2), 5, 1, Field::kScale, {1}},
    {"2003 B cell", 2003, true, {}, Args(20, 2), 5, 1, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"2003 fades", 2003, true, {}, Args(20, 2), 15, 1, Field::kAlpha, {0.5f}},
    // 2004 spins about its z on the point; 2005 keeps its turn.
    {"2004 turned", 2004, true, {}, Turned(20, 2), 0, 0, Field::kRotation, {10, 20, 0}},
    {"2004 spins", 2004, true, {}, Turned(20, 2), 5, 0, Field::kRotation, {10, 20, 15}},
    {"2004 rises", 2004, true, {}, Turned(20, 2), 2, 0, Field::kAlpha, {0.5f}},
    {"2004 at the point", 2004, true, {}, Turned(20, 2), 2, 0, Field::kPosition, {1, 2, 3}},
    {"2005 keeps its turn", 2005, true, {}, Turned(20, 2), 5, 0, Field::kRotation, {10, 20, 30}},
    {"2005 falls", 2005, true, {}, Turned(20, 2), 18, 0, Field::kAlpha, {0.5f}},
    // 2006 over the screen's centre (n = 0): start angle 45 (side 1) or 225.
    {"2006 centre", 2006, true, {}, Burst(0, 1), 2, 0, Field::kPosition, {400, 300, 0}},
    {"2006 size", 2006, true, {}, Burst(0, 1), 2, 0, Field::kSize, {640, 480}},
    {"2006 first picture", 2006, true, {}, Burst(0, 1), 2, 0, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"2006 first fades in", 2006, true, {}, Burst(0, 1), 2, 0, Field::kAlpha, {0.5f}},
    {"2006 turns", 2006, true, {}, Burst(0, 1), 2, 0, Field::kAngle, {36}},
    {"2006 grows", 2006, true, {}, Burst(0, 1), 2, 0, Field::kScale, {0.85f}},
    {"2006 other side", 2006, true, {}, Burst(0, 0), 2, 0, Field::kAngle, {216}},
    {"2006 first held", 2006, true, {}, Burst(0, 1), 5, 0, Field::kAlpha, {1}},
    {"2006 second in", 2006, true, {}, Burst(0, 1), 5, 1, Field::kAlpha, {0.25f}},
    {"2006 second picture", 2006, true, {}, Burst(0, 1), 5, 1, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"2006 third picture", 2006, true, {}, Burst(0, 1), 9, 1, Field::kUv, {0, 0.5f, 0.5f, 1}},
    {"2006 fourth picture", 2006, true, {}, Burst(0, 1), 13, 1, Field::kUv, {0.5f, 0.5f, 1, 1}},
    {"2006 fourth fades", 2006, true, {}, Burst(0, 1), 17, 0, Field::kAlpha, {0.75f}},
    {"2006 additive", 2006, true, {}, Burst(0, 1), 17, 0, Field::kBlend, {3}},
    // With n set: angle 100 + 45, y 50 + 225, x 60 + 300, height 70 + 400, width 80 + 320.
    {"2006 lands at random", 2006, true, kLanding, Burst(1, 1), 2, 0, Field::kPosition, {360, 275, 0}},
    {"2006 random size", 2006, true, kLanding, Burst(1, 1), 2, 0, Field::kSize, {400, 470}},
    {"2006 random angle", 2006, true, kLanding, Burst(1, 1), 2, 0, Field::kAngle, {136}},
    {"2006 random angle, side 0", 2006, true, kLanding, Burst(1, 0), 2, 0, Field::kAngle, {316}},
    // 2008: height 0.6, width 0.7, angle 30; four cells.
    {"2008 size", 2008, true, {10, 20, 30}, Args(20, 2), 2, 0, Field::kSize, {0.7f, 0.6f}},
    {"2008 angle", 2008, true, {10, 20, 30}, Args(20, 2), 2, 0, Field::kAngle, {30}},
    {"2008 scale", 2008, true, {10, 20, 30}, Args(20, 2), 2, 0, Field::kScale, {2}},
    {"2008 first cell", 2008, true, {10, 20, 30}, Args(20, 2), 2, 0, Field::kUv, {0.5f, 0, 0.75f, 0.25f}},
    {"2008 rises", 2008, true, {10, 20, 30}, Args(20, 2), 2, 0, Field::kAlpha, {0.2f}},
    {"2008 second cell", 2008, true, {10, 20, 30}, Args(20, 2), 8, 0, Field::kUv, {0.75f, 0, 1, 0.25f}},
    {"2008 third cell", 2008, true, {10, 20, 30}, Args(20, 2), 12, 0, Field::kUv, {0.5f, 0.25f, 0.75f, 0.5f}},
    {"2008 falls", 2008, true, {10, 20, 30}, Args(20, 2), 12, 0, Field::kAlpha, {0.8f}},
    {"2008 last cell", 2008, true, {10, 20, 30}, Args(20, 2), 18, 0, Field::kUv, {0.75f, 0.25f, 1, 0.5f}},
    {"2008 at the point", 2008, true, {10, 20, 30}, Args(20, 2), 18, 0, Field::kPosition, {1, 2, 3}},
    // 2009: thickness 1.05 x s, growing to 7.5 s.
    {"2009 grows", 2009, true, {5}, Sided(20, 2, 1), 2, 0, Field::kExtent, {0, 2.1f, 6, 2.1f}},
    {"2009 long", 2009, true, {5}, Sided(20, 2, 1), 10, 0, Field::kExtent, {0, 2.1f, 15, 2.1f}},
    {"2009 thins", 2009, true, {5}, Sided(20, 2, 1), 18, 0, Field::kExtent, {0, 1.05f, 15, 1.05f}},
    {"2009 to the right", 2009, true, {5}, Sided(20, 2, 1), 2, 0, Field::kAngle, {0}},
    {"2009 to the left", 2009, true, {5}, Sided(20, 2, 0), 2, 0, Field::kAngle, {180}},
    // 2010: a solid lit mesh writing depth.
    {"2010 turned", 2010, true, {}, Turned(20, 2), 0, 0, Field::kRotation, {100, 20, 30}},
    {"2010 writes depth", 2010, true, {}, Turned(20, 2), 0, 0, Field::kZWrite, {1}},
    {"2010 opaque", 2010, true, {}, Turned(20, 2), 0, 0, Field::kBlend, {0}},
    {"2010 pass 0", 2010, true, {}, Turned(20, 2), 0, 0, Field::kPass, {0}},
    {"2010 translucent 0", 2010, true, {}, Turned(20, 2), 0, 0, Field::kTranslucent, {0}},
    // 2011 (40 frames): falls from 200 to 400 on the screen.
    {"2011 starts", 2011, true, {}, AddCall{}, 0, 0, Field::kPosition, {400, 200, 0}},
    {"2011 clear", 2011, true, {}, AddCall{}, 0, 0, Field::kAlpha, {0}},
    {"2011 falls", 2011, true, {}, AddCall{}, 4, 0, Field::kPosition, {400, 220, 0}},
    {"2011 rises", 2011, true, {}, AddCall{}, 4, 0, Field::kAlpha, {0.5f}},
    {"2011 kept", 2011, true, {}, AddCall{}, 20, 0, Field::kAlpha, {1}},
    {"2011 half way", 2011, true, {}, AddCall{}, 20, 0, Field::kPosition, {400, 300, 0}},
    {"2011 size", 2011, true, {}, AddCall{}, 20, 0, Field::kSize, {800, 800}},
    {"2011 blend 2", 2011, true, {}, AddCall{}, 20, 0, Field::kBlend, {2}},
    // 2012: a streak of 300 that opens and closes.
    {"2012 opens", 2012, true, {}, Args(20, 2), 2, 0, Field::kSize, {300, 0.2f}},
    {"2012 closes", 2012, true, {}, Args(20, 2), 10, 0, Field::kSize, {300, 1}},
};

// Runs every row of kFrames against a fresh add of that effect.
TEST_F(EffectSet20, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

// The screen burst lands with its centre in x 300 to 499, y 225 to 374.
TEST_F(EffectSet20, TheBurstLandsOnTheScreen) {
  // Feeds 0 and then 32767 as the single draw, so the landing is checked at both ends of a 15-bit
  // random value; each draw must land inside the box and use the burst's texture.
  for (int draw : {0, 32767}) {
    std::vector<vq3::test::RenderRecord> r;
    RunCase(2006, true, {draw}, Burst(1, 1), 2, &r);
    // At frame 2 only the first picture is drawn, the same as in the sequence table, so exactly
    // one render is expected.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_GE(r[0].position[0], 300);
    EXPECT_LE(r[0].position[0], 499);
    EXPECT_GE(r[0].position[1], 225);
    EXPECT_LE(r[0].position[1], 374);
    // The random landing still draws from the burst's own texture file.
    EXPECT_EQ(TextureName(r[0].partTexture), "obj/tex_eff182.bmt");
  }
}

// The curtain ignores every argument of Add and keeps owner key 0; the
// others take the running key.
TEST_F(EffectSet20, Keys) {
  // Walks every number in the set, 2007 included, so Add must return S_OK for each of them.
  for (int number = 2001; number <= 2012; ++number) {
    SCOPED_TRACE(number);
    // Resets the flags before each add, so each number is added under the same conditions.
    UseFlags(0xFFFF);
    // With a running key of 100 and 25 passed to Add, a key of 125 shows that the effect's key is
    // the running key plus that argument.
    manager_.runningKey = 100;
    AddCall a = Turned(30, 2);
    // 2006 gets param1 0 so the burst is placed without the random landing; the other numbers get
    // 30.
    a.param1 = number == 2006 ? 0 : 30;
    ASSERT_EQ(Add(number, a, 25), S_OK);
    EXPECT_EQ(NewestEffect()->key, number == 2011 ? 0 : 125);
    if (number == 2011) {
      // The curtain runs 40 frames even though the add call asked for a life of 30, which shows it
      // does not take its length from the call.
      EXPECT_EQ(NewestEffect()->lifetime, 40);
    }
  }
}

}  // namespace
