#pragma once
// Test helpers for the drawing classes of the later edition: a headless
// Direct3D 9 device in a hidden window, the test archives and the log capture.
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/gl/gl_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"
#include "tests/support/texels.h"

namespace vq::test {

// A windowed device of the given back-buffer size and depth format, drawn headless.
class TestDevice {
 public:
  explicit TestDevice(int width = 800, int height = 600, D3DFORMAT depth = D3DFMT_D16) {
    window_ = platform::CreateGraphicsWindow(width, height, "test");
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (!window_ || !d3d_) return;
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = static_cast<UINT>(width);
    pp.BackBufferHeight = static_cast<UINT>(height);
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window_;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = depth;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                  &pp, &device_)))
      device_ = nullptr;
  }
  ~TestDevice() {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    if (window_) platform::DestroyGraphicsWindow(window_);
  }
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;

  IDirect3DDevice9* device() const { return device_; }

 private:
  HWND window_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};

// The recorded calls of one kind, in order.
using platform::d3d::RecordedCallsOf;

// `count` vertex shader constant registers from `reg`, four floats each.
inline std::vector<float> VertexConstants(IDirect3DDevice9* device, int reg, int count = 1) {
  std::vector<float> out(4 * static_cast<std::size_t>(count));
  device->GetVertexShaderConstantF(static_cast<UINT>(reg), out.data(), static_cast<UINT>(count));
  return out;
}

}  // namespace vq::test
