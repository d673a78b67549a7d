// Attack opcodes: the attacks a script adds to the character's attack
// manager and the parameters it sets by key. Their rows join this family
// with the attack manager.
#include "virelquand/battle/character/action_ops.h"

namespace vq3 {

std::span<const ActionOpcode> AttackOpcodes() { return {}; }

}  // namespace vq3
