// The body's step and the coordinate adjustment: timers, gravity, ground
// friction, the floor and the ceiling, turning, following a point, walking
// toward the opponent, and bones, points and weapons that follow the body.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/virelquand4/battle/character/character_fixture.h"
#include "virelquand4/engine/base/vector_helpers.h"

using namespace vq4;

namespace fighter_test {
namespace {

void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z, float tolerance = 1e-4f) {
  // Each axis is checked on its own, within the same tolerance.
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// The velocity as the world sees it.
D3DXVECTOR3 WorldVelocity(const CCharacter& c) {
  // Velocity is kept in the body's frame, so it is turned by the yaw alone to get the world
  // direction.
  const D3DXVECTOR3 facing(0, c.rotation.y, 0);
  D3DXVECTOR3 out;
  RotateVector(&out, &c.velocity, &facing);
  return out;
}

struct MoveCase {
  const char* name;
  int steps;
  std::function<void(CCharacter&, CCharacter&)> setup;
  std::function<void(CCharacter&, CCharacter&)> check;
};

class MoveTest : public CharacterTest {
 protected:
  // The file is served once, and each case then gets a fresh pair, runs its number of Update steps
  // and is checked.
  void RunTable(const MoveCase* cases, std::size_t count) {
    ServeFighter(FighterFile());
    for (std::size_t i = 0; i < count; ++i) {
      const MoveCase& c = cases[i];
      SCOPED_TRACE(c.name);
      CCharacter self, other;
      MakePairOf(self, other);
      if (c.setup) c.setup(self, other);
      for (int step = 0; step < c.steps; ++step) ASSERT_EQ(self.Update(), S_OK);
      c.check(self, other);
    }
  }
};

// Velocity is in units per second at 60 steps per second; on the ground friction takes 150 / 60 =
// 2.5 off each horizontal axis per step, and an axis that would change sign is set to 0.
const MoveCase kUpdateCases[] = {
    {"FrictionStopsASlowBodyAtOnce", 1, [](CCharacter& c, CCharacter&) { c.velocity = D3DXVECTOR3(1, 0, 10); },
     // 150 / 60 overshoots 1.0, and the product test stops it; 10 slows by 2.5.
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.velocity.x, 0.0f);
       EXPECT_FLOAT_EQ(c.velocity.z, 7.5f);
     }},
    {"FrictionWorksBothWays", 2, [](CCharacter& c, CCharacter&) { c.velocity = D3DXVECTOR3(-10, 0, -4); },
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.velocity.x, -5.0f);
       EXPECT_FLOAT_EQ(c.velocity.z, 0.0f);  // -1.5 then past 0
     }},
    {"NoFrictionWhileTheVelocityTimerRuns", 1,
     [](CCharacter& c, CCharacter&) {
       // While velocityTimer runs there is no friction and the timer counts down; the body moves
       // -60 / 60 = -1 along z.
       c.velocity = D3DXVECTOR3(0, 0, -60);
       c.velocityTimer = 2;
     },
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.velocity.z, -60.0f);
       EXPECT_EQ(c.velocityTimer, 1);
       ExpectNear(c.position, 0, 0, -1);
     }},
    {"NoFrictionInTheAir", 1,
     [](CCharacter& c, CCharacter&) {
       // Above the floor there is no friction, but gravity takes 200 / 60 off the vertical
       // velocity before the move.
       c.position.y = 100;
       c.velocity = D3DXVECTOR3(0, 0, 30);
     },
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.velocity.z, 30.0f);
       EXPECT_FLOAT_EQ(c.velocity.y, -200.0f / 60.0f);
       // y = 100 - 3.333 / 60, kept to hundredths; airborne.
       EXPECT_FLOAT_EQ(c.position.y, 99.94f);
       // actionFlags bit 0x4 marks the body as airborne.
       EXPECT_NE(c.actionFlags & 0x4, 0u);
     }},
    {"TheFloorStopsAFall", 1,
     [](CCharacter& c, CCharacter&) {
       // 0.5 + (-120 - 3.33) / 60 is below 0, so y is held at 0, the fall is cancelled and the
       // airborne bit is cleared.
       c.position.y = 0.5f;
       c.velocity.y = -120;
     },
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.position.y, 0.0f);
       EXPECT_FLOAT_EQ(c.velocity.y, 0.0f);
       EXPECT_EQ(c.actionFlags & 0x4, 0u);
     }},
    {"TheCeilingHoldsARise", 1,
     [](CCharacter& c, CCharacter&) {
       // 249 + (600 - 3.33) / 60 is about 258.9, so y is held at 250 while the upward velocity is
       // kept.
       c.position.y = 249;
       c.velocity.y = 600;
     },
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.position.y, 250.0f);
       EXPECT_NEAR(c.velocity.y, 600.0f - 200.0f / 60.0f, 1e-3f);  // the rise goes on
     }},
    {"WithoutGravityTheBodyFloats", 3,
     [](CCharacter& c, CCharacter&) {
       // With gravityFlag clear there is neither gravity nor friction over three steps.
       c.gravityFlag = 0;
       c.position.y = 20;
       c.velocity = D3DXVECTOR3(0.5f, 0, 0);
     },
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.position.y, 20.0f);
       EXPECT_FLOAT_EQ(c.velocity.x, 0.5f);  // no friction either
     }},
    {"TheVelocityIsTurnedByTheFacing", 1,
     [](CCharacter& c, CCharacter&) {
       // A yaw of 90 turns local -z into world -x, so one step moves the body by -1 along x.
       c.rotation = D3DXVECTOR3(0, 90, 0);
       c.velocity = D3DXVECTOR3(0, 0, -60);
       c.velocityTimer = 5;
     },
     [](CCharacter& c, CCharacter&) { ExpectNear(c.position, -1, 0, 0); }},
    {"PositionsAreKeptToHundredths", 1,
     [](CCharacter& c, CCharacter&) {
       // 1.3 / 60 is about 0.0217, and rounding to hundredths leaves 0.02.
       c.velocity = D3DXVECTOR3(0, 0, 1.3f);
       c.velocityTimer = 5;
     },
     [](CCharacter& c, CCharacter&) { EXPECT_FLOAT_EQ(c.position.z, 0.02f); }},
    {"AngularVelocityTurnsAndKeepsTheWorldVelocity", 2,
     [](CCharacter& c, CCharacter&) {
       // 15 degrees a step for two steps gives a yaw of 30; the timer then ends and
       // angularVelocity is zeroed. The local velocity is turned back by the same amount so the
       // world velocity stays (0, 0, 30), and velocityTimer keeps friction off meanwhile.
       c.velocity = D3DXVECTOR3(0, 0, 30);
       c.velocityTimer = 5;
       c.angularVelocity = D3DXVECTOR3(0, 15, 0);
       c.rotationTimer = 2;
     },
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.rotation.y, 30.0f);
       EXPECT_EQ(c.rotationTimer, 0);
       ExpectNear(c.angularVelocity, 0, 0, 0);
       ExpectNear(WorldVelocity(c), 0, 0, 30);
     }},
    {"AngularVelocityWithoutATimerDoesNothing", 1,
     [](CCharacter& c, CCharacter&) { c.angularVelocity = D3DXVECTOR3(0, 15, 0); },
     [](CCharacter& c, CCharacter&) {
       EXPECT_FLOAT_EQ(c.rotation.y, 0.0f);
       EXPECT_FLOAT_EQ(c.angularVelocity.y, 15.0f);
     }},
    {"FollowingCarriesTheOwnPointOntoTheOther", 1,
     [](CCharacter& c, CCharacter& o) {
       const D3DXVECTOR3 place(10, 0, -30);
       ASSERT_EQ(o.SetPosition(&place), S_OK);
       // The opponent's points are brought up to date first, so the followed position is where the
       // opponent now stands.
       ASSERT_EQ(o.AdjustCoordinates(), S_OK);
       c.followed = &o.points[1].world;
       c.followPoint = 2;
       c.followTimer = 2;
       c.velocity = D3DXVECTOR3(0, -50, 0);
     },
     [](CCharacter& c, CCharacter& o) {
       EXPECT_EQ(c.followTimer, 1);
       EXPECT_EQ(c.followed, &o.points[1].world);
       ASSERT_EQ(c.AdjustCoordinates(), S_OK);
       // The tolerance of 0.02 allows for positions kept to hundredths.
       ExpectNear(c.points[2].world, o.points[1].world.x, o.points[1].world.y, o.points[1].world.z, 0.02f);
       EXPECT_FLOAT_EQ(c.velocity.y, -50.0f);  // no gravity while following
     }},
    {"TheFollowEndsWithItsTimer", 2,
     [](CCharacter& c, CCharacter& o) {
       c.followed = &o.points[1].world;
       // followed is cleared when the follow timer reaches 0 after two steps.
       c.followTimer = 2;
     },
     [](CCharacter& c, CCharacter&) {
       EXPECT_EQ(c.followed, nullptr);
       EXPECT_EQ(c.followTimer, 0);
     }},
    {"TimersCountDownEvenWhenFrozen", 3,
     [](CCharacter& c, CCharacter&) {
       // After three frozen steps the timers that start at 2 stop at 0 and do not go below; the
       // one that starts at 5 ends at 2 and voiceCooldown goes from 10 to 7. The frozen body
       // neither moves nor spends velocityTimer.
       for (int& t : c.stepTimers) t = 2;
       c.stepTimers[CCharacter::kTimerPowerLevel] = 5;
       c.voiceCooldown = 10;
       c.updateEnabled = 0;
       c.velocity = D3DXVECTOR3(0, 0, 60);
       c.velocityTimer = 9;
     },
     [](CCharacter& c, CCharacter&) {
       for (int t = 0; t < CCharacter::kStepTimerCount; ++t)
         EXPECT_EQ(c.stepTimers[t], t == CCharacter::kTimerPowerLevel ? 2 : 0) << t;
       EXPECT_EQ(c.voiceCooldown, 7);
       EXPECT_EQ(c.velocityTimer, 9);
       ExpectNear(c.position, 0, 0, 0);
     }},
    {"APauseHoldsTheBody", 2,
     [](CCharacter& c, CCharacter&) {
       // A pause keeps even an airborne body in place and spends no velocityTimer; Update does not
       // count pauseCounter down.
       c.pauseCounter = 5;
       c.position.y = 30;
       c.velocity = D3DXVECTOR3(0, 0, 60);
       c.velocityTimer = 9;
     },
     [](CCharacter& c, CCharacter&) {
       ExpectNear(c.position, 0, 30, 0);
       EXPECT_EQ(c.velocityTimer, 9);
       EXPECT_EQ(c.pauseCounter, 5);  // the action step counts the pause
     }},
};

TEST_F(MoveTest, Update) { RunTable(kUpdateCases, std::size(kUpdateCases)); }

// Turning toward the opponent a few degrees a step while walking ahead: the
// walk bends round until the body faces the opponent and closes in on it.
TEST_F(MoveTest, WalkingTurnsTowardTheOpponent) {
  MakePair();
  opponent_.position = D3DXVECTOR3(60, 0, -20);
  const auto distance = [&] {
    const D3DXVECTOR3 d = opponent_.position - fighter_.position;
    return std::sqrt(d.x * d.x + d.z * d.z);
  };
  const float start = distance();
  for (int step = 0; step < 60; ++step) {
    // Velocity and timer are set again each step so friction never acts and the body walks one
    // unit a step.
    fighter_.velocity = D3DXVECTOR3(0, 0, -60);  // forward, one unit a step
    fighter_.velocityTimer = 2;
    // The turn is at most 3 degrees a step, which is why the final bearing must be within 3.
    ASSERT_EQ(fighter_.TurnToward(&opponent_.position, 3.0f), S_OK);
    ASSERT_EQ(fighter_.Update(), S_OK);
  }
  // The bearing to the opponent in yaw degrees, less the current yaw and then wrapped; 57.2957...
  // converts radians to degrees.
  float bearing = 270.0f -
                  static_cast<float>(std::atan2(opponent_.position.z - fighter_.position.z,
                                                opponent_.position.x - fighter_.position.x) *
                                     57.29577951308238) -
                  fighter_.rotation.y;
  WrapAngle(&bearing);
  EXPECT_LT(std::fabs(bearing), 3.0f);
  // Sixty one-unit steps must close more than 30 units of the starting distance.
  EXPECT_LT(distance(), start - 30.0f);
  // The body's turn reached the mesh: its world matrix faces the same way.
  const D3DXMATRIX& world = fighter_.GetSkinModel()->GetWorldMatrix();
  // The mesh's world matrix carries the body's position and, below, the same rotation that
  // MakeRotationMatrix4 builds from the body's rotation.
  EXPECT_NEAR(world._41, fighter_.position.x, 1e-4f);
  EXPECT_NEAR(world._43, fighter_.position.z, 1e-4f);
  D3DXMATRIX expected;
  MakeRotationMatrix4(&expected, &fighter_.rotation);
  EXPECT_NEAR(world._11, expected._11, 1e-5f);
  EXPECT_NEAR(world._13, expected._13, 1e-5f);
}

// A position set from outside (the battle's push) reaches the bones and
// every point at the coordinate adjustment; weapons follow their point.
TEST_F(MoveTest, AdjustCoordinatesCarriesPointsAndWeapons) {
  writers::SklCharacter file = FighterFile();
  file.weapons.push_back({"stick.nmd", 2, {0, 90, 0}, 1.0f});
  ServeFighter(file);
  MakePairOf(fighter_, opponent_);
  // One step and one adjustment give the positions the move is compared against.
  ASSERT_EQ(fighter_.Update(), S_OK);
  ASSERT_EQ(fighter_.AdjustCoordinates(), S_OK);
  std::vector<D3DXVECTOR3> before;
  for (const CharacterPoint& p : fighter_.points) before.push_back(p.world);

  const D3DXVECTOR3 moved(12, 0, -7);
  ASSERT_EQ(fighter_.SetPosition(&moved), S_OK);
  ASSERT_EQ(fighter_.AdjustCoordinates(), S_OK);
  // The adjustment clears positionChanged, which SetPosition left set.
  EXPECT_EQ(fighter_.positionChanged, 0);
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(fighter_.points[i].world, before[i].x + 12, before[i].y, before[i].z - 7);
  }
  // The weapon: its local turn, then its point's bone.
  const CharacterWeapon& stick = fighter_.weapons[0];
  D3DXMATRIX bone;
  ASSERT_NE(fighter_.GetSkinModel()->GetBoneMatrix(&bone, static_cast<DWORD>(fighter_.points[2].bone)), nullptr);
  // The weapon's world matrix is its local turn followed by its point's bone matrix.
  const D3DXMATRIX expected = stick.local * bone;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(stick.world.m[r][c], expected.m[r][c], 1e-5f) << r << c;
  EXPECT_NEAR(stick.mesh->GetWorldMatrix()._41, fighter_.points[2].world.x, 1e-4f);
  EXPECT_NEAR(stick.mesh->GetWorldMatrix()._13, expected._13, 1e-5f);
}

// The trails step with the body, and stand still while it is frozen.
TEST_F(MoveTest, TrailsStepOnlyWhileTheBodyUpdates) {
  class Trailed : public CCharacter {
   public:
    // Only a subclass can set trailEffects; it is created here on renderer 3.
    void GiveTrails() {
      trailEffects = std::make_unique<CManageEffect>();
      ASSERT_EQ(trailEffects->Create(Env(3), 0), S_OK);
    }
  };
  ServeFighter(FighterFile());
  Trailed fighter;
  ASSERT_EQ(Make(fighter, 0), S_OK);
  fighter.GiveTrails();
  ASSERT_EQ(fighter.GetTrailEffects()->Add(7, 140, nullptr, nullptr, 0, 0.0f, nullptr, nullptr, 0), S_OK);
  const CEffect* trail = fighter.GetTrailEffects()->GetHead();
  ASSERT_NE(trail, nullptr);
  // One adjustment with updates enabled advances the trail to frame 1; with updateEnabled cleared
  // the next adjustment leaves it at frame 1.
  ASSERT_EQ(fighter.AdjustCoordinates(), S_OK);
  EXPECT_EQ(trail->frame, 1);
  fighter.updateEnabled = 0;
  ASSERT_EQ(fighter.AdjustCoordinates(), S_OK);
  EXPECT_EQ(trail->frame, 1);
}

}  // namespace
}  // namespace fighter_test
