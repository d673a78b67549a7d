/*
 * Assembles a small vertex shader that maps pixel positions to clip space and keeps it with a
 * vertex declaration and growable managed vertex and index buffers, so that textured, coloured
 * triangles can be drawn in back-buffer pixels. Create must succeed first: Prepare, Upload and
 * Draw return E_FAIL while no device is held. Upload binds the buffers that the following Draw
 * calls read. SavedDrawState reads device state in its constructor and writes it back in its
 * destructor, so a caller wraps its drawing in one object's lifetime.
 */
#include "platform/d3dx/d3dx_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx/d3dx_shader.h"

namespace platform::d3dx {
namespace {

// Pixel position to clip space: c0 scales, c1 moves; half a pixel back so
// that pixel edges given by the caller become Direct3D's pixel centres.
constexpr const char* kScreenShader =
    "vs_1_1\n"
    "dcl_position v0\n"
    "dcl_color v1\n"
    "dcl_texcoord v2\n"
    "mad oPos, v0, c0, c1\n"
    "mov oD0, v1\n"
    "mov oT0.xy, v2\n";

// Matches ScreenVertex on stream 0: a float3 position at byte 0, a D3DCOLOR at byte 12 and a
// float2 texture coordinate at byte 16.
constexpr D3DVERTEXELEMENT9 kElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

template <class T>
void ReleaseOf(T*& object) {
  // Clearing the pointer lets Release and the destructors run again without releasing the same
  // object twice.
  if (object) object->Release();
  object = nullptr;
}

// Also covers the blend and scissor states, which Prepare leaves as the caller set them. This
// order fixes the order of values in renderStates_.
constexpr D3DRENDERSTATETYPE kRenderStates[] = {
    D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,  D3DRS_DESTBLEND,       D3DRS_BLENDOP,         D3DRS_ZENABLE,
    D3DRS_ZWRITEENABLE,     D3DRS_CULLMODE,  D3DRS_ALPHATESTENABLE, D3DRS_SCISSORTESTENABLE, D3DRS_COLORWRITEENABLE};
// Saved for stages 0 and 1, the two stages Prepare writes.
constexpr D3DTEXTURESTAGESTATETYPE kStageStates[] = {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2,
                                                     D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};
// Sampler states are taken for sampler 0 only.
constexpr D3DSAMPLERSTATETYPE kSamplerStates[] = {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER,
                                                  D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV};

}  // namespace

HRESULT ScreenTriangles::Create(IDirect3DDevice9* device) {
  // Calling Create again first drops the earlier objects and the earlier device reference.
  Release();
  if (!device) return E_POINTER;
  ID3DXBuffer* code = nullptr;
  HRESULT hr = D3DXAssembleShader(kScreenShader, static_cast<UINT>(std::strlen(kScreenShader)), nullptr, nullptr, 0,
                                  &code, nullptr);
  if (FAILED(hr)) return hr;
  hr = device->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &shader_);
  code->Release();
  // The declaration is made only when the shader was created. After either failure, Release frees
  // whatever exists and device_ stays null.
  if (SUCCEEDED(hr)) hr = device->CreateVertexDeclaration(kElements, &declaration_);
  if (FAILED(hr)) {
    Release();
    return hr;
  }
  // The device is kept, with a reference of its own, only once everything has succeeded.
  device_ = device;
  device_->AddRef();
  return D3D_OK;
}

void ScreenTriangles::Release() {
  ReleaseOf(shader_);
  ReleaseOf(declaration_);
  ReleaseOf(vertices_);
  ReleaseOf(indices_);
  ReleaseOf(device_);
  // With the capacities at 0, the next Upload creates the buffers anew.
  vertexCapacity_ = indexCapacity_ = uploadedVertices_ = 0;
}

HRESULT ScreenTriangles::Prepare() {
  if (!device_) return E_FAIL;
  D3DVIEWPORT9 view{};
  device_->GetViewport(&view);
  // A zero-sized viewport is taken as 1 so that the divisions below stay finite.
  const float w = static_cast<float>(std::max<DWORD>(view.Width, 1));
  const float h = static_cast<float>(std::max<DWORD>(view.Height, 1));
  // x′ = 2(x − X)/w − 1 − 1/w and y′ = −2(y − Y)/h + 1 + 1/h, with z′ = 0 and w′ = 1. For a
  // 640-wide viewport at X = 0, x = 0 gives −1.0016 and x = 640 gives 0.9984, which is half a
  // pixel to the left.
  const float toClip[2][4] = {{2.0f / w, -2.0f / h, 0.0f, 0.0f},
                              {-1.0f - 1.0f / w - 2.0f * view.X / w, 1.0f + 1.0f / h + 2.0f * view.Y / h, 0.0f, 1.0f}};
  device_->SetVertexShaderConstantF(0, &toClip[0][0], 2);
  device_->SetVertexDeclaration(declaration_);
  device_->SetVertexShader(shader_);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // With depth off, no culling and no alpha test, every triangle draws in either winding order,
  // and all four colour channels are written.
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  return D3D_OK;
}

HRESULT ScreenTriangles::Grow(UINT vertexCount, UINT indexCount) {
  if (vertexCount > vertexCapacity_) {
    // The old buffer is released before the larger one is made, and its contents are not kept. If
    // creation fails, the capacity stays 0 and the next call tries again. A minimum of 1024
    // vertices and 2048 indices spares recreation when the counts grow a little.
    ReleaseOf(vertices_);
    vertexCapacity_ = 0;
    UINT capacity = std::max<UINT>(vertexCount, 1024);
    HRESULT hr = device_->CreateVertexBuffer(capacity * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY, 0,
                                             D3DPOOL_MANAGED, &vertices_, nullptr);
    if (FAILED(hr)) return hr;
    vertexCapacity_ = capacity;
  }
  if (indexCount > indexCapacity_) {
    ReleaseOf(indices_);
    indexCapacity_ = 0;
    UINT capacity = std::max<UINT>(indexCount, 2048);
    HRESULT hr = device_->CreateIndexBuffer(capacity * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                            D3DPOOL_MANAGED, &indices_, nullptr);
    if (FAILED(hr)) return hr;
    indexCapacity_ = capacity;
  }
  return D3D_OK;
}

HRESULT ScreenTriangles::Upload(const ScreenVertex* vertices, UINT vertexCount, const WORD* indices,
                                UINT indexCount) {
  if (!device_) return E_FAIL;
  // A count of zero with a null pointer is allowed and leaves that buffer as it was.
  if ((vertexCount && !vertices) || (indexCount && !indices)) return E_POINTER;
  HRESULT hr = Grow(vertexCount, indexCount);
  if (FAILED(hr)) return hr;
  void* data = nullptr;
  if (vertexCount) {
    if (FAILED(hr = vertices_->Lock(0, vertexCount * sizeof(ScreenVertex), &data, D3DLOCK_DISCARD))) return hr;
    std::memcpy(data, vertices, vertexCount * sizeof(ScreenVertex));
    vertices_->Unlock();
  }
  if (indexCount) {
    if (FAILED(hr = indices_->Lock(0, indexCount * sizeof(WORD), &data, D3DLOCK_DISCARD))) return hr;
    std::memcpy(data, indices, indexCount * sizeof(WORD));
    indices_->Unlock();
  }
  // Draw passes this count as the number of vertices the indices may reach.
  uploadedVertices_ = vertexCount;
  device_->SetStreamSource(0, vertices_, 0, sizeof(ScreenVertex));
  device_->SetIndices(indices_);
  return D3D_OK;
}

HRESULT ScreenTriangles::Draw(INT baseVertex, UINT startIndex, UINT triangleCount) {
  if (!device_) return E_FAIL;
  if (triangleCount == 0) return D3D_OK;
  // Reads triangleCount × 3 indices from startIndex, each offset by baseVertex.
  return device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0, uploadedVertices_, startIndex,
                                       triangleCount);
}

SavedDrawState::SavedDrawState(IDirect3DDevice9* device) : device_(device) {
  // Each Get that returns an interface adds a reference, which the destructor drops once it has
  // set the object back.
  device_->GetVertexShader(&shader_);
  device_->GetVertexDeclaration(&declaration_);
  device_->GetFVF(&fvf_);
  device_->GetStreamSource(0, &stream_, &streamOffset_, &streamStride_);
  device_->GetIndices(&indices_);
  device_->GetTexture(0, &texture_);
  device_->GetVertexShaderConstantF(0, &constants_[0][0], 2);
  device_->GetScissorRect(&scissor_);
  for (D3DRENDERSTATETYPE state : kRenderStates) {
    DWORD value = 0;
    device_->GetRenderState(state, &value);
    renderStates_.push_back(value);
  }
  // The stage loop runs outside the state loop, stage 0 first; the destructor replays in the same
  // order.
  for (DWORD stage = 0; stage < 2; ++stage)
    for (D3DTEXTURESTAGESTATETYPE type : kStageStates) {
      DWORD value = 0;
      device_->GetTextureStageState(stage, type, &value);
      stageStates_.push_back(value);
    }
  for (D3DSAMPLERSTATETYPE type : kSamplerStates) {
    DWORD value = 0;
    device_->GetSamplerState(0, type, &value);
    samplerStates_.push_back(value);
  }
}

SavedDrawState::~SavedDrawState() {
  std::size_t i = 0;
  // The index i walks each vector in the order the constructor filled it.
  for (D3DRENDERSTATETYPE state : kRenderStates) device_->SetRenderState(state, renderStates_[i++]);
  i = 0;
  for (DWORD stage = 0; stage < 2; ++stage)
    for (D3DTEXTURESTAGESTATETYPE type : kStageStates) device_->SetTextureStageState(stage, type, stageStates_[i++]);
  i = 0;
  for (D3DSAMPLERSTATETYPE type : kSamplerStates) device_->SetSamplerState(0, type, samplerStates_[i++]);
  device_->SetScissorRect(&scissor_);
  device_->SetVertexShaderConstantF(0, &constants_[0][0], 2);
  device_->SetTexture(0, texture_);
  device_->SetIndices(indices_);
  device_->SetStreamSource(0, stream_, streamOffset_, streamStride_);
  // A declaration wins over an FVF code; only one of them was in use.
  if (declaration_)
    device_->SetVertexDeclaration(declaration_);
  else
    device_->SetFVF(fvf_);
  device_->SetVertexShader(shader_);
  // The references are dropped only after the device holds the objects again.
  ReleaseOf(shader_);
  ReleaseOf(declaration_);
  ReleaseOf(stream_);
  ReleaseOf(indices_);
  ReleaseOf(texture_);
}

}  // namespace platform::d3dx
