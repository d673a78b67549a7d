// The layers' arithmetic: values that reach their targets frame by frame, the
// two shakes and the rectangles of centred crops and followed overlays.
#include "virelquand/game/story/layers/layer_motion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vq3;

namespace {

constexpr float kPi = 3.14159265358979323846f;

// For positive frame counts the target is reached after exactly that many updates; zero or
// negative counts set the value at once.
TEST(LayerMotion, ValuesReachTheirTargetsAndStopThere) {
  struct Case {
    const char* name;
    float from, to;
    int frames;
    int updatesToReach;  // 0: at once
  };
  // "no change" has 10 frames but an equal start and target, so nothing moves and no update is
  // needed, although MoveTo still does not report an immediate set.
  const Case cases[] = {
      {"alpha up over 30", 0.0f, 1.0f, 30, 30},
      {"down over 4", 100.0f, -20.0f, 4, 4},
      {"over 1", 3.0f, 5.0f, 1, 1},
      {"over 7 thirds", 0.0f, 1.0f, 7, 7},
      {"at once", 2.0f, 9.0f, 0, 0},
      {"negative frames: at once", 2.0f, 9.0f, -5, 0},
      {"no change", 4.0f, 4.0f, 10, 0},
  };
  for (const Case& c : cases) {
    LayerMotion<1> m({c.from});
    // MoveTo reports an immediate set exactly when the frame count is not above zero, whether or
    // not the value changes.
    const bool atOnce = m.MoveTo({c.to}, c.frames);
    EXPECT_EQ(atOnce, c.frames <= 0) << c.name;
    int updates = 0;
    // The cap of 1000 ends the loop if the motion never stops.
    while (m.Moving() && updates < 1000) {
      EXPECT_TRUE(m.Reach()) << c.name;
      ++updates;
    }
    EXPECT_EQ(updates, c.updatesToReach) << c.name;
    // Exact equality is required: seven steps of 1/7 would not add up to exactly 1 in float, so
    // the last step must be clamped onto the target.
    EXPECT_EQ(m.current[0], c.to) << c.name << ": clamped at the target";
    EXPECT_FALSE(m.Reach()) << c.name << ": nothing moves once there";
  }
}

// After 5 of 10 updates both moving components are halfway: 0 to 10 gives 5, and 10 to 0 gives 5.
TEST(LayerMotion, HalfWayAndComponentsApart) {
  LayerMotion<3> m({0.0f, 10.0f, 5.0f});
  m.MoveTo({10.0f, 0.0f, 5.0f}, 10);
  for (int i = 0; i < 5; ++i) m.Reach();
  EXPECT_FLOAT_EQ(m.current[0], 5.0f);
  EXPECT_FLOAT_EQ(m.current[1], 5.0f);
  // The unchanged component stays exactly at 5 because its step is 0.
  EXPECT_EQ(m.current[2], 5.0f);
  EXPECT_EQ(m.step[2], 0.0f) << "a component without a change does not move";
}

TEST(LayerMotion, TheAlphaAloneMovesOrSetsAndStopsTheOthers) {
  LayerMotion<4> c({1.0f, 1.0f, 1.0f, 0.0f});
  c.MoveTo({0.0f, 0.0f, 0.0f, 0.0f}, 10);
  // Alpha is component 3: from 0 to 1 over 4 frames gives a step of 0.25, while the colour keeps
  // its own step of (0 - 1) / 10 = -0.1.
  c.MoveOneTo(3, 1.0f, 4);
  EXPECT_FLOAT_EQ(c.step[3], 0.25f);
  EXPECT_FLOAT_EQ(c.step[0], -0.1f) << "a timed alpha leaves the colour's motion";
  // Setting the alpha at once returns true and clears every component's step, not only the
  // alpha's.
  EXPECT_TRUE(c.MoveOneTo(3, 0.5f, 0));
  EXPECT_EQ(c.current[3], 0.5f);
  for (float s : c.step) EXPECT_EQ(s, 0.0f) << "an alpha at once stops the whole colour";
}

// With speed 1 the angle grows by 6 degrees per counter; an x-only shake starts at 90 degrees, and
// the amplitude falls by counter / 60, reaching 0 at counter 60.
TEST(LayerShake, ADecayingShakeInXStartsAtNinetyDegreesAndEndsAfterItsFrames) {
  LayerShake s;
  s.kind = kShakeDecaying;
  s.amplitudeX = 10.0f;
  s.speed = 1;
  s.frames = 60;
  for (int counter = 1; counter <= 60; ++counter) {
    ASSERT_TRUE(s.Step()) << counter;
    float x, y;
    s.Offset(x, y);
    const float expected = std::cos((6.0f * counter + 90.0f) * kPi / 180.0f) * 10.0f * (1.0f - counter / 60.0f);
    EXPECT_NEAR(x, expected, 1e-4f) << counter;
    EXPECT_EQ(y, 0.0f) << counter;
  }
  // The step after the last counter reports false, resets the kind to kShakeNone, and leaves a
  // zero offset.
  EXPECT_FALSE(s.Step()) << "the 61st frame ends it";
  EXPECT_EQ(s.kind, kShakeNone);
  float x, y;
  s.Offset(x, y);
  EXPECT_EQ(x, 0.0f);
}

TEST(LayerShake, KindsAndTheirAngles) {
  struct Case {
    const char* name;
    int kind;
    float ax, ay;
    int speed, frames, counter;
    float x, y;
  };
  // The angle is 6 x speed x counter degrees: speed 1 at counter 5 and speed 5 at counter 1 both
  // give 30, and speed 1 at counter 95 gives 570.
  const float c30 = std::cos(30.0f * kPi / 180.0f), s30 = std::sin(30.0f * kPi / 180.0f);
  const Case cases[] = {
      // In y too: the angle starts at 0; d = 5 / 20.
      {"decaying, both", kShakeDecaying, 8.0f, 4.0f, 1, 20, 5, c30 * 8.0f * 0.75f, s30 * 4.0f * 0.75f},
      // A frame count of 0 does not decay (d = 0).
      {"decaying, no frames", kShakeDecaying, 8.0f, 4.0f, 5, 0, 1, c30 * 8.0f, s30 * 4.0f},
      {"steady", kShakeSteady, 2.0f, 6.0f, 5, 100, 1, c30 * 2.0f, s30 * 6.0f},
      {"steady, late", kShakeSteady, 2.0f, 6.0f, 1, 100, 95, std::cos(570.0f * kPi / 180.0f) * 2.0f,
       std::sin(570.0f * kPi / 180.0f) * 6.0f},
      {"none", kShakeNone, 2.0f, 6.0f, 1, 100, 5, 0.0f, 0.0f},
      {"unknown kind", 7, 2.0f, 6.0f, 1, 100, 5, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    LayerShake s;
    s.kind = c.kind;
    s.amplitudeX = c.ax;
    s.amplitudeY = c.ay;
    s.speed = c.speed;
    s.frames = c.frames;
    s.counter = c.counter;
    float x, y;
    s.Offset(x, y);
    EXPECT_NEAR(x, c.x, 1e-3f) << c.name;
    EXPECT_NEAR(y, c.y, 1e-3f) << c.name;
  }
  // The script's largest operands turn the angle without overflowing it.
  LayerShake fast;
  fast.kind = kShakeSteady;
  fast.amplitudeX = fast.amplitudeY = 1.0f;
  // 6 x 32767 x 32767 is about 6.4e9, past the int32 range, yet the offset stays within the
  // amplitude of 1 on both axes.
  fast.speed = fast.frames = 32767;
  fast.counter = 32766;
  ASSERT_TRUE(fast.Step());
  float x, y;
  fast.Offset(x, y);
  EXPECT_LE(std::fabs(x), 1.0f);
  EXPECT_LE(std::fabs(y), 1.0f);
}

TEST(LayerRects, CentredCropsAndTheOverlayThatFollows) {
  // A 200 x 100 layer on a 256 x 128 picture: centred across, from the top.
  LayerRect crop;
  // The crop is centred across ((256 - 200) / 2 = 28) and starts at row 0; each edge is moved half
  // a texel, so the left edge is 28.5 / 256 and the right edge (28 + 200) + 0.5 = 228.5.
  ASSERT_TRUE(CentredCrop(200.0f, 100.0f, 256.0f, 128.0f, crop));
  EXPECT_FLOAT_EQ(crop.l, 28.5f / 256.0f);
  EXPECT_FLOAT_EQ(crop.t, 0.5f / 128.0f);
  EXPECT_FLOAT_EQ(crop.r, 228.5f / 256.0f);
  EXPECT_FLOAT_EQ(crop.b, 100.5f / 128.0f);
  // The whole 256 x 128 picture on a 512 x 256 overlay.
  LayerRect whole;
  // (512 - 256) / 2 = 128 across and row 0 down, so the edges are 128.5 and 384.5 across, 0.5 and
  // 128.5 down, each over the overlay's size.
  ASSERT_TRUE(CentredOverlayRect(256.0f, 128.0f, 512.0f, 256.0f, whole));
  EXPECT_FLOAT_EQ(whole.l, 128.5f / 512.0f);
  EXPECT_FLOAT_EQ(whole.t, 0.5f / 256.0f);
  EXPECT_FLOAT_EQ(whole.r, 384.5f / 512.0f);
  EXPECT_FLOAT_EQ(whole.b, 128.5f / 256.0f);
  // The overlay follows the crop: texel x 28 of the picture is texel x 156 of
  // the overlay (128 further across), rows alike.
  LayerRect followed;
  // Each picture texel is shifted by the 128-texel centring offset across and by nothing down: 28
  // becomes 156, 228 becomes 356, and the rows stay 0 to 100 but are divided by 256.
  ASSERT_TRUE(DeriveOverlayRect(crop, 256.0f, 128.0f, 512.0f, 256.0f, followed));
  EXPECT_FLOAT_EQ(followed.l, 156.5f / 512.0f);
  EXPECT_FLOAT_EQ(followed.r, 356.5f / 512.0f);
  EXPECT_FLOAT_EQ(followed.t, 0.5f / 256.0f);
  EXPECT_FLOAT_EQ(followed.b, 100.5f / 256.0f);
  // Sizes that are not above 0 give nothing.
  LayerRect untouched{9, 9, 9, 9};
  // Each call below fails on a width or height that is zero or negative, and the filled-in
  // rectangle shows that failure leaves the output untouched.
  EXPECT_FALSE(DeriveOverlayRect(crop, 0.0f, 128.0f, 512.0f, 256.0f, untouched));
  EXPECT_FALSE(CentredCrop(1, 1, 256.0f, 0.0f, untouched));
  EXPECT_FALSE(CentredOverlayRect(1, 1, -2.0f, 5.0f, untouched));
  EXPECT_EQ(untouched.l, 9.0f);
}

}  // namespace
