#pragma once
// What a character asks of the battle's attack manager and field manager,
// in one place. The attack manager of this edition comes with its own class
// later; until then the battle has none, a character steps without it, and
// these answer as for a battle without attacks. Their bodies are where the
// manager's calls go when the class lands.
#include "platform/core/win32_types.h"

namespace vq3 {

class CManageAttack;
class CManageEffect;
class CManageField;

// Whether ProcessAction refuses a null attack manager (E_POINTER, shown):
// off while no attack manager exists.
inline constexpr bool kAttackManagerRequired = false;

// True while the manager holds an active attack.
bool AnyAttackActive(CManageAttack* attacks);
// Deletes the attacks of the key (the manager's DeleteByKey).
void DeleteAttacksOfKey(CManageAttack* attacks, int key);
// Sets the field manager's first (which 0: its meshes) or second display
// switch (its ambient effects); nothing without a field.
void SetFieldDisplay(CManageField** field, int which, int on);

}  // namespace vq3
