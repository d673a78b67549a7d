// Two demo fighters of the earlier edition under computer control fight
// headless on the demo data until one is knocked out, stepped in the
// battle's order without a field, cameras or rounds.
#include <gtest/gtest.h>

#include <memory>

#include "common/files/manage_random.h"
#include "tests/support/test_archive.h"
#include "tests/virelquand/battle/character/battle_order_step.h"
#include "tests/virelquand/battle/character/hurt/hurt_fixture.h"

#ifndef VQ3_DEMO_DATA_DIR
#error "the demo data folder is given by the build"
#endif

namespace fighter3 {
namespace {

constexpr int kStand = 1, kDown = 23, kKnockedOut = 29;

class DemoFight : public HurtTest {
 protected:
  void SetUp() override {
    HurtTest::SetUp();
    archives_ = std::make_unique<vq::test::FolderArchives>(VQ3_DEMO_DATA_DIR);
    ASSERT_EQ(archives_->missing(), "");
    previousTable_ = g_pManageRandom;
    g_pManageRandom = &table_;
    ASSERT_EQ(table_.Load(), S_OK);
    sounds_ = std::make_unique<CManageGameSystem>();
    ASSERT_EQ(sounds_->Create(&ear_.music(), &ear_.bank(), 1, 1), S_OK);
    // Side 1 has its own effects, as in a battle (keys of the two sides meet).
    ASSERT_EQ(rivalEffects_.Create(Env(kEffects), &gameSystem_, 0), S_OK);
    // Headless: no hit display, which the manager reports.
    ASSERT_EQ(rivalAttacks_.Create(nullptr, &rivalEffects_, 0, 2), E_FAIL);
    MakeFighters();
    log_.Clear();
  }
  // Characters 0 and 1 under computer control, 40 apart and facing each
  // other, with the hit sparks' option on; the random table at a fixed place.
  void MakeFighters() {
    attacks_.DeleteAll();
    rivalAttacks_.DeleteAll();
    table_.Seed(12345);
    for (int side = 0; side < 2; ++side) {
      fighters_[side] = std::make_unique<CCharacter>();
      ASSERT_EQ(fighters_[side]->CreateHeadless(side, side, 1, 0, 0, 0), S_OK) << side;
      const D3DXVECTOR3 start(side == 0 ? -20.0f : 20.0f, 0, 0);
      fighters_[side]->SetPosition(&start);
      fighters_[side]->options = 0x8;
    }
    for (int side = 0; side < 2; ++side) F(side).TurnToward(&F(1 - side).position, 180.0f);
    step_ = std::make_unique<BattleOrderStep>(
        BattleOrderStep::Sides{{&F(0), &F(1)}, {&attacks_, &rivalAttacks_}, {&effects_, &rivalEffects_}},
        BattleOrderStep::Managers{sounds_.get(), &system_, &background_, &camera_, &fixedCamera_});
  }
  void TearDown() override {
    attacks_.DeleteAll();
    rivalAttacks_.DeleteAll();
    g_pManageRandom = previousTable_;
    HurtTest::TearDown();
  }

  CCharacter& F(int side) { return *fighters_[side]; }

  // One battle step in the battle's order.
  void Step() {
    ASSERT_TRUE(step_);
    ASSERT_EQ(step_->Run(), S_OK) << step_->failedAt << " of side " << step_->failedSide;
  }

  std::unique_ptr<vq::test::FolderArchives> archives_;
  CManageRandom table_;
  CManageRandom* previousTable_ = nullptr;
  CManageEffect rivalEffects_;
  CManageAttack rivalAttacks_;
  std::unique_ptr<CCharacter> fighters_[2];
  std::unique_ptr<BattleOrderStep> step_;
};

// What each side went through in a fight.
struct Seen {
  int hits = 0, guards = 0, knockedDown = 0, gotUp = 0, blows = 0;
  int lastAction = 0;
  bool operator==(const Seen&) const = default;
};
struct Fight {
  int steps = 0;
  int loser = -1;
  int life[2] = {0, 0};
  Seen seen[2];
};

TEST_F(DemoFight, TwoComputerFightersTradeHitsUntilOneIsKnockedOut) {
  auto fight = [this]() {
    Fight f;
    for (; f.steps < 20000 && f.loser < 0; ++f.steps) {
      const int lifeBefore[2] = {F(0).life, F(1).life};
      Step();
      if (HasFatalFailure()) return f;
      for (int side = 0; side < 2; ++side) {
        const CCharacter& c = F(side);
        Seen& s = f.seen[side];
        if (c.forcedHitState == kHurtHit && c.life < lifeBefore[side]) ++s.hits;
        if (c.forcedHitState == kHurtGuard) ++s.guards;
        if (c.action != s.lastAction) {
          if (c.action == kDown) ++s.knockedDown;
          if (s.lastAction == kDown && c.action == kStand) ++s.gotUp;
          if (c.action == 70 || c.action == 71) ++s.blows;
          s.lastAction = c.action;
        }
        if (c.action == kKnockedOut) f.loser = side;
      }
    }
    f.life[0] = F(0).life;
    f.life[1] = F(1).life;
    return f;
  };
  const Fight first = fight();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GE(first.loser, 0) << "nobody fell in " << first.steps << " steps";
  const int winner = 1 - first.loser;
  EXPECT_EQ(first.life[first.loser], 0);
  EXPECT_GT(first.life[winner], 0);
  EXPECT_NE(F(winner).action, kKnockedOut);
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    const Seen& s = first.seen[side];
    // Both fight: they throw blows, take hits, guard, are knocked flat and get up.
    EXPECT_GE(s.blows, 10);
    EXPECT_GE(s.hits, 3);
    EXPECT_GE(s.guards, 3);
    EXPECT_GE(s.knockedDown, 1);
    EXPECT_GE(s.gotUp, side == first.loser ? s.knockedDown - 1 : s.knockedDown);
  }
  // Ten thousand life at 500 or 700 a hit, less prorated in combos.
  EXPECT_GE(first.seen[first.loser].hits, 14);
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();

  // The same seed fights the same fight.
  MakeFighters();
  ASSERT_FALSE(HasFatalFailure());
  const Fight again = fight();
  EXPECT_EQ(again.steps, first.steps);
  EXPECT_EQ(again.loser, first.loser);
  EXPECT_EQ(again.life[winner], first.life[winner]);
  EXPECT_EQ(again.seen[0], first.seen[0]);
  EXPECT_EQ(again.seen[1], first.seen[1]);
}

}  // namespace
}  // namespace fighter3
