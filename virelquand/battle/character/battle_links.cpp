/*
 * Thin wrappers for the character's steps to query and change the attack and field managers; each
 * does nothing, or reports false, when the manager it needs is missing.
 */
#include "virelquand/battle/character/battle_links.h"

#include "virelquand/battle/attack/core/manage_attack.h"
#include "virelquand/battle/field/manage_field.h"

namespace vq3 {

bool AnyAttackActive(CManageAttack* attacks) { return attacks != nullptr && attacks->IsAnyActive() != 0; }

void DeleteAttacksOfKey(CManageAttack* attacks, int key) {
  if (attacks != nullptr) attacks->DeleteByKey(key);
}

void SetFieldDisplay(CManageField** field, int which, int on) {
  if (field == nullptr || *field == nullptr) return;
  (which == 0 ? (*field)->showField : (*field)->showEffects) = on;
}

}  // namespace vq3
