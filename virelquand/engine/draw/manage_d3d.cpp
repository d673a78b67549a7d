/*
 * Owns the Direct3D 8 state that the drawing code shares. This covers the device, a texture
 * manager, and vertex shaders assembled from text at start-up and after a reset. It also holds the
 * view and projection matrices, the light values, caches of render and texture-stage states, and
 * the current blend mode. Create must run first: it builds the texture manager, reads the device's
 * vertex shader version, sets a default view from (0, 0, −3) towards the origin, and assembles the
 * shaders. Change methods skip values already in the caches, Set methods always reach the device,
 * and Restore methods resend cached values.
 */
#include "virelquand/engine/draw/manage_d3d.h"

#include <cmath>
#include <cstring>

#include "common/core/log.h"
#include "platform/d3dx/d3dx_shader.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

namespace {

// Constant registers: c0-c3 world x view x projection, transposed (screen
// shaders: c0 the colour); c4 material colour; c5 light direction; c6 light
// diffuse; c7 light ambient; c8 constants (x the alpha and the clamp limit;
// program 1: y z the light wrap); c9 the emissive colour.
const char* const kShaderTexts[CManageD3D::kShaderCount] = {
    // 0: lit by the plain light, times the material colour.
    "vs.1.0\n"
    "m4x4 oPos, v0, c0\n"
    "dp3 r0.x, v1, -c5\n"
    "mul r1.xyz, c6.xyz, r0.x\n"
    "max r1.xyz, r1.xyz, c7.xyz\n"
    "mov r1.w, c8.x\n"
    "mul oD0, r1, c4\n",
    // 1: the wrapped light, no darker than the ambient red, with a texture.
    "vs.1.0\n"
    "m4x4 oPos, v0, c0\n"
    "dp3 r0.x, v1, -c5\n"
    "add r0.x, r0.x, c8.x\n"
    "mul r0.x, r0.x, c8.y\n"
    "max r0.x, r0.x, c7.x\n"
    "mul r1.xyz, c6.xyz, r0.x\n"
    "mov r1.w, c8.x\n"
    "mul oD0, r1, c4\n"
    "mov oT0.xy, v2.xy\n",
    // 2: unlit, the material colour.
    "vs.1.0\n"
    "m4x4 oPos, v0, c0\n"
    "mov oD0, c4\n",
    // 3: as 2, with a texture.
    "vs.1.0\n"
    "m4x4 oPos, v0, c0\n"
    "mov oD0, c4\n"
    "mov oT0.xy, v1.xy\n",
    // 4: a position already in clip space, coloured by c0.
    "vs.1.0\n"
    "mov oPos, v0\n"
    "mov oD0, c0\n",
    // 5: as 4, with a texture.
    "vs.1.0\n"
    "mov oPos, v0\n"
    "mov oD0, c0\n"
    "mov oT0.xy, v1.xy\n",
    // 6: as 4, with two textures, the colour in both colour outputs.
    "vs.1.0\n"
    "mov oPos, v0\n"
    "mov oD0, c0\n"
    "mov oD1, c0\n"
    "mov oT0.xy, v1.xy\n"
    "mov oT1.xy, v2.xy\n",
    // 7: as 0, plus the emissive colour, clamped to c8.x.
    "vs.1.0\n"
    "m4x4 oPos, v0, c0\n"
    "dp3 r0.x, v1, -c5\n"
    "mul r1.xyz, c6.xyz, r0.x\n"
    "max r1.xyz, r1.xyz, c7.xyz\n"
    "mov r1.w, c8.x\n"
    "mul r1, r1, c4\n"
    "add r1.xyz, r1.xyz, c9.xyz\n"
    "min oD0.xyz, r1.xyz, c8.x\n"
    "mov oD0.w, r1.w\n",
    // 8: as 7 (the plain light), with a texture.
    "vs.1.0\n"
    "m4x4 oPos, v0, c0\n"
    "dp3 r0.x, v1, -c5\n"
    "mul r1.xyz, c6.xyz, r0.x\n"
    "max r1.xyz, r1.xyz, c7.xyz\n"
    "mov r1.w, c8.x\n"
    "mul r1, r1, c4\n"
    "add r1.xyz, r1.xyz, c9.xyz\n"
    "min oD0.xyz, r1.xyz, c8.x\n"
    "mov oD0.w, r1.w\n"
    "mov oT0.xy, v2.xy\n",
};

// Stream 0; the registers in the order their data lies in a vertex.
const DWORD kPositionNormal[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                 D3DVSD_END()};
// For shaders 1 and 8, which read a position, a normal and a texture coordinate.
const DWORD kPositionNormalTex[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                    D3DVSD_REG(2, D3DVSDT_FLOAT2), D3DVSD_END()};
// For shaders 2 and 4, which read a position only.
const DWORD kPosition[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
const DWORD kPositionTex[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(1, D3DVSDT_FLOAT2),
                              D3DVSD_END()};
// For shader 6, which reads two coordinate pairs in v1 and v2.
const DWORD kPositionTex2[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(1, D3DVSDT_FLOAT2),
                               D3DVSD_REG(2, D3DVSDT_FLOAT2), D3DVSD_END()};

// One declaration per shader index, matching the v registers its text reads: shader 1 reads v2 as
// a texture coordinate, so it gets kPositionNormalTex.
const DWORD* const kDeclarations[CManageD3D::kShaderCount] = {
    kPositionNormal, kPositionNormalTex, kPosition,       kPositionTex,      kPosition,
    kPositionTex,    kPositionTex2,      kPositionNormal, kPositionNormalTex};

// Software processing for a device whose vertex shaders are older than 1.0.
constexpr DWORD kVertexShader10 = 0xFFFE0100;

}  // namespace

// An index out of range gives null rather than reading past the tables.
const char* CManageD3D::ShaderText(int index) {
  return index >= 0 && index < kShaderCount ? kShaderTexts[index] : nullptr;
}

const DWORD* CManageD3D::ShaderDeclaration(int index) {
  return index >= 0 && index < kShaderCount ? kDeclarations[index] : nullptr;
}

CManageD3D::CManageD3D() = default;

// Kept textures are cleared while the texture manager still exists, and the shaders are deleted
// while the device is still set.
CManageD3D::~CManageD3D() {
  ClearKeepTextures();
  delete textureManager;
  textureManager = nullptr;
  ReleaseVertexShaders();
}

HRESULT CManageD3D::Create(IDirect3DDevice8* dev, int colourDepth, DWORD colourKey, DWORD transparent, float w,
                           float h) {
  if (!dev) {
    WriteLog(1, 1, "Direct3D 環境管理クラス：クラス生成：レンダリングデバイスに NULL を指定しました。\n");
    return E_POINTER;
  }
  device = dev;
  textureManager = new CManageTexture();
  if (FAILED(textureManager->Create(device, colourDepth, colourKey, transparent))) {
    WriteLog(0, 1, "Direct3D 環境管理クラス：クラス生成：テクスチャ管理クラスの生成に失敗しました。\n");
    return E_FAIL;
  }

  D3DCAPS8 caps{};
  device->GetDeviceCaps(&caps);
  // Read before the shaders are made, because they choose software processing from it.
  vertexShaderVersion = caps.VertexShaderVersion;

  const D3DXVECTOR3 eye(0.0f, 0.0f, -3.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  if (FAILED(SetViewMatrix(&eye, &target, &up))) return E_FAIL;

  if (FAILED(CreateVertexShaders())) {
    WriteLog(0, 1, "Direct3D 環境管理クラス：クラス生成：頂点シェーダの生成に失敗しました。\n");
    return E_FAIL;
  }
  // The screen size is stored only after everything else has succeeded.
  screenWidth = w;
  screenHeight = h;
  return S_OK;
}

HRESULT CManageD3D::CreateVertexShaders() {
  // Below version 1.0 the shaders are created for software vertex processing.
  const DWORD usage = vertexShaderVersion < kVertexShader10 ? D3DUSAGE_SOFTWAREPROCESSING : 0;
  for (int i = 0; i < kShaderCount; ++i) {
    ID3DXBuffer* code = nullptr;
    const char* text = kShaderTexts[i];
    if (FAILED(D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, &code, nullptr)) ||
        !code) {
      WriteLog(0, 1, "Direct3D 環境管理クラス：頂点シェーダ生成：頂点シェーダフォーマットの解読に失敗しました。\n");
      return E_FAIL;
    }
    DWORD handle = kNoShader;
    HRESULT hr = device->CreateVertexShader(kDeclarations[i], static_cast<const DWORD*>(code->GetBufferPointer()),
                                            &handle, usage);
    // The assembled code is released whether or not the shader was created.
    code->Release();
    // On failure, the shaders already made keep their handles, and ReleaseVertexShaders deletes
    // them later.
    if (FAILED(hr)) {
      WriteLog(0, 1, "Direct3D 環境管理クラス：頂点シェーダ生成：頂点シェーダの作成に失敗しました。\n");
      return E_FAIL;
    }
    shaderHandles[i] = handle;
  }
  return S_OK;
}

HRESULT CManageD3D::ReleaseVertexShaders() {
  for (DWORD& handle : shaderHandles) {
    if (handle != kNoShader && device) device->DeleteVertexShader(handle);
    // Each handle is reset, so a second release deletes nothing twice.
    handle = kNoShader;
  }
  return S_OK;
}

HRESULT CManageD3D::SetVertexShader(int index) {
  // An out-of-range index returns E_INVALIDARG without touching the device.
  if (index < 0 || index >= kShaderCount) return E_INVALIDARG;
  return device->SetVertexShader(shaderHandles[index]);
}

HRESULT CManageD3D::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // Only the states the cache holds keep their low byte; the value goes whole.
  if (static_cast<DWORD>(state) < kStateCount) renderStates[state] = static_cast<BYTE>(value);
  // Always sent to the device, even if the value is unchanged.
  device->SetRenderState(state, value);
  return S_OK;
}

HRESULT CManageD3D::ChangeRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // The cache holds one byte, so a value above 255 never matches and is always sent, as is any
  // state beyond the cache.
  if (static_cast<DWORD>(state) < kStateCount && renderStates[state] == value) return S_OK;
  return SetRenderState(state, value);
}

HRESULT CManageD3D::RestoreRenderState(D3DRENDERSTATETYPE state) {
  // A state beyond the cache has nothing to restore.
  if (static_cast<DWORD>(state) >= kStateCount) return S_OK;
  device->SetRenderState(state, renderStates[state]);
  return S_OK;
}

HRESULT CManageD3D::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  // A flat table of kStateCount entries per stage: stage 1, type 3 sits at kStateCount + 3. Unlike
  // render states, the whole DWORD is kept.
  if (stage < kStageCount && static_cast<DWORD>(type) < kStateCount) stageStates[stage * kStateCount + type] = value;
  device->SetTextureStageState(stage, type, value);
  return S_OK;
}

HRESULT CManageD3D::ChangeTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage < kStageCount && static_cast<DWORD>(type) < kStateCount && stageStates[stage * kStateCount + type] == value)
    return S_OK;
  return SetTextureStageState(stage, type, value);
}

HRESULT CManageD3D::SetBlendMode(int mode) {
  blendMode = mode;
  // Always applied, even when the mode is unchanged.
  SetBlendStates(*this, mode);
  return S_OK;
}

HRESULT CManageD3D::ChangeBlendMode(int mode) {
  if (mode == blendMode) return S_OK;
  blendMode = mode;
  // A mode outside BLEND_NONE and the range from BLEND_DARKEN up to kBlendModeCount is recorded
  // but changes no state.
  if (mode == BLEND_NONE) {
    // Only blending is switched off; the blend factors are left as they were.
    ChangeRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  } else if (mode >= BLEND_DARKEN && mode < kBlendModeCount) {
    ChangeRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    ChangeRenderState(D3DRS_SRCBLEND, kBlendFactors[mode].source);
    ChangeRenderState(D3DRS_DESTBLEND, kBlendFactors[mode].destination);
  }
  return S_OK;
}

HRESULT CManageD3D::RestoreBlendMode() {
  // The device gets the three blend states as they were last cached.
  RestoreRenderState(D3DRS_ALPHABLENDENABLE);
  RestoreRenderState(D3DRS_SRCBLEND);
  RestoreRenderState(D3DRS_DESTBLEND);
  return S_OK;
}

HRESULT CManageD3D::SetLight(int type, const float diffuse[4], const float ambient[4], const D3DXVECTOR3* direction) {
  lightType = type;
  for (int i = 0; i < 4; ++i) {
    // A null diffuse or ambient array makes that light black, and a null direction keeps the
    // previous one.
    lightDiffuse[i] = diffuse ? diffuse[i] : 0.0f;
    lightAmbient[i] = ambient ? ambient[i] : 0.0f;
  }
  if (direction) {
    lightDirection = *direction;
    // Stored at unit length for the shaders' dp3 against c5.
    Vec3Normalize(&lightDirection);
  }
  return S_OK;
}

HRESULT CManageD3D::SetViewMatrix(const D3DXVECTOR3* eye, const D3DXVECTOR3* target, const D3DXVECTOR3* up) {
  // Left-handed look-at: z towards the target, x = up × z, y = z × x.
  D3DXVECTOR3 z(target->x - eye->x, target->y - eye->y, target->z - eye->z);
  Vec3Normalize(&z);
  D3DXVECTOR3 x(up->y * z.z - up->z * z.y, up->z * z.x - up->x * z.z, up->x * z.y - up->y * z.x);
  Vec3Normalize(&x);
  const D3DXVECTOR3 y(z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x);
  auto dot = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  // The axes go in as columns, with the translation in the last row, as row vectors are multiplied
  // on the left.
  viewMatrix = D3DXMATRIX(x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f, -dot(x, *eye), -dot(y, *eye),
                          -dot(z, *eye), 1.0f);
  return device->SetTransform(D3DTS_VIEW, &viewMatrix);
}

HRESULT CManageD3D::SetProjectionMatrix(float fovDegrees, float aspect, float zNear, float zFar) {
  std::memset(&projectionMatrix, 0, sizeof projectionMatrix);
  // Half the field of view in radians; h is its cotangent, so 90 degrees gives h = 1.
  const float a = fovDegrees * 0.01745329251994f * 0.5f;
  const float h = std::cos(a) / std::sin(a);
  const float q = zFar / (zFar - zNear);
  // The aspect is height over width, so 0.75 narrows x: h = 1 gives m00 = 0.75.
  projectionMatrix.m[0][0] = h * aspect;
  projectionMatrix.m[1][1] = h;
  // Depth maps near to 0 and far to 1: with near 1 and far 5000, q ≈ 1.0002 and m32 ≈ −1.0002.
  projectionMatrix.m[2][2] = q;
  // w takes the view-space z for the perspective divide.
  projectionMatrix.m[2][3] = 1.0f;
  projectionMatrix.m[3][2] = -zNear * q;
  return device->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
}

HRESULT CManageD3D::RestoreTransforms() {
  // The shaders made before are deleted first, so that a reset leaves none behind.
  ReleaseVertexShaders();
  HRESULT shaders = CreateVertexShaders();
  // The stored matrices are sent again whether or not the shaders were rebuilt.
  device->SetTransform(D3DTS_VIEW, &viewMatrix);
  device->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
  return FAILED(shaders) ? E_FAIL : S_OK;
}

// Both methods delegate to kept, which works through the texture manager.
HRESULT CManageD3D::AddKeepTexture(const char* name) { return kept.Add(textureManager, name); }

HRESULT CManageD3D::ClearKeepTextures() { return kept.Clear(textureManager); }

}  // namespace vq3
