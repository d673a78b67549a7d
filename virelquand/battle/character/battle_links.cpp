#include "virelquand/battle/character/battle_links.h"

#include "virelquand/battle/field/manage_field.h"

namespace vq3 {

// No attack manager exists yet: no attack runs and none is deleted.
bool AnyAttackActive(CManageAttack*) { return false; }

void DeleteAttacksOfKey(CManageAttack*, int) {}

void SetFieldDisplay(CManageField** field, int which, int on) {
  if (field == nullptr || *field == nullptr) return;
  (which == 0 ? (*field)->showField : (*field)->showEffects) = on;
}

}  // namespace vq3
