// The earlier edition's camera: the shared motion set on this edition's
// environment, with the aspect 0.75 multiplied into x and the projection
// following every field-of-view step whether or not the view is applied.
#include "virelquand/engine/draw/manage_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/d3d8_test_env.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;

namespace {

using platform::d3d8::Call;
using platform::d3d8::RecordedCall;

// Compares the three components one by one, so a failure names the axis that is off; the default
// tolerance of 1e-3 allows for float rounding over many steps.
void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Each test gets an environment whose logical screen is 800 by 600 on a 64 by 64 test device, and
// a camera with fov 45, aspect 0.75, near 1 and far 5000; TearDown resets the recording device so
// recorded calls and queued failures do not carry into the next test.
class EarlierCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0xFF00FF, 0, 800, 600), S_OK);
    ASSERT_EQ(camera_.Create(&env_, 45.0f, 0.75f, 1.0f, 5000.0f), S_OK);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  vq::test::TestDevice8 device_{64, 64};
  CManageD3D env_;
  CManageCamera camera_;
};

TEST(EarlierCameraDefaultsTest, ConstructedWithTheLensOfThisEdition) {
  CManageCamera camera;
  EXPECT_EQ(camera.fov, 45.0f);
  EXPECT_EQ(camera.aspect, 0.75f);
  EXPECT_EQ(camera.nearPlane, 1.0f);
  EXPECT_EQ(camera.farPlane, 5000.0f);
  EXPECT_EQ(camera.followFlag, 0);
  vq::test::LogCapture log;
  // A null environment is refused with E_POINTER and one log line, and the camera keeps no
  // environment.
  EXPECT_EQ(camera.Create(nullptr, 45, 0.75f, 1, 5000), E_POINTER);
  EXPECT_TRUE(log.Has("カメラ管理クラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_EQ(camera.environment, nullptr);
}

// The camera's apply argument is 0 here, yet the projection is still sent, because a field-of-view
// change sets it on its own.
TEST_F(EarlierCameraTest, AFieldOfViewStepSetsTheProjectionEvenWithoutApplying) {
  camera_.ChangeFov(30.0f, 0);
  platform::d3d8::StartRecording();
  ASSERT_EQ(camera_.Update(0, 1), S_OK);
  platform::d3d8::StopRecording();
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(Call::SetTransform),
            (std::vector<RecordedCall>{{Call::SetTransform, D3DTS_PROJECTION}}))
      << "the projection, not the view";
  // For fov 30 the half angle is 15 degrees and cot 15 is about 3.732, so _22 is about 3.732 and
  // _11 is 3.732 × 0.75, about 2.799.
  const float cot15 = 1.0f / std::tan(15.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(env_.GetProjectionMatrix()._11, cot15 * 0.75f, 1e-4f);
  EXPECT_NEAR(env_.GetProjectionMatrix()._22, cot15, 1e-4f);
  // The change is done: a further step sets nothing.
  platform::d3d8::ClearRecordedCalls();
  platform::d3d8::StartRecording();
  ASSERT_EQ(camera_.Update(0, 1), S_OK);
  EXPECT_TRUE(platform::d3d8::RecordedCalls().empty());
}

// A count of 0 places the eye at once. A count of 20 with twenty steps of (1, 1) lands exactly on
// the goal and leaves the velocity at zero.
TEST_F(EarlierCameraTest, TimedMovesReachTheirGoalsInStepsOrMilliseconds) {
  const D3DXVECTOR3 start(0, 5, -20), goal(10, 5, -30), target(0, 0, 0);
  camera_.MoveEye(&start, 0);
  camera_.MoveTarget(&target, 0);
  camera_.MoveEye(&goal, 20);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(camera_.Update(1, 1), S_OK);
  ExpectNear(camera_.eye, goal);
  EXPECT_EQ(camera_.eyeVelocity, D3DXVECTOR3(0, 0, 0));
  // The battle gives its moves in milliseconds and steps 17 ms at a time.
  camera_.MoveEye(&start, 500);
  // Twenty-nine steps of 17 ms make 493 ms, which is short of 500. The thirtieth step reaches 510
  // ms and ends the move at the goal.
  for (int i = 0; i < 29; ++i) camera_.Update(1, 17);
  EXPECT_GT(std::fabs(camera_.eye.x - start.x), 0.01f) << "493 ms: not there yet";
  camera_.Update(1, 17);
  ExpectNear(camera_.eye, start);
  // The view set is the applied one.
  D3DXVECTOR3 eyeAfter = camera_.eye;
  // For a look-at view, _43 is minus the dot product of the unit view direction and the eye; with
  // the target at the origin this is the eye's distance, which shows the view holds the moved eye.
  EXPECT_NEAR(env_.GetViewMatrix()._43, std::sqrt(eyeAfter.x * eyeAfter.x + eyeAfter.y * eyeAfter.y +
                                                   eyeAfter.z * eyeAfter.z),
              1e-3f);
}

TEST_F(EarlierCameraTest, AQuarterTurnOrbitsTheEyeAboutTheTarget) {
  const D3DXVECTOR3 eye(0, 0, -10), target(0, 0, 0), quarter(0, 90, 0);
  camera_.MoveEye(&eye, 0);
  camera_.MoveTarget(&target, 0);
  // Thirty steps turn the eye at (0, 0, -10) by 90 degrees about y to x = -10, z = 0; the wider
  // 1e-2 tolerance covers the accumulated steps.
  camera_.RotateEye(&quarter, 30, 100.0f, 0.0f);
  for (int i = 0; i < 30; ++i) camera_.Update(1, 1);
  ExpectNear(camera_.eye, D3DXVECTOR3(-10, 3, 0), 1e-2f);  // turned a quarter, raised 30 × 0.1
}

}  // namespace
