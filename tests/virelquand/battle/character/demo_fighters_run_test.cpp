// The earlier edition's demo fighters stepped headless on the demo data:
// both load, wait through their entrance, stand, walk on the forward input
// and punch on button 1, with the fist swinging out ahead of the body in the
// bone mesh's CPU-side bones. Each step here is what the battle runs before
// its update: input, the action script, then the motion step and the point
// table the update and coordinate adjustment take from the bones.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/engine/base/vector_helpers.h"

#ifndef VQ3_DEMO_DATA_DIR
#error "the demo data folder is given by the build"
#endif

namespace fighter3 {
namespace {

constexpr int kBody = 1, kFistR = 6, kFootR = 14;
// The demo figures stand about 16 high (three quarters of their kit's sizes):
// the waist at 7.5, the arms 6 long.
constexpr float kWaist = 7.5f;
// The mesh lists "base" and "act99" before the data file's motions.
constexpr int kMeshStand = 2 + 0, kMeshWalk = 2 + 1, kMeshPunch = 2 + 5;

class DemoFighters : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    archives_ = std::make_unique<vq::test::FolderArchives>(VQ3_DEMO_DATA_DIR);
    ASSERT_EQ(archives_->missing(), "");
    for (int side = 0; side < 2; ++side) {
      ASSERT_EQ(fighters_[side].CreateHeadless(side, side, 0, 0, 0, 0), S_OK) << side;
      fighters_[side].position = D3DXVECTOR3(side == 0 ? -20.0f : 20.0f, 0, 0);
    }
    for (int side = 0; side < 2; ++side) fighters_[side].TurnToward(&fighters_[1 - side].position, 180.0f);
  }

  // One step of both fighters with these input words (already relative to
  // their facing).
  void Step(int word0, int word1) {
    const int words[2] = {word0, word1};
    for (int side = 0; side < 2; ++side) {
      ASSERT_EQ(fighters_[side].TakeInput(words[side], 0, &fixedCamera_, &system_, &background_, &gameSystem_,
                                          &fighters_[1 - side]),
                S_OK);
    }
    for (int side = 0; side < 2; ++side) {
      ASSERT_EQ(fighters_[side].ProcessAction(&gameSystem_, &fighters_[1 - side], &attacks_, &effects_, &background_,
                                              &system_, &camera_, &fixedCamera_, nullptr),
                S_OK);
    }
    for (CCharacter& c : fighters_) {
      if (c.animate) c.mesh->Advance(1);
      c.UpdatePoints();
    }
  }
  void Steps(int n, int word) {
    for (int i = 0; i < n; ++i) Step(word, word);
  }
  // How far a point lies ahead of the body point, along the facing.
  static float Ahead(const CCharacter& c, int point) {
    const D3DXVECTOR3 forward(0, 0, -1);
    D3DXVECTOR3 facing;
    RotateVector(&facing, &forward, &c.rotation);
    const D3DXVECTOR3 d = c.points[static_cast<std::size_t>(point)] - c.points[kBody];
    return d.x * facing.x + d.z * facing.z;
  }

  std::unique_ptr<vq::test::FolderArchives> archives_;
  CCharacter fighters_[2];
};

TEST_F(DemoFighters, IdleWalkPunch) {
  for (const CCharacter& c : fighters_) {
    EXPECT_EQ(c.action, 160) << "the entrance";
    EXPECT_EQ(c.mesh->GetBoneCount(), 19);
    EXPECT_GE(c.motions.size(), 14u);
  }

  // Idle: the entrance runs out into standing ready, which calls the round,
  // and that into standing, which takes commands.
  for (int i = 0; i < 400 && (fighters_[0].action != 1 || fighters_[1].action != 1); ++i) Steps(1, 0);
  Steps(1, 0);  // standing takes commands once its script has run
  for (const CCharacter& c : fighters_) {
    EXPECT_EQ(c.action, 1);
    EXPECT_EQ(c.commandMode, 0);
    EXPECT_EQ(c.gravitySwitch, 1);
    EXPECT_EQ(c.mesh->GetCurrentMotion(), kMeshStand);
    EXPECT_NEAR(c.points[kBody].y, kWaist, 0.5f) << "the body point stands at the waist";
  }

  // Walk: forward walks towards the opponent, the legs swinging.
  Step(0x1, 0x1);
  float footLow = 1e9f, footHigh = -1e9f;
  for (int i = 0; i < 16; ++i) {
    Step(0x1, 0x1);
    footLow = std::min(footLow, Ahead(fighters_[0], kFootR));
    footHigh = std::max(footHigh, Ahead(fighters_[0], kFootR));
  }
  for (int side = 0; side < 2; ++side) {
    const CCharacter& c = fighters_[side];
    EXPECT_EQ(c.action, 3) << side;
    EXPECT_EQ(c.mesh->GetCurrentMotion(), kMeshWalk) << side;
    D3DXVECTOR3 world;
    RotateVector(&world, &c.velocity, &c.rotation);
    const float towards = (fighters_[1 - side].position.x - c.position.x) * world.x;
    EXPECT_GT(towards, 0.0f) << side << ": the step goes towards the opponent";
  }
  EXPECT_FLOAT_EQ(fighters_[0].velocity.z, -30.0f);
  EXPECT_FLOAT_EQ(fighters_[1].velocity.z, -24.0f) << "the second fighter walks slower";
  EXPECT_GT(footHigh - footLow, 2.0f) << "the stride moves the foot";

  // Letting go stands again.
  Step(0, 0);
  for (const CCharacter& c : fighters_) EXPECT_EQ(c.action, 1);
  Steps(6, 0);
  const float idleReach = Ahead(fighters_[0], kFistR);

  // Punch: button 1 swings the fist out ahead, then the fighter stands again.
  Step(0x10, 0x10);
  for (const CCharacter& c : fighters_) {
    EXPECT_EQ(c.action, 70);
    EXPECT_EQ(c.mesh->GetNextMotion(), kMeshPunch);
  }
  float reach[2] = {-1e9f, -1e9f};
  for (int i = 0; i < 12; ++i) {
    Step(0, 0);
    for (int side = 0; side < 2; ++side) reach[side] = std::max(reach[side], Ahead(fighters_[side], kFistR));
  }
  EXPECT_GT(reach[0], idleReach + 3.0f) << "the fist goes out ahead";
  EXPECT_GT(reach[0], 6.0f);
  EXPECT_GT(reach[1], idleReach + 2.25f);
  Steps(10, 0);
  for (const CCharacter& c : fighters_) EXPECT_EQ(c.action, 1);
  EXPECT_TRUE(log_.Shown().empty()) << log_.Shown().front();
}

TEST_F(DemoFighters, EveryActionOfThePlainFightersRuns) {
  // Each action's script starts and runs a second without failing or running
  // away; the last, action 169's, stands again.
  for (int action = 0; action < CCharacter::kActionCount; ++action) {
    CCharacter& c = fighters_[0];
    c.waitCounter = 0;
    if (action == 99) {
      // Never entered itself: a new round runs it from a knock-out.
      c.ChangeAction(30, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
      c.StartNextRound();
    } else {
      c.ChangeAction(action, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    }
    for (int i = 0; i < 60; ++i) {
      ASSERT_EQ(c.ProcessAction(&gameSystem_, &fighters_[1], &attacks_, &effects_, &background_, &system_, &camera_,
                                &fixedCamera_, nullptr),
                S_OK)
          << action;
    }
  }
  EXPECT_EQ(fighters_[0].action, 1) << "the round went on";
  EXPECT_FALSE(log_.Contains("スクリプトが終わりません"));
  EXPECT_TRUE(EndsSeen().empty());
}

}  // namespace
}  // namespace fighter3
