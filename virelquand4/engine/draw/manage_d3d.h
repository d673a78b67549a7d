#pragma once
// The Direct3D environment: the one way the drawing code reaches the device.
// It caches render, texture-stage and sampler states (so unchanged states are
// not sent again and all can be sent again after a device reset), turns blend
// mode numbers into blend states, owns the eleven vertex shaders and the
// texture manager, keeps the light and the view and projection matrices, and
// carries the logical screen size of the 2D layout.
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"
#include "common/core/kept_textures.h"
#include "common/core/vertex_types.h"

namespace vq4 {

class CManageTexture;

class CManageD3D {
 public:
  static constexpr int kShaderCount = 11;
  static constexpr int kMaxKeepTextures = vq::KeptTextures<CManageTexture>::kMax;

  CManageD3D();
  ~CManageD3D();
  CManageD3D(const CManageD3D&) = delete;
  CManageD3D& operator=(const CManageD3D&) = delete;

  HRESULT Create(IDirect3DDevice9* device, int colourDepth, DWORD colourKey, DWORD transparent, float screenWidth,
                 float screenHeight);
  HRESULT CreateVertexShaders();
  HRESULT ReleaseVertexShaders();
  HRESULT SetVertexShader(int index);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT ChangeRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT RestoreRenderState(D3DRENDERSTATETYPE state);
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  HRESULT ChangeTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  HRESULT RestoreTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type);
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
  HRESULT RestoreSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type);

  HRESULT SetBlendMode(int mode);
  HRESULT ChangeBlendMode(int mode);
  HRESULT RestoreBlendMode();

  // Stores the light for the lit shaders (c5 to c7); nothing goes to the device.
  HRESULT SetLight(int type, const float diffuse[4], const float ambient[4], const D3DXVECTOR3* direction);
  HRESULT SetViewMatrix(const D3DXVECTOR3* eye, const D3DXVECTOR3* target, const D3DXVECTOR3* up);
  HRESULT SetProjectionMatrix(float fovDegrees, float aspect, float zNear, float zFar);
  HRESULT RestoreTransforms();

  // Textures held for the whole run: 0, 1 when the list is full, or E_FAIL.
  HRESULT AddKeepTexture(const char* name);
  HRESULT ClearKeepTextures();

  IDirect3DDevice9* GetDevice() const { return device; }
  CManageTexture* GetTextureManager() const { return textureManager; }
  DWORD GetVertexShaderVersion() const { return vertexShaderVersion; }
  int GetBlendMode() const { return blendMode; }
  const D3DXMATRIX& GetViewMatrix() const { return viewMatrix; }
  const D3DXMATRIX& GetProjectionMatrix() const { return projectionMatrix; }
  int GetLightType() const { return lightType; }
  const D3DXVECTOR3& GetLightDirection() const { return lightDirection; }
  const float* GetLightDiffuse() const { return lightDiffuse; }
  const float* GetLightAmbient() const { return lightAmbient; }
  int GetKeepTextureCount() const { return kept.count; }
  int GetKeepTexture(int slot) const { return kept.numbers[slot]; }

  // The logical screen of the 2D layout (640 x 480 until set).
  float GetScreenWidth() const { return screenWidth; }
  float GetScreenHeight() const { return screenHeight; }
  void SetScreenSize(float w, float h) {
    screenWidth = w;
    screenHeight = h;
  }

  // The assembly text of shader `index` (0 to 10).
  static const char* ShaderText(int index);

 private:
  IDirect3DDevice9* device = nullptr;
  CManageTexture* textureManager = nullptr;
  DWORD vertexShaderVersion = 0;
  IDirect3DVertexDeclaration9* declarations[kShaderCount] = {};
  IDirect3DVertexShader9* shaders[kShaderCount] = {};
  int blendMode = 0;
  BYTE renderStates[256] = {};
  DWORD stageStates[8 * 64] = {};
  DWORD highestStage = 0;
  DWORD samplerStates[16 * 16] = {};
  DWORD highestSampler = 0;
  D3DXMATRIX projectionMatrix{};
  D3DXMATRIX viewMatrix{};
  int lightType = 0;
  D3DXVECTOR3 lightDirection{0, 0, 0};
  float lightDiffuse[4] = {};
  float lightAmbient[4] = {};
  vq::KeptTextures<CManageTexture> kept;
  float screenWidth = 640.0f;
  float screenHeight = 480.0f;
};

}  // namespace vq4
