/*
 * Binds the battle's hook functions to this edition's pieces. CreateCharacter hands out the class
 * factory's fighter as a raw pointer, and OpenPauseMenu wraps a CBattleMenu behind
 * BattlePauseMenu. The two status functions gather the battle's planes and a BattleView and pass
 * them to DrawStatus. The pause wrapper keeps its own TrainingState, seeded by Init and refreshed
 * from the menu's copy after every Update.
 */
#include "virelquand/battle/mode/battle_hooks.h"

#include <cstring>
#include <new>

#include "common/input/manage_input.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/character/subclasses/character_subclasses.h"
#include "virelquand/battle/menu/battle_menu.h"
#include "virelquand/battle/mode/mode_battle.h"
#include "virelquand/battle/status/battle_status.h"
#include "virelquand/battle/status/draw_number.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

namespace {

// The pause menu of this edition behind the battle's interface.
class PauseMenu : public BattlePauseMenu {
 public:
  HRESULT Init(CManageD3D* environment, const TrainingState& words) {
    words_ = words;
    return menu_.Init(environment, words.word);
  }
  HRESULT Update(CManageInput* input) override {
    const HRESULT result = menu_.Update(input);
    // Copied after every step, not only on close, so Words holds the menu's latest values while it
    // is still open.
    std::memcpy(words_.word, menu_.GetState(), sizeof words_.word);
    return result;
  }
  HRESULT Draw() override { return menu_.Draw(); }
  const TrainingState& Words() const override { return words_; }

 private:
  CBattleMenu menu_;
  TrainingState words_{};
};

}  // namespace

// release hands ownership to the caller, who must delete the fighter.
CCharacter* CreateCharacter(int characterNumber) { return CreateCharacterClass(characterNumber).release(); }

std::unique_ptr<BattlePauseMenu> OpenPauseMenu(CManageD3D* environment, const TrainingState& words) {
  std::unique_ptr<PauseMenu> menu(new (std::nothrow) PauseMenu);
  // Null when either allocation or Init fails; a menu whose Init failed is destroyed here.
  if (!menu || FAILED(menu->Init(environment, words))) return nullptr;
  return menu;
}

status_layout::BattleView StatusViewOf(const CModeBattle& battle) {
  status_layout::BattleView view;
  // A missing fighter leaves its side's default view.
  for (int side = 0; side < 2; ++side)
    if (const CCharacter* c = battle.GetCharacter(side)) view.sides[side] = status_layout::ViewOf(*c);
  const BattleInfo& info = battle.GetInfo();
  view.phase = battle.GetPhaseValue();
  view.pulse = battle.GetPulse();
  view.state = battle.GetPhase();
  view.roundsToWin = battle.GetRoundsToWin();
  // Training is word 0 of the TrainingState.
  view.training = battle.GetTraining().word[0];
  view.playback = battle.IsPlayback();
  view.stepPercent = battle.GetStepPercent();
  view.courseStep = info.word[kInfoCourseStep];
  view.winner = info.word[kInfoWinner];
  view.winnerLifeLeft = info.word[kInfoLastRoundLifeLeft];
  view.comboHitsRound = info.word[kInfoComboHitsRound];
  view.comboDamageRound = info.word[kInfoComboDamageRound];
  return view;
}

HRESULT DrawBattleStatus(CModeBattle& battle) {
  StatusPlanes planes;
  planes.environment = battle.GetEnvironment();
  planes.numbers = battle.GetNumberDrawer();
  // Without a number drawer, numberTexture keeps the value StatusPlanes gives it; an absent frame
  // or gauge plane gives texture index 0.
  if (planes.numbers) planes.numbers->GetTexture(&planes.numberTexture);
  planes.frame = battle.GetGaugeFramePlane();
  planes.frameTexture = planes.frame ? planes.frame->GetTextureIndex() : 0;
  planes.gauge = battle.GetGaugePlane();
  planes.gaugeTexture = planes.gauge ? planes.gauge->GetTextureIndex() : 0;
  planes.icons[0] = battle.GetIconPlane(0);
  planes.icons[1] = battle.GetIconPlane(1);
  planes.backdrop = battle.GetBackdropPlane();
  CCharacter* const characters[2] = {battle.GetCharacter(0), battle.GetCharacter(1)};
  return DrawStatus(planes, StatusViewOf(battle), characters);
}

}  // namespace vq3
