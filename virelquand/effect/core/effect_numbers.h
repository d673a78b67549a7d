#pragma once
// The effect numbers of this edition: for each number the class it creates,
// the owner-key rule, what the class's Create receives after the environment
// (and the key), and the flags bit that gates it. The rows are kept by
// family, one file each (rows_system.cpp, rows_screen.cpp, rows_field.cpp,
// rows_set11.cpp ... rows_set23.cpp). A row whose class is not built yet is
// an OpenRow: listed, but answered as a number in no table. Building a class
// turns its OpenRow<Args...>(n, "CEffectN") into
// BuiltRow<CEffectN, Args...>(n, "CEffectN") in its family's file, with the
// class's header included there.
#include <new>
#include <span>
#include <string>

#include "platform/core/win32_types.h"
#include "virelquand/effect/core/effect.h"

namespace vq3 {

// The arguments of CManageEffect::Add, with the manager's environment and the
// key the row's rule gives.
struct EffectAddArgs {
  CManageD3D* environment = nullptr;
  int key = 0;
  const float* position = nullptr;
  const float* vector = nullptr;
  const float* vector2 = nullptr;
  int param1 = 0;
  int param2 = 0;
  const float* colour = nullptr;
  int side = 0;
};

// Allocates the class into *made and runs its Create; E_OUTOFMEMORY with
// *made null when the allocation failed.
using EffectMaker = HRESULT (*)(const EffectAddArgs& args, CEffect** made);

// Whose key the new effect gets.
enum EffectKeyRule {
  kKeyNone,            // Create takes no key; the owner key stays 0
  kKeyRunning,         // the running key after the step
  kKeyStep,            // the step argument itself
  kKeyRunningUnkept,   // the running key is passed but the class keeps none (owner key 0)
  kKeyNothingCreated,  // 110 and 158: Add returns 0 and creates nothing
};

struct EffectNumberRow {
  int number;
  DWORD gate;  // flags bit without which Add returns 1
  EffectKeyRule keyRule;
  EffectMaker make;  // null while the class is not built
  const char* className;
  std::string (*describe)();  // the Create arguments after the environment, in words
};

// The row of a number, or null when no table lists it.
const EffectNumberRow* FindEffectNumber(int number);
// Every row of every family, ascending by number.
std::span<const EffectNumberRow> EffectNumberTable();

// The families' rows (each file's own list, ascending).
std::span<const EffectNumberRow> SystemEffectRows();
std::span<const EffectNumberRow> ScreenEffectRows();
std::span<const EffectNumberRow> FieldEffectRows();
std::span<const EffectNumberRow> EffectSet11Rows();
std::span<const EffectNumberRow> EffectSet12Rows();
std::span<const EffectNumberRow> EffectSet13Rows();
std::span<const EffectNumberRow> EffectSet14Rows();
std::span<const EffectNumberRow> EffectSet15Rows();
std::span<const EffectNumberRow> EffectSet16Rows();
std::span<const EffectNumberRow> EffectSet17Rows();
std::span<const EffectNumberRow> EffectSet18Rows();
std::span<const EffectNumberRow> EffectSet19Rows();
std::span<const EffectNumberRow> EffectSet20Rows();
std::span<const EffectNumberRow> EffectSet21Rows();
std::span<const EffectNumberRow> EffectSet22Rows();
std::span<const EffectNumberRow> EffectSet23Rows();

// Test surface: while set, FindEffectNumber looks numbers up in these rows
// (ascending) instead of the game's table. An empty span restores the table.
void SetEffectRowsForTest(std::span<const EffectNumberRow> rows);

// How one Create argument is taken from the arguments of Add.
namespace effect_arg {

// A three-float argument, handed on as floats or as a D3DX vector.
struct VectorRef {
  const float* v;
  operator const float*() const { return v; }
  template <class Vector>
  operator const Vector*() const {
    return reinterpret_cast<const Vector*>(v);
  }
};

struct Key {
  static int Get(const EffectAddArgs& a) { return a.key; }
  static std::string Describe() { return "key"; }
};
struct Position {
  static VectorRef Get(const EffectAddArgs& a) { return {a.position}; }
  static std::string Describe() { return "position"; }
};
struct Vector {
  static VectorRef Get(const EffectAddArgs& a) { return {a.vector}; }
  static std::string Describe() { return "vector"; }
};
struct Vector2 {
  static VectorRef Get(const EffectAddArgs& a) { return {a.vector2}; }
  static std::string Describe() { return "vector2"; }
};
struct Param1 {
  static int Get(const EffectAddArgs& a) { return a.param1; }
  static std::string Describe() { return "param1"; }
};
// param1, with 0 standing for a default.
template <int Default>
struct Param1Or {
  static int Get(const EffectAddArgs& a) { return a.param1 == 0 ? Default : a.param1; }
  static std::string Describe() { return "param1, or " + std::to_string(Default) + " when 0"; }
};
struct Param2 {
  static int Get(const EffectAddArgs& a) { return a.param2; }
  static std::string Describe() { return "param2"; }
};
struct Colour {
  static const float* Get(const EffectAddArgs& a) { return a.colour; }
  static std::string Describe() { return "colour"; }
};
struct Side {
  static int Get(const EffectAddArgs& a) { return a.side; }
  static std::string Describe() { return "side"; }
};
template <int V>
struct Int {
  static int Get(const EffectAddArgs&) { return V; }
  static std::string Describe() { return std::to_string(V); }
};
std::string DescribeColour(const float rgba[4]);
// A colour the factory builds, passed as four floats.
template <float R, float G, float B, float A>
struct FixedColour {
  static constexpr float kValue[4] = {R, G, B, A};
  static const float* Get(const EffectAddArgs&) { return kValue; }
  static std::string Describe() { return DescribeColour(kValue); }
};

template <class... Args>
std::string DescribeArgs() {
  if constexpr (sizeof...(Args) == 0) {
    return "none";
  } else {
    std::string text;
    ((text += (text.empty() ? "" : ", ") + Args::Describe()), ...);
    return text;
  }
}

}  // namespace effect_arg

template <class Class, class... Args>
HRESULT MakeEffect(const EffectAddArgs& a, CEffect** made) {
  Class* effect = new (std::nothrow) Class();
  *made = effect;
  if (!effect) return E_OUTOFMEMORY;
  return effect->Create(a.environment, Args::Get(a)...);
}

// The key argument a rule puts before the row's own arguments.
template <EffectKeyRule Rule, class... Args>
std::string DescribeRow() {
  if constexpr (Rule == kKeyNone || Rule == kKeyNothingCreated)
    return effect_arg::DescribeArgs<Args...>();
  else
    return effect_arg::DescribeArgs<effect_arg::Key, Args...>();
}

template <class Class, EffectKeyRule Rule, class... Args>
HRESULT MakeEffectWithRule(const EffectAddArgs& a, CEffect** made) {
  if constexpr (Rule == kKeyNone)
    return MakeEffect<Class, Args...>(a, made);
  else
    return MakeEffect<Class, effect_arg::Key, Args...>(a, made);
}

// A row whose class exists: Create gets the environment, the key the rule
// gives (none for kKeyNone), then Args.
template <class Class, EffectKeyRule Rule, class... Args>
constexpr EffectNumberRow BuiltRow(int number, const char* className, DWORD gate = 0) {
  return {number, gate, Rule, &MakeEffectWithRule<Class, Rule, Args...>, className, &DescribeRow<Rule, Args...>};
}
// A row whose class is still to be built: listed, answered as a number in no table.
template <EffectKeyRule Rule, class... Args>
constexpr EffectNumberRow OpenRow(int number, const char* className, DWORD gate = 0) {
  return {number, gate, Rule, nullptr, className, &DescribeRow<Rule, Args...>};
}
// 110 and 158: Add returns 0 and creates nothing.
constexpr EffectNumberRow NothingRow(int number) { return {number, 0, kKeyNothingCreated, nullptr, "", nullptr}; }

}  // namespace vq3
