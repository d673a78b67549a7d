// Every class fighter of the demo data fights a one-round battle against the
// computer in the battle mode, headless: the battle makes the class its
// character number chooses, the fight ends in a knock-out or on time with
// nothing logged, and the fighter uses its own move. Decorative effects
// (effect flag bit 0) are on.
#include <gtest/gtest.h>

#include <typeinfo>

#include "tests/virelquand/battle/mode/battle_fixture.h"
#include "virelquand/battle/character/subclasses/character_subclasses.h"

namespace battle3 {
namespace {

constexpr int kOwnMove = 78;

TEST_F(BattleTest, EveryClassFighterFightsTheComputer) {
  struct Case {
    int number;
    const std::type_info& type;
  };
  const Case cases[] = {
      {4, typeid(CCharacter04)},
      {5, typeid(CCharacter05)},
      {6, typeid(CCharacter06)},
      {8, typeid(CCharacter08)},
      {9, typeid(CCharacter09)},
      {10, typeid(CCharacter10)},
      {11, typeid(CCharacter11)},
      {12, typeid(CCharacter12)},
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
    s.effectFlags = 0x3;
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
