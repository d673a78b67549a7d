/*
 * Runs the phase machine every mode shares: the fade-in counts frameCounter up to length and then
 * enters the run phase, the fade-out counts past length and then reports 1, and each other step
 * updates the system effects. InitBase must come first, since it creates the effect manager the
 * fades add to.
 */
#include "virelquand/game/modes/mode_base.h"

#include <new>

#include "common/core/log.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace vq3 {

CModeBase::~CModeBase() {
  delete systemEffects;
  systemEffects = nullptr;
}

// With length 58, fade-out steps 1 to 58 update the effects and step 59 returns 1; a 30-step
// fade-in enters the run phase on its 30th step.
HRESULT CModeBase::FrameShift(CManageInput*) {
  if (phase == kPhaseFadeIn) {
    if (++frameCounter >= length) {
      phase = kPhaseRun;
      frameCounter = 0;
    }
  } else if (phase == kPhaseFadeOut) {
    // The step after the last one of the fade reports the end, without
    // stepping the effects again.
    if (++frameCounter > length) return 1;
  }
  if (systemEffects && FAILED(systemEffects->Update())) {
    WriteLog(0, 1, "汎用ループ：フレームシフト：システムエフェクトの更新に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeBase::InitBase(CManageD3D* env, CManageGameSystem* system, DWORD effectFlags) {
  if (!env || !system) return E_POINTER;
  environment = env;
  gameSystem = system;
  device = env->GetDevice();
  delete systemEffects;
  systemEffects = new (std::nothrow) CManageEffect;
  if (!systemEffects) return E_FAIL;
  return systemEffects->Create(env, system, effectFlags);
}

HRESULT CModeBase::StartFadeIn(int colour) {
  if (!systemEffects) return E_FAIL;
  return systemEffects->AddBasic(0, 10, nullptr, 30, colour);
}

HRESULT CModeBase::StartFadeOut(unsigned steps) {
  phase = kPhaseFadeOut;
  frameCounter = 0;
  length = steps;
  if (!systemEffects) return E_FAIL;
  return systemEffects->AddBasic(0, 11, nullptr, 30, 0);
}

}  // namespace vq3
