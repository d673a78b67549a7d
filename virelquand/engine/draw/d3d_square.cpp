/*
 * Draws one quad through Direct3D 8 on top of the geometry state shared from vq::SquareState.
 * Create fills that state and makes a managed four-vertex buffer sized by the vertex type's
 * layout. It then optionally loads a texture and uploads the vertices once. Render brings the
 * stale parts up to date in order: corners, then the vertex upload, then the world matrix. It then
 * sets shader constants and draws a two-triangle fan. The vertex type indexes both the layout
 * table and the environment's vertex shaders.
 */
#include "virelquand/engine/draw/d3d_square.h"

#include <cstring>

#include "common/core/log.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/engine/draw/shader_constants.h"

namespace vq3 {

CD3DSquare::CD3DSquare()
    : environment(nullptr),
      visible(0),
      position(0.0f, 0.0f, 0.0f),
      rotation(0.0f, 0.0f, 0.0f),
      textureIndex(0),
      blendMode(0),
      vertexBuffer(nullptr) {}

CD3DSquare::~CD3DSquare() {
  // The texture is given back only if one was obtained; index 0 stands for none.
  if (textureIndex != 0 && environment) environment->GetTextureManager()->ReleaseTexture(textureIndex);
  if (vertexBuffer) vertexBuffer->Release();
}

HRESULT CD3DSquare::Create(CManageD3D* env, int type, const float* size, const float* pos, const float* rot,
                           const float* colour, int blend, const char* textureName, int billboardFlag) {
  static const float kDefaultSize[2] = {1.0f, 1.0f};
  static const float kZero[3] = {0.0f, 0.0f, 0.0f};
  environment = env;
  vertexType = type;
  halfScreenWidth = env->GetScreenWidth() * 0.5f;
  halfScreenHeight = env->GetScreenHeight() * 0.5f;

  SetSize(size ? size : kDefaultSize);
  SetPosition(pos ? pos : kZero);
  SetRotation(rot ? rot : kZero);
  visible = 1;
  SetBlendMode(blend);
  SetBillboard(billboardFlag);

  // A type beyond the table gets no buffer; its Render fails.
  if (type >= 0 && type < kVertexTypeCount) {
    const VertexLayoutInfo& layout = kVertexLayouts[type];
    // Four vertices of the type's layout size, in the managed pool so the buffer survives a device
    // reset.
    if (FAILED(env->GetDevice()->CreateVertexBuffer(4 * layout.size, 0, layout.fvf, D3DPOOL_MANAGED, &vertexBuffer))) {
      vertexBuffer = nullptr;
      LogWithLayout("平面オブジェクトクラス：クラス生成：頂点バッファ（%s）の生成に失敗しました。\n");
      return E_FAIL;
    }
    MakeVertexCopy();
  }

  // The corners are reset for the type, then the matrix and the placed corners are built and the
  // colour is set. The single upload at the end therefore packs finished geometry.
  shape.ResetCorners(type);
  UpdateMatrix();
  ComputeCorners();
  SetDiffuse(colour);

  // Untextured types ignore the name. A failed texture load returns after the buffer already
  // exists, and the destructor releases it.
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

void CD3DSquare::ComputeCorners() {
  PlaceCorners(position);
}

HRESULT CD3DSquare::WriteVertices() {
  const UINT bytes = PackVertices();
  // When nothing is packed there is nothing to upload, and the stale flag is left as it was.
  if (bytes == 0) return S_OK;
  // A lock that keeps failing is given up after a few tries, not waited for.
  BYTE* locked = nullptr;
  for (int attempt = 0; attempt < kLockTries && !locked; ++attempt) {
    // Offset 0 and size 0 lock the whole buffer.
    if (FAILED(vertexBuffer->Lock(0, 0, &locked, 0))) locked = nullptr;
  }
  if (!locked) {
    LogWithLayout("平面オブジェクトクラス：頂点バッファへの受け渡し：頂点バッファ（%s）のロックに失敗しました。\n");
    return E_FAIL;
  }
  std::memcpy(locked, vertexCopy, bytes);
  vertexBuffer->Unlock();
  // Cleared only after a full upload, so after a failed lock Render tries the upload again on the
  // next draw.
  verticesStale = 0;
  return S_OK;
}

void CD3DSquare::UpdateMatrix() {
  // Screen types are drawn untransformed and need no world matrix.
  if (IsScreenType()) return;
  // A billboard is turned by the current view matrix; other quads get null and are placed by
  // position and rotation alone.
  PlaceMatrix(billboard ? &environment->GetViewMatrix() : nullptr, position, rotation, MakeRotationMatrix4);
}

HRESULT CD3DSquare::Render() {
  if (!visible) return S_OK;
  // Corners come first because the packed vertices are built from them.
  if (cornersStale) ComputeCorners();
  if (verticesStale) WriteVertices();  // a failed upload is logged, not passed on
  // A billboard is rebuilt on every draw because the view may have changed since the last one.
  if (matrixStale || billboard) UpdateMatrix();
  if (vertexType < 0 || vertexType >= kVertexTypeCount || !vertexBuffer) {
    WriteLog(1, 1, "平面オブジェクトクラス：レンダリング：頂点の種類が不正です。\n");
    return E_FAIL;
  }

  IDirect3DDevice8* device = environment->GetDevice();
  // Types up to VERTEXTYPE_LV_T are world quads that need the transform constants, and those up to
  // VERTEXTYPE_V_T also need the light constants. Screen types pass their colour in c0, where the
  // screen shaders read it.
  if (vertexType <= VERTEXTYPE_LV_T) {
    SetTransformConstants(environment, world, diffuse);
    if (vertexType <= VERTEXTYPE_V_T) SetLightConstants(environment, world);
  } else {
    device->SetVertexShaderConstant(0, diffuse, 1);
  }

  // The stride comes from the same layout the buffer was created with.
  device->SetStreamSource(0, vertexBuffer, kVertexLayouts[vertexType].size);
  environment->SetVertexShader(vertexType);
  // Four vertices as a fan make two triangles.
  return device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

}  // namespace vq3
