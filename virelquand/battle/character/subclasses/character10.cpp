// Character 10: a pulsing additive halo over the body.
#include <cmath>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "virelquand/battle/character/subclasses/character_subclasses.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace vq3 {

namespace {

const char kBodyFailed[] = "キャラクタークラス：描画：キャラクターの描画に失敗しました。\n";

}  // namespace

CCharacter10::~CCharacter10() = default;

int CCharacter10::CheckCondition(DWORD flags) { return StandardCondition(flags, variables); }

CCharacter10::HaloLook CCharacter10::Halo(int n, float bodyAlpha) {
  // x pulses between 0 and 1 every 63 frames or so; the halo is largest (scale 1.11) when faintest
  // and smallest (1.01) when brightest, with alpha at most three quarters of the body's.
  const float x = (std::sin(static_cast<float>(n) * 0.1f) + 1.0f) * 0.5f;
  return {1.0f + (1.1f - x) * 0.1f, x * bodyAlpha * 0.75f};
}

HRESULT CCharacter10::DrawExtra() {
  if (!mesh || environment == nullptr) return S_OK;
  // Depth is tested but not written, so the additive halo hides nothing drawn after it.
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, TRUE);
  environment->ChangeBlendMode(BLEND_ADD);
  const HaloLook halo = Halo(frameCounter, alpha);
  mesh->SetScale(halo.scale);
  mesh->SetAlpha(halo.alpha);
  const HRESULT hr = mesh->Render(0, 0);
  // Alpha and a scale of 1 are restored before the result is checked, so the body is left as
  // normal even when the render fails.
  mesh->SetAlpha(alpha);
  mesh->SetScale(1.0f);
  if (FAILED(hr)) {
    WriteLog(0, 1, kBodyFailed);
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3
