/*
 * Builds the adapter records from SDL's video displays and answers the Direct3D enumeration and
 * format queries against them. AdaptersFromDisplays makes the list; every other function only
 * reads one AdapterBase. Each display yields a desktop mode, one windowed format, and a mode list
 * that crosses every distinct size and refresh rate with both X8R8G8B8 and R5G6B5. The check
 * functions accept only combinations the GL core can draw, and FillCommonCaps writes the fixed
 * capability values shared by both Direct3D versions.
 */
#include "platform/d3d/d3d_adapters.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

#include "platform/d3d/d3d_translate.h"
#include "platform/gl/gl_window.h"

namespace platform::d3d {
namespace {

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

}  // namespace

std::vector<AdapterBase> AdaptersFromDisplays() {
  std::vector<AdapterBase> adapters;
  // Without a video subsystem, callers get an empty list rather than an error.
  if (!EnsureVideo()) return adapters;
  int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    AdapterBase adapter;
    const char* name = SDL_GetDisplayName(i);
    char description[MAX_DEVICE_IDENTIFIER_STRING];
    std::snprintf(description, sizeof description, "OpenGL display %d (%s)", i, name ? name : "unnamed");
    adapter.description = description;
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(i, &desktop);
    // SDL reports 0 when the refresh rate is unknown; 60 Hz is used instead, so no mode lists a
    // zero rate.
    UINT refresh = desktop.refresh_rate > 0 ? static_cast<UINT>(desktop.refresh_rate) : 60;
    // Only a 16-bit desktop maps to R5G6B5; any other depth is reported as X8R8G8B8.
    D3DFORMAT desktopFormat = SDL_BITSPERPIXEL(desktop.format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    adapter.desktop = D3DDISPLAYMODE{static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h), refresh, desktopFormat};
    adapter.windowedFormats = {desktopFormat};
    // The set removes duplicates and sorts by width, height, then refresh. A display mode equal to
    // a seeded size at the same rate is added once, and the three seeded sizes appear even when
    // SDL does not list them.
    std::set<std::tuple<UINT, UINT, UINT>> sizes = {{640, 480, refresh}, {800, 600, refresh}, {1024, 768, refresh}};
    for (int m = 0; m < SDL_GetNumDisplayModes(i); ++m) {
      SDL_DisplayMode mode{};
      // A mode SDL fails to report is skipped rather than ending the loop.
      if (SDL_GetDisplayMode(i, m, &mode) != 0) continue;
      sizes.insert({static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                    mode.refresh_rate > 0 ? static_cast<UINT>(mode.refresh_rate) : refresh});
    }
    adapter.modes.clear();
    // Every size appears once per format, with all X8R8G8B8 modes first: 4 distinct sizes give 8
    // modes, indices 0 to 3 in X8R8G8B8 and 4 to 7 in R5G6B5.
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
      for (auto [w, h, r] : sizes) adapter.modes.push_back(D3DDISPLAYMODE{w, h, r, format});
    adapters.push_back(adapter);
  }
  return adapters;
}

UINT ModeCount(const AdapterBase& adapter, D3DFORMAT format) {
  // D3DFMT_UNKNOWN counts every mode, so with the layout above it returns twice the per-format
  // count.
  return static_cast<UINT>(std::count_if(adapter.modes.begin(), adapter.modes.end(), [&](const D3DDISPLAYMODE& m) {
    return format == D3DFMT_UNKNOWN || m.Format == format;
  }));
}

HRESULT ModeAt(const AdapterBase& adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) {
  if (!mode) return D3DERR_INVALIDCALL;
  for (const D3DDISPLAYMODE& m : adapter.modes) {
    if (format != D3DFMT_UNKNOWN && m.Format != format) continue;
    // index counts down over matching modes only, so index 1 with R5G6B5 picks the second R5G6B5
    // mode however many X8R8G8B8 modes come first. An index past the end falls through to
    // D3DERR_INVALIDCALL.
    if (index-- == 0) {
      *mode = m;
      return D3D_OK;
    }
  }
  return D3DERR_INVALIDCALL;
}

HRESULT CheckDeviceType(const AdapterBase& adapter, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                        BOOL windowed) {
  // A windowed request may leave the back buffer format open; it then takes the adapter format and
  // so always fits.
  if (backBufferFormat == D3DFMT_UNKNOWN && windowed) backBufferFormat = adapterFormat;
  // Apart from an exact match, the only pairing accepted is an alpha back buffer on an X8R8G8B8
  // adapter.
  bool backBufferFits =
      backBufferFormat == adapterFormat || (adapterFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8);
  if (!backBufferFits) return D3DERR_NOTAVAILABLE;
  // Windowed use checks the adapter format against the windowed list; full screen needs at least
  // one listed mode in that format.
  if (windowed) return Contains(adapter.windowedFormats, adapterFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  bool listed = std::any_of(adapter.modes.begin(), adapter.modes.end(),
                            [&](const D3DDISPLAYMODE& m) { return m.Format == adapterFormat; });
  return listed ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT CheckDeviceFormat(const AdapterBase& adapter, D3DFORMAT adapterFormat, DWORD usage,
                          D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
  // If the adapter format is not a display format, every check fails.
  if (!IsDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
  // Depth usage is tested before render-target usage and takes precedence. It accepts only
  // surfaces whose format is in the adapter's depth list.
  if (usage & D3DUSAGE_DEPTHSTENCIL)
    return resourceType == D3DRTYPE_SURFACE && Contains(adapter.depthFormats, checkFormat) ? D3D_OK
                                                                                          : D3DERR_NOTAVAILABLE;
  // Render targets are limited to these three colour formats, whatever the resource type.
  if (usage & D3DUSAGE_RENDERTARGET)
    return checkFormat == D3DFMT_X8R8G8B8 || checkFormat == D3DFMT_A8R8G8B8 || checkFormat == D3DFMT_R5G6B5
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  // Vertex and index buffers carry no pixel format, so any checkFormat passes for them.
  if (resourceType == D3DRTYPE_VERTEXBUFFER || resourceType == D3DRTYPE_INDEXBUFFER) return D3D_OK;
  // Any other resource is accepted exactly when its format maps to a GL surface format.
  return SurfaceFormatOf(checkFormat) != gl::SurfaceFormat::Unknown ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT CheckDepthStencilMatch(const AdapterBase& adapter, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                               D3DFORMAT depthStencilFormat) {
  if (!IsDisplayFormat(adapterFormat) || SurfaceFormatOf(renderTargetFormat) == gl::SurfaceFormat::Unknown)
    return D3DERR_NOTAVAILABLE;
  // Any listed depth format matches any drawable render target; sizes and bit depths are not
  // compared.
  return Contains(adapter.depthFormats, depthStencilFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

void FillCommonCaps(CapsFields& caps, D3DDEVTYPE type, UINT adapter) {
  caps.DeviceType = type;
  caps.AdapterOrdinal = adapter;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                 D3DDEVCAPS_TLVERTEXVIDEOMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY |
                 D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
                 D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  // Only the HAL device type claims hardware rasterization; every other cap is the same for all
  // types.
  if (type == D3DDEVTYPE_HAL) caps.DevCaps |= D3DDEVCAPS_HWRASTERIZATION;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                           D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP;
  // 0xFF sets all eight comparison-function bits; 0x7FF sets the low eleven blend-factor bits.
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
  // Version 0.0 reports no pixel shader support, while vertex shaders are reported at 1.1 with the
  // GL core's constant count.
  caps.PixelShaderVersion = D3DPS_VERSION(0, 0);
}

}  // namespace platform::d3d
