/*
 * Maps attack numbers to factory functions that allocate a class and call its Create. Three Takes
 * shapes pick which AttackCreateArgs fields Create receives, and MakeVariant builds the one class
 * behind 1309 to 1311 with a fixed variant 0 to 2. FindAttackNumber binary-searches `kRows`, so
 * the rows must stay in ascending number order. Several numbers may share one class name.
 */
#include "virelquand4/battle/attack/attack_numbers.h"

#include <algorithm>
#include <new>

#include "virelquand4/battle/attack/classes/attack_charge.h"
#include "virelquand4/battle/attack/classes/attack_plain.h"
#include "virelquand4/battle/attack/classes/attack_set1.h"
#include "virelquand4/battle/attack/classes/attack_set4.h"
#include "virelquand4/battle/attack/classes/attack_set6.h"
#include "virelquand4/battle/attack/classes/attack_shots.h"
#include "virelquand4/battle/attack/classes/attack_volley.h"

namespace vq4 {

namespace {

// How a row hands the arguments to its class's Create.
enum class Takes {
  kKeyParamsPoint,                 // key, parameters, position
  kEffectsKeyParamsPoint,          // effect manager, key, parameters, position
  kEffectsKeyParamsPointRotation,  // ... and the rotation
};

// `Takes` is a template argument, so `if constexpr` compiles only the matching Create call; a
// class need only provide the Create overload its rows ask for.
template <class Class, Takes kTakes>
HRESULT Make(const AttackCreateArgs& a, CAttack** made) {
  Class* attack = new (std::nothrow) Class();
  *made = attack;
  if (!attack) return E_OUTOFMEMORY;
  if constexpr (kTakes == Takes::kKeyParamsPoint) {
    return attack->Create(a.key, a.params, a.position);
  } else if constexpr (kTakes == Takes::kEffectsKeyParamsPoint) {
    return attack->Create(a.effects, a.key, a.params, a.position);
  } else {
    return attack->Create(a.effects, a.key, a.params, a.position, a.rotation);
  }
}

// The variant is the Create's last argument, fixed at compile time per row; example: number 1310
// builds CAttack1309 with variant 1.
template <int kVariant>
HRESULT MakeVariant(const AttackCreateArgs& a, CAttack** made) {
  auto* attack = new (std::nothrow) CAttack1309();
  *made = attack;
  if (!attack) return E_OUTOFMEMORY;
  return attack->Create(a.effects, a.key, a.params, a.position, kVariant);
}

// Short names that keep each row of the table on one line.
constexpr Takes kPoint = Takes::kKeyParamsPoint;
constexpr Takes kEffects = Takes::kEffectsKeyParamsPoint;
constexpr Takes kTurned = Takes::kEffectsKeyParamsPointRotation;

// Ascending by number. 1104, 1106, 1107 and 1303 to 1306 are not attack
// numbers.
const AttackNumberRow kRows[] = {
    {1, &Make<CAttack0001, kPoint>, "CAttack0001"},
    {2, &Make<CAttack0002, kPoint>, "CAttack0002"},
    {1101, &Make<CAttack1101, kEffects>, "CAttack1101"},
    {1102, &Make<CAttack1102, kEffects>, "CAttack1102"},
    {1103, &Make<CAttack1103, kEffects>, "CAttack1103"},
    {1105, &Make<CAttack1105, kTurned>, "CAttack1105"},
    {1108, &Make<CAttack1108, kTurned>, "CAttack1108"},
    {1109, &Make<CAttack1109, kEffects>, "CAttack1109"},
    {1201, &Make<CAttack1201, kPoint>, "CAttack1201"},
    {1301, &Make<CAttack1301, kEffects>, "CAttack1301"},
    {1302, &Make<CAttack1302, kTurned>, "CAttack1302"},
    {1307, &Make<CAttack1307, kEffects>, "CAttack1307"},
    {1308, &Make<CAttack1308, kEffects>, "CAttack1308"},
    {1309, &MakeVariant<0>, "CAttack1309"},
    {1310, &MakeVariant<1>, "CAttack1309"},
    {1311, &MakeVariant<2>, "CAttack1309"},
    {1312, &Make<CAttack1312, kEffects>, "CAttack1312"},
    {1313, &Make<CAttack1313, kTurned>, "CAttack1313"},
    {1401, &Make<CAttack1401, kEffects>, "CAttack1401"},
    {1402, &Make<CAttack1402, kEffects>, "CAttack1402"},
    {1403, &Make<CAttack1403, kTurned>, "CAttack1403"},
    {1404, &Make<CAttack1404, kEffects>, "CAttack1404"},
    {1601, &Make<CAttack1601, kTurned>, "CAttack1601"},
    {1602, &Make<CAttack1602, kTurned>, "CAttack1602"},
    {1603, &Make<CAttack1603, kTurned>, "CAttack1603"},
};

}  // namespace

// A view of the static table; it stays valid for the whole run.
std::span<const AttackNumberRow> AttackNumberTable() { return kRows; }

const AttackNumberRow* FindAttackNumber(int number) {
  // lower_bound finds the first row whose number is not below the one asked for. It needs the
  // ascending order, and an out-of-order row would make some numbers unfindable.
  auto row = std::lower_bound(std::begin(kRows), std::end(kRows), number,
                              [](const AttackNumberRow& r, int n) { return r.number < n; });
  // The equality test rejects the gaps. Example: 1104 lands on row 1105 and gives null, and any
  // number above 1603 reaches the end and gives null.
  return row != std::end(kRows) && row->number == number ? &*row : nullptr;
}

}  // namespace vq4
