/*
 * Runs one Direct3D 8 window. Create makes the Direct3D object, the device list and the window,
 * calls AppInit, then makes the device, which calls InitDeviceObjects and RestoreDeviceObjects.
 * Run dispatches messages, and when none waits it calls FrameStep while the frame is running and
 * ready. WndProc keeps the active and ready flags that gate the loop, switches the display kind on
 * maximize and resets the device after a resize. WM_CLOSE leads to Terminate, which releases in
 * reverse order and calls AppTerm.
 */
#include "virelquand/engine/frame/d3d_app_frame.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/core/frame_clock.h"
#include "common/core/log.h"
#include "platform/core/mmtime.h"

namespace vq3 {

namespace {

// Set by every constructor, so the window procedure reaches the last frame constructed.
CD3DAppFrame* g_application = nullptr;
// Shared by all frames: Pause(1) raises it, Pause(0) lowers it, and a frame is ready only at zero.
int g_pauseCount = 0;

constexpr LONG kWindowStyle = static_cast<LONG>(0x80CB0000u);  // popup, caption, system menu, boxes

// Pure hardware is tested first because it also carries the hardware flag; a non-HAL device gets
// the simulated names.
const char* ProcessingName(DWORD behavior, bool hal) {
  if ((behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING) && (behavior & D3DCREATE_PUREDEVICE))
    return hal ? " (pure hw vp)" : " (simulated pure hw vp)";
  if (behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING) return hal ? " (hw vp)" : " (simulated hw vp)";
  if (behavior & D3DCREATE_MIXED_VERTEXPROCESSING) return hal ? " (mixed vp)" : " (simulated mixed vp)";
  return " (sw vp)";
}

}  // namespace

CD3DAppFrame::CD3DAppFrame() {
  std::memset(adapters, 0, sizeof adapters);
  g_application = this;
}

CD3DAppFrame::~CD3DAppFrame() {
  // Terminate normally ran already; a frame whose start failed half-way still
  // gives its objects back.
  if (device) device->Release();
  if (d3d) d3d->Release();
  // Only the registered frame clears the global, so destroying an older frame leaves a newer one
  // reachable.
  if (g_application == this) g_application = nullptr;
}

CD3DAppFrame* CD3DAppFrame::Application() { return g_application; }

int CD3DAppFrame::PauseCount() { return g_pauseCount; }

LRESULT CD3DAppFrame::StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_application) return DefWindowProcA(hwnd, message, wParam, lParam);
  return g_application->WndProc(hwnd, message, wParam, lParam);
}

D3DDeviceInfo& CD3DAppFrame::CurrentDevice() {
  D3DAdapterInfo& a = adapters[currentAdapter];
  return a.devices[a.currentDevice];
}

D3DModeInfo& CD3DAppFrame::CurrentMode() {
  D3DDeviceInfo& d = CurrentDevice();
  return d.modes[d.currentMode];
}

HRESULT CD3DAppFrame::SetWindowStyle() {
  // windowStyle is the style read back in Create, so leaving full screen restores the window's own
  // caption and boxes.
  SetWindowLongA(window, GWL_STYLE, windowed ? windowStyle : static_cast<LONG>(WS_POPUP | WS_VISIBLE));
  return S_OK;
}

HRESULT CD3DAppFrame::Create(HINSTANCE inst) {
  // Class name and window name are both the title: a window of them is another copy.
  if (FindWindowA(title, title)) return -1;
  instance = inst;

  WriteLog(0, 0, "・Direct3Dオブジェクトの初期化\n");
  WriteLog(0, 0, "・Direct3Dオブジェクトを生成\n");
  d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!d3d) return FatalError(kD3DErrNoDirect3D, 1);

  // Each failure after the Direct3D object exists releases it before reporting, and FatalError
  // closes the window if one was made.
  auto releaseAndFail = [this](HRESULT code) {
    if (d3d) d3d->Release();
    d3d = nullptr;
    return FatalError(code, 1);
  };

  WriteLog(0, 0, "・デバイスリストを生成\n");
  HRESULT hr = BuildDeviceList();
  if (FAILED(hr)) return releaseAndFail(hr);

  WriteLog(0, 0, "・レンダリングウィンドウを生成\n");
  // A window already set is reused; only then are the class registration and window creation
  // skipped.
  if (!window) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = 0;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(inst, "VIRELQ_ICON");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = title;
    RegisterClassExA(&wc);  // an existing class of the title serves as well
    // Adds borders and caption to the client size: 640 × 480 with 1-pixel borders and a 19-pixel
    // caption gives 646 × 505.
    const int outerWidth = width + 2 * GetSystemMetrics(SM_CXBORDER) + 4;
    const int outerHeight = height + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER) + 4;
    window = CreateWindowExA(WS_EX_APPWINDOW, title, title, static_cast<DWORD>(kWindowStyle), CW_USEDEFAULT,
                             CW_USEDEFAULT, outerWidth, outerHeight, nullptr, nullptr, inst, nullptr);
    if (!window) return releaseAndFail(kD3DErrNoWindow);
  }
  // Saved so SetWindowStyle can restore the windowed style, and so windowed present parameters
  // take the client size.
  windowStyle = GetWindowLongA(window, GWL_STYLE);
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &clientRect);

  WriteLog(0, 0, "・基本素材を初期化\n");
  hr = AppInit();
  if (FAILED(hr)) return releaseAndFail(hr);

  WriteLog(0, 0, "・3D環境を初期化\n");
  hr = CreateD3DDevice();
  if (FAILED(hr)) return releaseAndFail(hr);

  // ready is set only after the device and its objects exist, so Run takes no frame step before
  // then.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  ready = 1;
  frameStart = timeGetTime();
  return S_OK;
}

BOOL CD3DAppFrame::FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depthStencil) {
  return vq::FindDepthStencil(d3d, adapter, type, format, colourDepth, minStencilBits, depthStencil) ? TRUE : FALSE;
}

HRESULT CD3DAppFrame::BuildDeviceList() {
  // This version lists the modes of every format at once.
  auto listModes = [this](UINT adapter) {
    std::vector<D3DDISPLAYMODE> modes;
    const UINT count = d3d->GetAdapterModeCount(adapter);
    for (UINT m = 0; m < count; ++m) {
      D3DDISPLAYMODE mode{};
      if (SUCCEEDED(d3d->EnumAdapterModes(adapter, m, &mode))) modes.push_back(mode);
    }
    return modes;
  };
  auto confirm = [this](const D3DCAPS8* deviceCaps, DWORD behavior, D3DFORMAT format) {
    return ConfirmDevice(deviceCaps, behavior, format);
  };
  const vq::DeviceListRequest request{width, height, windowed, colourDepth, useDepthBuffer, minStencilBits};
  // The helper can report a reason apart from its result; the reason is shown as a fatal error,
  // and the result still goes back to Create.
  HRESULT reason = 0;
  HRESULT hr = vq::BuildDeviceList(d3d, request, listModes, confirm, true, adapters, &adapterCount, &currentAdapter,
                                   &reason);
  if (reason) FatalError(reason, 1);
  return hr;
}

void CD3DAppFrame::FillPresentParameters() {
  D3DDeviceInfo& dev = CurrentDevice();
  D3DModeInfo& mode = CurrentMode();
  // Zeroed first so every field not set below is zero.
  std::memset(&presentParameters, 0, sizeof presentParameters);
  presentParameters.Windowed = windowed;
  presentParameters.BackBufferCount = 1;
  presentParameters.MultiSampleType = dev.multiSampleType;
  presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  presentParameters.EnableAutoDepthStencil = useDepthBuffer;
  presentParameters.AutoDepthStencilFormat = mode.depthStencilFormat;
  presentParameters.hDeviceWindow = window;
  presentParameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  if (windowed) {
    presentParameters.BackBufferWidth = static_cast<UINT>(clientRect.right - clientRect.left);
    presentParameters.BackBufferHeight = static_cast<UINT>(clientRect.bottom - clientRect.top);
    presentParameters.BackBufferFormat = adapters[currentAdapter].desktopMode.Format;
  } else {
    presentParameters.BackBufferWidth = mode.width;
    presentParameters.BackBufferHeight = mode.height;
    presentParameters.BackBufferFormat = mode.format;
  }
}

void CD3DAppFrame::LogDeviceCreated() {
  char line[512];
  std::snprintf(line, sizeof line, "・Direct3Dデバイスを生成（%dx%d %s %s)\n　　　Device=%s\n",
                static_cast<int>(presentParameters.BackBufferWidth), static_cast<int>(presentParameters.BackBufferHeight),
                vq::DisplayFormatName(presentParameters.BackBufferFormat),
                presentParameters.Windowed ? "WindowMode" : "FullScreenMode", deviceStats);
  WriteLog(0, 0, line);
}

void CD3DAppFrame::ReadBackBufferDesc() {
  IDirect3DSurface8* backBuffer = nullptr;
  // backBufferDesc keeps its old content when no back buffer is returned.
  if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
    backBuffer->GetDesc(&backBufferDesc);
    backBuffer->Release();
  }
}

HRESULT CD3DAppFrame::CreateD3DDevice() {
  SetWindowStyle();
  D3DAdapterInfo& adapter = adapters[currentAdapter];
  D3DDeviceInfo& dev = CurrentDevice();
  D3DModeInfo& mode = CurrentMode();
  dev.windowed = windowed;
  FillPresentParameters();

  HRESULT hr = d3d->CreateDevice(static_cast<UINT>(currentAdapter), dev.deviceType, window, mode.behavior,
                                 &presentParameters, &device);
  // The pointer is cleared so the destructor and Terminate skip it; Create then releases the
  // Direct3D object and reports the code.
  if (FAILED(hr)) {
    device = nullptr;
    WriteLog(0, 1, "notice：デバイスの作成に失敗\n");
    return hr;
  }
  if (windowed)
    SetWindowPos(window, HWND_NOTOPMOST, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                 windowRect.bottom - windowRect.top, SWP_SHOWWINDOW);

  device->GetDeviceCaps(&caps);
  behaviorFlags = mode.behavior;
  const bool hal = dev.deviceType == D3DDEVTYPE_HAL;
  // A HAL device with hardware and pure flags gives "HAL (pure hw vp): " plus at most 90
  // characters of the adapter description; a reference device gives "REF" and its processing name
  // only.
  std::snprintf(deviceStats, sizeof deviceStats, "%s%s%s%.90s", hal ? "HAL" : "REF", ProcessingName(behaviorFlags, hal),
                hal ? ": " : "", hal ? adapter.identifier.Description : "");
  LogDeviceCreated();
  ReadBackBufferDesc();

  // Restore runs only after Init succeeded; any failure undoes both and drops the device, so a
  // failed creation leaves device null.
  hr = InitDeviceObjects();
  if (SUCCEEDED(hr)) hr = RestoreDeviceObjects();
  if (SUCCEEDED(hr)) {
    active = 1;
    return S_OK;
  }
  InvalidateDeviceObjects();
  DeleteDeviceObjects();
  device->Release();
  device = nullptr;
  return hr;
}

HRESULT CD3DAppFrame::ResetDevice() {
  WriteLog(0, 0, "・ウィンドウのリサイズ\n");
  // Objects must be invalidated before Reset; a failure at either step returns before
  // RestoreDeviceObjects.
  HRESULT hr = InvalidateDeviceObjects();
  if (FAILED(hr)) return hr;
  hr = device->Reset(&presentParameters);
  if (FAILED(hr)) return hr;
  LogDeviceCreated();
  ReadBackBufferDesc();
  return RestoreDeviceObjects();
}

HRESULT CD3DAppFrame::ToggleFullscreen() {
  D3DDeviceInfo& dev = CurrentDevice();
  // No display of the other kind to switch to.
  if ((!windowed && !dev.canDoWindowed) || (windowed && dev.windowedOnly)) {
    ready = 1;
    return 1;
  }
  // ready stays 0 during the switch, so Run takes no frame step while the device is reset.
  ready = 0;
  windowed = !windowed;
  dev.windowed = windowed;
  SetWindowStyle();
  FillPresentParameters();
  if (SUCCEEDED(ResetDevice())) {
    if (windowed)
      SetWindowPos(window, HWND_NOTOPMOST, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                   windowRect.bottom - windowRect.top, SWP_SHOWWINDOW);
    ready = 1;
    return S_OK;
  }
  if (windowed) {
    // Back to windowed display failed: stay in full screen and run on.
    windowed = 0;
    dev.windowed = 0;
    ready = 1;
    return 1;
  }
  // Into full screen failed: go back to windowed display rather than leave the
  // frames stopped for good.
  windowed = 1;
  dev.windowed = 1;
  SetWindowStyle();
  FillPresentParameters();
  // If the windowed reset also fails, E_FAIL returns with ready still 0.
  if (FAILED(ResetDevice())) return E_FAIL;
  SetWindowPos(window, HWND_NOTOPMOST, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
               windowRect.bottom - windowRect.top, SWP_SHOWWINDOW);
  ready = 1;
  return 1;
}

void CD3DAppFrame::FormatFrameStats(char* out, std::size_t size, unsigned frames, DWORD time) {
  float perFrame = 0.0f;
  // 60 frames over 1000 ms gives 16.67 ms; no frames leaves 0.00.
  if (frames != 0) {
    perFrame = static_cast<float>(time) / static_cast<float>(frames);
    if (perFrame > 1000.0f) perFrame = 999.99f;
  }
  std::snprintf(out, size, "%2d FPS  (%5.2f ms)", static_cast<int>(frames), perFrame);
}

void CD3DAppFrame::CountFrame(DWORD frameEnd) {
  // DWORD subtraction keeps the span right across a wrap of timeGetTime.
  windowTime += frameEnd - frameStart;
  frameStart = frameEnd;
  // The text is built from fps and drawTime before fps takes the new count, then the counters
  // start over.
  if (windowTime >= 1000) {
    FormatFrameStats(frameStats, sizeof frameStats, fps, drawTime);
    fps = framesInWindow;
    windowTime = 0;
    framesInWindow = 0;
    drawTime = 0;
  }
}

HRESULT CD3DAppFrame::FrameStep() {
  HRESULT hr = device->TestCooperativeLevel();
  // A lost device skips the whole frame, logic steps included, until it can be reset.
  if (hr == D3DERR_DEVICELOST) return S_OK;
  if (hr == D3DERR_DEVICENOTRESET) {
    // In a window the desktop format may have changed while the device was lost, so the back
    // buffer takes the current one before the reset.
    if (windowed) {
      D3DDISPLAYMODE desktop{};
      if (SUCCEEDED(d3d->GetAdapterDisplayMode(static_cast<UINT>(currentAdapter), &desktop))) {
        adapters[currentAdapter].desktopMode = desktop;
        presentParameters.BackBufferFormat = desktop.Format;
      }
    }
    return ResetDevice();
  }
  if (FAILED(hr)) return hr;

  // stepCarry persists between frames so logic keeps 60 steps a second whatever drawRate is.
  const unsigned n = vq::StepsForFrame(stepCarry, drawRate);
  for (unsigned i = 0; i < n; ++i) {
    logicStepIndex = i;
    // With frameMoving 0 the logic freezes while drawing goes on; a failed step makes Run close
    // the window.
    if (frameMoving && FAILED(Update())) return E_FAIL;
  }
  hr = Draw();
  if (FAILED(hr)) return hr;

  // drawTime counts only the work up to here, not the wait that follows.
  drawTime += timeGetTime() - frameStart;
  vq::WaitForDeadline(frameStart + vq::FrameLength(frameFraction, drawRate));
  CountFrame(timeGetTime());

  device->Present(nullptr, nullptr, nullptr, nullptr);  // a lost device shows at the next check
  framesInWindow += 1;
  return S_OK;
}

WPARAM CD3DAppFrame::Run() {
  MSG msg{};
  // Fills msg so the loop test sees a real message value on the first pass.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  while (msg.message != WM_QUIT) {
    const bool running = active || runWhileInactive;
    // While running, the loop polls so frames go on between messages; otherwise GetMessageA
    // blocks, and on WM_QUIT it returns 0 and the loop test ends the loop.
    BOOL got = running ? PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) : GetMessageA(&msg, nullptr, 0, 0);
    if (got) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else if (running && ready) {
      // Closing the window leads through WM_CLOSE to Terminate.
      if (FAILED(FrameStep())) SendMessageA(window, WM_CLOSE, 0, 0);
    }
  }
  return msg.wParam;
}

void CD3DAppFrame::Pause(int pause) {
  g_pauseCount += pause ? 1 : -1;
  ready = g_pauseCount == 0;
}

HRESULT CD3DAppFrame::Terminate() {
  // Clearing active and ready first stops the loop from stepping while the device is torn down.
  active = 0;
  ready = 0;
  if (device) {
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
    device->Release();
    device = nullptr;
  }
  if (d3d) d3d->Release();
  d3d = nullptr;
  return AppTerm();
}

// The kind argument is not used; closing the window runs Terminate through WM_CLOSE.
HRESULT CD3DAppFrame::FatalError(HRESULT code, int) {
  WriteLog(1, 1, vq::StartupErrorText(code));
  if (window && IsWindow(window)) SendMessageA(window, WM_CLOSE, 0, 0);
  return code;
}

LRESULT CD3DAppFrame::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    case WM_SIZE:
      // Maximizing is taken as a request to switch display kind, not to grow the window, and skips
      // default handling.
      if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) {
        active = 0;
      } else if (wParam == SIZE_MAXIMIZED) {
        // Requests within kSwitchSettleMs of the last switch are dropped.
        if (switchSettle.Settling(timeGetTime())) return 0;
        if (active && ready) {
          ready = 0;
          ToggleFullscreen();
          switchSettle.Toggled(timeGetTime(), kSwitchSettleMs);
        }
        return 0;
      } else {
        active = 1;
      }
      break;
    case WM_ACTIVATE:
      active = vq::ActiveAfter(wParam, active);
      break;
    case WM_PAINT:
      // While frames are stopped in a window, repaints present the last back buffer again.
      if (device && !ready && windowed) device->Present(nullptr, nullptr, nullptr, nullptr);
      break;
    case WM_CLOSE:
      // Terminate releases the device while the window still exists; DestroyWindow then posts the
      // quit through WM_DESTROY.
      ShowWindow(hwnd, SW_HIDE);
      Terminate();
      DestroyWindow(hwnd);
      return 0;
    case WM_SETCURSOR:
      // Returning 1 stops default handling from setting the cursor again.
      if (active && ready && !windowed) {
        SetCursor(nullptr);
        if (device && showCursorInFullScreen) device->ShowCursor(TRUE);
        return 1;
      }
      break;
    case WM_GETMINMAXINFO:
      if (lParam) {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = 100;
        info->ptMinTrackSize.y = 100;
      }
      break;
    case WM_SYSCOMMAND:
      if (!windowed && vq::SwallowedInFullScreen(wParam)) return 1;
      break;
    case WM_NCHITTEST:
      // Every point is reported as client area (HTCLIENT is 1), so no border or caption can be
      // grabbed in full screen.
      if (!windowed) return 1;
      break;
    case WM_MOUSEMOVE:
      if (active && ready && device) vq::FollowMouse(hwnd, device);
      break;
    case WM_ENTERMENULOOP:
      Pause(1);
      break;
    case WM_EXITMENULOOP:
      Pause(0);
      break;
    case WM_POWERBROADCAST:
      // Returning 1 grants the suspend query and acknowledges the resume.
      if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMRESUMESUSPEND) return 1;
      break;
    case WM_EXITSIZEMOVE:
      if (active && windowed) {
        GetWindowRect(hwnd, &windowRect);
        RECT client{};
        GetClientRect(hwnd, &client);
        // A pure move needs no reset; only a changed client size resizes the back buffer.
        const bool resized = client.right - client.left != clientRect.right - clientRect.left ||
                             client.bottom - client.top != clientRect.bottom - clientRect.top;
        clientRect = client;
        if (resized && device) {
          ready = 0;
          presentParameters.BackBufferWidth = static_cast<UINT>(client.right - client.left);
          presentParameters.BackBufferHeight = static_cast<UINT>(client.bottom - client.top);
          // The failure report closes the window, and ready stays 0.
          if (FAILED(ResetDevice())) {
            FatalError(kD3DErrResetFailed, 1);
            return 0;
          }
          ready = 1;
        }
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace vq3
