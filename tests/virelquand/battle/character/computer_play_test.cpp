// Computer control with a random table of known values: the records tried
// in order against the commands, the opponent's state, the angle and the
// distance, the two draws and the level's weight, priorities, and the stop.
#include <gtest/gtest.h>

#include "tests/virelquand/battle/character/fighter_fixture.h"

namespace fighter3 {
namespace {

// A record of `action` between the distances with a priority and a chance.
writers::EarlierSklComputer Record(int action, float minDistance, float maxDistance, int priority, int chance) {
  writers::EarlierSklComputer r;
  r.action = action;
  r.minDistance = minDistance;
  r.maxDistance = maxDistance;
  r.priority = priority;
  r.chance = chance;
  return r;
}

class ComputerPlay : public FighterTest {
 protected:
  // Commands for 70, 71 and 72 from standing; the opponent 30 ahead.
  void Load(std::vector<writers::EarlierSklComputer> records) {
    writers::EarlierSklCharacter file = FighterFile();
    file.commands = {Command(70, {0x1010}, 1, {1}), Command(71, {0x1020}, 1, {1}), Command(72, {0x1040}, 1, {1})};
    file.computer = std::move(records);
    ServeFighter(file);
    self_ = std::make_unique<CCharacter>();
    other_ = std::make_unique<CCharacter>();
    ASSERT_EQ(Make(*self_, 0), S_OK);
    ASSERT_EQ(Make(*other_, 1), S_OK);
    other_->position = D3DXVECTOR3(0, 0, -30);
    for (CCharacter* c : {self_.get(), other_.get()}) {
      c->ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
      c->commandMode = 0;
    }
  }
  // The action the computer chose with the table, and the draws it made.
  int Think(std::vector<WORD> values, int skip = 0) {
    table_.reset();  // the one before gives the process-wide table back first
    table_ = std::make_unique<vq::test::RandomTable>(std::move(values));
    EXPECT_EQ(self_->ThinkCpu(other_.get(), skip, &fixedCamera_, &system_, &background_, &gameSystem_), S_OK);
    return self_->action;
  }
  DWORD Draws() const { return table_->Position(); }

  std::unique_ptr<vq::test::RandomTable> table_;
  // A fresh pair for each Load.
  std::unique_ptr<CCharacter> self_;
  std::unique_ptr<CCharacter> other_;
};

TEST_F(ComputerPlay, AChanceAbove100SkipsTheSecondDraw) {
  Load({Record(70, 0, 40, 1, 101)});
  // The first draw (the table's second value) may be anything up to 101.
  EXPECT_EQ(Think({0, 99}), 70);
  EXPECT_EQ(Draws(), 1u);
  EXPECT_EQ(self_->commandAction, 70);
}

TEST_F(ComputerPlay, TwoDrawsAgainstTheChanceAndTheLevel) {
  struct Case {
    std::vector<WORD> table;
    int level;
    int expected;
  };
  const Case cases[] = {
      {{0, 150, 15}, 1, 70},   // 50 within 50, then 15 within 15
      {{0, 51, 0}, 1, 1},      // 51 beyond the chance
      {{0, 50, 16}, 1, 1},     // 16 beyond 15^1
      {{0, 50, 224}, 2, 70},   // 15^2 = 225 takes every draw
      {{0, 50, 2}, 0, 1},      // level 0 weighs 1
      {{0, 50, 1 + 225}, 0, 70},
  };
  for (const Case& k : cases) {
    Load({Record(70, 0, 40, 1, 50)});
    self_->computerLevel = k.level;
    EXPECT_EQ(Think(k.table), k.expected) << k.table[1] << " " << k.table[2] << " level " << k.level;
  }
}

TEST_F(ComputerPlay, FarRecordsWeighMore) {
  // f = 1 + (least distance - 20) x 0.025 multiplies the level's weight.
  Load({Record(70, 20, 40, 1, 50)});
  self_->computerLevel = 1;
  EXPECT_EQ(Think({0, 0, 30}), 1) << "least distance 20: f = 1";
  // Least distance 29: f = 1.225, so the level's 15 becomes 18.375.
  const struct {
    WORD draw;
    int action;
  } draws[] = {{16, 70}, {18, 70}, {19, 1}};
  for (const auto& k : draws) {
    Load({Record(70, 29, 40, 1, 50)});
    self_->computerLevel = 1;
    EXPECT_EQ(Think({0, 0, k.draw}), k.action) << "second draw " << k.draw;
  }
}

TEST_F(ComputerPlay, PrioritiesAndOrder) {
  // Equal priority: the later record that passes replaces the earlier.
  Load({Record(70, 0, 40, 1, 101), Record(71, 0, 40, 1, 101)});
  EXPECT_EQ(Think({0, 5, 5}), 71);
  // A lower priority after a higher one is not even tried.
  Load({Record(72, 0, 40, 2, 101), Record(70, 0, 40, 1, 101)});
  EXPECT_EQ(Think({0, 5, 5}), 72);
  EXPECT_EQ(Draws(), 1u);
  // A failed record does not set the bar.
  Load({Record(72, 0, 40, 5, 0), Record(70, 0, 40, 1, 101)});
  EXPECT_EQ(Think({0, 5, 5}), 70);
}

TEST_F(ComputerPlay, DistanceAngleAndTheOpponent) {
  struct Case {
    const char* what;
    std::function<void(writers::EarlierSklComputer&)> record;
    std::function<void(CCharacter&, CCharacter&)> prep;
    int expected;
  };
  const Case cases[] = {
      {"distance at the least", [](auto& r) { r.minDistance = 30; }, nullptr, 70},
      {"distance at the greatest", [](auto& r) { r.maxDistance = 30; }, nullptr, 70},
      {"too near", [](auto& r) { r.minDistance = 30.5f; }, nullptr, 1},
      {"only the horizontal distance", [](auto& r) { r.maxDistance = 30; },
       [](CCharacter&, CCharacter& o) { o.position.y = 50; }, 70},
      {"facing the opponent with 0x40000000", [](auto& r) { r.flags = 0x40000000; }, nullptr, 1},
      {"turned away with 0x40000000", [](auto& r) { r.flags = 0x40000000; },
       [](CCharacter& c, CCharacter&) { c.rotation.y = 30; }, 70},
      {"opponent's conditions", [](auto& r) { r.opponentFlags = 0x4; }, nullptr, 1},
      {"met", [](auto& r) { r.opponentFlags = 0x4; }, [](CCharacter&, CCharacter& o) { o.attributes = 0x4; }, 70},
      {"opponent's attack-idle timer", [](auto& r) { r.minIdle = 10001; }, nullptr, 1},
      {"0x800 needs our bit 3", [](auto& r) { r.opponentFlags = 0x800; },
       [](CCharacter&, CCharacter& o) { o.airActions = 1; }, 1},
      {"0x800 with it", [](auto& r) { r.opponentFlags = 0x800; },
       [](CCharacter& c, CCharacter& o) {
         o.airActions = 1;
         c.attributes = 0x8;
       },
       70},
      {"0x800 and 0x1000 with an idle opponent", [](auto& r) { r.opponentFlags = 0x1800; },
       [](CCharacter&, CCharacter& o) { o.airActions = 1; }, 70},
      {"0x800 and 0x1000 with a busy one", [](auto& r) { r.opponentFlags = 0x1800; },
       [](CCharacter&, CCharacter& o) {
         o.airActions = 1;
         o.attackIdle = 0;
       },
       1},
      {"the command's own flags", [](auto& r) { r.flags = 0x10; }, nullptr, 1},
      {"not from another action", nullptr,
       [](CCharacter& c, CCharacter&) {
         StartOn(c, 40, "Wait 1");
         c.commandMode = 0;
       },
       40},
      {"not outside command mode 0", nullptr, [](CCharacter& c, CCharacter&) { c.commandMode = 1; }, 1},
      {"not during a stop", nullptr, [](CCharacter& c, CCharacter&) { c.stopCounter = 1; }, 1},
  };
  for (const Case& k : cases) {
    writers::EarlierSklComputer r = Record(70, 0, 40, 1, 101);
    if (k.record) k.record(r);
    Load({r});
    self_->commandMode = 0;
    if (k.prep) k.prep(*self_, *other_);
    EXPECT_EQ(Think({0, 5, 5}), k.expected) << k.what;
  }
  Load({Record(70, 0, 40, 1, 101)});
  self_->commandMode = 0;
  EXPECT_EQ(Think({0, 5, 5}, 1), 1) << "skipped";
  EXPECT_EQ(Draws(), 0u);
}

TEST_F(ComputerPlay, SameTablePositionSameChoice) {
  std::vector<WORD> table;
  for (int i = 0; i < 64; ++i) table.push_back(static_cast<WORD>((i * 7919) & 0xFFFF));
  std::vector<int> first, second;
  for (std::vector<int>* run : {&first, &second}) {
    Load({Record(70, 0, 40, 1, 40), Record(71, 0, 40, 1, 60), Record(72, 0, 40, 2, 30)});
    vq::test::RandomTable shared(table);
    for (int i = 0; i < 20; ++i) {
      self_->ChangeAction(1, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
      self_->commandMode = 0;
      self_->ThinkCpu(other_.get(), 0, &fixedCamera_, &system_, &background_, &gameSystem_);
      run->push_back(self_->action);
    }
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(std::count(first.begin(), first.end(), 1), 20) << "the table chose something";
}

}  // namespace
}  // namespace fighter3
