// The demo fighters of characters 0, 3 and 5, each of its own class, in
// battles stepped headless in the battle's order: their scripts between them
// throw every attack class, every special move runs against an opponent,
// the subclasses' extras run with the weapons and points they read, two
// fighters (one of them the computer) trade hits until one falls, and the
// runtime's generator never changes the fight.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/crt_rand.h"
#include "tests/virelquand4/battle/character/demo_battle.h"
#include "virelquand4/battle/attack/attack_numbers.h"
#include "virelquand4/effect/core/effect_numbers.h"

using namespace vq4;

namespace {

// Effect 1103 (character 0's sparks) counted, in place of its class.
int g_sparks = 0;
class CountedSpark : public CEffect {
 public:
  HRESULT Draw() override { return 0; }
};
HRESULT MakeSpark(const EffectAddArgs& a, CEffect** made) {
  ++g_sparks;
  auto* effect = new CountedSpark;
  effect->key = a.key;
  effect->lifetime = 10;
  *made = effect;
  return 0;
}
const EffectNumberRow kSparkRows[] = {{1103, 0, &MakeSpark, "CountedSpark", &effect_arg::DescribeArgs<>}};

using demo_battle::DemoBattle;
using demo_battle::FixedTable;

constexpr int kDemoFighters[] = {0, 1, 3, 4, 5};
constexpr int kSpecialFighters[] = {0, 3, 5};
const int kIdle[2] = {0, 0};

using DemoSpecial = demo_battle::DemoTest;

// The attack numbers an action script creates (opcodes 110 and 120), read
// through the interpreter's own table of operand counts.
std::set<int> AttackNumbersOf(const std::vector<short>& words) {
  std::set<int> numbers;
  std::size_t i = 0;
  while (i < words.size()) {
    const int opcode = words[i++];
    if (opcode == 140) {  // a word list, up to its end marker
      while (i < words.size() && words[i++] != 99) {
      }
      continue;
    }
    const ActionOpcode* row = FindActionOpcode(opcode);
    if (row == nullptr || row->operands < 0) break;
    if ((opcode == 110 || opcode == 120) && i + 1 < words.size()) numbers.insert(words[i + 1]);
    i += static_cast<std::size_t>(row->operands);
  }
  return numbers;
}

// The special moves of the demo fighters: actions 71 to 79 that have a script of their own.
std::vector<int> SpecialActions(const CCharacter& c) {
  std::vector<int> actions;
  for (int action = 71; action <= 79; ++action)
    if (c.scripts[static_cast<std::size_t>(action)] != c.scripts[0]) actions.push_back(action);
  return actions;
}

TEST_F(DemoSpecial, TheScriptsThrowEveryAttackClass) {
  std::set<int> thrown;
  for (int character : kDemoFighters) {
    DemoBattle battle;
    ASSERT_TRUE(battle.Create(0, 0, character, 1)) << character;
    const CCharacter& c = battle.fighter(0);
    for (const auto& script : c.scripts) {
      const std::vector<short> words(script.begin(), script.end());
      for (int n : AttackNumbersOf(words)) thrown.insert(n);
    }
  }
  for (const AttackNumberRow& row : AttackNumberTable()) EXPECT_TRUE(thrown.count(row.number)) << row.number;
  for (int n : thrown) EXPECT_NE(FindAttackNumber(n), nullptr) << n;
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Every special move, started against a fighter standing near, makes its
// attacks (or its charged state) and ends back in standing, without a fault.
TEST_F(DemoSpecial, EverySpecialMoveRunsInABattle) {
  for (int character : kSpecialFighters) {
    FixedTable table;
    DemoBattle battle;
    ASSERT_TRUE(battle.Create(0, 0, character, 1));
    CCharacter& c = battle.fighter(0);
    const std::vector<int> actions = SpecialActions(c);
    EXPECT_GE(actions.size(), 6u) << character;
    for (int action : actions) {
      SCOPED_TRACE(testing::Message() << "character " << character << " action " << action);
      for (int i = 0; i < 2; ++i) {
        battle.fighter(i).vitality = battle.fighter(i).maxVitality;
        battle.fighter(i).guard = 10000.0f;
      }
      const int keyBefore = battle.attacks(0).GetRunningKey();
      int counters[CCharacter::kScriptCounters];
      std::copy(std::begin(c.scriptCounter), std::end(c.scriptCounter), counters);
      ASSERT_EQ(c.SetAction(action, 1), S_OK);
      bool changed = false;
      for (int step = 0; step < 240; ++step) {
        ASSERT_EQ(battle.Step(kIdle), S_OK) << step;
        changed = changed || battle.attacks(0).GetRunningKey() != keyBefore ||
                  !std::equal(std::begin(counters), std::end(counters), std::begin(c.scriptCounter));
      }
      EXPECT_TRUE(changed);
      EXPECT_EQ(demo_battle::Unknown(), 0);
      // Back on its feet (or down, after a trade of hits) and ready for the next.
      for (int step = 0; step < 300 && c.currentAction != 1; ++step) ASSERT_EQ(battle.Step(kIdle), S_OK);
      ASSERT_EQ(c.currentAction, 1);
    }
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The classes' extras in a battle: character 0's blade sparks while it is
// shown, character 3's focus opens its rapid shot only while it lasts, and
// character 5's states and cool-downs run down.
TEST_F(DemoSpecial, TheClassesExtrasRunInABattle) {
  FixedTable table;
  {
    DemoBattle battle;
    ASSERT_TRUE(battle.Create(0, 0, 0, 3));
    CCharacter& zero = battle.fighter(0);
    CCharacter& three = battle.fighter(1);
    ASSERT_EQ(zero.weapons.size(), 1u);
    EXPECT_FLOAT_EQ(zero.weapons[0].alpha, 1.0f);
    g_sparks = 0;
    vq4::SetEffectRowsForTest(kSparkRows);
    for (int step = 0; step < 20; ++step) ASSERT_EQ(battle.Step(kIdle), S_OK);
    vq4::SetEffectRowsForTest({});
    EXPECT_EQ(g_sparks, 4);  // the blade sparks every fifth step

    // Character 3: the rapid shot (action 78) is refused until the focus runs.
    EXPECT_EQ(three.scriptCounter[0], 0);
    const int rapid[2] = {0, 0x20 | 0x1};
    ASSERT_EQ(battle.Step(kIdle), S_OK);
    ASSERT_EQ(battle.Step(rapid), S_OK);
    EXPECT_EQ(three.currentAction, 71);  // the same input's shot, tried next
    for (int step = 0; step < 300 && three.currentAction != 1; ++step) ASSERT_EQ(battle.Step(kIdle), S_OK);
    ASSERT_EQ(three.currentAction, 1);
    ASSERT_EQ(battle.Step(kIdle), S_OK);  // standing opens the fighter to commands
    EXPECT_EQ(three.cancelState, 0);
    const int focus[2] = {0, 0x20};
    ASSERT_EQ(battle.Step(focus), S_OK);
    EXPECT_EQ(three.currentAction, 76);
    for (int step = 0; step < 30; ++step) ASSERT_EQ(battle.Step(kIdle), S_OK);
    EXPECT_GT(three.scriptCounter[0], 0);
    const int running = three.scriptCounter[0];
    ASSERT_EQ(battle.Step(kIdle), S_OK);
    EXPECT_EQ(three.scriptCounter[0], running - 1);  // counted down every step
    ASSERT_EQ(battle.Step(rapid), S_OK);
    EXPECT_EQ(three.currentAction, 78);
  }
  {
    DemoBattle battle;
    ASSERT_TRUE(battle.Create(0, 0, 5, 1));
    CCharacter& five = battle.fighter(0);
    ASSERT_EQ(five.SetAction(71, 1), S_OK);
    for (int step = 0; step < 30; ++step) ASSERT_EQ(battle.Step(kIdle), S_OK);
    EXPECT_GT(five.scriptCounter[0], 0);
    EXPECT_GT(five.spirit, 0.0f);  // the spirit state fills the gauge
    // Its cool-down refuses a second charge while the state runs.
    EXPECT_EQ(five.currentAction, 1);
    const int again[2] = {0x20 | 0x8, 0};
    ASSERT_EQ(battle.Step(again), S_OK);
    EXPECT_NE(five.currentAction, 71);
    // The guard state refills the guard gauge at twice the rate of rest.
    for (int step = 0; step < 300 && five.currentAction != 1; ++step) ASSERT_EQ(battle.Step(kIdle), S_OK);
    five.guard = 5000.0f;
    ASSERT_EQ(five.SetAction(72, 1), S_OK);
    for (int step = 0; step < 30; ++step) ASSERT_EQ(battle.Step(kIdle), S_OK);
    EXPECT_GT(five.scriptCounter[1], 0);
    EXPECT_GT(five.guard, 5000.0f + 15.0f * 50);
  }
  EXPECT_EQ(demo_battle::Unknown(), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The player's input: walk toward the opponent (forward is -z turned by the
// facing), and punch every 24 steps once near.
int Approach(const CCharacter& self, const CCharacter& other, int step) {
  const float turn = self.rotation.y * 0.017453292f;
  const float aheadX = -std::sin(turn), aheadZ = -std::cos(turn);
  const float dx = other.position.x - self.position.x, dz = other.position.z - self.position.z;
  const bool ahead = aheadX * dx + aheadZ * dz > 0.0f;
  if (dx * dx + dz * dz > 14.0f * 14.0f) return ahead ? 0x1 : 0x4;
  return step % 24 == 0 ? 0x10 : 0;
}

// Character 0 (the player, punching as it walks in) and character 5 (the
// computer) trade hits until one of them falls and stays down.
TEST_F(DemoSpecial, TwoFightersTradeHitsUntilOneFalls) {
  FixedTable table;
  DemoBattle battle;
  ASSERT_TRUE(battle.Create(0, 1, 0, 5));
  CCharacter& player = battle.fighter(0);
  CCharacter& computer = battle.fighter(1);
  computer.computerLevel = 1;
  for (int i = 0; i < 2; ++i) battle.fighter(i).vitality = 3000;
  int hitsTaken[2] = {0, 0};
  int fallen = -1;
  for (int step = 0; step < 6000 && fallen < 0; ++step) {
    const int inputs[2] = {Approach(player, computer, step), 0};
    ASSERT_EQ(battle.Step(inputs), S_OK) << step;
    for (int i = 0; i < 2; ++i) {
      if (battle.fighter(i).stepResult == 1) ++hitsTaken[i];
      if (battle.fighter(i).vitality == 0) fallen = i;
    }
  }
  EXPECT_GT(hitsTaken[0], 0);
  EXPECT_GT(hitsTaken[1], 0);
  ASSERT_GE(fallen, 0) << player.vitality << " " << computer.vitality << " " << player.position.x << " "
                       << computer.position.x << " " << hitsTaken[0] << " " << hitsTaken[1];
  CCharacter& down = battle.fighter(fallen);
  for (int step = 0; step < 200; ++step) ASSERT_EQ(battle.Step(kIdle), S_OK);
  EXPECT_EQ(down.vitality, 0);
  EXPECT_EQ(down.currentAction, 43);  // down and out
  EXPECT_GT(battle.fighter(1 - fallen).vitality, 0);
  EXPECT_LT(player.vitality + computer.vitality, 6000);
  EXPECT_EQ(demo_battle::Unknown(), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The subclasses draw their sparks from the runtime's generator: two runs of
// the same fight under different runtime seeds keep the same gameplay state.
TEST_F(DemoSpecial, TheRuntimeGeneratorNeverChangesTheFight) {
  auto run = [](std::uint32_t seed, std::vector<std::vector<unsigned char>>* states) {
    FixedTable table;
    DemoBattle battle;
    ASSERT_TRUE(battle.Create(0, 1, 0, 5));
    battle.fighter(1).scriptCounter[0] = 400;  // character 5's spirit state
    battle.fighter(1).scriptCounter[4] = 200;  // and its orbiting light
    vq::SRand(seed);
    for (int step = 0; step < 500; ++step) {
      int word = step % 40 < 20 ? 0x1 : 0;
      if (step % 24 == 0) word = 0x10;
      if (step % 100 == 50) word = 0x20 | 0x4;
      const int inputs[2] = {word, 0};
      ASSERT_EQ(battle.Step(inputs), S_OK) << step;
      states->push_back(battle.Snapshot());
    }
  };
  std::vector<std::vector<unsigned char>> first, second;
  run(7, &first);
  run(99991, &second);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "step " << i;
  EXPECT_NE(first.front(), first.back());
  EXPECT_EQ(demo_battle::Unknown(), 0);
}

}  // namespace
