#pragma once
// The device behind both Direct3D versions' device interfaces: the window it
// presents in and its full-screen switch, the checks of the presentation
// parameters, the state tables and their translation into the GL core, the
// transforms, viewport and shader constants, clearing, drawing and presenting,
// and the loss the test surface imposes. The version's COM object owns one,
// holds the references its bindings keep, and turns its own call shapes into
// these calls.
#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "platform/d3d/d3d_test_surface.h"
#include "platform/d3d/d3d_translate.h"
#include "platform/gl/gl_device.h"

namespace platform::d3d {

// The GL core a device draws with. Resources share it, so that one released after
// its device can still free its GL objects; the last holder deletes the context.
struct SharedCore {
  std::unique_ptr<gl::Device> gl;
  void* owner = nullptr;        // the device interface; null once the device is gone
  int defaultPoolObjects = 0;   // objects that must be released before a Reset
};

// The presentation parameters of either version, in one form.
struct PresentRequest {
  UINT width = 0;
  UINT height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  UINT backBufferCount = 0;
  DWORD swapEffect = 0;
  HWND deviceWindow = nullptr;
  BOOL windowed = FALSE;
  BOOL autoDepthStencil = FALSE;
  D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
  bool immediate = false;  // presentation without waiting for the display
};

// Checks a request against the adapter, fills what a windowed request leaves
// open (size from the window, the desktop format, one back buffer), and finds the
// window and the back buffer it asks for.
HRESULT ResolvePresent(const AdapterBase& adapter, PresentRequest& request, HWND focusWindow, SDL_Window** window,
                       gl::BackBufferDesc* backBuffer);

// Sampler state items, numbered as Direct3D 9 numbers its sampler states.
enum SamplerItem : DWORD {
  kSamplerAddressU = 1, kSamplerAddressV, kSamplerAddressW, kSamplerBorderColor, kSamplerMagFilter,
  kSamplerMinFilter, kSamplerMipFilter, kSamplerMipLodBias, kSamplerMaxMipLevel, kSamplerMaxAnisotropy
};

class DeviceCore {
 public:
  static constexpr int kStages = 8, kStageTypes = 33, kSamplers = 16, kSamplerTypes = 14;
  static constexpr int kTextureSlots = 16, kTransforms = 512;

  DeviceCore() = default;
  ~DeviceCore();
  DeviceCore(const DeviceCore&) = delete;
  DeviceCore& operator=(const DeviceCore&) = delete;

  // Makes the GL core on the window; D3DERR_NOTAVAILABLE when it cannot.
  HRESULT Create(SDL_Window* window, HWND windowHandle, const gl::BackBufferDesc& backBuffer, bool windowed,
                 void* owner);
  // Remakes the back buffer for a reset. The test surface's failures and loss,
  // and default-pool objects still alive, refuse it first.
  HRESULT Reset(SDL_Window* window, const gl::BackBufferDesc& backBuffer, bool windowed);

  gl::Device& gl() { return *core_->gl; }
  const std::shared_ptr<SharedCore>& shared() const { return core_; }
  SDL_Window* window() const { return window_; }
  HWND windowHandle() const { return windowHandle_; }
  bool fullscreen() const { return fullscreen_; }

  bool Lost() const { return detail::LossState() != 0; }
  HRESULT TestCooperativeLevel();
  HRESULT Present();
  // rects: count rectangles (x1, y1, x2, y2) or all of the viewport when count is 0.
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, bool depthBuffer);
  HRESULT BeginScene();
  HRESULT EndScene();

  // The state a device has after creation and after every Reset: default
  // states, identity transforms, zero constants, a viewport over the back buffer.
  void SetDefaultStates(bool depthBuffer, UINT width, UINT height);
  // Forgets every texture, stream, index, layout and program binding of the GL core.
  void ClearBindings();

  void SetRenderState(DWORD state, DWORD value);
  DWORD RenderState(DWORD state) const { return renderStates_[state]; }
  // Operation and argument types (1 to 6) change the drawing; the others are kept.
  void SetStageState(DWORD stage, DWORD type, DWORD value);
  DWORD StageState(DWORD stage, DWORD type) const { return stageStates_[stage][type]; }
  void SetSamplerState(DWORD sampler, DWORD item, DWORD value);
  DWORD SamplerState(DWORD sampler, DWORD item) const { return samplerStates_[sampler][item]; }

  void SetTransform(DWORD state, const D3DMATRIX& matrix) { transforms_[state] = matrix; }
  const D3DMATRIX& Transform(DWORD state) const { return transforms_[state]; }

  // The scissor rectangle, drawn to while render state kScissorTestState is set
  // (version 9 names it; version 8 has no scissor). The whole back buffer after
  // creation and every Reset; false when the rectangle is not inside it.
  bool SetScissor(const RECT& rect);
  const RECT& Scissor() const { return scissor_; }

  // x, y, width, height of the back buffer; false when it does not fit.
  bool SetViewport(DWORD x, DWORD y, DWORD width, DWORD height, float minZ, float maxZ);
  void SetConstants(UINT start, const float* data, UINT count);
  void GetConstants(UINT start, float* data, UINT count) const;

  // Draws with what is bound; false when nothing can be drawn (no program,
  // vertices or indices outside their buffers). A lost device draws nothing.
  HRESULT Draw(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount, bool hasProgram);
  HRESULT DrawIndexed(D3DPRIMITIVETYPE type, INT baseVertex, UINT startIndex, UINT primitiveCount, bool hasProgram);

  UINT backBufferWidth() const { return backBufferWidth_; }
  UINT backBufferHeight() const { return backBufferHeight_; }

 private:
  void ApplyWindowMode(bool windowed);
  void SendStage(DWORD stage);
  void SendSampler(DWORD sampler);
  void SendScissor();

  std::shared_ptr<SharedCore> core_;
  SDL_Window* window_ = nullptr;
  HWND windowHandle_ = nullptr;
  bool fullscreen_ = false;
  bool inScene_ = false;
  UINT backBufferWidth_ = 0, backBufferHeight_ = 0;

  DWORD renderStates_[kRenderStates] = {};
  DWORD stageStates_[kStages][kStageTypes] = {};
  DWORD samplerStates_[kSamplers][kSamplerTypes] = {};
  D3DMATRIX transforms_[kTransforms] = {};
  float constants_[gl::kMaxConstants][4] = {};
  RECT scissor_ = {};
};

// Lock bookkeeping of a texture: the levels locked, their rectangles, and the
// upload of what was written when a level is unlocked.
class LockableTexture {
 public:
  LockableTexture(std::unique_ptr<gl::Texture> texture, DWORD usage, D3DPOOL pool);
  gl::Texture* gl() { return texture_.get(); }
  DWORD levels() const { return static_cast<DWORD>(locks_.size()); }
  DWORD usage() const { return usage_; }
  D3DPOOL pool() const { return pool_; }
  // rect null locks the whole level; the pitch is the real row length in bytes.
  HRESULT Lock(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT Unlock(UINT level);

 private:
  struct LevelLock {
    bool locked = false;
    bool readOnly = false;
    gl::Rect rect;
  };
  std::unique_ptr<gl::Texture> texture_;
  DWORD usage_;
  D3DPOOL pool_;
  std::vector<LevelLock> locks_;
};

// Lock bookkeeping of a vertex or index buffer: nested locks, the range written,
// and its upload when the last lock ends.
class LockableBuffer {
 public:
  explicit LockableBuffer(std::unique_ptr<gl::Buffer> buffer) : buffer_(std::move(buffer)) {}
  gl::Buffer* gl() { return buffer_.get(); }
  // size 0 locks from offset to the end.
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
  HRESULT Unlock();

 private:
  std::unique_ptr<gl::Buffer> buffer_;
  int lockCount_ = 0;
  UINT dirtyBegin_ = 0, dirtyEnd_ = 0;
};

}  // namespace platform::d3d
