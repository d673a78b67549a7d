#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "platform/d3d9/d3d9_internal.h"
#include "platform/gl/gl_window.h"

namespace platform::d3d9 {

gl::SurfaceFormat SurfaceFormatOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return gl::SurfaceFormat::Bgra8;
    case D3DFMT_X8R8G8B8: return gl::SurfaceFormat::Bgrx8;
    case D3DFMT_R5G6B5: return gl::SurfaceFormat::Rgb565;
    case D3DFMT_A1R5G5B5: return gl::SurfaceFormat::Argb1555;
    case D3DFMT_X1R5G5B5: return gl::SurfaceFormat::Xrgb1555;
    case D3DFMT_A4R4G4B4: return gl::SurfaceFormat::Argb4444;
    case D3DFMT_X4R4G4B4: return gl::SurfaceFormat::Xrgb4444;
    default: return gl::SurfaceFormat::Unknown;
  }
}

gl::DepthFormat DepthFormatOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE: return gl::DepthFormat::Depth16;
    case D3DFMT_D24X8: return gl::DepthFormat::Depth24;
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D15S1: return gl::DepthFormat::Depth24Stencil8;
    case D3DFMT_D32: return gl::DepthFormat::Depth32;
    default: return gl::DepthFormat::None;
  }
}

bool IsDisplayFormat(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5; }

bool IsDepthFormat(D3DFORMAT format) { return DepthFormatOf(format) != gl::DepthFormat::None; }

D3DCAPS9 DefaultCaps(D3DDEVTYPE type, UINT adapter) {
  D3DCAPS9 caps{};
  caps.DeviceType = type;
  caps.AdapterOrdinal = adapter;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                 D3DDEVCAPS_TLVERTEXVIDEOMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY |
                 D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
                 D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  if (type == D3DDEVTYPE_HAL) caps.DevCaps |= D3DDEVCAPS_HWRASTERIZATION;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                           D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP;
  caps.ZCmpCaps = caps.AlphaCmpCaps = 0xFF;
  caps.SrcBlendCaps = caps.DestBlendCaps = 0x7FF;
  caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
  caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                           D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                            D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
  caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
  caps.MaxTextureRepeat = 8192;
  caps.MaxTextureAspectRatio = 4096;
  caps.MaxAnisotropy = 1;
  caps.MaxVertexW = 1e10f;
  caps.GuardBandLeft = caps.GuardBandTop = -8192.0f;
  caps.GuardBandRight = caps.GuardBandBottom = 8192.0f;
  caps.TextureOpCaps = 0xFFFF;
  caps.MaxTextureBlendStages = gl::kStageCount;
  caps.MaxSimultaneousTextures = gl::kStageCount;
  caps.MaxPointSize = 1.0f;
  caps.MaxPrimitiveCount = 0xFFFFF;
  caps.MaxVertexIndex = 0xFFFFFF;
  caps.MaxStreams = gl::kMaxStreams;
  caps.MaxStreamStride = 255;
  caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
  caps.MaxVertexShaderConst = gl::kMaxConstants;
  caps.PixelShaderVersion = D3DPS_VERSION(0, 0);
  caps.NumberOfAdaptersInGroup = 1;
  caps.MasterAdapterOrdinal = adapter;
  caps.NumSimultaneousRTs = 1;
  return caps;
}

namespace {

// The adapters SDL's displays give: the desktop and every display mode, with the
// three window sizes the game offers always among the modes, in both display formats.
std::vector<AdapterShape> AdaptersFromDisplays() {
  std::vector<AdapterShape> adapters;
  int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    AdapterShape adapter;
    const char* name = SDL_GetDisplayName(i);
    char description[MAX_DEVICE_IDENTIFIER_STRING];
    std::snprintf(description, sizeof description, "OpenGL display %d (%s)", i, name ? name : "unnamed");
    adapter.description = description;
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(i, &desktop);
    UINT refresh = desktop.refresh_rate > 0 ? static_cast<UINT>(desktop.refresh_rate) : 60;
    D3DFORMAT desktopFormat = SDL_BITSPERPIXEL(desktop.format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    adapter.desktop = D3DDISPLAYMODE{static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h), refresh, desktopFormat};
    adapter.windowedFormats = {desktopFormat};
    std::set<std::tuple<UINT, UINT, UINT>> sizes = {{640, 480, refresh}, {800, 600, refresh}, {1024, 768, refresh}};
    for (int m = 0; m < SDL_GetNumDisplayModes(i); ++m) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(i, m, &mode) != 0) continue;
      sizes.insert({static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                    mode.refresh_rate > 0 ? static_cast<UINT>(mode.refresh_rate) : refresh});
    }
    adapter.modes.clear();
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
      for (auto [w, h, r] : sizes) adapter.modes.push_back(D3DDISPLAYMODE{w, h, r, format});
    adapter.halCaps = DefaultCaps(D3DDEVTYPE_HAL, i);
    adapter.refCaps = DefaultCaps(D3DDEVTYPE_REF, i);
    adapters.push_back(adapter);
  }
  return adapters;
}

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

class Direct3D final : public ComObject<IDirect3D9> {
 public:
  explicit Direct3D(std::vector<AdapterShape> adapters) : adapters_(std::move(adapters)) {}

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }

  UINT GetAdapterCount() override { return static_cast<UINT>(adapters_.size()); }

  HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) override {
    if (adapter >= adapters_.size() || !identifier) return D3DERR_INVALIDCALL;
    std::memset(identifier, 0, sizeof *identifier);
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "vq_opengl");
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s",
                  adapters_[adapter].description.c_str());
    std::snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "\\\\.\\DISPLAY%u", adapter + 1);
    return D3D_OK;
  }

  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    if (adapter >= adapters_.size()) return 0;
    return static_cast<UINT>(std::count_if(adapters_[adapter].modes.begin(), adapters_[adapter].modes.end(),
                                           [&](const D3DDISPLAYMODE& m) { return m.Format == format; }));
  }

  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) override {
    if (adapter >= adapters_.size() || !mode) return D3DERR_INVALIDCALL;
    for (const D3DDISPLAYMODE& m : adapters_[adapter].modes) {
      if (m.Format != format) continue;
      if (index-- == 0) {
        *mode = m;
        return D3D_OK;
      }
    }
    return D3DERR_INVALIDCALL;
  }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (adapter >= adapters_.size() || !mode) return D3DERR_INVALIDCALL;
    *mode = adapters_[adapter].desktop;
    return D3D_OK;
  }

  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                          BOOL windowed) override {
    const AdapterShape* shape = Find(adapter, type);
    if (!shape) return D3DERR_INVALIDCALL;
    if (backBufferFormat == D3DFMT_UNKNOWN && windowed) backBufferFormat = adapterFormat;
    bool backBufferFits = backBufferFormat == adapterFormat ||
                          (adapterFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8);
    if (!backBufferFits) return D3DERR_NOTAVAILABLE;
    if (windowed) return Contains(shape->windowedFormats, adapterFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    return GetAdapterModeCount(adapter, adapterFormat) > 0 ? D3D_OK : D3DERR_NOTAVAILABLE;
  }

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
    const AdapterShape* shape = Find(adapter, type);
    if (!shape) return D3DERR_INVALIDCALL;
    if (!IsDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_DEPTHSTENCIL)
      return resourceType == D3DRTYPE_SURFACE && Contains(shape->depthFormats, checkFormat) ? D3D_OK
                                                                                             : D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_RENDERTARGET)
      return checkFormat == D3DFMT_X8R8G8B8 || checkFormat == D3DFMT_A8R8G8B8 || checkFormat == D3DFMT_R5G6B5
                 ? D3D_OK
                 : D3DERR_NOTAVAILABLE;
    if (resourceType == D3DRTYPE_VERTEXBUFFER || resourceType == D3DRTYPE_INDEXBUFFER) return D3D_OK;
    return SurfaceFormatOf(checkFormat) != gl::SurfaceFormat::Unknown ? D3D_OK : D3DERR_NOTAVAILABLE;
  }

  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override {
    const AdapterShape* shape = Find(adapter, type);
    if (!shape) return D3DERR_INVALIDCALL;
    if (!IsDisplayFormat(adapterFormat) || SurfaceFormatOf(renderTargetFormat) == gl::SurfaceFormat::Unknown)
      return D3DERR_NOTAVAILABLE;
    return Contains(shape->depthFormats, depthStencilFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    const AdapterShape* shape = Find(adapter, type);
    if (!shape || !caps) return shape ? D3DERR_INVALIDCALL : D3DERR_NOTAVAILABLE;
    *caps = type == D3DDEVTYPE_HAL ? shape->halCaps : shape->refCaps;
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
    if (device) *device = nullptr;
    if (adapter >= adapters_.size() || !device || !parameters) return D3DERR_INVALIDCALL;
    const AdapterShape* shape = Find(adapter, type);
    if (!shape) return D3DERR_NOTAVAILABLE;
    return CreateDeviceObject(this, *shape, adapter, type, focusWindow, behaviorFlags, parameters, device);
  }

 private:
  // The adapter when it lists a device of this type.
  const AdapterShape* Find(UINT adapter, D3DDEVTYPE type) const {
    if (adapter >= adapters_.size()) return nullptr;
    const AdapterShape& shape = adapters_[adapter];
    if ((type == D3DDEVTYPE_HAL && shape.hal) || (type == D3DDEVTYPE_REF && shape.ref)) return &shape;
    return nullptr;
  }

  std::vector<AdapterShape> adapters_;
};

}  // namespace
}  // namespace platform::d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  using namespace platform::d3d9;
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  if (detail::HasShape()) return new Direct3D(detail::TakeShape());
  if (!platform::EnsureVideo()) return nullptr;
  return new Direct3D(AdaptersFromDisplays());
}
