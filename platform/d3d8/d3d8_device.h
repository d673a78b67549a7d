#pragma once
// The device and resource objects of the Direct3D 8 layer: the objects both
// Direct3D layers share (platform/d3d/d3d_facade.h) with version 8's interfaces,
// and the calls of version 8's own shape: vertex shaders made from declaration
// tokens and named by handles, a stream source with only a stride, indices with
// a base vertex.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/d3d/d3d_facade.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_declaration.h"
#include "platform/d3d8/d3d8_test_surface.h"

namespace platform::d3d8 {

class DeviceImpl;

struct Version8 {
  using Direct3D = IDirect3D8;
  using Device = IDirect3DDevice8;
  using BaseTexture = IDirect3DBaseTexture8;
  using Texture = IDirect3DTexture8;
  using VertexBuffer = IDirect3DVertexBuffer8;
  using IndexBuffer = IDirect3DIndexBuffer8;
  using Surface = IDirect3DSurface8;
  using Caps = D3DCAPS8;
  using Identifier = D3DADAPTER_IDENTIFIER8;
  using Present = D3DPRESENT_PARAMETERS;
  using Viewport = D3DVIEWPORT8;
  using SurfaceDesc = D3DSURFACE_DESC;
  using Shape = AdapterShape;
  using DeviceImpl = d3d8::DeviceImpl;
  using SurfaceImpl = d3d::SurfaceObject<Version8>;
  using LockData = BYTE;
  static constexpr D3DPOOL kLastPool = D3DPOOL_SYSTEMMEM;
  // Version 8 binds textures to the eight blending stages only.
  static constexpr DWORD kTextureSlots = d3d::DeviceCore::kStages;

  static d3d::PresentRequest RequestOf(const D3DPRESENT_PARAMETERS& p);
  static D3DSURFACE_DESC SurfaceDescOf(D3DFORMAT format, DWORD usage, D3DPOOL pool, UINT width, UINT height,
                                       UINT bytes) {
    return D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, usage, pool, bytes, D3DMULTISAMPLE_NONE, width, height};
  }
  static DWORD SamplerItemOf(DWORD stageStateType);
  static void NameAdapter(UINT, D3DADAPTER_IDENTIFIER8*) {}
};

class DeviceImpl final : public d3d::DeviceFacade<Version8> {
 public:
  using DeviceFacade::DeviceFacade;

  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  BOOL ShowCursor(BOOL show) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override {
    return MakeBackBuffer(index, type, surface);
  }
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override {
    return MakeTexture(width, height, levels, usage, format, pool, texture);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override {
    return MakeVertexBuffer(length, usage, fvf, pool, buffer);
  }
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** buffer) override {
    return MakeIndexBuffer(length, usage, format, pool, buffer);
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                               UINT primitiveCount) override {
    return DrawIndexed(type, static_cast<INT>(baseVertex_), startIndex, primitiveCount);
  }
  HRESULT CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD usage) override;
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT GetVertexShader(DWORD* handle) override;
  HRESULT DeleteVertexShader(DWORD handle) override;
  HRESULT SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) override;
  HRESULT GetVertexShaderConstant(DWORD reg, void* data, DWORD count) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override {
    return BindStream(stream, buffer, 0, stride);
  }
  HRESULT SetIndices(IDirect3DIndexBuffer8* indices, UINT baseVertexIndex) override;

 private:
  struct Shader {
    gl::VertexLayout layout;
    std::unique_ptr<gl::VertexProgram> program;
    std::vector<std::pair<DWORD, std::array<float, 4>>> constants;
  };

  ~DeviceImpl() override;
  void VersionDefaults() override;
  void UnbindVersion() override;
  bool Programmable() const override { return shaders_.count(handle_) != 0; }
  // Sets the layout and program of the current handle on the GL core.
  void SendShader();

  UINT baseVertex_ = 0;
  DWORD handle_ = 0;  // the current vertex shader handle or FVF code
  DWORD nextHandle_ = 1;
  bool cursorShown_ = false;
  // Destroyed before the device core, while their GL context lives.
  std::map<DWORD, std::unique_ptr<Shader>> shaders_;
};

}  // namespace platform::d3d8
