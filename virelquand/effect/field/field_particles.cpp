/*
 * Runs the weather particle fields. MakeField sets the environment, key, speed and followed centre
 * and clamps the count. It has the subclass Place every particle and makes one managed vertex
 * buffer of count times perParticle vertices. It then has Build fill the in-memory vertex array,
 * loads the texture and uploads. Each moving Update calls Move and Build for every particle
 * against the centre's current value, then copies the whole array under one lock. Draw sets the
 * render state, the transposed view-projection in shader constants 0 to 3 and the colour in 4, and
 * draws one triangle list.
 */
#include "virelquand/effect/field/field_particles.h"

#include <cstdint>
#include <cstring>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "common/effect_list/effect_curves.h"
#include "virelquand/engine/base/vector_helpers.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

namespace {

using vq::RandMod;

// Texts are given in field order: buffer creation failure, texture failure, lock failure.
// MakeField and Upload hand them to WriteLog.
const CParticleField::Texts kSnowTexts = {
    "エフェクトクラス（雪）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n",
    "エフェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n",
    "エフェクトクラス（雪）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n",
};
const CParticleField::Texts kDustTexts = {
    "エフェクトクラス（砂塵）：クラス生成：頂点バッファ（VERTEXTYPE_LV_T）の生成に失敗しました。\n",
    "エフェクトクラス（砂塵）：クラス生成：テクスチャの生成に失敗しました。\n",
    "エフェクトクラス（砂塵）：頂点バッファへの受け渡し：頂点バッファ（VERTEXTYPE_LV_T）のロックに失敗しました。\n",
};

// A flake: three triangles sharing the top point.
const D3DXVECTOR3 kFlake[9] = {
    {-0.6f, -0.3f, 0.0f}, {0.0f, 0.6f, 0.0f}, {0.6f, -0.3f, 0.0f},
    {0.3f, -0.3f, 0.5f},  {0.0f, 0.6f, 0.0f}, {-0.3f, -0.3f, -0.5f},
    {0.3f, -0.3f, -0.5f}, {0.0f, 0.6f, 0.0f}, {-0.3f, -0.3f, 0.5f},
};
// The corner of the snow picture each triangle's vertices take.
const float kFlakeUv[3][2] = {{1.0f / 256, 9.0f / 256}, {17.0f / 256, 33.0f / 256}, {33.0f / 256, 9.0f / 256}};
// Two triangles that cover the whole picture. Their order matches the corner order in
// CEffectSandDust::Build, so each rectangle shows the full texture.
const float kDustUv[6][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}};

// rand mod range + offset.
float Roll(int range, int offset) { return static_cast<float>(RandMod(range) + offset); }

}  // namespace

CParticleField::CParticleField(int verticesPerParticle, const Texts& texts)
    : perParticle_(verticesPerParticle), texts_(texts) {
  lifetime = 10;
  blendMode = BLEND_ALPHA;
}

CParticleField::~CParticleField() {
  // buffer_ is null whenever CreateVertexBuffer failed or was never reached, so Release is called
  // only on a buffer that was made.
  if (buffer_) buffer_->Release();
  // The texture reference goes back with the field, as a plane's does.
  if (textureIndex > 0 && g_pEffectD3D && g_pEffectD3D->GetTextureManager())
    g_pEffectD3D->GetTextureManager()->ReleaseTexture(textureIndex);
}

HRESULT CParticleField::MakeField(CManageD3D* environment, int ownerKey, const float* centre, int speedPercent,
                                  int count, const char* texture) {
  // Draw and the destructor reach the device and texture manager through this global, not through
  // a member.
  g_pEffectD3D = environment;
  key = ownerKey;
  speed_ = static_cast<float>(speedPercent) * 0.01f;
  centre_ = FollowedPoint(centre);
  // A count of zero or below becomes 1, so the buffer and arrays are never empty.
  count_ = count < 1 ? 1 : count;
  // 65536 is accepted and 65537 fails before anything is allocated; the failure is logged with the
  // buffer text.
  if (count_ > kMaxCount) {
    WriteLog(1, 1, texts_.bufferFailed);
    return E_FAIL;
  }
  const D3DXVECTOR3 at = centre_.Read();
  // particles_ is sized before Place runs, because Place writes by index.
  particles_.assign(static_cast<std::size_t>(count_), D3DXVECTOR3(0, 0, 0));
  for (int i = 0; i < count_; ++i) Place(i, at);

  // Sized in 64 bits: at the cap, 65536 x 9 x 20 = 11,796,480 bytes, well inside a UINT.
  const std::uint64_t bytes = static_cast<std::uint64_t>(count_) * perParticle_ * sizeof(Vertex);
  if (FAILED(environment->GetDevice()->CreateVertexBuffer(static_cast<UINT>(bytes), 0, kFvf, D3DPOOL_MANAGED,
                                                          &buffer_))) {
    buffer_ = nullptr;
    WriteLog(1, 1, texts_.bufferFailed);
    return E_FAIL;
  }
  // The vertex array holds one entry per buffer slot, so Upload can copy it as a single block.
  vertices_.assign(static_cast<std::size_t>(count_) * perParticle_, Vertex{});
  for (int i = 0; i < count_; ++i) Build(i);

  // The texture is loaded after the buffer, so a texture failure still leaves buffer_ for the
  // destructor to release.
  if (FAILED(environment->GetTextureManager()->GetTexture(&textureIndex, texture))) {
    // Zero makes the destructor's textureIndex > 0 test skip the release.
    textureIndex = 0;
    WriteLog(0, 1, texts_.textureFailed);
    return E_FAIL;
  }
  // The buffer holds the particles where they start, so that a draw before
  // the first step shows them rather than what the memory held.
  return Upload();
}

HRESULT CParticleField::Upload() {
  BYTE* data = nullptr;
  // Offset and size 0 lock the whole buffer; a null data pointer is treated as a failure too.
  if (FAILED(buffer_->Lock(0, 0, &data, 0)) || !data) {
    WriteLog(1, 1, texts_.lockFailed);
    return E_FAIL;
  }
  // The buffer was made for exactly this many bytes, so the copy fills it.
  std::memcpy(data, vertices_.data(), vertices_.size() * sizeof(Vertex));
  buffer_->Unlock();
  return 0;
}

HRESULT CParticleField::Update() {
  // Once broken_ is set, every later Update returns 1 without moving the particles or calling
  // Step.
  if (broken_) return 1;
  // With no buffer (a failed Create), nothing moves, but the hold flag, frame reset and Step below
  // still run.
  if (moving_ && buffer_) {
    for (int i = 0; i < count_; ++i) {
      // The centre is read for each particle, so every wrap test uses the caller's current point.
      Move(i, centre_.Read());
      Build(i);
    }
    if (FAILED(Upload())) {
      // A buffer that cannot be written ends the weather rather than failing
      // every step of the battle after.
      broken_ = true;
      return 1;
    }
  }
  moving_ = hold == 0 ? 1 : 0;
  // Never finishes: the frame goes back before each life step.
  frame = 0;
  return Step();
}

HRESULT CParticleField::Draw() {
  // With no buffer there is nothing to draw, and 0 is returned.
  if (!buffer_) return 0;
  CManageD3D* environment = g_pEffectD3D;
  // With the depth test on and depth writes off, the scene hides the particles but the particles
  // do not hide one another.
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, 0);
  environment->ChangeRenderState(D3DRS_ZENABLE, 1);
  environment->ChangeBlendMode(blendMode);
  environment->GetTextureManager()->SetTexture(textureIndex, 0);
  const D3DXMATRIX viewProjection = Mat4Product(environment->GetViewMatrix(), environment->GetProjectionMatrix());
  D3DXMATRIX transposed;
  D3DXMatrixTranspose(&transposed, &viewProjection);
  IDirect3DDevice8* device = environment->GetDevice();
  device->SetVertexShaderConstant(0, &transposed._11, 4);
  // colour_ stays white for snow; sand dust copies its tint into it at Create.
  device->SetVertexShaderConstant(4, colour_, 1);
  device->SetStreamSource(0, buffer_, sizeof(Vertex));
  environment->SetVertexShader(VERTEXTYPE_LV_T);
  // 100 snowflakes give 100 x 9 / 3 = 300 triangles; 100 dust rectangles give 200.
  const UINT triangles = static_cast<UINT>(count_ * perParticle_ / 3);
  if (FAILED(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles))) return E_FAIL;
  return 0;
}

CEffectSnow::CEffectSnow() : CParticleField(9, kSnowTexts) {}

HRESULT CEffectSnow::Create(CManageD3D* environment, int ownerKey, const float* centre, const float*,
                            int speedPercent, int count) {
  // The second pointer argument is not read.
  return MakeField(environment, ownerKey, centre, speedPercent, count, "obj/tex_sys38.bmt");
}

void CEffectSnow::Place(int i, const D3DXVECTOR3& centre) {
  D3DXVECTOR3 offset;
  // A flake starts with x and z from -140 to 139 and y from 10 to 109 off the centre.
  offset.z = Roll(280, -140);
  offset.y = Roll(100, 10);
  offset.x = Roll(280, -140);
  particles_[static_cast<std::size_t>(i)] = centre + offset;
}

void CEffectSnow::Move(int i, const D3DXVECTOR3& centre) {
  D3DXVECTOR3 step;
  // Before scaling, a step is z -2 to 2, y -5 to -9 and x 1 to 5; at speed 1 a flake falls 5 to 9
  // per step.
  step.z = Roll(5, -2);
  step.y = -Roll(5, 5);
  step.x = Roll(5, 1);
  D3DXVECTOR3& flake = particles_[static_cast<std::size_t>(i)];
  flake += step * speed_;
  // The test is on world y, not on height above the centre.
  if (flake.y < 0.0f) {
    // Re-enters at height 120, its x from 170 below to 109 above the centre
    // (the drift runs towards +x).
    const float z = Roll(280, -140);
    const float x = Roll(280, -170);
    flake = centre + D3DXVECTOR3(x, 120.0f, z);
  }
}

void CEffectSnow::Build(int i) {
  const D3DXVECTOR3& flake = particles_[static_cast<std::size_t>(i)];
  // k % 3 gives every triangle the same three picture corners, so each face shows the same patch
  // of the sheet.
  for (int k = 0; k < 9; ++k) {
    const D3DXVECTOR3 p = flake + kFlake[k];
    VertexOf(i, k) = {p.x, p.y, p.z, kFlakeUv[k % 3][0], kFlakeUv[k % 3][1]};
  }
}

CEffectSandDust::CEffectSandDust() : CParticleField(6, kDustTexts) {}

HRESULT CEffectSandDust::Create(CManageD3D* environment, int ownerKey, const float* centre, const float*,
                                int speedPercent, int count, const float* colour) {
  // The four components from r onwards are copied into colour_, which Draw sends as shader
  // constant 4.
  const vq::Colour4 c = vq::ColourOrWhite(colour);
  std::memcpy(colour_, &c.r, sizeof colour_);
  return MakeField(environment, ownerKey, centre, speedPercent, count, "obj/tex_sys39.bmt");
}

void CEffectSandDust::DrawSize(int i) {
  D3DXVECTOR3& size = sizes_[static_cast<std::size_t>(i)];
  // Half depth runs 20 to 79, height 1 to 3 and half width 10 to 29.
  size.z = Roll(60, 20);
  size.y = Roll(3, 1);
  size.x = Roll(20, 10);
}

void CEffectSandDust::Place(int i, const D3DXVECTOR3& centre) {
  // MakeField sizes particles_ before the first Place, so sizes_ grows to match then, before
  // DrawSize writes by index.
  if (sizes_.size() < particles_.size()) sizes_.resize(particles_.size(), D3DXVECTOR3(0, 0, 0));
  const float z = Roll(240, -120);
  const float x = Roll(280, -140);
  // Dust starts at the centre's height, with x from -140 to 139 and z from -120 to 119.
  particles_[static_cast<std::size_t>(i)] = centre + D3DXVECTOR3(x, 0.0f, z);
  DrawSize(i);
}

void CEffectSandDust::Move(int i, const D3DXVECTOR3& centre) {
  D3DXVECTOR3& dust = particles_[static_cast<std::size_t>(i)];
  // Each step moves 10 to 14 times the speed towards -x; at speed 1, dust from +139 passes -180
  // after about 23 to 32 steps.
  dust.x -= Roll(5, 10) * speed_;
  // The test is measured from the centre's current x, so a moving centre moves the wrap point with
  // it.
  if (dust.x - centre.x < -180.0f) {
    // Re-enters 180 ahead of the centre with a new size.
    const float z = Roll(240, -120);
    dust = centre + D3DXVECTOR3(180.0f, 0.0f, z);
    DrawSize(i);
  }
}

void CEffectSandDust::Build(int i) {
  const D3DXVECTOR3& dust = particles_[static_cast<std::size_t>(i)];
  const D3DXVECTOR3& s = sizes_[static_cast<std::size_t>(i)];
  // Every corner sits s.y above the particle, so the rectangle is flat; its two triangles share
  // the diagonal from (-x, -z) to (+x, +z).
  const D3DXVECTOR3 corners[6] = {{-s.x, s.y, -s.z}, {s.x, s.y, s.z},  {s.x, s.y, -s.z},
                                  {-s.x, s.y, -s.z}, {-s.x, s.y, s.z}, {s.x, s.y, s.z}};
  for (int k = 0; k < 6; ++k) {
    const D3DXVECTOR3 p = dust + corners[k];
    VertexOf(i, k) = {p.x, p.y, p.z, kDustUv[k][0], kDustUv[k][1]};
  }
}

}  // namespace vq3
