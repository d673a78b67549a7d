#include "virelquand/battle/character/battle_links.h"

namespace vq3 {

// No attack manager or field manager exists yet: no attack runs, none is
// deleted, and no field shows.
bool AnyAttackActive(CManageAttack*) { return false; }

void DeleteAttacksOfKey(CManageAttack*, int) {}

void SetFieldDisplay(CManageField**, int, int) {}

}  // namespace vq3
