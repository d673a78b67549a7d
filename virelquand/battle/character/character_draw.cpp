// The fighter drawn: its body (with the additive tint of the status looks)
// and weapons, its shadow (the mesh's own or the plane on the ground), and
// the hurt-range display. The battle sets the camera and, for the shadow
// plane and the hurt ranges, the texture and depth states first.
#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace vq3 {

namespace {

const char kBodyFailed[] = "キャラクタークラス：描画：キャラクターの描画に失敗しました。\n";
const char kWeaponFailed[] = "キャラクタークラス：描画：武器の描画に失敗しました。\n";
const char kWeaponShadowFailed[] = "キャラクタークラス：描画：武器の影の描画に失敗しました。\n";

void Set(float* rgba, float r, float g, float b, float a) {
  rgba[0] = r;
  rgba[1] = g;
  rgba[2] = b;
  rgba[3] = a;
}

bool Shown(const CharacterWeapon& w) { return w.mesh && w.alpha > 0.0f; }

}  // namespace

HRESULT CCharacter::Draw(int pass) {
  // A fighter without a window has nothing to draw with.
  if (environment == nullptr) return S_OK;
  CManageD3D& e = *environment;
  if (mesh) {
    e.ChangeRenderState(D3DRS_ZWRITEENABLE, TRUE);
    e.ChangeRenderState(D3DRS_ZENABLE, TRUE);
    e.ChangeRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    e.ChangeBlendMode(BLEND_ALPHA);
    // The tint adds the texture's colour to the body's.
    if (tint) e.ChangeTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    if (FAILED(mesh->Render(pass, 0))) {
      WriteLog(0, 1, kBodyFailed);
      return E_FAIL;
    }
    e.ChangeRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    if (tint) e.ChangeTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  }
  for (CharacterWeapon& w : weapons) {
    if (!Shown(w)) continue;
    e.ChangeRenderState(D3DRS_ZWRITEENABLE, TRUE);
    e.ChangeRenderState(D3DRS_ZENABLE, TRUE);
    e.ChangeBlendMode(BLEND_ALPHA);
    if (FAILED(w.mesh->Render(pass, 0))) {
      WriteLog(0, 1, kWeaponFailed);
      return E_FAIL;
    }
  }
  return DrawExtra();
}

HRESULT CCharacter::DrawShadow() {
  if (environment == nullptr) return 1;
  CManageD3D& e = *environment;
  if (options & 1) {
    // Detailed shadows: the meshes flattened onto the ground.
    e.ChangeBlendMode(BLEND_ALPHA);
    if (mesh && FAILED(mesh->Render(0, 1))) return E_FAIL;
    for (CharacterWeapon& w : weapons) {
      if (!Shown(w)) continue;
      if (FAILED(w.mesh->Render(0, 1))) {
        WriteLog(0, 1, kWeaponShadowFailed);
        return E_FAIL;
      }
    }
    return S_OK;
  }
  if (!shadow) return 1;
  e.ChangeBlendMode(BLEND_DARKEN);
  // A fading fighter leaves a fainter shadow.
  const float faint[4] = {alpha, alpha, alpha, 1.0f};
  shadow->SetDiffuse(faint);
  return shadow->Render();
}

void CCharacter::HurtRangeColour(std::size_t i, float* rgba) const {
  if (i == 0) {
    if (invulnerable > 0)
      Set(rgba, 1.0f, 1.0f, 1.0f, 1.0f);
    else
      Set(rgba, 1.0f, 0.0f, 0.0f, 1.0f);
    return;
  }
  if (i < hurtRanges.size() && hurtRanges[i].hit != 0)
    Set(rgba, 1.0f, 0.5f, 1.0f, 0.5f);
  else if (stagger == 0)
    Set(rgba, 0.0f, 0.5f, 1.0f, 0.5f);
  else if (stagger == 1)
    Set(rgba, 0.0f, 1.0f, 0.5f, 0.5f);
  else if (stagger == 2)
    Set(rgba, 1.0f, 1.0f, 0.0f, 0.5f);
  else
    Set(rgba, 1.0f, 0.0f, 0.5f, 0.5f);
}

HRESULT CCharacter::DrawHurtRange() {
  if (showHurtRange == 0 || hurtMask == 0) return S_OK;
  if (!billboard) return 1;
  for (std::size_t i = 0; i < hurtRanges.size(); ++i) {
    const HurtRange& h = hurtRanges[i];
    if (h.kind == 0 && (hurtMask & 1) == 0) continue;
    if (h.kind == 1 && (hurtMask & 2) == 0) continue;
    if (h.point == nullptr) continue;
    billboard->SetPosition(&h.point->x);
    const float size[2] = {2.0f * h.radius, 2.0f * h.radius};
    billboard->SetSize(size);
    float colour[4];
    HurtRangeColour(i, colour);
    billboard->SetDiffuse(colour);
    // A range that fails to draw leaves the others to be drawn.
    billboard->Render();
  }
  return S_OK;
}

}  // namespace vq3
