/*
 * Per-model setup steps: one multiplies each material's diffuse colour by a tint into the colour
 * it is drawn with, and one builds a world matrix from rotation, optional scale and position.
 */
#include "virelquand4/engine/meshfile/model_steps.h"

void TintMaterials(std::vector<MeshMaterial>* materials, const D3DXCOLOR& color) {
  for (MeshMaterial& m : *materials) {
    m.drawnDiffuse =
        D3DXCOLOR(m.diffuse.r * color.r, m.diffuse.g * color.g, m.diffuse.b * color.b, m.diffuse.a * color.a);
  }
}

void PlaceModelMatrix(D3DXMATRIX* world, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                      const D3DXVECTOR3& scale, ModelRotationFn makeRotation, ModelProductFn multiply) {
  makeRotation(world, &rotation);
  // The scaling product is skipped when all three axes are exactly 1.
  if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) {
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, scale.x, scale.y, scale.z);
    *world = multiply(s, *world);
  }
  // The position goes straight into the fourth row after any product, so the scaling never touches
  // it.
  world->_41 = position.x;
  world->_42 = position.y;
  world->_43 = position.z;
}
