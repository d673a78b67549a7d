/*
 * Builds and draws one quad from a vertex buffer, with the geometry work done in helpers of the
 * class. Create resets the shape, then computes the matrix, corners and vertices once; after that,
 * the setters only mark state stale. Update recomputes the corners, then packs and uploads the
 * vertices, then rebuilds the matrix. Render sets the blend mode, texture, shader constants and
 * stream before drawing a fan of two triangles.
 */
#include "virelquand4/engine/draw/d3d_square.h"

#include <cmath>
#include <cstring>

#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"
#include "virelquand4/engine/base/vector_helpers.h"

namespace vq4 {

// textureIndex stays 0 until Create asks the manager for a texture, and ReleaseTextures skips 0.
CD3DSquare::CD3DSquare() : textureIndex(0), vertexBuffer(nullptr) {}

CD3DSquare::~CD3DSquare() {
  // The texture goes back to the manager before the buffer is released.
  ReleaseTextures();
  if (vertexBuffer) vertexBuffer->Release();
}

HRESULT CD3DSquare::Create(CManageD3D* env, int type, const float* size, const float* pos, const float* rot,
                           const float* colour, int blend, const char* textureName, int billboardFlag) {
  static const float kDefaultSize[2] = {1.0f, 1.0f};
  static const float kZero[3] = {0.0f, 0.0f, 0.0f};
  environment = env;
  device = env->GetDevice();
  vertexType = type;
  halfScreenWidth = env->GetScreenWidth() * 0.5f;
  halfScreenHeight = env->GetScreenHeight() * 0.5f;

  // A null size, position or rotation falls back to a 1 by 1 quad at the origin with no rotation.
  SetSize(size ? size : kDefaultSize);
  SetPosition(pos ? pos : kZero);
  SetRotation(rot ? rot : kZero);
  visible = 1;
  blendMode = blend;
  SetBillboard(billboardFlag);

  // A type beyond the table gets no buffer; its Render fails.
  const bool known = type >= 0 && type < kVertexTypeCount;
  if (known) {
    const VertexLayoutInfo& layout = kVertexLayouts[type];
    if (FAILED(device->CreateVertexBuffer(4 * layout.size, D3DUSAGE_WRITEONLY, layout.fvf, D3DPOOL_MANAGED,
                                          &vertexBuffer, nullptr))) {
      // On failure Create stops before the shape is reset, and Render later fails on the null
      // buffer.
      vertexBuffer = nullptr;
      LogWithLayout("平面オブジェクトクラス：クラス生成：頂点バッファ（%s）の生成に失敗しました。\n");
      return E_FAIL;
    }
    MakeVertexCopy();
  }

  // The corners are reset for this type, the matrix is placed before the corners are computed, and
  // the vertices are uploaded once at the end.
  shape.ResetCorners(type);
  UpdateMatrix();
  ComputeCorners();
  SetDiffuse(colour);

  // Only textured types given a name ask the manager; a failure returns before the vertices are
  // first uploaded.
  if (IsTexturedVertexType(type) && textureName) {
    if (FAILED(env->GetTextureManager()->GetTexture(&textureIndex, textureName))) {
      WriteLog(0, 1, "平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n");
      return E_FAIL;
    }
  }
  WriteVertices();
  return S_OK;
}

void CD3DSquare::SetPosition(const float* pos) {
  position = D3DXVECTOR3(pos[0], pos[1], pos[2]);
  PositionChanged();
}

void CD3DSquare::SetRotation(const float* rot) {
  rotation = D3DXVECTOR3(rot[0], rot[1], rot[2]);
  RotationChanged();
}

void CD3DSquare::ReleaseTextures() {
  // Both 0 and -2 hold nothing to release; afterwards -2 also makes Render skip SetTexture.
  if (textureIndex != 0 && textureIndex != -2 && environment) {
    environment->GetTextureManager()->ReleaseTexture(textureIndex);
  }
  textureIndex = -2;
}

void CD3DSquare::ComputeCorners() {
  PlaceCorners(position);
}

HRESULT CD3DSquare::WriteVertices() {
  const UINT bytes = PackVertices();
  // A zero byte count skips the lock and reports success.
  if (bytes == 0) return S_OK;
  void* locked = nullptr;
  // On lock failure verticesStale stays set, so the next Update retries the upload.
  if (!vertexBuffer || FAILED(vertexBuffer->Lock(0, 0, &locked, 0)) || !locked) {
    LogWithLayout("平面オブジェクトクラス：頂点バッファへの受け渡し：頂点バッファ（%s）のロックに失敗しました。\n");
    return E_FAIL;
  }
  std::memcpy(locked, vertexCopy, bytes);
  vertexBuffer->Unlock();
  verticesStale = 0;
  return S_OK;
}

void CD3DSquare::UpdateMatrix() {
  if (IsScreenType()) return;
  // Billboards pass the view matrix and other quads pass a null pointer; the position and rotation
  // go along in both cases.
  PlaceMatrix(billboard ? &environment->GetViewMatrix() : nullptr, position, rotation, MakeRotationMatrix4);
}

HRESULT CD3DSquare::Update() {
  if (cornersStale) ComputeCorners();
  if (verticesStale) WriteVertices();
  // Billboards rebuild the matrix on every call, following the current view.
  if (matrixStale || billboard) UpdateMatrix();
  return S_OK;
}

HRESULT CD3DSquare::Render() {
  if (!visible) return S_OK;
  if (FAILED(environment->ChangeBlendMode(blendMode))) return E_FAIL;
  if (textureIndex != -2 && FAILED(environment->GetTextureManager()->SetTexture(textureIndex, 0))) return E_FAIL;
  if (vertexType < 0 || vertexType >= kVertexTypeCount || !vertexBuffer) {
    WriteLog(1, 1, "平面オブジェクトクラス：レンダリング：頂点の種類が不正です。\n");
    return E_FAIL;
  }

  // Types 0 to 3 take the world, view and projection product in c0 to c3 and the colour in c4; the
  // other types get only the colour, in c0.
  if (vertexType <= 3) {
    D3DXMATRIX worldView, wvp, transposed;
    D3DXMatrixMultiply(&worldView, &world, &environment->GetViewMatrix());
    D3DXMatrixMultiply(&wvp, &worldView, &environment->GetProjectionMatrix());
    // Transposed so that each register holds one column of the matrix for the shader's dot
    // products.
    D3DXMatrixTranspose(&transposed, &wvp);
    device->SetVertexShaderConstantF(0, &transposed._11, 4);
    device->SetVertexShaderConstantF(4, diffuse, 1);
    if (vertexType <= 1) {
      // The light direction in the quad's own space.
      D3DXMATRIX inverse;
      D3DXMatrixIdentity(&inverse);
      D3DXMatrixInverse(&inverse, nullptr, &world);
      D3DXVECTOR3 direction = environment->GetLightDirection();
      D3DXVECTOR3 local;
      // TransformNormal ignores translation, so only the inverse rotation turns the light.
      D3DXVec3TransformNormal(&local, &direction, &inverse);
      const float light[4] = {local.x, local.y, local.z, 0.0f};
      const float constants[4] = {1.0f, 0.5f, 0.2f, 0.0f};
      device->SetVertexShaderConstantF(5, light, 1);
      device->SetVertexShaderConstantF(6, environment->GetLightDiffuse(), 1);
      device->SetVertexShaderConstantF(7, environment->GetLightAmbient(), 1);
      // Registers c5 to c8 hold the local light direction with w 0, the light's diffuse and
      // ambient colours, and a fixed constant vector.
      device->SetVertexShaderConstantF(8, constants, 1);
    }
  } else {
    device->SetVertexShaderConstantF(0, diffuse, 1);
  }

  device->SetStreamSource(0, vertexBuffer, 0, kVertexLayouts[vertexType].size);
  environment->SetVertexShader(vertexType);
  // Four vertices drawn as a fan of two triangles.
  return device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

}  // namespace vq4
