#pragma once
// The vector and matrix helpers of this edition. It computes its rotations,
// products and projections itself (D3DX serves only for the matrix transpose and
// inverse and 4-vector normalisation). Matrices are row-major with row vectors
// (v × M, the translation in the fourth row); angles are degrees, and a rotation
// from three angles turns about z, then x, then y.
#include "common/core/wrap_angle.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

// A 3 × 3 matrix, rows first.
struct Matrix3x3 {
  float m[3][3];
};

// Scales the vector to length 1; a vector of length 0 is left as it is and gives 0, else 1.
int Vec3Normalize(D3DXVECTOR3* v);
// WrapAngle on x, y and z.
void WrapAngles(D3DXVECTOR3* angles);

// Rz × Rx × Ry from the angles (x, y, z); an angle of exactly 0 adds no factor.
Matrix3x3* MakeRotationMatrix3(Matrix3x3* out, const D3DXVECTOR3* angles);
D3DXMATRIX* MakeRotationMatrix4(D3DXMATRIX* out, const D3DXVECTOR3* angles);
// `in` as a row vector times MakeRotationMatrix3(angles).
D3DXVECTOR3* RotateVector(D3DXVECTOR3* out, const D3DXVECTOR3* in, const D3DXVECTOR3* angles);
// The vector times the upper-left 3 × 3 of the matrix (the translation ignored).
D3DXVECTOR3* TransformVector3x3(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);

// out = a × b, computed apart, so that out may be a or b.
D3DXMATRIX* Mat4Multiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
Matrix3x3* Mat3Multiply(Matrix3x3* out, const Matrix3x3* a, const Matrix3x3* b);
// m = m × b.
void Mat4MultiplyInPlace(D3DXMATRIX* m, const D3DXMATRIX* b);
void Mat3MultiplyInPlace(Matrix3x3* m, const Matrix3x3* b);
D3DXMATRIX Mat4Product(const D3DXMATRIX& a, const D3DXMATRIX& b);
// The nine values row by row.
Matrix3x3 Mat3Set(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32, float m33);

// Normalises each of the four columns taken as a 4-vector.
void NormalizeMatrixColumns(D3DXMATRIX* m);

// The screen position (origin top left) of a point under world × view ×
// projection on the fixed 640 × 480 screen; no clipping, w = 0 divides by 1.
D3DXVECTOR2* ProjectToScreen(D3DXVECTOR2* out, const D3DXVECTOR3* point, const D3DXMATRIX* m);

}  // namespace vq3
