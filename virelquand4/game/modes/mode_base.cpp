#include "virelquand4/game/modes/mode_base.h"

#include <new>

#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

CModeBase::CModeBase()
    : env(nullptr),
      system(nullptr),
      systemEffects(nullptr),
      phase(kPhaseFadeIn),
      frameCounter(0),
      fadeLength(kDefaultFadeLength) {}

CModeBase::~CModeBase() {
  delete systemEffects;
  systemEffects = nullptr;
}

HRESULT CModeBase::FrameShift() {
  if (systemEffects && FAILED(systemEffects->Update())) return E_FAIL;
  switch (phase) {
    case kPhaseFadeIn:
      if (++frameCounter >= fadeLength) {
        phase = kPhaseRun;
        frameCounter = 0;
      }
      return 0;
    case kPhaseFadeOut:
      // The step after the last one of the fade reports the end.
      return ++frameCounter > fadeLength ? 1 : 0;
    default:
      return 0;
  }
}

HRESULT CModeBase::AddScreenFade(int number, int life, const float* colour) {
  if (!systemEffects) return E_FAIL;
  float rgba[4] = {colour[0], colour[1], colour[2], colour[3]};
  return FAILED(systemEffects->Add(-1, number, nullptr, nullptr, life, 0.0f, rgba, nullptr, 0)) ? E_FAIL : S_OK;
}

HRESULT CModeBase::BeginFadeOut(unsigned length, int life, const float* colour) {
  phase = kPhaseFadeOut;
  frameCounter = 0;
  fadeLength = length;
  return AddScreenFade(11, life, colour);
}

HRESULT CModeBase::CreateSystemEffects() {
  if (!env || !system) return E_FAIL;
  delete systemEffects;
  systemEffects = new (std::nothrow) CManageEffect;
  if (!systemEffects || FAILED(systemEffects->Create(env, static_cast<DWORD>(system->rules.effectFlags)))) return E_FAIL;
  return S_OK;
}

void CModeBase::BeginScreen() {
  env->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  env->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  env->ChangeRenderState(D3DRS_ZENABLE, FALSE);
}

}  // namespace vq4
