#pragma once
// Textured, coloured triangles given in back-buffer pixels, drawn through any
// Direct3D 9 device: what the sprite drawer and the tools' dialogs draw with.
// Positions are pixel edges: (0, 0) is the top-left corner of the top-left
// pixel, so a texture drawn from (0, 0) to (w, h) lands texel for pixel.
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace platform::d3dx {

struct ScreenVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

class ScreenTriangles {
 public:
  ScreenTriangles() = default;
  ~ScreenTriangles() { Release(); }
  ScreenTriangles(const ScreenTriangles&) = delete;
  ScreenTriangles& operator=(const ScreenTriangles&) = delete;

  // The shader and vertex declaration; the buffers grow with the first uploads.
  HRESULT Create(IDirect3DDevice9* device);
  void Release();
  IDirect3DDevice9* device() const { return device_; }

  // Binds the shader, declaration and buffers and sets the texture stage to
  // texture × vertex colour, for the device's current viewport.
  HRESULT Prepare();
  // Copies the vertices and indices into the buffers (and binds them).
  HRESULT Upload(const ScreenVertex* vertices, UINT vertexCount, const WORD* indices, UINT indexCount);
  // A triangle list from the uploaded indices.
  HRESULT Draw(INT baseVertex, UINT startIndex, UINT triangleCount);

 private:
  HRESULT Grow(UINT vertexCount, UINT indexCount);

  IDirect3DDevice9* device_ = nullptr;
  IDirect3DVertexShader9* shader_ = nullptr;
  IDirect3DVertexDeclaration9* declaration_ = nullptr;
  IDirect3DVertexBuffer9* vertices_ = nullptr;
  IDirect3DIndexBuffer9* indices_ = nullptr;
  UINT vertexCapacity_ = 0, indexCapacity_ = 0, uploadedVertices_ = 0;
};

// What ScreenTriangles and its users change on a device, taken before and
// put back after, so that a caller's drawing state survives them.
class SavedDrawState {
 public:
  explicit SavedDrawState(IDirect3DDevice9* device);
  ~SavedDrawState();
  SavedDrawState(const SavedDrawState&) = delete;
  SavedDrawState& operator=(const SavedDrawState&) = delete;

 private:
  IDirect3DDevice9* device_;
  IDirect3DVertexShader9* shader_ = nullptr;
  IDirect3DVertexDeclaration9* declaration_ = nullptr;
  DWORD fvf_ = 0;
  IDirect3DVertexBuffer9* stream_ = nullptr;
  UINT streamOffset_ = 0, streamStride_ = 0;
  IDirect3DIndexBuffer9* indices_ = nullptr;
  IDirect3DBaseTexture9* texture_ = nullptr;
  float constants_[2][4] = {};
  RECT scissor_ = {};
  std::vector<DWORD> renderStates_, stageStates_, samplerStates_;
};

}  // namespace platform::d3dx
