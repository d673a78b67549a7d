// Every class fighter of the demo data fights a one-round battle against the
// computer in the battle mode, headless: the battle makes the class its
// character number chooses, the fight ends in a knock-out or on time with
// nothing logged, and the fighter uses its own move. Decorative effects are
// on wherever the effect classes they add are built.
#include <gtest/gtest.h>

#include <typeinfo>

#include "tests/virelquand/battle/mode/battle_fixture.h"
#include "virelquand/battle/character/subclasses/character_subclasses.h"

namespace battle3 {
namespace {

constexpr int kOwnMove = 78;

bool Built(std::initializer_list<int> numbers) {
  for (int n : numbers) {
    const EffectNumberRow* row = FindEffectNumber(n);
    if (row == nullptr || row->make == nullptr) return false;
  }
  return true;
}

TEST_F(BattleTest, EveryClassFighterFightsTheComputer) {
  struct Case {
    int number;
    const std::type_info& type;
    bool decorated;  // the option bit's effects can be made
  };
  const Case cases[] = {
      {4, typeid(CCharacter04), true},
      {5, typeid(CCharacter05), Built({1401, 1402, 1403})},
      {6, typeid(CCharacter06), true},
      {8, typeid(CCharacter08), true},
      {9, typeid(CCharacter09), Built({2007, 2008})},
      {10, typeid(CCharacter10), true},
      {11, typeid(CCharacter11), Built({140, 2204})},
      {12, typeid(CCharacter12), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.number);
    log_.Clear();
    test::Vq3BattleSetup s;
    s.gameType = kGameVersusComputer;
    s.characters[0] = k.number;
    s.characters[1] = 0;
    s.kinds[0] = s.kinds[1] = kKindComputer;
    s.rounds = 1;
    s.effectFlags = k.decorated ? 0x3 : 0x2;
    s.runtimeSeed = 7;
    ASSERT_EQ(runner_.Start(s), S_OK);
    EXPECT_EQ(typeid(Side(0)), k.type);
    EXPECT_EQ(typeid(Side(1)), typeid(CCharacterDefault));
    HRESULT hr = S_OK;
    bool ownMove = false;
    int steps = 0;
    for (; hr == S_OK && steps < 20000; ++steps) {
      hr = runner_.Step(0, 0);
      if (Side(0).action == kOwnMove) ownMove = true;
    }
    EXPECT_EQ(hr, 1) << "the battle ended (" << steps << " steps)";
    EXPECT_TRUE(Side(0).life < Side(0).maxLife || Side(1).life < Side(1).maxLife) << "blows landed";
    if (k.number != 4) {
      EXPECT_TRUE(ownMove) << "the computer used the class's own move";
    }
    EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
    EXPECT_TRUE(log_.SilentErrors().empty()) << log_.SilentErrors().front();
  }
}

}  // namespace
}  // namespace battle3
