/*
 * Fills the vertex shader constants for one draw in the world. The transform is built from the
 * world matrix and the environment's stored view and projection, and the light from its stored
 * light. Both take the device from the environment at each call.
 */
#include "virelquand/engine/draw/shader_constants.h"

#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace vq3 {

void SetTransformConstants(CManageD3D* environment, const D3DXMATRIX& world, const float* colour) {
  IDirect3DDevice8* device = environment->GetDevice();
  const D3DXMATRIX wvp =
      Mat4Product(Mat4Product(world, environment->GetViewMatrix()), environment->GetProjectionMatrix());
  D3DXMATRIX transposed;
  // Transposed so that each of the four registers holds one column of the row-vector matrix, which
  // is what one dp4 per register needs.
  D3DXMatrixTranspose(&transposed, &wvp);
  device->SetVertexShaderConstant(0, &transposed._11, 4);
  device->SetVertexShaderConstant(4, colour, 1);
}

void SetLightConstants(CManageD3D* environment, const D3DXMATRIX& world) {
  IDirect3DDevice8* device = environment->GetDevice();
  D3DXMATRIX inverse;
  D3DXMatrixIdentity(&inverse);
  D3DXMatrixInverse(&inverse, nullptr, &world);
  // Clearing the translation leaves only rotation and scale, because a direction must not be
  // moved.
  inverse._41 = inverse._42 = inverse._43 = 0.0f;
  inverse._44 = 1.0f;
  // Normalised columns cancel the world's scale: under a uniform scale s, the inverse's columns
  // have length 1/s, and normalising leaves only the rotation, so the local direction keeps the
  // stored length.
  NormalizeMatrixColumns(&inverse);
  const D3DXVECTOR3 direction = environment->GetLightDirection();
  D3DXVECTOR3 local;
  TransformVector3x3(&local, &direction, &inverse);
  const float light[4] = {local.x, local.y, local.z, 0.0f};
  const float constants[4] = {1.0f, 0.5f, 0.2f, 0.0f};
  device->SetVertexShaderConstant(5, light, 1);
  device->SetVertexShaderConstant(6, environment->GetLightDiffuse(), 1);
  device->SetVertexShaderConstant(7, environment->GetLightAmbient(), 1);
  device->SetVertexShaderConstant(8, constants, 1);
}

}  // namespace vq3
