#pragma once
// Reader of the mesh part that NMD, SMD and BMD files share, and the
// little-endian cursor the binary mesh readers read with. It only reads
// bytes; textures and buffers are the model's job. A file shorter than its
// counts is refused, never read past its end.
#include <cstddef>
#include <string>

#include "common/meshfile/mesh_geometry.h"

// Little-endian reads from a buffer; a read past the end yields zeros and
// marks the cursor failed.
class ByteCursor {
 public:
  ByteCursor(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

  BYTE U8();
  DWORD U32();
  int I32() { return static_cast<int>(U32()); }
  WORD U16();
  float F32();
  void Text(std::size_t n, std::string* out);
  // A name behind its 8-bit length, cut to the 99 characters of a
  // 100-character field.
  void ShortName(std::string* out);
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

// Reads from the name on (after the 4-byte magic): name, counts, materials
// (with their names), vertices and indices. Each material's drawn diffuse is
// its loaded diffuse and its texture name is kept for the model to resolve.
// False when short, when the triangle count needs more indices than there
// are, or when a material's triangles reach beyond the mesh's.
bool ReadNmdMesh(ByteCursor& in, std::string* name, MeshGeometry* mesh);

// The texture name a binary mesh asks for: the replacement of the first alias
// whose source equals the name in any letter case and whose replacement is
// not empty, else the name itself.
const std::string& ApplyTextureAlias(const std::string& name, const std::string* sources,
                                     const std::string* replacements, int count);
