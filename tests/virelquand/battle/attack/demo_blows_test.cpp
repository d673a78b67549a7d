// The earlier edition's demo fighters throw their blows as plain attacks:
// stepped headless on the demo data in the battle's order (input, action
// script, motion and points, then the attack objects), a punch makes a hit
// sphere on the fist that follows it for its live frames and is then
// deleted, and a kick one on the foot.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/test_archive.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/battle/attack/core/manage_attack.h"

#ifndef VQ3_DEMO_DATA_DIR
#error "the demo data folder is given by the build"
#endif

namespace {

using namespace fighter3;

constexpr int kFistR = 6, kFootR = 14;
constexpr int kPunch = 70, kKick = 71;
// Steps enough for the entrance and the round call to run out.
constexpr int kEntranceLimit = 400;

class DemoBlows : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    archives_ = std::make_unique<vq::test::FolderArchives>(VQ3_DEMO_DATA_DIR);
    ASSERT_EQ(archives_->missing(), "");
    ASSERT_EQ(second_.Create(nullptr, &effects_, 0, 2), E_FAIL);  // headless: no hit display
    for (int side = 0; side < 2; ++side) {
      ASSERT_EQ(fighters_[side].CreateHeadless(side, side, 0, 0, 0, 0), S_OK) << side;
      fighters_[side].position = D3DXVECTOR3(side == 0 ? -20.0f : 20.0f, 0, 0);
    }
    for (int side = 0; side < 2; ++side) fighters_[side].TurnToward(&fighters_[1 - side].position, 180.0f);
    log_.Clear();
  }
  void TearDown() override {
    attacks_.DeleteAll();
    second_.DeleteAll();
    FighterTest::TearDown();
  }

  CManageAttack& Attacks(int side) { return side == 0 ? attacks_ : second_; }

  // One battle step with these input words.
  void Step(int word0, int word1) {
    const int words[2] = {word0, word1};
    for (int side = 0; side < 2; ++side)
      ASSERT_EQ(fighters_[side].TakeInput(words[side], 0, &fixedCamera_, &system_, &background_, &gameSystem_,
                                          &fighters_[1 - side]),
                S_OK);
    for (int side = 0; side < 2; ++side)
      ASSERT_EQ(fighters_[side].ProcessAction(&gameSystem_, &fighters_[1 - side], &Attacks(side), &effects_,
                                              &background_, &system_, &camera_, &fixedCamera_, nullptr),
                S_OK);
    for (CCharacter& c : fighters_) {
      if (c.animate) c.mesh->Advance(1);
      c.UpdatePoints();
    }
    for (int side = 0; side < 2; ++side) ASSERT_EQ(Attacks(side).Update(), S_OK);
  }

  // Steps until the fighter has left `action`; what its attacks were at the
  // end of each step.
  struct Seen {
    int attacks;
    int number;
    unsigned frame;
    D3DXVECTOR3 position;
    D3DXVECTOR3 point;
    float radius;
    int active;
  };
  std::vector<Seen> Watch(int point) {
    std::vector<Seen> seen;
    for (int i = 0; i < 40 && fighters_[0].action != 1; ++i) {
      Step(0, 0);
      const CAttack* a = attacks_.GetHead();
      int count = 0;
      for (const CAttack* b = a; b; b = b->next) ++count;
      seen.push_back({count, a ? a->params.attackId : 0, a ? a->frame : 0u, a ? a->position : D3DXVECTOR3(0, 0, 0),
                      fighters_[0].points[static_cast<std::size_t>(point)], a ? a->params.radius : 0.0f,
                      a ? a->active : 0});
    }
    return seen;
  }

  std::unique_ptr<vq::test::FolderArchives> archives_;
  CManageAttack second_;
  CCharacter fighters_[2];
};

TEST_F(DemoBlows, APunchIsAHitSphereOnTheFistForItsFrames) {
  // The entrance and the round call run out into standing.
  for (int i = 0; i < kEntranceLimit && fighters_[0].action != 1; ++i) Step(0, 0);
  Step(0, 0);  // standing takes commands once its script has run
  ASSERT_EQ(fighters_[0].action, 1);
  ASSERT_EQ(attacks_.GetHead(), nullptr);
  Step(0x10, 0);
  ASSERT_EQ(fighters_[0].action, kPunch);
  const std::vector<Seen> seen = Watch(kFistR);
  std::vector<unsigned> frames;
  for (const Seen& s : seen) {
    if (s.attacks == 0) continue;
    EXPECT_EQ(s.attacks, 1);
    EXPECT_EQ(s.number, 1);
    EXPECT_FLOAT_EQ(s.radius, 2.5f);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.position, s.point) << "on the fist";
    frames.push_back(s.frame);
  }
  // Made and stepped once by the script, then three more steps: frames 2 to
  // 4 are seen, and the fifth step deletes it.
  EXPECT_EQ(frames, (std::vector<unsigned>{2, 3, 4}));
  EXPECT_EQ(attacks_.GetHead(), nullptr);
  EXPECT_EQ(fighters_[0].key, attacks_.GetRunningKey());
  EXPECT_EQ(fighters_[0].key, 1);
  EXPECT_EQ(second_.GetHead(), nullptr) << "the other fighter threw nothing";
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
}

TEST_F(DemoBlows, AKickIsAHitSphereOnTheFoot) {
  for (int i = 0; i < kEntranceLimit && fighters_[0].action != 1; ++i) Step(0, 0);
  Step(0, 0);  // standing takes commands once its script has run
  Step(0x20, 0);
  ASSERT_EQ(fighters_[0].action, kKick);
  // It knocks the body away and flat (a knock below 0 on the ground).
  for (int i = 0; i < 8 && attacks_.GetHead() == nullptr; ++i) Step(0, 0);
  const CAttack* kick = attacks_.GetHead();
  ASSERT_NE(kick, nullptr);
  EXPECT_FLOAT_EQ(kick->params.knockHorizontal, 40.0f);
  EXPECT_FLOAT_EQ(kick->params.knockVertical, -10.0f);
  EXPECT_EQ(kick->params.reactionFlags, 4);
  int stepsSeen = 1;
  for (const Seen& s : Watch(kFootR)) {
    if (s.attacks == 0) continue;
    ++stepsSeen;
    EXPECT_FLOAT_EQ(s.radius, 3.5f);
    EXPECT_EQ(s.position, s.point) << "on the foot";
  }
  EXPECT_EQ(stepsSeen, 4);
  EXPECT_EQ(attacks_.GetHead(), nullptr);
}

}  // namespace
