/*
 * Sets up Direct3D 9 for the game window. InitD3D records the window and back-buffer size and
 * creates the Direct3D object; BuildDeviceList then fills the adapters table with HAL and REF
 * devices and their modes of exactly that size that pass ConfirmDevice and, when a depth buffer is
 * wanted, have a depth format, and picks an adapter and device. CreateD3DDevice builds the device
 * from the picked mode. colourDepth, useDepthBuffer and minStencilBits are read here but not set.
 * Failures go through FatalError, which shows a message and closes the window.
 */
#include "virelquand4/engine/d3d_device_base.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win/window_services.h"
#include "virelquand4/engine/log.h"

namespace {

// One display mode of the requested size found under adapterFormat, before any device is checked
// against it.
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

// Any depth other than 16 is treated as 32-bit: only the two 8-bit-per-channel formats fit.
bool FitsColourDepth(D3DFORMAT format, int depth) {
  if (depth == 16)
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5 ||
           format == D3DFMT_A4R4G4B4 || format == D3DFMT_X4R4G4B4;
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

// The engine's own codes 0x82000001 to 0x8200000C each have a message; two common HRESULTs follow,
// and anything else gets a general text.
const char* ErrorText(HRESULT code) {
  switch (static_cast<DWORD>(code)) {
    case 0x82000001u:
      return "Direct3D の初期化に失敗しました。\n（DirectX8 以降がインストールされているかチェックして下さい）\n";
    case 0x82000002u:
      return "ウィンドウを作成できませんでした。\n";
    case 0x82000003u:
      return "Direct3D と和合性のあるデバイスが存在しません。\n";
    case 0x82000004u:
      return "このディスプレイの設定では、実行できません。\n（デスクトップをコンフィグで設定したカラーモードに変更して下"
             "さい）\n";
    case 0x82000005u:
      return "ハードウェアアクセラレータ Direct3D デバイス（HAL）が存在しません。\n";
    case 0x82000006u:
      return "十分な機能を持つハードウェアアクセラレータ Direct3D デバイス（HAL）が存在しません。\n";
    case 0x82000007u:
      return "ウィンドウにレンダリング可能な　HAL デバイスが存在しません。\n";
    case 0x82000008u:
      return "現在のデスクトップの設定に対応した、ウィンドウにレンダリング可能な HAL デバイスは存在しません。\n";
    case 0x82000009u:
      return "現在のデスクトップの設定に対応した、ウィンドウにレンダリング可能で十分な機能を持つ HAL "
             "デバイスは存在しません。\n";
    case 0x8200000Au:
      return "D3D オブジェクトは適切なクリーンアップが出来ませんでした。\n";
    case 0x8200000Bu:
      return "要求されたメディアを読み込めませんでした。\n";
    case 0x8200000Cu:
      return "Direct3D デバイスをリセット出来ませんでした。\n";
    default:
      break;
  }
  if (code == E_OUTOFMEMORY) return "メモリが足りません。\n";
  if (code == D3DERR_OUTOFVIDEOMEMORY) return "ビデオメモリが足りません。\n";
  return "（アプリケーションの一般的なエラー、詳細情報を出力できません）\n";
}

}  // namespace

// Zeroes the whole adapter table so every count starts at zero before enumeration.
CD3DDeviceBase::CD3DDeviceBase() { std::memset(adapters, 0, sizeof adapters); }

CD3DDeviceBase::~CD3DDeviceBase() {
  // TermD3D normally ran already; a frame whose start failed half-way still
  // gives its objects back.
  if (device) device->Release();
  if (d3d) d3d->Release();
}

const char* CD3DDeviceBase::FormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return "A8R8G8B8";
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_R5G6B5: return "R5G6B5";
    case D3DFMT_X1R5G5B5: return "X1R5G5B5";
    case D3DFMT_A1R5G5B5: return "A1R5G5B5";
    case D3DFMT_A4R4G4B4: return "A4R4G4B4";
    default: return "UNKNOWN";
  }
}

// Meaningful only once BuildDeviceList has chosen an adapter and device.
D3DDeviceInfo& CD3DDeviceBase::CurrentDevice() {
  D3DAdapterInfo& a = adapters[currentAdapter];
  return a.devices[a.currentDevice];
}

D3DModeInfo& CD3DDeviceBase::CurrentMode() {
  D3DDeviceInfo& d = CurrentDevice();
  return d.modes[d.currentMode];
}

HRESULT CD3DDeviceBase::InitD3D(HWND hwnd, int isWindowed, int backWidth, int backHeight) {
  window = hwnd;
  windowed = isWindowed;
  width = backWidth;
  height = backHeight;
  // This is the format whose full-screen modes are listed: 16 gives R5G6B5, anything else
  // X8R8G8B8.
  adapterFormat = colourDepth == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;

  WriteLog(0, 0, "・Direct3Dオブジェクトの初期化\n");
  WriteLog(0, 0, "・Direct3Dオブジェクトを生成\n");
  d3d = Direct3DCreate9(D3D_SDK_VERSION);
  // FatalError logs the message and closes the window before the code is returned.
  if (!d3d) return FatalError(kD3DErrNoDirect3D, 0);

  WriteLog(0, 0, "・Direct3Dデバイスリストを生成\n");
  HRESULT hr = BuildDeviceList();
  if (FAILED(hr)) {
    // The object is released and nulled so TermD3D and the destructor find nothing left to
    // release.
    d3d->Release();
    d3d = nullptr;
    return FatalError(hr, 0);
  }

  WriteLog(0, 0, "・3D環境を初期化\n");
  hr = CreateD3DDevice();
  if (FAILED(hr)) {
    d3d->Release();
    d3d = nullptr;
    return FatalError(hr, 0);
  }
  return S_OK;
}

HRESULT CD3DDeviceBase::TermD3D() {
  // Both pointers are nulled so the destructor, which also releases them, does nothing afterwards.
  if (device) device->Release();
  device = nullptr;
  if (d3d) d3d->Release();
  d3d = nullptr;
  return S_OK;
}

HRESULT CD3DDeviceBase::ConfirmDevice(const D3DCAPS9* caps, DWORD behavior, D3DFORMAT) {
  // With this check a pure device is always refused, so the first, pure entry of BuildDeviceList's
  // behaviour list never passes and the next accepted behaviour is kept.
  if (behavior & D3DCREATE_PUREDEVICE) return E_FAIL;
  if ((behavior & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) &&
      caps->VertexShaderVersion < D3DVS_VERSION(1, 0))
    return E_FAIL;  // the environment's shaders are vs_1_0
  // Textures must support alpha in one of the two forms tested.
  if (!(caps->TextureCaps & (D3DPTEXTURECAPS_ALPHAPALETTE | D3DPTEXTURECAPS_ALPHA))) return E_FAIL;
  return S_OK;
}

BOOL CD3DDeviceBase::FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format,
                                            D3DFORMAT* depthStencil) {
  struct Candidate {
    D3DFORMAT format;
    int depth, stencil;
  };
  static const Candidate kCandidates[] = {
      {D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1},   {D3DFMT_D24X8, 24, 0},
      {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0},
  };
  // Depth must be at least the colour depth and stencil at least minStencilBits; the first
  // candidate in table order the device supports and matches wins. With colourDepth 16 and no
  // stencil D16 is tried first; with 32 only D32 qualifies.
  int minDepth = colourDepth;
  for (const Candidate& c : kCandidates) {
    if (minDepth > c.depth || minStencilBits > c.stencil) continue;
    if (FAILED(d3d->CheckDeviceFormat(adapter, type, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, c.format)))
      continue;
    if (FAILED(d3d->CheckDepthStencilMatch(adapter, type, format, format, c.format))) continue;
    *depthStencil = c.format;
    return TRUE;
  }
  return FALSE;
}

HRESULT CD3DDeviceBase::BuildDeviceList() {
  static const D3DDEVTYPE kTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
  // What was seen of HAL devices, for the reason given when only REF is left.
  bool halSeen = false, halCapable = false, halDesktopType = false, halDesktopUsable = false, halWindowed = false;

  adapterCount = 0;
  UINT count = d3d->GetAdapterCount();
  // At most ten adapters are kept; an adapter that ends with no device leaves its slot to be
  // overwritten by the next.
  for (UINT a = 0; a < count && adapterCount < 10; ++a) {
    D3DAdapterInfo& ai = adapters[adapterCount];
    std::memset(&ai, 0, sizeof ai);
    d3d->GetAdapterIdentifier(a, 0, &ai.identifier);
    d3d->GetAdapterDisplayMode(a, &ai.desktopMode);
    D3DFORMAT desktopFormat = ai.desktopMode.Format;

    std::vector<ListedMode> modes;
    // The desktop format goes first, so uses.front() below is always the desktop format's entry.
    std::vector<D3DFORMAT> formats{desktopFormat};
    UINT modeCount = d3d->GetAdapterModeCount(a, adapterFormat);
    for (UINT m = 0; m < modeCount; ++m) {
      D3DDISPLAYMODE dm{};
      if (FAILED(d3d->EnumAdapterModes(a, adapterFormat, m, &dm))) continue;
      // Only modes of exactly the requested back-buffer size are kept, each size and format once.
      if (dm.Width != static_cast<UINT>(width) || dm.Height != static_cast<UINT>(height)) continue;
      bool known = std::any_of(modes.begin(), modes.end(), [&](const ListedMode& lm) {
        return lm.width == dm.Width && lm.height == dm.Height && lm.format == dm.Format;
      });
      if (!known) modes.push_back({dm.Width, dm.Height, dm.Format});
      if (std::find(formats.begin(), formats.end(), dm.Format) == formats.end()) formats.push_back(dm.Format);
    }
    // Higher format values come first, then smaller sizes; the sort is stable, so equal keys keep
    // their enumeration order.
    std::stable_sort(modes.begin(), modes.end(), [](const ListedMode& x, const ListedMode& y) {
      if (x.format != y.format) return x.format > y.format;
      if (x.width != y.width) return x.width < y.width;
      return x.height < y.height;
    });

    for (D3DDEVTYPE type : kTypes) {
      // The slot is taken at deviceCount and kept only if the device ends with modes; otherwise
      // the next type reuses it.
      D3DDeviceInfo& di = ai.devices[ai.deviceCount];
      std::memset(&di, 0, sizeof di);
      di.deviceType = type;
      di.multiSampleType = D3DMULTISAMPLE_NONE;
      if (FAILED(d3d->GetDeviceCaps(a, type, &di.caps))) continue;
      bool hal = type == D3DDEVTYPE_HAL;
      halSeen |= hal;

      std::vector<FormatUse> uses;
      for (D3DFORMAT f : formats) {
        FormatUse use{f};
        if (SUCCEEDED(d3d->CheckDeviceType(a, type, f, f, FALSE))) {
          use.typeChecked = true;
          // Tried in this order; the first that ConfirmDevice accepts is kept for the format.
          static const DWORD kHardware[] = {D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
                                            D3DCREATE_SOFTWARE_VERTEXPROCESSING};
          bool tnl = (di.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
          for (DWORD behavior : kHardware) {
            // Without hardware transform and lighting only software vertex processing is tried.
            if (!tnl && behavior != D3DCREATE_SOFTWARE_VERTEXPROCESSING) continue;
            if ((behavior & D3DCREATE_PUREDEVICE) && !(di.caps.DevCaps & D3DDEVCAPS_PUREDEVICE)) continue;
            if (SUCCEEDED(ConfirmDevice(&di.caps, behavior, f))) {
              use.behavior = behavior;
              use.usable = true;
              break;
            }
          }
          // When a depth buffer is wanted, a format with no matching depth-stencil format is
          // unusable whatever behaviour passed.
          if (use.usable && useDepthBuffer && !FindDepthStencilFormat(a, type, f, &use.depthStencil))
            use.usable = false;
        }
        uses.push_back(use);
      }
      const FormatUse& desktop = uses.front();

      for (const ListedMode& m : modes) {
        auto use = std::find_if(uses.begin(), uses.end(), [&](const FormatUse& u) { return u.format == m.format; });
        // Modes past the 150th are dropped.
        if (use == uses.end() || !use->usable || di.modeCount >= 150) continue;
        di.modes[di.modeCount++] = {m.width, m.height, m.format, use->behavior, use->depthStencil};
      }
      // Windowed use needs the desktop format usable and accepted as a windowed back buffer.
      if (desktop.usable && SUCCEEDED(d3d->CheckDeviceType(a, type, desktopFormat, desktopFormat, TRUE))) {
        di.canDoWindowed = TRUE;
        di.windowed = TRUE;
        // Windowed display needs no full-screen mode of the size: a device
        // without one still runs windowed, in the desktop format.
        if (di.modeCount == 0) {
          di.modes[di.modeCount++] = {static_cast<UINT>(width), static_cast<UINT>(height), desktopFormat,
                                      desktop.behavior, desktop.depthStencil};
          di.windowedOnly = TRUE;
        }
      }

      // The fallback is the last listed mode; otherwise the first mode of the requested size whose
      // format fits colourDepth, which after the sort is the highest-valued fitting format.
      di.currentMode = di.modeCount ? di.modeCount - 1 : 0;
      for (DWORD m = 0; m < di.modeCount; ++m) {
        if (di.modes[m].width == static_cast<UINT>(width) && di.modes[m].height == static_cast<UINT>(height) &&
            FitsColourDepth(di.modes[m].format, colourDepth)) {
          di.currentMode = m;
          break;
        }
      }

      // These flags gather over all adapters, for the reason chosen below.
      if (hal) {
        halCapable |= std::any_of(uses.begin(), uses.end(), [](const FormatUse& u) { return u.usable; });
        halDesktopType |= desktop.typeChecked;
        halDesktopUsable |= desktop.usable;
        halWindowed |= di.canDoWindowed != FALSE;
      }
      if (di.modeCount > 0) ai.deviceCount++;
    }
    if (ai.deviceCount > 0) adapterCount++;
  }
  if (adapterCount == 0) return kD3DErrNoCompatibleDevice;

  bool found = false;
  // The first device in adapter order that fits wins: windowed needs canDoWindowed, full screen
  // takes only an adapter's first device and not one kept only for windowed use. HAL is enumerated
  // before REF, so device 0 is the HAL whenever the HAL had modes.
  for (int a = 0; a < adapterCount && !found; ++a) {
    for (DWORD d = 0; d < adapters[a].deviceCount && !found; ++d) {
      if (windowed && !adapters[a].devices[d].canDoWindowed) continue;
      if (!windowed && (d != 0 || adapters[a].devices[d].windowedOnly)) continue;
      currentAdapter = a;
      adapters[a].currentDevice = d;
      found = true;
    }
  }
  if (!found) return kD3DErrNoDeviceForDisplay;

  // Only a HAL pick succeeds; a REF pick falls through to the error path.
  if (CurrentDevice().deviceType == D3DDEVTYPE_HAL) return S_OK;

  // Only the reference rasterizer is left: the game does not run on it.
  HRESULT reason = S_OK;
  // Example: windowed, with a capable HAL whose desktop format passes CheckDeviceType but is not
  // usable, gives kD3DErrNoDesktopWindowedCapableHal. In full screen with a capable HAL no
  // specific reason is shown here.
  if (!halSeen)
    reason = kD3DErrNoHal;
  else if (!halCapable)
    reason = kD3DErrNoCapableHal;
  else if (windowed) {
    if (!halDesktopType)
      reason = kD3DErrNoDesktopWindowedHal;
    else if (!halDesktopUsable)
      reason = kD3DErrNoDesktopWindowedCapableHal;
    else if (!halWindowed)
      reason = kD3DErrNoWindowedHal;
  }
  // The specific reason is shown here; InitD3D then reports the returned kD3DErrNoDeviceForDisplay
  // as well.
  if (reason != S_OK) FatalError(reason, 0);
  return kD3DErrNoDeviceForDisplay;
}

HRESULT CD3DDeviceBase::CreateD3DDevice() {
  D3DAdapterInfo& adapter = adapters[currentAdapter];
  D3DDeviceInfo& dev = CurrentDevice();
  D3DModeInfo& mode = CurrentMode();
  // Records the requested window mode on the chosen device.
  dev.windowed = windowed;

  // Cleared first so every field not set below is zero.
  std::memset(&presentParameters, 0, sizeof presentParameters);
  presentParameters.BackBufferCount = 1;
  presentParameters.MultiSampleType = dev.multiSampleType;
  presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  presentParameters.hDeviceWindow = window;
  presentParameters.Windowed = windowed;
  presentParameters.EnableAutoDepthStencil = useDepthBuffer;
  presentParameters.AutoDepthStencilFormat = mode.depthStencilFormat;
  presentParameters.Flags = 0;
  presentParameters.FullScreen_RefreshRateInHz = 0;
  presentParameters.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  // Windowed, the back buffer takes the requested size in the desktop format; full screen, the
  // picked mode's size and format.
  if (windowed) {
    presentParameters.BackBufferWidth = static_cast<UINT>(width);
    presentParameters.BackBufferHeight = static_cast<UINT>(height);
    presentParameters.BackBufferFormat = adapter.desktopMode.Format;
  } else {
    presentParameters.BackBufferWidth = mode.width;
    presentParameters.BackBufferHeight = mode.height;
    presentParameters.BackBufferFormat = mode.format;
  }

  // The vertex-processing behaviour and the depth format both come from the mode picked in
  // BuildDeviceList.
  HRESULT hr = d3d->CreateDevice(static_cast<UINT>(currentAdapter), dev.deviceType, window, mode.behavior,
                                 &presentParameters, &device);
  // device is nulled and the code returned; InitD3D then releases the Direct3D object and reports
  // the code.
  if (FAILED(hr)) {
    device = nullptr;
    WriteLog(0, 1, "notice：デバイスの作成に失敗\n");
    return hr;
  }
  // Once the device exists the window is switched to match the presentation's full-screen setting.
  ApplyDisplayMode();

  const char* typeName = dev.deviceType == D3DDEVTYPE_HAL ? "HAL" : dev.deviceType == D3DDEVTYPE_REF ? "REF" : "SW";
  bool isHal = dev.deviceType == D3DDEVTYPE_HAL;
  const char* vp;
  if ((mode.behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING) && (mode.behavior & D3DCREATE_PUREDEVICE))
    vp = isHal ? " (pure hw vp)" : " (simulated pure hw vp)";
  else if (mode.behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING)
    vp = isHal ? " (hw vp)" : " (simulated hw vp)";
  else if (mode.behavior & D3DCREATE_MIXED_VERTEXPROCESSING)
    vp = isHal ? " (mixed vp)" : " (simulated mixed vp)";
  else
    vp = " (sw vp)";
  // The adapter description is cut to 99 characters and the whole text to the buffer's size;
  // non-HAL devices get no description.
  std::snprintf(deviceDescription, sizeof deviceDescription, "%s%s%s%.99s", typeName, vp, isHal ? ": " : "",
                isHal ? adapter.identifier.Description : "");
  LogDeviceCreated();
  return S_OK;
}

void CD3DDeviceBase::ApplyDisplayMode() { platform::SetWindowFullscreen(window, !presentParameters.Windowed); }

void CD3DDeviceBase::LogDeviceCreated() {
  char line[1024];
  std::snprintf(line, sizeof line, "・Direct3Dデバイスを生成（%dx%d %s %s)\n　　　Device=%s\n",
                static_cast<int>(presentParameters.BackBufferWidth), static_cast<int>(presentParameters.BackBufferHeight),
                FormatName(presentParameters.BackBufferFormat),
                presentParameters.Windowed ? "WindowMode" : "FullScreenMode", deviceDescription);
  WriteLog(0, 0, line);
}

HRESULT CD3DDeviceBase::FatalError(HRESULT code, int) {
  WriteLog(1, 1, ErrorText(code));
  // SendMessageA delivers WM_CLOSE before returning, so the window's close handling runs before
  // the code reaches the caller.
  SendMessageA(window, WM_CLOSE, 0, 0);
  return code;
}
