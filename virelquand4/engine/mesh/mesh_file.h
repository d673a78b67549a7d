#pragma once
// Readers of the binary mesh formats into the in-memory records: the mesh
// part that NMD and SMD files share, and the skeleton that follows it in an
// SMD file. They only read bytes; textures and buffers are the model's job.
// A file shorter than its counts is refused, never read past its end.
#include <cstddef>
#include <string>
#include <vector>

#include "virelquand4/engine/mesh/mesh_data.h"

// Little-endian reads from a buffer; a read past the end yields zeros and
// marks the cursor failed.
class ByteCursor {
 public:
  ByteCursor(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

  BYTE U8();
  DWORD U32();
  int I32() { return static_cast<int>(U32()); }
  float F32();
  void Text(std::size_t n, std::string* out);
  // True when count records of recordBytes each still fit.
  bool Fits(DWORD count, std::size_t recordBytes) const;
  bool ok() const { return ok_; }
  void Fail() { ok_ = false; }
  std::size_t pos() const { return pos_; }

 private:
  bool Take(std::size_t n);

  const BYTE* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Reads from the name on (after the 4-byte magic): name, counts, materials,
// vertices and indices. Each material's drawn diffuse is its loaded diffuse
// and its texture name is kept for the model to resolve. False when short,
// when the triangle count needs more indices than there are, or when a
// material's triangles reach beyond the mesh's.
bool ReadNmdMesh(ByteCursor& in, std::string* name, MeshData* mesh);

// The skeleton of an SMD file, read after the mesh part.
struct SmdSkeleton {
  std::vector<SkinBone> bones;
  std::vector<SkinWeightGroup> groups;
  std::vector<SkinAnimation> animations;
};

// Reads bones, weight groups and animations, copies each group's offset into
// its bone, keeps a "bust" bone at its bind rotation in every key and moves a
// key whose time equals the previous one a frame later. False when the data
// is short or names a bone, parent or vertex that does not exist (vertexCount:
// the first mesh's), or exceeds the limits of 100 bones and groups and 200
// animations.
bool ReadSmdSkeleton(ByteCursor& in, DWORD vertexCount, SmdSkeleton* out);

constexpr DWORD kMaxSkinBones = 100;
constexpr DWORD kMaxWeightGroups = 100;
constexpr DWORD kMaxSkinAnimations = 200;
constexpr DWORD kMaxMeshes = 5;
