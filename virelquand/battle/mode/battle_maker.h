#pragma once
// The factory row's maker of the battle (mode 6): the battle on the
// application's environment, game system, BattleInfo, TrainingState and
// replay manager.
#include "virelquand/game/app/mode_factory.h"

namespace vq3 {

HRESULT MakeBattle(const ModeContext& context, CModeBase** made);

}  // namespace vq3
