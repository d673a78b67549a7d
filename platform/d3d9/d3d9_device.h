/*
 * Binds the shared Direct3D device layer to version 9's interface and struct types, and builds
 * version 9's entry points on top of it. Version9 is a traits bundle: the shared templates take it
 * as a parameter to learn which interface, description and capability types to use, and how to
 * build the few values whose shape differs per version. The resource classes are device children
 * that hold a shared core. DeviceImpl turns each version-9 call into a call on a shared facade
 * helper, and keeps the current declaration, FVF code and vertex shader as its own state.
 */
#pragma once
// The device and resource objects of the Direct3D 9 layer: the objects both
// Direct3D layers share (platform/d3d/d3d_facade.h) with version 9's interfaces,
// and the calls of version 9's own shape: vertex declarations and FVF codes,
// vertex shader objects, sampler states, stream offsets, a base vertex per draw.
#include <memory>
#include <vector>

#include "platform/d3d/d3d_facade.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test_surface.h"

namespace platform::d3d9 {

class DeviceImpl;
class SurfaceImpl;

// Traits for the shared templates: each alias names the version-9 type that fills that role, so
// the same template code serves both versions.
struct Version9 {
  using Direct3D = IDirect3D9;
  using Device = IDirect3DDevice9;
  using BaseTexture = IDirect3DBaseTexture9;
  using Texture = IDirect3DTexture9;
  using VertexBuffer = IDirect3DVertexBuffer9;
  using IndexBuffer = IDirect3DIndexBuffer9;
  using Surface = IDirect3DSurface9;
  using Caps = D3DCAPS9;
  using Identifier = D3DADAPTER_IDENTIFIER9;
  using Present = D3DPRESENT_PARAMETERS;
  using Viewport = D3DVIEWPORT9;
  using SurfaceDesc = D3DSURFACE_DESC;
  using Shape = AdapterShape;
  using DeviceImpl = d3d9::DeviceImpl;
  using SurfaceImpl = d3d9::SurfaceImpl;
  using LockData = void;
  // The last pool in version 9's list of pools.
  static constexpr D3DPOOL kLastPool = D3DPOOL_SCRATCH;
  // Taken from the shared core, so both layers agree on the number of texture slots.
  static constexpr DWORD kTextureSlots = d3d::DeviceCore::kTextureSlots;

  static d3d::PresentRequest RequestOf(const D3DPRESENT_PARAMETERS& p);
  // The trailing UINT is ignored. The description it builds always reports no multisampling, with
  // quality 0.
  static D3DSURFACE_DESC SurfaceDescOf(D3DFORMAT format, DWORD usage, D3DPOOL pool, UINT width, UINT height, UINT) {
    return D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width, height};
  }
  // Version 9 sets sampler states on their own.
  static DWORD SamplerItemOf(DWORD) { return 0; }
  static void NameAdapter(UINT adapter, D3DADAPTER_IDENTIFIER9* identifier);
};

class SurfaceImpl final : public d3d::SurfaceObject<Version9> {
 public:
  using SurfaceObject::SurfaceObject;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
};

// Keeps the vertex layout built from the declaration's elements; the element list, passed by
// value, is moved into the layout.
class DeclarationImpl final : public d3d::DeviceChild<IDirect3DVertexDeclaration9, Version9> {
 public:
  DeclarationImpl(std::shared_ptr<d3d::SharedCore> core, std::vector<gl::VertexElement> elements)
      : DeviceChild(std::move(core)), layout_(std::move(elements)) {}
  const gl::VertexLayout& layout() const { return layout_; }

 private:
  gl::VertexLayout layout_;
};

class ShaderImpl final : public d3d::DeviceChild<IDirect3DVertexShader9, Version9> {
 public:
  // Takes ownership of program: the raw pointer goes straight into a unique_ptr, so it lives
  // exactly as long as this shader object and must not be deleted by the caller.
  ShaderImpl(std::shared_ptr<d3d::SharedCore> core, gl::VertexProgram* program)
      : DeviceChild(std::move(core)), program_(program) {}
  // Returns a borrowed pointer; the program stays owned by this object.
  gl::VertexProgram* program() { return program_.get(); }

 private:
  std::unique_ptr<gl::VertexProgram> program_;
};

class DeviceImpl final : public d3d::DeviceFacade<Version9> {
 public:
  using DeviceFacade::DeviceFacade;

  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  // Only swap chain 0 exists. For any other index, the out pointer, when given, is cleared before
  // the error, so the caller is not left holding a stale interface.
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override {
    if (swapChain != 0) {
      if (surface) *surface = nullptr;
      return D3DERR_INVALIDCALL;
    }
    return MakeBackBuffer(index, type, surface);
  }
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE*) override {
    return MakeTexture(width, height, levels, usage, format, pool, texture);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                             HANDLE*) override {
    return MakeVertexBuffer(length, usage, fvf, pool, buffer);
  }
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                            HANDLE*) override {
    return MakeIndexBuffer(length, usage, format, pool, buffer);
  }
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  // Only the primitive type, base vertex, start index and primitive count reach the shared draw;
  // minVertexIndex and numVertices are accepted but not passed on.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                               UINT startIndex, UINT primitiveCount) override {
    return DrawIndexed(type, baseVertexIndex, startIndex, primitiveCount);
  }
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD* fvf) override;
  HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
  HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
  HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
  HRESULT SetVertexShaderConstantF(UINT startRegister, const float* data, UINT vector4fCount) override;
  HRESULT GetVertexShaderConstantF(UINT startRegister, float* data, UINT vector4fCount) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override {
    return BindStream(stream, buffer, offset, stride);
  }
  HRESULT SetIndices(IDirect3DIndexBuffer9* indices) override { return BindIndices(indices, 0); }
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) override {
    // A null offset pointer is rejected here, before the shared helper runs.
    if (!offset) return D3DERR_INVALIDCALL;
    return BoundStream(stream, buffer, offset, stride);
  }
  HRESULT GetIndices(IDirect3DIndexBuffer9** indices) override { return BoundIndices(indices); }
  HRESULT SetScissorRect(const RECT* rect) override;
  HRESULT GetScissorRect(RECT* rect) override;

 private:
  // The destructor body runs before the members are destroyed, so the bindings are undone while
  // the device is still whole.
  ~DeviceImpl() override { UnbindAll(); }
  void VersionDefaults() override;
  void UnbindVersion() override;
  // Drawing counts as programmable exactly when a vertex shader is set; a declaration or FVF code
  // alone does not make it so.
  bool Programmable() const override { return shader_ != nullptr; }
  void SendLayout();

  // The declaration and shader last set, or null when none is set; fvf_ holds the FVF code last
  // set and starts at 0.
  DeclarationImpl* declaration_ = nullptr;
  ShaderImpl* shader_ = nullptr;
  DWORD fvf_ = 0;
};

}  // namespace platform::d3d9
