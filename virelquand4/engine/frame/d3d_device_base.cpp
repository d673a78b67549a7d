/*
 * Owns the Direct3D 9 object and device. InitD3D records the window and size and picks the adapter
 * format from colourDepth (16 gives R5G6B5, anything else X8R8G8B8). It then creates the Direct3D
 * object, lets vq::BuildDeviceList fill the adapter, device and mode table filtered by
 * ConfirmDevice, and creates the device from the current choice. Failures go through FatalError,
 * which shows a box and closes the window. The present parameters filled at creation persist; the
 * frame later rewrites only the fields that depend on windowed display.
 */
#include "virelquand4/engine/frame/d3d_device_base.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win/window_services.h"
#include "common/core/log.h"

namespace vq4 {

// The adapter table starts as zero bytes until BuildDeviceList fills it.
CD3DDeviceBase::CD3DDeviceBase() { std::memset(adapters, 0, sizeof adapters); }

CD3DDeviceBase::~CD3DDeviceBase() {
  // TermD3D normally ran already; a frame whose start failed half-way still
  // gives its objects back.
  if (device) device->Release();
  if (d3d) d3d->Release();
}

// There are no bounds checks; this and CurrentMode are valid only after BuildDeviceList set the
// current indices.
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
  // This is set before the list is built, because listModes enumerates only modes of this format.
  adapterFormat = colourDepth == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;

  WriteLog(0, 0, "・Direct3Dオブジェクトの初期化\n");
  WriteLog(0, 0, "・Direct3Dオブジェクトを生成\n");
  d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!d3d) return FatalError(kD3DErrNoDirect3D, 0);

  WriteLog(0, 0, "・Direct3Dデバイスリストを生成\n");
  HRESULT hr = BuildDeviceList();
  if (FAILED(hr)) {
    // Clearing d3d keeps TermD3D and the destructor from releasing it again.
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
  if (device) device->Release();
  device = nullptr;
  if (d3d) d3d->Release();
  d3d = nullptr;
  return S_OK;
}

// Pure devices are refused. Hardware or mixed vertex processing also needs vertex shader 1.0, and
// textures must support alpha.
HRESULT CD3DDeviceBase::ConfirmDevice(const D3DCAPS9* caps, DWORD behavior, D3DFORMAT) {
  if (behavior & D3DCREATE_PUREDEVICE) return E_FAIL;
  if ((behavior & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) &&
      caps->VertexShaderVersion < D3DVS_VERSION(1, 0))
    return E_FAIL;  // the environment's shaders are vs_1_0
  if (!(caps->TextureCaps & (D3DPTEXTURECAPS_ALPHAPALETTE | D3DPTEXTURECAPS_ALPHA))) return E_FAIL;
  return S_OK;
}

BOOL CD3DDeviceBase::FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format,
                                            D3DFORMAT* depthStencil) {
  return vq::FindDepthStencil(d3d, adapter, type, format, colourDepth, minStencilBits, depthStencil) ? TRUE : FALSE;
}

HRESULT CD3DDeviceBase::BuildDeviceList() {
  // This version lists the modes of the adapter format that the colour depth chose.
  auto listModes = [this](UINT adapter) {
    std::vector<D3DDISPLAYMODE> modes;
    const UINT count = d3d->GetAdapterModeCount(adapter, adapterFormat);
    for (UINT m = 0; m < count; ++m) {
      D3DDISPLAYMODE mode{};
      if (SUCCEEDED(d3d->EnumAdapterModes(adapter, adapterFormat, m, &mode))) modes.push_back(mode);
    }
    return modes;
  };
  auto confirm = [this](const D3DCAPS9* caps, DWORD behavior, D3DFORMAT format) {
    return ConfirmDevice(caps, behavior, format);
  };
  const vq::DeviceListRequest request{width, height, windowed, colourDepth, useDepthBuffer, minStencilBits};
  HRESULT reason = 0;
  HRESULT hr = vq::BuildDeviceList(d3d, request, listModes, confirm, false, adapters, &adapterCount, &currentAdapter,
                                   &reason);
  // A non-zero reason is reported and the window closed here, whatever hr says.
  if (reason) FatalError(reason, 0);
  return hr;
}

HRESULT CD3DDeviceBase::CreateD3DDevice() {
  D3DAdapterInfo& adapter = adapters[currentAdapter];
  D3DDeviceInfo& dev = CurrentDevice();
  D3DModeInfo& mode = CurrentMode();
  dev.windowed = windowed;

  // Zeroing first leaves every field not set below at 0, including the refresh rate and flags.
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
  if (windowed) {
    presentParameters.BackBufferWidth = static_cast<UINT>(width);
    presentParameters.BackBufferHeight = static_cast<UINT>(height);
    presentParameters.BackBufferFormat = adapter.desktopMode.Format;
  } else {
    presentParameters.BackBufferWidth = mode.width;
    presentParameters.BackBufferHeight = mode.height;
    presentParameters.BackBufferFormat = mode.format;
  }

  HRESULT hr = d3d->CreateDevice(static_cast<UINT>(currentAdapter), dev.deviceType, window, mode.behavior,
                                 &presentParameters, &device);
  // This log line is silent; InitD3D shows the box through FatalError.
  if (FAILED(hr)) {
    device = nullptr;
    WriteLog(0, 1, "notice：デバイスの作成に失敗\n");
    return hr;
  }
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
  // The description is capped by %.99s. For example, "HAL" + " (pure hw vp)" + ": " is 18
  // characters, and 99 more is 117, within the 128 bytes. Non-HAL devices get no adapter name.
  std::snprintf(deviceDescription, sizeof deviceDescription, "%s%s%s%.99s", typeName, vp, isHal ? ": " : "",
                isHal ? adapter.identifier.Description : "");
  LogDeviceCreated();
  return S_OK;
}

// This reads presentParameters.Windowed, so it must follow any change to those parameters.
void CD3DDeviceBase::ApplyDisplayMode() { platform::SetWindowFullscreen(window, !presentParameters.Windowed); }

void CD3DDeviceBase::LogDeviceCreated() {
  char line[1024];
  std::snprintf(line, sizeof line, "・Direct3Dデバイスを生成（%dx%d %s %s)\n　　　Device=%s\n",
                static_cast<int>(presentParameters.BackBufferWidth), static_cast<int>(presentParameters.BackBufferHeight),
                FormatName(presentParameters.BackBufferFormat),
                presentParameters.Windowed ? "WindowMode" : "FullScreenMode", deviceDescription);
  WriteLog(0, 0, line);
}

// The second argument is unused. SendMessage runs the window's close handling before returning, so
// the window is already being destroyed when the code comes back.
HRESULT CD3DDeviceBase::FatalError(HRESULT code, int) {
  WriteLog(1, 1, vq::StartupErrorText(code));
  SendMessageA(window, WM_CLOSE, 0, 0);
  return code;
}

}  // namespace vq4
