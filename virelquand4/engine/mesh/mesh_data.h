#pragma once
// The in-memory records of meshes and skinned meshes, shared by the file
// readers, the skeleton and the drawing classes. They hold no device state
// but the two buffer pointers, which the drawing classes create and release.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"

struct IDirect3DIndexBuffer9;
struct IDirect3DVertexBuffer9;

struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;          // current texture coordinates (scrolled)
  float baseU, baseV;  // as loaded
};

// One draw call.
struct MeshMaterial {
  int texture = 0;  // texture number, 0 for none
  DWORD firstTriangle = 0;
  DWORD triangleCount = 0;
  D3DXCOLOR drawnDiffuse{1, 1, 1, 1};  // diffuse × model colour
  D3DXCOLOR diffuse{1, 1, 1, 1};
  D3DXCOLOR specular{0, 0, 0, 0};  // red: the reflection strength
  D3DXCOLOR emissive{0, 0, 0, 0};
  // As read from the file; once the model has loaded it, the name requested
  // from the texture manager (folder and alias applied).
  std::string textureName;
};

struct MeshData {
  IDirect3DIndexBuffer9* indexBuffer = nullptr;
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  std::vector<BYTE> vertexCopy;  // packed upload staging
  std::vector<MeshVertex> vertices;
  std::vector<MeshVertex> bindPose;  // skinned meshes: the vertices skinning starts from
  std::vector<WORD> indices;
  DWORD triangleCount = 0;
  std::vector<MeshMaterial> materials;

  DWORD VertexCount() const { return static_cast<DWORD>(vertices.size()); }
};

// One bone at one key, and one bone of the pose.
struct BoneKey {
  D3DXQUATERNION rotation{0, 0, 0, 0};
  D3DXVECTOR3 scale{0, 0, 0};  // kept, not applied
  D3DXVECTOR3 translation{0, 0, 0};
  D3DXMATRIX matrix{};  // the DirectX reader's copy of the local matrix
};

struct SkinBone {
  std::string name;
  D3DXMATRIX local;
  int parent = 0;
  D3DXMATRIX combined;  // local × parent's combined
  D3DXMATRIX offset;    // the weight group's bind offset
  D3DXMATRIX work;

  SkinBone();
};

// The vertices one bone moves.
struct SkinWeightGroup {
  std::string boneName;  // DirectX files only
  int bone = -1;
  std::vector<DWORD> vertices;  // into the first mesh
  std::vector<float> weights;
  D3DXMATRIX offset;

  SkinWeightGroup();
};

struct SkinKey {
  DWORD time = 0;              // in frames
  std::vector<BoneKey> bones;  // one per bone
};

struct SkinAnimation {
  std::string name;
  DWORD unused = 0;
  std::vector<SkinKey> keys;
};

// The sway bone's settings, copied as one block of seven words.
struct SpringBoneParams {
  int bone;       // -1: none
  float inertia;  // a: the base's movement drags the tip by (1 - a)
  float pull;     // b: pull of the tip back towards its rest position
  float carry;    // c: share of the last velocity carried on
  float limit;    // degrees between the rest direction and the tip
  DWORD reserved[2];
};

inline D3DXMATRIX IdentityMatrix() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

inline SkinBone::SkinBone() : local(IdentityMatrix()), combined(IdentityMatrix()), offset(IdentityMatrix()),
                              work(IdentityMatrix()) {}
inline SkinWeightGroup::SkinWeightGroup() : offset(IdentityMatrix()) {}
