// The battle's drawing: the scene in its fixed order, the super-move
// backdrop, then the status display, the frame rate and the pause menu
// through their hooks (battle_hooks.h).
#include <algorithm>

#include "common/core/log.h"
#include "platform/d3d8/d3d8.h"
#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/field/manage_field.h"
#include "virelquand/battle/mode/mode_battle.h"
#include "virelquand/battle/status/draw_number.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

namespace {

// Logs the message and turns it into E_FAIL, so each draw step can fail with a single return.
HRESULT Failed(const char* text) {
  WriteLog(0, 1, text);
  return E_FAIL;
}

}  // namespace

// Draws in one order: viewport clear, field, backdrop, background effects, shadows, fighters,
// field effects, hurt ranges, attacks, effects, system effects, then the status. The first failing
// step logs and returns E_FAIL, and nothing after it is drawn.
HRESULT CModeBattle::Draw() {
  if (!environment) return E_FAIL;
  CManageD3D& e = *environment;
  CManageTexture* textures = e.GetTextureManager();
  // When linear, linear filtering is set for the scene and switched back to point filtering just
  // before the status display.
  const bool linear = textures && textures->HalfSize() == 0;

  if (field_ && FAILED(field_->ClearBackground())) return Failed("バトル：描画：ビューポートのクリアに失敗しました。\n");
  if (linear && device) {
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  }
  if (field_ && FAILED(field_->Draw())) return Failed("バトル：描画：フィールドの描画に失敗しました。\n");
  // Depth test and depth writes are off, so the backdrop and background effects draw in call order
  // over the field.
  e.ChangeRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  e.ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  e.ChangeRenderState(D3DRS_ZENABLE, FALSE);

  // The super-move backdrop behind the fighter whose darkening runs longer.
  const CCharacter& c0 = *characters_[0];
  const CCharacter& c1 = *characters_[1];
  if ((c0.darkening > 0 || c1.darkening > 0) && backdrop_) {
    // Because the comparison is strict, equal darkening picks fighter 1.
    const CCharacter& c = c0.darkening > c1.darkening ? c0 : c1;
    if (textures) textures->SetTexture(backdrop_->GetTextureIndex(), 0);
    const float z = c.darkeningVector.z;
    // The angle is mirrored for a fighter not facing 0, so z 30 gives 150.
    backdrop_->SetAngle(c.screenFacing == 0 ? z : 180.0f - z);
    float size[2] = {1000.0f, 1000.0f};
    // At 0 degrees the backdrop is 800 by 600, at ±90 it is 600 by 800, and any other angle keeps
    // 1000 by 1000.
    if (z == 0.0f) {
      size[0] = 800.0f;
      size[1] = 600.0f;
    } else if (z == 90.0f || z == -90.0f) {
      size[0] = 600.0f;
      size[1] = 800.0f;
    }
    backdrop_->SetSize(size);
    // A darkening past 2000 fades no further than clear.
    const int t = std::max(0, c.darkening > 1000 ? 2000 - c.darkening : c.darkening);
    const float colour[4] = {c.darkeningColour[0], c.darkeningColour[1], c.darkeningColour[2],
                             c.darkeningColour[3] * static_cast<float>(t) * 0.00075f};
    backdrop_->SetDiffuse(colour);
    const float p = phaseValue_;
    // The UV window is one texture wide and shifted by 3p: phaseValue_ 0.1 gives u from -0.3 to
    // 0.7, so the texture scrolls as the phase value changes.
    const float rectangle[4] = {-3.0f * p, 0.0f, 1.0f - 3.0f * p, 1.0f};
    backdrop_->SetUV(rectangle, 0);
    e.ChangeBlendMode(2);
    backdrop_->Render();
  }

  if (FAILED(backgroundEffects_->Draw())) return Failed("バトル：描画：背景エフェクトの描画に失敗しました。\n");

  e.ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  e.ChangeRenderState(D3DRS_ZENABLE, FALSE);
  // Fighter 0's shadow texture is bound once and serves both fighters' shadows.
  if (textures && c0.shadow) textures->SetTexture(c0.shadow->GetTextureIndex(), 0);
  for (CCharacter* c : characters_)
    if (FAILED(c->DrawShadow())) return Failed("バトル：描画：キャラクターの影の描画に失敗しました。\n");
  // The fighters are depth-tested against each other, while depth writes stay off from the line
  // above.
  e.ChangeRenderState(D3DRS_ZENABLE, TRUE);
  for (CCharacter* c : characters_)
    if (FAILED(c->Draw(0))) return Failed("バトル：描画：キャラクターの描画に失敗しました。\n");

  // Field effects are drawn only when the field exists and both its field and effects switches are
  // on.
  if (field_ && field_->showField && field_->showEffects && FAILED(fieldEffects_->Draw()))
    return Failed("バトル：描画：フィールドエフェクトの描画に失敗しました。\n");

  e.ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  e.ChangeRenderState(D3DRS_ZENABLE, FALSE);
  // Hurt ranges and attacks are drawn untextured with blend mode 3.
  e.ChangeBlendMode(3);
  if (textures) textures->SetTexture(0, 0);
  for (CCharacter* c : characters_)
    if (FAILED(c->DrawHurtRange())) return Failed("バトル：描画：キャラクターの喰らい範囲の描画に失敗しました。\n");
  for (CManageAttack* a : attacks_)
    if (FAILED(a->Draw())) return Failed("バトル：描画：キャラクターの攻撃の描画に失敗しました。\n");

  if (FAILED(effects_->Draw())) return Failed("バトル：描画：エフェクトの描画に失敗しました。\n");
  if (FAILED(systemEffects->Draw())) return Failed("バトル：描画：システムエフェクトの描画に失敗しました。\n");

  // During the ending no status is drawn. The status result is ignored, so it cannot fail Draw.
  if (phase != kEnding) {
    if (linear) {
      e.ChangeTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
      e.ChangeTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    }
    DrawStatus();
  }
  return S_OK;
}

HRESULT CModeBattle::DrawStatus() { return DrawBattleStatus(*this); }

// Skipped during the ending or when there is no number drawer, and it answers S_OK either way.
HRESULT CModeBattle::DrawFps(unsigned framesPerSecond) {
  if (phase == kEnding || !numbers_) return S_OK;
  CManageTexture* textures = environment ? environment->GetTextureManager() : nullptr;
  if (textures) textures->SetTexture(numberTexture_, 0);
  const float at[2] = {400.0f, 44.0f};
  numbers_->DrawNumber(static_cast<int>(framesPerSecond), 2, 2, at, 1.0f, 1.0f, 1);
  return S_OK;
}

// Having no menu is not an error, and any failing menu draw becomes E_FAIL.
HRESULT CModeBattle::DrawMenu() {
  if (!menu_) return S_OK;
  return FAILED(menu_->Draw()) ? E_FAIL : S_OK;
}

}  // namespace vq3
