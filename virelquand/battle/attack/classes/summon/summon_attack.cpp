/*
 * Implements what the summons share. CreateSummon loads the figure and the optional weapon meshes
 * and places them. BeginStep starts each Update: it runs the life step, moves the figure's motion
 * one frame on and sets the fade alpha. The placing helpers then move the meshes from the figure's
 * position, angles and bones. Draw renders the owned meshes itself with depth and the translucent
 * blend mode. Trail, Sparks and Explode add effects, and Explode also rewrites the hit params for
 * the burst.
 */
#include "virelquand/battle/attack/classes/summon/summon_attack.h"

#include <new>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "virelquand/battle/attack/core/attack_helpers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace vq3 {

namespace {

// Log texts for the four failures below, written with WriteLog.
const char kFigureFailed[] = "攻撃クラス：クラス生成：御使いのメッシュの読み込みに失敗しました。\n";
const char kWeaponFailed[] = "キャラクタークラス：武器生成：武器オブジェクトの生成に失敗しました。\n";
const char kFigureDrawFailed[] = "攻撃クラス：描画：御使い本体の描画に失敗しました。\n";
const char kWeaponDrawFailed[] = "攻撃クラス：描画：御使いの武器の描画に失敗しました。\n";

constexpr const char* kMeshFolder = "obj/";
// Blend mode for both meshes, set on load and again before each render.
constexpr int kTranslucent = 2;
// Alpha a figure has on creation; the 10-frame fade-in reaches it exactly (10 × 0.075).
constexpr float kShownAlpha = 0.75f;
const float kTrailColour[4] = {1.0f, 0.5f, 0.0f, 1.0f};

}  // namespace

HRESULT CSummonAttack::CreateSummon(CManageEffect* effectManager, int attackKey, AttackParams* block,
                                    const D3DXVECTOR3& offset, const float* angles, const Look& look) {
  if (FAILED(Begin(effectManager, attackKey, block))) return E_FAIL;
  // Kept for Draw; without it Draw draws nothing.
  environment_ = effectManager->GetEnvironment();
  figurePosition_ = position = offset;
  figureAngles_ = attack::FighterAngles(angles);

  // With nothrow a failed allocation gives null and takes the same logged failure as a failed
  // load.
  figure_.reset(new (std::nothrow) CD3DBoneModel());
  if (!figure_ || FAILED(figure_->Load(environment_, look.figure, kMeshFolder, VERTEXTYPE_LV_T))) {
    // Nothing of a half-made figure stays.
    figure_.reset();
    WriteLog(1, 1, kFigureFailed);
    return E_FAIL;
  }
  figure_->SetTranslucent(kTranslucent);
  PlaceFigure();
  alpha_ = kShownAlpha;
  figure_->SetAlpha(alpha_);
  Motion(look.firstMotion);

  // A null weapon name leaves the summon with only the figure, and Draw skips the weapon.
  if (look.weapon) {
    weapon_.reset(new (std::nothrow) CD3DModel());
    if (!weapon_ || FAILED(weapon_->Create(environment_, look.weapon, kMeshFolder, VERTEXTYPE_LV_T))) {
      weapon_.reset();
      // A weapon failure also frees the figure, so a failed Create keeps neither mesh.
      figure_.reset();
      WriteLog(1, 1, kWeaponFailed);
      return E_FAIL;
    }
    weapon_->SetTranslucent(kTranslucent);
  }
  active = 0;
  return 0;
}

HRESULT CSummonAttack::Draw() {
  // Before a successful CreateSummon there is no environment and nothing is drawn.
  if (!environment_) return 0;
  if (figure_) {
    environment_->ChangeRenderState(D3DRS_ZWRITEENABLE, TRUE);
    environment_->ChangeRenderState(D3DRS_ZENABLE, TRUE);
    environment_->ChangeRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    environment_->ChangeBlendMode(kTranslucent);
    if (FAILED(figure_->Render(2, 0))) {
      WriteLog(0, 1, kFigureDrawFailed);
      return E_FAIL;
    }
    environment_->ChangeRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  }
  // The weapon is drawn with depth but without the alpha test used for the figure.
  if (weapon_) {
    environment_->ChangeRenderState(D3DRS_ZWRITEENABLE, TRUE);
    environment_->ChangeRenderState(D3DRS_ZENABLE, TRUE);
    environment_->ChangeBlendMode(kTranslucent);
    if (FAILED(weapon_->Render(2, 0))) {
      WriteLog(0, 1, kWeaponDrawFailed);
      return E_FAIL;
    }
  }
  return 0;
}

D3DXVECTOR3 CSummonAttack::BoneInWorld(int bone) const {
  if (!figure_ || figure_->GetBoneCount() <= 0) return figurePosition_;
  // Out-of-range bones fall back to 0: bone 41 on a figure of 30 bones reads bone 0.
  const int b = bone >= 0 && bone < figure_->GetBoneCount() ? bone : 0;
  return figurePosition_ + attack::Turned(figure_->GetBoneState(b).joint, figureAngles_);
}

D3DXVECTOR3 CSummonAttack::BoneAngles(int bone) const {
  if (!figure_ || figure_->GetBoneCount() <= 0) return D3DXVECTOR3(0, 0, 0);
  const int b = bone >= 0 && bone < figure_->GetBoneCount() ? bone : 0;
  // Pose angles only, without the figure's; HoldWeapon adds those.
  return figure_->GetPoseAngles(b);
}

int CSummonAttack::BeginStep(Fade fade) {
  unheld_ = attack::Unheld(*this);
  // On the end step the motion and fade are left as they were.
  if (Step() == 1) return 1;
  if (figure_) figure_->Advance(1);

  const long long f = frame;
  const long long duration = params.duration;
  // The slow fade reaches 1.0 at frame 50 (50 × 0.02); the others reach 0.75 at frame 10.
  if (fade == Fade::kFigureOnlySlow) {
    if (f <= 50) alpha_ = static_cast<float>(f) * 0.02f;
  } else if (f <= 10) {
    alpha_ = static_cast<float>(f) * 0.075f;
  }
  // Fade-out over the last frames, overriding the fade-in: 9 frames left gives 0.675, and the last
  // frame gives 0.
  if (duration < f + 10) alpha_ = static_cast<float>(duration - f) * 0.075f;
  if (figure_) figure_->SetAlpha(alpha_);
  // Only kFigureAndWeapon fades the weapon; otherwise the weapon keeps whatever alpha it has.
  if (fade == Fade::kFigureAndWeapon && weapon_) weapon_->SetAlpha(alpha_);
  return 0;
}

void CSummonAttack::PlaceFigure() {
  if (!figure_) return;
  figure_->SetPosition(&figurePosition_);
  figure_->SetRotation(&figureAngles_);
}

void CSummonAttack::HoldWeapon(const D3DXVECTOR3& where, int bone) {
  PutWeapon(where);
  if (!weapon_) return;
  // The bone's pose angles plus the figure's angles, so the weapon turns with both.
  const D3DXVECTOR3 angles = BoneAngles(bone) + figureAngles_;
  weapon_->SetRotation(&angles);
}

void CSummonAttack::PutWeapon(const D3DXVECTOR3& where) {
  if (weapon_) weapon_->SetPosition(&where);
}

void CSummonAttack::Motion(const char* name) {
  if (figure_) figure_->SetMotion(name);
}

HRESULT CSummonAttack::Trail(int life, int segments) {
  // The trail follows the two points and outlives a deletion by key: the
  // summon's memory is kept until it is gone.
  LendPoint(life);
  return attack::AddEffectWithColour(*this, -1, 160, trailA_, trailB_, life, segments, kTrailColour);
}

void CSummonAttack::Sparks() { attack::Spark(*this, position); }

HRESULT CSummonAttack::Explode() {
  if (FAILED(attack::PlaySound(*this, battle_sound::kBlast))) return E_FAIL;
  if (FAILED(attack::AddEffectWithColour(*this, 0, 140, attack::GroundPoint(position), nullptr, 16, 30, nullptr)))
    return E_FAIL;
  for (int i = 0; i < 3; ++i) {
    // For non-negative random values, spark i lasts 20 + 10i frames, with a second value from 20 +
    // 5i to 24 + 5i.
    const int param2 = attack::RuntimeRandom() % 5 + 5 * i + 20;
    attack::AddEffectBasic(*this, -1, 1401, position, 20 + 10 * i, param2);
  }
  // The burst's own hit data replaces what the attack carried, and rehitWait is reset to 0.
  params.kind = 1;
  params.radius = 5.0f;
  params.damage = 580;
  params.chipDamage = 70;
  params.knockVertical = 40.0f;
  params.hitSound = battle_sound::kSummonWeaponHit;
  rehitWait = 0;
  return 0;
}

}  // namespace vq3
