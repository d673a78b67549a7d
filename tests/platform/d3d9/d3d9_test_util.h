/*
 * TestDevice::Open builds the window, the Direct3D object and the device in that order, and
 * Parameters yields the same presentation settings again for Reset. QuadDrawer::Create needs an
 * open device, and Draw uses the buffer without a null check, so it needs a Create that succeeded.
 * Draw writes its vertices into a managed buffer and rebinds its own shader, declaration, stream
 * and constant on each call. MakeTexture fills a managed texture row by row through the caller's
 * function.
 */
#pragma once
// Helpers shared by the Direct3D 9 layer's tests: a headless device, shaders
// assembled from text, screen quads given in pixels, and colour comparisons.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/d3dx/d3dx_shader.h"
#include "platform/gl/gl_window.h"
#include "tests/support/pixels.h"

namespace d3d9_test {

using platform::d3d9::ReadPixel;

// The back buffer's width and height; ClipX and ClipY scale by half of it.
constexpr int kSize = 64;

// A windowed 64 x 64 device with a depth buffer on a hidden window.
struct TestDevice {
  HWND window = nullptr;
  IDirect3D9* direct3D = nullptr;
  IDirect3DDevice9* device = nullptr;

  // Returns false at the first step that fails and keeps what was already made; Close then
  // releases whatever is non-null.
  bool Open(D3DFORMAT backBuffer = D3DFMT_X8R8G8B8, D3DFORMAT depth = D3DFMT_D24X8) {
    window = platform::CreateGraphicsWindow(kSize, kSize, "test");
    if (!window) return false;
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3D) return false;
    D3DPRESENT_PARAMETERS pp = Parameters(backBuffer, depth);
    return SUCCEEDED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device));
  }

  D3DPRESENT_PARAMETERS Parameters(D3DFORMAT backBuffer = D3DFMT_X8R8G8B8, D3DFORMAT depth = D3DFMT_D24X8) const {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kSize;
    pp.BackBufferHeight = kSize;
    pp.BackBufferFormat = backBuffer;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    // Passing D3DFMT_UNKNOWN as depth opens the device without a depth buffer.
    pp.EnableAutoDepthStencil = depth != D3DFMT_UNKNOWN;
    pp.AutoDepthStencilFormat = depth;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return pp;
  }

  void Close() {
    if (device) device->Release();
    if (direct3D) direct3D->Release();
    if (window) platform::DestroyGraphicsWindow(window);
    // Nulling each member makes a second Close do nothing.
    device = nullptr;
    direct3D = nullptr;
    window = nullptr;
  }
};

// Assembles a shader text and creates the vertex shader; null on failure (the test fails).
inline IDirect3DVertexShader9* MakeShader(IDirect3DDevice9* device, const char* text) {
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  HRESULT hr = D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, &code, &errors);
  // The assembler's error text, when there is any, becomes the failure message; the error buffer
  // is released either way.
  EXPECT_EQ(hr, S_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
  if (errors) errors->Release();
  if (FAILED(hr)) return nullptr;
  IDirect3DVertexShader9* shader = nullptr;
  EXPECT_EQ(device->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &shader), D3D_OK);
  // The device's CreateVertexShader has read the token stream by now, so the assembled code is
  // released here.
  code->Release();
  return shader;
}

// Position already in clip space, two texture coordinate pairs, colour from c0.
constexpr const char* kScreenShader =
    "vs_1_0\n"
    "dcl_position v0\n"
    "dcl_texcoord0 v1\n"
    "dcl_texcoord1 v2\n"
    "mov oPos, v0\n"
    "mov oD0, c0\n"
    "mov oT0.xy, v1\n"
    "mov oT1.xy, v2\n";

// The layout matches kScreenElements: position at byte 0, first pair at 12, second at 20, 28 bytes
// per vertex.
struct ScreenVertex {
  float x, y, z;
  float u, v;
  float u2, v2;
};

inline const D3DVERTEXELEMENT9 kScreenElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 20, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    D3DDECL_END()};

// Draws quads given in back-buffer pixels (Direct3D pixel coordinates) with the screen shader.
class QuadDrawer {
 public:
  bool Create(IDirect3DDevice9* device) {
    device_ = device;
    shader_ = MakeShader(device, kScreenShader);
    // Short-circuits: if the shader fails, no declaration or buffer is made. The buffer holds
    // kMaxQuads quads of four vertices, 8 * 4 * 28 = 896 bytes.
    return shader_ && device->CreateVertexDeclaration(kScreenElements, &declaration_) == D3D_OK &&
           device->CreateVertexBuffer(sizeof(ScreenVertex) * 4 * kMaxQuads, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                      &buffer_, nullptr) == D3D_OK;
  }

  void Release() {
    if (shader_) shader_->Release();
    if (declaration_) declaration_->Release();
    if (buffer_) buffer_->Release();
    shader_ = nullptr;
    declaration_ = nullptr;
    buffer_ = nullptr;
  }

  // A quad from (left, top) to (right, bottom) at depth z, colour argb, texture
  // coordinates 0..uvEnd, in vertex slot `slot` of the buffer.
  HRESULT Draw(float left, float top, float right, float bottom, D3DCOLOR argb, float z = 0.5f, int slot = 0,
               float uvEnd = 1.0f) {
    const float e = uvEnd;
    // A fan from top-left round clockwise; the second coordinate pair always runs 0..1 whatever
    // uvEnd is.
    ScreenVertex quad[4] = {{ClipX(left), ClipY(top), z, 0, 0, 0, 0},
                            {ClipX(right), ClipY(top), z, e, 0, 1, 0},
                            {ClipX(right), ClipY(bottom), z, e, e, 1, 1},
                            {ClipX(left), ClipY(bottom), z, 0, e, 0, 1}};
    void* data = nullptr;
    // Each slot takes 4 * 28 = 112 bytes, so slot must be 0..kMaxQuads-1 to stay inside the
    // buffer.
    UINT offset = sizeof quad * static_cast<UINT>(slot);
    if (buffer_->Lock(offset, sizeof quad, &data, 0) != D3D_OK) return E_FAIL;
    std::memcpy(data, quad, sizeof quad);
    buffer_->Unlock();
    // Unpacks to red, green, blue, alpha in 0..1, e.g. 0xFFFFFF00 gives (1, 1, 0, 1), which the
    // screen shader copies from c0 to oD0.
    float colour[4] = {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                       (argb >> 24) / 255.0f};
    // These rebinds replace whatever constant c0, declaration, shader and stream 0 the caller had
    // set.
    device_->SetVertexShaderConstantF(0, colour, 1);
    device_->SetVertexDeclaration(declaration_);
    device_->SetVertexShader(shader_);
    device_->SetStreamSource(0, buffer_, 0, sizeof(ScreenVertex));
    // The first vertex is the slot's own, 4 * slot, since stream 0 starts at offset 0.
    return device_->DrawPrimitive(D3DPT_TRIANGLEFAN, 4 * static_cast<UINT>(slot), 2);
  }

  // x = 0 gives -1, 32 gives 0, 64 gives 1; ClipY flips the axis, so y = 0 gives 1 and 64 gives
  // -1.
  static float ClipX(float x) { return x / (kSize / 2.0f) - 1.0f; }
  static float ClipY(float y) { return 1.0f - y / (kSize / 2.0f); }
  static constexpr int kMaxQuads = 8;

 private:
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DVertexShader9* shader_ = nullptr;
  IDirect3DVertexDeclaration9* declaration_ = nullptr;
  IDirect3DVertexBuffer9* buffer_ = nullptr;
};

// A one-level managed texture filled with one 32- or 16-bit value per texel, rows from the top.
template <class Texel>
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, D3DFORMAT format, int width, int height,
                               Texel (*texel)(int x, int y)) {
  IDirect3DTexture9* texture = nullptr;
  if (device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr) != D3D_OK) return nullptr;
  D3DLOCKED_RECT locked{};
  // If the lock fails the texture is still returned, unfilled.
  if (texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return texture;
  for (int y = 0; y < height; ++y) {
    // Pitch counts bytes per row and may exceed width times the texel size, so rows are stepped in
    // bytes; Texel must match the format's size, such as DWORD for D3DFMT_A8R8G8B8.
    Texel* row = reinterpret_cast<Texel*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < width; ++x) row[x] = texel(x, y);
  }
  texture->UnlockRect(0);
  return texture;
}

using vq::test::Channel;
using vq::test::ColourNear;

}  // namespace d3d9_test
