/*
 * Defines the effect globals and the base life step: a hold counts down before any frame advances.
 */
#include "virelquand/effect/core/effect.h"

namespace vq3 {

CManageD3D* g_pEffectD3D = nullptr;
DWORD g_currentEffectFlags = 0;

CEffect::CEffect() { g_pEffectD3D = nullptr; }

int CEffect::Step() {
  if (hold > 0) {
    --hold;
    return 0;
  }
  ++frame;
  return frame >= lifetime ? 1 : 0;
}

}  // namespace vq3
