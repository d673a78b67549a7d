/*
 * Builds and draws the swept band. Create picks the texture and blend mode and keeps the colour.
 * SetParam collects eight point references and, on the last, sizes the strips and makes the vertex
 * buffer. Each Update, while the buffer exists, shifts older samples back, writes the four current
 * segments and copies the whole system-memory array into the buffer. Draw renders every strip
 * twice, once per copy. Points, history and strip count are all settled by SetParam's index-7 step
 * before Update or Draw use the buffer.
 */
#include "virelquand4/effect/trail/effect_trail.h"

#include <cmath>
#include <cstring>

#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_texture.h"

namespace vq4 {

namespace {

const char kTextureFailed[] = "平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n";
const char kBufferFailed[] =
    "エフェクトクラス（軌跡）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n";
const char kLockFailed[] =
    "エフェクトクラス（軌跡）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n";

constexpr DWORD kTrailFvf = D3DFVF_XYZ | D3DFVF_TEX1;  // 0x102

}  // namespace

CEffectTrail::CEffectTrail() = default;

// The texture is given back only when Create obtained one and the environment is still there.
CEffectTrail::~CEffectTrail() {
  if (buffer_) buffer_->Release();
  buffer_ = nullptr;
  if (texture_ > 0 && g_pEffectD3D && g_pEffectD3D->GetTextureManager())
    g_pEffectD3D->GetTextureManager()->ReleaseTexture(texture_);
  texture_ = 0;
}

HRESULT CEffectTrail::Create(CManageD3D* environment, int ownerKey, int life, int history, const float* colour,
                             int type) {
  g_pEffectD3D = environment;
  key = ownerKey;
  lifetime = life;
  // A negative history would make strips of no vertices: it keeps none.
  history_ = history > 0 ? history : 0;
  // Four floats are copied; without a colour the white default stays.
  if (colour) std::memcpy(colour_, colour, sizeof colour_);

  const char* textureName = "obj/tex_sys18.bmt";
  if (type == 2) {
    blendMode = BLEND_ALPHA;
    textureName = "obj/tex_sys75.bmt";
  } else if (colour_[0] > 0.5f || colour_[1] > 0.5f || colour_[2] > 0.5f) {
    blendMode = BLEND_ADD;
  } else {
    // Dark bands darken by the inverse of the colour.
    blendMode = BLEND_DARKEN;
    for (int i = 0; i < 3; ++i) colour_[i] = 1.0f - colour_[i];
    colour_[3] = 1.0f;
  }
  // On failure texture_ is zeroed so the destructor releases nothing.
  if (FAILED(environment->GetTextureManager()->GetTexture(&texture_, textureName))) {
    texture_ = 0;
    WriteLog(0, 1, kTextureFailed);
    return E_FAIL;
  }
  return 0;
}

HRESULT CEffectTrail::SetParam(std::intptr_t value, int index) {
  // Out-of-range indices are refused without touching the array.
  if (index < 0 || index >= kPoints) return E_FAIL;
  points_[index] = reinterpret_cast<const float*>(value);
  // The buffers are made once, when the last point arrives.
  if (index != kPoints - 1 || buffer_ || broken_) return 0;
  for (const float* point : points_) {
    if (!point) {
      // A point the mesh could not give: nothing to sweep.
      broken_ = true;
      return E_FAIL;
    }
  }

  // The strip count follows the length of pair 0 (start point 0 to end point 0): one strip per 5
  // units plus one, so a length of 12.5 gives 1 + floor(2.5) = 3.
  const float dx = points_[kPairs][0] - points_[0][0];
  const float dy = points_[kPairs][1] - points_[0][1];
  const float dz = points_[kPairs][2] - points_[0][2];
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  strips_ = 1 + static_cast<int>(std::floor(0.2f * d));

  const int perStrip = StripVertices();
  const int columns = 4 * (history_ + 1);
  vertices_.assign(static_cast<std::size_t>(2 * strips_ * perStrip), VertexLVT{});
  // u runs from 1 at column 0 to 0 at the last column 4N + 3; with N 2 it steps by 1/11 over 12
  // columns.
  const float span = static_cast<float>(4 * history_ + 3);
  for (int i = 0; i < strips_; ++i) {
    const float near = static_cast<float>(i) / static_cast<float>(strips_);
    const float far = static_cast<float>(i + 1) / static_cast<float>(strips_);
    VertexLVT* front = &vertices_[static_cast<std::size_t>(i * perStrip)];
    // The back copy lists each column's two vertices in reverse order, reversing its winding
    // against the front copy.
    VertexLVT* back = &vertices_[static_cast<std::size_t>((strips_ + i) * perStrip)];
    for (int j = 0; j < columns; ++j) {
      // Texture coordinates are written only here; ShiftHistory moves positions alone, so each
      // slot keeps its u and the gradient stays anchored to the newest sample.
      const float u = 1.0f - static_cast<float>(j) / span;
      front[2 * j].u = u;
      front[2 * j].v = near;
      front[2 * j + 1].u = u;
      front[2 * j + 1].v = far;
      back[2 * j].u = u;
      back[2 * j].v = far;
      back[2 * j + 1].u = u;
      back[2 * j + 1].v = near;
    }
  }

  IDirect3DDevice9* device = g_pEffectD3D->GetDevice();
  const UINT length = static_cast<UINT>(vertices_.size() * sizeof(VertexLVT));
  // Managed pool, no usage flags, sized for both copies of every strip; failure marks the trail
  // broken so no later call tries again.
  if (FAILED(device->CreateVertexBuffer(length, 0, kTrailFvf, D3DPOOL_MANAGED, &buffer_, nullptr))) {
    buffer_ = nullptr;
    broken_ = true;
    WriteLog(1, 1, kBufferFailed);
    return E_FAIL;
  }
  return 0;
}

void CEffectTrail::WriteColumn(int column, int pair) {
  const float* p = points_[pair];
  const float* q = points_[pair + kPairs];
  // The segment is cut into strips_ equal steps; strip i spans p + i·step to p + (i + 1)·step, so
  // the strips meet exactly and the last ends at q.
  const float step[3] = {(q[0] - p[0]) / static_cast<float>(strips_), (q[1] - p[1]) / static_cast<float>(strips_),
                         (q[2] - p[2]) / static_cast<float>(strips_)};
  const int perStrip = StripVertices();
  for (int i = 0; i < strips_; ++i) {
    const float k = static_cast<float>(i);
    const float a[3] = {p[0] + step[0] * k, p[1] + step[1] * k, p[2] + step[2] * k};
    const float b[3] = {a[0] + step[0], a[1] + step[1], a[2] + step[2]};
    VertexLVT* front = &vertices_[static_cast<std::size_t>(i * perStrip + 2 * column)];
    VertexLVT* back = &vertices_[static_cast<std::size_t>((strips_ + i) * perStrip + 2 * column)];
    front[0].x = a[0], front[0].y = a[1], front[0].z = a[2];
    front[1].x = b[0], front[1].y = b[1], front[1].z = b[2];
    back[0].x = b[0], back[0].y = b[1], back[0].z = b[2];
    back[1].x = a[0], back[1].y = a[1], back[1].z = a[2];
  }
}

void CEffectTrail::ShiftHistory() {
  const int perStrip = StripVertices();
  for (int s = 0; s < 2 * strips_; ++s) {
    VertexLVT* strip = &vertices_[static_cast<std::size_t>(s * perStrip)];
    // Going from the oldest group down means each copy reads a group not yet overwritten; group 0
    // is left for WriteColumn.
    for (int g = history_; g >= 1; --g) {
      // A group is eight vertices: four columns of two.
      for (int v = 0; v < 8; ++v) {
        VertexLVT& to = strip[8 * g + v];
        const VertexLVT& from = strip[8 * (g - 1) + v];
        to.x = from.x;
        to.y = from.y;
        to.z = from.z;
      }
    }
  }
}

HRESULT CEffectTrail::CopyToBuffer() {
  void* data = nullptr;
  const UINT length = static_cast<UINT>(vertices_.size() * sizeof(VertexLVT));
  // The whole array is copied every update, not just the changed columns.
  if (FAILED(buffer_->Lock(0, length, &data, 0)) || !data) {
    WriteLog(1, 1, kLockFailed);
    return E_FAIL;
  }
  std::memcpy(data, vertices_.data(), length);
  buffer_->Unlock();
  return 0;
}

HRESULT CEffectTrail::Update() {
  if (broken_) return 1;
  // Before its points arrive the trail only ages.
  if (rebuild_ && buffer_) {
    const int f = frame;
    // Worked with N 2: frame 0 fills columns 0 to 7 with pair 0's segment and puts the four pairs
    // at 8 to 11; frame 1 collapses one group less and writes 4 to 7; from frame 2 the pairs go to
    // columns 0 to 3, and from frame 3 the older groups shift back first.
    if (f > history_) ShiftHistory();
    const int collapsed = f < history_ ? history_ - f : 0;  // K
    // Collapsed columns all sit on pair 0's current segment, so history not yet filled makes
    // zero-area triangles rather than stale vertices.
    for (int j = 0; j < 4 * collapsed; ++j) WriteColumn(j, 0);
    for (int k = 0; k < kPairs; ++k) WriteColumn(4 * collapsed + k, k);
    if (FAILED(CopyToBuffer())) return E_FAIL;
  }
  // A held step still rebuilds; the step after it does not.
  rebuild_ = hold == 0 ? 1 : 0;
  return Step();
}

HRESULT CEffectTrail::Draw() {
  if (!buffer_) return 0;
  CManageD3D* environment = g_pEffectD3D;
  // Depth is tested but not written, so solid geometry hides the band while the band hides nothing
  // drawn after it.
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, 0);
  environment->ChangeRenderState(D3DRS_ZENABLE, 1);
  environment->ChangeBlendMode(blendMode);
  environment->GetTextureManager()->SetTexture(texture_, 0);

  // The vertices are world positions: view x projection only.
  D3DXMATRIX viewProjection, transposed;
  D3DXMatrixMultiply(&viewProjection, &environment->GetViewMatrix(), &environment->GetProjectionMatrix());
  D3DXMatrixTranspose(&transposed, &viewProjection);
  IDirect3DDevice9* device = environment->GetDevice();
  // Constants 0 to 3 take the transposed view × projection, constant 4 the colour.
  device->SetVertexShaderConstantF(0, &transposed._11, 4);
  device->SetVertexShaderConstantF(4, colour_, 1);
  device->SetStreamSource(0, buffer_, 0, sizeof(VertexLVT));
  environment->SetVertexShader(VERTEXTYPE_LV_T);

  // Each strip draws 8N triangles: its last three columns stay undrawn.
  const UINT perStrip = static_cast<UINT>(StripVertices());
  const UINT triangles = static_cast<UINT>(8 * history_);
  for (int i = 0; i < strips_; ++i) {
    // The front and back copies of strip i are drawn back to back, each from its own first vertex.
    if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(i) * perStrip, triangles))) return E_FAIL;
    if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(strips_ + i) * perStrip, triangles)))
      return E_FAIL;
  }
  return 0;
}

}  // namespace vq4
