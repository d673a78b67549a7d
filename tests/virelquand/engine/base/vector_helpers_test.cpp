// The vector and matrix helpers of the earlier edition, which compute their
// rotations and products themselves.
#include "virelquand/engine/base/vector_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vq3;

namespace {

// This is the default tolerance for both ExpectNear overloads and the 3x3 check below.
constexpr float kEps = 1e-5f;

void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// All sixteen entries are checked, and the row and column are streamed so a mismatch can be
// located.
void ExpectNear(const D3DXMATRIX& got, const D3DXMATRIX& want, float eps = kEps) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], eps) << r << "," << c;
}

TEST(Vec3NormalizeTest, ZeroStaysAndGivesZero) {
  D3DXVECTOR3 zero(0, 0, 0);
  // A zero-length vector returns 0 and is left as it was, so no division by its length takes
  // place.
  EXPECT_EQ(Vec3Normalize(&zero), 0);
  EXPECT_EQ(zero, D3DXVECTOR3(0, 0, 0));
  D3DXVECTOR3 v(3, 0, 4);
  // (3, 0, 4) has length 5, so it returns 1 and becomes (0.6, 0, 0.8).
  EXPECT_EQ(Vec3Normalize(&v), 1);
  ExpectNear(v, D3DXVECTOR3(0.6f, 0, 0.8f));
}

TEST(WrapAnglesTest, WrapsEachComponent) {
  D3DXVECTOR3 a(540, -190, 181);
  WrapAngles(&a);
  // 540 − 360 = 180 stays at 180, −190 + 360 = 170, and 181 − 360 = −179, so 180 itself is kept at
  // the top of the range.
  ExpectNear(a, D3DXVECTOR3(180, 170, -179));
}

class RotationTest : public ::testing::TestWithParam<D3DXVECTOR3> {};

// The rotation is Rz × Rx × Ry; D3DX's own factor matrices give the reference.
TEST_P(RotationTest, IsRzRxRyAndAgreesInThreeAndFourColumns) {
  const D3DXVECTOR3 a = GetParam();
  // The helpers take degrees, and this factor converts them to the radians that D3DX's rotation
  // builders expect.
  const float k = 3.14159265358979f / 180.0f;
  D3DXMATRIX rz, rx, ry, want;
  D3DXMatrixRotationZ(&rz, a.z * k);
  D3DXMatrixRotationX(&rx, a.x * k);
  D3DXMatrixRotationY(&ry, a.y * k);
  want = rz * rx * ry;
  D3DXMATRIX m4;
  MakeRotationMatrix4(&m4, &a);
  ExpectNear(m4, want);
  Matrix3x3 m3;
  MakeRotationMatrix3(&m3, &a);
  // The 3x3 form must equal the upper-left 3x3 of the 4x4 reference.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m3.m[r][c], want.m[r][c], kEps);
  const D3DXVECTOR3 v(0.3f, -1.2f, 2.5f);
  D3DXVECTOR3 turned, viaMatrix;
  RotateVector(&turned, &v, &a);
  // Turning a vector straight from the angles must match transforming it by the rotational part of
  // the reference matrix.
  TransformVector3x3(&viaMatrix, &v, &want);
  ExpectNear(turned, viaMatrix);
}

// The angles cover no turn, a quarter turn about each single axis, and two mixed sets, one of them
// near −180.
INSTANTIATE_TEST_SUITE_P(Angles, RotationTest,
                         ::testing::Values(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(90, 0, 0), D3DXVECTOR3(0, 90, 0),
                                           D3DXVECTOR3(0, 0, 90), D3DXVECTOR3(30, -45, 120),
                                           D3DXVECTOR3(-170, 10, 5)));

TEST(RotationTest, KnownTurns) {
  D3DXVECTOR3 out;
  const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
  const D3DXVECTOR3 yaw(0, 90, 0), pitch(90, 0, 0);
  // Under D3DX's rotation about y, 90 degrees turns +x to (cos, 0, −sin), which is −z. Under
  // rotation about x, +y becomes (0, cos, sin), which is +z.
  ExpectNear(*RotateVector(&out, &x, &yaw), D3DXVECTOR3(0, 0, -1));
  ExpectNear(*RotateVector(&out, &y, &pitch), D3DXVECTOR3(0, 0, 1));
}

TEST(MatrixTest, ProductsMayWriteIntoTheirInputs) {
  // a carries a shear in row 0 and a translation of 3 in x, while b scales by 2, 3 and 4 and moves
  // 1 in y. The product therefore differs if the operand order is swapped.
  const D3DXMATRIX a(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1);
  const D3DXMATRIX b(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 1, 0, 1);
  const D3DXMATRIX want = a * b;  // D3DX's product as the reference
  D3DXMATRIX m = a;
  Mat4MultiplyInPlace(&m, &b);
  ExpectNear(m, want);
  ExpectNear(Mat4Product(a, b), want);
  D3DXMATRIX into = b;
  // The output aliases the second operand, so the product must read b completely before writing
  // into it.
  Mat4Multiply(&into, &a, &into);
  ExpectNear(into, want);

  Matrix3x3 p = Mat3Set(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const Matrix3x3 q = Mat3Set(0, 1, 0, 1, 0, 0, 0, 0, 1);  // swaps the first two columns
  // p is multiplied on the right by q, so the columns of p are permuted. Multiplying on the left
  // would swap rows instead.
  Mat3MultiplyInPlace(&p, &q);
  const Matrix3x3 swapped = Mat3Set(2, 1, 3, 5, 4, 6, 8, 7, 9);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(p.m[r][c], swapped.m[r][c]);
}

TEST(MatrixTest, NormalizeMatrixColumnsOfAScaleGivesTheIdentity) {
  D3DXMATRIX m(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
  // Each column of the scale has length 2, and dividing by it gives the identity. The fourth
  // column (0, 0, 0, 1) already has length 1.
  NormalizeMatrixColumns(&m);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  ExpectNear(m, identity);
  // A column is a 4-vector: its fourth row counts.
  D3DXMATRIX n(3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 0, 0, 1);
  NormalizeMatrixColumns(&n);
  EXPECT_NEAR(n.m[0][0], 0.6f, kEps);
  EXPECT_NEAR(n.m[3][0], 0.8f, kEps);
}

TEST(TransformVector3x3Test, IgnoresTheTranslation) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, 10, 20, 30);
  const D3DXVECTOR3 v(1, 2, 3);
  D3DXVECTOR3 out;
  // The translation sits only in the fourth row, which the 3x3 transform never reads, so v comes
  // back unchanged.
  ExpectNear(*TransformVector3x3(&out, &v, &m), v);
}

TEST(ProjectToScreenTest, MapsClipSpaceToTheFixedScreen) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  D3DXVECTOR2 out;
  const D3DXVECTOR3 origin(0, 0, 0), corner(1, 1, 0), lowLeft(-1, -1, 0);
  // With the identity matrix, clip x from −1 to 1 spans 0 to 640 and clip y spans 480 to 0, so y
  // is flipped and the origin lands at (320, 240).
  ProjectToScreen(&out, &origin, &identity);
  EXPECT_FLOAT_EQ(out.x, 320.0f);
  EXPECT_FLOAT_EQ(out.y, 240.0f);
  ProjectToScreen(&out, &corner, &identity);
  EXPECT_FLOAT_EQ(out.x, 640.0f);
  EXPECT_FLOAT_EQ(out.y, 0.0f);
  ProjectToScreen(&out, &lowLeft, &identity);
  EXPECT_FLOAT_EQ(out.x, 0.0f);
  EXPECT_FLOAT_EQ(out.y, 480.0f);
  // w = 2 halves the offsets; w = 0 divides by 1.
  D3DXMATRIX half = identity;
  half.m[3][3] = 2.0f;
  // The point (1, 1, 0, 1) gets w = 2, so x becomes 0.5 and lands at 320 + 0.5 × 320 = 480.
  ProjectToScreen(&out, &corner, &half);
  EXPECT_FLOAT_EQ(out.x, 480.0f);
  D3DXMATRIX flat = identity;
  flat.m[3][3] = 0.0f;
  ProjectToScreen(&out, &corner, &flat);
  EXPECT_FLOAT_EQ(out.x, 640.0f);
}

}  // namespace
