#include "virelquand/effect/trail/effect_trail.h"

namespace vq3 {

HRESULT CEffectTrail::Create(CManageD3D* environment, int ownerKey, const float* p, const float* q, int life,
                             int segments, const float* colour) {
  g_pEffectD3D = environment;
  if (!GuardRibbonCount(&segments)) return E_FAIL;
  segments_ = segments;
  blendMode = BlendFromColour(colour, colour_);
  return MakeRibbon(environment, ownerKey, p, q, life, 2 * segments_ + 2, 2 * segments_ + 1, "obj/tex_sys18.bmt");
}

void CEffectTrail::Record() {
  const int n = segments_;
  const int f = frame;
  // The history moves one segment back once the trail is older than n.
  if (f > n && n > 0) {
    for (int s = n; s >= 1; --s) {
      CopyRung(2 * s, 2 * s - 2);
      CopyRung(2 * s + 1, 2 * s - 1);
    }
  }
  // Segments without history yet lie on the current points.
  const int c = f < n ? n - f : 0;
  RecordCurrent(2 * c + 1);
  // The point between the newest sample and the one before continues the
  // direction the ribbon had at that earlier sample (strip B mirrors A).
  if (c < n) {
    D3DXVECTOR3 smooth[2];
    for (int side = 0; side < 2; ++side) {
      const D3DXVECTOR3 now = RungPoint(2 * c, side), before = RungPoint(2 * c + 2, side),
                        older = RungPoint(2 * c + 3, side);
      smooth[side] = before + ((now - before) + (before - older)) / 3.0f;
    }
    SetRung(2 * c + 1, smooth[0], smooth[1]);
  }
}

}  // namespace vq3
