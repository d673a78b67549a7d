#pragma once
// The effect manager of this edition ("エフェクト管理クラス"): creates effects by
// number with a running key, keeps them in one owned list in the order they
// were added (the list code both editions share), steps, draws and deletes
// them, and reaches them by owner key for the attack that added them.
#include "common/effect_list/effect_list.h"
#include "platform/core/win32_types.h"
#include "virelquand/effect/core/effect.h"

namespace vq3 {

class CManageD3D;
class CManageGameSystem;

// Bits of the effect flags word.
constexpr DWORD kEffectFlagExtra = 0x1;  // 126, 127, 132, 143, 200 and the classes' extra layers
constexpr DWORD kEffectFlagField = 0x2;  // the field effects 601 to 642
constexpr DWORD kEffectFlagCutIn = 0x4;  // the cut-in 510

class CManageEffect {
 public:
  CManageEffect() = default;
  ~CManageEffect() = default;  // the list destroys every effect, head first
  CManageEffect(const CManageEffect&) = delete;
  CManageEffect& operator=(const CManageEffect&) = delete;

  // E_POINTER (shown) for a null environment or game system manager.
  HRESULT Create(CManageD3D* environment, CManageGameSystem* gameSystem, DWORD flags);

  // The running key moves by `step` first, whatever follows. 0 created (or
  // nothing to create: 110, 158), 1 not allowed by the flags, E_FAIL for a
  // number in no table, one whose class is not built, or a failed creation
  // (shown, with the number; the list is unchanged).
  HRESULT Add(int step, int id, const float* position, const float* vector, const float* vector2, int param1,
              int param2, const float* colour, int side);
  HRESULT AddBasic(int step, int id, const float* position, int param1, int param2) {
    return Add(step, id, position, nullptr, nullptr, param1, param2, nullptr, 0);
  }
  HRESULT AddWithColour(int step, int id, const float* position, const float* vector, int param1, int param2,
                        const float* colour) {
    return Add(step, id, position, vector, nullptr, param1, param2, colour, 0);
  }

  // Per-key operations. Key -1 reaches every effect for SetDuration and Hold;
  // the others match the key exactly (-1 reaches the effects of key -1).
  // E_FAIL at the first negative result (later effects are left alone).
  HRESULT SetDuration(int key, int value);
  HRESULT SetValue(int key, int value);
  // 1 for a null pointer, calling nothing.
  HRESULT SetTarget(int key, void* pointer);
  HRESULT Hold(int key);
  // 0; every effect of the key is deleted.
  HRESULT DeleteByKey(int key);
  HRESULT DeleteAll();

  HRESULT Delete(CEffect* effect) { return list_.Delete(effect); }
  HRESULT Update() { return list_.Update(); }
  HRESULT Draw() { return list_.Draw(); }

  CManageD3D* GetEnvironment() const { return environment_; }
  CManageGameSystem* GetGameSystem() const { return gameSystem_; }
  DWORD GetFlags() const { return flags_; }
  // The oldest effect; the rest follow through CEffect::next.
  CEffect* GetHead() const { return list_.Head(); }

  // Read by the callers right after an add: the key of the effect just added.
  int runningKey = 0;

 private:
  template <class Operation>
  HRESULT ForKey(bool everyForMinusOne, int key, Operation operation);

  CManageD3D* environment_ = nullptr;
  DWORD flags_ = 0;
  vq::EffectList<CEffect> list_;
  CManageGameSystem* gameSystem_ = nullptr;
};

}  // namespace vq3
