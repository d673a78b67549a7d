#pragma once
// The in-memory records of meshes and skinned meshes, shared by the file
// readers, the skeleton and the drawing classes. They hold no device state
// but the two buffer pointers, which the drawing classes create and release.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"
#include "common/meshfile/mesh_geometry.h"

struct IDirect3DIndexBuffer9;
struct IDirect3DVertexBuffer9;

namespace vq4 {

// The shared mesh records with this edition's device buffers.
struct MeshData : MeshGeometry {
  IDirect3DIndexBuffer9* indexBuffer = nullptr;
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  std::vector<BYTE> vertexCopy;  // packed upload staging
  std::vector<MeshVertex> bindPose;  // skinned meshes: the vertices skinning starts from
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

}  // namespace vq4
