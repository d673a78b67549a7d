#pragma once
// Helpers of the Direct3D 8 layer's tests: a headless device, vertex shaders made
// from a version 8 text and a declaration, and screen quads given in pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "platform/d3dx/d3dx_shader.h"
#include "platform/gl/gl_window.h"
#include "tests/support/pixels.h"

namespace d3d8_test {

using platform::d3d8::ReadPixel;
using vq::test::ColourNear;

constexpr int kSize = 64;

// A windowed 64 x 64 device with a depth buffer on a hidden window.
struct TestDevice {
  HWND window = nullptr;
  IDirect3D8* direct3D = nullptr;
  IDirect3DDevice8* device = nullptr;

  bool Open(D3DFORMAT depth = D3DFMT_D24X8) {
    window = platform::CreateGraphicsWindow(kSize, kSize, "test");
    if (!window) return false;
    direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (!direct3D) return false;
    D3DPRESENT_PARAMETERS pp = Parameters(depth);
    return SUCCEEDED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device));
  }

  D3DPRESENT_PARAMETERS Parameters(D3DFORMAT depth = D3DFMT_D24X8) const {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kSize;
    pp.BackBufferHeight = kSize;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = depth != D3DFMT_UNKNOWN;
    pp.AutoDepthStencilFormat = depth;
    return pp;
  }

  void Close() {
    if (device) device->Release();
    if (direct3D) direct3D->Release();
    if (window) platform::DestroyGraphicsWindow(window);
    device = nullptr;
    direct3D = nullptr;
    window = nullptr;
  }
};

// Assembles a shader text; empty on failure (the test fails).
inline std::vector<DWORD> Assemble(const char* text) {
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  HRESULT hr = D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, &code, &errors);
  EXPECT_EQ(hr, S_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
  if (errors) errors->Release();
  if (FAILED(hr)) return {};
  const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
  std::vector<DWORD> out(tokens, tokens + code->GetBufferSize() / sizeof(DWORD));
  code->Release();
  return out;
}

// The shader handle of a text and a declaration; 0 on failure (the test fails).
inline DWORD MakeShader(IDirect3DDevice8* device, const DWORD* declaration, const char* text, DWORD usage = 0) {
  std::vector<DWORD> code = Assemble(text);
  if (code.empty()) return 0;
  DWORD handle = 0;
  EXPECT_EQ(device->CreateVertexShader(declaration, code.data(), &handle, usage), D3D_OK);
  return handle;
}

// A position already in clip space and one texture coordinate pair, coloured by c0.
constexpr const char* kScreenShader =
    "vs.1.0\n"
    "mov oPos, v0\n"
    "mov oD0, c0\n"
    "mov oT0.xy, v1\n";

inline const DWORD kScreenDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                           D3DVSD_REG(1, D3DVSDT_FLOAT2), D3DVSD_END()};

struct ScreenVertex {
  float x, y, z;
  float u, v;
};

inline float ClipX(float x) { return x / (kSize / 2.0f) - 1.0f; }
inline float ClipY(float y) { return 1.0f - y / (kSize / 2.0f); }

// The four corners of a quad from (left, top) to (right, bottom) in pixels, texture 0..1.
inline void ScreenQuad(ScreenVertex* out, float left, float top, float right, float bottom) {
  const ScreenVertex quad[4] = {{ClipX(left), ClipY(top), 0.5f, 0, 0},
                                {ClipX(right), ClipY(top), 0.5f, 1, 0},
                                {ClipX(right), ClipY(bottom), 0.5f, 1, 1},
                                {ClipX(left), ClipY(bottom), 0.5f, 0, 1}};
  std::memcpy(out, quad, sizeof quad);
}

// A managed vertex buffer holding `bytes`; null on failure (the test fails).
inline IDirect3DVertexBuffer8* MakeBuffer(IDirect3DDevice8* device, const void* bytes, UINT size) {
  IDirect3DVertexBuffer8* buffer = nullptr;
  EXPECT_EQ(device->CreateVertexBuffer(size, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
  if (!buffer) return nullptr;
  BYTE* data = nullptr;
  EXPECT_EQ(buffer->Lock(0, size, &data, 0), D3D_OK);
  if (data) std::memcpy(data, bytes, size);
  buffer->Unlock();
  return buffer;
}

inline void SetColour(IDirect3DDevice8* device, DWORD reg, D3DCOLOR argb) {
  const float colour[4] = {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                           (argb >> 24) / 255.0f};
  device->SetVertexShaderConstant(reg, colour, 1);
}

}  // namespace d3d8_test
