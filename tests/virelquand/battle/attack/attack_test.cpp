// The attack base of the earlier edition: the life step, the hit
// bookkeeping and the hold as tables of steps, the takeover of a new block
// (script opcode 150), the defaults, and the block's word list, which moves
// into the attack and is freed with it.
#include "virelquand/battle/attack/core/attack.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

using namespace vq3;

namespace {

class TestAttack : public CAttack {
 public:
  HRESULT Create(int attackKey, AttackParams* block) { return Begin(attackKey, block); }
  HRESULT Update() override { return Step(); }
};

AttackParams Block(int duration, int rehit = -1, int maxHits = 9999) {
  AttackParams p;
  p.kind = 1;
  p.duration = duration;
  p.radius = 2.0f;
  p.rehitInterval = rehit;
  p.maxHits = maxHits;
  return p;
}

// Per step, what happens before it: '.' nothing, 'h' a hit (value 1), 'H'
// a hold, 'b' a hit and then a hold, 'x' a hit while inactive.
struct LifeCase {
  const char* name;
  int duration;
  int rehit;
  int maxHits;
  std::string events;
  std::string results;  // what each step answers
  unsigned int frame;   // the frame counter after the last step
  int rehitWait;
  unsigned int hits;
};

void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

class LifeTable : public testing::TestWithParam<LifeCase> {};

TEST_P(LifeTable, StepsAnswerAsListed) {
  const LifeCase& c = GetParam();
  TestAttack a;
  AttackParams block = Block(c.duration, c.rehit, c.maxHits);
  ASSERT_EQ(a.Create(7, &block), S_OK);
  std::string results;
  for (char e : c.events) {
    if (e == 'x') a.active = 0;
    if (e == 'h' || e == 'b' || e == 'x') {
      EXPECT_EQ(a.OnHit(1), S_OK);
    }
    if (e == 'x') a.active = 1;
    if (e == 'H' || e == 'b') {
      EXPECT_EQ(a.Hold(), S_OK);
    }
    results += static_cast<char>('0' + a.Update());
    EXPECT_EQ(a.hitFlag, 0) << "every step clears the hit flag";
  }
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(a.frame, c.frame);
  EXPECT_EQ(a.rehitWait, c.rehitWait);
  EXPECT_EQ(a.hitCount, c.hits);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LifeTable,
    testing::Values(
        // Duration 3 answers 1 on its fourth unheld step, and on after that.
        LifeCase{"duration_ends_on_the_step_after_it", 3, -1, 9999, ".....", "00011", 5, 0, 0},
        LifeCase{"duration_zero_ends_at_once", 0, -1, 9999, "..", "11", 2, 0, 0},
        // A negative duration counts unsigned: a script's -1 lives on until
        // its key is deleted, and so does any other below 0.
        LifeCase{"minus_one_lives_on", -1, 0, 9999, "......", "000000", 6, 0, 0},
        LifeCase{"negative_duration_lives_on", -5, 0, 9999, "...", "000", 3, 0, 0},
        LifeCase{"most_negative_duration_lives_on", INT_MIN, 0, 9999, "...", "000", 3, 0, 0},
        // A hit ends it as ever (duration + 1, unsigned), but -1's end wraps to
        // frame 0: its one hit does not end it.
        LifeCase{"negative_duration_ends_at_its_hit", -5, -1, 9999, ".h", "01", 4294967293u, 0, 1},
        LifeCase{"minus_one_outlives_its_hit", -1, -1, 9999, ".h.", "000", 2, 0, 1},
        // Re-hit -1: the hit ends the attack at its next step.
        LifeCase{"one_hit_ends_at_the_next_step", 30, -1, 9999, ".h.", "011", 33, 0, 1},
        // The frame after the longest duration is counted without overflow.
        LifeCase{"one_hit_at_the_longest_duration", INT_MAX, -1, 9999, "h", "1", 2147483649u, 0, 1},
        // Holds stand the frame counter and the re-hit wait still.
        LifeCase{"holds_freeze_frame_and_wait", 30, 10, 9999, "hHHH.", "00000", 2, 9, 1},
        // A held attack whose duration is over still ends.
        LifeCase{"held_at_its_end_still_ends", 2, -1, 9999, "..H", "001", 3, 0, 0},
        LifeCase{"a_hold_after_a_hit_freezes_the_wait", 30, 5, 9999, "b..", "000", 2, 4, 1},
        // The last of maxHits hits ends the attack whatever its duration.
        LifeCase{"max_hits_ends_it", 100, 0, 2, "h.h", "001", 102, 1, 2},
        // A hit on an inactive attack changes nothing, not even the count.
        LifeCase{"inactive_is_not_hit", 3, -1, 9999, "x..", "000", 3, 0, 0}),
    [](const testing::TestParamInfo<LifeCase>& info) { return info.param.name; });

TEST(AttackTest, ReHitIntervalTenAndThreeHitsAtMost) {
  // The hurt judgement hits only while the re-hit wait is 0: hits come
  // before steps 1, 12 and 23, and step 23 ends the attack.
  TestAttack a;
  AttackParams block = Block(100, 10, 3);
  ASSERT_EQ(a.Create(1, &block), S_OK);
  std::vector<int> hitSteps;
  int ended = 0;
  for (int step = 1; step <= 40 && !ended; ++step) {
    if (a.rehitWait <= 0 && a.active && a.hitFlag == 0) {
      a.OnHit(1);
      hitSteps.push_back(step);
      EXPECT_EQ(a.hitFlag, 1);
    }
    if (a.Update() == 1) ended = step;
  }
  EXPECT_EQ(hitSteps, (std::vector<int>{1, 12, 23}));
  EXPECT_EQ(ended, 23);
  EXPECT_EQ(a.hitCount, 3u);
}

TEST(AttackTest, AHoldCounterCountsDownWhileTheFrameStandsStill) {
  TestAttack a;
  AttackParams block = Block(10, 4);
  ASSERT_EQ(a.Create(1, &block), S_OK);
  a.OnHit(3);
  EXPECT_EQ(a.hitFlag, 3);
  EXPECT_EQ(a.rehitWait, 5);
  a.hold = 3;
  a.OnHit(3);  // a hit clears a running hold
  EXPECT_EQ(a.hold, 0u);
  a.hold = 3;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.Update(), 0);
    EXPECT_EQ(a.frame, 0u);
    EXPECT_EQ(a.rehitWait, 5);
  }
  EXPECT_EQ(a.hold, 0u);
  EXPECT_EQ(a.Update(), 0);
  EXPECT_EQ(a.frame, 1u);
  EXPECT_EQ(a.rehitWait, 4);
}

TEST(AttackTest, ConstructionDefaults) {
  TestAttack a;
  EXPECT_EQ(a.params.kind, 1);
  EXPECT_EQ(a.params.duration, 0);
  EXPECT_EQ(a.params.radius, 0.0f);
  EXPECT_EQ(a.params.rehitInterval, -1);
  EXPECT_EQ(a.params.hitProration, 1.0f);
  EXPECT_EQ(a.params.guardDamagePercent, 100);
  EXPECT_EQ(a.params.maxHits, 9999);
  EXPECT_EQ(a.params.hitEffectId, 111);
  EXPECT_EQ(a.params.wordList, nullptr);
  EXPECT_EQ(a.active, 1);
  EXPECT_EQ(a.frame, 0u);
  EXPECT_EQ(a.position, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(a.next, nullptr);
  EXPECT_EQ(a.GetValue(), nullptr);
  // The default slots answer 0 and change nothing.
  const float v[3] = {1, 2, 3};
  const int word = 4;
  EXPECT_EQ(a.SetVector(v), 0);
  EXPECT_EQ(a.SetTarget(v), 0);
  EXPECT_EQ(a.SetRotation(v), 0);
  EXPECT_EQ(a.SetDuration(5), 0);
  EXPECT_EQ(a.SetValue(6), 0);
  EXPECT_EQ(a.SetOpponent(&word), 0);
  EXPECT_EQ(a.SetLink(&word), 0);
  EXPECT_EQ(a.Draw(), 0);
  EXPECT_EQ(a.Target(0), nullptr);
  EXPECT_EQ(a.OpponentWord(), nullptr);
  EXPECT_EQ(a.params.duration, 0);
}

TEST(AttackTest, CreateTakesTheBlockAndItsWordList) {
  AttackParams block = Block(20);
  block.damage = 350;
  block.wordList = std::make_unique<AttackWordList>(AttackWordList{2, 5, 7});
  TestAttack a;
  ASSERT_EQ(a.Create(9, &block), S_OK);
  EXPECT_EQ(a.key, 9);
  EXPECT_EQ(a.params.damage, 350);
  EXPECT_EQ(a.params.duration, 20);
  ASSERT_NE(a.params.wordList, nullptr);
  EXPECT_EQ(*a.params.wordList, (AttackWordList{2, 5, 7}));
  // The block no longer owns the list: reusing it cannot free it twice.
  EXPECT_EQ(block.wordList, nullptr);
  block.damage = 1;
  EXPECT_EQ(a.params.damage, 350);
  TestAttack none;
  EXPECT_EQ(none.Create(1, nullptr), E_POINTER);
}

TEST(AttackTest, SetParamsTakesOverPartOfANewBlock) {
  AttackParams old = Block(40, 8, 5);
  old.level = 13;
  old.hitProration = 0.25f;
  old.firstHitProration = 0.5f;
  old.chipDamage = 12;
  old.guardDamagePercent = 70;
  old.victimFlags = 16;
  old.juggleWeight = 3;
  old.bonusVariable = 2;
  old.bonusAmount = 9;
  old.wordList = std::make_unique<AttackWordList>(AttackWordList{1, 44});
  TestAttack a;
  ASSERT_EQ(a.Create(1, &old), S_OK);
  a.OnHit(1);
  ASSERT_GT(a.rehitWait, 0);

  AttackParams fresh;
  fresh.attackId = 555;
  fresh.kind = 4;
  fresh.duration = 1;
  fresh.radius = 9.0f;
  fresh.rehitInterval = 3;
  fresh.level = 25;
  fresh.hitProration = 0.0f;  // not above 0: the old one stays
  fresh.firstHitProration = 0.75f;
  fresh.damage = 800;
  fresh.chipDamage = 99;
  fresh.guardDamagePercent = 10;
  fresh.maxHits = 1;
  fresh.hitStop = 6;
  fresh.knockAngle = 30.0f;
  fresh.knockHorizontal = 40.0f;
  fresh.knockVertical = 50.0f;
  fresh.reactionFlags = 3;
  fresh.victimFlags = 256;
  fresh.hitEffectId = 113;
  fresh.shake = 2;
  fresh.hitSound = 27;
  fresh.juggleWeight = 5;
  fresh.bonusVariable = 4;
  fresh.bonusAmount = 1;
  EXPECT_EQ(a.SetParams(&fresh), 0);

  const AttackParams& p = a.params;
  // Copied.
  EXPECT_EQ(p.kind, 4);
  EXPECT_EQ(p.rehitInterval, 3);
  EXPECT_EQ(p.level, 25);
  EXPECT_EQ(p.damage, 800);
  EXPECT_EQ(p.hitStop, 6);
  EXPECT_EQ(p.knockAngle, 30.0f);
  EXPECT_EQ(p.knockHorizontal, 40.0f);
  EXPECT_EQ(p.knockVertical, 50.0f);
  EXPECT_EQ(p.reactionFlags, 3);
  EXPECT_EQ(p.hitEffectId, 113);
  EXPECT_EQ(p.shake, 2);
  EXPECT_EQ(p.hitSound, 27);
  EXPECT_EQ(p.firstHitProration, 0.75f);
  // Kept.
  EXPECT_EQ(p.hitProration, 0.25f);
  EXPECT_EQ(p.attackId, 0);
  EXPECT_EQ(p.duration, 40);
  EXPECT_EQ(p.radius, 2.0f);
  EXPECT_EQ(p.chipDamage, 12);
  EXPECT_EQ(p.guardDamagePercent, 70);
  EXPECT_EQ(p.maxHits, 5);
  EXPECT_EQ(p.victimFlags, 16);
  EXPECT_EQ(p.juggleWeight, 3);
  EXPECT_EQ(p.bonusVariable, 2);
  EXPECT_EQ(p.bonusAmount, 9);
  ASSERT_NE(p.wordList, nullptr);
  EXPECT_EQ(*p.wordList, (AttackWordList{1, 44}));
  EXPECT_EQ(a.rehitWait, 0);

  fresh.hitProration = 0.5f;
  fresh.firstHitProration = -1.0f;
  a.SetParams(&fresh);
  EXPECT_EQ(a.params.hitProration, 0.5f);
  EXPECT_EQ(a.params.firstHitProration, 0.75f);
}

TEST(AttackTest, FloatsTravelAsTheirBits) {
  EXPECT_EQ(BitsFromFloat(0.25f), 0x3E800000);
  EXPECT_EQ(FloatFromBits(0x3E800000), 0.25f);
  EXPECT_EQ(FloatFromBits(BitsFromFloat(-1.5f)), -1.5f);
}

TEST(AttackTest, LoansKeepTheLongestAndCountDown) {
  TestAttack a;
  EXPECT_EQ(a.LoanLeft(), 0);
  a.LendPoint(10);
  a.LendPoint(3);
  EXPECT_EQ(a.LoanLeft(), 12);
  for (int i = 0; i < 15; ++i) a.CountLoanDown();
  EXPECT_EQ(a.LoanLeft(), 0);
}

}  // namespace
