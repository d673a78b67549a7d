// Drawing a character: weapons and body with their ground shadows, the hurt
// spheres, and the trails. A headless character draws nothing.
#include "virelquand4/battle/character/character.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_d3d.h"

namespace vq4 {

namespace {

const char kWeaponDrawFailed[] = "キャラクタークラス：描画：武器の描画に失敗しました。\n";
const char kBodyDrawFailed[] = "キャラクタークラス：描画：キャラクターの描画に失敗しました。\n";
const char kHurtRangeFailed[] = "キャラクタークラス：描画：喰らい範囲の描画に失敗しました。\n";

}  // namespace

// Draws in four passes: the weapons and then the body with Render(1) while depth is tested but not
// written, then the body with Render(0) with depth writes and alpha testing on, then the weapons
// with Render(0) again. Because pass 1 writes no depth, the later passes are never hidden by it.
HRESULT CCharacter::Draw() {
  // Nothing is drawn and S_OK comes back when headless, without an environment or without a skin.
  // Without a skin the weapons are skipped too.
  if (headless || environment == nullptr || !skin) return S_OK;
  CManageD3D& env = *environment;

  env.ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  env.ChangeRenderState(D3DRS_ZENABLE, TRUE);
  env.ChangeBlendMode(BLEND_ALPHA);
  for (CharacterWeapon& w : weapons) {
    // A weapon whose alpha is 0 or less, or that has no mesh, is skipped here and again in the
    // last pass.
    if (w.alpha <= 0.0f || !w.mesh) continue;
    if (FAILED(w.mesh->Render(1))) {
      WriteLog(0, 1, kWeaponDrawFailed);
      return E_FAIL;
    }
  }

  if (FAILED(skin->Render(1))) {
    WriteLog(0, 1, kBodyDrawFailed);
    return E_FAIL;
  }
  env.ChangeRenderState(D3DRS_ZWRITEENABLE, TRUE);
  env.ChangeRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  // A tinted body adds its colour to the texture instead of modulating it.
  if (tinted) env.ChangeTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
  // The result is kept so that the colour operation and the alpha test are put back before the
  // failure check can return.
  const HRESULT body = skin->Render(0);
  if (tinted) env.ChangeTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  env.ChangeRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  if (FAILED(body)) {
    WriteLog(0, 1, kBodyDrawFailed);
    return E_FAIL;
  }

  for (CharacterWeapon& w : weapons) {
    if (w.alpha <= 0.0f || !w.mesh) continue;
    env.ChangeRenderState(D3DRS_ZWRITEENABLE, TRUE);
    env.ChangeRenderState(D3DRS_ZENABLE, TRUE);
    env.ChangeBlendMode(BLEND_ALPHA);
    HRESULT hr;
    // With colour-state bit 0x40 the weapon is drawn black at its own alpha. Afterwards its colour
    // is set to white at that alpha, whatever colour it had before.
    if ((colourState & 0x40) != 0) {
      const float black[4] = {0.0f, 0.0f, 0.0f, w.alpha};
      const float white[4] = {1.0f, 1.0f, 1.0f, w.alpha};
      w.mesh->SetColor(black);
      hr = w.mesh->Render(0);
      w.mesh->SetColor(white);
    } else {
      hr = w.mesh->Render(0);
    }
    if (FAILED(hr)) {
      WriteLog(0, 1, kWeaponDrawFailed);
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CCharacter::DrawHurtRange() {
  // The spheres are drawn with depth testing and depth writes both off, so they show through the
  // body and through each other.
  if (!showHurtRange || headless || environment == nullptr) return S_OK;
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, FALSE);
  for (CharacterPoint& p : points) {
    if (!p.plane) continue;
    if (FAILED(p.plane->Render())) {
      WriteLog(0, 1, kHurtRangeFailed);
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CCharacter::DrawTrail() { return trailEffects ? trailEffects->Draw() : S_OK; }

}  // namespace vq4
