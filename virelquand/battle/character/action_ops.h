#pragma once
// What the opcode families share (each family keeps its handlers in its own
// file and hands its rows to the table, action_opcodes.h).
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/character/action_opcodes.h"

namespace vq3 {

class CCharacter;

namespace action_op {

using R = ActionResult;

// An operand that would index outside its table (or is negative where no
// negative fits): logged, and that part of the opcode is left undone.
void LogIgnoredOperand(int opcode, int value);
// True when `index` is below `count`, compared unsigned (a negative index is
// far beyond any table); otherwise logged as ignored.
bool InTable(const ActionRun& run, int index, int count);
// (0, 0, distance) turned by `rotation` plus `angle` degrees about y: "d
// ahead, a degrees off the facing" of the scripts.
D3DXVECTOR3 Ahead(const D3DXVECTOR3& rotation, float angle, float distance);
// 270 - atan2(dz, dx) in degrees, with (dx, dz) from `from` to `to`: the
// facing that looks from one to the other.
float FacingTowards(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
// The character no longer follows a point.
void ClearAttachment(CCharacter& c);

}  // namespace action_op

}  // namespace vq3
