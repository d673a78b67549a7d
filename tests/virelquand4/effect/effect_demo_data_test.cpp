// The effects on the demo data the games start with: every effect number
// that has a class finds its textures and meshes there, and the round call
// and a hit spark show on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/files/ext_file.h"
#include "platform/gl/gl_device.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/core/effect_numbers.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

class DemoEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    previous_ = g_pExtFile;
    g_pExtFile = &archives_;
    for (const char* name : {"vsobj.dat", "vsdat.dat"})
      ASSERT_EQ(archives_.AddArchive((std::string(VQ_DEMO_DATA_DIR) + "/" + name).c_str()), S_OK) << name;
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    // A camera looking at the point (0, 10, 0) from 60 units away, a light
    // from above, and the states the application frame sets.
    const D3DXVECTOR3 eye(0, 10, -60), target(0, 10, 0), up(0, 1, 0);
    environment_.SetViewMatrix(&eye, &target, &up);
    environment_.SetProjectionMatrix(45.0f, 800.0f / 600.0f, 1.0f, 1000.0f);
    const float white[4] = {1, 1, 1, 1}, ambient[4] = {0.4f, 0.4f, 0.4f, 1};
    const D3DXVECTOR3 down(0.3f, -1.0f, 0.5f);
    environment_.SetLight(kDirectionalLight, white, ambient, &down);
    vq::test::SetFrameDrawStates(environment_);
    ASSERT_EQ(manager_.Create(&environment_, kEffectFlagDetail | kEffectFlagCutIn | kEffectFlagBlood), S_OK);
  }
  void TearDown() override {
    manager_.DeleteByKey(0);
    g_pExtFile = previous_;
  }

  // n is a lifetime for most numbers; for the cut-in (510) it is the
  // fighter whose picture shows.
  HRESULT Add(int number, float x = 1.0f) {
    const int n = number == 510 ? 3 : 30;
    return manager_.Add(1, number, &point_, &vector_, n, x, const_cast<float*>(white_), nullptr, 0);
  }
  // Pixels of the rectangle brighter than `level` in any colour.
  int LitPixels(int left, int top, int right, int bottom, int level) {
    IDirect3DDevice9* d = device_.device();
    int lit = 0;
    for (int y = top; y < bottom; y += 2)
      for (int x = left; x < right; x += 2) {
        const DWORD p = platform::d3d9::ReadPixel(d, x, y);
        if (static_cast<int>(p >> 16 & 0xFF) > level || static_cast<int>(p >> 8 & 0xFF) > level ||
            static_cast<int>(p & 0xFF) > level)
          ++lit;
      }
    return lit;
  }
  void DrawFrame() {
    IDirect3DDevice9* d = device_.device();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    EXPECT_EQ(manager_.Draw(), S_OK);
    d->EndScene();
    // A look at the frame for a person: VQ_EFFECT_SHOTS=<folder>.
    if (const char* folder = std::getenv("VQ_EFFECT_SHOTS")) {
      platform::d3d9::CoreOf(d)->WritePng(std::string(folder) + "/" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                                          std::to_string(shots_++) + ".png");
    }
  }

  vq::test::TestDevice device_;
  CExtFile archives_;
  CExtFile* previous_ = nullptr;
  CManageD3D environment_;
  CManageEffect manager_;
  D3DVECTOR point_{0, 10, 0};
  D3DVECTOR vector_{0, 0, 0};
  const float white_[4] = {1, 1, 1, 1};
  int shots_ = 0;
};

// Every number whose class is built loads: its Create finds every texture
// and mesh it asks for, and nothing is logged.
TEST_F(DemoEffectTest, EveryBuiltNumberFindsItsFiles) {
  vq::test::LogCapture log;
  int built = 0;
  for (const EffectNumberRow& row : EffectNumberTable()) {
    if (!row.make) continue;
    ++built;
    EXPECT_EQ(Add(row.number), S_OK) << row.number << " " << row.className;
    manager_.DeleteByKey(1);
    manager_.DeleteByKey(0);
    manager_.DeleteByKey(-1);
  }
  EXPECT_GT(built, 50);
  for (const vq::test::LogLine& line : log.Lines()) ADD_FAILURE() << "logged: " << line.text;
}

// The round call: at frame 30 "ROUND" stands around (320, 300) and the bar
// sweeps through; at frame 60 the digit stands at (630, 300).
TEST_F(DemoEffectTest, RoundCallShows) {
  ASSERT_EQ(manager_.Add(0, 101, nullptr, nullptr, 1, 0, nullptr, nullptr, 0), S_OK);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(manager_.Update(), S_OK);
  DrawFrame();
  EXPECT_GT(LitPixels(130, 250, 510, 350, 100), 500);  // the word
  EXPECT_EQ(LitPixels(0, 0, 800, 200, 20), 0);         // nothing above it
  for (int i = 0; i < 30; ++i) ASSERT_EQ(manager_.Update(), S_OK);
  DrawFrame();
  EXPECT_GT(LitPixels(578, 240, 682, 360, 100), 100);  // the digit
}

// Hit sparks and bursts at the point the camera looks at: light around the
// screen's centre while they live, nothing once they ended. (Every random
// choice draws 0: the rays of 131 take their shortest reach.)
TEST_F(DemoEffectTest, HitSparksShowAtThePoint) {
  vq::test::ScriptedRand rand({0});
  for (int number : {111, 113, 120, 131}) {
    SCOPED_TRACE(number);
    ASSERT_EQ(Add(number), S_OK);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(manager_.Update(), S_OK);
    DrawFrame();
    EXPECT_GT(LitPixels(340, 240, 460, 360, 60), 200);
    EXPECT_EQ(LitPixels(0, 0, 800, 60, 20), 0);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_EQ(manager_.GetHead(), nullptr);
  }
}

// Hit flashes and impact bursts at the point the camera looks at: light
// around the screen's centre while they live, and gone once they ended (the
// flashes' streaks may reach the screen's edges).
TEST_F(DemoEffectTest, HitFlashesShowAtThePoint) {
  vq::test::ScriptedRand rand({0});
  for (int number : {150, 152, 153, 166, 173, 129, 148}) {
    SCOPED_TRACE(number);
    ASSERT_EQ(Add(number, 10.0f), S_OK);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(manager_.Update(), S_OK);
    DrawFrame();
    EXPECT_GT(LitPixels(340, 240, 460, 360, 60), 200);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(manager_.Update(), S_OK);
    EXPECT_EQ(manager_.GetHead(), nullptr);
  }
}

// A weapon trail swept across the screen leaves a band behind its points.
TEST_F(DemoEffectTest, TrailShowsBehindTheWeapon) {
  float points[8][3] = {};
  auto place = [&](float x) {
    for (int k = 0; k < 4; ++k) {
      points[k][0] = points[k + 4][0] = x + static_cast<float>(k);
      points[k][1] = 5.0f;
      points[k + 4][1] = 15.0f;
    }
  };
  place(-12.0f);
  const float colour[4] = {1, 1, 1, 1};
  ASSERT_EQ(manager_.Add(4, 160, nullptr, nullptr, 30, 4.0f, const_cast<float*>(colour), nullptr, 0), S_OK);
  for (int i = 0; i < 8; ++i) manager_.SetParam(4, reinterpret_cast<std::intptr_t>(points[i]), i);
  for (int i = 0; i < 6; ++i) {
    place(-12.0f + 3.0f * static_cast<float>(i));
    ASSERT_EQ(manager_.Update(), S_OK);
  }
  DrawFrame();
  EXPECT_GT(LitPixels(300, 200, 500, 400, 30), 200);
  EXPECT_EQ(LitPixels(0, 0, 800, 100, 20), 0);
  manager_.DeleteByKey(4);
}

}  // namespace
