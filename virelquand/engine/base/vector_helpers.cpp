/*
 * Rotation, multiplication and projection helpers, worked out by hand on row-major matrices with
 * row vectors. The three private axis factors feed MakeRotationMatrix3 and, widened to 4 × 4 by
 * Widen, MakeRotationMatrix4. RotateVector builds the 3 × 3 rotation and multiplies the row vector
 * by it. The multiplies write into a temporary first, which lets the in-place forms pass the same
 * matrix as output and input.
 */
#include "virelquand/engine/base/vector_helpers.h"

#include <cmath>

namespace vq3 {

namespace {

// Degrees to radians, pi / 180.
constexpr float kDegToRad = 0.01745329251994f;

// The factor about one axis, by the angle in degrees.
Matrix3x3 RotationZ(float degrees) {
  // For row vectors, 90 degrees sends x (1, 0, 0) to the first row (0, 1, 0), so x turns toward y.
  const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return Mat3Set(c, s, 0, -s, c, 0, 0, 0, 1);
}
Matrix3x3 RotationX(float degrees) {
  const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  // 90 degrees takes y to z.
  return Mat3Set(1, 0, 0, 0, c, s, 0, -s, c);
}
Matrix3x3 RotationY(float degrees) {
  const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  // 90 degrees takes z to x.
  return Mat3Set(c, 0, -s, 0, 1, 0, s, 0, c);
}

D3DXMATRIX Widen(const Matrix3x3& r) {
  D3DXMATRIX out;
  // The identity leaves the fourth row and column as 0 0 0 1, so no translation is added.
  D3DXMatrixIdentity(&out);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out.m[i][j] = r.m[i][j];
  return out;
}

}  // namespace

int Vec3Normalize(D3DXVECTOR3* v) {
  const float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  // Only an exact zero length is refused; any other vector is divided.
  if (length == 0.0f) return 0;
  const float inverse = 1.0f / length;
  v->x *= inverse;
  v->y *= inverse;
  v->z *= inverse;
  return 1;
}

void WrapAngles(D3DXVECTOR3* angles) {
  WrapAngle(&angles->x);
  WrapAngle(&angles->y);
  WrapAngle(&angles->z);
}

Matrix3x3* MakeRotationMatrix3(Matrix3x3* out, const D3DXVECTOR3* angles) {
  Matrix3x3 m = Mat3Set(1, 0, 0, 0, 1, 0, 0, 0, 1);
  // m ends as Rz × Rx × Ry, so a row vector is turned about z first; skipping a zero angle gives
  // the same product without computing its sine and cosine.
  if (angles->z != 0.0f) {
    const Matrix3x3 r = RotationZ(angles->z);
    Mat3MultiplyInPlace(&m, &r);
  }
  if (angles->x != 0.0f) {
    const Matrix3x3 r = RotationX(angles->x);
    Mat3MultiplyInPlace(&m, &r);
  }
  if (angles->y != 0.0f) {
    const Matrix3x3 r = RotationY(angles->y);
    Mat3MultiplyInPlace(&m, &r);
  }
  *out = m;
  return out;
}

D3DXMATRIX* MakeRotationMatrix4(D3DXMATRIX* out, const D3DXVECTOR3* angles) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  if (angles->z != 0.0f) {
    const D3DXMATRIX r = Widen(RotationZ(angles->z));
    Mat4MultiplyInPlace(&m, &r);
  }
  if (angles->x != 0.0f) {
    const D3DXMATRIX r = Widen(RotationX(angles->x));
    Mat4MultiplyInPlace(&m, &r);
  }
  if (angles->y != 0.0f) {
    const D3DXMATRIX r = Widen(RotationY(angles->y));
    Mat4MultiplyInPlace(&m, &r);
  }
  *out = m;
  return out;
}

D3DXVECTOR3* RotateVector(D3DXVECTOR3* out, const D3DXVECTOR3* in, const D3DXVECTOR3* angles) {
  Matrix3x3 r;
  MakeRotationMatrix3(&r, angles);
  const float x = in->x, y = in->y, z = in->z;
  // Each output component is the input dotted with one column of r, that is, in × r.
  out->x = x * r.m[0][0] + y * r.m[1][0] + z * r.m[2][0];
  out->y = x * r.m[0][1] + y * r.m[1][1] + z * r.m[2][1];
  out->z = x * r.m[0][2] + y * r.m[1][2] + z * r.m[2][2];
  return out;
}

D3DXVECTOR3* TransformVector3x3(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  const float x = v->x, y = v->y, z = v->z;
  out->x = x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0];
  out->y = x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1];
  out->z = x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2];
  return out;
}

D3DXMATRIX* Mat4Multiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  // Writing into t first keeps the result correct when out is a or b, as it is in the in-place
  // forms.
  D3DXMATRIX t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      t.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
  *out = t;
  return out;
}

Matrix3x3* Mat3Multiply(Matrix3x3* out, const Matrix3x3* a, const Matrix3x3* b) {
  Matrix3x3 t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j];
  *out = t;
  return out;
}

void Mat4MultiplyInPlace(D3DXMATRIX* m, const D3DXMATRIX* b) { Mat4Multiply(m, m, b); }

void Mat3MultiplyInPlace(Matrix3x3* m, const Matrix3x3* b) { Mat3Multiply(m, m, b); }

D3DXMATRIX Mat4Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMATRIX out;
  Mat4Multiply(&out, &a, &b);
  return out;
}

Matrix3x3 Mat3Set(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33) {
  return Matrix3x3{{{m11, m12, m13}, {m21, m22, m23}, {m31, m32, m33}}};
}

void NormalizeMatrixColumns(D3DXMATRIX* m) {
  for (int c = 0; c < 4; ++c) {
    D3DXVECTOR4 column(m->m[0][c], m->m[1][c], m->m[2][c], m->m[3][c]);
    D3DXVec4Normalize(&column, &column);
    m->m[0][c] = column.x;
    m->m[1][c] = column.y;
    m->m[2][c] = column.z;
    m->m[3][c] = column.w;
  }
}

D3DXVECTOR2* ProjectToScreen(D3DXVECTOR2* out, const D3DXVECTOR3* point, const D3DXMATRIX* m) {
  const float x = point->x, y = point->y, z = point->z;
  // w comes from the fourth column, and the x and y below are divided by it.
  const float w = x * m->m[0][3] + y * m->m[1][3] + z * m->m[2][3] + m->m[3][3];
  const float t = w != 0.0f ? 1.0f / w : 1.0f;
  const float nx = (x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + m->m[3][0]) * t;
  const float ny = (x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + m->m[3][1]) * t;
  // x from -1 to 1 maps to 0 to 640 and y from 1 to -1 maps to 0 to 480, so the centre (0, 0)
  // lands at (320, 240).
  out->x = (nx + 1.0f) * 320.0f;
  out->y = 240.0f - ny * 240.0f;
  return out;
}

}  // namespace vq3
