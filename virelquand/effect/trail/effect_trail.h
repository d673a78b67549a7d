#pragma once
// The trail ("エフェクトクラス（軌跡）", 160): a textured ribbon between two
// points the caller moves (the base and the tip of a weapon), keeping their
// positions of the last frames so that a swing leaves a smooth band. Its
// strips hold 2n + 2 rungs (ribbon_effect.h): rung 2s is sample s of the
// points (0 the newest, n the oldest), rung 2s + 1 a smoothing point towards
// the next sample; the last rung is not drawn.
#include "virelquand/effect/ribbon/ribbon_effect.h"

namespace vq3 {

class CEffectTrail : public CRibbonEffect {
 public:
  CEffectTrail() = default;

  // p and q are followed until the trail ends (the caller keeps them
  // alive); `segments` is n; a dark colour (no channel above 0.5) darkens
  // through its inverse, any other draws additively; null counts as white.
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* p, const float* q, int life, int segments,
                 const float* colour);

  // What the tests read.
  int Segments() const { return segments_; }
  int UpdateFlag() const { return RecordFlag(); }

 private:
  // Moves the history and takes the current points.
  void Record() override;

  int segments_ = 0;
};

}  // namespace vq3
