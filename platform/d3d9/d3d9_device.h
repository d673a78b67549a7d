#pragma once
// The device and resource objects of the Direct3D 9 layer.
#include <SDL2/SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/d3d9_internal.h"
#include "platform/gl/gl_device.h"

namespace platform::d3d9 {

class DeviceImpl;

// The GL core a device draws with. Resources share it, so that one released after
// its device can still free its GL objects; the last holder deletes the context.
struct SharedCore {
  std::unique_ptr<gl::Device> gl;
  DeviceImpl* owner = nullptr;  // null once the device is gone
  int defaultPoolObjects = 0;   // objects that must be released before a Reset
};

template <class Interface>
class DeviceChild : public ComObject<Interface> {
 public:
  explicit DeviceChild(std::shared_ptr<SharedCore> core) : core_(std::move(core)) {}

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  const std::shared_ptr<SharedCore>& core() const { return core_; }

 protected:
  std::shared_ptr<SharedCore> core_;
};

class TextureImpl final : public DeviceChild<IDirect3DTexture9> {
 public:
  TextureImpl(std::shared_ptr<SharedCore> core, std::unique_ptr<gl::Texture> texture, DWORD usage, D3DFORMAT format,
              D3DPOOL pool);
  ~TextureImpl() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(texture_->levels()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  gl::Texture* gl() { return texture_.get(); }

 private:
  struct Lock {
    bool locked = false;
    bool readOnly = false;
    gl::Rect rect;
  };
  std::unique_ptr<gl::Texture> texture_;
  DWORD usage_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  std::vector<Lock> locks_;
};

template <class Interface, class Desc>
class BufferImpl final : public DeviceChild<Interface> {
 public:
  BufferImpl(std::shared_ptr<SharedCore> core, std::unique_ptr<gl::Buffer> buffer, const Desc& desc);
  ~BufferImpl() override;
  D3DRESOURCETYPE GetType() override { return desc_.Type; }
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(Desc* desc) override;
  gl::Buffer* gl() { return buffer_.get(); }

 private:
  std::unique_ptr<gl::Buffer> buffer_;
  Desc desc_;
  int lockCount_ = 0;
  UINT dirtyBegin_ = 0, dirtyEnd_ = 0;
};
using VertexBufferImpl = BufferImpl<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using IndexBufferImpl = BufferImpl<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

class SurfaceImpl final : public DeviceChild<IDirect3DSurface9> {
 public:
  SurfaceImpl(std::shared_ptr<SharedCore> core, const D3DSURFACE_DESC& desc);
  ~SurfaceImpl() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;

 private:
  D3DSURFACE_DESC desc_;
};

class DeclarationImpl final : public DeviceChild<IDirect3DVertexDeclaration9> {
 public:
  DeclarationImpl(std::shared_ptr<SharedCore> core, std::vector<gl::VertexElement> elements)
      : DeviceChild(std::move(core)), layout_(std::move(elements)) {}
  const gl::VertexLayout& layout() const { return layout_; }

 private:
  gl::VertexLayout layout_;
};

class ShaderImpl final : public DeviceChild<IDirect3DVertexShader9> {
 public:
  ShaderImpl(std::shared_ptr<SharedCore> core, gl::VertexProgram* program)
      : DeviceChild(std::move(core)), program_(program) {}
  ~ShaderImpl() override;
  gl::VertexProgram* program() { return program_.get(); }

 private:
  std::unique_ptr<gl::VertexProgram> program_;
};

class DeviceImpl final : public ComObject<IDirect3DDevice9> {
 public:
  DeviceImpl(IDirect3D9* direct3D, const AdapterShape& adapter, UINT adapterIndex, D3DDEVTYPE type,
             DWORD behaviorFlags);
  HRESULT Initialise(HWND focusWindow, D3DPRESENT_PARAMETERS* parameters);
  gl::Device& gl() { return *core_->gl; }

  HRESULT QueryInterface(REFIID, void** object) override;

  HRESULT TestCooperativeLevel() override;
  HRESULT GetDirect3D(IDirect3D9** direct3D) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  void SetCursorPosition(int x, int y, DWORD flags) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* source, const RECT* dest, HWND destWindow, const void* dirtyRegion) override;
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                             HANDLE* sharedHandle) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                            HANDLE* sharedHandle) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                               UINT startIndex, UINT primitiveCount) override;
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
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* indices) override;

  int cursorX() const { return cursorX_; }
  int cursorY() const { return cursorY_; }

 private:
  static constexpr int kRenderStates = 256, kStages = 8, kStageTypes = 33, kSamplers = 16, kSamplerTypes = 14;
  static constexpr int kTextureSlots = 16, kTransforms = 512;
  struct Stream {
    VertexBufferImpl* buffer = nullptr;
    UINT offset = 0, stride = 0;
  };

  ~DeviceImpl();
  HRESULT ResolveParameters(D3DPRESENT_PARAMETERS* parameters, HWND focusWindow, SDL_Window** window,
                            gl::BackBufferDesc* backBuffer) const;
  void SetDefaultStates();
  void UnbindAll();
  void SendRenderState(DWORD state);
  void SendStage(DWORD stage);
  void SendSampler(DWORD sampler);
  void SendLayout();
  bool Lost() const;
  void ApplyWindowMode(bool windowed);

  IDirect3D9* direct3D_;
  AdapterShape adapter_;
  UINT adapterIndex_;
  D3DDEVTYPE type_;
  DWORD behavior_;
  D3DPRESENT_PARAMETERS parameters_ = {};
  SDL_Window* window_ = nullptr;
  HWND windowHandle_ = nullptr;
  bool fullscreen_ = false;
  std::shared_ptr<SharedCore> core_;

  DWORD renderStates_[kRenderStates] = {};
  DWORD stageStates_[kStages][kStageTypes] = {};
  DWORD samplerStates_[kSamplers][kSamplerTypes] = {};
  D3DMATRIX transforms_[kTransforms] = {};
  D3DVIEWPORT9 viewport_ = {};
  float constants_[gl::kMaxConstants][4] = {};
  TextureImpl* textures_[kTextureSlots] = {};
  Stream streams_[gl::kMaxStreams];
  IndexBufferImpl* indices_ = nullptr;
  DeclarationImpl* declaration_ = nullptr;
  ShaderImpl* shader_ = nullptr;
  DWORD fvf_ = 0;
  std::unordered_map<DWORD, std::unique_ptr<gl::VertexLayout>> fvfLayouts_;
  bool inScene_ = false;
  int cursorX_ = 0, cursorY_ = 0;
};

}  // namespace platform::d3d9
