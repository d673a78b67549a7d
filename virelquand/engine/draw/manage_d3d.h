#pragma once
// The Direct3D environment of this edition ("Direct3D 環境管理クラス"): the one
// way the drawing code reaches the Direct3D 8 device. It caches render states
// (the low byte of each) and texture-stage states, turns blend mode numbers
// into blend states, owns the texture manager and the nine vertex shaders of
// the vertex types, keeps the light and the view and projection matrices (made
// with its own arithmetic), and carries the logical screen size.
#include "common/core/kept_textures.h"
#include "common/core/vertex_types.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3dx/d3dx_math.h"

namespace vq3 {

class CManageTexture;

// The two shaders that add an emissive colour (c9) to the plain light.
constexpr int kShaderEmissiveV = 7;    // vertex type 0
constexpr int kShaderEmissiveV_T = 8;  // vertex type 1

class CManageD3D {
 public:
  static constexpr int kShaderCount = 9;
  static constexpr int kStateCount = 250;  // render states and texture-stage types cached
  static constexpr int kStageCount = 8;
  static constexpr int kMaxKeepTextures = vq::KeptTextures<CManageTexture>::kMax;
  static constexpr DWORD kNoShader = 0xFFFFFFFF;

  CManageD3D();
  ~CManageD3D();
  CManageD3D(const CManageD3D&) = delete;
  CManageD3D& operator=(const CManageD3D&) = delete;

  HRESULT Create(IDirect3DDevice8* device, int colourDepth, DWORD colourKey, DWORD transparent, float screenWidth,
                 float screenHeight);
  HRESULT CreateVertexShaders();
  HRESULT ReleaseVertexShaders();
  // Sets the shader of index 0 to 8 (its handle carries its declaration).
  HRESULT SetVertexShader(int index);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT ChangeRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT RestoreRenderState(D3DRENDERSTATETYPE state);
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  HRESULT ChangeTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);

  HRESULT SetBlendMode(int mode);
  HRESULT ChangeBlendMode(int mode);
  HRESULT RestoreBlendMode();

  // Stores the light for the lit shaders (c5 to c7); nothing goes to the device.
  HRESULT SetLight(int type, const float diffuse[4], const float ambient[4], const D3DXVECTOR3* direction);
  HRESULT SetViewMatrix(const D3DXVECTOR3* eye, const D3DXVECTOR3* target, const D3DXVECTOR3* up);
  // aspect multiplies the x scale: this edition passes height / width.
  HRESULT SetProjectionMatrix(float fovDegrees, float aspect, float zNear, float zFar);
  // Makes the shaders again and sets the stored view and projection (after a reset).
  HRESULT RestoreTransforms();

  // Textures held for the whole run: 0, 1 when the list is full, or E_FAIL.
  HRESULT AddKeepTexture(const char* name);
  HRESULT ClearKeepTextures();

  IDirect3DDevice8* GetDevice() const { return device; }
  CManageTexture* GetTextureManager() const { return textureManager; }
  DWORD GetVertexShaderVersion() const { return vertexShaderVersion; }
  DWORD GetVertexShaderHandle(int index) const { return shaderHandles[index]; }
  int GetBlendMode() const { return blendMode; }
  // The byte the render-state cache holds for a state.
  BYTE GetCachedRenderState(D3DRENDERSTATETYPE state) const { return renderStates[state]; }
  DWORD GetCachedStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const {
    return stageStates[stage * kStateCount + type];
  }
  const D3DXMATRIX& GetViewMatrix() const { return viewMatrix; }
  const D3DXMATRIX& GetProjectionMatrix() const { return projectionMatrix; }
  int GetLightType() const { return lightType; }
  const D3DXVECTOR3& GetLightDirection() const { return lightDirection; }
  const float* GetLightDiffuse() const { return lightDiffuse; }
  const float* GetLightAmbient() const { return lightAmbient; }
  int GetKeepTextureCount() const { return kept.count; }
  int GetKeepTexture(int slot) const { return kept.numbers[slot]; }

  // The logical screen of the plane objects (640 x 480 until Create).
  float GetScreenWidth() const { return screenWidth; }
  float GetScreenHeight() const { return screenHeight; }
  void SetScreenSize(float w, float h) {
    screenWidth = w;
    screenHeight = h;
  }

  // The assembly text and the declaration of shader `index` (0 to 8).
  static const char* ShaderText(int index);
  static const DWORD* ShaderDeclaration(int index);

 private:
  IDirect3DDevice8* device = nullptr;
  CManageTexture* textureManager = nullptr;
  DWORD vertexShaderVersion = 0;
  int blendMode = 0;
  BYTE renderStates[kStateCount] = {};
  DWORD stageStates[kStageCount * kStateCount] = {};
  D3DXMATRIX projectionMatrix{};
  D3DXMATRIX viewMatrix{};
  int lightType = 0;
  D3DXVECTOR3 lightDirection{0, 0, 0};
  float lightDiffuse[4] = {};
  float lightAmbient[4] = {};
  DWORD shaderHandles[kShaderCount] = {kNoShader, kNoShader, kNoShader, kNoShader, kNoShader,
                                       kNoShader, kNoShader, kNoShader, kNoShader};
  vq::KeptTextures<CManageTexture> kept;
  float screenWidth = 640.0f;
  float screenHeight = 480.0f;
};

}  // namespace vq3
