/*
 * Checks how the camera manager moves over time and what it sends to the device. One fixture has
 * no device and checks how Update advances the eye, the target, the turns, the rises and the field
 * of view. A second fixture runs on a real Direct3D environment and checks which transforms Update
 * sends, and how push and shake change only the drawn view. Each motion starts with MoveEye,
 * MoveTarget, RotateEye or ChangeFov, or by writing the public step and rate fields, and then
 * moves on through Update. The second argument of Update is the number of steps to apply at once.
 * In these tests, a first argument of 0 keeps Update from sending anything.
 */
#include "virelquand4/engine/draw/manage_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/core/log.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "tests/support/d3d_test_env.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

// Compares each component with a tolerance, because stepped motion piles up float rounding and
// exact equality would fail.
void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Used to check that an orbit keeps the eye and the target the same distance apart at every step.
float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 d = a - b;
  return D3DXVec3Length(&d);
}

// A camera looking from (0, 0, -10) at the origin, not tied to a device.
class CameraMotion : public ::testing::Test {
 protected:
  // A step count of 0 makes each move take effect at once, so every test starts with nothing
  // pending.
  void SetUp() override {
    const D3DXVECTOR3 eye(0.0f, 0.0f, -10.0f), target(0.0f, 0.0f, 0.0f);
    camera.MoveEye(&eye, 0);
    camera.MoveTarget(&target, 0);
  }
  // Runs count updates of each steps apiece. The first argument is 0 because this camera was never
  // given an environment to send a view to.
  void Steps(int count, unsigned each = 1) {
    for (int i = 0; i < count; ++i) ASSERT_EQ(camera.Update(0, each), S_OK);
  }
  CManageCamera camera;
};

}  // namespace

TEST(CameraTest, ConstructsWithTheDefaultLens) {
  CManageCamera camera;
  // These are the lens values used when Create is not called.
  EXPECT_EQ(camera.fov, 45.0f);
  EXPECT_FLOAT_EQ(camera.aspect, 4.0f / 3.0f);
  EXPECT_EQ(camera.nearPlane, 1.0f);
  EXPECT_EQ(camera.farPlane, 5000.0f);
  EXPECT_EQ(camera.eye, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(camera.shakeSteps, 0u);
  EXPECT_EQ(camera.pushSteps, 0u);
}

TEST(CameraTest, CreateRefusesANullEnvironment) {
  vq::test::LogCapture log;
  CManageCamera camera;
  // A null environment returns E_POINTER and writes exactly one log line marked as shown.
  EXPECT_EQ(camera.Create(nullptr, 45, 4.0f / 3.0f, 1, 5000), E_POINTER);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.Lines()[0].show, 1);
  EXPECT_EQ(log.Lines()[0].text, "カメラ管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
}

TEST_F(CameraMotion, TimedMoveReachesItsGoalAndStops) {
  const D3DXVECTOR3 goal(3.0f, 7.5f, -2.25f);
  // The goal is 20 steps away: after 19 steps the eye is still visibly short, and the 20th lands
  // it exactly and zeroes the velocity, so later updates do not drift.
  camera.MoveEye(&goal, 20);
  EXPECT_EQ(camera.eyeMoveSteps, 20u);
  Steps(19);
  EXPECT_GT(Distance(camera.eye, goal), 0.1f);
  Steps(1);
  ExpectNear(camera.eye, goal);
  EXPECT_EQ(camera.eyeVelocity, D3DXVECTOR3(0, 0, 0));
  Steps(5);  // nothing moves any more
  ExpectNear(camera.eye, goal);
}

TEST_F(CameraMotion, SeveralStepsAtOnceNeverOvershoot) {
  const D3DXVECTOR3 goal(0.0f, 0.0f, 10.0f);
  camera.MoveTarget(&goal, 20);
  // The target moves 0 to 10 over 20 steps, which is 0.5 per step, so 15 steps give 7.5. The next
  // call asks for 15 more, but only 5 remain, so the target stops at 10 instead of 15.
  Steps(1, 15);
  ExpectNear(camera.target, D3DXVECTOR3(0.0f, 0.0f, 7.5f));
  Steps(1, 15);  // only 5 steps were left
  ExpectNear(camera.target, goal);
  EXPECT_EQ(camera.targetMoveSteps, 0u);
}

TEST_F(CameraMotion, ImmediateMoveAlsoStopsTheTurn) {
  const D3DXVECTOR3 angles(0.0f, 90.0f, 0.0f), goal(1.0f, 2.0f, 3.0f);
  // The turn is started first so the test can show that an immediate move cancels it. Without
  // that, the next Update would swing the eye off the goal.
  camera.RotateEye(&angles, 30, 0.0f, 0.0f);
  camera.MoveEye(&goal, 0);
  EXPECT_EQ(camera.eye, goal);
  EXPECT_EQ(camera.eyeTurnRate, D3DXVECTOR3(0, 0, 0));
  Steps(1);
  EXPECT_EQ(camera.eye, goal);
}

TEST_F(CameraMotion, EyeOrbitsTheTargetAQuarterTurn) {
  const D3DXVECTOR3 angles(0.0f, 90.0f, 0.0f);
  // 90 degrees over 30 steps is 3 degrees per step, and the radius of 10 must hold after every
  // step, not just at the end.
  camera.RotateEye(&angles, 30, 0.0f, 0.0f);
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    EXPECT_NEAR(Distance(camera.eye, camera.target), 10.0f, 1e-3f);
  }
  // (0, 0, -10) turned 90 degrees about y is (-10, 0, 0).
  ExpectNear(camera.eye, D3DXVECTOR3(-10.0f, 0.0f, 0.0f));
  EXPECT_EQ(camera.eyeTurnRate, D3DXVECTOR3(0, 0, 0));
}

TEST_F(CameraMotion, RisesMoveTheEyeAndTargetOverTheTurn) {
  const D3DXVECTOR3 none(0.0f, 0.0f, 0.0f);
  // With zero angles only the rises act. The eye rise of 100 ends 3 higher, and the target rise of
  // 50 ends half as high at 1.5, while x and z stay put.
  camera.RotateEye(&none, 30, 100.0f, 50.0f);
  Steps(30);
  ExpectNear(camera.eye, D3DXVECTOR3(0.0f, 3.0f, -10.0f));
  ExpectNear(camera.target, D3DXVECTOR3(0.0f, 1.5f, 0.0f));
}

TEST_F(CameraMotion, TargetTurnOrbitsTheEye) {
  // The rate is written directly. The half turn expected below implies 18000 over 10 steps gives
  // 180 degrees, so the target at distance 10 in front of the eye ends at distance 10 behind it,
  // at z -20.
  camera.targetTurnRate = D3DXVECTOR3(0.0f, 180.0f * 1000.0f / 10.0f, 0.0f);
  camera.targetTurnSteps = 10;
  Steps(10);
  ExpectNear(camera.target, D3DXVECTOR3(0.0f, 0.0f, -20.0f));
  ExpectNear(camera.eye, D3DXVECTOR3(0.0f, 0.0f, -10.0f));
}

TEST_F(CameraMotion, FieldOfViewChangesOverTime) {
  // 45 to 65 over 10 steps is 2 degrees per step, so after 5 steps the field of view is 55. An
  // immediate change sets fov at once but leaves one pending step, and the next Update uses that
  // step and clears it.
  camera.ChangeFov(65.0f, 10);
  Steps(5);
  EXPECT_NEAR(camera.fov, 55.0f, 1e-3f);
  Steps(5);
  EXPECT_NEAR(camera.fov, 65.0f, 1e-3f);
  EXPECT_EQ(camera.fovSteps, 0u);
  camera.ChangeFov(30.0f, 0);
  EXPECT_EQ(camera.fov, 30.0f);
  EXPECT_EQ(camera.fovSteps, 1u);
  Steps(1);
  EXPECT_EQ(camera.fovSteps, 0u);
}

namespace {

using platform::d3d9::Call;

// Reference view built the same way the camera is expected to build it: left-handed, with +y as
// up.
D3DXMATRIX ViewOf(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX m;
  D3DXMatrixLookAtLH(&m, &eye, &target, &up);
  return m;
}

// Compares matrices element by element and reports the row and column of any mismatch.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-4f) << r << "," << c;
}

// Counts recorded SetTransform calls whose first argument is the given transform state.
int CountTransforms(D3DTRANSFORMSTATETYPE state) {
  int n = 0;
  for (const auto& c : platform::d3d9::RecordedCalls())
    if (c.call == Call::SetTransform && c.a == static_cast<DWORD>(state)) ++n;
  return n;
}

// A camera on a real environment, eye (0, 0, -10) looking at the origin.
class CameraOnDevice : public ::testing::Test {
 protected:
  // The environment must exist before the camera's Create can be given it. The immediate moves
  // then fix the eye and target that the expected views are built from.
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    ASSERT_EQ(camera_.Create(&environment_, 45.0f, 4.0f / 3.0f, 1.0f, 5000.0f), S_OK);
    camera_.MoveEye(&eye_, 0);
    camera_.MoveTarget(&target_, 0);
  }
  // Resets the shared test surface so that recordings and device state do not carry into the next
  // test.
  void TearDown() override { platform::d3d9::ResetTestSurface(); }

  const D3DXVECTOR3 eye_{0.0f, 0.0f, -10.0f};
  const D3DXVECTOR3 target_{0.0f, 0.0f, 0.0f};
  vq::test::TestDevice device_;
  CManageD3D environment_;
  CManageCamera camera_;
};

}  // namespace

// With nothing pending, Update(0, ...) sends nothing at all, and Update(1, ...) sends the view but
// not the projection.
TEST_F(CameraOnDevice, UpdateSetsTheViewOnlyWhenAsked) {
  platform::d3d9::StartRecording();
  ASSERT_EQ(camera_.Update(0, 1), S_OK);
  EXPECT_TRUE(platform::d3d9::RecordedCalls().empty());
  ASSERT_EQ(camera_.Update(1, 1), S_OK);
  EXPECT_EQ(CountTransforms(D3DTS_VIEW), 1);
  EXPECT_EQ(CountTransforms(D3DTS_PROJECTION), 0);
  ExpectMatrixNear(environment_.GetViewMatrix(), ViewOf(eye_, target_));
}

TEST_F(CameraOnDevice, ImmediateFieldOfViewSetsTheProjectionOnce) {
  // The pending field-of-view step is set before recording starts. Two updates then send the
  // projection only once, because that single step is used up by the first update.
  camera_.ChangeFov(30.0f, 0);
  platform::d3d9::StartRecording();
  camera_.Update(1, 1);
  camera_.Update(1, 1);
  EXPECT_EQ(CountTransforms(D3DTS_PROJECTION), 1);
  D3DXMATRIX expected;
  // The degrees are turned into radians by multiplying by pi / 180.
  D3DXMatrixPerspectiveFovLH(&expected, 30.0f * 0.017453292f, 4.0f / 3.0f, 1.0f, 5000.0f);
  ExpectMatrixNear(environment_.GetProjectionMatrix(), expected);
}

TEST_F(CameraOnDevice, PushMovesTheDrawnEyeTowardsTheTargetAndBack) {
  // A push of strength 2 over 10 steps. From the table, the offset rises to 2 by push time 2, then
  // falls by 0.25 per step to 0 at time 10.
  camera_.pushStrength = 2.0f;
  camera_.pushSteps = 10;
  camera_.pushTime = 0;
  // Offsets along the view direction for push times 0 to 10.
  const float offsets[11] = {0.0f, 1.0f, 2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
  for (int t = 0; t <= 10; ++t) {
    SCOPED_TRACE(t);
    ASSERT_EQ(camera_.Update(1, 1), S_OK);
    ExpectMatrixNear(environment_.GetViewMatrix(), ViewOf(eye_ + D3DXVECTOR3(0, 0, offsets[t]), target_));
  }
  EXPECT_EQ(camera_.pushSteps, 0u);  // the push ended after its last step
  EXPECT_EQ(camera_.pushTime, 0u);
  // The push offsets only the matrix sent to the device and leaves the stored eye where it was.
  ExpectNear(camera_.eye, eye_);  // only what is drawn moved
}

TEST_F(CameraOnDevice, ShakeLiftsEyeAndTargetTogether) {
  camera_.shakeAmplitude = 10.0f;
  camera_.shakeSteps = 10;
  ASSERT_EQ(camera_.Update(1, 1), S_OK);
  // The expected lift depends on the remaining steps (10), the amplitude (10) and the
  // eye-to-target distance (10). Eye and target are lifted by the same amount, so the view
  // direction stays the same.
  const float s = std::fabs(std::sin(10 * 0.04712389f) * 10.0f * 10.0f * 0.01f);
  ExpectMatrixNear(environment_.GetViewMatrix(), ViewOf(eye_ + D3DXVECTOR3(0, s, 0), target_ + D3DXVECTOR3(0, s, 0)));
  EXPECT_EQ(camera_.shakeSteps, 9u);
  // shakeSteps drops by the step count and stops at 0: 9 minus 20 ends at 0, not below.
  camera_.Update(1, 20);
  EXPECT_EQ(camera_.shakeSteps, 0u);  // never below 0
  ExpectNear(camera_.eye, eye_);
}

TEST_F(CameraOnDevice, ShakeAddsNothingWithoutAmplitudeOrDistance) {
  // Zero amplitude adds no offset, even with steps remaining.
  camera_.shakeAmplitude = 0.0f;
  camera_.shakeSteps = 7;
  camera_.Update(1, 1);
  ExpectMatrixNear(environment_.GetViewMatrix(), ViewOf(eye_, target_));
  const D3DXVECTOR3 same(1.0f, 2.0f, 3.0f), beside(1.0f, 2.0f, 4.0f);
  // With the eye on the target the distance is 0, so there is no lift, but the shake still counts
  // down from 7 to 6.
  camera_.MoveEye(&same, 0);
  camera_.MoveTarget(&same, 0);
  camera_.shakeAmplitude = 10.0f;
  camera_.shakeSteps = 7;
  camera_.Update(1, 1);
  ExpectNear(camera_.eye, same);
  EXPECT_EQ(camera_.shakeSteps, 6u);
  camera_.MoveTarget(&beside, 0);
  camera_.Update(1, 1);  // distance 1: the shake is back
  const float s = std::fabs(std::sin(6 * 0.04712389f) * 10.0f * 1.0f * 0.01f);
  // Makes sure the expected lift is big enough for the matrix comparison to tell it apart from no
  // shake.
  ASSERT_GT(s, 0.01f);
  ExpectMatrixNear(environment_.GetViewMatrix(), ViewOf(same + D3DXVECTOR3(0, s, 0), beside + D3DXVECTOR3(0, s, 0)));
}
