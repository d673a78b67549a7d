#pragma once
// The in-memory records of one triangle mesh as the file readers leave it:
// vertices, indices and materials. Both editions' models hold one and add
// their own device buffers; nothing here touches a Direct3D device.
#include <string>
#include <vector>

#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"

struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;          // current texture coordinates (scrolled)
  float baseU, baseV;  // as loaded
};

// One draw call.
struct MeshMaterial {
  std::string name;  // as the file names it (the earlier edition scrolls by it)
  int texture = 0;   // texture number, 0 for none
  DWORD firstTriangle = 0;
  DWORD triangleCount = 0;
  D3DXCOLOR drawnDiffuse{1, 1, 1, 1};  // diffuse × model colour
  D3DXCOLOR diffuse{1, 1, 1, 1};
  D3DXCOLOR shine{0, 0, 0, 0};  // the second colour of the file; red: the reflection strength
  D3DXCOLOR emissive{0, 0, 0, 0};
  // As read from the file; once the model has loaded it, the name requested
  // from the texture manager (folder and alias applied).
  std::string textureName;
};

struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<WORD> indices;
  DWORD triangleCount = 0;
  std::vector<MeshMaterial> materials;

  DWORD VertexCount() const { return static_cast<DWORD>(vertices.size()); }
};
