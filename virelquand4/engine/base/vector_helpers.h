#pragma once
// Rounding, rotation and projection helpers of the later edition. Angles are
// degrees; every rotation of the game turns about z, then x, then y.
#include "platform/d3dx/d3dx_math.h"
#include "common/core/wrap_angle.h"

namespace vq4 {

// floor(x × 100 + 0.5) × 0.01: positions are kept to hundredths.
float RoundHundredth(float x);
void RoundVector(D3DXVECTOR3* v);

// Rz × Rx × Ry from the angles (x, y, z) in degrees; an angle of exactly 0
// contributes no factor.
D3DXMATRIX* MakeRotationMatrix4(D3DXMATRIX* out, const D3DXVECTOR3* angles);
// The vector turned by MakeRotationMatrix4(angles).
D3DXVECTOR3* RotateVector(D3DXVECTOR3* out, const D3DXVECTOR3* in, const D3DXVECTOR3* angles);
// The vector as a row vector times the upper-left 3 × 3 of the matrix.
D3DXVECTOR3* TransformVector3x3(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// The vector turned about the axis by the angle (radians), keeping its length.
D3DXVECTOR3* RotateVectorAxis(D3DXVECTOR3* out, const D3DXVECTOR3* in, const D3DXVECTOR3* axis, float angle);
// Screen position (origin top left) of a world point under world × view ×
// projection on a screen of width × height; no clipping, w = 0 divides by 1.
D3DXVECTOR2* ProjectToScreen(D3DXVECTOR2* out, const D3DXVECTOR3* point, const D3DXMATRIX* m, float width,
                             float height);

}  // namespace vq4
