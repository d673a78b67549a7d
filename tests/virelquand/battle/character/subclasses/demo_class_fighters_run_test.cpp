// The demo fighters of the character classes, each against demo fighter 0
// on the demo data, stepped headless in the battle's order (the shared
// battle step, then the gauges) with a fixed round of inputs:
// walking in, blows and each one's own move (down with button 1). Every fight runs
// without a logged error, blows land, and each class's own features show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/files/manage_random.h"
#include "platform/core/crt_rand.h"
#include "tests/support/test_archive.h"
#include "tests/virelquand/battle/character/battle_order_step.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/battle/character/subclasses/character_subclasses.h"

#ifndef VQ3_DEMO_DATA_DIR
#error "the demo data folder is given by the build"
#endif

namespace fighter3 {
namespace {

// Effect numbers handed to SetEffectRowsForTest in SetUp; every number the checks later pass to
// CountAdded (113, 114, 1401 to 1403, 2007, 2204) is in this list.
const EffectNumberRow kRows[] = {
    RecordRow<111>(),  RecordRow<113>(),  RecordRow<114>(),  RecordRow<116>(),  RecordRow<117>(),  RecordRow<118>(),
    RecordRow<120>(),  RecordRow<121>(),  RecordRow<122>(),  RecordRow<125>(),  RecordRow<126>(),  RecordRow<127>(),
    RecordRow<129>(),  RecordRow<130>(),  RecordRow<131>(),  RecordRow<132>(),  RecordRow<134>(),  RecordRow<136>(),
    RecordRow<137>(),  RecordRow<138>(),  RecordRow<140>(),  RecordRow<141>(),  RecordRow<143>(),  RecordRow<147>(),
    RecordRow<148>(),  RecordRow<149>(),  RecordRow<159>(),  RecordRow<163>(),  RecordRow<200>(),  RecordRow<500>(),
    RecordRow<503>(),  RecordRow<505>(),  RecordRow<506>(),  RecordRow<1401>(), RecordRow<1402>(), RecordRow<1403>(),
    RecordRow<2007>(), RecordRow<2008>(), RecordRow<2204>(),
};

// What the fighter (side 0) shows of its class after the fight.
struct Fight {
  // Class number of side 0, passed to Pair and shown by SCOPED_TRACE.
  int number;
  // Called after each frame of the planned rounds, not during the 70 entrance frames, before
  // KeepClose moves the fighters.
  std::function<void(CCharacter& c)> during;  // checked every frame
  // Called once, after the checks that every fight shares.
  std::function<void(CCharacter& c)> after;
};

class DemoClassFighters : public FighterTest {
 protected:
  // Order matters: effect rows before any fighter exists, demo archives before reading data, and
  // the log cleared last so that set-up messages are not counted as errors of the fight.
  void SetUp() override {
    FighterTest::SetUp();
    SetEffectRowsForTest(kRows);
    archives_ = std::make_unique<vq::test::FolderArchives>(VQ3_DEMO_DATA_DIR);
    ASSERT_EQ(archives_->missing(), "");
    // Without a device, Create returns E_FAIL; theirs_ still serves as side 1's attack manager.
    ASSERT_EQ(theirs_.Create(nullptr, &effects_, 0, 2), E_FAIL);  // headless: no hit display
    // A fixed script of ten values, so every run sees the same sequence.
    static const int kRands[] = {3, 17, 1, 40, 8, 0, 99, 21, 5, 64};
    vq::SetRandScript(kRands, sizeof kRands / sizeof kRands[0]);
    // The global table is saved before it is replaced and put back in TearDown, so later tests get
    // the table they had.
    previousTable_ = g_pManageRandom;
    g_pManageRandom = &table_;
    ASSERT_EQ(table_.Load(), S_OK);
    table_.Seed(4242);
    log_.Clear();
  }
  void TearDown() override {
    g_pManageRandom = previousTable_;
    vq::SetRandScript(nullptr, 0);
    theirs_.DeleteAll();
    FighterTest::TearDown();
  }

  // One frame in the battle's order, then the status display's gauges
  // (nothing is drawn headless; character 11 lowers its charge to the
  // maximum there). The input words are relative to the facing; a side
  // under computer control chooses its own.
  void Frame(int word0, int word1) {
    // step_ exists only after Pair, so Pair must run before any frame.
    ASSERT_TRUE(step_);
    ASSERT_EQ(step_->Run(word0, word1), S_OK) << step_->failedAt << " of side " << step_->failedSide;
    // The gauges come after the shared step, in the battle's order, for both sides.
    for (CCharacter* c : {fighters_[0], fighters_[1]}) {
      ASSERT_EQ(c->DrawGauge(), S_OK);
      ASSERT_EQ(c->DrawGaugeFrame(), S_OK);
    }
  }

  // Each plan row is {word0, word1, frames}: 0x1 walks in for 20 frames, 0x10 punches, 0x12 is the
  // own move, 0x20 kicks. A round is 20+1+20+1+30+1+25 = 98 frames, so 12 rounds plus the entrance
  // make 70 + 1176 = 1246 frames.
  void RunFight(const Fight& fight) {
    SCOPED_TRACE(fight.number);
    std::unique_ptr<CCharacter> own, other;
    ASSERT_NO_FATAL_FAILURE(Pair(fight.number, 0, own, other));
    // The entrance, then rounds of: walk in, punch, own move, kick, stand;
    // the opponent is the computer.
    for (int i = 0; i < 70; ++i) ASSERT_NO_FATAL_FAILURE(Frame(0, 0));
    for (int round = 0; round < 12; ++round) {
      const int plan[][3] = {{0x1, 0, 20}, {0x10, 0, 1}, {0, 0, 20}, {0x12, 0, 1},
                             {0, 0, 30},   {0x20, 0, 1}, {0, 0, 25}};
      for (const auto& step : plan) {
        for (int i = 0; i < step[2]; ++i) {
          ASSERT_NO_FATAL_FAILURE(Frame(step[0], step[1]));
          if (fight.during) fight.during(*own);
          KeepClose(*own, *other);
        }
      }
      // Life back, so that the fight goes on through every round.
      own->life = own->maxLife;
      other->life = other->maxLife;
    }
    // Effects 113 and 114 are only added when a blow lands.
    EXPECT_GT(CountAdded(113) + CountAdded(114), 0) << "blows landed";
    EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
    EXPECT_TRUE(log_.SilentErrors().empty()) << log_.SilentErrors().front();
    EXPECT_TRUE(EndsSeen().empty());
    if (fight.after) fight.after(*own);
    // The managers are emptied so that the next fight starts with no attacks left over.
    attacks_.DeleteAll();
    theirs_.DeleteAll();
  }

  // Both fighters made as the battle makes them, 40 apart and facing each
  // other, decorative effects on.
  void Pair(int number, int control, std::unique_ptr<CCharacter>& own, std::unique_ptr<CCharacter>& other) {
    attacks_.DeleteAll();
    theirs_.DeleteAll();
    Added().clear();
    own = CreateCharacterClass(number);
    other = CreateCharacterClass(0);
    ASSERT_TRUE(own && other);
    ASSERT_EQ(own->CreateHeadless(number, 0, control, 0, 0, 0), S_OK);
    ASSERT_EQ(other->CreateHeadless(0, 1, 1, 0, 0, 0), S_OK);
    // Both set to 1 to turn the decorative effects on.
    own->options = other->options = 1;
    own->gaugeMode = other->gaugeMode = 1;
    // 40 apart on x, each turned toward the other.
    own->position = D3DXVECTOR3(-20, 0, 0);
    other->position = D3DXVECTOR3(20, 0, 0);
    own->TurnToward(&other->position, 180.0f);
    other->TurnToward(&own->position, 180.0f);
    fighters_[0] = own.get();
    fighters_[1] = other.get();
    // Both sides share effects_, and each side has its own attack manager.
    step_ = std::make_unique<BattleOrderStep>(
        BattleOrderStep::Sides{{own.get(), other.get()}, {&attacks_, &theirs_}, {&effects_, &effects_}},
        BattleOrderStep::Managers{&gameSystem_, &system_, &background_, &camera_, &fixedCamera_});
  }
  // Keeps them within reach of each other: a knock-back may push them apart.
  static void KeepClose(CCharacter& a, CCharacter& b) {
    // Nothing changes while both the x gap and the z gap are at most 40. For example, x at -30 and
    // 15 is a gap of 45, so both are put back to -10 and 10 with z 0, keeping y.
    if (std::fabs(a.position.x - b.position.x) <= 40.0f && std::fabs(a.position.z - b.position.z) <= 40.0f) return;
    a.position = D3DXVECTOR3(-10, a.position.y, 0);
    b.position = D3DXVECTOR3(10, b.position.y, 0);
    // The flag is set so that the next step takes the moved positions into account.
    a.positionChanged = b.positionChanged = 1;
    a.TurnToward(&b.position, 180.0f);
    b.TurnToward(&a.position, 180.0f);
  }

  std::unique_ptr<vq::test::FolderArchives> archives_;
  CManageAttack theirs_;
  CManageRandom table_;
  CManageRandom* previousTable_ = nullptr;
  // Non-owning; the fighters are owned by the unique_ptrs in RunFight or the knock-out test.
  CCharacter* fighters_[2] = {nullptr, nullptr};
  std::unique_ptr<BattleOrderStep> step_;
};

TEST_F(DemoClassFighters, EachClassFightsAndShowsItsFeatures) {
  // Captured by reference by the lambdas below. countdownPeak is shared by classes 5 and 12, so it
  // is reset before each fight.
  int s0Peak = 0, s2Peak = 0, countdownPeak = 0, chargePeak = 0, levels = 0, discharges = 0;
  float radiusPeak = 0.0f;
  bool spent = false, givenBack = false;
  D3DXVECTOR3 firstOrb(0, 0, 0);
  bool orbMoved = false;
  const Fight fights[] = {
      {4, nullptr, nullptr},
      {5,
       [&](CCharacter& c) {
         auto& k = static_cast<CCharacter05&>(c);
         s0Peak = std::max<int>(s0Peak, k.variables[0]);
         countdownPeak = std::max(countdownPeak, k.countdownA);
       },
       [&](CCharacter& c) {
         EXPECT_GT(s0Peak, 500) << "the own move charged S0";
         EXPECT_GT(countdownPeak, 200) << "and started countdown A";
         EXPECT_GT(c.gaugeB, 0);
         EXPECT_GT(CountAdded(1401), 0) << "sparks along the staff";
         EXPECT_GT(CountAdded(1402), 0);
         EXPECT_GT(CountAdded(1403), 0) << "the guard refill's effect";
         EXPECT_FALSE(static_cast<CCharacter05&>(c).GaugeQuads().empty());
       }},
      {6, [&](CCharacter& c) { s2Peak = std::max<int>(s2Peak, c.variables[2]); },
       [&](CCharacter& c) {
         // Exactly six: the stock must reach six and go no higher.
         EXPECT_EQ(s2Peak, 6) << "S2 stocked up to six";
         EXPECT_GT(c.variables[0], 2) << "the own move spent S2 pips into S0";
       }},
      {8,
       [&](CCharacter& c) {
         auto& k = static_cast<CCharacter08&>(c);
         radiusPeak = std::max(radiusPeak, k.radius);
         const D3DXVECTOR3 p = k.weapons[0].mesh->GetPosition();
         // The first orb position read becomes the reference. Movement counts only when x or z
         // differs from it by more than 3.
         if (firstOrb == D3DXVECTOR3(0, 0, 0)) firstOrb = p;
         if (std::fabs(p.x - firstOrb.x) > 3.0f || std::fabs(p.z - firstOrb.z) > 3.0f) orbMoved = true;
       },
       [&](CCharacter& c) {
         auto& k = static_cast<CCharacter08&>(c);
         // The peak radius must reach 14, within 0.01.
         EXPECT_NEAR(radiusPeak, 14.0f, 0.01f) << "the entrance widened the orbit";
         EXPECT_TRUE(orbMoved) << "the orb went round";
         EXPECT_GT(k.phase, 0.0f);
       }},
      {9, nullptr,
       [&](CCharacter& c) {
         auto& k = static_cast<CCharacter09&>(c);
         EXPECT_GT(CountAdded(2007), 0) << "the beam every 85 frames";
         EXPECT_NE(k.pointA, k.pointB);
       }},
      {10,
       [&](CCharacter& c) {
         // spent is set once S0 reaches 0; givenBack only counts S0 returning to 1 after that.
         if (c.variables[0] == 0) spent = true;
         if (spent && c.variables[0] == 1) givenBack = true;
       },
       [&](CCharacter&) {
         EXPECT_TRUE(spent) << "the own move spent S0";
         EXPECT_TRUE(givenBack);
       }},
      {11,
       [&](CCharacter& c) {
         chargePeak = std::max<int>(chargePeak, c.variables[4]);
         // Bit 4 records that variables[3] was 1 and bit 2 that variables[2] was 1, so the value 6
         // means both were seen.
         if (c.variables[3] == 1) levels |= 4;
         if (c.variables[2] == 1) levels |= 2;
         // Counts frames, not separate discharges.
         if (c.variables[0] == 1) ++discharges;
       },
       [&](CCharacter&) {
         EXPECT_EQ(chargePeak, 1000) << "full charge";
         EXPECT_EQ(levels, 6) << "levels 2 and 3 shown";
         EXPECT_GT(discharges, 0);
         EXPECT_GT(CountAdded(2204), 0) << "the aura";
       }},
      {12, [&](CCharacter& c) { countdownPeak = std::max(countdownPeak, static_cast<CCharacter12&>(c).countdowns[0]); },
       [&](CCharacter& c) {
         EXPECT_GT(countdownPeak, 100) << "the own move started countdown 1";
         EXPECT_EQ(c.variables[3], 80) << "the stock filled to its maximum";
       }},
  };
  // The fights run one after another in a single fixture, sharing its log and effect counts.
  for (const Fight& fight : fights) {
    countdownPeak = 0;
    RunFight(fight);
  }
}

// With control 1 both sides are the computer, so the zero input words are ignored; each fight
// stops at the first life at or below 0, or after 30000 frames.
TEST_F(DemoClassFighters, EachClassFightsTheComputerToAKnockOut) {
  for (int number : {4, 5, 6, 8, 9, 10, 11, 12}) {
    SCOPED_TRACE(number);
    std::unique_ptr<CCharacter> own, other;
    ASSERT_NO_FATAL_FAILURE(Pair(number, 1, own, other));
    int steps = 0;
    bool ownMove = false;
    for (; steps < 30000 && own->life > 0 && other->life > 0; ++steps) {
      ASSERT_NO_FATAL_FAILURE(Frame(0, 0));
      KeepClose(*own, *other);
      // 78 is the action number of the class's own move. Class 4 is exempt from this check below.
      if (own->action == 78) ownMove = true;
    }
    EXPECT_TRUE(own->life <= 0 || other->life <= 0) << "no knock-out in " << steps << " steps";
    if (number != 4) {
      EXPECT_TRUE(ownMove) << "the computer used the class's own move";
    }
    EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
    EXPECT_TRUE(log_.SilentErrors().empty()) << log_.SilentErrors().front();
    EXPECT_TRUE(EndsSeen().empty());
    attacks_.DeleteAll();
    theirs_.DeleteAll();
  }
}

}  // namespace
}  // namespace fighter3
