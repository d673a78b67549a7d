#pragma once
// The attack numbers: for each number the class it creates and what that
// class's Create is given.
#include <span>

#include "platform/core/win32_types.h"
#include "virelquand4/battle/attack/attack.h"

namespace vq4 {

// The arguments of CManageAttack::Add that a class may take, with the
// manager's effect manager and the new key.
struct AttackCreateArgs {
  CManageEffect* effects = nullptr;
  int key = 0;
  const AttackParams* params = nullptr;
  const float* position = nullptr;
  const float* rotation = nullptr;
};

// Allocates the class into *made and runs its Create; E_OUTOFMEMORY with
// *made null when the allocation failed (Create is then not called).
using AttackMaker = HRESULT (*)(const AttackCreateArgs& args, CAttack** made);

struct AttackNumberRow {
  int number;
  AttackMaker make;
  const char* className;
};

// The row of a number, or null when the number is not an attack number.
const AttackNumberRow* FindAttackNumber(int number);
// Every row, in ascending number order.
std::span<const AttackNumberRow> AttackNumberTable();

}  // namespace vq4
