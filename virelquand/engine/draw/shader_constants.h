#pragma once
// The vertex shader constants that planes and meshes set alike before a draw
// in the world: the transform with a colour, and the light of the lit shaders.
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

class CManageD3D;

// c0-c3 = transpose(world × view × projection), c4 = colour (RGBA).
void SetTransformConstants(CManageD3D* environment, const D3DXMATRIX& world, const float* colour);

// c5 = the light direction in the object's own space (the inverse world
// without its translation, each column normalised, applied as a 3 × 3),
// c6 light diffuse, c7 light ambient, c8 = (1.0, 0.5, 0.2, 0.0).
void SetLightConstants(CManageD3D* environment, const D3DXMATRIX& world);

}  // namespace vq3
