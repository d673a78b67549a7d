// Effect opcodes: the effects a script adds to the effect, system and
// background managers. Their rows join this family with the attack
// manager's opcodes.
#include "virelquand/battle/character/action_ops.h"

namespace vq3 {

std::span<const ActionOpcode> EffectOpcodes() { return {}; }

}  // namespace vq3
