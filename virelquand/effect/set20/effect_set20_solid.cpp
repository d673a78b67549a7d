// The solid mesh (2010) and the rising ribbon (2007) of set 20.
#include <algorithm>

#include "common/core/log.h"
#include "virelquand/effect/set20/effect_set20.h"

namespace vq3 {

const char kRibbonOneSampleText[] = "エフェクトクラス（軌跡）：クラス生成：分割数が 0 です。\n";

CEffect2010::CEffect2010() {
  lifetime = 0;
  blendMode = BLEND_NONE;
}

HRESULT CEffect2010::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  const D3DXVECTOR3 turn = RequiredVector(rotation) + D3DXVECTOR3(90, 0, 0);
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff182.nmd", VERTEXTYPE_V_T).Rotation(turn));
  return Created();
}

HRESULT CEffect2010::Draw() { return DrawOrder(*this).ZWrite(1).ZTest(1).Render(mesh_).Result(); }

CEffect2007::CEffect2007() {
  lifetime = 0;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect2007::Create(CManageD3D* environment, int ownerKey, const float* a, const float* b, int life,
                            int samples) {
  g_pEffectD3D = environment;
  // The float spreads its rise over m samples: with none to spread over,
  // the one sample rises at the base rate.
  if (samples == 0) WriteLog(0, 1, kRibbonOneSampleText);
  if (!GuardRibbonCount(&samples)) return E_FAIL;
  samples_ = samples;
  return MakeRibbon(environment, ownerKey, a, b, life, samples_ + 1, samples_ + 1, "obj/tex_eff183.bmt");
}

void CEffect2007::Record() {
  const int m = samples_;
  const int f = frame;
  if (f <= m) {
    // Recording: the newest samples on the points, every older one a step
    // further back and 0.4 higher.
    RecordCurrent(m - std::min(f, m));
    for (int k = m; k >= 1; --k) CopyRungMoved(k, k - 1, D3DXVECTOR3(0.0f, 0.4f, 0.0f));
    return;
  }
  // Floating: older samples rise faster; the last m frames fade.
  for (int i = 0; i <= m; ++i) {
    const float spread = m > 0 ? 0.3f * static_cast<float>(i) / static_cast<float>(m) : 0.0f;
    CopyRungMoved(i, i, D3DXVECTOR3(0.0f, 0.1f + spread, 0.0f));
  }
  if (m > 0 && f > static_cast<long long>(lifetime) - m)
    colour_[3] = static_cast<float>(static_cast<long long>(lifetime) - f) / static_cast<float>(m);
}

}  // namespace vq3
