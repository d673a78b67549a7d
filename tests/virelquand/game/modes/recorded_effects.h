#pragma once
// Stand-ins for the system effects the mode screens add (the logo 1, the
// fades 10 and 11): each records its number and arguments and draws
// nothing, so a test sees what a mode asked for and the screen shows only
// the mode's own pictures.
#include <vector>

#include "virelquand/effect/core/effect.h"
#include "virelquand/effect/core/effect_numbers.h"

namespace vq3::test {

struct AddedEffect {
  int number;
  int param1;  // frames of a fade
  int param2;  // its colour
};

inline std::vector<AddedEffect>& AddedEffects() {
  static std::vector<AddedEffect> added;
  return added;
}

template <int N>
class RecordedEffect : public CEffect {
 public:
  HRESULT Create(CManageD3D* environment) { return Create(environment, 0, 0); }
  HRESULT Create(CManageD3D* environment, int param1, int param2) {
    g_pEffectD3D = environment;
    lifetime = param1;
    AddedEffects().push_back({N, param1, param2});
    return S_OK;
  }
  HRESULT Draw() override { return S_OK; }
};

inline const EffectNumberRow kRecordedRows[] = {
    BuiltRow<RecordedEffect<1>, kKeyNone>(1, "RecordedLogo"),
    BuiltRow<RecordedEffect<10>, kKeyNone, effect_arg::Param1, effect_arg::Param2>(10, "RecordedFadeIn"),
    BuiltRow<RecordedEffect<11>, kKeyNone, effect_arg::Param1, effect_arg::Param2>(11, "RecordedFadeOut"),
};

// The stand-ins answer for the effect numbers while this lives.
class RecordedEffects {
 public:
  RecordedEffects() {
    SetEffectRowsForTest(kRecordedRows);
    AddedEffects().clear();
  }
  ~RecordedEffects() { SetEffectRowsForTest({}); }
  RecordedEffects(const RecordedEffects&) = delete;
  RecordedEffects& operator=(const RecordedEffects&) = delete;

  const std::vector<AddedEffect>& Added() const { return AddedEffects(); }
  void Clear() { AddedEffects().clear(); }
  // The last effect added, or number 0.
  AddedEffect Last() const { return AddedEffects().empty() ? AddedEffect{0, 0, 0} : AddedEffects().back(); }
};

}  // namespace vq3::test
