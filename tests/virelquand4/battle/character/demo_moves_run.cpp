// The demo fighters 1 and 4 stepped as the battle steps them, headless, with
// real attack and effect managers on a headless device: a player's input
// starts the punch, whose attack follows the fist for its frames and is
// deleted; the computer chooses from its table; the hurt spheres show the
// body's state; and the runtime's generator, which only effects and sounds
// draw from, never changes the gameplay state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "platform/core/crt_rand.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/virelquand4/battle/character/demo_battle.h"
#include "virelquand4/battle/attack/attack_clash.h"
#include "virelquand4/battle/attack/manage_attack.h"
#include "virelquand4/battle/character/action_opcodes.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/engine/draw/manage_camera.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

using demo_battle::DemoBattle;
using demo_battle::FixedTable;

using DemoMoves = demo_battle::DemoTest;

// A fresh press of button 1 starts the punch; its attack appears on the
// punch's fifth step at the right fist, follows the fist for its eight frames
// and is deleted.
TEST_F(DemoMoves, APunchMakesAnAttackThatLivesItsFramesAndIsDeleted) {
  FixedTable table;
  DemoBattle battle;
  ASSERT_TRUE(battle.Create(0, 0));
  CCharacter& fighter = battle.fighter(0);
  CManageAttack& attacks = battle.attacks(0);
  const int idle[2] = {0, 0};
  for (int i = 0; i < 10; ++i) ASSERT_EQ(battle.Step(idle), S_OK);
  EXPECT_EQ(fighter.currentAction, 1);

  const int press[2] = {0x10, 0};
  ASSERT_EQ(battle.Step(press), S_OK);
  EXPECT_EQ(fighter.currentAction, 5);
  EXPECT_EQ(attacks.GetHead(), nullptr);
  const int hold[2] = {0x10, 0};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(battle.Step(hold), S_OK);
  EXPECT_EQ(attacks.GetHead(), nullptr);

  ASSERT_EQ(battle.Step(hold), S_OK);  // the punch's fifth step
  CAttack* attack = attacks.GetHead();
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->next, nullptr);
  EXPECT_EQ(attack->key, 1);
  EXPECT_EQ(fighter.attackKey, 1);
  const CharacterPoint& fist = fighter.points[4];
  ASSERT_EQ(fist.name, "fist_r");
  EXPECT_EQ(attack->FollowedPoint(), &fist.world.x);
  EXPECT_EQ(attack->params.duration, 8);
  EXPECT_FLOAT_EQ(attack->params.radius, 2.5f);
  EXPECT_EQ(attack->params.level, 1);
  EXPECT_EQ(attack->params.damage, 600);
  EXPECT_EQ(attack->params.hitEffect, 111);
  EXPECT_FLOAT_EQ(attack->params.knockBackX, 24.0f);

  // It lives its frames at the fist, which reaches out ahead of the body.
  int lived = 0;
  while (attacks.GetHead() != nullptr && lived < 20) {
    EXPECT_NEAR(attacks.GetHead()->position.x, fist.world.x, 1.0f);
    EXPECT_NEAR(attacks.GetHead()->position.z, fist.world.z, 1.0f);
    EXPECT_EQ(attacks.GetHead()->active, 1);
    ASSERT_EQ(battle.Step(idle), S_OK);
    ++lived;
  }
  EXPECT_EQ(attacks.GetHead(), nullptr);
  EXPECT_EQ(lived, 7);  // the step inside Add was its first frame
  EXPECT_EQ(fighter.currentAction, 5);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(battle.Step(idle), S_OK);
  EXPECT_EQ(fighter.currentAction, 1);
  EXPECT_EQ(demo_battle::Unknown(), 0);
  EXPECT_TRUE(log_.Lines().empty());
}

// The computer walks in from afar and punches when near.
// Button 1 is each variant's own punch: the quick one (action 5) for TYPE-A,
// the heavy one (action 6, a level-2 attack three steps later) for TYPE-B.
TEST_F(DemoMoves, EachVariantPunchesItsOwnWay) {
  struct Case {
    int character, variant, action, attackStep, level;
  };
  const Case cases[] = {{1, 0, 5, 5, 1}, {1, 1, 6, 8, 2}, {4, 0, 5, 5, 1}, {4, 1, 6, 8, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("character " + std::to_string(c.character) + ", variant " + std::to_string(c.variant));
    FixedTable table;
    DemoBattle battle;
    ASSERT_TRUE(battle.Create(0, 0, c.character, 4, c.variant));
    const int idle[2] = {0, 0}, press[2] = {0x10, 0};
    for (int i = 0; i < 10; ++i) ASSERT_EQ(battle.Step(idle), S_OK);
    ASSERT_EQ(battle.Step(press), S_OK);
    EXPECT_EQ(battle.fighter(0).currentAction, c.action);
    int step = 1;
    while (!battle.attacks(0).GetHead() && step < 20) {
      ASSERT_EQ(battle.Step(press), S_OK);
      ++step;
    }
    ASSERT_NE(battle.attacks(0).GetHead(), nullptr);
    EXPECT_EQ(step, c.attackStep);
    EXPECT_EQ(battle.attacks(0).GetHead()->params.level, c.level);
    EXPECT_NE(battle.attacks(0).GetHead()->params.hitSound, 0);
  }
}

TEST_F(DemoMoves, TheComputerWalksInAndPunches) {
  FixedTable table;
  DemoBattle battle;
  ASSERT_TRUE(battle.Create(0, 1));
  CCharacter& computer = battle.fighter(1);
  const D3DXVECTOR3 far(80, 0, 0);
  computer.SetPosition(&far);
  const int idle[2] = {0, 0};
  bool walked = false;
  bool punched = false;
  for (int i = 0; i < 600 && !punched; ++i) {
    ASSERT_EQ(battle.Step(idle), S_OK);
    walked = walked || computer.currentAction == 3;
    punched = battle.attacks(1).GetHead() != nullptr;
  }
  EXPECT_TRUE(walked);
  EXPECT_TRUE(punched);
  EXPECT_LT(computer.position.x, 60.0f);
  EXPECT_GT(table.Position(), 0u);
  EXPECT_EQ(demo_battle::Unknown(), 0);
}

// The runtime's generator feeds effects only: two runs of the same battle
// steps under different runtime seeds keep the same gameplay state, step by
// step, while the generator was drawn from in both.
TEST_F(DemoMoves, TheRuntimeGeneratorNeverChangesGameplay) {
  auto run = [](std::uint32_t seed, std::vector<std::vector<unsigned char>>* states) {
    FixedTable table;
    DemoBattle battle;
    ASSERT_TRUE(battle.Create(0, 1));
    for (int i = 0; i < 2; ++i) battle.fighter(i).colourState = 0x10;  // glowing: sparks every third step
    vq::SRand(seed);
    for (int step = 0; step < 400; ++step) {
      // The player walks in, punches now and then and crouches.
      int word = 0;
      if (step % 60 < 25) word = 0x1;
      if (step % 40 == 30) word = 0x10;
      if (step % 90 > 80) word = 0x2;
      if (step % 50 == 10) {
        battle.fighter(0).sparkCounter1 = 3;
        battle.fighter(1).sparkCounter2 = 2;
      }
      const int inputs[2] = {word, 0};
      ASSERT_EQ(battle.Step(inputs), S_OK) << step;
      states->push_back(battle.Snapshot());
    }
    // The effects drew from the generator: it no longer stands at its seed.
    const int next = vq::Rand();
    vq::SRand(seed);
    EXPECT_NE(next, vq::Rand());
  };
  std::vector<std::vector<unsigned char>> first, second;
  run(1, &first);
  run(424242, &second);
  ASSERT_EQ(first.size(), 400u);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "step " << i;
  // Both fighters did something worth comparing.
  EXPECT_NE(first.front(), first.back());
  EXPECT_EQ(demo_battle::Unknown(), 0);
}

// The hurt spheres show where the body can be hit and in which state.
TEST_F(DemoMoves, HurtSpheresFollowTheBodyAndShowItsState) {
  vq::test::TestDevice device(64, 64);
  ASSERT_NE(device.device(), nullptr);
  CManageD3D environment;
  ASSERT_EQ(environment.Create(device.device(), 32, 0xFF00FF, 0, 64.0f, 64.0f), S_OK);
  CManageSystem context;
  CCharacter fighter;
  SideSelection side{0, 0, 1, 0, 0, 0};
  ASSERT_EQ(fighter.Create(&environment, 0, &side, 0, &context), S_OK);
  fighter.showHurtRange = 1;
  fighter.actionFlags = 0x1;  // standing: kind 1 shown, kind 2 hidden
  fighter.stunCounter = 2;
  fighter.evadeCounter = 4;
  fighter.points[1].hit = 1;
  const D3DXVECTOR3 at(7, 0, 3);
  fighter.SetPosition(&at);
  ASSERT_EQ(fighter.AdjustCoordinates(), S_OK);

  struct Seen {
    std::size_t point;
    int visible;
    float r, g, b;
  };
  // Points 0 head (kind 3), 1 body (3), 2 waist (3), 4 fist (1), 7 leg (2).
  for (const Seen& s : {Seen{0, 1, 1, 1, 1}, Seen{1, 1, 1, 0, 0}, Seen{2, 1, 0.5f, 1, 0}, Seen{4, 1, 0.5f, 1, 0},
                        Seen{7, 0, 0, 0, 0}}) {
    SCOPED_TRACE(s.point);
    const CharacterPoint& p = fighter.points[s.point];
    ASSERT_NE(p.plane, nullptr);
    EXPECT_EQ(p.plane->GetVisible(), s.visible);
    if (!s.visible) continue;
    EXPECT_FLOAT_EQ(p.plane->GetDiffuse()[0], s.r);
    EXPECT_FLOAT_EQ(p.plane->GetDiffuse()[1], s.g);
    EXPECT_FLOAT_EQ(p.plane->GetDiffuse()[2], s.b);
    EXPECT_FLOAT_EQ(p.plane->GetDiffuse()[3], 0.5f);  // the plane's own alpha
    EXPECT_EQ(p.plane->GetPosition(), p.world);
  }
  EXPECT_NEAR(fighter.points[0].world.x, 7.0f, 2.0f);
}

}  // namespace
