/*
 * Small math helpers: rounding to hundredths, building the game's z-x-y rotation matrix from
 * degree angles and applying its 3 × 3 part to vectors, turning a vector about an axis with a
 * quaternion, and projecting a world point to pixel coordinates with a combined matrix.
 */
#include "virelquand4/engine/base/vector_helpers.h"

#include <cmath>

namespace vq4 {

namespace {
constexpr float kDegToRad = 0.0174532925199f;
}

float RoundHundredth(float x) {
  const float hundredth = 0.01f;
  // The product goes through double before the half is added, and ties round upward: -0.125 gives
  // floor(-12.5 + 0.5) × 0.01 = -0.12.
  return static_cast<float>(std::floor(static_cast<double>(x * 100.0f) + 0.5) * hundredth);
}

void RoundVector(D3DXVECTOR3* v) {
  v->x = RoundHundredth(v->x);
  v->y = RoundHundredth(v->y);
  v->z = RoundHundredth(v->z);
}

D3DXMATRIX* MakeRotationMatrix4(D3DXMATRIX* out, const D3DXVECTOR3* angles) {
  D3DXMATRIX m, r;
  D3DXMatrixIdentity(&m);
  // Each factor multiplies on the right of the running product, so the order of these three lines
  // fixes the order z, x, y.
  if (angles->z != 0.0f) D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&r, angles->z * kDegToRad));
  if (angles->x != 0.0f) D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationX(&r, angles->x * kDegToRad));
  if (angles->y != 0.0f) D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationY(&r, angles->y * kDegToRad));
  *out = m;
  return out;
}

D3DXVECTOR3* RotateVector(D3DXVECTOR3* out, const D3DXVECTOR3* in, const D3DXVECTOR3* angles) {
  D3DXMATRIX m;
  MakeRotationMatrix4(&m, angles);
  // Only the 3 × 3 part is used, so a translation in the matrix would have no effect.
  return TransformVector3x3(out, in, &m);
}

D3DXVECTOR3* TransformVector3x3(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  const float x = v->x, y = v->y, z = v->z;
  out->x = x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0];
  out->y = x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1];
  out->z = x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2];
  return out;
}

D3DXVECTOR3* RotateVectorAxis(D3DXVECTOR3* out, const D3DXVECTOR3* in, const D3DXVECTOR3* axis, float angle) {
  D3DXQUATERNION q, conj;
  D3DXQuaternionRotationAxis(&q, axis, angle);
  conj = D3DXQUATERNION(-q.x, -q.y, -q.z, q.w);
  D3DXVECTOR3 n;
  // The input is normalised for the quaternion product and its length restored afterwards.
  D3DXVec3Normalize(&n, in);
  D3DXQUATERNION p(n.x, n.y, n.z, 0.0f);
  // D3DX order: the first argument's rotation first, so this is q · p · q*.
  D3DXQuaternionMultiply(&p, &conj, &p);
  D3DXQuaternionMultiply(&p, &p, &q);
  const float length = D3DXVec3Length(in);
  *out = D3DXVECTOR3(p.x * length, p.y * length, p.z * length);
  return out;
}

D3DXVECTOR2* ProjectToScreen(D3DXVECTOR2* out, const D3DXVECTOR3* point, const D3DXMATRIX* m, float width,
                             float height) {
  const float x = point->x, y = point->y, z = point->z;
  const float w = x * m->m[0][3] + y * m->m[1][3] + z * m->m[2][3] + m->m[3][3];
  const float t = w != 0.0f ? 1.0f / w : 1.0f;
  const float cx = x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + m->m[3][0];
  const float cy = x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + m->m[3][1];
  out->x = (cx * t + 1.0f) * width * 0.5f;
  // y is flipped: a projected y of 1 maps to row 0 at the top.
  out->y = (1.0f - cy * t) * height * 0.5f;
  return out;
}

}  // namespace vq4
