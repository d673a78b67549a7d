// The demo fighters' conjuring (button 4) in a headless battle on the demo
// data: the scripts throw every attack number of sets 18, 19 and 21 to 23,
// with their targets, vectors, sets and throws, and the summons load their
// figures from the demo archives and draw on the device; nothing is logged.
// The effects these attacks add whose classes are still to be built are
// recorded by stand-ins with the game's key rules; the rest are the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "tests/support/random_table.h"
#include "tests/support/test_archive.h"
#include "tests/virelquand/battle/attack/attack_sets_late_support.h"
#include "virelquand/battle/attack/classes/summon/summon_attack.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/engine/draw/manage_camera.h"

#ifndef VQ3_DEMO_DATA_DIR
#error "the demo data folder is given by the build"
#endif

using namespace vq3;
using namespace vq3::test;

namespace {

constexpr int kConjure = 72;
constexpr int kButton4 = 0x80;

// The game's effect table with the open rows of the numbers the sets add
// taken by recording stand-ins.
std::vector<EffectNumberRow> BattleEffectRows() {
  std::vector<EffectNumberRow> rows(EffectNumberTable().begin(), EffectNumberTable().end());
  for (const EffectNumberRow& stand : SetEffectRows()) {
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const EffectNumberRow& r) { return r.number == stand.number; });
    if (it == rows.end())
      rows.push_back(stand);
    else if (!it->make)
      *it = stand;
  }
  std::sort(rows.begin(), rows.end(), [](const EffectNumberRow& a, const EffectNumberRow& b) {
    return a.number < b.number;
  });
  return rows;
}

std::set<int> SetNumbers() {
  std::set<int> numbers;
  for (const AttackNumberRow& row : AttackNumberTable())
    if (row.number >= 1800 && row.number < 2400 && row.number / 100 != 20) numbers.insert(row.number);
  return numbers;
}

class DemoConjure : public LateSetsFixture {
 protected:
  void SetUp() override {
    LateSetsFixture::SetUp();
    rows_ = BattleEffectRows();
    SetEffectRowsForTest(rows_);
    archives_ = std::make_unique<vq::test::FolderArchives>(VQ3_DEMO_DATA_DIR);
    ASSERT_EQ(archives_->missing(), "");
    ASSERT_EQ(background_.Create(environment_, &system_, 0x1), S_OK);
    ASSERT_EQ(systemEffects_.Create(environment_, &system_, 0x1), S_OK);
    ASSERT_EQ(second_.Create(environment_, &effects_, 0x1, 2), S_OK);
    for (int side = 0; side < 2; ++side) {
      ASSERT_EQ(fighters_[side].CreateHeadless(side, side, 0, 0, 0, 0), S_OK) << side;
      fighters_[side].position = D3DXVECTOR3(side == 0 ? -25.0f : 25.0f, 0, 0);
    }
    for (int side = 0; side < 2; ++side) fighters_[side].TurnToward(&fighters_[1 - side].position, 180.0f);
    log_.Clear();
  }
  void TearDown() override {
    // The attacks read the fighters' points: they go first.
    attacks_.DeleteAll();
    second_.DeleteAll();
    LateSetsFixture::TearDown();
  }

  CManageAttack& Attacks(int side) { return side == 0 ? attacks_ : second_; }

  // One battle step in the battle's order; the numbers of the attacks the
  // scripts added are noted before the attacks step.
  void Step(int word0) {
    const int words[2] = {word0, 0};
    for (int side = 0; side < 2; ++side)
      ASSERT_EQ(fighters_[side].TakeInput(words[side], 0, &fixedCamera_, &systemEffects_, &background_, &system_,
                                          &fighters_[1 - side]),
                S_OK);
    for (int side = 0; side < 2; ++side)
      ASSERT_EQ(fighters_[side].ProcessAction(&system_, &fighters_[1 - side], &Attacks(side), &effects_, &background_,
                                              &systemEffects_, &camera_, &fixedCamera_, nullptr),
                S_OK);
    for (const CAttack* a = attacks_.GetHead(); a; a = a->next) seen_.insert(a->params.attackId);
    for (CCharacter& c : fighters_) {
      if (c.animate) c.mesh->Advance(1);
      c.UpdatePoints();
    }
    for (int side = 0; side < 2; ++side) ASSERT_EQ(Attacks(side).Update(), S_OK);
    ASSERT_EQ(effects_.Update(), S_OK);
    ASSERT_EQ(attacks_.Draw(), S_OK);
  }

  std::vector<EffectNumberRow> rows_;
  vq::test::RandomTable random_{[] {
    std::vector<WORD> values;
    for (int i = 0; i < 500; ++i) values.push_back(static_cast<WORD>(i * 7919 % 65536));
    return values;
  }()};
  std::unique_ptr<vq::test::FolderArchives> archives_;
  CManageEffect background_;
  CManageEffect systemEffects_;
  CManageAttack second_;
  CManageCamera camera_;
  CManageCamera fixedCamera_;
  CCharacter fighters_[2];
  std::set<int> seen_;
};

TEST_F(DemoConjure, ButtonFourThrowsEveryNumberOfTheSets) {
  // The entrance and the round call run out into standing.
  for (int i = 0; i < 400 && fighters_[0].action != 1; ++i) Step(0);
  Step(0);  // standing takes commands once its script has run
  ASSERT_EQ(fighters_[0].action, 1);
  Step(kButton4);
  EXPECT_EQ(fighters_[0].action, kConjure);
  int summonsDrawn = 0;
  for (int i = 0; i < 400 && !HasFatalFailure(); ++i) {
    Step(0);
    for (const CAttack* a = attacks_.GetHead(); a; a = a->next)
      if (auto* s = dynamic_cast<const CSummonAttack*>(a); s && s->Figure() && s->FigureAlpha() > 0.0f) ++summonsDrawn;
  }
  EXPECT_EQ(fighters_[0].action, 1) << "back to standing";
  const std::set<int> all = SetNumbers();
  EXPECT_EQ(all.size(), 18u + 14u + 4u + 4u + 6u);
  std::vector<int> missing;
  std::set_difference(all.begin(), all.end(), seen_.begin(), seen_.end(), std::back_inserter(missing));
  EXPECT_TRUE(missing.empty()) << "first missing: " << missing.front();
  EXPECT_GT(summonsDrawn, 0);
  EXPECT_EQ(attacks_.GetHead(), nullptr) << "every attack ran to its end";
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
  EXPECT_TRUE(log_.SilentErrors().empty()) << log_.SilentErrors().front();
}

}  // namespace
