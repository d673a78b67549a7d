/*
 * Defines the shared effect globals, the base Update that only steps, the setters that do nothing,
 * and the life step.
 */
#include "virelquand4/effect/core/effect.h"

namespace vq4 {

CManageD3D* g_pEffectD3D = nullptr;
int g_effectDetail = 1;
int g_effectFieldNumber = 0;

HRESULT CEffect::Update() { return Step(); }

HRESULT CEffect::SetDuration(int) { return 0; }
HRESULT CEffect::SetValue(std::int32_t) { return 0; }
HRESULT CEffect::SetParam(std::intptr_t, int) { return 0; }
HRESULT CEffect::SetTarget(void*, int) { return 0; }

int CEffect::Step() {
  if (hold > 0) {
    --hold;
    return 0;
  }
  ++frame;
  // A lifetime of 0 or less finishes on the first unheld step.
  return frame >= lifetime ? 1 : 0;
}

}  // namespace vq4
