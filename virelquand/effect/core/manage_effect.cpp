/*
 * Creates effects by number and reaches them by owner key. Add moves runningKey, looks the number
 * up with FindEffectNumber, checks the row's rule and flags gate, fills an EffectAddArgs and calls
 * the row's maker, then sets the owner key and appends the effect to list_. The per-key setters
 * share ForKey, which walks list_ from the head through CEffect::next; deletion goes through the
 * list's DeleteIf. Until Create runs, environment_ is null and flags_ is 0, so every gated number
 * answers 1 and makers receive a null environment.
 */
#include "virelquand/effect/core/manage_effect.h"

#include <cstdio>

#include "common/core/log.h"
#include "virelquand/effect/core/effect_numbers.h"

namespace vq3 {

namespace {

// Used for all three E_FAIL cases of Add: a number in no table, a row with no maker and a failed
// maker. snprintf cuts the text at 159 bytes.
void LogCreationFailure(int id) {
  char text[160];
  std::snprintf(text, sizeof text, "エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = %d）\n", id);
  WriteLog(1, 1, text);
}

}  // namespace

// The environment is checked first, so with both null only its message is logged. Success empties
// list_ and restarts runningKey at 0.
HRESULT CManageEffect::Create(CManageD3D* environment, CManageGameSystem* gameSystem, DWORD flags) {
  if (!environment) {
    WriteLog(1, 1, "エフェクト管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!gameSystem) {
    WriteLog(1, 1, "エフェクト管理クラス：クラス生成：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  environment_ = environment;
  gameSystem_ = gameSystem;
  flags_ = flags;
  list_.Clear();
  runningKey = 0;
  return S_OK;
}

HRESULT CManageEffect::Add(int step, int id, const float* position, const float* vector, const float* vector2,
                           int param1, int param2, const float* colour, int side) {
  // The key moves on every call, whatever the number turns out to be.
  runningKey += step;
  // Null means no table lists the number; the key has already moved.
  const EffectNumberRow* row = FindEffectNumber(id);
  // Checked before the gate, so 110 and 158 answer 0 whatever the flags.
  if (row && row->keyRule == kKeyNothingCreated) return S_OK;
  // A gated number answers 1 without logging and without touching the list.
  if (row && row->gate && (flags_ & row->gate) == 0) return 1;
  // A class not built yet answers as a number in no table.
  if (!row || !row->make) {
    LogCreationFailure(id);
    return E_FAIL;
  }

  EffectAddArgs args;
  args.environment = environment_;
  // For example, with runningKey 10, Add(3, ...) makes runningKey 13: a kKeyStep row receives 3,
  // every other rule 13. For kKeyNone the value is set but the maker drops it.
  args.key = row->keyRule == kKeyStep ? step : runningKey;
  args.position = position;
  args.vector = vector;
  args.vector2 = vector2;
  args.param1 = param1;
  args.param2 = param2;
  args.colour = colour;
  args.side = side;
  CEffect* effect = nullptr;
  const HRESULT result = row->make(args, &effect);
  // A maker can fail after allocating, so the object is deleted here; a null effect means the
  // allocation failed.
  if (!effect || FAILED(result)) {
    delete effect;
    LogCreationFailure(id);
    return E_FAIL;
  }
  // The owner key the rule gives, whatever the class kept of its argument.
  effect->key = row->keyRule == kKeyRunning || row->keyRule == kKeyStep ? args.key : 0;
  // Only a successful add sets the global.
  g_currentEffectFlags = flags_;
  list_.Append(effect);
  return S_OK;
}

template <class Operation>
HRESULT CManageEffect::ForKey(bool everyForMinusOne, int key, Operation operation) {
  for (CEffect* effect = list_.Head(); effect; effect = effect->next) {
    // With everyForMinusOne and key -1 nothing is skipped; otherwise only effects of exactly that
    // key are visited.
    if (!(everyForMinusOne && key == -1) && effect->key != key) continue;
    // Effects before the failing one keep the change.
    if (FAILED(operation(*effect))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageEffect::SetDuration(int key, int value) {
  return ForKey(true, key, [value](CEffect& e) { return e.SetDuration(value); });
}

HRESULT CManageEffect::SetValue(int key, int value) {
  return ForKey(false, key, [value](CEffect& e) { return e.SetValue(value); });
}

HRESULT CManageEffect::SetTarget(int key, void* pointer) {
  // Checked before the walk, so no effect is called.
  if (!pointer) return 1;
  return ForKey(false, key, [pointer](CEffect& e) { return e.SetTarget(pointer); });
}

HRESULT CManageEffect::Hold(int key) {
  // Hold's result is cast so that a negative value counts as failed.
  return ForKey(true, key, [](CEffect& e) { return static_cast<HRESULT>(e.Hold()); });
}

HRESULT CManageEffect::DeleteByKey(int key) {
  // Exact match only: -1 deletes just the effects of key -1.
  list_.DeleteIf([key](const CEffect& effect) { return effect.key == key; });
  return S_OK;
}

HRESULT CManageEffect::DeleteAll() {
  // Every effect matches, leaving the list empty.
  list_.DeleteIf([](const CEffect&) { return true; });
  return S_OK;
}

}  // namespace vq3
