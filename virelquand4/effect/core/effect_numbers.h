#pragma once
// The effect numbers: for each number the class it creates, what that
// class's Create receives after the environment, and the flags bit that
// gates it. Rows whose class is not built yet are listed but have no maker;
// the manager answers them as it answers unlisted numbers.
#include <cstdint>
#include <new>
#include <span>
#include <string>

#include "platform/core/d3dtypes.h"
#include "platform/core/win32_types.h"
#include "virelquand4/effect/core/effect.h"
#include "virelquand4/effect/core/effect_helpers.h"

namespace vq4 {

// The arguments of CManageEffect::Add, with the manager's environment.
struct EffectAddArgs {
  CManageD3D* environment = nullptr;
  int key = 0;
  const D3DVECTOR* position = nullptr;
  const D3DVECTOR* vector = nullptr;
  int n = 0;
  float x = 0.0f;
  void* p = nullptr;
  void* q = nullptr;
  int m = 0;
};

// Allocates the class into *made and runs its Create; E_OUTOFMEMORY with
// *made null when the allocation failed (Create is then not called).
using EffectMaker = HRESULT (*)(const EffectAddArgs& args, CEffect** made);

struct EffectNumberRow {
  int number;
  DWORD gate;            // flags mask without which the number creates nothing
  EffectMaker make;      // null while the class is not built
  const char* className;
  std::string (*describe)();  // the arguments Create receives, in words
};

// The row of a number, or null when the table does not list it.
const EffectNumberRow* FindEffectNumber(int number);
// Every row, in ascending number order.
std::span<const EffectNumberRow> EffectNumberTable();

// Test surface: while set, FindEffectNumber looks numbers up in these rows
// (ascending) instead of the game's table. An empty span restores the table.
void SetEffectRowsForTest(std::span<const EffectNumberRow> rows);

// How one Create argument is taken from the arguments of Add.
namespace effect_arg {

// A vector argument, handed on as D3DVECTOR or as three floats.
struct VectorRef {
  const D3DVECTOR* v;
  operator const D3DVECTOR*() const { return v; }
  operator const float*() const { return v ? &v->x : nullptr; }
};
// A pointer argument, handed on as whatever pointer type Create takes.
struct PointerRef {
  void* v;
  template <class T>
  operator T*() const {
    return static_cast<T*>(v);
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
struct N {
  static int Get(const EffectAddArgs& a) { return a.n; }
  static std::string Describe() { return "n"; }
};
struct NAsFloat {
  static float Get(const EffectAddArgs& a) { return static_cast<float>(a.n); }
  static std::string Describe() { return "n as a float"; }
};
// n, with 0 standing for a default.
template <int Default>
struct NOr {
  static int Get(const EffectAddArgs& a) { return a.n == 0 ? Default : a.n; }
  static std::string Describe() { return "n, or " + std::to_string(Default) + " when n is 0"; }
};
struct X {
  static float Get(const EffectAddArgs& a) { return a.x; }
  static std::string Describe() { return "x"; }
};
struct XTruncated {
  static int Get(const EffectAddArgs& a) { return vq4::TruncateToInt(a.x); }
  static std::string Describe() { return "x truncated"; }
};
struct P {
  static PointerRef Get(const EffectAddArgs& a) { return {a.p}; }
  static std::string Describe() { return "p"; }
};
struct Q {
  static PointerRef Get(const EffectAddArgs& a) { return {a.q}; }
  static std::string Describe() { return "q"; }
};
struct M {
  static int Get(const EffectAddArgs& a) { return a.m; }
  static std::string Describe() { return "m"; }
};
struct FieldNumber {
  static int Get(const EffectAddArgs&) { return g_effectFieldNumber; }
  static std::string Describe() { return "field number"; }
};
template <int V>
struct Int {
  static int Get(const EffectAddArgs&) { return V; }
  static std::string Describe() { return std::to_string(V); }
};
template <float V>
struct Float {
  static float Get(const EffectAddArgs&) { return V; }
  static std::string Describe();
};
// A fixed colour, passed by pointer to four floats.
template <float R, float G, float B, float A>
struct Colour {
  static constexpr float kValue[4] = {R, G, B, A};
  static const float* Get(const EffectAddArgs&) { return kValue; }
  static std::string Describe();
};

std::string DescribeFloat(float v);  // one decimal: "90.0", "-1.0"
std::string DescribeColour(const float rgba[4]);

template <float V>
std::string Float<V>::Describe() {
  return DescribeFloat(V);
}
template <float R, float G, float B, float A>
std::string Colour<R, G, B, A>::Describe() {
  return DescribeColour(kValue);
}

template <class... Args>
std::string DescribeArgs() {
  if constexpr (sizeof...(Args) == 0) {
    return "nothing";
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

// A row whose class exists.
template <class Class, class... Args>
constexpr EffectNumberRow BuiltRow(int number, const char* className, DWORD gate = 0) {
  return {number, gate, &MakeEffect<Class, Args...>, className, &effect_arg::DescribeArgs<Args...>};
}
// A row whose class is still to be built: listed, but answered as unlisted.
template <class... Args>
constexpr EffectNumberRow OpenRow(int number, const char* className, DWORD gate = 0) {
  return {number, gate, nullptr, className, &effect_arg::DescribeArgs<Args...>};
}

}  // namespace vq4
