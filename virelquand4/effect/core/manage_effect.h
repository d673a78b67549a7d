#pragma once
// The effect manager: creates effects by number, keeps them in one owned
// list in the order they were added, steps, draws and deletes them, and
// reaches them by owner key for the attack that added them.
#include <cstdint>

#include "platform/core/d3dtypes.h"
#include "platform/core/win32_types.h"
#include "virelquand4/effect/core/effect.h"
#include "common/effect_list/effect_list.h"

namespace vq4 {

class CManageD3D;

// Bits of the effect flags word.
constexpr DWORD kEffectFlagDetail = 0x1;    // copied into g_effectDetail by Add
constexpr DWORD kEffectFlagField = 0x2;     // the battle's field effect manager exists
constexpr DWORD kEffectFlagCutIn = 0x4;     // number 510 may be created
constexpr DWORD kEffectFlagBlood = 0x8;     // numbers 175 to 177 may be created

class CManageEffect {
 public:
  CManageEffect() = default;
  ~CManageEffect() = default;  // the list destroys every effect
  CManageEffect(const CManageEffect&) = delete;
  CManageEffect& operator=(const CManageEffect&) = delete;

  // E_POINTER (shown error) for a null environment; nothing is stored then.
  HRESULT Create(CManageD3D* environment, DWORD flags);

  // 0 created (number 0 and gated numbers create nothing and also give 0),
  // 1 for a number the table does not list, E_FAIL when the effect could not
  // be made (shown error with the number; the list is unchanged).
  HRESULT Add(int key, int number, const D3DVECTOR* position, const D3DVECTOR* vector, int n, float x, void* p,
              void* q, int m);

  // Takes an effect built by its owner and puts it at the end of the list,
  // as Add does with the effects it creates.
  void Append(CEffect* effect) { list_.Append(effect); }
  HRESULT Delete(CEffect* effect) { return list_.Delete(effect); }
  // Deletes the effects whose owner key equals the key (-1: keyless only).
  HRESULT DeleteByKey(int key);
  // Key -1 reaches every effect.
  HRESULT SetDuration(int key, int n);
  // Key -1 reaches only the keyless effects.
  HRESULT SetValue(int key, std::int32_t value);
  HRESULT SetParam(int key, std::intptr_t value, int index);
  HRESULT SetTarget(int key, void* pointer, int type);
  // Freezes the effects for their next update; key -1 reaches every effect.
  HRESULT Hold(int key);

  HRESULT Update() { return list_.Update(); }
  HRESULT Draw() { return list_.Draw(); }

  CManageD3D* GetEnvironment() const { return environment_; }
  DWORD GetFlags() const { return flags_; }
  // The oldest effect; the rest follow through CEffect::next.
  CEffect* GetHead() const { return list_.Head(); }

 private:
  CManageD3D* environment_ = nullptr;
  DWORD flags_ = 0;
  vq::EffectList<CEffect> list_;
};

}  // namespace vq4
