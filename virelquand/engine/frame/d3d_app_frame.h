#pragma once
// The application frame of this edition: one class for the window, the
// Direct3D 8 object and device with the list of adapters, devices and modes,
// the message loop and the fixed-rate frame step (60 logic steps per second
// whatever the drawing rate, paced frames, lost-device recovery, the
// full-screen switch). The application derives from it and fills its virtual
// operations; the frame presents what the application's Draw renders.
#include <cstddef>

#include "common/core/device_list.h"
#include "common/core/window_steps.h"
#include "platform/d3d8/d3d8.h"
#include "platform/win/winuser.h"

namespace vq3 {

using D3DDeviceInfo = vq::DeviceInfoOf<D3DCAPS8>;
using D3DAdapterInfo = vq::AdapterInfoOf<D3DADAPTER_IDENTIFIER8, D3DCAPS8>;

class CD3DAppFrame {
 public:
  // How long after a display switch further switch requests are swallowed: a
  // switch here takes milliseconds, and a held key asks again on every step.
  static constexpr DWORD kSwitchSettleMs = 500;

  CD3DAppFrame();
  virtual ~CD3DAppFrame();
  CD3DAppFrame(const CD3DAppFrame&) = delete;
  CD3DAppFrame& operator=(const CD3DAppFrame&) = delete;

  // The window style of the display kind: the saved style when windowed,
  // WS_POPUP | WS_VISIBLE in full screen.
  virtual HRESULT SetWindowStyle();
  // Whether a device can run the game with these behaviour flags; all accepted.
  virtual HRESULT ConfirmDevice(const D3DCAPS8* caps, DWORD behavior, D3DFORMAT format) { return S_OK; }
  // One-time initialisation before the device exists.
  virtual HRESULT AppInit() { return S_OK; }
  // The application's device-dependent objects, after the device exists.
  virtual HRESULT InitDeviceObjects() { return S_OK; }
  // Device state, after creation and after every reset.
  virtual HRESULT RestoreDeviceObjects() { return S_OK; }
  // One logic step (1/60 s).
  virtual HRESULT Update() { return S_OK; }
  // Renders one frame; the frame presents it.
  virtual HRESULT Draw() { return S_OK; }
  // What does not survive a reset.
  virtual HRESULT InvalidateDeviceObjects() { return S_OK; }
  virtual HRESULT DeleteDeviceObjects() { return S_OK; }
  virtual HRESULT AppTerm() { return S_OK; }
  // Start-up: 0, -1 when another copy runs, or the start-up error code.
  virtual HRESULT Create(HINSTANCE instance);
  // The message loop; the wParam of the final quit message.
  virtual WPARAM Run();
  virtual LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Nested pauses (menu loops): frames run only when every pause has ended.
  virtual void Pause(int pause);

  HRESULT BuildDeviceList();
  BOOL FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depthStencil);
  HRESULT CreateD3DDevice();
  HRESULT ResetDevice();
  // 0 when switched, 1 when not switched, or E_FAIL.
  HRESULT ToggleFullscreen();
  // One pass of the loop without a message: device check, steps, draw, pacing,
  // statistics, present.
  HRESULT FrameStep();
  // From WM_CLOSE: releases the device objects and the device, then AppTerm.
  HRESULT Terminate();
  // Shows the code's text as an error box, closes the window when there is one,
  // returns the code.
  HRESULT FatalError(HRESULT code, int kind);

  // The class's window procedure: hands every message to the application.
  static LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The process-wide application object (the last one constructed), or null.
  static CD3DAppFrame* Application();
  // The process-wide count of pauses not yet ended.
  static int PauseCount();
  // "%2d FPS  (%5.2f ms)": the frames of the last second and the draw time per
  // frame (999.99 above 1000 ms, 0 without frames).
  static void FormatFrameStats(char* out, std::size_t size, unsigned fps, DWORD drawTime);

  IDirect3DDevice8* GetDevice() const { return device; }
  HWND Window() const { return window; }
  // The step being run within the drawn frame (0 for the first).
  unsigned GetLogicStepIndex() const { return logicStepIndex; }
  // Frames counted in the last complete second.
  unsigned GetFps() const { return fps; }
  const char* GetFrameStats() const { return frameStats; }
  const char* GetDeviceStats() const { return deviceStats; }
  const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return presentParameters; }
  const D3DSURFACE_DESC& GetBackBufferDesc() const { return backBufferDesc; }

 protected:
  D3DDeviceInfo& CurrentDevice();
  D3DModeInfo& CurrentMode();
  // The present parameters of the display kind the frame is in.
  void FillPresentParameters();
  void LogDeviceCreated();
  void ReadBackBufferDesc();
  // Counts the frame's time and, once a second, the statistics text.
  void CountFrame(DWORD frameEnd);

  D3DAdapterInfo adapters[vq::kMaxAdapters];
  int adapterCount = 0;
  int currentAdapter = 0;
  int windowed = 1;
  int active = 0;
  // Steps on while the window is inactive or minimized (a network battle:
  // the peer waits for every frame).
  int runWhileInactive = 0;
  int ready = 0;
  int frameMoving = 1;
  HINSTANCE instance = nullptr;
  D3DPRESENT_PARAMETERS presentParameters{};
  HWND window = nullptr;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  D3DCAPS8 caps{};
  D3DSURFACE_DESC backBufferDesc{};
  DWORD behaviorFlags = 0;
  LONG windowStyle = 0;
  RECT windowRect{};
  RECT clientRect{};
  DWORD frameStart = 0;
  DWORD windowTime = 0;
  DWORD drawTime = 0;
  unsigned framesInWindow = 0;
  float frameFraction = 0.0f;
  unsigned fps = 0;
  unsigned drawRate = 60;
  char deviceStats[128] = {};
  char frameStats[100] = "start!";
  unsigned logicStepIndex = 0;
  unsigned stepCarry = 0;
  char title[100] = "D3D8 Application";
  int useDepthBuffer = 1;
  int colourDepth = 16;  // also the least depth-buffer bits
  int minStencilBits = 0;
  int width = 640;
  int height = 480;
  int showCursorInFullScreen = 0;
  vq::SwitchSettle switchSettle;
};

}  // namespace vq3
