// The swing trail of set 18 (1814).
#include <algorithm>

#include "virelquand/effect/set18/effect_set18.h"

namespace vq3 {

CEffect1814::CEffect1814() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1814::Create(CManageD3D* environment, int ownerKey, const float* a, const float* b, int life,
                            int samples, const float* colour) {
  // The global is set here directly, since this Create does not go through Begin.
  g_pEffectD3D = environment;
  // The sample count is checked, and may be changed, through the pointer; a failure returns before
  // anything is made.
  if (!GuardRibbonCount(&samples)) return E_FAIL;
  samples_ = samples;
  blendMode = BlendFromColour(colour, colour_);
  // Both counts passed to MakeRibbon are samples_ + 1 rungs.
  return MakeRibbon(environment, ownerKey, a, b, life, samples_ + 1, samples_ + 1, "obj/tex_eff148.bmt");
}

void CEffect1814::Record() {
  const int m = samples_;
  const int f = frame;
  // Once frame passes the sample count, every rung moves up one, copied from the top down so that
  // no rung is overwritten before it is copied. Earlier frames instead fill from the top down:
  // with m = 4, frame 1 writes rung 3, frame 4 rung 0, and frame 6 shifts and then writes rung 0.
  if (f > m && m > 0)
    for (int k = m; k >= 1; --k) CopyRung(k, k - 1);
  RecordCurrent(m - std::min(f, m));
}

}  // namespace vq3
