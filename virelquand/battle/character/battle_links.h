#pragma once
// What the character's own steps ask of the battle's attack manager and
// field manager, in one place (the attack opcodes call the attack manager
// themselves).
#include "platform/core/win32_types.h"

namespace vq3 {

class CManageAttack;
class CManageEffect;
class CManageField;

// Whether ProcessAction refuses a null attack manager (E_POINTER, shown).
inline constexpr bool kAttackManagerRequired = true;

// True while the manager holds an active attack.
bool AnyAttackActive(CManageAttack* attacks);
// Deletes the attacks of the key (the manager's DeleteByKey).
void DeleteAttacksOfKey(CManageAttack* attacks, int key);
// Sets the field manager's first (which 0: its meshes) or second display
// switch (its ambient effects); nothing without a field.
void SetFieldDisplay(CManageField** field, int which, int on);

}  // namespace vq3
