/*
 * Creates effects by looking up their number in the effect number table and appending each one
 * made to the owned list, and passes per-key settings on to effects already in the list. Create
 * must run first: Add passes the stored environment to every effect's Create and gates numbers by
 * the stored flags.
 */
#include "virelquand4/effect/core/manage_effect.h"

#include <cstdio>

#include "virelquand4/effect/core/effect_numbers.h"
#include "common/core/log.h"

namespace vq4 {

HRESULT CManageEffect::Create(CManageD3D* environment, DWORD flags) {
  if (!environment) {
    WriteLog(1, 1, "エフェクト管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  environment_ = environment;
  flags_ = flags;
  // Creating again drops every effect made under the previous environment.
  list_.Clear();
  return 0;
}

HRESULT CManageEffect::Add(int key, int number, const D3DVECTOR* position, const D3DVECTOR* vector, int n,
                           float x, void* p, void* q, int m) {
  if (number == 0) return 0;
  const EffectNumberRow* row = FindEffectNumber(number);
  // Every bit of the gate must be set: with gate kEffectFlagBlood (0x8) and flags 0x1, 0x1 & 0x8
  // is 0, so the number quietly gives 0; a gate of 0 always passes.
  if (row && (flags_ & row->gate) != row->gate) return 0;
  // A class not built yet answers as an unlisted number does.
  if (!row || !row->make) return 1;

  // Set before the maker runs so the new effect's Create sees this manager's detail bit; the
  // global keeps this value after Add returns.
  g_effectDetail = static_cast<int>(flags_ & kEffectFlagDetail);

  EffectAddArgs args;
  args.environment = environment_;
  args.key = key;
  args.position = position;
  args.vector = vector;
  args.n = n;
  args.x = x;
  args.p = p;
  args.q = q;
  args.m = m;
  CEffect* effect = nullptr;
  HRESULT result = row->make(args, &effect);
  // The maker leaves the allocated effect in effect even when its Create fails, so it is deleted
  // here together with any parts it made.
  if (!effect || FAILED(result)) {
    delete effect;
    char text[160];
    std::snprintf(text, sizeof text, "エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = %d）\n",
                  number);
    WriteLog(1, 1, text);
    return E_FAIL;
  }
  list_.Append(effect);
  return 0;
}

HRESULT CManageEffect::DeleteByKey(int key) {
  list_.DeleteIf([key](const CEffect& effect) { return effect.key == key; });
  return 0;
}

HRESULT CManageEffect::SetDuration(int key, int n) {
  list_.ForEach([&](CEffect& effect) {
    if (key == -1 || effect.key == key) effect.SetDuration(n);
  });
  return 0;
}

HRESULT CManageEffect::SetValue(int key, std::int32_t value) {
  list_.ForEach([&](CEffect& effect) {
    if (effect.key == key) effect.SetValue(value);
  });
  return 0;
}

HRESULT CManageEffect::SetParam(int key, std::intptr_t value, int index) {
  list_.ForEach([&](CEffect& effect) {
    if (effect.key == key) effect.SetParam(value, index);
  });
  return 0;
}

HRESULT CManageEffect::SetTarget(int key, void* pointer, int type) {
  list_.ForEach([&](CEffect& effect) {
    if (effect.key == key) effect.SetTarget(pointer, type);
  });
  return 0;
}

HRESULT CManageEffect::Hold(int key) {
  list_.ForEach([&](CEffect& effect) {
    if (key == -1 || effect.key == key) effect.hold = 1;
  });
  return 0;
}

}  // namespace vq4
