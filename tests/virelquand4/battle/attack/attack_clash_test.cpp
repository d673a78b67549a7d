/*
 * Tests JudgeAttackClash, which compares the live attack spheres of two players and records how
 * each clash ends in the attacks' hitMark. In these tests player 0's attacks are AttackFixture's
 * attacks_ and player 1's are other_, a second manager made in SetUp; system_ is the effect
 * manager handed to the judge, and the fixture's g_journal records each effect added, including
 * the 131 made at a clash. The cases cover the level matrix, the touching distance, the attacks
 * that never take part, attacks that touch more than one sphere, the loser's key spreading to its
 * other attacks, the clash sound and a failing effect that stops the judge. The first attack of a
 * pair is positioned so that the two spheres overlap unless a test says otherwise.
 */
#include "virelquand4/battle/attack/attack_clash.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "tests/virelquand4/battle/attack/attack_test_support.h"

using namespace vq4;

namespace {

using attack_test::AttackFixture;
using attack_test::g_journal;

class AttackClashTest : public AttackFixture {
 protected:
  void SetUp() override {
    AttackFixture::SetUp();
    ASSERT_EQ(other_.Create(environment_, &effects_, nullptr), 0);
    ASSERT_EQ(system_.Create(environment_, 0), 0);
  }
  // A standing sphere of one player at x.
  static HRESULT Put(CManageAttack& m, float x, int clashLevel, float radius = 2.0f, int step = 1) {
    AttackParams p = Block(30, radius, clashLevel);
    const float at[3] = {x, 5.0f, 0.0f};
    return m.Add(step, 2, &p, at, kNoTurn);
  }
  HRESULT Judge(CManageSound* sound = nullptr) { return JudgeAttackClash(&attacks_, &other_, &system_, sound); }
  // Lists hitMark from head to tail, in the order the attacks were added. Here a lost clash shows
  // as 6 and an untouched attack as 0.
  static std::vector<int> Marks(const CManageAttack& m) {
    std::vector<int> marks;
    for (CAttack* a = m.GetHead(); a; a = a->next) marks.push_back(a->hitMark);
    return marks;
  }

  CManageAttack other_;
  CManageEffect system_;
};

// One pair of clash levels: the marks expected on each side, how many 131 effects are added and
// their size.
struct LevelCase {
  int a;
  int b;
  int markA;
  int markB;
  int effects;  // 131 added
  float size;   // of the 131
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "levels " << c.a << " and " << c.b; }

class ClashLevelTest : public AttackClashTest, public ::testing::WithParamInterface<LevelCase> {};

// The spheres sit at 0 and 3 with radius 2, so they overlap and their midpoint is 1.5.
TEST_P(ClashLevelTest, TheLowerLevelLosesAndEqualLevelsBothLose) {
  const LevelCase& c = GetParam();
  ASSERT_EQ(Put(attacks_, 0.0f, c.a), 0);
  ASSERT_EQ(Put(other_, 3.0f, c.b), 0);
  ASSERT_EQ(Judge(), 0);
  EXPECT_EQ(Marks(attacks_), std::vector<int>{c.markA});
  EXPECT_EQ(Marks(other_), std::vector<int>{c.markB});
  ASSERT_EQ(g_journal.Count(131), c.effects);
  if (c.effects) {
    const attack_test::EffectCall call = g_journal.Of(131)[0];
    EXPECT_EQ(call.key, -1);
    EXPECT_EQ(call.x, c.size);
    EXPECT_EQ(call.position, D3DXVECTOR3(1.5f, 5.0f, 0.0f));  // the midpoint
  }
  // Interval -1: a loser ends at its next step.
  attacks_.Update();
  other_.Update();
  EXPECT_EQ(attacks_.GetHead() == nullptr, c.markA == 6);
  EXPECT_EQ(other_.GetHead() == nullptr, c.markB == 6);
}

// The size of the 131 is the lower of the two levels; for example 5 against 4 gives 4. Two level-1
// spheres do not clash, and a level-0 sphere does not clash at all, even with a 5.
INSTANTIATE_TEST_SUITE_P(Matrix, ClashLevelTest,
                         ::testing::Values(LevelCase{3, 3, 6, 6, 1, 3.0f}, LevelCase{1, 3, 6, 0, 1, 1.0f},
                                           LevelCase{3, 1, 0, 6, 1, 1.0f}, LevelCase{1, 1, 0, 0, 0, 0.0f},
                                           LevelCase{2, 1, 0, 6, 1, 1.0f}, LevelCase{2, 2, 6, 6, 1, 2.0f},
                                           LevelCase{5, 4, 0, 6, 1, 4.0f}, LevelCase{0, 5, 0, 0, 0, 0.0f}));

// With radii of 2 and 2 the centres may be at most 4 apart: 4.01 misses and exactly 4.0 counts.
// The second Put adds a further sphere to other_, and the one at 4.01 stays.
TEST_F(AttackClashTest, SpheresThatDoNotTouchDoNotClash) {
  ASSERT_EQ(Put(attacks_, 0.0f, 3), 0);
  ASSERT_EQ(Put(other_, 4.01f, 3), 0);  // radii 2 + 2
  ASSERT_EQ(Judge(), 0);
  EXPECT_EQ(Marks(attacks_), std::vector<int>{0});
  ASSERT_EQ(Put(other_, 4.0f, 3), 0);   // just touching
  ASSERT_EQ(Judge(), 0);
  EXPECT_EQ(Marks(attacks_), std::vector<int>{6});
}

// Each spoiling is tried on either player. The spoilt attack keeps whatever mark it had (1 for
// "hit this frame"), its healthy partner stays 0, and no 131 is ever added.
TEST_F(AttackClashTest, ThrowsWordListsAndSpentAttacksNeverClash) {
  const std::int16_t words[] = {0};
  struct Case {
    const char* name;
    std::function<void(CAttack&)> spoil;
  };
  const Case cases[] = {
      {"throw", [](CAttack& a) { a.params.flags |= 0x8; }},
      {"no flags", [](CAttack& a) { a.params.flags = 0; }},
      {"clash level 0", [](CAttack& a) { a.params.clashLevel = 0; }},
      {"word list", [&](CAttack& a) { a.SetWordList(words, 1); }},
      {"hit this frame", [](CAttack& a) { a.hitMark = 1; }},
      {"inactive", [](CAttack& a) { a.active = 0; }},
      {"waiting to hit again", [](CAttack& a) { a.reHitWait = 1; }},
  };
  for (const Case& c : cases) {
    for (bool spoilPlayer0 : {true, false}) {
      CManageAttack a, b;
      ASSERT_EQ(a.Create(environment_, &effects_, nullptr), 0);
      ASSERT_EQ(b.Create(environment_, &effects_, nullptr), 0);
      ASSERT_EQ(Put(a, 0.0f, 3), 0);
      ASSERT_EQ(Put(b, 1.0f, 3), 0);
      CAttack& spoilt = spoilPlayer0 ? *a.GetHead() : *b.GetHead();
      c.spoil(spoilt);
      const int markBefore = spoilt.hitMark;
      ASSERT_EQ(JudgeAttackClash(&a, &b, &system_, nullptr), 0);
      EXPECT_EQ(a.GetHead()->hitMark, spoilPlayer0 ? markBefore : 0) << c.name;
      EXPECT_EQ(b.GetHead()->hitMark, spoilPlayer0 ? 0 : markBefore) << c.name;
    }
  }
  EXPECT_EQ(g_journal.Count(131), 0);
}

TEST_F(AttackClashTest, AnAttackThatLostKeepsItsPassButAHitOneTakesNoFurtherPart) {
  // Player 0: A (level 2) touches both of player 1's attacks, B1 (level 3)
  // and B2 (level 2). A loses to B1 and is still tested against B2, which
  // ties and loses too. Then A2 (level 5) touches only B2, which was hit.
  ASSERT_EQ(Put(attacks_, 0.0f, 2), 0);
  ASSERT_EQ(Put(attacks_, -4.0f, 5), 0);
  ASSERT_EQ(Put(other_, 1.0f, 3), 0);
  ASSERT_EQ(Put(other_, -1.0f, 2), 0);
  ASSERT_EQ(Judge(), 0);
  // A2 stays 0 because the only sphere it touches, B2, was already marked by its clash with A.
  EXPECT_EQ(Marks(attacks_), (std::vector<int>{6, 0}));
  EXPECT_EQ(Marks(other_), (std::vector<int>{0, 6}));
  // Both clashes were A's: one with B1 and one with B2.
  EXPECT_EQ(g_journal.Count(131), 2);
}

// When A loses, every attack of player 0 under the same key is marked too, even the one 50 away
// that touches nothing.
TEST_F(AttackClashTest, TheLosersKeyReachesItsOtherAttacks) {
  ASSERT_EQ(Put(attacks_, 0.0f, 2), 0);
  ASSERT_EQ(Put(attacks_, 50.0f, 4, 2.0f, 0), 0);  // same key, far away
  ASSERT_EQ(Put(other_, 1.0f, 3), 0);
  ASSERT_EQ(Judge(), 0);
  EXPECT_EQ(Marks(attacks_), (std::vector<int>{6, 6}));
  EXPECT_EQ(Marks(other_), std::vector<int>{0});
}

// A clash plays sound 22 once. Judging again finds both attacks already marked, so nothing is
// heard.
TEST_F(AttackClashTest, AClashSoundsEffect22) {
  attack_test::SoundEar ear;
  ASSERT_TRUE(ear.ok());
  ASSERT_EQ(Put(attacks_, 0.0f, 3), 0);
  ASSERT_EQ(Put(other_, 1.0f, 3), 0);
  ASSERT_EQ(Judge(ear.sound()), 0);
  EXPECT_EQ(ear.Heard(), std::vector<int>{22});
  ASSERT_EQ(Judge(ear.sound()), 0);  // both were hit: no second clash
  EXPECT_TRUE(ear.Heard().empty());
}

// The effect rows are replaced so that adding 131 fails with E_OUTOFMEMORY. The judge then returns
// E_FAIL as soon as the first clash is marked.
TEST_F(AttackClashTest, AFailingEffectEndsTheTestAtOnce) {
  static const EffectNumberRow kRows[] = {
      {131, 0, [](const EffectAddArgs&, CEffect** made) -> HRESULT { *made = nullptr; return E_OUTOFMEMORY; },
       "Failing", &effect_arg::DescribeArgs<>},
  };
  vq4::SetEffectRowsForTest(kRows);
  ASSERT_EQ(Put(attacks_, 0.0f, 3), 0);
  ASSERT_EQ(Put(attacks_, 0.0f, 3), 0);
  ASSERT_EQ(Put(other_, 1.0f, 3), 0);
  ASSERT_EQ(Put(other_, 0.5f, 3), 0);
  EXPECT_EQ(Judge(), E_FAIL);
  // The first pair was marked; the second pass never ran.
  EXPECT_EQ(Marks(attacks_), (std::vector<int>{6, 0}));
  EXPECT_EQ(Marks(other_), (std::vector<int>{6, 0}));
}

}  // namespace
