/*
 * Checks the vector and matrix helpers against hand-worked results and against D3DX. The helpers
 * covered are rounding to hundredths, Euler-angle rotation of points and matrices, 3x3 transforms,
 * turns about an axis, and projection to screen pixels. Each helper that writes through an output
 * pointer must also return that pointer.
 */
#include "virelquand4/engine/base/vector_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace vq4;

namespace {

constexpr float kEps = 1e-5f;

// Tolerance absorbs the sine and cosine error of 90-degree turns, which never give exact zeros.
void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

struct FloatCase {
  float in;
  float out;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.in << " -> " << c.out; }

class RoundHundredthTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(RoundHundredthTest, RoundsToTheNearestHundredth) {
  EXPECT_FLOAT_EQ(RoundHundredth(GetParam().in), GetParam().out);
}

// Covers rounding both ways on both sides of zero; -0.004 must come out as zero.
INSTANTIATE_TEST_SUITE_P(Values, RoundHundredthTest,
                         ::testing::Values(FloatCase{0.126f, 0.13f}, FloatCase{0.124f, 0.12f},
                                           FloatCase{-0.004f, 0.0f}, FloatCase{-0.006f, -0.01f},
                                           FloatCase{1.5f, 1.5f}, FloatCase{-2.345f, -2.34f},
                                           FloatCase{123.456f, 123.46f}));

TEST(RoundVectorTest, RoundsEveryComponent) {
  D3DXVECTOR3 v(0.126f, 0.124f, -0.004f);
  RoundVector(&v);
  EXPECT_FLOAT_EQ(v.x, 0.13f);
  EXPECT_FLOAT_EQ(v.y, 0.12f);
  EXPECT_EQ(v.z, 0.0f);
}

TEST(MakeRotationMatrix4Test, ZeroAnglesGiveTheIdentity) {
  D3DXVECTOR3 zero(0, 0, 0);
  // Every element starts at 9, so an identity result proves all sixteen entries are written.
  D3DXMATRIX m(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
  EXPECT_EQ(MakeRotationMatrix4(&m, &zero), &m);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
}

struct RotationCase {
  const char* what;
  D3DXVECTOR3 angles;
  D3DXVECTOR3 in;
  D3DXVECTOR3 out;
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.what; }

class RotateVectorTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotateVectorTest, TurnsAboutZThenXThenY) {
  const RotationCase& c = GetParam();
  D3DXVECTOR3 out;
  EXPECT_EQ(RotateVector(&out, &c.in, &c.angles), &out);
  ExpectNear(out, c.out);
  // The matrix turns points the same way.
  D3DXMATRIX m;
  MakeRotationMatrix4(&m, &c.angles);
  D3DXVECTOR3 viaMatrix;
  // TransformCoord multiplies the point as a row vector, tying the matrix layout to RotateVector's
  // order of turns.
  D3DXVec3TransformCoord(&viaMatrix, &c.in, &m);
  ExpectNear(viaMatrix, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateVectorTest,
    ::testing::Values(RotationCase{"x 90: y to z", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                      RotationCase{"y 90: x to -z", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                      RotationCase{"y 90: back to left", {0, 90, 0}, {0, 0, -5}, {-5, 0, 0}},
                      RotationCase{"z 90: x to y", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                      // z first (x to y), then y leaves y alone.
                      RotationCase{"z before y", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                      // z first (x to y), then x (y to z).
                      RotationCase{"z before x", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
                      // x first (z to -y), then y leaves -y alone.
                      RotationCase{"x before y", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                      RotationCase{"keeps length", {0, 180, 0}, {3, 4, 0}, {-3, 4, 0}}));

TEST(MakeRotationMatrix4Test, MatchesYawPitchRollOfTheSameAngles) {
  D3DXVECTOR3 angles(33, -71, 145);
  D3DXMATRIX m, ypr;
  MakeRotationMatrix4(&m, &angles);
  // Yaw takes the y angle, pitch x and roll z, all in degrees; D3DX applies roll, pitch, then yaw,
  // the same Z-X-Y order as above.
  D3DXMatrixRotationYawPitchRoll(&ypr, D3DXToRadian(angles.y), D3DXToRadian(angles.x), D3DXToRadian(angles.z));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.m[i][j], ypr.m[i][j], kEps);
}

TEST(TransformVector3x3Test, IgnoresTheTranslation) {
  D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  D3DXVECTOR3 v(1, 2, 3), out;
  EXPECT_EQ(TransformVector3x3(&out, &v, &m), &out);
  // Row vector times the upper 3x3: x = 1 + 10 + 27 = 38, y = 2 + 12 + 30 = 44, z = 3 + 14 + 33 =
  // 50; adding the bottom row would give 51, 58, 65.
  EXPECT_EQ(out, D3DXVECTOR3(38, 44, 50));
  TransformVector3x3(&v, &v, &m);  // in place
  EXPECT_EQ(v, D3DXVECTOR3(38, 44, 50));
}

TEST(RotateVectorAxisTest, TurnsAboutTheAxisAndKeepsTheLength) {
  struct Case {
    D3DXVECTOR3 in, axis;
    float angle;
    D3DXVECTOR3 out;
  };
  // Angles here are radians; the axis (0, 0, 3) turns like a unit axis, and 120 degrees about (1,
  // 1, 1) takes x to y.
  const Case cases[] = {
      {{2, 0, 0}, {0, 1, 0}, D3DX_PI / 2, {0, 0, -2}},
      {{1, 0, 0}, {0, 0, 3}, D3DX_PI / 2, {0, 1, 0}},
      {{0, 5, 0}, {1, 0, 0}, D3DX_PI / 2, {0, 0, 5}},
      {{1, 0, 0}, {1, 1, 1}, 2 * D3DX_PI / 3, {0, 1, 0}},
      {{0, 0, 0}, {0, 1, 0}, 1.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    D3DXVECTOR3 out;
    EXPECT_EQ(RotateVectorAxis(&out, &c.in, &c.axis, c.angle), &out);
    ExpectNear(out, c.out);
  }
}

TEST(ProjectToScreenTest, MapsClipSpaceToTheScreen) {
  struct Case {
    D3DXVECTOR3 point;
    float x, y;
  };
  D3DXMATRIX id;
  D3DXMatrixIdentity(&id);
  // With w = 1, screen x = (x + 1) * 400 and y = (1 - y) * 300, so clip (1, 1) is pixel (800, 0)
  // and z has no effect.
  const Case cases[] = {{{0, 0, 0}, 400, 300}, {{1, 1, 0}, 800, 0}, {{-1, -1, 0.5f}, 0, 600}};
  for (const Case& c : cases) {
    D3DXVECTOR2 out;
    EXPECT_EQ(ProjectToScreen(&out, &c.point, &id, 800, 600), &out);
    EXPECT_FLOAT_EQ(out.x, c.x);
    EXPECT_FLOAT_EQ(out.y, c.y);
  }
}

TEST(ProjectToScreenTest, DividesByWAndByOneWhenWIsZero) {
  D3DXMATRIX proj;
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 4.0f / 3.0f, 1.0f, 100.0f);
  D3DXVECTOR2 out;
  D3DXVECTOR3 p(2, 1, 4);  // x 1.5 / 4, y 1 / 4
  ProjectToScreen(&out, &p, &proj, 800, 600);
  // Fov 90 gives y scale 1 and x scale 0.75, so (2, 1, 4) is clip (1.5, 1) with w 4, then (0.375,
  // 0.25), then (550, 225).
  EXPECT_FLOAT_EQ(out.x, 550.0f);
  EXPECT_FLOAT_EQ(out.y, 225.0f);
  D3DXVECTOR3 onEyePlane(1, 0, 0);  // w = 0
  ProjectToScreen(&out, &onEyePlane, &proj, 800, 600);
  // A divisor of 1 maps clip x 0.75 to 1.75 * 400 = 700.
  EXPECT_FLOAT_EQ(out.x, 700.0f);
  EXPECT_FLOAT_EQ(out.y, 300.0f);
}

}  // namespace
