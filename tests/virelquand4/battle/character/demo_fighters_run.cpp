// The demo fighters 0, 1, 3, 4 and 5 as the demo data holds them: every variant and
// colour loads, every script runs without a fault, and a fighter steps
// headless from standing through walking and a punch to a hit and a fall.
// The body advances its animation and points here as the movement step will.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "virelquand4/battle/character/action_opcodes.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/character/subclasses/character_subclasses.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

int g_unknown = 0;
void CountUnknown(int, int) { ++g_unknown; }

class DemoFighters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(archives_.missing(), "");
    g_unknown = 0;
    previousUnknown_ = SetUnknownOpcodeHandler(CountUnknown);
  }
  void TearDown() override { SetUnknownOpcodeHandler(previousUnknown_); }

  HRESULT Make(CCharacter& c, int player, int character, int variant = 0, int colour = 0) {
    SideSelection side{player, 0, character, variant, colour, 0};
    return c.CreateHeadless(player, &side, 0, &context_);
  }

  // One logic step of a fighter: its action, then its body's animation and points.
  void Tick(CCharacter& c, CCharacter& other) {
    ASSERT_EQ(c.ProcessAction(&context_, &other), S_OK);
    ASSERT_EQ(c.GetSkinModel()->Advance(1.0f / 60.0f), S_OK);
    c.UpdatePoints();
  }
  void Ticks(CCharacter& c, CCharacter& other, int n) {
    for (int i = 0; i < n; ++i) Tick(c, other);
  }

  static std::string Motion(const CCharacter& c) {
    return c.GetSkinModel()->GetSkeleton().animations[c.GetSkinModel()->GetSkeleton().currentAnimation()].name;
  }

  vq::test::LogCapture log_;
  vq::test::FolderArchives archives_{VQ_DEMO_DATA_DIR};
  UnknownOpcodeHandler previousUnknown_ = nullptr;
  CManageSystem context_;
};

// The demo fighters: 0, 3 and 5 are characters with classes of their own.
constexpr int kDemoFighters[] = {0, 1, 3, 4, 5};

TEST_F(DemoFighters, EveryVariantAndColourLoads) {
  for (int character : kDemoFighters) {
    for (int variant : {0, 1}) {
      for (int colour : {0, 1}) {
        std::unique_ptr<CCharacter> made = CreateCharacterObject(character);
        CCharacter& c = *made;
        ASSERT_EQ(Make(c, 0, character, variant, colour), S_OK) << character << " " << variant << " " << colour;
        char texture[32];
        std::snprintf(texture, sizeof texture, "obj/tex_chrb%02d%d.bmt", character, colour);
        EXPECT_EQ(c.GetSkinModel()->GetMesh(0)->materials[0].textureName, texture);
        EXPECT_GE(c.motions.size(), 14u);
        EXPECT_EQ(c.motions[0].name, "stand");
        for (const char* reaction : {"sg", "cg", "ag", "da", "df", "dc", "du", "dm", "fall_b", "flow_u"})
          EXPECT_NE(c.FindMotion(reaction), 0) << reaction;
        EXPECT_GE(c.points.size(), 3u);
      }
    }
  }
  CCharacter one, four;
  ASSERT_EQ(Make(one, 0, 1), S_OK);
  ASSERT_EQ(Make(four, 1, 4), S_OK);
  EXPECT_GT(one.spring.bone, 0);  // the hair sways
  ASSERT_EQ(four.weapons.size(), 1u);
  EXPECT_EQ(four.weapons[0].file, "obj/wpn04.nmd");
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DemoFighters, EveryScriptRunsWithoutFault) {
  for (int character : kDemoFighters) {
    std::unique_ptr<CCharacter> made = CreateCharacterObject(character);
    CCharacter& c = *made;
    CCharacter other;
    ASSERT_EQ(Make(c, 0, character), S_OK);
    ASSERT_EQ(Make(other, 1, 1), S_OK);
    other.position = D3DXVECTOR3(0, 0, -30);
    for (int action = 0; action < CCharacter::kActionCount; ++action) {
      if (action == 179) continue;  // the head of a round transition, below
      ASSERT_EQ(c.SetAction(action, 1), S_OK);
      Ticks(c, other, 120);
      ASSERT_EQ(g_unknown, 0) << "character " << character << " action " << action;
    }
    // Down and out at the end of a round: the next round starts with getting up.
    for (int down : {43, 44}) {
      ASSERT_EQ(c.SetAction(down, 1), S_OK);
      Ticks(c, other, 5);
      ASSERT_EQ(c.StartRoundTransition(), S_OK);
      Ticks(c, other, 20);
      EXPECT_EQ(Motion(c), "down");
      Ticks(c, other, 15);
      EXPECT_EQ(c.currentAction, down == 43 ? 36 : 38);
      EXPECT_EQ(Motion(c), "getup");
      Ticks(c, other, 80);
      EXPECT_EQ(c.currentAction, 1);
    }
    // The actions the battle calls exist with scripts of their own.
    for (int action : {1, 2, 31, 32, 36, 38, 42, 43, 44, 177, 178, 179})
      EXPECT_NE(c.scripts[static_cast<std::size_t>(action)], c.scripts[0]) << action;
  }
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DemoFighters, StandWalkPunchHitAndFall) {
  CCharacter fighter, other;
  ASSERT_EQ(Make(fighter, 0, 1), S_OK);
  ASSERT_EQ(Make(other, 1, 4), S_OK);
  other.position = D3DXVECTOR3(0, 0, -30);

  Ticks(fighter, other, 5);
  EXPECT_EQ(fighter.currentAction, 1);
  EXPECT_EQ(Motion(fighter), "stand");
  EXPECT_EQ(fighter.actionFlags, 1u);
  EXPECT_EQ(fighter.cancelState, 0);  // open for commands

  // Walking: the command would start action 3.
  ASSERT_EQ(fighter.SetAction(3, 1), S_OK);
  Ticks(fighter, other, 10);
  EXPECT_EQ(fighter.currentAction, 3);
  EXPECT_EQ(Motion(fighter), "walk_f");
  EXPECT_FLOAT_EQ(fighter.velocity.z, -24.0f);  // toward the facing
  EXPECT_GT(fighter.velocityTimer, 0);

  // The punch: the right fist goes out ahead of the body and comes back.
  ASSERT_EQ(fighter.SetAction(1, 1), S_OK);
  Ticks(fighter, other, 10);
  ASSERT_EQ(fighter.SetAction(5, 1), S_OK);
  const CharacterPoint& fist = fighter.points[4];
  ASSERT_EQ(fist.name, "fist_r");
  const float restingZ = fist.world.z;
  Ticks(fighter, other, 10);
  EXPECT_EQ(fighter.currentAction, 5);
  EXPECT_EQ(Motion(fighter), "punch");
  EXPECT_LT(fist.world.z, restingZ - 3.0f);
  Ticks(fighter, other, 20);
  EXPECT_EQ(fighter.currentAction, 1);  // the punch ends where it began
  EXPECT_EQ(Motion(fighter), "stand");

  // A hit (the attack would start it): the body reels and steps back, then stands.
  ASSERT_EQ(fighter.SetAction(29, 1), S_OK);
  Tick(fighter, other);
  EXPECT_EQ(Motion(fighter), "dm");
  EXPECT_EQ(fighter.actionFlags, 0x11u);
  EXPECT_FLOAT_EQ(fighter.velocity.z, 24.0f);
  Ticks(fighter, other, 20);
  EXPECT_EQ(fighter.currentAction, 1);

  // A hit that takes the last vitality knocks the fighter down for good.
  fighter.vitality = 0;
  ASSERT_EQ(fighter.SetAction(29, 1), S_OK);
  Ticks(fighter, other, 20);
  EXPECT_EQ(fighter.currentAction, 32);
  EXPECT_EQ(Motion(fighter), "df");
  EXPECT_EQ(fighter.stance, 0);
  Ticks(fighter, other, 40);
  EXPECT_EQ(fighter.currentAction, 43);
  EXPECT_EQ(Motion(fighter), "down");
  const CharacterPoint& head = fighter.points[0];
  EXPECT_LT(head.world.y, 8.0f);  // lying on the floor
  EXPECT_EQ(g_unknown, 0);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DemoFighters, DrawsOnADevice) {
  vq::test::TestDevice device(64, 64);
  ASSERT_NE(device.device(), nullptr);
  CManageD3D environment;
  ASSERT_EQ(environment.Create(device.device(), 32, 0xFF00FF, 0, 64.0f, 64.0f), S_OK);
  const float white[4] = {1, 1, 1, 1};
  const D3DXVECTOR3 down(0.3f, -1, 0.5f);
  environment.SetLight(kDirectionalLight, white, white, &down);
  const D3DXVECTOR3 eye(0, 12, -60), target(0, 12, 0), up(0, 1, 0);
  environment.SetViewMatrix(&eye, &target, &up);

  CCharacter fighter;
  SideSelection side{0, 0, 4, 0, 1, 0};
  ASSERT_EQ(fighter.Create(&environment, 0, &side, 0, &context_), S_OK);
  EXPECT_FALSE(fighter.IsHeadless());
  EXPECT_NE(fighter.reflectionTexture, 0);
  EXPECT_NE(fighter.points[0].plane, nullptr);
  EXPECT_NE(fighter.GetTrailEffects(), nullptr);
  fighter.GetSkinModel()->Advance(1.0f / 60.0f);
  fighter.showHurtRange = 1;

  IDirect3DDevice9* d = device.device();
  ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
  ASSERT_EQ(d->BeginScene(), D3D_OK);
  EXPECT_EQ(fighter.Draw(), S_OK);
  EXPECT_EQ(fighter.DrawHurtRange(), S_OK);
  EXPECT_EQ(fighter.DrawTrail(), S_OK);
  ASSERT_EQ(d->EndScene(), D3D_OK);
  // The figure stands in the middle of the picture.
  EXPECT_NE(platform::d3d9::ReadPixel(d, 32, 28) & 0xFFFFFF, 0u);
  EXPECT_EQ(platform::d3d9::ReadPixel(d, 1, 1) & 0xFFFFFF, 0u);
  platform::d3d9::ResetTestSurface();
}

}  // namespace
