#pragma once
// The device selection both editions' frames make: the list of adapters, device
// types and display modes that can run the game at the window size asked for,
// the depth-stencil format and vertex processing of each mode, the device and
// mode to start with, and the start-up error codes with their texts. The
// Direct3D version comes in as template arguments (its Direct3D object,
// adapter identifier and capability record); how a version lists its modes and
// accepts a device comes in as callables.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3d/d3d_types.h"

// Start-up error codes, shown by the frames' FatalError.
constexpr HRESULT kD3DErrNoDirect3D = static_cast<HRESULT>(0x82000001u);
constexpr HRESULT kD3DErrNoWindow = static_cast<HRESULT>(0x82000002u);
constexpr HRESULT kD3DErrNoCompatibleDevice = static_cast<HRESULT>(0x82000003u);
constexpr HRESULT kD3DErrNoDeviceForDisplay = static_cast<HRESULT>(0x82000004u);
constexpr HRESULT kD3DErrNoHal = static_cast<HRESULT>(0x82000005u);
constexpr HRESULT kD3DErrNoCapableHal = static_cast<HRESULT>(0x82000006u);
constexpr HRESULT kD3DErrNoWindowedHal = static_cast<HRESULT>(0x82000007u);
constexpr HRESULT kD3DErrNoDesktopWindowedHal = static_cast<HRESULT>(0x82000008u);
constexpr HRESULT kD3DErrNoDesktopWindowedCapableHal = static_cast<HRESULT>(0x82000009u);
constexpr HRESULT kD3DErrCleanup = static_cast<HRESULT>(0x8200000Au);
constexpr HRESULT kD3DErrMediaNotFound = static_cast<HRESULT>(0x8200000Bu);
constexpr HRESULT kD3DErrResetFailed = static_cast<HRESULT>(0x8200000Cu);

struct D3DModeInfo {
  UINT width;
  UINT height;
  D3DFORMAT format;
  DWORD behavior;  // D3DCREATE_*_VERTEXPROCESSING for CreateDevice
  D3DFORMAT depthStencilFormat;
};

namespace vq {

template <class Caps>
struct DeviceInfoOf {
  D3DDEVTYPE deviceType;
  Caps caps;
  DWORD spare;
  BOOL canDoWindowed;
  DWORD modeCount;
  D3DModeInfo modes[150];
  DWORD currentMode;
  BOOL windowed;
  D3DMULTISAMPLE_TYPE multiSampleType;
  // No full-screen mode of the asked size: the one mode record is the desktop
  // format, for windowed display only.
  BOOL windowedOnly;
};

template <class Identifier, class Caps>
struct AdapterInfoOf {
  Identifier identifier;
  D3DDISPLAYMODE desktopMode;
  DWORD deviceCount;
  DeviceInfoOf<Caps> devices[5];
  DWORD currentDevice;
};

constexpr int kMaxAdapters = 10;

// The message box text of a start-up error code.
const char* StartupErrorText(HRESULT code);
// The name the logs give a back-buffer format ("UNKNOWN" for the others).
const char* DisplayFormatName(D3DFORMAT format);
// Whether a display format belongs to the colour depth (16, else 24).
bool FitsColourDepth(D3DFORMAT format, int depth);

// What the list is built for.
struct DeviceListRequest {
  int width;
  int height;
  int windowed;
  int colourDepth;  // also the least depth-buffer bits
  int useDepthBuffer;
  int minStencilBits;
};

// The first depth-stencil format, D16 to D32, with at least the bits asked for
// that the device takes with the format.
template <class D3D>
bool FindDepthStencil(D3D* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT format, int minDepth, int minStencil,
                      D3DFORMAT* depthStencil) {
  struct Candidate {
    D3DFORMAT format;
    int depth, stencil;
  };
  static const Candidate kCandidates[] = {
      {D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1},   {D3DFMT_D24X8, 24, 0},
      {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0},
  };
  for (const Candidate& c : kCandidates) {
    if (minDepth > c.depth || minStencil > c.stencil) continue;
    if (FAILED(d3d->CheckDeviceFormat(adapter, type, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, c.format)))
      continue;
    if (FAILED(d3d->CheckDepthStencilMatch(adapter, type, format, format, c.format))) continue;
    *depthStencil = c.format;
    return true;
  }
  return false;
}

// Builds the list into `adapters` and chooses the starting adapter and device.
// listModes(adapter) gives the display modes the version lists for the game;
// confirm(caps, behaviour, format) accepts a device (0) or not; with
// halNeedsWindowCaps a HAL device renders to a window only when its
// capabilities say so (Caps2). Returns 0, or a start-up code; when only the
// reference device is left the code is kD3DErrNoDeviceForDisplay and *reason
// the more precise reason to show first (0 when there is none to show).
template <class D3D, class Identifier, class Caps, class ListModes, class Confirm>
HRESULT BuildDeviceList(D3D* d3d, const DeviceListRequest& request, ListModes listModes, Confirm confirm,
                        bool halNeedsWindowCaps, AdapterInfoOf<Identifier, Caps>* adapters, int* adapterCount,
                        int* currentAdapter, HRESULT* reason) {
  static const D3DDEVTYPE kTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
  constexpr DWORD kCanRenderWindowed = 0x00080000;  // Caps2
  struct ListedMode {
    UINT width, height;
    D3DFORMAT format;
  };
  // What a format allows on one device: the behaviour flags and depth buffer.
  struct FormatUse {
    D3DFORMAT format;
    bool usable = false;
    bool typeChecked = false;  // passed CheckDeviceType
    DWORD behavior = 0;
    D3DFORMAT depthStencil = D3DFMT_UNKNOWN;
  };
  *reason = 0;
  // What was seen of HAL devices, for the reason given when only REF is left.
  bool halSeen = false, halCapable = false, halDesktopType = false, halDesktopUsable = false, halWindowed = false;
  const UINT width = static_cast<UINT>(request.width), height = static_cast<UINT>(request.height);

  *adapterCount = 0;
  const UINT count = d3d->GetAdapterCount();
  for (UINT a = 0; a < count && *adapterCount < kMaxAdapters; ++a) {
    AdapterInfoOf<Identifier, Caps>& ai = adapters[*adapterCount];
    std::memset(&ai, 0, sizeof ai);
    d3d->GetAdapterIdentifier(a, 0, &ai.identifier);
    d3d->GetAdapterDisplayMode(a, &ai.desktopMode);
    const D3DFORMAT desktopFormat = ai.desktopMode.Format;

    std::vector<ListedMode> modes;
    std::vector<D3DFORMAT> formats{desktopFormat};
    for (const D3DDISPLAYMODE& dm : listModes(a)) {
      if (dm.Width != width || dm.Height != height) continue;
      bool known = std::any_of(modes.begin(), modes.end(), [&](const ListedMode& lm) {
        return lm.width == dm.Width && lm.height == dm.Height && lm.format == dm.Format;
      });
      if (!known) modes.push_back({dm.Width, dm.Height, dm.Format});
      if (std::find(formats.begin(), formats.end(), dm.Format) == formats.end()) formats.push_back(dm.Format);
    }
    std::stable_sort(modes.begin(), modes.end(), [](const ListedMode& x, const ListedMode& y) {
      if (x.format != y.format) return x.format > y.format;
      if (x.width != y.width) return x.width < y.width;
      return x.height < y.height;
    });

    for (D3DDEVTYPE type : kTypes) {
      DeviceInfoOf<Caps>& di = ai.devices[ai.deviceCount];
      std::memset(&di, 0, sizeof di);
      di.deviceType = type;
      di.multiSampleType = D3DMULTISAMPLE_NONE;
      if (FAILED(d3d->GetDeviceCaps(a, type, &di.caps))) continue;
      const bool hal = type == D3DDEVTYPE_HAL;
      halSeen |= hal;
      const bool windowCaps = !hal || !halNeedsWindowCaps || (di.caps.Caps2 & kCanRenderWindowed) != 0;

      std::vector<FormatUse> uses;
      for (D3DFORMAT f : formats) {
        FormatUse use{f};
        if (SUCCEEDED(d3d->CheckDeviceType(a, type, f, f, FALSE))) {
          use.typeChecked = true;
          static const DWORD kBehaviours[] = {D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
                                              D3DCREATE_SOFTWARE_VERTEXPROCESSING};
          const bool tnl = (di.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
          for (DWORD behavior : kBehaviours) {
            if (!tnl && behavior != D3DCREATE_SOFTWARE_VERTEXPROCESSING) continue;
            if ((behavior & D3DCREATE_PUREDEVICE) && !(di.caps.DevCaps & D3DDEVCAPS_PUREDEVICE)) continue;
            if (SUCCEEDED(confirm(&di.caps, behavior, f))) {
              use.behavior = behavior;
              use.usable = true;
              break;
            }
          }
          if (use.usable && request.useDepthBuffer &&
              !FindDepthStencil(d3d, a, type, f, request.colourDepth, request.minStencilBits, &use.depthStencil))
            use.usable = false;
        }
        uses.push_back(use);
      }
      const FormatUse& desktop = uses.front();

      for (const ListedMode& m : modes) {
        auto use = std::find_if(uses.begin(), uses.end(), [&](const FormatUse& u) { return u.format == m.format; });
        if (use == uses.end() || !use->usable || di.modeCount >= 150) continue;
        di.modes[di.modeCount++] = {m.width, m.height, m.format, use->behavior, use->depthStencil};
      }
      if (desktop.usable && windowCaps &&
          SUCCEEDED(d3d->CheckDeviceType(a, type, desktopFormat, desktopFormat, TRUE))) {
        di.canDoWindowed = TRUE;
        di.windowed = TRUE;
        // Windowed display needs no full-screen mode of the size: a device
        // without one still runs windowed, in the desktop format.
        if (di.modeCount == 0) {
          di.modes[di.modeCount++] = {width, height, desktopFormat, desktop.behavior, desktop.depthStencil};
          di.windowedOnly = TRUE;
        }
      }

      di.currentMode = di.modeCount ? di.modeCount - 1 : 0;
      for (DWORD m = 0; m < di.modeCount; ++m) {
        if (di.modes[m].width == width && di.modes[m].height == height &&
            FitsColourDepth(di.modes[m].format, request.colourDepth)) {
          di.currentMode = m;
          break;
        }
      }

      if (hal) {
        halCapable |= std::any_of(uses.begin(), uses.end(), [](const FormatUse& u) { return u.usable; });
        halDesktopType |= desktop.typeChecked && windowCaps;
        halDesktopUsable |= desktop.usable && windowCaps;
        halWindowed |= di.canDoWindowed != FALSE;
      }
      if (di.modeCount > 0) ai.deviceCount++;
    }
    if (ai.deviceCount > 0) ++*adapterCount;
  }
  if (*adapterCount == 0) return kD3DErrNoCompatibleDevice;

  bool found = false;
  for (int a = 0; a < *adapterCount && !found; ++a) {
    for (DWORD d = 0; d < adapters[a].deviceCount && !found; ++d) {
      if (request.windowed && !adapters[a].devices[d].canDoWindowed) continue;
      if (!request.windowed && (d != 0 || adapters[a].devices[d].windowedOnly)) continue;
      *currentAdapter = a;
      adapters[a].currentDevice = d;
      found = true;
    }
  }
  if (!found) return kD3DErrNoDeviceForDisplay;

  const AdapterInfoOf<Identifier, Caps>& chosen = adapters[*currentAdapter];
  if (chosen.devices[chosen.currentDevice].deviceType == D3DDEVTYPE_HAL) return S_OK;

  // Only the reference rasterizer is left: the game does not run on it.
  if (!halSeen)
    *reason = kD3DErrNoHal;
  else if (!halCapable)
    *reason = kD3DErrNoCapableHal;
  else if (request.windowed) {
    if (!halDesktopType)
      *reason = kD3DErrNoDesktopWindowedHal;
    else if (!halDesktopUsable)
      *reason = kD3DErrNoDesktopWindowedCapableHal;
    else if (!halWindowed)
      *reason = kD3DErrNoWindowedHal;
  }
  return kD3DErrNoDeviceForDisplay;
}

}  // namespace vq
