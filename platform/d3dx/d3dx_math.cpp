/*
 * Supplies D3DX-style vector, matrix, quaternion, colour and plane math in single precision; only
 * matrix inversion works in double. Vectors are rows multiplied on the left of a matrix, so a
 * point v maps to v·M, translation sits in the fourth row, and in a product A·B the transform A
 * acts first. Each function writes through out and returns it. Matrix products, transposes,
 * inverses, cross products and transforms build their result before storing it, so out may be one
 * of their inputs. Quaternion multiplication keeps the same order as matrix multiplication.
 */
#include "platform/d3dx/d3dx_math.h"

#include <algorithm>
#include <cmath>

namespace {

// Entry (i, j) is row i of a dotted with column j of b. Since v·(a·b) = (v·a)·b, a is applied
// first.
D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

D3DXMATRIX Identity() {
  D3DXMATRIX r;
  D3DXMatrixIdentity(&r);
  return r;
}

// The Hamilton product p·q (the rotation q followed by p).
D3DXQUATERNION Hamilton(const D3DXQUATERNION& p, const D3DXQUATERNION& q) {
  return {p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
          p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

BYTE ToByte(float v) {
  // Clamps to 0..1, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and -0.2 gives 0.
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<BYTE>(v * 255.0f + 0.5f);
}

}  // namespace

// ---------------------------------------------------------------- types

D3DXMATRIX::D3DXMATRIX(const float* f) {
  // Reads the 16 floats row by row, so f[4] becomes _21.
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = f[i];
}

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44) {
  _11 = f11; _12 = f12; _13 = f13; _14 = f14;
  _21 = f21; _22 = f22; _23 = f23; _24 = f24;
  _31 = f31; _32 = f32; _33 = f33; _34 = f34;
  _41 = f41; _42 = f42; _43 = f43; _44 = f44;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& b) {
  *this = Product(*this, b);
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] += b.m[i][j];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] -= b.m[i][j];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator*=(float s) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] *= s;
  return *this;
}

// Compares exactly, with no tolerance: a NaN entry makes matrices unequal, while -0.0 equals 0.0.
// D3DXMatrixIsIdentity therefore accepts only an exact identity.
bool D3DXMATRIX::operator==(const D3DXMATRIX& b) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != b.m[i][j]) return false;
  return true;
}

D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
  // Goes through D3DXQuaternionMultiply, so q is applied after this rotation, the same order as
  // the matrix *=.
  D3DXQuaternionMultiply(this, this, &q);
  return *this;
}

// Unpacks 0xAARRGGBB into floats in 0..1; for example, alpha byte 0x80 gives 128/255 ≈ 0.502.
D3DXCOLOR::D3DXCOLOR(DWORD argb)
    : r(((argb >> 16) & 0xFF) / 255.0f),
      g(((argb >> 8) & 0xFF) / 255.0f),
      b((argb & 0xFF) / 255.0f),
      a(((argb >> 24) & 0xFF) / 255.0f) {}

D3DXCOLOR::operator DWORD() const {
  // Packs back in the same byte order. Each channel goes through ToByte, so out-of-range floats
  // are clamped, and a byte read by the constructor comes back unchanged.
  return (static_cast<DWORD>(ToByte(a)) << 24) | (static_cast<DWORD>(ToByte(r)) << 16) |
         (static_cast<DWORD>(ToByte(g)) << 8) | ToByte(b);
}

// ---------------------------------------------------------------- vectors

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  // A zero-length vector yields the zero vector instead of dividing by zero; the 3- and
  // 4-component versions follow the same rule.
  float len = D3DXVec2Length(v);
  *out = len > 0.0f ? *v / len : D3DXVECTOR2(0.0f, 0.0f);
  return out;
}

float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }
float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a + *b;
  return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a - *b;
  return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
  *out = *v * s;
  return out;
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = *a + (*b - *a) * s;
  return out;
}

D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z));
  return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z));
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  float len = D3DXVec3Length(v);
  *out = len > 0.0f ? *v / len : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // Treats v as a point: w = 1 lets the fourth row add translation.
  D3DXVECTOR4 in(*v, 1.0f);
  return D3DXVec4Transform(out, &in, m);
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r;
  D3DXVec3Transform(&r, v, m);
  // Divides by w to project back to 3D, so a result of (2,4,6,2) gives (1,2,3). When w is 0, x, y
  // and z are kept as they are instead of dividing by zero.
  if (r.w != 0.0f) r /= r.w;
  *out = D3DXVECTOR3(r.x, r.y, r.z);
  return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // w = 0 drops the translation row, so only the upper 3×3 part of the matrix acts on the
  // direction, exactly as given.
  D3DXVECTOR4 in(*v, 0.0f), r;
  D3DXVec4Transform(&r, &in, m);
  *out = D3DXVECTOR3(r.x, r.y, r.z);
  return out;
}

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
float D3DXVec4Length(const D3DXVECTOR4* v) { return std::sqrt(D3DXVec4Dot(v, v)); }

D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
  float len = D3DXVec4Length(v);
  *out = len > 0.0f ? *v / len : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  const float in[4] = {v->x, v->y, v->z, v->w};
  float r[4];
  // r[j] is the input dotted with column j. With a translation of (10,0,0), the point (1,2,3,1)
  // becomes (11,2,3,1).
  for (int j = 0; j < 4; ++j) r[j] = in[0] * m->m[0][j] + in[1] * m->m[1][j] + in[2] * m->m[2][j] + in[3] * m->m[3][j];
  *out = D3DXVECTOR4(r);
  return out;
}

// ---------------------------------------------------------------- matrices

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out->m[i][j] = i == j ? 1.0f : 0.0f;
  return out;
}

// Relies on the exact operator== above.
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m) { return *m == Identity() ? TRUE : FALSE; }

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  *out = Product(*a, *b);
  return out;
}

D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  // Returns the transpose of a·b. The product is taken into p first, so out may alias a or b.
  D3DXMATRIX p = Product(*a, *b);
  return D3DXMatrixTranspose(out, &p);
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

namespace {

// Inverse by cofactors, in double precision; false for a singular matrix.
bool Invert(const D3DXMATRIX& src, D3DXMATRIX& dst, double& det) {
  // Works on a flattened row-major copy, with a[4·row + col].
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = src.m[i / 4][i % 4];
  double inv[16];
  // inv holds the adjugate: each entry is a signed 3×3 minor stored at the transposed position, so
  // inv[4] is the cofactor of a[1].
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row, reusing cofactors already computed.
  det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The singularity test is made in float: a determinant too small for a float, such as 1e-50,
  // counts as singular even though the double is nonzero.
  if (static_cast<float>(det) == 0.0f) return false;
  // Each cofactor is divided by det in double, and only then narrowed to float.
  for (int i = 0; i < 16; ++i) dst.m[i / 4][i % 4] = static_cast<float>(inv[i] / det);
  return true;
}

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
  D3DXMATRIX unused;
  double det = 0.0;
  // Called only for the determinant, which is filled before the singularity check; the inverse
  // written to unused is thrown away.
  Invert(*m, unused, det);
  return static_cast<float>(det);
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  D3DXMATRIX r;
  double det = 0.0;
  bool ok = Invert(*m, r, det);
  // The determinant is written even on failure; then nullptr is returned and out is left
  // untouched.
  if (determinant) *determinant = static_cast<float>(det);
  if (!ok) return nullptr;
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  D3DXMatrixIdentity(out);
  out->_11 = sx;
  out->_22 = sy;
  out->_33 = sz;
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  D3DXMatrixIdentity(out);
  // Translation goes in the fourth row because points are row vectors with w = 1.
  out->_41 = x;
  out->_42 = y;
  out->_43 = z;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  // With row vectors, (0,1,0)·RotationX(π/2) = (0,0,1), so +y turns toward +z.
  out->_22 = c;
  out->_23 = s;
  out->_32 = -s;
  out->_33 = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  // (0,0,1)·RotationY(π/2) = (1,0,0), so +z turns toward +x.
  out->_11 = c;
  out->_13 = -s;
  out->_31 = s;
  out->_33 = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(out);
  // (1,0,0)·RotationZ(π/2) = (0,1,0), so +x turns toward +y.
  out->_11 = c;
  out->_12 = s;
  out->_21 = -s;
  out->_22 = c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v;
  // The axis is normalized first, so its length does not matter. A zero axis leaves c times the
  // identity in the upper 3×3.
  D3DXVec3Normalize(&v, axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  D3DXMatrixIdentity(out);
  out->_11 = t * v.x * v.x + c;
  out->_12 = t * v.x * v.y + s * v.z;
  out->_13 = t * v.x * v.z - s * v.y;
  out->_21 = t * v.x * v.y - s * v.z;
  out->_22 = t * v.y * v.y + c;
  out->_23 = t * v.y * v.z + s * v.x;
  out->_31 = t * v.x * v.z + s * v.y;
  out->_32 = t * v.y * v.z - s * v.x;
  out->_33 = t * v.z * v.z + c;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = z * x * y;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  // q is not normalized here, so a non-unit q gives a matrix that is not a pure rotation.
  const float x = q->x, y = q->y, z = q->z, w = q->w;
  D3DXMatrixIdentity(out);
  // For example, q = (0, 0, 0.7071, 0.7071) gives _11 = 0, _12 = 1, _21 = -1 and _22 = 0, the same
  // as D3DXMatrixRotationZ(π/2).
  out->_11 = 1.0f - 2.0f * (y * y + z * z);
  out->_12 = 2.0f * (x * y + z * w);
  out->_13 = 2.0f * (x * z - y * w);
  out->_21 = 2.0f * (x * y - z * w);
  out->_22 = 1.0f - 2.0f * (x * x + z * z);
  out->_23 = 2.0f * (y * z + x * w);
  out->_31 = 2.0f * (x * z + y * w);
  out->_32 = 2.0f * (y * z - x * w);
  out->_33 = 1.0f - 2.0f * (x * x + y * y);
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // The z axis points from the eye to the target; x = up × z and y = z × x complete the basis. If
  // up is parallel to the view direction, x normalizes to zero, and so does y.
  D3DXVECTOR3 zaxis = *at - *eye, xaxis, yaxis;
  D3DXVec3Normalize(&zaxis, &zaxis);
  D3DXVec3Cross(&xaxis, up, &zaxis);
  D3DXVec3Normalize(&xaxis, &xaxis);
  D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
  *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0.0f,  //
                    xaxis.y, yaxis.y, zaxis.y, 0.0f,  //
                    xaxis.z, yaxis.z, zaxis.z, 0.0f,  //
                    -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye), -D3DXVec3Dot(&zaxis, eye), 1.0f);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn, float zf) {
  // yScale is cot(fovY/2), so a 90° field gives 1. xScale divides by the aspect ratio, so 4/3
  // gives 0.75.
  const float yScale = 1.0f / std::tan(fovY * 0.5f);
  const float xScale = yScale / aspect;
  // After the w divide, depth is q·(z − zn)/z, so z = zn maps to 0 and z = zf maps to 1. The 1 in
  // _34 copies view z into w.
  const float q = zf / (zf - zn);
  *out = D3DXMATRIX(xScale, 0.0f, 0.0f, 0.0f,  //
                    0.0f, yScale, 0.0f, 0.0f,  //
                    0.0f, 0.0f, q, 1.0f,       //
                    0.0f, 0.0f, -zn * q, 0.0f);
  return out;
}

// Maps x in [−w/2, w/2] to [−1, 1] and z in [zn, zf] to [0, 1], with no w divide; w = 800 sends x
// = 400 to 1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2.0f / w, 0.0f, 0.0f, 0.0f,          //
                    0.0f, 2.0f / h, 0.0f, 0.0f,          //
                    0.0f, 0.0f, 1.0f / (zf - zn), 0.0f,  //
                    0.0f, 0.0f, zn / (zn - zf), 1.0f);
  return out;
}

// Maps l..r and b..t to −1..1. With l = 0 and r = 640, x = 320 gives 640/640 + 640/(−640) = 0, and
// x = 640 gives 1.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf) {
  *out = D3DXMATRIX(2.0f / (r - l), 0.0f, 0.0f, 0.0f,     //
                    0.0f, 2.0f / (t - b), 0.0f, 0.0f,     //
                    0.0f, 0.0f, 1.0f / (zf - zn), 0.0f,  //
                    (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1.0f);
  return out;
}

D3DXMATRIX* D3DXMatrixShadow(D3DXMATRIX* out, const D3DXVECTOR4* light, const D3DXPLANE* plane) {
  D3DXPLANE p;
  // The plane is normalized before it is used.
  D3DXPlaneNormalize(&p, plane);
  const float pv[4] = {p.a, p.b, p.c, p.d};
  const float lv[4] = {light->x, light->y, light->z, light->w};
  // dot(P, L)·I − P·Lᵀ: a point on the plane keeps its place with w scaled by
  // dot(P, L), so w stays positive while the light shines along the normal.
  const float d = pv[0] * lv[0] + pv[1] * lv[1] + pv[2] * lv[2] + pv[3] * lv[3];
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = (i == j ? d : 0.0f) - pv[i] * lv[j];
  *out = r;
  return out;
}

HRESULT D3DXMatrixDecompose(D3DXVECTOR3* outScale, D3DXQUATERNION* outRotation, D3DXVECTOR3* outTranslation,
                            const D3DXMATRIX* m) {
  // With row vectors, each of the first three rows is a scaled basis axis, so the row lengths give
  // the scale.
  D3DXVECTOR3 rows[3] = {{m->_11, m->_12, m->_13}, {m->_21, m->_22, m->_23}, {m->_31, m->_32, m->_33}};
  D3DXVECTOR3 scale(D3DXVec3Length(&rows[0]), D3DXVec3Length(&rows[1]), D3DXVec3Length(&rows[2]));
  // A mirroring matrix keeps a proper rotation by taking the mirror into the x scale.
  D3DXVECTOR3 cross;
  D3DXVec3Cross(&cross, &rows[0], &rows[1]);
  if (D3DXVec3Dot(&cross, &rows[2]) < 0.0f) scale.x = -scale.x;

  // Translation and scale are written before the zero-scale check, so they are filled even when
  // E_FAIL is returned; the rotation is left untouched in that case.
  if (outTranslation) *outTranslation = D3DXVECTOR3(m->_41, m->_42, m->_43);
  if (outScale) *outScale = scale;
  if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return E_FAIL;

  if (outRotation) {
    D3DXMATRIX r;
    D3DXMatrixIdentity(&r);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = m->m[i][j] / s[i];
    D3DXQuaternionRotationMatrix(outRotation, &r);
  }
  return S_OK;
}

// ---------------------------------------------------------------- quaternions

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
  return out;
}

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionDot(q, q)); }

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  float len = D3DXQuaternionLength(q);
  *out = len > 0.0f ? *q / len : D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
  return out;
}

D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
  return out;
}

D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  // The inverse is the conjugate divided by the squared length, so a unit quaternion's inverse is
  // its conjugate; a zero quaternion yields zero.
  const float n = D3DXQuaternionDot(q, q);
  D3DXQUATERNION c;
  D3DXQuaternionConjugate(&c, q);
  *out = n > 0.0f ? c / n : D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
  return out;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  *out = Hamilton(*b, *a);
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v;
  D3DXVec3Normalize(&v, axis);
  // Uses the half-angle form: axis (0,0,2) with angle π gives (0,0,1,cos(π/2)) ≈ (0,0,1,0), after
  // the axis is normalized.
  const float s = std::sin(angle * 0.5f);
  *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle * 0.5f));
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll) {
  const D3DXVECTOR3 xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 1);
  D3DXQUATERNION qr, qp, qy;
  D3DXQuaternionRotationAxis(&qr, &zAxis, roll);
  D3DXQuaternionRotationAxis(&qp, &xAxis, pitch);
  D3DXQuaternionRotationAxis(&qy, &yAxis, yaw);
  // Roll first, then pitch, then yaw, as the matrix of the same name.
  *out = qr * qp * qy;
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  // Divides by whichever of w, x, y, z is largest, so s never gets small and the division stays
  // accurate.
  const float trace = m->_11 + m->_22 + m->_33;
  D3DXQUATERNION q;
  if (trace > 0.0f) {
    // For the identity, trace 3 gives s = 4, w = 1 and x = y = z = 0. The off-diagonal differences
    // recover the rest: _23 − _32 = 4xw in the layout that D3DXMatrixRotationQuaternion builds.
    const float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4w
    q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s);
  } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
    const float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;  // 4x
    q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
  } else if (m->_22 >= m->_33) {
    const float s = std::sqrt(1.0f - m->_11 + m->_22 - m->_33) * 2.0f;  // 4y
    q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
  } else {
    const float s = std::sqrt(1.0f - m->_11 - m->_22 + m->_33) * 2.0f;  // 4z
    q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s);
  }
  *out = q;
  return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b, float t) {
  D3DXQUATERNION end = *b;
  float cosTheta = D3DXQuaternionDot(a, b);
  // q and -q are the same rotation: go towards the one on the shorter arc.
  if (cosTheta < 0.0f) {
    end = -end;
    cosTheta = -cosTheta;
  }
  float wa = 1.0f - t, wb = t;
  // Nearly equal rotations fall back to plain linear weights, since sinθ would be close to zero.
  // That path returns a quaternion that is not renormalized.
  if (cosTheta < 0.9999f) {
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    // Example: t = 0.5 and cosθ = 0 give θ = π/2, and both weights become sin(π/4)/1 ≈ 0.7071,
    // which keeps unit length.
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  *out = *a * wa + end * wb;
  return out;
}

// ---------------------------------------------------------------- planes

float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d; }
// D3DXPlaneDotCoord treats v as a point with w = 1. This one leaves out d, so it measures a
// direction against the normal only.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z; }

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  // Only the normal's length is used, and all four terms are scaled by it, so (0,2,0,4) becomes
  // (0,1,0,2). A zero normal yields an all-zero plane.
  const float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  const float k = len > 0.0f ? 1.0f / len : 0.0f;
  *out = D3DXPLANE(p->a * k, p->b * k, p->c * k, p->d * k);
  return out;
}

D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
  return out;
}
