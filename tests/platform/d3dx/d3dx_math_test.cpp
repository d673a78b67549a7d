/*
 * Checks the D3DX math routines against hand-worked results: view, projection, shadow, rotation
 * and inverse matrices, quaternion products, slerp and matrix conversion, vector helpers and
 * colour packing. Small helpers compare vectors, quaternions and matrices component by component
 * within a tolerance. Others wrap the out-pointer calls (transform a point, matrix from a
 * quaternion, quaternion from axis and angle) so cases can be written as expressions.
 * Parameterised suites carry a description in each case, which PrintTo turns into the test label.
 * Many checks also confirm that a routine returns its output pointer and that the output may be
 * one of its inputs.
 */
#include "platform/d3dx/d3dx_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Absolute tolerance per component; results that pass through trig, square roots or division are
// only this close, so exact equality is kept for results that are exactly representable.
constexpr float kEps = 1e-5f;
// sin 45° and cos 45°, about 0.7071: the axis part and the w part of a quarter-turn quaternion,
// whose half angle is 45°.
const float kS45 = std::sqrt(0.5f);

// Each component gets its own EXPECT_NEAR, so a failure names the one that is off.
void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

void ExpectNear(const D3DXVECTOR4& got, const D3DXVECTOR4& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
  EXPECT_NEAR(got.w, want.w, eps);
}

void ExpectNear(const D3DXQUATERNION& got, const D3DXQUATERNION& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
  EXPECT_NEAR(got.w, want.w, eps);
}

// m[i][j] is row i, column j; with row vectors, row 3 holds the translation, as the expected
// matrices below show.
void ExpectNear(const D3DXMATRIX& got, const D3DXMATRIX& want, float eps = kEps) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got.m[i][j], want.m[i][j], eps) << "m[" << i << "][" << j << "]";
}

// Transforms v as a point with w = 1 and divides by the resulting w, so projected points come out
// in normalised coordinates.
D3DXVECTOR3 Coord(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &v, &m);
  return out;
}

D3DXMATRIX FromQuaternion(const D3DXQUATERNION& q) {
  D3DXMATRIX m;
  D3DXMatrixRotationQuaternion(&m, &q);
  return m;
}

// The axis need not be unit length: RotationAxisIsHalfAngle shows (0,3,0) giving the same
// quaternion as (0,1,0).
D3DXQUATERNION AxisAngle(float x, float y, float z, float angle) {
  D3DXVECTOR3 axis(x, y, z);
  D3DXQUATERNION q;
  D3DXQuaternionRotationAxis(&q, &axis, angle);
  return q;
}

// With the eye 10 behind the origin, looking along +z with y up, the camera axes equal the world
// axes, so only row 3 differs from the identity: the origin lands at depth 10.
TEST(D3DXMatrix, LookAtFromBehindTheOriginIsATranslation) {
  D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  EXPECT_EQ(D3DXMatrixLookAtLH(&view, &eye, &at, &up), &view);
  ExpectNear(view, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1));
}

TEST(D3DXMatrix, LookAtFromTheSideIsLeftHanded) {
  // Looking along −x with y up, +z is on the right.
  D3DXVECTOR3 eye(10, 0, 0), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // Column 0 is the camera's right axis, cross(up, forward) = (0,0,1); column 1 is up (0,1,0);
  // column 2 is forward (−1,0,0). Row 3 is minus each axis dotted with the eye (10,0,0), which is
  // 10 only for forward.
  ExpectNear(view, D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 10, 1));
  // (0,0,5) lies 5 along the right axis and 10 ahead of the eye, so x = 5 and z = 10.
  ExpectNear(Coord(D3DXVECTOR3(0, 0, 5), view), D3DXVECTOR3(5, 0, 10));
  ExpectNear(Coord(D3DXVECTOR3(0, 3, 0), view), D3DXVECTOR3(0, 3, 10));
}

TEST(D3DXMatrix, PerspectiveMapsNearAndFarToZeroAndOne) {
  D3DXMATRIX proj;
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 4.0f / 3.0f, 1.0f, 101.0f);
  // cot(90°/2) = 1 scales y; x is scaled by 1 / (4/3) = 0.75; 101 / (101 − 1) = 1.01 scales depth
  // and −1 · 1.01 = −1.01 offsets it; the 1 in row 2, column 3 copies view depth into w.
  ExpectNear(proj, D3DXMATRIX(0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0));
  // At depth 1, z = (1 · 1.01 − 1.01) / 1 = 0; at depth 2, as in the corner check, z = (2.02 −
  // 1.01) / 2 = 0.505.
  ExpectNear(Coord(D3DXVECTOR3(0, 0, 1), proj), D3DXVECTOR3(0, 0, 0));
  // At depth 101, z = (101 · 1.01 − 1.01) / 101 = 1.01 − 0.01 = 1.
  ExpectNear(Coord(D3DXVECTOR3(0, 0, 101), proj), D3DXVECTOR3(0, 0, 1));
  // A 90° field of view: the corner of the view at depth 2 is (±2a, ±2).
  ExpectNear(Coord(D3DXVECTOR3(8.0f / 3.0f, 2, 2), proj), D3DXVECTOR3(1, 1, 0.505f));
}

TEST(D3DXMatrix, OrthoMapsTheBoxToClipSpace) {
  D3DXMATRIX ortho;
  D3DXMatrixOrthoLH(&ortho, 800, 600, 0, 1);
  // Width 800 scales x by 2/800, so 400 maps to 1; height 600 maps 300 to 1; depth 0..1 passes
  // through unchanged.
  ExpectNear(Coord(D3DXVECTOR3(400, 300, 0.5f), ortho), D3DXVECTOR3(1, 1, 0.5f));
  // Bottom is 600 and top is 0, so y grows downward as in pixel coordinates: the top-left pixel
  // maps to (−1, 1) and (800, 600) to (1, −1).
  D3DXMatrixOrthoOffCenterLH(&ortho, 0, 800, 600, 0, 0, 1);
  ExpectNear(Coord(D3DXVECTOR3(0, 0, 0), ortho), D3DXVECTOR3(-1, 1, 0));
  ExpectNear(Coord(D3DXVECTOR3(800, 600, 1), ortho), D3DXVECTOR3(1, -1, 1));
}

// One shadow projection. light is a direction when its w is 0 and a position when w is 1. plane
// (a,b,c,d) holds points with ax + by + cz + d = 0. shadow is the expected point after the
// division by w.
struct ShadowCase {
  const char* what;
  D3DXVECTOR4 light;
  D3DXPLANE plane;
  D3DXVECTOR3 point;
  D3DXVECTOR3 shadow;
};
// gtest prints parameters through this overload, so failing cases are labelled by their
// description rather than by raw bytes.
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.what; }

class D3DXShadow : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(D3DXShadow, FlattensOntoThePlaneAwayFromTheLight) {
  const ShadowCase& c = GetParam();
  D3DXMATRIX m;
  EXPECT_EQ(D3DXMatrixShadow(&m, &c.light, &c.plane), &m);
  // Coord divides by w, so only the projected position is compared here; the sign of w itself is
  // checked by D3DXShadowW.
  ExpectNear(Coord(c.point, m), c.shadow);
}

// The point light at (0,10,0) casts (1,5,0) along its ray to (2,0,0). The plane (0,−4,0,0) shows
// that the plane's scale cancels in the division by w. (0,1,0,−1) is the plane y = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, D3DXShadow,
    ::testing::Values(
        ShadowCase{"light straight above", D3DXVECTOR4(0, 1, 0, 0), D3DXPLANE(0, -1, 0, 0), D3DXVECTOR3(3, 5, 7),
                   D3DXVECTOR3(3, 0, 7)},
        ShadowCase{"slanting light", D3DXVECTOR4(1, 1, 0, 0), D3DXPLANE(0, -1, 0, 0), D3DXVECTOR3(0, 2, 0),
                   D3DXVECTOR3(-2, 0, 0)},
        ShadowCase{"unnormalised plane", D3DXVECTOR4(1, 1, 0, 0), D3DXPLANE(0, -4, 0, 0), D3DXVECTOR3(0, 2, 0),
                   D3DXVECTOR3(-2, 0, 0)},
        ShadowCase{"point light", D3DXVECTOR4(0, 10, 0, 1), D3DXPLANE(0, 1, 0, 0), D3DXVECTOR3(1, 5, 0),
                   D3DXVECTOR3(2, 0, 0)},
        ShadowCase{"raised plane", D3DXVECTOR4(0, 1, 0, 0), D3DXPLANE(0, 1, 0, -1), D3DXVECTOR3(4, 9, -2),
                   D3DXVECTOR3(4, 1, -2)}));

// The homogeneous result itself, not only x/w: a negative w is clipped away
// by the rasteriser even where x/w and y/w are right.
struct ShadowWCase {
  const char* what;
  D3DXVECTOR4 light;
  D3DXVECTOR3 point;
  D3DXVECTOR4 shadow;  // before the division by w
};
void PrintTo(const ShadowWCase& c, std::ostream* os) { *os << c.what; }

class D3DXShadowW : public ::testing::TestWithParam<ShadowWCase> {};

// Uses only the ground plane (0,−1,0,0) and lights with w = 0. For such lights w comes out as
// dot(plane, light), which is positive when the light points downward along the plane's normal.
TEST_P(D3DXShadowW, TheEnginesDownwardLightGivesAPositiveW) {
  const ShadowWCase& c = GetParam();
  const D3DXPLANE ground(0, -1, 0, 0);
  D3DXMATRIX m;
  D3DXMatrixShadow(&m, &c.light, &ground);
  D3DXVECTOR4 out;
  // The matrix gives dot(P,L)·p − L·dot(P,p). Slanting case: dot(P,L) = 2 and dot(P,p) = −2, so
  // (0,4,10,2) + (2,−4,0,0) = (2,0,10,2), which is (1,0,5) after dividing by w.
  D3DXVec3Transform(&out, &c.point, &m);
  EXPECT_GT(out.w, 0.0f);
  ExpectNear(out, c.shadow);
}

INSTANTIATE_TEST_SUITE_P(
    Lights, D3DXShadowW,
    ::testing::Values(
        // The engine's light: straight down; w = dot(plane, light) = 1.
        ShadowWCase{"straight down", D3DXVECTOR4(0, -1, 0, 0), D3DXVECTOR3(1, 2, 3), D3DXVECTOR4(1, 0, 3, 1)},
        // Slanting down and along +x: a point 2 above the ground lands 1 further along x.
        ShadowWCase{"slanting down", D3DXVECTOR4(1, -2, 0, 0), D3DXVECTOR3(0, 2, 5), D3DXVECTOR4(2, 0, 10, 2)}));
// With row vectors, Multiply(out, a, b) applies a first. Translate then scale takes the origin to
// (1,0,0) and then to (2,0,0). Scale then translate leaves the origin at 0 and then moves it to
// (1,0,0).
TEST(D3DXMatrix, MultiplyAppliesTheFirstMatrixFirst) {
  D3DXMATRIX t, s, ts, st;
  D3DXMatrixTranslation(&t, 1, 0, 0);
  D3DXMatrixScaling(&s, 2, 2, 2);
  EXPECT_EQ(D3DXMatrixMultiply(&ts, &t, &s), &ts);
  D3DXMatrixMultiply(&st, &s, &t);
  ExpectNear(Coord(D3DXVECTOR3(0, 0, 0), ts), D3DXVECTOR3(2, 0, 0));
  ExpectNear(Coord(D3DXVECTOR3(0, 0, 0), st), D3DXVECTOR3(1, 0, 0));
  // operator* gives the same product as D3DXMatrixMultiply.
  ExpectNear(t * s, ts);

  // The output may be an input.
  D3DXMATRIX a = t;
  // The output is also the left operand, so the product has to be formed before any element of a
  // is overwritten.
  D3DXMatrixMultiply(&a, &a, &s);
  ExpectNear(a, ts);
  D3DXMATRIX b = s;
  // The same with the output as the right operand.
  D3DXMatrixMultiply(&b, &t, &b);
  ExpectNear(b, ts);
}

TEST(D3DXMatrix, TransposeAndIdentity) {
  D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), t;
  EXPECT_EQ(D3DXMatrixTranspose(&t, &m), &t);
  // Exact equality holds because transposing only moves elements.
  EXPECT_EQ(t, D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
  D3DXMatrixTranspose(&m, &m);
  EXPECT_EQ(m, t);
  // m(0, 1) reads row 0, column 1, which after the transpose holds the original m[1][0] = 5.
  EXPECT_EQ(m(0, 1), 5.0f);

  D3DXMATRIX id;
  D3DXMatrixIdentity(&id);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&id));
  EXPECT_FALSE(D3DXMatrixIsIdentity(&m));
  D3DXMATRIX mt;
  // MultiplyTranspose gives the transpose of id · m; since m is already transposed, the original
  // row order comes back.
  D3DXMatrixMultiplyTranspose(&mt, &id, &m);
  EXPECT_EQ(mt, D3DXMATRIX(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
}

TEST(D3DXMatrix, InverseOfScaleAndTranslation) {
  D3DXMATRIX s, t, m, inv;
  D3DXMatrixScaling(&s, 2, 4, 8);
  D3DXMatrixTranslation(&t, 1, 2, 3);
  // Scale first, then translate: m is diag(2,4,8) with (1,2,3) in row 3, so the determinant is 2 ·
  // 4 · 8 = 64.
  m = s * t;
  float det = 0;
  EXPECT_EQ(D3DXMatrixInverse(&inv, &det, &m), &inv);
  EXPECT_NEAR(det, 64.0f, kEps);
  // The inverse undoes the translation, then the scale: 1/2, 1/4 and 1/8 on the diagonal, and row
  // 3 is (−1/2, −2/4, −3/8) = (−0.5, −0.5, −0.375).
  ExpectNear(inv, D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1));
  EXPECT_NEAR(D3DXMatrixDeterminant(&m), 64.0f, kEps);
}

TEST(D3DXMatrix, InverseTimesTheMatrixIsTheIdentity) {
  D3DXMATRIX m(2, 1, 0, 0, -1, 3, 1, 0, 0, 2, 1, 1, 4, -2, 5, 1), inv, id;
  // A null determinant pointer is accepted; success returns a non-null pointer.
  ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &m), nullptr);
  D3DXMatrixIdentity(&id);
  ExpectNear(m * inv, id, 1e-5f);
  ExpectNear(inv * m, id, 1e-5f);
  // In place.
  D3DXMATRIX same = m;
  // The inverse may be written over its own input.
  ASSERT_EQ(D3DXMatrixInverse(&same, nullptr, &same), &same);
  ExpectNear(same, inv);
}

TEST(D3DXMatrix, InverseOfASingularMatrixIsNullAndLeavesTheOutput) {
  D3DXMATRIX flat, out(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
  const D3DXMATRIX before = out;
  // Scaling y by 0 flattens space, so the determinant is 0.
  D3DXMatrixScaling(&flat, 1, 0, 1);
  // det starts at 5 so the test sees 0 actually written.
  float det = 5;
  EXPECT_EQ(D3DXMatrixInverse(&out, &det, &flat), nullptr);
  EXPECT_EQ(det, 0.0f);
  // A failed inverse leaves the output untouched.
  EXPECT_EQ(out, before);
  // The second row is twice the first, another zero determinant.
  D3DXMATRIX rows(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);  // two parallel rows
  EXPECT_EQ(D3DXMatrixInverse(&out, nullptr, &rows), nullptr);
  EXPECT_EQ(out, before);
}

struct RotationCase {
  const char* what;
  // A captureless lambda converts to this function pointer, so each case builds its matrix when
  // the test runs.
  D3DXMATRIX (*make)();
  D3DXVECTOR3 in;
  D3DXVECTOR3 out;
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.what; }

class D3DXRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(D3DXRotation, TurnsTheVector) {
  const RotationCase& c = GetParam();
  ExpectNear(Coord(c.in, c.make()), c.out);
}

// Rotations are left-handed: a positive turn about x takes y to z, about y takes x to −z, and
// about z takes x to y.
INSTANTIATE_TEST_SUITE_P(
    Cases, D3DXRotation,
    ::testing::Values(
        RotationCase{"x 90 turns y to z", [] { D3DXMATRIX m; return *D3DXMatrixRotationX(&m, D3DX_PI / 2); },
                     D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)},
        RotationCase{"y 90 turns x to -z", [] { D3DXMATRIX m; return *D3DXMatrixRotationY(&m, D3DX_PI / 2); },
                     D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 0, -1)},
        RotationCase{"z 90 turns x to y", [] { D3DXMATRIX m; return *D3DXMatrixRotationZ(&m, D3DX_PI / 2); },
                     D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)},
        RotationCase{"axis x as rotation x",
                     [] {
                       // An axis of length 2 gives the same turn as the unit x axis.
                       D3DXVECTOR3 a(2, 0, 0);
                       D3DXMATRIX m;
                       return *D3DXMatrixRotationAxis(&m, &a, D3DX_PI / 2);
                     },
                     D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)},
        RotationCase{"axis (1,1,1) 120 cycles the axes",
                     [] {
                       // A 120° turn about the diagonal (1,1,1) maps x to y, y to z and z to x.
                       D3DXVECTOR3 a(1, 1, 1);
                       D3DXMATRIX m;
                       return *D3DXMatrixRotationAxis(&m, &a, 2 * D3DX_PI / 3);
                     },
                     D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)},
        RotationCase{"yaw pitch roll: roll z, then pitch x, then yaw y",
                     [] { D3DXMATRIX m; return *D3DXMatrixRotationYawPitchRoll(&m, D3DX_PI / 2, D3DX_PI / 2, D3DX_PI / 2); },
                     // x -roll-> y -pitch-> z -yaw-> x
                     D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(1, 0, 0)},
        RotationCase{"yaw pitch roll: y",
                     [] { D3DXMATRIX m; return *D3DXMatrixRotationYawPitchRoll(&m, D3DX_PI / 2, D3DX_PI / 2, D3DX_PI / 2); },
                     // y -roll-> -x -pitch-> -x -yaw-> z
                     D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)},
        RotationCase{"quaternion about y",
                     [] { return FromQuaternion(AxisAngle(0, 1, 0, D3DX_PI / 2)); }, D3DXVECTOR3(1, 0, 0),
                     D3DXVECTOR3(0, 0, -1)}));

TEST(D3DXQuaternion, RotationAxisIsHalfAngle) {
  // The axis (0,3,0) is normalised to (0,1,0); a 90° turn puts sin 45° in y and cos 45° in w.
  ExpectNear(AxisAngle(0, 3, 0, D3DX_PI / 2), D3DXQUATERNION(0, kS45, 0, kS45));
  // A 180° turn about x: sin 90° = 1 in x and cos 90° = 0 in w.
  ExpectNear(AxisAngle(1, 0, 0, D3DX_PI), D3DXQUATERNION(1, 0, 0, 0));
}

TEST(D3DXQuaternion, MultiplyIsTheFirstRotationFollowedByTheSecond) {
  D3DXQUATERNION z90 = AxisAngle(0, 0, 1, D3DX_PI / 2), x90 = AxisAngle(1, 0, 0, D3DX_PI / 2), q;
  // Multiply(out, a, b) means a's rotation followed by b's, the same order as the matrix product.
  EXPECT_EQ(D3DXQuaternionMultiply(&q, &z90, &x90), &q);
  // x -z90-> y -x90-> z
  ExpectNear(Coord(D3DXVECTOR3(1, 0, 0), FromQuaternion(q)), D3DXVECTOR3(0, 0, 1));
  ExpectNear(FromQuaternion(q), FromQuaternion(z90) * FromQuaternion(x90));
  // operator* on quaternions agrees with D3DXQuaternionMultiply.
  ExpectNear(z90 * x90, q);
  D3DXQuaternionMultiply(&q, &x90, &z90);
  // x -x90-> x -z90-> y
  ExpectNear(Coord(D3DXVECTOR3(1, 0, 0), FromQuaternion(q)), D3DXVECTOR3(0, 1, 0));
}

TEST(D3DXQuaternion, YawPitchRollMatchesTheMatrix) {
  const float yaw = 0.3f, pitch = -1.1f, roll = 2.4f;
  D3DXQUATERNION q;
  D3DXMATRIX m;
  EXPECT_EQ(D3DXQuaternionRotationYawPitchRoll(&q, yaw, pitch, roll), &q);
  D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
  // Arbitrary angles of mixed sign make sure the quaternion and the matrix apply yaw, pitch and
  // roll in the same order.
  ExpectNear(FromQuaternion(q), m);
  EXPECT_NEAR(D3DXQuaternionLength(&q), 1.0f, kEps);
}

TEST(D3DXQuaternion, RotationMatrixRoundTrips) {
  // Angles close to ±π are included along with moderate ones and an unnormalised axis. Comparing
  // the rebuilt matrices accepts either sign of the recovered quaternion, since q and −q give the
  // same matrix.
  for (const D3DXQUATERNION& q : {AxisAngle(1, 2, 3, 0.7f), AxisAngle(0, 1, 0, 3.0f), AxisAngle(1, 0, 0, 3.1f),
                                   AxisAngle(0, 0, 1, -3.1f), AxisAngle(1, -1, 0.5f, 2.9f)}) {
    D3DXMATRIX m = FromQuaternion(q);
    D3DXQUATERNION back;
    D3DXQuaternionRotationMatrix(&back, &m);
    ExpectNear(FromQuaternion(back), m);
  }
}

struct SlerpCase {
  const char* what;
  D3DXQUATERNION a, b;
  float t;
  D3DXQUATERNION want;
};
void PrintTo(const SlerpCase& c, std::ostream* os) { *os << c.what; }

class D3DXSlerp : public ::testing::TestWithParam<SlerpCase> {};

TEST_P(D3DXSlerp, InterpolatesAlongTheShorterArc) {
  const SlerpCase& c = GetParam();
  D3DXQUATERNION q;
  EXPECT_EQ(D3DXQuaternionSlerp(&q, &c.a, &c.b, c.t), &q);
  ExpectNear(q, c.want);
}

// sin and cos of 22.5°, the half angle of a 45° turn, which is halfway to a 90° turn.
const float kS22 = std::sin(D3DX_PI / 8), kC22 = std::cos(D3DX_PI / 8);

// (0, s, 0, −s) is a 270° turn about y. Its dot product with the identity is negative, so slerp
// goes toward its negation, a −90° turn, and halfway is −45° with half angle −22.5°. The
// equal-ends case has a zero angle between the ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, D3DXSlerp,
    ::testing::Values(
        SlerpCase{"halfway to y 90", D3DXQUATERNION(0, 0, 0, 1), D3DXQUATERNION(0, kS45, 0, kS45), 0.5f,
                  D3DXQUATERNION(0, kS22, 0, kC22)},
        SlerpCase{"start", D3DXQUATERNION(0, 0, 0, 1), D3DXQUATERNION(0, kS45, 0, kS45), 0.0f,
                  D3DXQUATERNION(0, 0, 0, 1)},
        SlerpCase{"end", D3DXQUATERNION(0, 0, 0, 1), D3DXQUATERNION(0, kS45, 0, kS45), 1.0f,
                  D3DXQUATERNION(0, kS45, 0, kS45)},
        SlerpCase{"quarter of y 90", D3DXQUATERNION(0, 0, 0, 1), D3DXQUATERNION(0, kS45, 0, kS45), 0.25f,
                  D3DXQUATERNION(0, std::sin(D3DX_PI / 16), 0, std::cos(D3DX_PI / 16))},
        SlerpCase{"negated end is the same rotation", D3DXQUATERNION(0, 0, 0, 1),
                  D3DXQUATERNION(0, -kS45, 0, -kS45), 0.5f, D3DXQUATERNION(0, kS22, 0, kC22)},
        SlerpCase{"y 270 is reached the short way, through -45", D3DXQUATERNION(0, 0, 0, 1),
                  D3DXQUATERNION(0, kS45, 0, -kS45), 0.5f, D3DXQUATERNION(0, -kS22, 0, kC22)},
        SlerpCase{"equal ends", D3DXQUATERNION(0, kS45, 0, kS45), D3DXQUATERNION(0, kS45, 0, kS45), 0.3f,
                  D3DXQUATERNION(0, kS45, 0, kS45)}));

TEST(D3DXMatrix, DecomposeSplitsScaleRotationAndTranslation) {
  D3DXMATRIX s, r, t;
  D3DXMatrixScaling(&s, 2, 3, 4);
  D3DXMatrixRotationY(&r, D3DX_PI / 2);
  D3DXMatrixTranslation(&t, 5, 6, 7);
  // Scale, then rotate, then translate, so decomposition should recover each part separately.
  D3DXMATRIX m = s * r * t;
  D3DXVECTOR3 scale, translation;
  D3DXQUATERNION rotation;
  EXPECT_EQ(D3DXMatrixDecompose(&scale, &rotation, &translation, &m), S_OK);
  ExpectNear(scale, D3DXVECTOR3(2, 3, 4));
  ExpectNear(translation, D3DXVECTOR3(5, 6, 7));
  // q and −q are the same rotation and either may come back, so the sign is fixed before
  // comparing.
  if (rotation.w < 0) rotation = -rotation;
  // A 90° turn about y: (0, sin 45°, 0, cos 45°).
  ExpectNear(rotation, D3DXQUATERNION(0, kS45, 0, kS45));
}

TEST(D3DXMatrix, DecomposeOfAFlatMatrixFails) {
  D3DXMATRIX flat;
  D3DXMatrixScaling(&flat, 1, 0, 1);
  D3DXVECTOR3 scale, translation;
  D3DXQUATERNION rotation;
  // A zero scale on one axis leaves no rotation to recover, and the call reports E_FAIL.
  EXPECT_EQ(D3DXMatrixDecompose(&scale, &rotation, &translation, &flat), E_FAIL);
}

TEST(D3DXVector, NormaliseGivesUnitLengthAndZeroStaysZero) {
  D3DXVECTOR3 v(3, 0, 4), out;
  EXPECT_EQ(D3DXVec3Normalize(&out, &v), &out);
  // (3,0,4) has length 5, giving (0.6, 0, 0.8).
  ExpectNear(out, D3DXVECTOR3(0.6f, 0, 0.8f));
  D3DXVECTOR3 zero(0, 0, 0);
  // out starts non-zero so the test sees the zero vector actually written.
  out = D3DXVECTOR3(7, 7, 7);
  D3DXVec3Normalize(&out, &zero);
  EXPECT_EQ(out, zero);

  D3DXVECTOR4 v4(0, 2, 0, 0), out4;
  EXPECT_EQ(D3DXVec4Normalize(&out4, &v4), &out4);
  // Exact equality holds because 2 / 2 is exactly 1.
  EXPECT_EQ(out4, D3DXVECTOR4(0, 1, 0, 0));
  D3DXVECTOR4 zero4(0, 0, 0, 0);
  D3DXVec4Normalize(&out4, &zero4);
  EXPECT_EQ(out4, zero4);
}

TEST(D3DXVector, TransformsUseRowVectors) {
  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, 10, 20, 30);
  D3DXVECTOR3 p(1, 2, 3);
  D3DXVECTOR4 out4;
  EXPECT_EQ(D3DXVec3Transform(&out4, &p, &t), &out4);
  // A point gets w = 1, so it picks up row 3's translation.
  ExpectNear(out4, D3DXVECTOR4(11, 22, 33, 1));
  D3DXVECTOR4 dir(1, 2, 3, 0);
  D3DXVec4Transform(&out4, &dir, &t);
  // A direction with w = 0 ignores the translation row.
  ExpectNear(out4, D3DXVECTOR4(1, 2, 3, 0));
  D3DXVECTOR3 n;
  // TransformNormal also leaves the translation out.
  D3DXVec3TransformNormal(&n, &p, &t);
  ExpectNear(n, p);

  D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  D3DXVECTOR4 v(1, 0, 2, 1);
  D3DXVec4Transform(&v, &v, &m);  // in place: (1 + 18 + 13, 2 + 20 + 14, 3 + 22 + 15, 4 + 24 + 16)
  ExpectNear(v, D3DXVECTOR4(32, 36, 40, 44));
}

TEST(D3DXVector, DotCrossLengthAndOperators) {
  D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), z;
  EXPECT_EQ(D3DXVec3Cross(&z, &x, &y), &z);
  EXPECT_EQ(z, D3DXVECTOR3(0, 0, 1));
  D3DXVECTOR3 a(1, 2, 3), b(4, -5, 6);
  // 1·4 + 2·(−5) + 3·6 = 4 − 10 + 18 = 12.
  EXPECT_FLOAT_EQ(D3DXVec3Dot(&a, &b), 12.0f);
  // 16 + 25 + 36 = 77.
  EXPECT_FLOAT_EQ(D3DXVec3Length(&b), std::sqrt(77.0f));
  EXPECT_EQ(a + b, D3DXVECTOR3(5, -3, 9));
  EXPECT_EQ(a - b, D3DXVECTOR3(-3, 7, -3));
  EXPECT_EQ(2.0f * a, D3DXVECTOR3(2, 4, 6));
  EXPECT_EQ(-a, D3DXVECTOR3(-1, -2, -3));
  D3DXVECTOR3 l;
  D3DXVec3Lerp(&l, &a, &b, 0.5f);
  EXPECT_EQ(l, D3DXVECTOR3(2.5f, -1.5f, 4.5f));
  D3DXVECTOR3 lo, hi;
  D3DXVec3Minimize(&lo, &a, &b);
  D3DXVec3Maximize(&hi, &a, &b);
  // Minimize and Maximize work per component, so each result mixes components from a and b.
  EXPECT_EQ(lo, D3DXVECTOR3(1, -5, 3));
  EXPECT_EQ(hi, D3DXVECTOR3(4, 2, 6));
  EXPECT_FLOAT_EQ(D3DXToRadian(180.0f), D3DX_PI);
}

TEST(D3DXColor, ConvertsToAndFromA8R8G8B8) {
  // Alpha is in the top byte, then red, green and blue; each byte is divided by 255.
  D3DXCOLOR c(0x80FF4000u);
  EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4000u);
  // Components outside 0..1 are clamped, 2 to 0xFF and −1 to 0. Blue 0.5 · 255 = 127.5 comes out
  // as 0x80.
  EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)), 0xFFFF0080u);
}

}  // namespace
