#include "virelquand/effect/trail/effect_trail.h"

#include <cstdint>
#include <cstring>

#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand4/engine/core/log.h"
#include "virelquand4/engine/core/vertex_types.h"

namespace vq3 {

namespace {

const char kBufferFailed[] =
    "エフェクトクラス（軌跡）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n";
const char kLockFailed[] =
    "エフェクトクラス（軌跡）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n";
const char kTextureFailed[] = "平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n";
const char kBadSegments[] = "エフェクトクラス（軌跡）：クラス生成：分割数が負の値です。\n";

// More segments than any buffer could hold.
constexpr int kMaxSegments = 1 << 20;

}  // namespace

CEffectTrail::CEffectTrail() = default;

CEffectTrail::~CEffectTrail() {
  if (buffer_) buffer_->Release();
  // The texture reference goes back with the trail, as a plane's does.
  if (textureIndex > 0 && g_pEffectD3D && g_pEffectD3D->GetTextureManager())
    g_pEffectD3D->GetTextureManager()->ReleaseTexture(textureIndex);
}

HRESULT CEffectTrail::Create(CManageD3D* environment, int ownerKey, const float* p, const float* q, int life,
                             int segments, const float* colour) {
  g_pEffectD3D = environment;
  key = ownerKey;
  p_ = FollowedPoint(p);
  q_ = FollowedPoint(q);
  lifetime = life;
  if (segments < 0) {
    // A negative count would make strips of no vertices.
    WriteLog(0, 1, kBadSegments);
    segments = 0;
  }
  if (segments > kMaxSegments) {
    WriteLog(1, 1, kBufferFailed);
    return E_FAIL;
  }
  segments_ = segments;
  if (colour) std::memcpy(colour_, colour, sizeof colour_);

  if (colour_[0] > 0.5f || colour_[1] > 0.5f || colour_[2] > 0.5f) {
    blendMode = BLEND_ADD;
  } else {
    // A dark ribbon darkens what lies behind it by its inverse.
    blendMode = BLEND_DARKEN;
    for (int i = 0; i < 3; ++i) colour_[i] = 1.0f - colour_[i];
    colour_[3] = 1.0f;
  }

  const std::uint64_t bytes = static_cast<std::uint64_t>(2 * StripVertices()) * sizeof(Vertex);
  if (FAILED(environment->GetDevice()->CreateVertexBuffer(static_cast<UINT>(bytes), 0, kFvf, D3DPOOL_MANAGED,
                                                          &buffer_))) {
    buffer_ = nullptr;
    WriteLog(1, 1, kBufferFailed);
    return E_FAIL;
  }

  copy_.assign(static_cast<std::size_t>(2 * StripVertices()), Vertex{});
  const D3DXVECTOR3 pp = p_.Read();
  const D3DXVECTOR3 qq = q_.Read();
  const int rungs = 2 * segments_ + 2;
  for (int j = 0; j < rungs; ++j) {
    const float u = 1.0f - static_cast<float>(j) / static_cast<float>(rungs);
    At(0, 2 * j) = {pp.x, pp.y, pp.z, u, 0.0f};
    At(0, 2 * j + 1) = {qq.x, qq.y, qq.z, u, 1.0f};
    At(1, 2 * j) = {qq.x, qq.y, qq.z, u, 1.0f};
    At(1, 2 * j + 1) = {pp.x, pp.y, pp.z, u, 0.0f};
  }

  if (FAILED(environment->GetTextureManager()->GetTexture(&textureIndex, "obj/tex_sys18.bmt"))) {
    textureIndex = 0;
    WriteLog(0, 1, kTextureFailed);
    return E_FAIL;
  }
  // The buffer holds the ribbon before its first step, so that a draw then
  // shows the points rather than what the memory held.
  return Upload();
}

HRESULT CEffectTrail::Upload() {
  BYTE* data = nullptr;
  if (FAILED(buffer_->Lock(0, 0, &data, 0)) || !data) {
    WriteLog(1, 1, kLockFailed);
    return E_FAIL;
  }
  std::memcpy(data, copy_.data(), copy_.size() * sizeof(Vertex));
  buffer_->Unlock();
  return 0;
}

HRESULT CEffectTrail::Update() {
  if (broken_) return 1;
  if (update_ && buffer_) {
    const int n = segments_;
    const int f = frame;
    // The history moves one segment back once the trail is older than n.
    if (f > n && n > 0) {
      for (int strip = 0; strip < 2; ++strip)
        for (int s = n; s >= 1; --s)
          for (int v = 0; v < 4; ++v) {
            Vertex& to = At(strip, 4 * s + v);
            const Vertex& from = At(strip, 4 * (s - 1) + v);
            to.x = from.x;
            to.y = from.y;
            to.z = from.z;
          }
    }
    // Segments without history yet lie on the current points.
    const int c = f < n ? n - f : 0;
    const D3DXVECTOR3 pp = p_.Read();
    const D3DXVECTOR3 qq = q_.Read();
    for (int s = 0; s <= c; ++s) {
      for (int rung = 2 * s; rung <= 2 * s + 1; ++rung) {
        Place(At(0, 2 * rung), pp);
        Place(At(0, 2 * rung + 1), qq);
        Place(At(1, 2 * rung), qq);
        Place(At(1, 2 * rung + 1), pp);
      }
    }
    // The point between the newest sample and the one before continues the
    // direction the ribbon had at that earlier sample.
    if (c < n) {
      for (int strip = 0; strip < 2; ++strip) {
        for (int side = 0; side < 2; ++side) {
          auto pos = [&](int k) {
            const Vertex& v = At(strip, k + side);
            return D3DXVECTOR3(v.x, v.y, v.z);
          };
          const D3DXVECTOR3 now = pos(4 * c), before = pos(4 * c + 4), older = pos(4 * c + 6);
          Place(At(strip, 4 * c + 2 + side), before + ((now - before) + (before - older)) / 3.0f);
        }
      }
    }
    if (FAILED(Upload())) {
      // A buffer that cannot be written ends the trail rather than failing
      // every step after.
      broken_ = true;
      return 1;
    }
  }
  update_ = hold == 0 ? 1 : 0;
  return Step();
}

HRESULT CEffectTrail::Draw() {
  if (!buffer_ || segments_ == 0) return 0;
  CManageD3D* environment = g_pEffectD3D;
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, 0);
  environment->ChangeRenderState(D3DRS_ZENABLE, 1);
  environment->ChangeBlendMode(blendMode);
  environment->GetTextureManager()->SetTexture(textureIndex, 0);

  // The vertices are world positions: view x projection only.
  const D3DXMATRIX viewProjection = Mat4Product(environment->GetViewMatrix(), environment->GetProjectionMatrix());
  D3DXMATRIX transposed;
  D3DXMatrixTranspose(&transposed, &viewProjection);
  IDirect3DDevice8* device = environment->GetDevice();
  device->SetVertexShaderConstant(0, &transposed._11, 4);
  device->SetVertexShaderConstant(4, colour_, 1);
  device->SetStreamSource(0, buffer_, sizeof(Vertex));
  environment->SetVertexShader(VERTEXTYPE_LV_T);

  // The last rung of each strip stays undrawn.
  const UINT triangles = static_cast<UINT>(4 * segments_);
  if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, triangles))) return E_FAIL;
  if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(StripVertices()), triangles)))
    return E_FAIL;
  return 0;
}

}  // namespace vq3
