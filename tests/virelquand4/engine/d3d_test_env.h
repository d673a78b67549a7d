#pragma once
// Test helpers for the drawing classes: a headless Direct3D 9 device in a
// hidden window, an archive built in a scratch folder and installed as the
// process-wide reader, and the log capture.
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/gl/gl_window.h"
#include "tests/fixtures/dat1_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/support/log_capture.h"
#include "virelquand4/engine/ext_file.h"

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

// An archive of the given files, made in a scratch folder and served by the
// process-wide reader while this object lives.
class TestArchive {
 public:
  explicit TestArchive(const std::vector<fixtures::Dat1File>& files) {
    path_ = dir_.File("test.dat");
    fixtures::WriteBytes(path_, fixtures::BuildDat1(files));
    previous_ = g_pExtFile;
    g_pExtFile = &reader_;
    reader_.AddArchive(path_.c_str());
  }
  ~TestArchive() { g_pExtFile = previous_; }
  TestArchive(const TestArchive&) = delete;
  TestArchive& operator=(const TestArchive&) = delete;

  // A plain file beside the archive (bitmaps are read from plain files).
  std::string WritePlain(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::string path = dir_.File(name);
    fixtures::WriteBytes(path, bytes);
    return path;
  }

 private:
  fixtures::TempDir dir_{"vq_tex"};
  std::string path_;
  CExtFile reader_;
  CExtFile* previous_ = nullptr;
};

// The recorded calls of one kind, in order.
inline std::vector<platform::d3d9::RecordedCall> RecordedCallsOf(platform::d3d9::Call kind) {
  std::vector<platform::d3d9::RecordedCall> out;
  for (const platform::d3d9::RecordedCall& c : platform::d3d9::RecordedCalls())
    if (c.call == kind) out.push_back(c);
  return out;
}

// `count` vertex shader constant registers from `reg`, four floats each.
inline std::vector<float> VertexConstants(IDirect3DDevice9* device, int reg, int count = 1) {
  std::vector<float> out(4 * static_cast<std::size_t>(count));
  device->GetVertexShaderConstantF(static_cast<UINT>(reg), out.data(), static_cast<UINT>(count));
  return out;
}

// The texels of level 0 of a texture, row by row (2 or 4 bytes each).
inline std::vector<DWORD> ReadTexels(IDirect3DTexture9* texture, int bytesPerTexel) {
  std::vector<DWORD> out;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &locked, nullptr, 0)))
    return out;
  for (UINT y = 0; y < desc.Height; ++y) {
    const BYTE* row = static_cast<const BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
    for (UINT x = 0; x < desc.Width; ++x) {
      DWORD v = 0;
      for (int b = 0; b < bytesPerTexel; ++b) v |= static_cast<DWORD>(row[x * bytesPerTexel + b]) << (8 * b);
      out.push_back(v);
    }
  }
  texture->UnlockRect(0);
  return out;
}

}  // namespace vq::test
