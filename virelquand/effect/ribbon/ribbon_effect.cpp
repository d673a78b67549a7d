/*
 * Builds and draws a two-sided ribbon from a memory copy of its vertices. MakeRibbon sets up the
 * points, buffer, copy and texture. A subclass's Record edits rungs through SetRung, CopyRung and
 * RecordCurrent. Update writes the whole copy to the buffer after each recording step, and Draw
 * renders both strips. Free helpers pick a ribbon's blend from its colour and check caller counts.
 */
#include "virelquand/effect/ribbon/ribbon_effect.h"

#include <cstdint>
#include <cstring>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

// These log lines are shared with the ribbon classes; the buffer line also reports a count that
// GuardRibbonCount rejects.
const char kRibbonBufferFailedText[] =
    "エフェクトクラス（軌跡）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n";
const char kRibbonLockFailedText[] =
    "エフェクトクラス（軌跡）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n";
const char kRibbonNegativeCountText[] = "エフェクトクラス（軌跡）：クラス生成：分割数が負の値です。\n";

namespace {

const char kTextureFailed[] = "平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n";

// More samples than any buffer could hold.
constexpr int kMaxCount = 1 << 20;

// Moves only the position; the vertex keeps its u and v.
void Place(CRibbonEffect::Vertex& v, const D3DXVECTOR3& p) {
  v.x = p.x;
  v.y = p.y;
  v.z = p.z;
}

}  // namespace

int BlendFromColour(const float* given, float out[4]) {
  const float white[4] = {1, 1, 1, 1};
  const float* c = given ? given : white;
  std::memcpy(out, c, 4 * sizeof(float));
  // The test is strict, so (0.5, 0.5, 0.5) counts as dark and becomes (0.5, 0.5, 0.5, 1) with
  // BLEND_DARKEN, while (0.6, 0, 0, 0.4) stays as given with BLEND_ADD.
  if (out[0] > 0.5f || out[1] > 0.5f || out[2] > 0.5f) return BLEND_ADD;
  // A dark ribbon darkens what lies behind it by its inverse.
  for (int i = 0; i < 3; ++i) out[i] = 1.0f - out[i];
  out[3] = 1.0f;
  return BLEND_DARKEN;
}

bool GuardRibbonCount(int* count) {
  // A negative count is clamped and still accepted; only a count above kMaxCount returns false,
  // and it is left unchanged.
  if (*count < 0) {
    // A negative count would make strips of no vertices.
    WriteLog(0, 1, kRibbonNegativeCountText);
    *count = 0;
  }
  if (*count > kMaxCount) {
    WriteLog(1, 1, kRibbonBufferFailedText);
    return false;
  }
  return true;
}

// The texture goes back only for an index above 0, so a failed GetTexture, which zeroes the index,
// releases nothing.
CRibbonEffect::~CRibbonEffect() {
  if (buffer_) buffer_->Release();
  // The texture reference goes back with the ribbon, as a plane's does.
  if (textureIndex > 0 && g_pEffectD3D && g_pEffectD3D->GetTextureManager())
    g_pEffectD3D->GetTextureManager()->ReleaseTexture(textureIndex);
}

HRESULT CRibbonEffect::MakeRibbon(CManageD3D* environment, int ownerKey, const float* a, const float* b, int life,
                                  int rungs, int drawnRungs, const char* texture) {
  g_pEffectD3D = environment;
  key = ownerKey;
  a_ = FollowedPoint(a);
  b_ = FollowedPoint(b);
  lifetime = life;
  rungs_ = rungs;
  drawnRungs_ = drawnRungs;

  // The size is worked out wide: rungs 11 gives 22 vertices per strip, 44 in all, 880 bytes.
  const std::uint64_t bytes = static_cast<std::uint64_t>(2 * StripVertices()) * sizeof(Vertex);
  if (FAILED(environment->GetDevice()->CreateVertexBuffer(static_cast<UINT>(bytes), 0, kFvf, D3DPOOL_MANAGED,
                                                          &buffer_))) {
    // Nulled so that the destructor and Draw skip the buffer.
    buffer_ = nullptr;
    WriteLog(1, 1, kRibbonBufferFailedText);
    return E_FAIL;
  }

  // Strip A fills the first StripVertices entries and strip B the rest, which is the layout At
  // indexes.
  copy_.assign(static_cast<std::size_t>(2 * StripVertices()), Vertex{});
  const D3DXVECTOR3 pa = a_.Read();
  const D3DXVECTOR3 pb = b_.Read();
  for (int j = 0; j < rungs_; ++j) {
    // u falls by 1 / rungs per rung: rungs 4 gives 1, 0.75, 0.5, 0.25.
    const float u = 1.0f - static_cast<float>(j) / static_cast<float>(rungs_);
    At(0, 2 * j) = {pa.x, pa.y, pa.z, u, 0.0f};
    At(0, 2 * j + 1) = {pb.x, pb.y, pb.z, u, 1.0f};
    // Swapping A and B reverses the strip's winding, so the ribbon shows from the other side.
    At(1, 2 * j) = {pb.x, pb.y, pb.z, u, 1.0f};
    At(1, 2 * j + 1) = {pa.x, pa.y, pa.z, u, 0.0f};
  }

  if (FAILED(environment->GetTextureManager()->GetTexture(&textureIndex, texture))) {
    // The buffer made above stays, and the destructor releases it.
    textureIndex = 0;
    WriteLog(0, 1, kTextureFailed);
    return E_FAIL;
  }
  return Upload();
}

void CRibbonEffect::SetRung(int j, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  Place(At(0, 2 * j), a);
  Place(At(0, 2 * j + 1), b);
  Place(At(1, 2 * j), b);
  Place(At(1, 2 * j + 1), a);
}

void CRibbonEffect::CopyRung(int to, int from) { CopyRungMoved(to, from, D3DXVECTOR3(0, 0, 0)); }

// Only positions move; u and v stay with the target rung's slot, so texture coordinates do not
// travel with the rung.
void CRibbonEffect::CopyRungMoved(int to, int from, const D3DXVECTOR3& delta) {
  for (int strip = 0; strip < 2; ++strip)
    for (int side = 0; side < 2; ++side) {
      const Vertex& source = At(strip, 2 * from + side);
      Vertex& target = At(strip, 2 * to + side);
      target.x = source.x + delta.x;
      target.y = source.y + delta.y;
      target.z = source.z + delta.z;
    }
}

D3DXVECTOR3 CRibbonEffect::RungPoint(int j, int side) const {
  const Vertex& v = At(0, 2 * j + side);
  return D3DXVECTOR3(v.x, v.y, v.z);
}

void CRibbonEffect::RecordCurrent(int last) {
  const D3DXVECTOR3 pa = a_.Read();
  const D3DXVECTOR3 pb = b_.Read();
  for (int j = 0; j <= last; ++j) SetRung(j, pa, pb);
}

HRESULT CRibbonEffect::Upload() {
  BYTE* data = nullptr;
  // Sizes 0 and 0 lock the whole buffer, and the whole copy is written each time.
  if (FAILED(buffer_->Lock(0, 0, &data, 0)) || !data) {
    WriteLog(1, 1, kRibbonLockFailedText);
    return E_FAIL;
  }
  std::memcpy(data, copy_.data(), copy_.size() * sizeof(Vertex));
  buffer_->Unlock();
  return 0;
}

HRESULT CRibbonEffect::Update() {
  // Once set, every later step returns 1 without recording.
  if (broken_) return 1;
  if (record_ && buffer_) {
    Record();
    if (FAILED(Upload())) {
      // A buffer that cannot be written ends the ribbon rather than failing
      // every step after.
      broken_ = true;
      return 1;
    }
  }
  // Read before the life step counts the hold down.
  record_ = hold == 0 ? 1 : 0;
  return Step();
}

HRESULT CRibbonEffect::Draw() {
  const int triangles = StripTriangles();
  // With no vertex buffer or fewer than two drawn rungs, nothing is sent and the result is 0.
  if (!buffer_ || triangles == 0) return 0;
  CManageD3D* environment = g_pEffectD3D;
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, 0);
  environment->ChangeRenderState(D3DRS_ZENABLE, 1);
  environment->ChangeBlendMode(blendMode);
  environment->GetTextureManager()->SetTexture(textureIndex, 0);

  // The vertices are world positions: view x projection only.
  const D3DXMATRIX viewProjection = Mat4Product(environment->GetViewMatrix(), environment->GetProjectionMatrix());
  D3DXMATRIX transposed;
  // The D3DX matrix is transposed to fill shader constants 0 to 3; the colour takes constant 4.
  D3DXMatrixTranspose(&transposed, &viewProjection);
  IDirect3DDevice8* device = environment->GetDevice();
  device->SetVertexShaderConstant(0, &transposed._11, 4);
  device->SetVertexShaderConstant(4, colour_, 1);
  device->SetStreamSource(0, buffer_, sizeof(Vertex));
  environment->SetVertexShader(VERTEXTYPE_LV_T);

  // drawnRungs 5 gives 8 triangles per strip; strip B starts at vertex StripVertices.
  if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(triangles)))) return E_FAIL;
  if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(StripVertices()),
                                   static_cast<UINT>(triangles))))
    return E_FAIL;
  return 0;
}

}  // namespace vq3
