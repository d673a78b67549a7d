// Angle wrapping, which both editions share.
#include "common/core/wrap_angle.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

struct FloatCase {
  float in;
  float out;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.in << " -> " << c.out; }

class WrapAngleTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(WrapAngleTest, BringsTheAngleIntoOneTurn) {
  float a = GetParam().in;
  EXPECT_FLOAT_EQ(WrapAngle(&a), GetParam().out);
  EXPECT_FLOAT_EQ(a, GetParam().out);
}

// The range is -180..180 with both ends kept as given: 180 stays 180, -180 stays -180 and 181
// becomes -179. For example, -1000 plus three turns (1080) gives 80, and -540 plus one turn gives
// -180.
INSTANTIATE_TEST_SUITE_P(Values, WrapAngleTest,
                         ::testing::Values(FloatCase{540, 180}, FloatCase{-190, 170}, FloatCase{181, -179},
                                           FloatCase{180, 180}, FloatCase{-180, -180}, FloatCase{0, 0},
                                           FloatCase{720, 0}, FloatCase{-540, -180}, FloatCase{359.5f, -0.5f},
                                           FloatCase{-1000, 80}));

// In some of these values neighbouring floats lie more than a turn apart, yet the result must
// still fall inside the range.
TEST(WrapAngleTest, HugeAnglesEndInRange) {
  for (float a : {1.0e9f, -3.0e12f, 1.0e30f}) {
    float w = a;
    WrapAngle(&w);
    EXPECT_GE(w, -180.0f) << a;
    EXPECT_LE(w, 180.0f) << a;
  }
  // Infinity is returned as infinity.
  float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(WrapAngle(&inf), std::numeric_limits<float>::infinity());
}

}  // namespace
