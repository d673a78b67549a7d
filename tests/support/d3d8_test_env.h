#pragma once
// Test helpers for the drawing classes of the earlier edition: a headless
// Direct3D 8 device in a hidden window, the test archive and the log capture.
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "platform/gl/gl_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"
#include "tests/support/texels.h"

namespace vq::test {

// A windowed device of the given back-buffer size, drawn headless. Vertex
// processing is hardware unless `software`.
class TestDevice8 {
 public:
  explicit TestDevice8(int width = 640, int height = 480, bool software = false) {
    window_ = platform::CreateGraphicsWindow(width, height, "test");
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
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
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    const DWORD processing = software ? D3DCREATE_SOFTWARE_VERTEXPROCESSING : D3DCREATE_HARDWARE_VERTEXPROCESSING;
    if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, processing, &pp, &device_)))
      device_ = nullptr;
  }
  ~TestDevice8() {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    if (window_) platform::DestroyGraphicsWindow(window_);
  }
  TestDevice8(const TestDevice8&) = delete;
  TestDevice8& operator=(const TestDevice8&) = delete;

  IDirect3DDevice8* device() const { return device_; }

 private:
  HWND window_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

// `count` vertex shader constant registers from `reg`, four floats each.
inline std::vector<float> VertexConstants8(IDirect3DDevice8* device, int reg, int count = 1) {
  std::vector<float> out(4 * static_cast<std::size_t>(count));
  device->GetVertexShaderConstant(static_cast<DWORD>(reg), out.data(), static_cast<DWORD>(count));
  return out;
}

}  // namespace vq::test
