#include "virelquand4/game/mode_base.h"

#include "virelquand4/effect/manage_effect.h"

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
