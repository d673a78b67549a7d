#include "platform/d3d9/d3d9_device.h"

#include <algorithm>
#include <cstring>

#include "platform/core/hwnd.h"
#include "platform/win/window_services.h"

namespace platform::d3d9 {
namespace {

using detail::Record;

template <class Enum>
Enum InRange(DWORD value, DWORD first, DWORD last, Enum otherwise) {
  return value >= first && value <= last ? static_cast<Enum>(value) : otherwise;
}

gl::CompareFunc CompareOf(DWORD value) {
  return InRange(value, D3DCMP_NEVER, D3DCMP_ALWAYS, gl::CompareFunc::Always);
}

gl::Filter FilterOf(DWORD value) { return InRange(value, D3DTEXF_NONE, D3DTEXF_ANISOTROPIC, gl::Filter::Point); }

gl::AddressMode AddressOf(DWORD value) {
  return InRange(value, D3DTADDRESS_WRAP, D3DTADDRESS_MIRRORONCE, gl::AddressMode::Wrap);
}

gl::StageOp StageOpOf(DWORD value) {
  return InRange(value, D3DTOP_DISABLE, static_cast<DWORD>(gl::kLastStageOp), gl::StageOp::Disable);
}

constexpr D3DMATRIX kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

// The vertex layout an FVF code describes, in the order Direct3D packs the fields.
std::vector<gl::VertexElement> ElementsOfFvf(DWORD fvf) {
  std::vector<gl::VertexElement> elements;
  std::uint16_t offset = 0;
  auto add = [&](gl::AttribType type, gl::AttribUsage usage, std::uint8_t index, std::uint16_t bytes) {
    elements.push_back(gl::VertexElement{0, offset, type, usage, index});
    offset = static_cast<std::uint16_t>(offset + bytes);
  };
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ) add(gl::AttribType::Float3, gl::AttribUsage::Position, 0, 12);
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) add(gl::AttribType::Float4, gl::AttribUsage::PositionT, 0, 16);
  if (fvf & D3DFVF_NORMAL) add(gl::AttribType::Float3, gl::AttribUsage::Normal, 0, 12);
  if (fvf & D3DFVF_PSIZE) add(gl::AttribType::Float1, gl::AttribUsage::PointSize, 0, 4);
  if (fvf & D3DFVF_DIFFUSE) add(gl::AttribType::Color, gl::AttribUsage::Color, 0, 4);
  if (fvf & D3DFVF_SPECULAR) add(gl::AttribType::Color, gl::AttribUsage::Color, 1, 4);
  DWORD textures = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (DWORD t = 0; t < textures && t < 8; ++t)
    add(gl::AttribType::Float2, gl::AttribUsage::TexCoord, static_cast<std::uint8_t>(t), 8);
  return elements;
}

}  // namespace

HRESULT CreateDeviceObject(IDirect3D9* direct3D, const AdapterShape& adapter, UINT adapterIndex, D3DDEVTYPE type,
                           HWND focusWindow, DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                           IDirect3DDevice9** device) {
  HRESULT injected;
  if (detail::TakeFailure(Call::CreateDevice, &injected)) return injected;
  DWORD processing = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                      D3DCREATE_MIXED_VERTEXPROCESSING);
  bool oneKind = processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
                 processing == D3DCREATE_HARDWARE_VERTEXPROCESSING || processing == D3DCREATE_MIXED_VERTEXPROCESSING;
  if (!oneKind) return D3DERR_INVALIDCALL;
  if ((behaviorFlags & D3DCREATE_PUREDEVICE) && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING)
    return D3DERR_INVALIDCALL;
  DeviceImpl* created = new DeviceImpl(direct3D, adapter, adapterIndex, type, behaviorFlags);
  HRESULT result = created->Initialise(focusWindow, parameters);
  if (FAILED(result)) {
    created->Release();
    return result;
  }
  Record(Call::CreateDevice, adapterIndex, type, behaviorFlags);
  *device = created;
  return D3D_OK;
}

DeviceImpl::DeviceImpl(IDirect3D9* direct3D, const AdapterShape& adapter, UINT adapterIndex, D3DDEVTYPE type,
                       DWORD behaviorFlags)
    : direct3D_(direct3D), adapter_(adapter), adapterIndex_(adapterIndex), type_(type), behavior_(behaviorFlags) {
  direct3D_->AddRef();
}

HRESULT DeviceImpl::ResolveParameters(D3DPRESENT_PARAMETERS* p, HWND focusWindow, SDL_Window** window,
                                      gl::BackBufferDesc* backBuffer) const {
  if (!p) return D3DERR_INVALIDCALL;
  HWND handle = p->hDeviceWindow ? p->hDeviceWindow : focusWindow;
  *window = WindowFromHandle(handle);
  if (!*window) return D3DERR_INVALIDCALL;
  if (p->BackBufferCount > 3 || p->SwapEffect < D3DSWAPEFFECT_DISCARD || p->SwapEffect > D3DSWAPEFFECT_COPY)
    return D3DERR_INVALIDCALL;
  if (p->BackBufferCount == 0) p->BackBufferCount = 1;
  if (p->Windowed) {
    if (std::find(adapter_.windowedFormats.begin(), adapter_.windowedFormats.end(), adapter_.desktop.Format) ==
        adapter_.windowedFormats.end())
      return D3DERR_NOTAVAILABLE;
    if (p->BackBufferWidth == 0 || p->BackBufferHeight == 0) {
      int w = 0, h = 0;
      SDL_GetWindowSize(*window, &w, &h);
      if (p->BackBufferWidth == 0) p->BackBufferWidth = static_cast<UINT>(std::max(w, 1));
      if (p->BackBufferHeight == 0) p->BackBufferHeight = static_cast<UINT>(std::max(h, 1));
    }
    if (p->BackBufferFormat == D3DFMT_UNKNOWN) p->BackBufferFormat = adapter_.desktop.Format;
  } else {
    bool listed = std::any_of(adapter_.modes.begin(), adapter_.modes.end(), [&](const D3DDISPLAYMODE& m) {
      return m.Width == p->BackBufferWidth && m.Height == p->BackBufferHeight && m.Format == p->BackBufferFormat;
    });
    if (!listed) return D3DERR_INVALIDCALL;
  }
  gl::SurfaceFormat format = SurfaceFormatOf(p->BackBufferFormat);
  if (format == gl::SurfaceFormat::Unknown || p->BackBufferWidth > 8192 || p->BackBufferHeight > 8192)
    return D3DERR_INVALIDCALL;
  gl::DepthFormat depth = gl::DepthFormat::None;
  if (p->EnableAutoDepthStencil) {
    bool offered = std::find(adapter_.depthFormats.begin(), adapter_.depthFormats.end(), p->AutoDepthStencilFormat) !=
                   adapter_.depthFormats.end();
    depth = DepthFormatOf(p->AutoDepthStencilFormat);
    if (!offered || depth == gl::DepthFormat::None) return D3DERR_INVALIDCALL;
  }
  *backBuffer = gl::BackBufferDesc{static_cast<int>(p->BackBufferWidth), static_cast<int>(p->BackBufferHeight), format,
                                   depth, p->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1};
  return D3D_OK;
}

HRESULT DeviceImpl::Initialise(HWND focusWindow, D3DPRESENT_PARAMETERS* parameters) {
  gl::BackBufferDesc backBuffer;
  HRESULT result = ResolveParameters(parameters, focusWindow, &window_, &backBuffer);
  if (FAILED(result)) return result;
  std::unique_ptr<gl::Device> device = gl::Device::Create(window_, backBuffer, nullptr);
  if (!device) return D3DERR_NOTAVAILABLE;
  core_ = std::make_shared<SharedCore>();
  core_->gl = std::move(device);
  core_->owner = this;
  parameters_ = *parameters;
  windowHandle_ = parameters_.hDeviceWindow ? parameters_.hDeviceWindow : focusWindow;
  ApplyWindowMode(parameters_.Windowed);
  SetDefaultStates();
  return D3D_OK;
}

// Full screen is the window covering its display, made by the window services when
// they own the window, else by SDL directly; the display mode itself never changes.
void DeviceImpl::ApplyWindowMode(bool windowed) {
  if (fullscreen_ == !windowed) return;
  fullscreen_ = !windowed;
  if (!platform::SetWindowFullscreen(windowHandle_, fullscreen_))
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

DeviceImpl::~DeviceImpl() {
  if (core_) {
    UnbindAll();
    core_->owner = nullptr;
    ApplyWindowMode(true);  // a released device gives the desktop back
  }
  direct3D_->Release();
}

HRESULT DeviceImpl::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

bool DeviceImpl::Lost() const { return detail::LossState() != 0; }

void DeviceImpl::UnbindAll() {
  for (TextureImpl*& texture : textures_) {
    if (texture) texture->Release();
    texture = nullptr;
  }
  for (Stream& stream : streams_) {
    if (stream.buffer) stream.buffer->Release();
    stream = Stream{};
  }
  if (indices_) indices_->Release();
  if (declaration_) declaration_->Release();
  if (shader_) shader_->Release();
  indices_ = nullptr;
  declaration_ = nullptr;
  shader_ = nullptr;
  fvf_ = 0;
  gl::Device& core = gl();
  for (int unit = 0; unit < gl::kSamplerCount; ++unit) core.SetTexture(unit, nullptr);
  for (int s = 0; s < gl::kMaxStreams; ++s) core.SetStream(s, nullptr, 0, 0);
  core.SetIndices(nullptr);
  core.SetVertexLayout(nullptr);
  core.SetVertexProgram(nullptr);
}

// The state a device has after creation and after every Reset.
void DeviceImpl::SetDefaultStates() {
  UnbindAll();
  std::memset(renderStates_, 0, sizeof renderStates_);
  renderStates_[D3DRS_ZENABLE] = parameters_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  renderStates_[D3DRS_FILLMODE] = D3DFILL_SOLID;
  renderStates_[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  renderStates_[D3DRS_ZWRITEENABLE] = TRUE;
  renderStates_[D3DRS_LASTPIXEL] = TRUE;
  renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
  renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  renderStates_[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  renderStates_[D3DRS_STENCILMASK] = 0xFFFFFFFF;
  renderStates_[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  renderStates_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  renderStates_[D3DRS_CLIPPING] = TRUE;
  renderStates_[D3DRS_LIGHTING] = TRUE;
  renderStates_[D3DRS_COLORVERTEX] = TRUE;
  renderStates_[D3DRS_LOCALVIEWER] = TRUE;
  renderStates_[D3DRS_DIFFUSEMATERIALSOURCE] = 1;
  renderStates_[D3DRS_SPECULARMATERIALSOURCE] = 2;
  renderStates_[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  renderStates_[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  renderStates_[D3DRS_POINTSIZE] = 0x3F800000;  // 1.0f
  renderStates_[D3DRS_POINTSIZE_MIN] = 0x3F800000;
  renderStates_[D3DRS_COLORWRITEENABLE] = 0xF;
  renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  renderStates_[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  renderStates_[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  renderStates_[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
  for (DWORD state = 0; state < kRenderStates; ++state) SendRenderState(state);

  std::memset(stageStates_, 0, sizeof stageStates_);
  for (DWORD stage = 0; stage < kStages; ++stage) {
    DWORD* s = stageStates_[stage];
    s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    s[D3DTSS_TEXCOORDINDEX] = stage;
    s[D3DTSS_COLORARG0] = s[D3DTSS_ALPHAARG0] = s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    SendStage(stage);
  }
  std::memset(samplerStates_, 0, sizeof samplerStates_);
  for (DWORD sampler = 0; sampler < kSamplers; ++sampler) {
    DWORD* s = samplerStates_[sampler];
    s[D3DSAMP_ADDRESSU] = s[D3DSAMP_ADDRESSV] = s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    s[D3DSAMP_MAGFILTER] = s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    s[D3DSAMP_MAXANISOTROPY] = 1;
    SendSampler(sampler);
  }
  std::fill(std::begin(transforms_), std::end(transforms_), kIdentity);
  std::memset(constants_, 0, sizeof constants_);
  gl().SetVertexConstants(0, &constants_[0][0], gl::kMaxConstants);
  viewport_ = D3DVIEWPORT9{0, 0, parameters_.BackBufferWidth, parameters_.BackBufferHeight, 0.0f, 1.0f};
  gl().SetViewport(gl::Viewport{0, 0, static_cast<int>(viewport_.Width), static_cast<int>(viewport_.Height), 0.0f, 1.0f});
  inScene_ = false;
}

void DeviceImpl::SendRenderState(DWORD state) {
  const DWORD* rs = renderStates_;
  gl::Device& core = gl();
  switch (state) {
    case D3DRS_ZENABLE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ZFUNC:
      core.SetDepth(gl::DepthState{rs[D3DRS_ZENABLE] != D3DZB_FALSE, rs[D3DRS_ZWRITEENABLE] != 0,
                                   CompareOf(rs[D3DRS_ZFUNC])});
      break;
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP: {
      DWORD src = rs[D3DRS_SRCBLEND], dest = rs[D3DRS_DESTBLEND];
      // The two "both" factors set the destination factor too.
      if (src == D3DBLEND_BOTHSRCALPHA) {
        src = D3DBLEND_SRCALPHA;
        dest = D3DBLEND_INVSRCALPHA;
      } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
        src = D3DBLEND_INVSRCALPHA;
        dest = D3DBLEND_SRCALPHA;
      }
      core.SetBlend(gl::BlendState{rs[D3DRS_ALPHABLENDENABLE] != 0,
                                   InRange(src, D3DBLEND_ZERO, D3DBLEND_SRCALPHASAT, gl::BlendFactor::One),
                                   InRange(dest, D3DBLEND_ZERO, D3DBLEND_SRCALPHASAT, gl::BlendFactor::Zero),
                                   InRange(rs[D3DRS_BLENDOP], D3DBLENDOP_ADD, D3DBLENDOP_MAX, gl::BlendOp::Add)});
      break;
    }
    case D3DRS_CULLMODE:
      core.SetCull(InRange(rs[D3DRS_CULLMODE], D3DCULL_NONE, D3DCULL_CCW, gl::CullMode::None));
      break;
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_ALPHAREF:
      core.SetAlphaTest(rs[D3DRS_ALPHATESTENABLE] != 0, CompareOf(rs[D3DRS_ALPHAFUNC]),
                        static_cast<std::uint8_t>(rs[D3DRS_ALPHAREF] & 0xFF));
      break;
    case D3DRS_TEXTUREFACTOR: core.SetTextureFactor(rs[D3DRS_TEXTUREFACTOR]); break;
    case D3DRS_COLORWRITEENABLE: core.SetColorWriteMask(static_cast<std::uint8_t>(rs[state] & 0xF)); break;
    default: break;  // kept for Get, not drawn differently (lighting and clipping belong to the shaders)
  }
}

void DeviceImpl::SendStage(DWORD stage) {
  if (stage >= static_cast<DWORD>(gl::kStageCount)) return;
  const DWORD* s = stageStates_[stage];
  gl::StageState state;
  state.colorOp = StageOpOf(s[D3DTSS_COLOROP]);
  state.colorArg1 = static_cast<std::uint8_t>(s[D3DTSS_COLORARG1] & 0x3F);
  state.colorArg2 = static_cast<std::uint8_t>(s[D3DTSS_COLORARG2] & 0x3F);
  state.alphaOp = StageOpOf(s[D3DTSS_ALPHAOP]);
  state.alphaArg1 = static_cast<std::uint8_t>(s[D3DTSS_ALPHAARG1] & 0x3F);
  state.alphaArg2 = static_cast<std::uint8_t>(s[D3DTSS_ALPHAARG2] & 0x3F);
  gl().SetStage(static_cast<int>(stage), state);
}

void DeviceImpl::SendSampler(DWORD sampler) {
  if (sampler >= static_cast<DWORD>(gl::kSamplerCount)) return;
  const DWORD* s = samplerStates_[sampler];
  gl().SetSampler(static_cast<int>(sampler),
                  gl::SamplerState{FilterOf(s[D3DSAMP_MAGFILTER]), FilterOf(s[D3DSAMP_MINFILTER]),
                                   FilterOf(s[D3DSAMP_MIPFILTER]), AddressOf(s[D3DSAMP_ADDRESSU]),
                                   AddressOf(s[D3DSAMP_ADDRESSV])});
}

HRESULT DeviceImpl::TestCooperativeLevel() {
  switch (detail::LossState()) {
    case 1: detail::ReportLoss(); return D3DERR_DEVICELOST;
    case 2: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
  }
}

HRESULT DeviceImpl::GetDirect3D(IDirect3D9** direct3D) {
  if (!direct3D) return D3DERR_INVALIDCALL;
  *direct3D = direct3D_;
  direct3D_->AddRef();
  return D3D_OK;
}

HRESULT DeviceImpl::GetDeviceCaps(D3DCAPS9* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = type_ == D3DDEVTYPE_HAL ? adapter_.halCaps : adapter_.refCaps;
  caps->DeviceType = type_;
  caps->AdapterOrdinal = adapterIndex_;
  return D3D_OK;
}

HRESULT DeviceImpl::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  if (swapChain != 0 || !mode) return D3DERR_INVALIDCALL;
  if (parameters_.Windowed)
    *mode = adapter_.desktop;
  else
    *mode = D3DDISPLAYMODE{parameters_.BackBufferWidth, parameters_.BackBufferHeight,
                           parameters_.FullScreen_RefreshRateInHz, parameters_.BackBufferFormat};
  return D3D_OK;
}

void DeviceImpl::SetCursorPosition(int x, int y, DWORD flags) {
  Record(Call::SetCursorPosition, static_cast<DWORD>(x), static_cast<DWORD>(y), flags);
  cursorX_ = x;
  cursorY_ = y;
}

HRESULT DeviceImpl::Reset(D3DPRESENT_PARAMETERS* parameters) {
  Record(Call::Reset, parameters ? parameters->BackBufferWidth : 0, parameters ? parameters->BackBufferHeight : 0);
  HRESULT injected;
  if (detail::TakeFailure(Call::Reset, &injected)) return injected;
  if (detail::LossState() == 1) return D3DERR_DEVICELOST;
  if (core_->defaultPoolObjects > 0) return D3DERR_INVALIDCALL;
  SDL_Window* window = nullptr;
  gl::BackBufferDesc backBuffer;
  HRESULT result = ResolveParameters(parameters, nullptr, &window, &backBuffer);
  if (FAILED(result) && parameters && !parameters->hDeviceWindow) {
    parameters->hDeviceWindow = parameters_.hDeviceWindow;
    result = ResolveParameters(parameters, nullptr, &window, &backBuffer);
    if (SUCCEEDED(result)) parameters->hDeviceWindow = nullptr;
  }
  if (FAILED(result)) return result;
  if (window != window_) return D3DERR_INVALIDCALL;
  if (!gl().ResetBackBuffer(backBuffer)) return D3DERR_NOTAVAILABLE;
  HWND deviceWindow = parameters_.hDeviceWindow;
  parameters_ = *parameters;
  if (!parameters_.hDeviceWindow) parameters_.hDeviceWindow = deviceWindow;
  ApplyWindowMode(parameters_.Windowed);
  SetDefaultStates();
  detail::ClearLoss();
  return D3D_OK;
}

HRESULT DeviceImpl::Present(const RECT*, const RECT*, HWND, const void*) {
  Record(Call::Present, 0);
  HRESULT injected;
  if (detail::TakeFailure(Call::Present, &injected)) return injected;
  if (Lost()) return D3DERR_DEVICELOST;
  // A windowed back buffer is stretched over the client area; a full-screen one keeps
  // its aspect on the display, as a display-mode switch of the same aspect would.
  gl().Present(fullscreen_);
  return D3D_OK;
}

HRESULT DeviceImpl::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (swapChain != 0 || index >= parameters_.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO)
    return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc{parameters_.BackBufferFormat, D3DRTYPE_SURFACE,  D3DUSAGE_RENDERTARGET,
                       D3DPOOL_DEFAULT,              D3DMULTISAMPLE_NONE, 0,
                       parameters_.BackBufferWidth,  parameters_.BackBufferHeight};
  *surface = new SurfaceImpl(core_, desc);
  return D3D_OK;
}

HRESULT DeviceImpl::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture, HANDLE*) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  Record(Call::CreateTexture, width, height, format);
  HRESULT injected;
  if (detail::TakeFailure(Call::CreateTexture, &injected)) return injected;
  gl::SurfaceFormat surfaceFormat = SurfaceFormatOf(format);
  if (width == 0 || height == 0 || width > 4096 || height > 4096 || surfaceFormat == gl::SurfaceFormat::Unknown ||
      pool > D3DPOOL_SCRATCH)
    return D3DERR_INVALIDCALL;
  auto made = std::make_unique<gl::Texture>(gl(), static_cast<int>(width), static_cast<int>(height),
                                            static_cast<int>(levels), surfaceFormat);
  if (!made->valid()) return D3DERR_OUTOFVIDEOMEMORY;
  *texture = new TextureImpl(core_, std::move(made), usage, format, pool);
  return D3D_OK;
}

HRESULT DeviceImpl::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, HANDLE*) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  Record(Call::CreateVertexBuffer, length, fvf);
  HRESULT injected;
  if (detail::TakeFailure(Call::CreateVertexBuffer, &injected)) return injected;
  if (length == 0 || length > (256u << 20) || pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
  auto made = std::make_unique<gl::Buffer>(gl(), length, gl::Buffer::Kind::Vertex);
  if (!made->valid()) return D3DERR_OUTOFVIDEOMEMORY;
  *buffer = new VertexBufferImpl(core_, std::move(made),
                                 D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
  return D3D_OK;
}

HRESULT DeviceImpl::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, HANDLE*) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  Record(Call::CreateIndexBuffer, length, format);
  HRESULT injected;
  if (detail::TakeFailure(Call::CreateIndexBuffer, &injected)) return injected;
  if (length == 0 || length > (256u << 20) || pool > D3DPOOL_SCRATCH ||
      (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  auto made = std::make_unique<gl::Buffer>(
      gl(), length, format == D3DFMT_INDEX16 ? gl::Buffer::Kind::Index16 : gl::Buffer::Kind::Index32);
  if (!made->valid()) return D3DERR_OUTOFVIDEOMEMORY;
  *buffer = new IndexBufferImpl(core_, std::move(made),
                                D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
  return D3D_OK;
}

HRESULT DeviceImpl::SetViewport(const D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  Record(Call::SetViewport, viewport->Width, viewport->Height);
  if (viewport->Width == 0 || viewport->Height == 0 ||
      static_cast<std::uint64_t>(viewport->X) + viewport->Width > parameters_.BackBufferWidth ||
      static_cast<std::uint64_t>(viewport->Y) + viewport->Height > parameters_.BackBufferHeight)
    return D3DERR_INVALIDCALL;
  viewport_ = *viewport;
  gl().SetViewport(gl::Viewport{static_cast<int>(viewport->X), static_cast<int>(viewport->Y),
                                static_cast<int>(viewport->Width), static_cast<int>(viewport->Height),
                                std::clamp(viewport->MinZ, 0.0f, 1.0f), std::clamp(viewport->MaxZ, 0.0f, 1.0f)});
  return D3D_OK;
}

HRESULT DeviceImpl::GetViewport(D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

HRESULT DeviceImpl::BeginScene() {
  Record(Call::BeginScene, 0);
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT DeviceImpl::EndScene() {
  Record(Call::EndScene, 0);
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT DeviceImpl::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
  Record(Call::Clear, flags, color);
  if ((count > 0 && !rects) || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
    return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !parameters_.EnableAutoDepthStencil) return D3DERR_INVALIDCALL;
  if (Lost()) return D3D_OK;
  gl::Rect parts[16];
  int partCount = 0;
  for (DWORD i = 0; i < count && rects; ++i) {
    if (partCount == 16) {
      gl().Clear(flags & D3DCLEAR_TARGET, flags & D3DCLEAR_ZBUFFER, color, z, parts, partCount);
      partCount = 0;
    }
    parts[partCount++] = gl::Rect{rects[i].x1, rects[i].y1, rects[i].x2 - rects[i].x1, rects[i].y2 - rects[i].y1};
  }
  if (count == 0 || partCount > 0)
    gl().Clear(flags & D3DCLEAR_TARGET, flags & D3DCLEAR_ZBUFFER, color, z, count ? parts : nullptr, partCount);
  return D3D_OK;
}

HRESULT DeviceImpl::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix || state >= kTransforms) return D3DERR_INVALIDCALL;
  Record(Call::SetTransform, state);
  transforms_[state] = *matrix;
  return D3D_OK;
}

HRESULT DeviceImpl::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!matrix || state >= kTransforms) return D3DERR_INVALIDCALL;
  *matrix = transforms_[state];
  return D3D_OK;
}

HRESULT DeviceImpl::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  Record(Call::SetRenderState, state, value);
  if (state >= kRenderStates) return D3DERR_INVALIDCALL;
  renderStates_[state] = value;
  SendRenderState(state);
  return D3D_OK;
}

HRESULT DeviceImpl::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (!value || state >= kRenderStates) return D3DERR_INVALIDCALL;
  *value = renderStates_[state];
  return D3D_OK;
}

HRESULT DeviceImpl::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  Record(Call::SetTexture, stage, texture ? 1 : 0);
  if (stage >= kTextureSlots) return D3DERR_INVALIDCALL;
  TextureImpl* impl = texture ? static_cast<TextureImpl*>(static_cast<IDirect3DTexture9*>(texture)) : nullptr;
  if (impl && impl->core() != core_) return D3DERR_INVALIDCALL;
  if (impl) impl->AddRef();
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = impl;
  gl().SetTexture(static_cast<int>(stage), impl ? impl->gl() : nullptr);
  return D3D_OK;
}

HRESULT DeviceImpl::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  if (!texture || stage >= kTextureSlots) return D3DERR_INVALIDCALL;
  *texture = textures_[stage];
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT DeviceImpl::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  Record(Call::SetTextureStageState, stage, type, value);
  if (stage >= kStages || type >= kStageTypes) return D3DERR_INVALIDCALL;
  stageStates_[stage][type] = value;
  SendStage(stage);
  return D3D_OK;
}

HRESULT DeviceImpl::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (!value || stage >= kStages || type >= kStageTypes) return D3DERR_INVALIDCALL;
  *value = stageStates_[stage][type];
  return D3D_OK;
}

HRESULT DeviceImpl::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  Record(Call::SetSamplerState, sampler, type, value);
  if (sampler >= kSamplers || type >= kSamplerTypes) return D3DERR_INVALIDCALL;
  samplerStates_[sampler][type] = value;
  SendSampler(sampler);
  return D3D_OK;
}

HRESULT DeviceImpl::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  if (!value || sampler >= kSamplers || type >= kSamplerTypes) return D3DERR_INVALIDCALL;
  *value = samplerStates_[sampler][type];
  return D3D_OK;
}

HRESULT DeviceImpl::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  Record(Call::DrawPrimitive, type, startVertex, primitiveCount);
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN || !shader_) return D3DERR_INVALIDCALL;
  if (Lost()) return D3D_OK;
  return gl().Draw(static_cast<gl::Primitive>(type), startVertex, primitiveCount) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT DeviceImpl::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT, UINT, UINT startIndex,
                                         UINT primitiveCount) {
  Record(Call::DrawIndexedPrimitive, type, startIndex, primitiveCount);
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN || !shader_) return D3DERR_INVALIDCALL;
  if (Lost()) return D3D_OK;
  return gl().DrawIndexed(static_cast<gl::Primitive>(type), baseVertexIndex, startIndex, primitiveCount)
             ? D3D_OK
             : D3DERR_INVALIDCALL;
}

HRESULT DeviceImpl::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) {
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = nullptr;
  Record(Call::CreateVertexDeclaration, 0);
  HRESULT injected;
  if (detail::TakeFailure(Call::CreateVertexDeclaration, &injected)) return injected;
  if (!elements) return D3DERR_INVALIDCALL;
  std::vector<gl::VertexElement> list;
  for (int i = 0; elements[i].Stream != 0xFF; ++i) {
    const D3DVERTEXELEMENT9& e = elements[i];
    if (i >= 64 || e.Stream >= gl::kMaxStreams || e.Type > gl::kLastAttribType || e.Usage > D3DDECLUSAGE_SAMPLE ||
        e.Method != D3DDECLMETHOD_DEFAULT)
      return D3DERR_INVALIDCALL;
    list.push_back(gl::VertexElement{static_cast<std::uint8_t>(e.Stream), e.Offset, static_cast<gl::AttribType>(e.Type),
                                     static_cast<gl::AttribUsage>(e.Usage), e.UsageIndex});
  }
  *declaration = new DeclarationImpl(core_, std::move(list));
  return D3D_OK;
}

void DeviceImpl::SendLayout() {
  if (declaration_) {
    gl().SetVertexLayout(&declaration_->layout());
    return;
  }
  if (fvf_ == 0) {
    gl().SetVertexLayout(nullptr);
    return;
  }
  std::unique_ptr<gl::VertexLayout>& layout = fvfLayouts_[fvf_];
  if (!layout) layout = std::make_unique<gl::VertexLayout>(ElementsOfFvf(fvf_));
  gl().SetVertexLayout(layout.get());
}

HRESULT DeviceImpl::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  Record(Call::SetVertexDeclaration, declaration ? 1 : 0);
  DeclarationImpl* impl = static_cast<DeclarationImpl*>(declaration);
  if (impl && impl->core() != core_) return D3DERR_INVALIDCALL;
  if (impl) impl->AddRef();
  if (declaration_) declaration_->Release();
  declaration_ = impl;
  fvf_ = 0;
  SendLayout();
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = declaration_;
  if (declaration_) declaration_->AddRef();
  return D3D_OK;
}

HRESULT DeviceImpl::SetFVF(DWORD fvf) {
  Record(Call::SetFVF, fvf);
  if (declaration_) declaration_->Release();
  declaration_ = nullptr;
  fvf_ = fvf;
  SendLayout();
  return D3D_OK;
}

HRESULT DeviceImpl::GetFVF(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = fvf_;
  return D3D_OK;
}

HRESULT DeviceImpl::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  Record(Call::CreateVertexShader, 0);
  HRESULT injected;
  if (detail::TakeFailure(Call::CreateVertexShader, &injected)) return injected;
  if (!function) return D3DERR_INVALIDCALL;
  gl::VertexProgram* program = gl::VertexProgram::Create(gl(), function, nullptr);
  if (!program) return D3DERR_INVALIDCALL;
  *shader = new ShaderImpl(core_, program);
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShader(IDirect3DVertexShader9* shader) {
  Record(Call::SetVertexShader, shader ? 1 : 0);
  ShaderImpl* impl = static_cast<ShaderImpl*>(shader);
  if (impl && impl->core() != core_) return D3DERR_INVALIDCALL;
  if (impl) impl->AddRef();
  if (shader_) shader_->Release();
  shader_ = impl;
  gl().SetVertexProgram(impl ? impl->program() : nullptr);
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShader(IDirect3DVertexShader9** shader) {
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = shader_;
  if (shader_) shader_->AddRef();
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShaderConstantF(UINT startRegister, const float* data, UINT count) {
  Record(Call::SetVertexShaderConstantF, startRegister, count);
  if (!data || startRegister >= static_cast<UINT>(gl::kMaxConstants) ||
      count > static_cast<UINT>(gl::kMaxConstants) - startRegister)
    return D3DERR_INVALIDCALL;
  std::memcpy(constants_[startRegister], data, sizeof(float) * 4 * count);
  gl().SetVertexConstants(static_cast<int>(startRegister), data, static_cast<int>(count));
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShaderConstantF(UINT startRegister, float* data, UINT count) {
  if (!data || startRegister >= static_cast<UINT>(gl::kMaxConstants) ||
      count > static_cast<UINT>(gl::kMaxConstants) - startRegister)
    return D3DERR_INVALIDCALL;
  std::memcpy(data, constants_[startRegister], sizeof(float) * 4 * count);
  return D3D_OK;
}

HRESULT DeviceImpl::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
  Record(Call::SetStreamSource, stream, offset, stride);
  if (stream >= static_cast<UINT>(gl::kMaxStreams)) return D3DERR_INVALIDCALL;
  VertexBufferImpl* impl = static_cast<VertexBufferImpl*>(buffer);
  if (impl && impl->core() != core_) return D3DERR_INVALIDCALL;
  if (impl) impl->AddRef();
  if (streams_[stream].buffer) streams_[stream].buffer->Release();
  streams_[stream] = Stream{impl, offset, stride};
  gl().SetStream(static_cast<int>(stream), impl ? impl->gl() : nullptr, offset, stride);
  return D3D_OK;
}

HRESULT DeviceImpl::SetIndices(IDirect3DIndexBuffer9* indices) {
  Record(Call::SetIndices, indices ? 1 : 0);
  IndexBufferImpl* impl = static_cast<IndexBufferImpl*>(indices);
  if (impl && impl->core() != core_) return D3DERR_INVALIDCALL;
  if (impl) impl->AddRef();
  if (indices_) indices_->Release();
  indices_ = impl;
  gl().SetIndices(impl ? impl->gl() : nullptr);
  return D3D_OK;
}

gl::Device* CoreOf(IDirect3DDevice9* device) {
  return device ? &static_cast<DeviceImpl*>(device)->gl() : nullptr;
}

DWORD ReadPixel(IDirect3DDevice9* device, int x, int y) {
  gl::Device* core = CoreOf(device);
  return core ? core->ReadPixel(x, y) : 0;
}

}  // namespace platform::d3d9
