/*
 * Runs the title logo in three phases chosen in FrameShift: a black wait of kBlackSteps, the logo
 * effect for kLogoSteps, then a fade-out of kFadeOutLength. Each phase's work runs before the base
 * class's own step, and Draw clears to black beneath the system effects.
 */
#include "virelquand/game/modes/mode_logo.h"

#include "common/core/log.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/game/modes/mode_screen.h"

namespace vq3 {

HRESULT CModeLogo::Init(CManageD3D* env, CManageGameSystem* system) {
  // Both pointers are checked before InitBase, so a null never reaches the base; each null logs
  // and returns E_POINTER.
  if (!env) {
    WriteLog(1, 1, "タイトルロゴ：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!system) {
    WriteLog(1, 1, "タイトルロゴ：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (FAILED(InitBase(env, system, 0xFFFF))) {
    WriteLog(0, 1, "タイトルロゴ：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  phase = kPhaseFadeIn;
  frameCounter = 0;
  length = kBlackSteps;
  return S_OK;
}

HRESULT CModeLogo::FrameShift(CManageInput* input) {
  if (phase == kPhaseFadeIn) {
    // If AddBasic fails, the phase stays at fade-in and the effect is tried again on the next
    // step.
    if (frameCounter >= length - 1) {
      if (FAILED(systemEffects->AddBasic(0, kEffectLogo, nullptr, 0, 0))) return E_FAIL;
      phase = kPhaseRun;
      frameCounter = 0;
      length = kLogoSteps;
    }
  } else if (phase == kPhaseRun) {
    // Pre-increment: the run phase lasts exactly kLogoSteps calls before the fade-out starts.
    if (++frameCounter >= kLogoSteps) {
      phase = kPhaseFadeOut;
      frameCounter = 0;
      length = kFadeOutLength;
    }
  }
  return CModeBase::FrameShift(input);
}

HRESULT CModeLogo::Draw() {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  if (FAILED(systemEffects->Draw())) {
    WriteLog(0, 1, "タイトルロゴ：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3
