/*
 * Implements the Direct3D environment. Create stores the device, builds the texture manager, sets
 * a default view and projection, reads the device caps and then builds the eleven declaration and
 * shader pairs, in that order. Each Set form writes its cache entry and then the device. The
 * Change forms compare with the cache first and skip an equal value. The Restore forms resend a
 * cached value without touching the cache. Drawing code picks a shader by index through
 * SetVertexShader, which binds the declaration of the same index as well.
 */
#include "virelquand4/engine/draw/manage_d3d.h"

#include <cstring>

#include "platform/d3dx/d3dx_shader.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_texture.h"

namespace vq4 {

namespace {

// Constant registers: c0-c3 world x view x projection, transposed (screen
// shaders: c0 the colour); c4 material colour; c5 light direction; c6 light
// diffuse; c7 light ambient; c8 x alpha and clamp limit, y z light wrap,
// w rim strength; c9 an extra colour or direction.
const char* const kShaderTexts[CManageD3D::kShaderCount] = {
    // 0: lit, wrapped light times the material colour.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_normal  v1\n"
    "m4x4 oPos,  v0,  c0\n"
    "dp3  r0.x,  v1,  -c5\n"
    "add  r0.x,  r0.x,  c8.y\n"
    "mul  r0.x,  r0.x,  c8.z\n"
    "mul  r1.xyz,  c6.xyz,  r0.x\n"
    "max  r1.xyz,  r1.xyz,  c7.xyz\n"
    "mov  r1.w,  c8.x\n"
    "mul  oD0,  r1,  c4\n",
    // 1: as 0, with a texture.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_normal  v1\n"
    "dcl_texcoord  v2\n"
    "m4x4 oPos,  v0,  c0\n"
    "dp3  r0.x,  v1,  -c5\n"
    "add  r0.x,  r0.x,  c8.y\n"
    "mul  r0.x,  r0.x,  c8.z\n"
    "mul  r1.xyz,  c6.xyz,  r0.x\n"
    "max  r1.xyz,  r1.xyz,  c7.xyz\n"
    "mov  r1.w,  c8.x\n"
    "mul  oD0,  r1,  c4\n"
    "mov  oT0.xy,  v2.xy\n",
    // 2: unlit, the material colour.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "m4x4 oPos,  v0,  c0\n"
    "mov  oD0.rgba,  c4.rgba\n",
    // 3: as 2, with a texture.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_texcoord  v1\n"
    "m4x4 oPos,  v0,  c0\n"
    "mov  oD0,  c4\n"
    "mov  oT0.xy,  v1.xy\n",
    // 4: a position already in clip space, coloured by c0.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "mov  oPos,  v0\n"
    "mov  oD0,  c0\n",
    // 5: as 4, with a texture.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_texcoord  v1\n"
    "mov  oPos,  v0\n"
    "mov  oD0,  c0\n"
    "mov  oT0.xy,  v1.xy\n",
    // 6: as 4, with two textures.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_texcoord0  v1\n"
    "dcl_texcoord1  v2\n"
    "mov  oPos,  v0\n"
    "mov  oD0,  c0\n"
    "mov  oT0.xy,  v1.xy\n"
    "mov  oT1.xy,  v2.xy\n",
    // 7: unwrapped light plus an extra colour, clamped; no material colour.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_normal  v1\n"
    "m4x4 oPos,  v0,  c0\n"
    "dp3  r0.x,  v1,  -c5\n"
    "mul  r1.xyz,  c6.xyz,  r0.x\n"
    "max  r1.xyz,  r1.xyz,  c7.xyz\n"
    "add  r1.xyz,  r1.xyz,  c9.xyz\n"
    "min  oD0.xyz,  r1.xyz,  c8.x\n"
    "mov  oD0.w,  c8.x\n",
    // 8: as 7, with a texture.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_normal  v1\n"
    "dcl_texcoord  v2\n"
    "m4x4 oPos,  v0,  c0\n"
    "dp3  r0.x,  v1,  -c5\n"
    "mul  r1.xyz,  c6.xyz,  r0.x\n"
    "max  r1.xyz,  r1.xyz,  c7.xyz\n"
    "add  r1.xyz,  r1.xyz,  c9.xyz\n"
    "min  oD0.xyz,  r1.xyz,  c8.x\n"
    "mov  oD0.w,  c8.x\n"
    "mov  oT0.xy,  v2.xy\n",
    // 9: as 0, the light raised to a rim term where the normal leaves c9.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_normal  v1\n"
    "m4x4 oPos,  v0,  c0\n"
    "dp3  r0.y,  v1,  c9\n"
    "mul  r0.y,  r0.y,  r0.y\n"
    "add  r0.y,  c8.x,  -r0.y\n"
    "mul  r0.y,  r0.y,  r0.y\n"
    "mul  r0.y,  r0.y,  r0.y\n"
    "mul  r0.y,  r0.y,  c8.w\n"
    "dp3  r0.x,  v1,  -c5\n"
    "add  r0.x,  r0.x,  c8.y\n"
    "mul  r0.x,  r0.x,  c8.z\n"
    "max  r0.x,  r0.x,  r0.y\n"
    "mul  r1.xyz,  c6.xyz,  r0.x\n"
    "max  r1.xyz,  r1.xyz,  c7.xyz\n"
    "mov  r1.w,  c8.x\n"
    "mul  oD0,  r1,  c4\n",
    // 10: as 1, with a second coordinate from the angle between normal and c9.
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_normal  v1\n"
    "dcl_texcoord  v2\n"
    "m4x4 oPos,  v0,  c0\n"
    "dp3  r0.x,  v1,  -c5\n"
    "add  r0.x,  r0.x,  c8.y\n"
    "mul  r0.x,  r0.x,  c8.z\n"
    "mul  r1.xyz,  c6.xyz,  r0.x\n"
    "max  r1.xyz,  r1.xyz,  c7.xyz\n"
    "mov  r1.w,  c8.x\n"
    "mul  oD0,  r1,  c4\n"
    "mov  oT0.xy,  v2.xy\n"
    "dp3  r0.y,  v1,  c9\n"
    "mul  r0.y,  r0.y,  r0.y\n"
    "add  r0.y,  c8.x,  -r0.y\n"
    "mul  r2.x,  r0.y,  c8.z\n"
    "mov  r2.y,  c8.w\n"
    "mov  oT1.xy,  r2.xy\n",
};

// Short names for the declaration type and usage bytes used in the element tables below.
constexpr BYTE kFloat2 = D3DDECLTYPE_FLOAT2;
constexpr BYTE kFloat3 = D3DDECLTYPE_FLOAT3;
constexpr BYTE kPos = D3DDECLUSAGE_POSITION;
constexpr BYTE kNormal = D3DDECLUSAGE_NORMAL;
constexpr BYTE kTex = D3DDECLUSAGE_TEXCOORD;

// Each element offset is the byte size of the elements before it: a float3 takes 12 bytes, so in
// the position, normal and texture layout the coordinates start at 12 + 12 = 24.
const D3DVERTEXELEMENT9 kPositionNormal[] = {
    {0, 0, kFloat3, D3DDECLMETHOD_DEFAULT, kPos, 0}, {0, 12, kFloat3, D3DDECLMETHOD_DEFAULT, kNormal, 0}, D3DDECL_END()};
const D3DVERTEXELEMENT9 kPositionNormalTex[] = {{0, 0, kFloat3, D3DDECLMETHOD_DEFAULT, kPos, 0},
                                                {0, 12, kFloat3, D3DDECLMETHOD_DEFAULT, kNormal, 0},
                                                {0, 24, kFloat2, D3DDECLMETHOD_DEFAULT, kTex, 0},
                                                D3DDECL_END()};
// Position only; shared by the unlit shader 2 and the clip-space shader 4.
const D3DVERTEXELEMENT9 kPosition[] = {{0, 0, kFloat3, D3DDECLMETHOD_DEFAULT, kPos, 0}, D3DDECL_END()};
const D3DVERTEXELEMENT9 kPositionTex[] = {
    {0, 0, kFloat3, D3DDECLMETHOD_DEFAULT, kPos, 0}, {0, 12, kFloat2, D3DDECLMETHOD_DEFAULT, kTex, 0}, D3DDECL_END()};
// The second coordinate set starts at 12 + 8 = 20 and uses usage index 1, matching dcl_texcoord1
// in shader 6.
const D3DVERTEXELEMENT9 kPositionTex2[] = {{0, 0, kFloat3, D3DDECLMETHOD_DEFAULT, kPos, 0},
                                           {0, 12, kFloat2, D3DDECLMETHOD_DEFAULT, kTex, 0},
                                           {0, 20, kFloat2, D3DDECLMETHOD_DEFAULT, kTex, 1},
                                           D3DDECL_END()};

// Indexed like kShaderTexts: entry i must declare exactly the inputs shader i reads, so a shader
// added to one table needs its layout at the same index here.
const D3DVERTEXELEMENT9* const kDeclarations[CManageD3D::kShaderCount] = {
    kPositionNormal, kPositionNormalTex, kPosition,       kPositionTex, kPosition,          kPositionTex,
    kPositionTex2,   kPositionNormal,    kPositionNormalTex, kPositionNormal, kPositionNormalTex};

// Cache dimensions; they must match the sizes of stageStates (8 x 64) and samplerStates (16 x 16)
// in the class.
constexpr int kStages = 8, kStageTypes = 64, kSamplers = 16, kSamplerTypes = 16;

}  // namespace

// Any index outside 0 to kShaderCount - 1 gives null.
const char* CManageD3D::ShaderText(int index) {
  return index >= 0 && index < kShaderCount ? kShaderTexts[index] : nullptr;
}

// All members take their initial values in the class, so nothing is set here.
CManageD3D::CManageD3D() {}

// The texture manager is deleted before the shaders are released; the device itself is only stored
// by Create and is not released here.
CManageD3D::~CManageD3D() {
  delete textureManager;
  textureManager = nullptr;
  ReleaseVertexShaders();
}

HRESULT CManageD3D::Create(IDirect3DDevice9* dev, int colourDepth, DWORD colourKey, DWORD transparent, float w,
                           float h) {
  device = dev;
  textureManager = new CManageTexture();
  // On failure the manager stays allocated and is freed by the destructor; the screen size also
  // keeps its 640 x 480 default.
  if (FAILED(textureManager->Create(device, colourDepth, colourKey, transparent))) {
    WriteLog(0, 1, "Direct3D 環境管理クラス：クラス生成：テクスチャ管理クラスの生成に失敗しました。\n");
    return E_FAIL;
  }

  // Default camera: three units in front of the origin on the negative z axis, looking at it with
  // y up.
  D3DXVECTOR3 eye(0.0f, 0.0f, -3.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  // Both setters also keep their matrix in the members, which RestoreTransforms later resends.
  if (FAILED(SetViewMatrix(&eye, &target, &up))) return E_FAIL;
  // A 45 degree field of view at 4 / 3, with depth from 1 to 5000.
  if (FAILED(SetProjectionMatrix(45.0f, 4.0f / 3.0f, 1.0f, 5000.0f))) return E_FAIL;

  D3DCAPS9 caps{};
  device->GetDeviceCaps(&caps);
  // Kept for callers through GetVertexShaderVersion; Create does not test it before assembling.
  vertexShaderVersion = caps.VertexShaderVersion;

  if (FAILED(CreateVertexShaders())) {
    WriteLog(0, 1, "Direct3D 環境管理クラス：クラス生成：頂点シェーダの生成に失敗しました。\n");
    return E_FAIL;
  }
  screenWidth = w;
  screenHeight = h;
  return S_OK;
}

// Builds the declaration, then assembles and creates the shader, for each index in turn. A failure
// returns at once and leaves the earlier slots filled; ReleaseVertexShaders frees whatever is
// non-null.
HRESULT CManageD3D::CreateVertexShaders() {
  for (int i = 0; i < kShaderCount; ++i) {
    if (FAILED(device->CreateVertexDeclaration(kDeclarations[i], &declarations[i]))) {
      declarations[i] = nullptr;
      WriteLog(0, 1, "Direct3D 環境管理クラス：頂点シェーダ生成：頂点シェーダ情報の作成に失敗しました。\n");
      return E_FAIL;
    }
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const char* text = kShaderTexts[i];
    // The text is assembled with its exact length, no defines, no include handler and flags 0.
    HRESULT hr = D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, &code, &errors);
    // A missing code buffer counts as failure even when the call reports success, since the next
    // step reads from it.
    if (FAILED(hr) || !code) {
      if (errors) errors->Release();
      if (code) code->Release();
      WriteLog(0, 1, "Direct3D 環境管理クラス：頂点シェーダ生成：頂点シェーダフォーマットの解読に失敗しました。\n");
      return E_FAIL;
    }
    // The assembled buffer holds the shader's DWORD tokens, which the device takes directly.
    if (FAILED(device->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &shaders[i]))) {
      shaders[i] = nullptr;
      WriteLog(0, 1, "Direct3D 環境管理クラス：頂点シェーダ生成：頂点シェーダ命令の作成に失敗しました。\n");
      code->Release();
      if (errors) errors->Release();
      return E_FAIL;
    }
    code->Release();
    if (errors) errors->Release();
  }
  return S_OK;
}

// Each slot is nulled after release, so a second call releases nothing and CreateVertexShaders can
// fill the slots again.
HRESULT CManageD3D::ReleaseVertexShaders() {
  for (int i = 0; i < kShaderCount; ++i) {
    if (shaders[i]) shaders[i]->Release();
    shaders[i] = nullptr;
    if (declarations[i]) declarations[i]->Release();
    declarations[i] = nullptr;
  }
  return S_OK;
}

// Declaration and shader are always bound together, so the vertex layout matches the shader's
// inputs. A bad index leaves the device untouched.
HRESULT CManageD3D::SetVertexShader(int index) {
  if (index < 0 || index >= kShaderCount) return E_INVALIDARG;
  device->SetVertexDeclaration(declarations[index]);
  device->SetVertexShader(shaders[index]);
  return S_OK;
}

HRESULT CManageD3D::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // Only states 0 to 255 have a cache byte; others go straight to the device.
  if (static_cast<DWORD>(state) < 256) renderStates[state] = static_cast<BYTE>(value);
  device->SetRenderState(state, value);
  return S_OK;
}

// Example: two calls with the same state and value send only the first. The cache keeps one byte,
// so a value above 255 never equals it and is always sent.
HRESULT CManageD3D::ChangeRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (static_cast<DWORD>(state) < 256 && renderStates[state] == value) return S_OK;
  return SetRenderState(state, value);
}

// Sends the cached value back without changing the cache; states from 256 up have no entry and are
// skipped.
HRESULT CManageD3D::RestoreRenderState(D3DRENDERSTATETYPE state) {
  if (static_cast<DWORD>(state) >= 256) return S_OK;
  device->SetRenderState(state, renderStates[state]);
  return S_OK;
}

// The stage wraps at 256, so stage 257 is treated as stage 1. highestStage records the highest
// cached stage for RestoreTextureStageState.
HRESULT CManageD3D::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  stage %= 256;
  // The cache holds 8 stages of 64 types; anything beyond is sent, not kept.
  if (stage < kStages && static_cast<DWORD>(type) < kStageTypes) {
    // Row-major by stage: stage 1, type 5 lands in entry 1 * 64 + 5 = 69.
    stageStates[stage * kStageTypes + type] = value;
    if (stage > highestStage) highestStage = stage;
  }
  device->SetTextureStageState(stage, type, value);
  return S_OK;
}

// The comparison uses the wrapped stage, while the original stage is passed on and wrapped again
// by SetTextureStageState.
HRESULT CManageD3D::ChangeTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  DWORD s = stage % 256;
  if (s < kStages && static_cast<DWORD>(type) < kStageTypes && stageStates[s * kStageTypes + type] == value)
    return S_OK;
  return SetTextureStageState(stage, type, value);
}

HRESULT CManageD3D::RestoreTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
  // A stage never cached returns 1 (S_FALSE) without a device call; a type past the cache reports
  // S_OK and sends nothing.
  if (stage > highestStage) return 1;
  if (static_cast<DWORD>(type) >= kStageTypes) return S_OK;
  device->SetTextureStageState(stage, type, stageStates[stage * kStageTypes + type]);
  return S_OK;
}

// Unlike stages, samplers are not wrapped: samplers from 16 up, or types from 16 up, reach the
// device but are not cached.
HRESULT CManageD3D::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  if (sampler < kSamplers && static_cast<DWORD>(type) < kSamplerTypes) {
    samplerStates[sampler * kSamplerTypes + type] = value;
    if (sampler > highestSampler) highestSampler = sampler;
  }
  device->SetSamplerState(sampler, type, value);
  return S_OK;
}

HRESULT CManageD3D::RestoreSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) {
  // Same rules as RestoreTextureStageState: 1 for a sampler above the highest cached one, S_OK and
  // nothing sent for an uncached type.
  if (sampler > highestSampler) return 1;
  if (static_cast<DWORD>(type) >= kSamplerTypes) return S_OK;
  device->SetSamplerState(sampler, type, samplerStates[sampler * kSamplerTypes + type]);
  return S_OK;
}

HRESULT CManageD3D::SetBlendMode(int mode) {
  // The number is stored before the states are sent, so ChangeBlendMode and RestoreBlendMode
  // compare with and reuse it.
  blendMode = mode;
  SetBlendStates(*this, mode);
  return S_OK;
}

HRESULT CManageD3D::ChangeBlendMode(int mode) {
  // The same mode number sends nothing, whatever the device currently holds.
  if (mode == blendMode) return S_OK;
  return SetBlendMode(mode);
}

HRESULT CManageD3D::RestoreBlendMode() {
  // After a device reset the device holds its defaults while the cache still
  // holds the old values, so modes 4 and 5 (set through the change operation)
  // would send nothing: their states are sent in full here.
  if (blendMode == 4 || blendMode == 5) {
    // SetRenderState rather than ChangeRenderState, so each state reaches the device even when the
    // cache already matches. Mode 4 multiplies by the destination colour, mode 5 by its inverse,
    // and both keep the source alpha as destination factor.
    SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetRenderState(D3DRS_SRCBLEND, blendMode == 4 ? D3DBLEND_DESTCOLOR : D3DBLEND_INVDESTCOLOR);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCALPHA);
    return S_OK;
  }
  // Every other mode is rebuilt through SetBlendMode with the stored number.
  return FAILED(SetBlendMode(blendMode)) ? E_FAIL : S_OK;
}

HRESULT CManageD3D::SetLight(int type, const float diffuse[4], const float ambient[4],
                             const D3DXVECTOR3* direction) {
  // A null diffuse or ambient array gives black; a null direction keeps the previous direction.
  lightType = type;
  for (int i = 0; i < 4; ++i) {
    lightDiffuse[i] = diffuse ? diffuse[i] : 0.0f;
    lightAmbient[i] = ambient ? ambient[i] : 0.0f;
  }
  // Normalised so the shaders' dot product with the normal stays a cosine: (0, 0, 2) is stored as
  // (0, 0, 1).
  if (direction) D3DXVec3Normalize(&lightDirection, direction);
  return S_OK;
}

HRESULT CManageD3D::SetViewMatrix(const D3DXVECTOR3* eye, const D3DXVECTOR3* target, const D3DXVECTOR3* up) {
  // Left-handed look-at, cached before it is sent; the device's result is returned.
  D3DXMatrixLookAtLH(&viewMatrix, eye, target, up);
  return device->SetTransform(D3DTS_VIEW, &viewMatrix);
}

HRESULT CManageD3D::SetProjectionMatrix(float fovDegrees, float aspect, float zNear, float zFar) {
  // Degrees times pi / 180: 45 degrees becomes about 0.785 radians.
  D3DXMatrixPerspectiveFovLH(&projectionMatrix, fovDegrees * 0.017453292f, aspect, zNear, zFar);
  return device->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
}

HRESULT CManageD3D::RestoreTransforms() {
  // Only the cached matrices are resent; nothing is recomputed.
  device->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
  device->SetTransform(D3DTS_VIEW, &viewMatrix);
  return S_OK;
}

// The kept list counts its references through the texture manager, so this must come after Create.
HRESULT CManageD3D::AddKeepTexture(const char* name) { return kept.Add(textureManager, name); }

// Gives back every kept texture through the same manager.
HRESULT CManageD3D::ClearKeepTextures() { return kept.Clear(textureManager); }

}  // namespace vq4
