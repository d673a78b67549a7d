#include "virelquand/battle/mode/battle_hooks.h"

#include <new>

#include "virelquand/battle/character/character.h"
#include "virelquand4/engine/input/manage_input.h"

namespace vq3 {

namespace {

constexpr int kPauseInput = 8;

class PlainPauseMenu : public BattlePauseMenu {
 public:
  explicit PlainPauseMenu(const TrainingState& words) : words_(words) {}
  HRESULT Update(CManageInput* input) override {
    // One closing step after the press, so that the press which closes the
    // menu is not taken again by the battle as a pause.
    if (closing_) return 1;
    // The press that opened the menu is the step before the first update.
    if (input && (input->IsTriggered(0, kPauseInput) || input->IsTriggered(1, kPauseInput))) closing_ = true;
    return S_OK;
  }
  HRESULT Draw() override { return S_OK; }
  const TrainingState& Words() const override { return words_; }

 private:
  TrainingState words_;
  bool closing_ = false;
};

}  // namespace

CCharacter* CreateCharacter(int) { return new (std::nothrow) CCharacter; }

std::unique_ptr<BattlePauseMenu> OpenPauseMenu(CManageD3D*, const TrainingState& words) {
  return std::unique_ptr<BattlePauseMenu>(new (std::nothrow) PlainPauseMenu(words));
}

HRESULT DrawBattleStatus(CModeBattle&) { return S_OK; }

}  // namespace vq3
