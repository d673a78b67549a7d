#pragma once
// What the battle mode's tests share: the headless battle runner on the demo
// data, the effect numbers the battle adds itself recorded as they are added
// (and then made as the game makes them), and steps to reach a round state.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/vq3_battle_runner.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/effect/core/effect_numbers.h"

using namespace vq3;

namespace battle3 {

struct AddedEffect {
  int number;
  int param1;
  int param2;
  bool hasPosition;
  std::array<float, 4> colour;
};

inline std::vector<AddedEffect>& Added() {
  static std::vector<AddedEffect> added;
  return added;
}
inline std::map<int, EffectMaker>& Originals() {
  static std::map<int, EffectMaker> originals;
  return originals;
}

class StandInEffect : public CEffect {
 public:
  HRESULT Draw() override { return S_OK; }
};

template <int Number>
HRESULT RecordThenMake(const EffectAddArgs& a, CEffect** made) {
  AddedEffect e{Number, a.param1, a.param2, a.position != nullptr, {0, 0, 0, 0}};
  if (a.colour) e.colour = {a.colour[0], a.colour[1], a.colour[2], a.colour[3]};
  Added().push_back(e);
  if (EffectMaker original = Originals()[Number]) return original(a, made);
  auto* effect = new StandInEffect;
  effect->lifetime = 30;
  *made = effect;
  return S_OK;
}

// The game's table with the battle's own numbers recorded.
class RecordedEffectTable {
 public:
  RecordedEffectTable() {
    const auto table = EffectNumberTable();
    rows_.assign(table.begin(), table.end());
    Wrap<10>();
    Wrap<11>();
    Wrap<101>();
    Wrap<102>();
    Wrap<103>();
    Wrap<131>();
    Wrap<503>();
    SetEffectRowsForTest(rows_);
    Added().clear();
  }
  ~RecordedEffectTable() { SetEffectRowsForTest({}); }
  RecordedEffectTable(const RecordedEffectTable&) = delete;
  RecordedEffectTable& operator=(const RecordedEffectTable&) = delete;

 private:
  template <int Number>
  void Wrap() {
    for (EffectNumberRow& row : rows_)
      if (row.number == Number) {
        Originals()[Number] = row.make;
        row.make = &RecordThenMake<Number>;
        return;
      }
  }
  std::vector<EffectNumberRow> rows_;
};

inline int CountAdded(int number) {
  int n = 0;
  for (const AddedEffect& e : Added()) n += e.number == number ? 1 : 0;
  return n;
}
inline const AddedEffect* LastAdded(int number) {
  const AddedEffect* last = nullptr;
  for (const AddedEffect& e : Added())
    if (e.number == number) last = &e;
  return last;
}

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(runner_.ok()) << runner_.error(); }

  // Steps with no input until the state is reached; false when it is not
  // within `limit` steps.
  bool StepUntil(int state, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (runner_.battle().GetPhase() == state) return true;
      if (runner_.Step(0, 0) != S_OK) return false;
    }
    return runner_.battle().GetPhase() == state;
  }
  CCharacter& Side(int side) { return *runner_.battle().GetCharacter(side); }

  RecordedEffectTable effects_;
  vq::test::LogCapture log_;
  test::Vq3BattleRunner runner_;
};

}  // namespace battle3
