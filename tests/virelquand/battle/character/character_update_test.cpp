// The body's step after the script: countdowns, motion, gravity and the jump
// arc, ground friction, turning, free movement and following a point; and
// the coordinate adjustment of points, mesh and weapons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/engine/base/vector_helpers.h"

namespace fighter3 {
namespace {

class CharacterUpdate : public FighterTest {
 protected:
  // A free standing body with gravity, on the ground, facing -z, still.
  void SetUp() override {
    FighterTest::SetUp();
    writers::EarlierSklCharacter file = FighterFile();
    // A weapon on the arm (bone 2), shown.
    file.weapons = {{"fig.bmd", 2, 1.0f}};
    MakePair(file);
    c().gravitySwitch = 1;
    c().onGround = 1;
    c().velocity = D3DXVECTOR3(0, 0, 0);
    // The bones posed once: the point table as the battle's first frame leaves it.
    c().mesh->Advance(1);
    ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  }
  CCharacter& c() { return fighter_; }
  // The velocity as it moves the body in the world.
  static D3DXVECTOR3 World(const CCharacter& ch) {
    const D3DXVECTOR3 facing(0, ch.rotation.y, 0);
    D3DXVECTOR3 w;
    RotateVector(&w, &ch.velocity, &facing);
    return w;
  }
};

TEST_F(CharacterUpdate, JumpArcRisesFallsAndLands) {
  // The arc as the rules give it: each frame gravity takes 200/60 off the
  // vertical speed, then the body rises by a sixtieth of it, at most to 250,
  // until the ground takes height and vertical speed to 0.
  struct Arc {
    float speed;
    int landingFrame;
    double peak;
  };
  const Arc arcs[] = {
      {600.0f, 275, 250.0},  // held at the ceiling until the speed turns
      {101.0f, 60, (101.0 * 30 - 200.0 / 60.0 * 30 * 31 / 2) / 60.0},
  };
  for (const Arc& arc : arcs) {
    SCOPED_TRACE(arc.speed);
    c().position = D3DXVECTOR3(0, 0, 0);
    c().onGround = 0;
    c().velocity = D3DXVECTOR3(0, arc.speed, 0);
    ASSERT_EQ(c().Update(16), S_OK);
    EXPECT_FLOAT_EQ(c().velocity.y, arc.speed - 200.0f / 60.0f);
    EXPECT_FLOAT_EQ(c().position.y, (arc.speed - 200.0f / 60.0f) / 60.0f);
    EXPECT_EQ(c().onGround, 0);
    EXPECT_EQ(c().positionChanged, 1);

    double speed = arc.speed - 200.0 / 60.0, height = speed / 60.0, peak = height;
    int frames = 1;
    while (c().position.y > 0.0f && frames < 1000) {
      ASSERT_EQ(c().Update(16), S_OK);
      ++frames;
      speed -= 200.0 / 60.0;
      height = std::min(height + speed / 60.0, 250.0);
      peak = std::max(peak, height);
      if (height > 0.01) {
        ASSERT_NEAR(c().position.y, height, 0.01) << frames;
        ASSERT_EQ(c().onGround, 0) << frames;
      }
    }
    EXPECT_NEAR(frames, arc.landingFrame, 1);
    EXPECT_NEAR(peak, arc.peak, 1e-3);
    EXPECT_FLOAT_EQ(c().position.y, 0.0f);
    EXPECT_FLOAT_EQ(c().velocity.y, 0.0f);
    EXPECT_EQ(c().onGround, 1);
  }
}

TEST_F(CharacterUpdate, HeightNeverPassesTheCeiling) {
  c().onGround = 0;
  c().velocity.y = 60000.0f;
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_FLOAT_EQ(c().position.y, 250.0f);
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_FLOAT_EQ(c().position.y, 250.0f);
}

TEST_F(CharacterUpdate, GroundFriction) {
  // Friction 2.0 × scale 150 / 60: 5 units/s a frame, x then z, never y.
  struct Case {
    const char* name;
    float friction;
    D3DXVECTOR3 velocity;
    int onGround, moveTimer, gravity;
    D3DXVECTOR3 after;
  };
  const Case cases[] = {
      {"slows x and z", 2.0f, {20, 0, -20}, 1, 0, 1, {15, 0, -15}},
      {"a speed of 3 stops at once", 2.0f, {3, 0, -3}, 1, 0, 1, {0, 0, 0}},
      {"a speed of 5.5 keeps 0.5", 2.0f, {5.5f, 0, 0}, 1, 0, 1, {0.5f, 0, 0}},
      {"a speed of 5.01 stops (0.01 x 5.01 below 0.1)", 2.0f, {5.01f, 0, 0}, 1, 0, 1, {0, 0, 0}},
      {"friction 0 slides on", 0.0f, {20, 0, 0}, 1, 0, 1, {20, 0, 0}},
      {"in the air", 2.0f, {20, 0, 0}, 0, 0, 1, {20, -200.0f / 60.0f, 0}},
      {"while a move timer runs", 2.0f, {20, 0, 0}, 1, 2, 1, {20, 0, 0}},
      {"the timer's last frame slows", 2.0f, {20, 0, 0}, 1, 1, 1, {15, 0, 0}},
      {"without gravity neither", 2.0f, {20, 0, 0}, 1, 0, 0, {20, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c().friction = k.friction;
    c().velocity = k.velocity;
    c().onGround = k.onGround;
    c().moveTimer = k.moveTimer;
    c().gravitySwitch = k.gravity;
    c().position = D3DXVECTOR3(0, k.onGround ? 0.0f : 50.0f, 0);
    ASSERT_EQ(c().Update(16), S_OK);
    EXPECT_NEAR(c().velocity.x, k.after.x, 1e-4);
    EXPECT_NEAR(c().velocity.y, k.after.y, 1e-4);
    EXPECT_NEAR(c().velocity.z, k.after.z, 1e-4);
  }
}

TEST_F(CharacterUpdate, ASlideComesToRestAndTheBodyMovesByTheFacing) {
  // Facing -z (0°): a velocity of -20 along z moves towards -z.
  c().friction = 2.0f;
  c().velocity = D3DXVECTOR3(0, 0, -20);
  float travelled = 0.0f;
  for (int i = 0; i < 10; ++i) {
    const float before = c().position.z;
    ASSERT_EQ(c().Update(16), S_OK);
    travelled += before - c().position.z;
  }
  EXPECT_FLOAT_EQ(c().velocity.z, 0.0f);
  // 15, 10, 5 units/s for a frame each (the fourth frame stops it).
  EXPECT_NEAR(travelled, (15.0f + 10.0f + 5.0f) / 60.0f, 1e-4);

  // Turned by 90°, the same velocity moves along x.
  c().rotation.y = 90.0f;
  c().position = D3DXVECTOR3(0, 0, 0);
  c().friction = 0.0f;
  c().velocity = D3DXVECTOR3(0, 0, -30);
  const D3DXVECTOR3 world = World(c());
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_NEAR(c().position.x, world.x / 60.0f, 1e-5);
  EXPECT_NEAR(c().position.z, world.z / 60.0f, 1e-5);
  EXPECT_NEAR(std::fabs(c().position.x), 0.5f, 1e-5);
}

TEST_F(CharacterUpdate, TurningKeepsTheVelocityWorldDirection) {
  c().friction = 0.0f;
  c().velocity = D3DXVECTOR3(0, 0, -30);
  c().angularVelocity = D3DXVECTOR3(0, 15, 0);
  c().rotationFrames = 2;
  const D3DXVECTOR3 before = World(c());
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_FLOAT_EQ(c().rotation.y, 15.0f);
  EXPECT_EQ(c().rotationFrames, 1);
  EXPECT_EQ(c().rotationChanged, 1);
  D3DXVECTOR3 after = World(c());
  EXPECT_NEAR(after.x, before.x, 1e-4);
  EXPECT_NEAR(after.z, before.z, 1e-4);
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_FLOAT_EQ(c().rotation.y, 30.0f);
  EXPECT_EQ(c().rotationFrames, 0);
  EXPECT_FLOAT_EQ(c().angularVelocity.y, 0.0f) << "the turn ends with its frames";
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_FLOAT_EQ(c().rotation.y, 30.0f);
  after = World(c());
  EXPECT_NEAR(after.z, before.z, 1e-4);

  // Angles are not wrapped here.
  c().angularVelocity = D3DXVECTOR3(0, 100, 0);
  c().rotationFrames = 2;
  ASSERT_EQ(c().Update(16), S_OK);
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_FLOAT_EQ(c().rotation.y, 230.0f);
}

TEST_F(CharacterUpdate, HitStopHoldsTheBodyButNotTheTimers) {
  c().velocity = D3DXVECTOR3(0, 300, -30);
  c().friction = 0.0f;
  c().regenPause = 5;
  c().juggleDisplay = 3;
  c().guardBreakDisplay = 2;
  c().gaugeBlock = 4;
  for (int& s : c().spendDisplay) s = 7;
  c().levelUpFlash = 20;
  c().gaugeBSpend.frames = 120;
  c().gaugePSpend.frames = 1;
  c().voiceCooldown = 9;
  c().moveTimer = 4;
  const int advanced = c().mesh->GetUpdateCount();

  // Frozen: the timers run, nothing else.
  c().animate = 0;
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_EQ(c().regenPause, 4);
  EXPECT_EQ(c().juggleDisplay, 2);
  EXPECT_EQ(c().guardBreakDisplay, 1);
  EXPECT_EQ(c().gaugeBlock, 3);
  for (int s : c().spendDisplay) EXPECT_EQ(s, 6);
  EXPECT_EQ(c().levelUpFlash, 19);
  EXPECT_EQ(c().gaugeBSpend.frames, 119);
  EXPECT_EQ(c().gaugePSpend.frames, 0);
  EXPECT_EQ(c().voiceCooldown, 8);
  EXPECT_EQ(c().mesh->GetUpdateCount(), advanced) << "the motion stands";
  EXPECT_EQ(c().moveTimer, 4);
  EXPECT_FLOAT_EQ(c().position.y, 0.0f);
  EXPECT_FLOAT_EQ(c().velocity.y, 300.0f);

  // Slowed down: the motion plays, the body stays.
  c().animate = 1;
  c().stopCounter = 3;
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_EQ(c().mesh->GetUpdateCount(), advanced + 1) << "the motion plays";
  EXPECT_EQ(c().moveTimer, 4);
  EXPECT_FLOAT_EQ(c().position.y, 0.0f);
  EXPECT_FLOAT_EQ(c().position.z, 0.0f);
  EXPECT_EQ(c().gaugePSpend.frames, 0) << "not below 0";

  // Free again: it moves.
  c().stopCounter = 0;
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_EQ(c().moveTimer, 3);
  EXPECT_GT(c().position.y, 0.0f);
  EXPECT_LT(c().position.z, 0.0f);
}

TEST_F(CharacterUpdate, AnAttachedBodyFollowsThePointAndIsThenFree) {
  c().velocity = D3DXVECTOR3(0, 0, -60);
  c().onGround = 1;
  c().friction = 0.0f;
  D3DXVECTOR3 target(10, 5, 3);
  c().followed = &target;
  c().attachSelector = 100;  // grab point A: the body bone
  c().attachFrames = 2;
  const D3DXVECTOR3 own = c().points[static_cast<std::size_t>(c().grabPointA)];
  const D3DXVECTOR3 start = c().position;
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_FLOAT_EQ(c().position.x, start.x + target.x - own.x);
  EXPECT_FLOAT_EQ(c().position.y, start.y + target.y - own.y);
  EXPECT_FLOAT_EQ(c().position.z, start.z + target.z - own.z);
  EXPECT_FLOAT_EQ(c().velocity.z, -60.0f) << "no gravity or friction while attached";
  EXPECT_FLOAT_EQ(c().velocity.y, 0.0f);
  EXPECT_EQ(c().attachFrames, 1);
  EXPECT_EQ(c().followed, &target);
  // The adjustment puts the grab point on the target.
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  const D3DXVECTOR3 grab = c().points[static_cast<std::size_t>(c().grabPointA)];
  EXPECT_NEAR(grab.x, target.x, 1e-4);
  EXPECT_NEAR(grab.y, target.y, 1e-4);
  EXPECT_NEAR(grab.z, target.z, 1e-4);

  // The target moves: one more frame of following, then free.
  target = D3DXVECTOR3(12, 5, 3);
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_EQ(c().followed, nullptr);
  EXPECT_EQ(c().attachFrames, 0);
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  EXPECT_NEAR(c().points[static_cast<std::size_t>(c().grabPointA)].x, 12.0f, 1e-4);
  const D3DXVECTOR3 freed = c().position;
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_LT(c().position.z, freed.z) << "moving by its velocity again";
}

TEST_F(CharacterUpdate, SelectorsOfTheOwnPoint) {
  // 101 grab point B, a point below the count, anything else point 1.
  const int selectors[] = {101, 3, 0, 50, -1};
  const int expected[] = {c().grabPointB, 3, 0, 1, 1};
  for (std::size_t i = 0; i < std::size(selectors); ++i) {
    SCOPED_TRACE(selectors[i]);
    c().position = D3DXVECTOR3(0, 0, 0);
    c().UpdatePoints();
    D3DXVECTOR3 target(1, 2, 3);
    c().followed = &target;
    c().attachSelector = selectors[i];
    c().attachFrames = 1;
    const D3DXVECTOR3 own = c().points[static_cast<std::size_t>(expected[i])];
    ASSERT_EQ(c().Update(16), S_OK);
    EXPECT_FLOAT_EQ(c().position.x, target.x - own.x);
    EXPECT_FLOAT_EQ(c().position.y, target.y - own.y);
    EXPECT_FLOAT_EQ(c().position.z, target.z - own.z);
  }
}

TEST_F(CharacterUpdate, UpdateRefreshesTheBodyPointOnly) {
  c().friction = 0.0f;
  c().velocity = D3DXVECTOR3(0, 0, -60);
  const D3DXVECTOR3 fist = c().points[kBoneFist];
  const D3DXVECTOR3 body = c().points[kBoneBody];
  ASSERT_EQ(c().Update(16), S_OK);
  EXPECT_FLOAT_EQ(c().points[kBoneBody].z, body.z - 1.0f);
  EXPECT_FLOAT_EQ(c().points[kBoneFist].z, fist.z) << "the rest waits for the adjustment";
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  EXPECT_FLOAT_EQ(c().points[kBoneFist].z, fist.z - 1.0f);
}

TEST_F(CharacterUpdate, AdjustmentMovesMeshAndWeaponsByTheFlags) {
  const D3DXVECTOR3 meshAt = c().mesh->GetPosition();
  c().position = D3DXVECTOR3(4, 0, 0);
  c().rotation = D3DXVECTOR3(0, 90, 0);
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  EXPECT_FLOAT_EQ(c().mesh->GetPosition().x, meshAt.x) << "unchanged flags leave the mesh";
  c().positionChanged = 1;
  c().rotationChanged = 1;
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  EXPECT_FLOAT_EQ(c().mesh->GetPosition().x, 4.0f);
  EXPECT_FLOAT_EQ(c().mesh->GetRotation().y, 90.0f);
  EXPECT_EQ(c().positionChanged, 0);
  EXPECT_EQ(c().rotationChanged, 0);

  // The weapon on bone 2: at that point, turned by the bone's angles and the body's.
  const CD3DModel& weapon = *c().weapons[0].mesh;
  const D3DXVECTOR3& arm = c().points[2];
  EXPECT_FLOAT_EQ(weapon.GetPosition().x, arm.x);
  EXPECT_FLOAT_EQ(weapon.GetPosition().y, arm.y);
  EXPECT_FLOAT_EQ(weapon.GetPosition().z, arm.z);
  const D3DXVECTOR3 angles = c().mesh->GetPoseAngles(2) + c().rotation;
  EXPECT_FLOAT_EQ(weapon.GetRotation().x, angles.x);
  EXPECT_FLOAT_EQ(weapon.GetRotation().y, angles.y);

  // A weapon fading in takes its alpha; at alpha 0 it is left where it was.
  c().weapons[0].alpha = 0.5f;
  c().weapons[0].alphaSpeed = 0.1f;
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  EXPECT_FLOAT_EQ(weapon.GetColor().a, 0.5f);
  c().weapons[0].alpha = 0.0f;
  const D3DXVECTOR3 left = weapon.GetPosition();
  c().position = D3DXVECTOR3(-8, 0, 0);
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  EXPECT_FLOAT_EQ(weapon.GetPosition().x, left.x);
}

TEST_F(CharacterUpdate, CharacterEightMovesItsOwnWeapons) {
  writers::EarlierSklCharacter file = FighterFile();
  file.weapons = {{"fig.bmd", 2, 1.0f}};
  ServeFighter(file, 8);
  CCharacter eight;
  ASSERT_EQ(eight.CreateHeadless(8, 0, 0, 0, 0, 0), S_OK);
  const D3DXVECTOR3 before = eight.weapons[0].mesh->GetPosition();
  eight.position = D3DXVECTOR3(30, 0, 0);
  ASSERT_EQ(eight.AdjustCoordinates(), S_OK);
  EXPECT_FLOAT_EQ(eight.points[2].x, 30.0f);
  EXPECT_FLOAT_EQ(eight.weapons[0].mesh->GetPosition().x, before.x);
}

TEST_F(CharacterUpdate, AWeaponBoneOutsideTheTableStandsInAsBoneZero) {
  // The loader refuses such a file; a weapon changed afterwards still never
  // reads past the point table.
  c().weapons[0].bone = 999;
  c().position = D3DXVECTOR3(7, 0, 0);
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  EXPECT_FLOAT_EQ(c().weapons[0].mesh->GetPosition().x, c().points[0].x);
  c().weapons[0].bone = -3;
  c().position = D3DXVECTOR3(9, 0, 0);
  ASSERT_EQ(c().AdjustCoordinates(), S_OK);
  EXPECT_FLOAT_EQ(c().weapons[0].mesh->GetPosition().x, c().points[0].x);
}

}  // namespace
}  // namespace fighter3
