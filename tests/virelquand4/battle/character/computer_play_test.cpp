// Computer play: which entries are weighed, how many random-table values
// each decision draws and in which order, and which entry wins.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/random_table.h"
#include "tests/virelquand4/battle/character/character_fixture.h"

namespace fighter_test {
namespace {

// A random table that hands out the given values in order.
class ScriptedTable : public vq::test::RandomTable {
 public:
  explicit ScriptedTable(std::vector<WORD> values) : RandomTable(Framed(std::move(values))) {}
  int Drawn() const { return static_cast<int>(Position()); }

 private:
  // Next skips the first slot; a spare last one keeps the table from wrapping.
  static std::vector<WORD> Framed(std::vector<WORD> values) {
    values.insert(values.begin(), 0);
    values.push_back(0);
    return values;
  }
};

CharacterCommand CommandOf(int action, int code) {
  CharacterCommand c;
  c.action = action;
  c.availability[50] = static_cast<BYTE>(code);
  c.window = 1;
  return c;
}

ComputerPlayEntry Entry(int action, int priority, int chance, float minDistance = 0.0f, float maxDistance = 100.0f) {
  ComputerPlayEntry e;
  e.action = action;
  e.priority = priority;
  e.chance = chance;
  e.minDistance = minDistance;
  e.maxDistance = maxDistance;
  return e;
}

// An entry of action 7, priority 1 and chance 100, changed by `tune`.
ComputerPlayEntry Tuned(void (*tune)(ComputerPlayEntry&)) {
  ComputerPlayEntry e = Entry(7, 1, 100);
  tune(e);
  return e;
}

struct ChoiceCase {
  const char* name;
  std::vector<ComputerPlayEntry> entries;
  std::vector<WORD> values;  // the random table's values, in the order drawn
  std::function<void(CCharacter& self, CCharacter& other)> setup;
  int draws;   // values drawn
  int action;  // the action afterwards (50: none chosen)
};

// The opponent stands 30 ahead; actions 6 to 9 have commands of code 1.
const ChoiceCase kChoices[] = {
    {"ChanceAndKeennessBothDrawn", {Entry(7, 1, 50)}, {30, 10}, nullptr, 2, 7},
    {"ChanceEqualToTheValuePasses", {Entry(7, 1, 50)}, {150, 14}, nullptr, 2, 7},
    {"ChanceFailsAfterOneDraw", {Entry(7, 1, 50)}, {51, 10}, nullptr, 1, 50},
    {"KeennessFails", {Entry(7, 1, 50)}, {30, 16}, nullptr, 2, 50},  // level 1: 15 >= 16 % 225 fails
    {"AboveAHundredTakesAtOnce", {Entry(7, 1, 101)}, {99, 224}, nullptr, 1, 7},
    {"LevelZeroIsOne", {Entry(7, 1, 100)}, {0, 2}, [](CCharacter& s, CCharacter&) { s.computerLevel = 0; }, 2, 50},
    {"LevelThreeAlwaysKeen", {Entry(7, 1, 100)}, {0, 224}, [](CCharacter& s, CCharacter&) { s.computerLevel = 3; },
     2, 7},
    {"FarMovesAreKeener", {Entry(7, 1, 100, 28.0f)}, {0, 17}, nullptr, 2, 7},  // 1.2 x 15 = 18
    {"FarMovesAreKeenerButNotSoMuch", {Entry(7, 1, 100, 28.0f)}, {0, 19}, nullptr, 2, 50},
    {"TooCloseDrawsNothing", {Entry(7, 1, 100, 31.0f)}, {0, 0}, nullptr, 0, 50},
    {"TooFarDrawsNothing", {Entry(7, 1, 100, 0.0f, 29.0f)}, {0, 0}, nullptr, 0, 50},
    {"NoCommandDrawsNothing", {Entry(5, 1, 100)}, {0, 0}, nullptr, 0, 50},
    {"UsedCommandDrawsNothing", {Entry(8, 1, 100)}, {0, 0}, [](CCharacter& s, CCharacter&) { s.used[8] = 1; }, 0, 50},
    {"OpennessTooLow",
     {Tuned([](ComputerPlayEntry& e) { e.minOpenness = 20000; })}, {0, 0}, nullptr, 0, 50},
    {"OpponentFlagsAreTheOpponents",
     {Tuned([](ComputerPlayEntry& e) { e.opponentFlagsB = 0x4; /* the opponent in the air */ })},
     {0, 0},
     [](CCharacter&, CCharacter& o) { o.position.y = 20; },
     2,
     7},
    {"OpponentFlagsRefuse",
     {Tuned([](ComputerPlayEntry& e) { e.opponentFlagsB = 0x4; })}, {0, 0}, nullptr, 0, 50},
    {"OwnFlagsGoWithTheCommand",
     {Tuned([](ComputerPlayEntry& e) { e.flagsA = 0x10; /* 2000 spirit */ })}, {0, 0}, nullptr, 0, 50},
    {"OffFacingWanted",
     {Tuned([](ComputerPlayEntry& e) { e.flagsA = 0x20000000; })}, {0, 0}, nullptr, 0, 50},
    {"OffFacingFound",
     {Tuned([](ComputerPlayEntry& e) { e.flagsA = 0x20000000; })},
     {0, 0},
     [](CCharacter& s, CCharacter&) { s.rotation.y = -12.0f; },
     2,
     7},
    {"UnderAttackWanted",
     {Tuned([](ComputerPlayEntry& e) { e.opponentFlagsA = 0x2000000; /* and a chain of the opponent */ })},
     {0, 0},
     [](CCharacter&, CCharacter& o) { o.chain = 1; },
     0,
     50},
    {"UnderAttackFound",
     {Tuned([](ComputerPlayEntry& e) { e.opponentFlagsA = 0x2000000; })},
     {0, 0},
     [](CCharacter& s, CCharacter& o) {
       o.chain = 1;
       s.actionFlags = 0x1000;
     },
     2,
     7},
    // Entries of a lower priority than the choice so far are passed over
    // without a draw; a later one of equal priority replaces the choice.
    {"PriorityOrder",
     {Entry(7, 2, 100), Entry(8, 1, 100), Entry(9, 2, 100), Entry(7, 3, 50)},
     {0, 0, 0, 0, 60},
     nullptr,
     5,
     9},
    {"AHigherPriorityWins", {Entry(7, 1, 100), Entry(8, 2, 100), Entry(9, 1, 100)}, {0, 0, 0, 0}, nullptr, 4, 8},
    {"PriorityZeroCounts", {Entry(7, 0, 101)}, {0}, nullptr, 1, 7},
    {"ACostlyChoicePays", {Entry(6, 1, 101)}, {0},
     [](CCharacter& s, CCharacter&) {
       s.ruleMode = 3;
       s.spirit = 1500;
     },
     1, 6},
};

class ComputerPlayTest : public CharacterTest {};

TEST_F(ComputerPlayTest, DrawsAndChoices) {
  ServeFighter(FighterFile());
  for (const ChoiceCase& c : kChoices) {
    SCOPED_TRACE(c.name);
    CCharacter self, other;
    MakePairOf(self, other);
    StartOn(self, 50, "Mark 0; Repeat");
    self.cancelState = 0;
    self.commands = {CommandOf(6, 4), CommandOf(7, 1), CommandOf(8, 2), CommandOf(9, 1)};
    self.computerPlay = c.entries;
    if (c.setup) c.setup(self, other);
    ScriptedTable table(c.values);
    ASSERT_EQ(self.ChooseComputerAction(&other, 0), S_OK);
    EXPECT_EQ(table.Drawn(), c.draws);
    EXPECT_EQ(self.currentAction, c.action);
  }
}

TEST_F(ComputerPlayTest, ACostlyChoiceCostsItsSpirit) {
  MakePair();
  StartOn(fighter_, 50, "Mark 0; Repeat");
  fighter_.cancelState = 0;
  fighter_.ruleMode = 3;
  fighter_.spirit = 1500;
  fighter_.commands = {CommandOf(6, 4)};
  fighter_.computerPlay = {Entry(6, 1, 101)};
  ScriptedTable table({0});
  ASSERT_EQ(fighter_.ChooseComputerAction(&opponent_, 0), S_OK);
  EXPECT_EQ(fighter_.currentAction, 6);
  EXPECT_FLOAT_EQ(fighter_.spirit, 300.0f);
}

TEST_F(ComputerPlayTest, NothingIsWeighedWhileDisabledOrBusy) {
  MakePair();
  fighter_.computerPlay = {Entry(7, 1, 101)};
  fighter_.commands = {CommandOf(7, 1)};
  struct Gate {
    const char* name;
    int disabled;
    int cancelState;
    bool emptyTable;
  };
  for (const Gate& g : {Gate{"Disabled", 1, 0, false}, Gate{"CancelState1", 0, 1, false},
                        Gate{"CancelState3", 0, 3, false}, Gate{"EmptyTable", 0, 0, true}}) {
    SCOPED_TRACE(g.name);
    StartOn(fighter_, 50, "Mark 0; Repeat");
    fighter_.cancelState = g.cancelState;
    if (g.emptyTable) fighter_.computerPlay.clear();
    fighter_.currentAction = 31;  // lying: a recovery would be marked if anything ran
    ScriptedTable table({0, 0});
    ASSERT_EQ(fighter_.ChooseComputerAction(&opponent_, g.disabled), S_OK);
    EXPECT_EQ(table.Drawn(), 0);
    EXPECT_EQ(fighter_.currentAction, 31);
    EXPECT_EQ(fighter_.recoveryReady, 0);
  }
}

TEST_F(ComputerPlayTest, ALyingComputerIsMarkedReady) {
  MakePair();
  StartOn(fighter_, 50, "Mark 0; Repeat");
  fighter_.currentAction = 31;
  fighter_.cancelState = 0;
  fighter_.computerPlay = {Entry(7, 1, 101)};
  fighter_.commands = {CommandOf(7, 1)};  // not from action 31
  ScriptedTable table({0});
  ASSERT_EQ(fighter_.ChooseComputerAction(&opponent_, 0), S_OK);
  EXPECT_EQ(fighter_.recoveryReady, 1);
  EXPECT_EQ(table.Drawn(), 0);
}

}  // namespace
}  // namespace fighter_test
