/*
 * Drives the game's window and Direct3D 9 device through their life. Create builds the device with
 * InitD3D, then the CManageD3D environment, the default states and AppInit, and only then shows
 * the window and sets active and ready. Run pumps messages and, whenever the queue is empty while
 * the frame is active (or runWhileInactive) and ready, calls FrameStep: some Update steps for the
 * draw rate, one Draw, then PaceFrame. WndProc keeps active and ready in step with the window and
 * turns a maximise into ToggleFullscreen. That path and FrameStep both recover the device through
 * ResetDevice, which reapplies the states afterwards.
 */
#include "virelquand4/engine/frame/d3d_app_frame.h"

#include <cstdio>

#include "platform/core/mmtime.h"
#include "platform/win/window_services.h"
#include "common/core/frame_clock.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"

namespace vq4 {

namespace {

// These are the same eight render states that InitDeviceStates sets. RestoreStates asks the
// environment for each of them after a reset, so the two lists must change together.
constexpr D3DRENDERSTATETYPE kDefaultStates[] = {D3DRS_CULLMODE,  D3DRS_CLIPPING,  D3DRS_ZWRITEENABLE,
                                                 D3DRS_ZENABLE,   D3DRS_ALPHAREF,  D3DRS_ALPHAFUNC,
                                                 D3DRS_ALPHATESTENABLE, D3DRS_LIGHTING};

}  // namespace

// The base is named because both bases declare a windowed field. This copy only reaches
// CD3DDeviceBase's copy when Create passes it to InitD3D.
CD3DAppFrame::CD3DAppFrame() { CAppWindow::windowed = 1; }

// The body runs before the base destructors, so the environment goes while the device is still
// held. The device is released either by TermD3D or by CD3DDeviceBase's destructor.
CD3DAppFrame::~CD3DAppFrame() {
  delete env;
  env = nullptr;
}

// The order is fixed: the environment needs the device from InitD3D, InitDeviceStates writes
// through the environment, and AppInit runs last. A failure returns E_FAIL and leaves env for the
// destructor to delete.
HRESULT CD3DAppFrame::Create() {
  WriteLog(0, 0, "・Direct3Dの初期化\n");
  if (FAILED(InitD3D(window, windowed, width, height))) {
    WriteLog(1, 1, "Direct3Dの初期化に失敗しました\n");
    return E_FAIL;
  }

  WriteLog(0, 0, "・Direct3D管理クラスの初期化\n");
  env = new CManageD3D();
  if (FAILED(env->Create(device, colourDepth, 0xFF00FF, 0, static_cast<float>(width), static_cast<float>(height)))) {
    WriteLog(1, 1, "Direct3D管理クラスの初期化に失敗しました\n");
    return E_FAIL;
  }

  if (FAILED(InitDeviceStates())) return E_FAIL;
  if (FAILED(AppInit())) return E_FAIL;

  ShowWindow(window, SW_SHOW);
  // These flags are set only after every step succeeded, so Run never steps a frame with a
  // half-built environment. frameStart marks the first frame's start for PaceFrame.
  active = 1;
  ready = 1;
  frameStart = timeGetTime();
  return S_OK;
}

HRESULT CD3DAppFrame::Run() {
  MSG msg{};
  // This looks at the queue without removing anything, so a WM_QUIT already waiting ends the loop
  // before any frame.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  while (msg.message != WM_QUIT) {
    BOOL got;
    // While the frame runs, PeekMessage returns at once so idle passes draw frames. Otherwise
    // GetMessage blocks, so a minimised window waits without spinning. GetMessage returns 0 on
    // WM_QUIT, which also ends the while test.
    if (active || runWhileInactive)
      got = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    else
      got = GetMessageA(&msg, nullptr, 0, 0);
    if (got) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else if ((active || runWhileInactive) && ready) {
      // The close goes through WM_CLOSE, then DestroyWindow, then WM_DESTROY and PostQuitMessage,
      // so the loop ends on its next test.
      if (FAILED(FrameStep())) SendMessageA(window, WM_CLOSE, 0, 0);
    }
  }
  return S_OK;
}

// The carry is stepCarry, kept between frames by FrameStep.
unsigned CD3DAppFrame::StepsForFrame(unsigned& carry, unsigned rate) { return vq::StepsForFrame(carry, rate); }

DWORD CD3DAppFrame::FrameLength(float& fraction, unsigned rate) { return vq::FrameLength(fraction, rate); }

// busyMs takes the time worked since frameStart; periodMs takes the whole frame including the
// wait. Once periodMs reaches 1000, fps becomes that period's frame count (60 frames in 1000 ms
// gives 60) and the counters restart. Unsigned subtraction keeps the differences right across a
// timeGetTime wrap.
void CD3DAppFrame::PaceFrame(unsigned rate) {
  DWORD now = timeGetTime();
  framesInPeriod += 1;
  busyMs += now - frameStart;

  vq::WaitForDeadline(frameStart + FrameLength(frameFraction, rate));

  now = timeGetTime();
  periodMs += now - frameStart;
  // The next frame counts from the end of this wait, so a late frame does not shorten the one
  // after it.
  frameStart = now;
  if (periodMs >= 1000) {
    fps = framesInPeriod;
    framesInPeriod = 0;
    periodMs = 0;
    busyMs = 0;
  }
}

HRESULT CD3DAppFrame::FrameStep() {
  HRESULT hr = device->TestCooperativeLevel();
  // While the device is lost, the frame is skipped with S_OK so Run keeps pumping messages. When
  // the device can be reset again, ResetDevice's result decides whether Run closes the window.
  if (hr == D3DERR_DEVICELOST) return S_OK;
  if (hr == D3DERR_DEVICENOTRESET) return ResetDevice();
  if (FAILED(hr)) return hr;

  // One rate serves both the step count and the pacing, so they agree even if Update calls
  // SetDrawRate.
  unsigned rate = EffectiveDrawRate();
  unsigned n = StepsForFrame(stepCarry, rate);
  for (unsigned i = 0; i < n; ++i)
    if (FAILED(Update())) return E_FAIL;
  if (FAILED(Draw())) return E_FAIL;
  PaceFrame(rate);
  return S_OK;
}

LRESULT CD3DAppFrame::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    case WM_SIZE:
      // A maximise becomes a display switch and is not passed on. Repeats within kSwitchSettleMs
      // of the last switch are dropped. ready is cleared first, so WM_SIZE messages dispatched
      // during the switch do nothing; ToggleFullscreen sets it again on every return.
      if (wParam == SIZE_MAXIMIZED) {
        if (switchSettle.Settling(timeGetTime())) return 0;
        if (active && ready) {
          ready = 0;
          ToggleFullscreen();
          switchSettle.Toggled(timeGetTime(), kSwitchSettleMs);
        }
        return 0;
      }
      // A minimised or hidden window is inactive, so Run blocks in GetMessage.
      if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE)
        active = 0;
      else
        active = 1;
      break;
    case WM_ACTIVATE:
      active = vq::ActiveAfter(wParam, active);
      break;
    case WM_PAINT:
      // During a switch in windowed display, this repaints the window by presenting the existing
      // back buffer.
      if (device && !ready && windowed) device->Present(nullptr, nullptr, nullptr, nullptr);
      break;
    case WM_CLOSE:
      // Returning 0 keeps DefWindowProc from destroying the window a second time. WM_DESTROY then
      // posts the quit that ends Run.
      ShowWindow(hwnd, SW_HIDE);
      DestroyWindow(hwnd);
      return 0;
    case WM_SETCURSOR:
      if (active && ready && !windowed) {
        // Returning 1 stops the default handling from setting the cursor again.
        SetCursor(nullptr);
        return 1;
      }
      break;
    case WM_NCHITTEST:
      // Reporting 1 (HTCLIENT) in full screen makes the whole window client area, so there are no
      // borders to drag or size.
      if (!windowed) return 1;
      break;
    case WM_SYSCOMMAND:
      if (!windowed && vq::SwallowedInFullScreen(wParam)) return 1;
      break;
    case WM_MOUSEMOVE:
      if (active && ready && device) vq::FollowMouse(hwnd, device);
      break;
    case WM_ENTERMENULOOP:
      // menuDepth counts nested menu loops, and frames stop while any menu is open.
      menuDepth += 1;
      active = menuDepth == 0;
      break;
    case WM_EXITMENULOOP:
      menuDepth -= 1;
      active = menuDepth == 0;
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Only the fields that differ between the two displays are rewritten; the rest keep the values
// CreateD3DDevice set. This must run after windowed changes and before ResetDevice.
void CD3DAppFrame::FillPresentParameters() {
  D3DDeviceInfo& dev = CurrentDevice();
  D3DModeInfo& mode = CurrentMode();
  presentParameters.Windowed = windowed;
  presentParameters.MultiSampleType = dev.multiSampleType;
  presentParameters.AutoDepthStencilFormat = mode.depthStencilFormat;
  presentParameters.hDeviceWindow = window;
  if (windowed) {
    presentParameters.BackBufferWidth = static_cast<UINT>(width);
    presentParameters.BackBufferHeight = static_cast<UINT>(height);
    presentParameters.BackBufferFormat = adapters[currentAdapter].desktopMode.Format;
  } else {
    presentParameters.BackBufferWidth = mode.width;
    presentParameters.BackBufferHeight = mode.height;
    presentParameters.BackBufferFormat = mode.format;
  }
}

bool CD3DAppFrame::WaitWhileDeviceLost() {
  // Polls about once a millisecond. IsWindow catches a window destroyed by a dispatched WM_CLOSE
  // before its quit message arrives.
  while (device->TestCooperativeLevel() == D3DERR_DEVICELOST) {
    // Keep the window answering (closing included) while the device is away.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop to see
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (!IsWindow(window)) return false;
    Sleep(1);
  }
  return true;
}

HRESULT CD3DAppFrame::ToggleFullscreen() {
  D3DDeviceInfo& dev = CurrentDevice();
  // When the device cannot show the other kind of display, this returns 1 without switching.
  if ((!windowed && !dev.canDoWindowed) || (windowed && dev.windowedOnly)) {
    ready = 1;  // no display of the other kind to switch to
    return 1;
  }

  ready = 0;
  windowed = !windowed;
  dev.windowed = windowed;
  // Full screen uses a visible borderless popup; windowed display goes back to the style kept in
  // windowStyle.
  SetWindowLongA(window, GWL_STYLE, windowed ? windowStyle : static_cast<LONG>(WS_POPUP | WS_VISIBLE));
  FillPresentParameters();

  if (!WaitWhileDeviceLost()) {
    ready = 1;  // closing: the loop ends at the quit message
    return E_FAIL;
  }

  if (FAILED(ResetDevice())) {
    if (windowed) {
      // Back to windowed display failed: stay in full screen and run on.
      windowed = 0;
      dev.windowed = 0;
      ready = 1;
      return 1;
    }
    // Into full screen failed: go back to windowed display rather than leave
    // the frames stopped for good.
    windowed = 1;
    dev.windowed = 1;
    SetWindowLongA(window, GWL_STYLE, windowStyle);
    FillPresentParameters();
    HRESULT back = ResetDevice();
    if (SUCCEEDED(back))
      SetWindowPos(window, HWND_NOTOPMOST, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                   windowRect.bottom - windowRect.top, SWP_SHOWWINDOW);
    ready = 1;
    return SUCCEEDED(back) ? 1 : E_FAIL;
  }

  // Only windowed display needs its saved rectangle and a non-topmost place; in full screen,
  // ApplyDisplayMode inside ResetDevice covers the display.
  if (windowed)
    SetWindowPos(window, HWND_NOTOPMOST, windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                 windowRect.bottom - windowRect.top, SWP_SHOWWINDOW);
  ready = 1;
  return S_OK;
}

HRESULT CD3DAppFrame::ResetDevice() {
  WriteLog(0, 0, "・ウィンドウのリサイズ\n");
  // The application releases what it must before Reset. If it fails, Reset is not tried.
  HRESULT hr = AppInvalidate();
  if (FAILED(hr)) return hr;

  hr = device->Reset(&presentParameters);
  if (FAILED(hr)) {
    if (hr == D3DERR_DEVICELOST)
      WriteLog(0, 0, "　デバイスリセット失敗：D3DERR_DEVICELOST\n");
    else if (hr == D3DERR_DRIVERINTERNALERROR)
      WriteLog(0, 0, "　デバイスリセット失敗：D3DERR_DRIVERINTERNALERROR\n");
    else if (hr == D3DERR_INVALIDCALL)
      WriteLog(0, 0, "　デバイスリセット失敗：D3DERR_INVALIDCALL\n");
    else if (hr == D3DERR_OUTOFVIDEOMEMORY)
      WriteLog(0, 0, "　デバイスリセット失敗：D3DERR_OUTOFVIDEOMEMORY\n");
    else if (hr == E_OUTOFMEMORY)
      WriteLog(0, 0, "　デバイスリセット失敗：E_OUTOFMEMORY\n");
    // The caller decides what a failed reset means; nothing below runs.
    return hr;
  }
  ApplyDisplayMode();
  LogDeviceCreated();

  IDirect3DSurface9* backBuffer = nullptr;
  // backBufferDesc follows the new back buffer, since the size changes with the display.
  if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
    backBuffer->GetDesc(&backBufferDesc);
    backBuffer->Release();
  }

  // A reset returns every device state to its default, so the cached states go back first and
  // AppRestore runs last on top of them.
  if (FAILED(RestoreStates())) return E_FAIL;
  if (env) {
    // Stage 0 is pointed at slot 0, which holds no texture. ReSet then binds each stage's recorded
    // number again.
    env->GetTextureManager()->SetTexture(0, 0);
    env->GetTextureManager()->ReSet();
    env->RestoreTransforms();
  }
  if (FAILED(AppRestore())) return E_FAIL;
  return S_OK;
}

HRESULT CD3DAppFrame::Terminate() {
  // AppTerm runs while the device still exists; TermD3D then releases it.
  if (FAILED(AppTerm())) {
    WriteLog(1, 1, "アプリケーション独自の終了処理に失敗しました\n");
    return E_FAIL;
  }
  WriteLog(0, 0, "・Direct3Dの終了\n");
  if (FAILED(TermD3D())) {
    WriteLog(1, 1, "Direct3Dの終了処理に失敗しました\n");
    return E_FAIL;
  }
  return S_OK;
}

// Stage 0 multiplies the texture by the diffuse colour and alpha. Alpha testing is prepared
// (reference 64, greater-or-equal) but left off, and depth testing and writing are off.
HRESULT CD3DAppFrame::InitDeviceStates() {
  env->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  env->SetRenderState(D3DRS_CLIPPING, TRUE);
  env->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  env->SetRenderState(D3DRS_ZENABLE, FALSE);
  env->SetRenderState(D3DRS_ALPHAREF, 64);
  env->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  env->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  env->SetRenderState(D3DRS_LIGHTING, FALSE);

  const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR3 direction(0.0f, -1.0f, 0.0f);
  env->SetLight(kDirectionalLight, diffuse, ambient, &direction);

  env->SetBlendMode(BLEND_ALPHA);

  // Only samplers 0 and 1 are set here, with linear filtering and wrap addressing.
  for (DWORD s = 0; s < 2; ++s) {
    env->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    env->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    env->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    env->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  }

  env->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  env->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  env->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  env->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  env->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  env->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);

  env->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  env->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  env->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  env->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  env->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  env->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  // The arguments stay set for a later enable.
  env->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  env->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  return S_OK;
}

HRESULT CD3DAppFrame::RestoreStates() {
  if (!env) return S_OK;
  for (D3DRENDERSTATETYPE state : kDefaultStates) env->RestoreRenderState(state);
  env->RestoreBlendMode();
  // This restores all 16 samplers and 8 stages. D3DTSS_COLOROP through D3DTSS_ALPHAARG2 are six
  // consecutive values: the colour and alpha operation and their two arguments.
  for (DWORD s = 0; s < 16; ++s) {
    env->RestoreSamplerState(s, D3DSAMP_MAGFILTER);
    env->RestoreSamplerState(s, D3DSAMP_MINFILTER);
    env->RestoreSamplerState(s, D3DSAMP_ADDRESSU);
    env->RestoreSamplerState(s, D3DSAMP_ADDRESSV);
  }
  for (DWORD stage = 0; stage < 8; ++stage)
    for (DWORD type = D3DTSS_COLOROP; type <= D3DTSS_ALPHAARG2; ++type)
      env->RestoreTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type));
  return S_OK;
}

}  // namespace vq4
