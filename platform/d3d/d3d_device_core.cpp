/*
 * Implements the device core that both Direct3D versions delegate to. ResolvePresent validates and
 * completes the presentation parameters into a GL back-buffer description. Create builds the GL
 * device on that window and shares it through SharedCore, and Reset remakes only the back buffer
 * on the same window. The core keeps its own copy of render, stage and sampler states, transforms,
 * scissor and constants, so getters answer without GL, and it forwards each change through the
 * translation helpers. LockableTexture and LockableBuffer expose CPU copies and upload only what a
 * write lock covered, when that lock ends.
 */
#include "platform/d3d/d3d_device_core.h"

#include <algorithm>
#include <cstring>

#include "platform/core/hwnd.h"
#include "platform/win/window_services.h"

namespace platform::d3d {
namespace {

// The 4x4 identity that SetDefaultStates writes into every transform slot.
constexpr D3DMATRIX kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

}  // namespace

HRESULT ResolvePresent(const AdapterBase& adapter, PresentRequest& p, HWND focusWindow, SDL_Window** window,
                       gl::BackBufferDesc* backBuffer) {
  // An explicit device window overrides the focus window; a handle with no SDL window behind it is
  // invalid.
  HWND handle = p.deviceWindow ? p.deviceWindow : focusWindow;
  *window = WindowFromHandle(handle);
  if (!*window) return D3DERR_INVALIDCALL;
  // The range checks run before any defaulting, so a count of 0 is promoted to 1 only after it
  // passes.
  if (p.backBufferCount > 3 || p.swapEffect < D3DSWAPEFFECT_DISCARD || p.swapEffect > D3DSWAPEFFECT_COPY)
    return D3DERR_INVALIDCALL;
  if (p.backBufferCount == 0) p.backBufferCount = 1;
  if (p.windowed) {
    // A windowed device presents in the desktop format, so the adapter must list that format for
    // windowed use.
    if (std::find(adapter.windowedFormats.begin(), adapter.windowedFormats.end(), adapter.desktop.Format) ==
        adapter.windowedFormats.end())
      return D3DERR_NOTAVAILABLE;
    // Each zero dimension comes from the window's current size, at least 1: a 0x0 request on an
    // 800x600 window becomes 800x600.
    if (p.width == 0 || p.height == 0) {
      int w = 0, h = 0;
      SDL_GetWindowSize(*window, &w, &h);
      if (p.width == 0) p.width = static_cast<UINT>(std::max(w, 1));
      if (p.height == 0) p.height = static_cast<UINT>(std::max(h, 1));
    }
    if (p.format == D3DFMT_UNKNOWN) p.format = adapter.desktop.Format;
  } else {
    // Full screen needs an exact listed width, height and format. The refresh rate is not
    // compared, and nothing is filled in.
    bool listed = std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](const D3DDISPLAYMODE& m) {
      return m.Width == p.width && m.Height == p.height && m.Format == p.format;
    });
    if (!listed) return D3DERR_INVALIDCALL;
  }
  gl::SurfaceFormat format = SurfaceFormatOf(p.format);
  // This applies to both paths, so a windowed size taken from a window wider than 8192 is refused
  // too.
  if (format == gl::SurfaceFormat::Unknown || p.width > 8192 || p.height > 8192) return D3DERR_INVALIDCALL;
  gl::DepthFormat depth = gl::DepthFormat::None;
  // The depth format must be both offered by the adapter and translatable; without
  // autoDepthStencil the back buffer gets no depth.
  if (p.autoDepthStencil) {
    bool offered = std::find(adapter.depthFormats.begin(), adapter.depthFormats.end(), p.depthStencilFormat) !=
                   adapter.depthFormats.end();
    depth = DepthFormatOf(p.depthStencilFormat);
    if (!offered || depth == gl::DepthFormat::None) return D3DERR_INVALIDCALL;
  }
  *backBuffer = gl::BackBufferDesc{static_cast<int>(p.width), static_cast<int>(p.height), format, depth,
                                   p.immediate ? 0 : 1};
  return D3D_OK;
}

HRESULT DeviceCore::Create(SDL_Window* window, HWND windowHandle, const gl::BackBufferDesc& backBuffer,
                           bool windowed, void* owner) {
  // If the GL device fails, core_ stays null and the destructor skips its cleanup.
  std::unique_ptr<gl::Device> device = gl::Device::Create(window, backBuffer, nullptr);
  if (!device) return D3DERR_NOTAVAILABLE;
  // Resources share SharedCore, and owner lets them tell whether the device interface still
  // exists.
  core_ = std::make_shared<SharedCore>();
  core_->gl = std::move(device);
  core_->owner = owner;
  window_ = window;
  windowHandle_ = windowHandle;
  backBufferWidth_ = static_cast<UINT>(backBuffer.width);
  backBufferHeight_ = static_cast<UINT>(backBuffer.height);
  // fullscreen_ starts false, so a windowed create changes nothing and a full-screen create
  // switches the window.
  ApplyWindowMode(windowed);
  return D3D_OK;
}

DeviceCore::~DeviceCore() {
  // A device whose Create failed has no GL core to unbind or window to restore.
  if (!core_) return;
  ClearBindings();
  // Resources still holding the core see a null owner from here on.
  core_->owner = nullptr;
  ApplyWindowMode(true);  // a released device gives the desktop back
}

// Full screen is the window covering its display, made by the window services when
// they own the window, else by SDL directly; the display mode itself never changes.
void DeviceCore::ApplyWindowMode(bool windowed) {
  // Returns early when already in the requested mode, so repeated Resets with the same mode leave
  // the window alone.
  if (fullscreen_ == !windowed) return;
  fullscreen_ = !windowed;
  if (!SetWindowFullscreen(windowHandle_, fullscreen_))
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

HRESULT DeviceCore::Reset(SDL_Window* window, const gl::BackBufferDesc& backBuffer, bool windowed) {
  // Reset cannot move the device to another window; the window and GL device stay, and only the
  // back buffer is remade.
  if (window != window_) return D3DERR_INVALIDCALL;
  if (!gl().ResetBackBuffer(backBuffer)) return D3DERR_NOTAVAILABLE;
  backBufferWidth_ = static_cast<UINT>(backBuffer.width);
  backBufferHeight_ = static_cast<UINT>(backBuffer.height);
  ApplyWindowMode(windowed);
  // Loss is cleared only after the back buffer was remade, so a refused reset leaves it in place.
  detail::ClearLoss();
  return D3D_OK;
}

HRESULT DeviceCore::TestCooperativeLevel() {
  // State 1 is reported, via ReportLoss, as lost. State 2 means lost but ready for Reset, and any
  // other value means usable.
  switch (detail::LossState()) {
    case 1: detail::ReportLoss(); return D3DERR_DEVICELOST;
    case 2: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
  }
}

HRESULT DeviceCore::Present() {
  // The call is recorded before any check, so failed and injected presents also appear in the
  // record.
  detail::Record(Call::Present, 0);
  HRESULT injected;
  // An injected failure is returned before the loss check, so a test can fail Present on a device
  // that is not lost.
  if (detail::TakeFailure(Call::Present, &injected)) return injected;
  if (Lost()) return D3DERR_DEVICELOST;
  // A windowed back buffer is stretched over the client area; a full-screen one keeps
  // its aspect on the display, as a display-mode switch of the same aspect would.
  gl().Present(fullscreen_);
  return D3D_OK;
}

HRESULT DeviceCore::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, bool depthBuffer) {
  detail::Record(Call::Clear, flags, color);
  // A nonzero count with null rects, or any flag besides target, z and stencil, is rejected before
  // the depth check.
  if ((count > 0 && !rects) || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
    return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthBuffer) return D3DERR_INVALIDCALL;
  // A lost device reports success without clearing.
  if (Lost()) return D3D_OK;
  // Rectangles reach GL in batches of 16, each D3DRECT's corners turned into x, y, width, height:
  // 40 rectangles make calls of 16, 16 and 8.
  gl::Rect parts[16];
  int partCount = 0;
  for (DWORD i = 0; i < count && rects; ++i) {
    if (partCount == 16) {
      gl().Clear(flags & D3DCLEAR_TARGET, flags & D3DCLEAR_ZBUFFER, color, z, parts, partCount);
      partCount = 0;
    }
    parts[partCount++] = gl::Rect{rects[i].x1, rects[i].y1, rects[i].x2 - rects[i].x1, rects[i].y2 - rects[i].y1};
  }
  // With count 0, one call with a null list clears the whole viewport; otherwise the last partial
  // batch goes out here.
  if (count == 0 || partCount > 0)
    gl().Clear(flags & D3DCLEAR_TARGET, flags & D3DCLEAR_ZBUFFER, color, z, count ? parts : nullptr, partCount);
  return D3D_OK;
}

HRESULT DeviceCore::BeginScene() {
  detail::Record(Call::BeginScene, 0);
  // Scenes do not nest: a second BeginScene before EndScene fails.
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT DeviceCore::EndScene() {
  detail::Record(Call::EndScene, 0);
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  // Only a successful EndScene flushes the GL core.
  gl().Flush();
  return D3D_OK;
}

void DeviceCore::ClearBindings() {
  gl::Device& core = gl();
  // Null bindings on every unit and stream leave the GL core referring to no texture, buffer,
  // layout or program.
  for (int unit = 0; unit < gl::kSamplerCount; ++unit) core.SetTexture(unit, nullptr);
  for (int s = 0; s < gl::kMaxStreams; ++s) core.SetStream(s, nullptr, 0, 0);
  core.SetIndices(nullptr);
  core.SetVertexLayout(nullptr);
  core.SetVertexProgram(nullptr);
}

void DeviceCore::SetDefaultStates(bool depthBuffer, UINT width, UINT height) {
  // Bindings are dropped first, then every one of the kRenderStates entries is sent, so GL matches
  // the table entry by entry.
  ClearBindings();
  DefaultRenderStates(renderStates_, depthBuffer);
  for (DWORD state = 0; state < kRenderStates; ++state) SendRenderState(gl(), renderStates_, state);

  // Zeroing first leaves every stage type not set below at 0.
  std::memset(stageStates_, 0, sizeof stageStates_);
  for (DWORD stage = 0; stage < kStages; ++stage) {
    DWORD* s = stageStates_[stage];
    // Stage 0 modulates texture by current colour and takes alpha from the texture; every later
    // stage is disabled, which ends the cascade there.
    s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage reads the texture coordinate set with its own number.
    s[D3DTSS_TEXCOORDINDEX] = stage;
    s[D3DTSS_COLORARG0] = s[D3DTSS_ALPHAARG0] = s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    // SendStage skips stages past gl::kStageCount, so the table keeps all 8 even when GL has
    // fewer.
    SendStage(stage);
  }
  std::memset(samplerStates_, 0, sizeof samplerStates_);
  for (DWORD sampler = 0; sampler < kSamplers; ++sampler) {
    DWORD* s = samplerStates_[sampler];
    // Defaults are wrap addressing, point magnify and minify filtering, and no mip filtering.
    s[kSamplerAddressU] = s[kSamplerAddressV] = s[kSamplerAddressW] = D3DTADDRESS_WRAP;
    s[kSamplerMagFilter] = s[kSamplerMinFilter] = D3DTEXF_POINT;
    s[kSamplerMipFilter] = D3DTEXF_NONE;
    s[kSamplerMaxAnisotropy] = 1;
    SendSampler(sampler);
  }
  // All 512 transform slots become identity, not only world, view and projection.
  std::fill(std::begin(transforms_), std::end(transforms_), kIdentity);
  std::memset(constants_, 0, sizeof constants_);
  // All kMaxConstants constant registers are sent as zeros in one call.
  gl().SetVertexConstants(0, &constants_[0][0], gl::kMaxConstants);
  // The viewport and scissor both cover the whole back buffer, with depth range 0 to 1.
  gl().SetViewport(gl::Viewport{0, 0, static_cast<int>(width), static_cast<int>(height), 0.0f, 1.0f});
  scissor_ = RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  SendScissor();
  // Any open scene is dropped, so BeginScene works after a Reset that came in mid-scene.
  inScene_ = false;
}

void DeviceCore::SetRenderState(DWORD state, DWORD value) {
  renderStates_[state] = value;
  // The scissor-test state is not sent as a render state; it decides whether SendScissor enables
  // the rectangle.
  if (state == kScissorTestState)
    SendScissor();
  else
    SendRenderState(gl(), renderStates_, state);
}

void DeviceCore::SetStageState(DWORD stage, DWORD type, DWORD value) {
  stageStates_[stage][type] = value;
  if (type >= D3DTSS_COLOROP && type <= D3DTSS_ALPHAARG2) SendStage(stage);
}

void DeviceCore::SetSamplerState(DWORD sampler, DWORD item, DWORD value) {
  samplerStates_[sampler][item] = value;
  // Every item change resends the sampler, though only the filters and U/V addressing reach GL.
  SendSampler(sampler);
}

void DeviceCore::SendStage(DWORD stage) {
  // Stages past what GL supports stay in the table but are not sent.
  if (stage >= static_cast<DWORD>(gl::kStageCount)) return;
  const DWORD* s = stageStates_[stage];
  gl().SetStage(static_cast<int>(stage), StageStateOf(s[D3DTSS_COLOROP], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2],
                                                      s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]));
}

void DeviceCore::SendSampler(DWORD sampler) {
  if (sampler >= static_cast<DWORD>(gl::kSamplerCount)) return;
  const DWORD* s = samplerStates_[sampler];
  gl().SetSampler(static_cast<int>(sampler),
                  SamplerStateOf(s[kSamplerMagFilter], s[kSamplerMinFilter], s[kSamplerMipFilter],
                                 s[kSamplerAddressU], s[kSamplerAddressV]));
}

bool DeviceCore::SetScissor(const RECT& rect) {
  // A rectangle inside the back buffer is accepted, even an empty one with left equal to right. A
  // refused rectangle leaves the old scissor in place.
  if (rect.left < 0 || rect.top < 0 || rect.left > rect.right || rect.top > rect.bottom ||
      rect.right > static_cast<LONG>(backBufferWidth_) || rect.bottom > static_cast<LONG>(backBufferHeight_))
    return false;
  scissor_ = rect;
  SendScissor();
  return true;
}

void DeviceCore::SendScissor() {
  // right and bottom are exclusive edges: {10, 20, 110, 70} becomes x 10, y 20, width 100, height
  // 50.
  gl().SetScissor(renderStates_[kScissorTestState] != 0,
                  gl::Rect{scissor_.left, scissor_.top, scissor_.right - scissor_.left, scissor_.bottom - scissor_.top});
}

bool DeviceCore::SetViewport(DWORD x, DWORD y, DWORD width, DWORD height, float minZ, float maxZ) {
  // The sums are formed in 64 bits so a huge x plus width cannot wrap past the bound; x 700 with
  // width 200 on an 800-wide buffer is refused.
  if (width == 0 || height == 0 || static_cast<std::uint64_t>(x) + width > backBufferWidth_ ||
      static_cast<std::uint64_t>(y) + height > backBufferHeight_)
    return false;
  // Depth bounds outside 0 to 1 are clamped rather than refused.
  gl().SetViewport(gl::Viewport{static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                static_cast<int>(height), std::clamp(minZ, 0.0f, 1.0f), std::clamp(maxZ, 0.0f, 1.0f)});
  return true;
}

void DeviceCore::SetConstants(UINT start, const float* data, UINT count) {
  // start and count are in constants of four floats each: start 4, count 2 copies 8 floats into
  // registers 4 and 5.
  std::memcpy(constants_[start], data, sizeof(float) * 4 * count);
  gl().SetVertexConstants(static_cast<int>(start), data, static_cast<int>(count));
}

void DeviceCore::GetConstants(UINT start, float* data, UINT count) const {
  std::memcpy(data, constants_[start], sizeof(float) * 4 * count);
}

HRESULT DeviceCore::Draw(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount, bool hasProgram) {
  // A missing program or a type outside point list to triangle fan fails even on a lost device.
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN || !hasProgram) return D3DERR_INVALIDCALL;
  // A lost device accepts the draw and draws nothing.
  if (Lost()) return D3D_OK;
  return gl().Draw(static_cast<gl::Primitive>(type), startVertex, primitiveCount) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceCore::DrawIndexed(D3DPRIMITIVETYPE type, INT baseVertex, UINT startIndex, UINT primitiveCount,
                                bool hasProgram) {
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN || !hasProgram) return D3DERR_INVALIDCALL;
  if (Lost()) return D3D_OK;
  return gl().DrawIndexed(static_cast<gl::Primitive>(type), baseVertex, startIndex, primitiveCount)
             ? D3D_OK
             : D3DERR_INVALIDCALL;
}

// One lock record per mip level of the GL texture, all starting unlocked.
LockableTexture::LockableTexture(std::unique_ptr<gl::Texture> texture, DWORD usage, D3DPOOL pool)
    : texture_(std::move(texture)), usage_(usage), pool_(pool), locks_(texture_->levels()) {}

HRESULT LockableTexture::Lock(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  // A level already locked cannot be locked again until it is unlocked.
  if (!locked || level >= locks_.size() || locks_[level].locked) return D3DERR_INVALIDCALL;
  HRESULT injected;
  if (detail::TakeFailure(Call::LockTexture, &injected)) return injected;
  // Textures in the default pool live in video memory only, unless they are dynamic.
  if (pool_ == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
  int width = texture_->width(level), height = texture_->height(level);
  gl::Rect area{0, 0, width, height};
  // A given rect must be non-empty and inside the level, with right and bottom exclusive.
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > width || rect->bottom > height || rect->left >= rect->right ||
        rect->top >= rect->bottom)
      return D3DERR_INVALIDCALL;
    area = gl::Rect{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
  }
  int pitch = texture_->pitch(level);
  locked->Pitch = pitch;
  // pBits points at the rectangle's first pixel: for a 4-byte format, pitch 1024, left 8 and top
  // 2, that is 2*1024 + 8*4 = 2080 bytes in.
  locked->pBits = texture_->data(level) + static_cast<size_t>(area.y) * pitch +
                  static_cast<size_t>(area.x) * gl::BytesPerPixel(texture_->format());
  // READONLY is remembered so that Unlock can skip the upload.
  locks_[level] = LevelLock{true, (flags & D3DLOCK_READONLY) != 0, area};
  return D3D_OK;
}

HRESULT LockableTexture::Unlock(UINT level) {
  if (level >= locks_.size() || !locks_[level].locked) return D3DERR_INVALIDCALL;
  LevelLock lock = locks_[level];
  locks_[level] = LevelLock{};
  // Only the locked rectangle is uploaded, and read-only locks upload nothing.
  if (!lock.readOnly) texture_->Upload(static_cast<int>(level), &lock.rect);
  return D3D_OK;
}

HRESULT LockableBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!data) return D3DERR_INVALIDCALL;
  HRESULT injected;
  // An injected failure also nulls the out pointer.
  if (detail::TakeFailure(Call::LockBuffer, &injected)) {
    *data = nullptr;
    return injected;
  }
  UINT length = buffer_->size();
  // length - offset cannot underflow, because offset > length is refused first; size 0 then means
  // the rest of the buffer.
  if (offset > length || (size != 0 && size > length - offset)) return D3DERR_INVALIDCALL;
  if (size == 0) size = length - offset;
  *data = buffer_->data() + offset;
  if (!(flags & D3DLOCK_READONLY)) {
    // An empty dirty range (begin equal to end) is replaced; otherwise it grows to span both.
    // Locks of [0,16) and [64,80) give [0,80), which is uploaded as one range.
    if (dirtyBegin_ == dirtyEnd_) {
      dirtyBegin_ = offset;
      dirtyEnd_ = offset + size;
    } else {
      dirtyBegin_ = std::min(dirtyBegin_, offset);
      dirtyEnd_ = std::max(dirtyEnd_, offset + size);
    }
  }
  // Read-only locks still count, so each one needs its own Unlock.
  ++lockCount_;
  return D3D_OK;
}

HRESULT LockableBuffer::Unlock() {
  if (lockCount_ == 0) return D3DERR_INVALIDCALL;
  // The upload waits for the outermost Unlock and happens only if something was written; the range
  // then resets to empty.
  if (--lockCount_ == 0 && dirtyEnd_ > dirtyBegin_) {
    buffer_->Upload(dirtyBegin_, dirtyEnd_ - dirtyBegin_);
    dirtyBegin_ = dirtyEnd_ = 0;
  }
  return D3D_OK;
}

}  // namespace platform::d3d
