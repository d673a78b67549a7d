#pragma once
// The attack numbers of this edition: for each number the class it creates
// and what that class's Create receives after the effect manager (for the
// classes that take one), the key and the parameter block. The rows are kept
// by set, one file each (rows_general.cpp for 1, 2 and 100, rows_set11.cpp
// ... rows_set23.cpp). A row whose class is not built yet is an
// OpenAttackRow: listed, but answered as a number in no row. Building a class
// turns its OpenAttackRow<Takes, Inputs...>(n, "CAttackN") into
// BuiltAttackRow<CAttackN, Takes, Inputs...>(n, "CAttackN") in its set's
// file, with the class's header included there.
#include <new>
#include <span>
#include <string>

#include "platform/core/win32_types.h"
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/attack/core/attack.h"

namespace vq3 {

// What CManageAttack::Add hands the factory: its effect manager, the new
// key, the caller's block and the placement inputs.
struct AttackCreateArgs {
  CManageEffect* effects = nullptr;
  int key = 0;
  AttackParams* params = nullptr;
  const float* point = nullptr;      // a point of the character's point table, or null
  D3DXVECTOR3 offset{0, 0, 0};       // Add's own copy of its offset
  const float* angles = nullptr;     // the character's Euler angles
  int marker = 2;                    // the manager's marker
};

// Allocates the class into *made and runs its Create; E_OUTOFMEMORY with
// *made null when the allocation failed (Create is then not called).
using AttackMaker = HRESULT (*)(AttackCreateArgs& args, CAttack** made);

struct AttackNumberRow {
  int number;
  AttackMaker make;  // null while the class is not built
  const char* className;
  std::string (*describe)();  // Create's arguments, in words
};

// The row of a number, or null when no set lists it.
const AttackNumberRow* FindAttackNumber(int number);
// Every row of every set, ascending by number.
std::span<const AttackNumberRow> AttackNumberTable();

// The sets' rows (each file's own list, ascending).
std::span<const AttackNumberRow> GeneralAttackRows();
std::span<const AttackNumberRow> AttackSet11Rows();
std::span<const AttackNumberRow> AttackSet12Rows();
std::span<const AttackNumberRow> AttackSet13Rows();
std::span<const AttackNumberRow> AttackSet14Rows();
std::span<const AttackNumberRow> AttackSet16Rows();
std::span<const AttackNumberRow> AttackSet17Rows();
std::span<const AttackNumberRow> AttackSet18Rows();
std::span<const AttackNumberRow> AttackSet19Rows();
std::span<const AttackNumberRow> AttackSet20Rows();
std::span<const AttackNumberRow> AttackSet21Rows();
std::span<const AttackNumberRow> AttackSet22Rows();
std::span<const AttackNumberRow> AttackSet23Rows();

// Test surface: while set, FindAttackNumber looks numbers up in these rows
// (ascending) instead of the game's table. An empty span restores the table.
void SetAttackRowsForTest(std::span<const AttackNumberRow> rows);

// Whether a class's Create takes the effect manager first.
enum AttackTakes { kNoEffects, kWithEffects };

// How one Create input is taken from the factory's arguments.
namespace attack_arg {

struct Point {
  static const float* Get(const AttackCreateArgs& a) { return a.point; }
  static std::string Describe() { return "point"; }
};
// The offset, which the class copies.
struct Offset {
  static const D3DXVECTOR3& Get(const AttackCreateArgs& a) { return a.offset; }
  static std::string Describe() { return "offset"; }
};
// A pointer to the offset (Add's copy: valid during Create only).
struct OffsetPointer {
  static const float* Get(const AttackCreateArgs& a) { return a.offset; }
  static std::string Describe() { return "offset pointer"; }
};
struct Angles {
  static const float* Get(const AttackCreateArgs& a) { return a.angles; }
  static std::string Describe() { return "angles"; }
};
struct Marker {
  static int Get(const AttackCreateArgs& a) { return a.marker; }
  static std::string Describe() { return "marker"; }
};

template <AttackTakes Takes, class... Inputs>
std::string DescribeRow() {
  std::string text = Takes == kWithEffects ? "effects, key, params" : "key, params";
  ((text += ", " + Inputs::Describe()), ...);
  return text;
}

}  // namespace attack_arg

template <class Class, AttackTakes Takes, class... Inputs>
HRESULT MakeAttack(AttackCreateArgs& a, CAttack** made) {
  Class* attack = new (std::nothrow) Class();
  *made = attack;
  if (!attack) return E_OUTOFMEMORY;
  if constexpr (Takes == kWithEffects)
    return attack->Create(a.effects, a.key, a.params, Inputs::Get(a)...);
  else
    return attack->Create(a.key, a.params, Inputs::Get(a)...);
}

// A row whose class exists.
template <class Class, AttackTakes Takes, class... Inputs>
constexpr AttackNumberRow BuiltAttackRow(int number, const char* className) {
  return {number, &MakeAttack<Class, Takes, Inputs...>, className, &attack_arg::DescribeRow<Takes, Inputs...>};
}
// A row whose class is still to be built: listed, answered as a number in no row.
template <AttackTakes Takes, class... Inputs>
constexpr AttackNumberRow OpenAttackRow(int number, const char* className) {
  return {number, nullptr, className, &attack_arg::DescribeRow<Takes, Inputs...>};
}

}  // namespace vq3
