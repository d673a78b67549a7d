/*
 * Creates the battle mode without throwing and passes it out through `made`, even when null, then
 * returns E_OUTOFMEMORY or Init's result.
 */
#include "virelquand/battle/mode/battle_maker.h"

#include <new>

#include "virelquand/battle/mode/mode_battle.h"

namespace vq3 {

HRESULT MakeBattle(const ModeContext& c, CModeBase** made) {
  CModeBattle* battle = new (std::nothrow) CModeBattle;
  *made = battle;
  if (!battle) return E_OUTOFMEMORY;
  return battle->Init(c.environment, c.gameSystem, c.battleInfo, c.training, c.replay);
}

}  // namespace vq3
