// The figure alone (1815, 1816): never live, the position at the offset.
#include "virelquand/battle/attack/classes/summon/attack_summons.h"
#include "virelquand/battle/attack/core/attack_helpers.h"

namespace vq3 {

HRESULT CAttack1815::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  // Figure only, with no weapon, starting in act01.
  return CreateSummon(effectManager, attackKey, block, offset, angles, {summon::kFigure18, "act01", nullptr});
}

HRESULT CAttack1815::Update() {
  if (BeginStep(Fade::kFigureAndWeapon) == 1) return 1;
  // At frame 30, when unheld, the motion switches to act02 with the swing sound.
  if (unheld_ && frame == 30) {
    Motion("act02");
    if (FAILED(attack::PlaySound(*this, battle_sound::kSummonSwing))) return E_FAIL;
  }
  // Placed every frame, so changes to figurePosition_ or figureAngles_ reach the mesh.
  PlaceFigure();
  return 0;
}

HRESULT CAttack1816::Create(CManageEffect* effectManager, int attackKey, AttackParams* block,
                            const D3DXVECTOR3& offset, const float* angles) {
  // Same figure without a weapon, starting in act03.
  return CreateSummon(effectManager, attackKey, block, offset, angles, {summon::kFigure18, "act03", nullptr});
}

HRESULT CAttack1816::Update() {
  if (BeginStep(Fade::kFigureAndWeapon) == 1) return 1;
  // Frame 20 plays the swing sound and frame 40 changes the motion to act07, both only when
  // unheld.
  if (unheld_) {
    if (frame == 20 && FAILED(attack::PlaySound(*this, battle_sound::kSummonSwing))) return E_FAIL;
    if (frame == 40) Motion("act07");
  }
  PlaceFigure();
  return 0;
}

}  // namespace vq3
