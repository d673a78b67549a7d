#pragma once
// The application frame: the window, the Direct3D 9 device and environment,
// and the fixed-rate main loop. The game logic advances 60 steps per second
// whatever the drawing rate; each drawn frame is paced to the drawing rate; a
// lost device is waited out and reset; F4 or the maximise box switches
// between windowed and full-screen display.
#include "common/core/window_steps.h"
#include "virelquand4/engine/frame/app_window.h"
#include "virelquand4/engine/frame/d3d_device_base.h"

namespace vq4 {

class CManageD3D;

class CD3DAppFrame : public CAppWindow, public CD3DDeviceBase {
 public:
  CD3DAppFrame();
  ~CD3DAppFrame() override;

  LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  HRESULT Create() override;
  HRESULT Run() override;
  HRESULT Terminate() override;
  virtual HRESULT AppInit() { return S_OK; }
  virtual HRESULT InitDeviceStates();
  virtual HRESULT AppRestore() { return S_OK; }
  virtual HRESULT RestoreStates();
  virtual HRESULT AppTerm() { return S_OK; }
  virtual HRESULT AppInvalidate() { return S_OK; }
  // One pass of the loop without a message: steps, draw, pacing.
  virtual HRESULT FrameStep();
  // One logic step (1/60 s).
  virtual HRESULT Update() { return S_OK; }
  // One drawn frame.
  virtual HRESULT Draw() { return S_OK; }

  HRESULT ResetDevice();
  // 0 when switched, 1 when not switched, or E_FAIL.
  HRESULT ToggleFullscreen();

  // Takes the settings' frame rate as it stands. The loop runs every rate
  // from 1 to kMaxDrawRate as its step arithmetic computes (45: 1, 1, 2 steps
  // a frame); 0, a negative word read as unsigned, or anything faster runs
  // at 60.
  void SetDrawRate(unsigned rate) { drawRate = rate; }
  static constexpr unsigned kMaxDrawRate = 120;
  static bool IsRunnableDrawRate(unsigned rate) { return rate >= 1 && rate <= kMaxDrawRate; }

  CManageD3D* GetEnvironment() const { return env; }
  unsigned GetFps() const { return fps; }
  unsigned GetDrawRate() const { return drawRate; }
  int IsActive() const { return active; }
  int IsReady() const { return ready; }
  int IsWindowed() const { return windowed; }

 protected:
  using CAppWindow::height;
  using CAppWindow::width;
  using CAppWindow::window;
  using CAppWindow::windowed;

  // Logic steps for the next frame at `rate`; the remainder stays in `carry`.
  static unsigned StepsForFrame(unsigned& carry, unsigned rate);
  // Length of the next frame in whole milliseconds at `rate`; the fraction
  // stays in `fraction`.
  static DWORD FrameLength(float& fraction, unsigned rate);
  // Counts the frame, waits for its deadline and starts the next one.
  void PaceFrame(unsigned rate);
  // The rate the loop runs at: drawRate when it can run, else 60.
  unsigned EffectiveDrawRate() const { return IsRunnableDrawRate(drawRate) ? drawRate : 60; }
  // Pumps messages while the device reports lost; false when the program is
  // closing meanwhile.
  bool WaitWhileDeviceLost();
  void FillPresentParameters();

  int active = 0;
  int ready = 0;
  int menuDepth = 0;
  DWORD frameStart = 0;
  DWORD periodMs = 0;
  DWORD busyMs = 0;
  float frameFraction = 0.0f;
  unsigned framesInPeriod = 0;
  unsigned stepCarry = 0;
  CManageD3D* env = nullptr;
  int runWhileInactive = 0;
  unsigned fps = 0;
  unsigned drawRate = 60;
  // A display switch here takes milliseconds where a display-mode change took
  // about a second; requests still arriving from the same key press (one per
  // logic step while F4 is held) are swallowed until this time.
  vq::SwitchSettle switchSettle;
};

// How long after a display switch further switch requests are swallowed.
constexpr DWORD kSwitchSettleMs = 500;

}  // namespace vq4
