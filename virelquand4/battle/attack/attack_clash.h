#pragma once
// The attack clash: attacks of the two players that touch cancel each other
// when one of them is strong enough. The battle mode calls it right after
// both attack managers' updates.
#include "platform/core/win32_types.h"

namespace vq4 {

class CManageAttack;
class CManageEffect;
class CManageSound;

// Player 0's taking-part attacks, in list order, against player 1's. The
// lower clash level loses (both on a tie) and every attack of the loser's
// key records the clash mark 6; each clash shows system effect 131 at the
// midpoint (key -1, size = the losing level) and sounds effect 22.
// E_FAIL at once, without a log line, when the effect or the sound fails.
HRESULT JudgeAttackClash(CManageAttack* player0, CManageAttack* player1, CManageEffect* systemEffects,
                         CManageSound* sound);

// The clash mark an attack records, as a hit's outcome code would be.
constexpr int kClashMark = 6;

}  // namespace vq4
