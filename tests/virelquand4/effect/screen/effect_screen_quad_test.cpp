/*
 * Exercises the screen-covering quad effects through the effect manager on an 800 x 600 logical
 * screen backed by a headless Direct3D 9 device. The fixture creates the environment, then the
 * manager on it, adds one effect with Add and reads it back through Only. Most checks read that
 * effect's plane: its diffuse colour and its corners. Tests advance the effect with manager
 * updates and check the colour frame by frame and the update after which the list empties. For the
 * overlay (520) and the flash (138) they also check the plane's size, turn and texture scroll, and
 * the last tests record device calls or read back a drawn pixel.
 */
#include "virelquand4/effect/screen/effect_screen_quad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/crt_rand.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "demo/writers/texture_writers.h"
#include "tests/support/d3d_test_env.h"
#include "tests/virelquand4/effect/effect_fixture.h"
#include "virelquand4/effect/core/effect_helpers.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"

using namespace vq4;

namespace {

using platform::d3d9::Call;
using platform::d3d9::RecordedCall;

// Two by two image bytes built from the single colour 0xFFFFFFFF; both archive entries share them,
// so the textured effects have something to load.
std::vector<std::uint8_t> WhiteBmt() { return writers::BuildBmt(2, 2, {0xFFFFFFFF}, {0, 0, 0, 0}); }

// The game's 800 x 600 logical screen on a headless device, with the two
// textures these effects load, and one manager.
class ScreenEffectTest : public ::testing::Test {
 protected:
  // The environment must exist before the manager, whose Create takes its address; an ASSERT
  // failing here stops the test before its body runs.
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    // The last two arguments set the logical screen that the clip-space checks rely on: half sizes
    // of 400 and 300 turn pixels into clip units, as in the 45 degree overlay case.
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    ASSERT_EQ(manager_.Create(&environment_, 0), S_OK);
  }
  // Resets the shared test surface so that state and recordings from one test do not reach the
  // next.
  void TearDown() override { platform::d3d9::ResetTestSurface(); }

  // Fills the manager's positional arguments with the nulls and 0.0f these effects take. The key
  // defaults to 0, which is what DeleteByKey(0) later clears, and the const_cast only satisfies
  // the manager's float* parameter.
  HRESULT Add(int number, int n, const float* colour, int key = 0, const D3DVECTOR* vector = nullptr, int m = 0) {
    return manager_.Add(key, number, nullptr, vector, n, 0.0f, const_cast<float*>(colour), nullptr, m);
  }
  // The one effect the tests add.
  CEffectScreenQuad* Only() const {
    // Uses EXPECT rather than ASSERT because the helper returns a value; an empty list yields
    // nullptr, and so does the cast when the head is not a screen quad.
    CEffect* head = manager_.GetHead();
    EXPECT_NE(head, nullptr);
    if (!head) return nullptr;
    EXPECT_EQ(head->next, nullptr);
    return dynamic_cast<CEffectScreenQuad*>(head);
  }
  const float* Diffuse() const { return Only()->GetPlane()->GetDiffuse(); }
  float Alpha() const { return Diffuse()[3]; }
  // Runs updates until the frame counter reaches f (the effect must live).
  void StepTo(int f) {
    while (Only() && Only()->frame < f) ASSERT_EQ(manager_.Update(), S_OK);
  }
  // The largest |x| and |y| of the plane's corners in clip space.
  static void Reach(const CD3DSquare& plane, float* x, float* y) {
    *x = *y = 0;
    // The corners sit in clip space, so a reach of 1 in both axes means the plane meets the screen
    // edges exactly.
    for (int i = 0; i < 4; ++i) {
      *x = std::max(*x, std::fabs(plane.Corner(i).x));
      *y = std::max(*y, std::fabs(plane.Corner(i).y));
    }
  }

  // Members are built in declaration order, so the device and archive exist before the environment
  // and manager, and the manager is destroyed first.
  vq::test::TestDevice device_;
  // Maps the two texture paths to image bytes; a test that builds its own archive without them
  // sees the overlay's Add fail.
  vq::test::TestArchive archive_{{{"obj/tex_sys23.bmt", WhiteBmt()}, {"obj/tex_sys37.bmt", WhiteBmt()}}};
  CManageD3D environment_;
  CManageEffect manager_;
};

// ---- creation --------------------------------------------------------------------

TEST_F(ScreenEffectTest, QuadCoversTheLogicalScreen) {
  const float red[4] = {1, 0, 0, 0.5f};
  // Effect 502 with n 5 and a half transparent red, whose colour must come back unchanged.
  ASSERT_EQ(Add(502, 5, red), S_OK);
  CD3DSquare* plane = Only()->GetPlane();
  EXPECT_EQ(plane->GetVertexType(), VERTEXTYPE_TLV);
  EXPECT_EQ(plane->GetBlendMode(), 2);
  // The corners run top-left, top-right, bottom-right, bottom-left, so the quad spans the whole
  // clip range from -1 to 1.
  const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(plane->Corner(i).x, corners[i][0]);
    EXPECT_FLOAT_EQ(plane->Corner(i).y, corners[i][1]);
  }
  EXPECT_EQ(std::vector<float>(Diffuse(), Diffuse() + 4), std::vector<float>(red, red + 4));
  // Adding an effect points this global at the environment the manager was created with.
  EXPECT_EQ(g_pEffectD3D, &environment_);
  EXPECT_EQ(Only()->key, 0);
}

// Each row gives the number, the n passed to Add, the lifetime the effect must report and the
// alpha of its constant colour, which is black in every row because no colour is passed.
struct QuadCase {
  int number;
  int n;
  int lifetime;
  float alpha;
};

class FixedQuadTest : public ScreenEffectTest, public ::testing::WithParamInterface<QuadCase> {};

// 500 (n, 20 for 0), 501 (always 45) and 502 (n, null colour is opaque
// black): the quad keeps its colour and ends after its lifetime.
TEST_P(FixedQuadTest, KeepsItsColourForItsLifetime) {
  const QuadCase c = GetParam();
  ASSERT_EQ(Add(c.number, c.n, nullptr), S_OK);
  EXPECT_EQ(Only()->lifetime, c.lifetime);
  const std::vector<float> expected = {0, 0, 0, c.alpha};
  // Updates 1 to lifetime - 1 leave the effect alive with the same colour. For 500 with n 7 that
  // is six updates, and the seventh removes it.
  for (int f = 1; f < c.lifetime; ++f) {
    ASSERT_EQ(manager_.Update(), S_OK);
    ASSERT_EQ(Only()->frame, f);
    EXPECT_EQ(std::vector<float>(Diffuse(), Diffuse() + 4), expected);
  }
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Numbers, FixedQuadTest,
                         ::testing::Values(QuadCase{500, 0, 20, 0.7f}, QuadCase{500, 7, 7, 0.7f},
                                           QuadCase{501, 9, 45, 0.85f}, QuadCase{502, 3, 3, 1.0f}),
                         [](const ::testing::TestParamInfo<QuadCase>& info) {
                           // Builds test names such as Number500N0, so the two 500 rows stay
                           // distinct.
                           return "Number" + std::to_string(info.param.number) + "N" + std::to_string(info.param.n);
                         });

// ---- fades -------------------------------------------------------------------------

TEST_F(ScreenEffectTest, FadeInLiftsTheColour) {
  const float white[4] = {1, 1, 1, 1};
  ASSERT_EQ(Add(10, 30, white), S_OK);
  EXPECT_EQ(Only()->blendMode, 2);
  StepTo(1);
  // The expected values fit (32 - frame) / 30: 31/30 at frame 1, 30/30 at frame 2 and 3/30 = 0.1
  // at frame 29.
  EXPECT_FLOAT_EQ(Alpha(), 31.0f / 30.0f);  // above 1 on the first frames
  StepTo(2);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  StepTo(29);
  EXPECT_NEAR(Alpha(), 0.1f, 1e-6f);
  EXPECT_EQ(Diffuse()[0], 1.0f);
  ASSERT_EQ(manager_.Update(), S_OK);  // the 30th update finishes it
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

TEST_F(ScreenEffectTest, FadeOutSinksIntoTheColour) {
  // The expected alpha is frame / 30, so 15/30 = 0.5 halfway and 29/30 just before the end.
  ASSERT_EQ(Add(11, 30, nullptr), S_OK);
  StepTo(1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f / 30.0f);
  EXPECT_EQ(Diffuse()[0], 0.0f);  // opaque black by default
  StepTo(15);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  StepTo(29);
  EXPECT_FLOAT_EQ(Alpha(), 29.0f / 30.0f);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

TEST_F(ScreenEffectTest, HeldFadeStandsStill) {
  ASSERT_EQ(Add(11, 10, nullptr), S_OK);
  StepTo(3);
  // After the hold, the next update leaves the frame at 3 and the alpha at 3/10.
  manager_.Hold(-1);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(Only()->frame, 3);
  EXPECT_FLOAT_EQ(Alpha(), 0.3f);
}

// ---- the 500 series' envelope -------------------------------------------------

struct EnvelopeCase {
  int lifetime;
  int frame;
  // The envelope factor expected at that frame. The rows fit a fall of (lifetime - frame) / 10
  // from frame lifetime - 10 on, checked first, and otherwise a rise of frame / 10 capped at 1.
  // Lifetime 12 at frame 2 gives 10/10 = 1 rather than the rise's 0.2, and lifetime 40 at frame 31
  // gives 9/10.
  float e;
};

class EnvelopeTest : public ScreenEffectTest, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(EnvelopeTest, AlphaFollowsTheEnvelope) {
  const EnvelopeCase c = GetParam();
  const float colour[4] = {0.2f, 0.4f, 0.8f, 0.5f};
  ASSERT_EQ(Add(503, c.lifetime, colour), S_OK);
  StepTo(c.frame);
  // 503 scales only the alpha, to e x 0.5, and leaves the blue channel untouched.
  EXPECT_NEAR(Alpha(), c.e * 0.5f, 1e-6f);
  EXPECT_EQ(Diffuse()[2], 0.8f);
}

TEST_P(EnvelopeTest, DestinationBlendsScaleColourAndInvertAlpha) {
  const EnvelopeCase c = GetParam();
  const float colour[4] = {0.2f, 0.4f, 0.8f, 0.5f};
  for (int number : {505, 506}) {
    SCOPED_TRACE(number);
    ASSERT_EQ(Add(number, c.lifetime, colour), S_OK);
    StepTo(c.frame);
    // 505 and 506 scale the colour channels by e and set the alpha to (1 - e) x 0.5. At lifetime
    // 40 and frame 5, red is 0.5 x 0.2 = 0.1 and the alpha is 0.25.
    EXPECT_NEAR(Diffuse()[0], c.e * 0.2f, 1e-6f);
    EXPECT_NEAR(Diffuse()[1], c.e * 0.4f, 1e-6f);
    EXPECT_NEAR(Diffuse()[2], c.e * 0.8f, 1e-6f);
    EXPECT_NEAR(Diffuse()[3], (1.0f - c.e) * 0.5f, 1e-6f);
    // Clears key 0 so that Only again finds a single effect for the next number.
    manager_.DeleteByKey(0);
  }
}

// Lifetime 40: 0.1 to 1 over frames 1 to 10, 1 up to 29, 1.0 at 30 and
// 0.1 at 39; lifetime 12: the fall wins from frame 2 on.
INSTANTIATE_TEST_SUITE_P(Boundaries, EnvelopeTest,
                         ::testing::Values(EnvelopeCase{40, 1, 0.1f}, EnvelopeCase{40, 5, 0.5f},
                                           EnvelopeCase{40, 10, 1.0f}, EnvelopeCase{40, 11, 1.0f},
                                           EnvelopeCase{40, 29, 1.0f}, EnvelopeCase{40, 30, 1.0f},
                                           EnvelopeCase{40, 31, 0.9f}, EnvelopeCase{40, 39, 0.1f},
                                           EnvelopeCase{12, 1, 0.1f}, EnvelopeCase{12, 2, 1.0f},
                                           EnvelopeCase{12, 3, 0.9f}, EnvelopeCase{12, 11, 0.1f}),
                         [](const ::testing::TestParamInfo<EnvelopeCase>& info) {
                           return "Life" + std::to_string(info.param.lifetime) + "Frame" +
                                  std::to_string(info.param.frame);
                         });

TEST_F(ScreenEffectTest, BlendModesOfTheTintingQuads) {
  const int numbers[] = {503, 505, 506, 507};
  const int modes[] = {2, 4, 5, 3};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(Add(numbers[i], 20, nullptr), S_OK);
    EXPECT_EQ(Only()->blendMode, modes[i]);
    EXPECT_EQ(Only()->GetPlane()->GetBlendMode(), modes[i]) << numbers[i];
    manager_.DeleteByKey(0);
  }
}

TEST_F(ScreenEffectTest, AdditiveQuadEndsAfterItsLifetime) {
  ASSERT_EQ(Add(507, 12, nullptr), S_OK);
  StepTo(11);
  // With a null colour, alpha 1 times the fall at frame 11 of 12, (12 - 11) / 10, gives 0.1; the
  // twelfth update then removes the effect.
  EXPECT_NEAR(Alpha(), 0.1f, 1e-6f);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// ---- the overlay (520) ---------------------------------------------------------

TEST_F(ScreenEffectTest, OverlayWaitsForItsSourceThenFollowsIt) {
  const float colour[4] = {1, 1, 1, 0.8f};
  const D3DVECTOR vector{0, 0, 0};
  // Key 33 is how SetTarget reaches this overlay, and the zero vector keeps it upright.
  ASSERT_EQ(Add(520, 0, colour, 33, &vector), S_OK);
  auto* overlay = dynamic_cast<CEffect0520*>(Only());
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->key, 33);
  EXPECT_EQ(overlay->lifetime, 10);
  EXPECT_EQ(overlay->GetPlane()->GetVertexType(), VERTEXTYPE_TLV_T);
  EXPECT_NE(overlay->GetPlane()->GetTextureIndex(), 0);

  // Without a source the overlay neither ages nor scrolls, however many updates run.
  for (int i = 0; i < 15; ++i) ASSERT_EQ(manager_.Update(), S_OK);  // no source: no ageing
  EXPECT_EQ(overlay->frame, 0);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f);

  int value = 500;
  // Type 0 hands over the address of value, so later writes to value are read on the following
  // updates. From here each update raises frame and lifetime together, frame 1 with lifetime 11,
  // and age never ends the overlay.
  manager_.SetTarget(33, &value, 0);
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(overlay->frame, 1);
  EXPECT_EQ(overlay->lifetime, 11);
  // The alphas fit 0.75 x (1 - |value - 1000| / 1000) times the colour's 0.8: 0.375 at 500 and
  // 1500, and 0.75 at 1000.
  EXPECT_FLOAT_EQ(Alpha(), 0.8f * 0.375f);
  // u scrolls by -0.05 a frame while the plane keeps a width of 1 in u: -0.05 and 0.95 at frame 1,
  // and -1.05 at frame 21.
  EXPECT_FLOAT_EQ(overlay->GetPlane()->Corner(0).u, -0.05f);
  EXPECT_FLOAT_EQ(overlay->GetPlane()->Corner(1).u, 0.95f);

  value = 1500;  // as strong as 500: strongest at 1000
  for (int i = 0; i < 20; ++i) ASSERT_EQ(manager_.Update(), S_OK);  // never ends by age
  EXPECT_EQ(overlay->frame, 21);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f * 0.375f);
  EXPECT_NEAR(overlay->GetPlane()->Corner(0).u, -0.05f * 21, 1e-5f);

  value = 1000;
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f * 0.75f);

  // A value of 0 removes the overlay on the next update.
  value = 0;
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// The plane's reach in clip space: 1 where it fits the screen.
TEST_F(ScreenEffectTest, OverlaySizeFollowsItsAngle) {
  struct Case {
    float angle;
    int mirror;
    float reachX, reachY;
  };
  // 90 and -90 get (H, W), which turned covers (W, H); other angles a
  // 1.25 W square (reach 1.25 and 5/3 when upright, more when turned).
  const Case cases[] = {{0, 0, 1, 1}, {90, 0, 1, 1}, {-90, 1, 1, 1}, {0, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const D3DVECTOR vector{0, 0, c.angle};
    // Key 1, with the angle in the vector's third component and the mirror flag in the last
    // argument.
    ASSERT_EQ(Add(520, 0, nullptr, 1, &vector, c.mirror), S_OK);
    Only()->GetPlane()->Update();  // the turn is applied at the first update
    float x, y;
    Reach(*Only()->GetPlane(), &x, &y);
    EXPECT_NEAR(x, c.reachX, 1e-5f);
    EXPECT_NEAR(y, c.reachY, 1e-5f);
    manager_.DeleteByKey(1);
  }
  // Angle 45: a 1000 x 1000 square turned by 45 degrees.
  const D3DVECTOR slanted{0, 0, 45};
  ASSERT_EQ(Add(520, 0, nullptr, 1, &slanted), S_OK);
  Only()->GetPlane()->Update();
  float x, y;
  Reach(*Only()->GetPlane(), &x, &y);
  // The half diagonal of the square is 500 x sqrt 2 pixels. Divided by half the screen it gives
  // about 1.768 across and 2.357 down.
  EXPECT_NEAR(x, 500.0f * std::sqrt(2.0f) / 400.0f, 1e-4f);
  EXPECT_NEAR(y, 500.0f * std::sqrt(2.0f) / 300.0f, 1e-4f);
  EXPECT_EQ(Diffuse()[3], 1.0f);  // a null colour is opaque black
}

TEST_F(ScreenEffectTest, OverlayMirrorTurnsItHalfway) {
  const D3DVECTOR vector{0, 0, 0};
  ASSERT_EQ(Add(520, 0, nullptr, 1, &vector, 1), S_OK);
  CD3DSquare* plane = Only()->GetPlane();
  plane->Update();
  // Turned by 180 degrees: the first corner (top-left) lies bottom-right.
  EXPECT_NEAR(plane->Corner(0).x, 1.0f, 1e-5f);
  EXPECT_NEAR(plane->Corner(0).y, -1.0f, 1e-5f);

  int upright = 0;
  // Type 2 sets the mirror flag from the int; 0 brings the plane back upright at its next update.
  manager_.SetTarget(1, &upright, 2);
  manager_.Update();  // no source: the plane is not brought up to date here
  Only()->GetPlane()->Update();
  EXPECT_NEAR(plane->Corner(0).x, -1.0f, 1e-5f);
  EXPECT_NEAR(plane->Corner(0).y, 1.0f, 1e-5f);
}

TEST_F(ScreenEffectTest, OverlayTargetsReplaceVectorAndColour) {
  const D3DVECTOR vector{0, 0, 0};
  ASSERT_EQ(Add(520, 0, nullptr, 4, &vector), S_OK);
  auto* overlay = dynamic_cast<CEffect0520*>(Only());
  const float turned[3] = {5, 6, 90};
  // Type 1 copies three floats into the vector; only the angle, 90, matters to the size.
  manager_.SetTarget(4, const_cast<float*>(turned), 1);
  EXPECT_EQ(overlay->GetVector()[2], 90.0f);
  float x, y;
  Reach(*overlay->GetPlane(), &x, &y);
  EXPECT_NEAR(x, 1.0f, 1e-5f);  // the plane is not changed by the vector alone

  int mirror = 0;
  manager_.SetTarget(4, &mirror, 2);  // now the size rule sees 90 degrees
  overlay->GetPlane()->Update();
  Reach(*overlay->GetPlane(), &x, &y);
  EXPECT_NEAR(x, 1.0f, 1e-5f);
  EXPECT_NEAR(y, 1.0f, 1e-5f);
  EXPECT_NEAR(overlay->GetPlane()->Corner(0).x, -1.0f, 1e-5f);  // (H, W) turned by 90
  EXPECT_NEAR(overlay->GetPlane()->Corner(0).y, -1.0f, 1e-5f);

  const float blue[4] = {0, 0, 1, 0.5f};
  // Type 3 replaces the diffuse colour with the four floats given.
  manager_.SetTarget(4, const_cast<float*>(blue), 3);
  EXPECT_EQ(std::vector<float>(Diffuse(), Diffuse() + 4), std::vector<float>(blue, blue + 4));
  manager_.SetTarget(4, nullptr, 3);  // nothing to read: ignored
  manager_.SetTarget(4, &mirror, 9);  // unknown types do nothing
  EXPECT_EQ(Diffuse()[2], 1.0f);
  // No type 0 target was given, so the overlay still has no source.
  EXPECT_EQ(overlay->GetSource(), nullptr);
}

TEST_F(ScreenEffectTest, OverlayWithoutItsTextureFailsToBeAdded) {
  vq::test::LogCapture log;
  vq::test::TestArchive empty{{{"obj/other.bmt", WhiteBmt()}}};
  const D3DVECTOR vector{0, 0, 0};
  // The second archive lacks both texture paths, so the overlay has no texture to load and nothing
  // is added.
  EXPECT_EQ(Add(520, 0, nullptr, 1, &vector), E_FAIL);
  EXPECT_EQ(manager_.GetHead(), nullptr);
  // The log must hold this exact line, which carries ID 520.
  EXPECT_TRUE(log.Has("エフェクト管理クラス：追加：エフェクトオブジェクトの生成に失敗しました（ID = 520）\n", 1));
}

// ---- the flash (138) -------------------------------------------------------------

TEST_F(ScreenEffectTest, FlashEnvelopeScaleAndQuarterTurns) {
  ASSERT_EQ(Add(138, 0, nullptr, 55), S_OK);
  CEffectScreenQuad* flash = Only();
  // The key 55 passed in is not kept: the flash reports key -1.
  EXPECT_EQ(flash->key, -1);
  EXPECT_EQ(flash->lifetime, 20);
  EXPECT_EQ(flash->GetPlane()->GetBlendMode(), 3);
  EXPECT_EQ(flash->GetPlane()->GetVertexType(), VERTEXTYPE_TLV_T);
  EXPECT_EQ(std::vector<float>(Diffuse(), Diffuse() + 4), (std::vector<float>{1, 1, 1, 1}));

  // Replay the generator to know each frame's quarter turn.
  vq::SRand(99);
  std::vector<int> turns;
  for (int i = 0; i < 19; ++i) turns.push_back(vq::Rand() % 4);
  vq::SRand(99);

  // Signs of the first (top-left) corner for turns 0, 180, 90 and 270 degrees.
  const float signX[4] = {-1, 1, -1, 1};
  const float signY[4] = {1, -1, -1, 1};
  // The alpha rises by 0.25 a frame to 1 at frame 4, holds through frame 15 and falls by 0.2 a
  // frame to 0.2 at frame 19.
  const float alphas[20] = {0,     0.25f, 0.5f,  0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                            1.0f,  1.0f,  1.0f,  1.0f,  1.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
  for (int f = 1; f < 20; ++f) {
    SCOPED_TRACE(f);
    ASSERT_EQ(manager_.Update(), S_OK);
    ASSERT_EQ(flash->frame, f);
    const float t = static_cast<float>(f) / 20.0f;
    EXPECT_NEAR(Alpha(), alphas[f], 1e-5f);
    const CD3DSquare* plane = flash->GetPlane();
    // The quad shrinks from 1.5 times the screen toward 1: 1.475 at frame 1 and 1.025 at frame 19.
    const float scale = 1.5f - 0.5f * t;
    EXPECT_NEAR(plane->Corner(0).x, signX[turns[f - 1]] * scale, 1e-4f);
    EXPECT_NEAR(plane->Corner(0).y, signY[turns[f - 1]] * scale, 1e-4f);
  }
  ASSERT_EQ(manager_.Update(), S_OK);
  EXPECT_EQ(manager_.GetHead(), nullptr);
}

// ---- drawing ----------------------------------------------------------------------

TEST_F(ScreenEffectTest, DrawTurnsDepthOffThenRendersThePlane) {
  ASSERT_EQ(Add(500, 0, nullptr), S_OK);
  // Depth is switched on first so that the effect has states to turn off before it draws.
  environment_.SetRenderState(D3DRS_ZENABLE, 1);
  environment_.SetRenderState(D3DRS_ZWRITEENABLE, 1);
  platform::d3d9::StartRecording();
  ASSERT_EQ(device_.device()->BeginScene(), S_OK);
  EXPECT_EQ(manager_.Draw(), S_OK);
  device_.device()->EndScene();
  platform::d3d9::StopRecording();
  std::vector<RecordedCall> order;
  // Keeps only depth state changes and draws, with the draw's arguments zeroed, so the comparison
  // checks order alone: depth writing off, depth test off, then the plane.
  for (const RecordedCall& c : platform::d3d9::RecordedCalls()) {
    if (c.call == Call::SetRenderState && (c.a == D3DRS_ZENABLE || c.a == D3DRS_ZWRITEENABLE)) order.push_back(c);
    if (c.call == Call::DrawPrimitive) order.push_back({c.call, 0, 0, 0});
  }
  const std::vector<RecordedCall> expected = {{Call::SetRenderState, D3DRS_ZWRITEENABLE, 0, 0},
                                              {Call::SetRenderState, D3DRS_ZENABLE, 0, 0},
                                              {Call::DrawPrimitive, 0, 0, 0}};
  EXPECT_EQ(order, expected);
}

// ---- pixels ----------------------------------------------------------------------

class ScreenPixelTest : public ScreenEffectTest {
 protected:
  // The states the application frame sets before anything draws: blend
  // mode 2 and texture stage 0 modulating texture by diffuse colour.
  void SetUp() override {
    ScreenEffectTest::SetUp();
    vq::test::SetFrameDrawStates(environment_);
  }
  // Clears to the background, draws every effect and reads the centre pixel at (400, 300).
  DWORD DrawOver(D3DCOLOR background) {
    IDirect3DDevice9* d = device_.device();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    d->BeginScene();
    EXPECT_EQ(manager_.Draw(), S_OK);
    d->EndScene();
    return platform::d3d9::ReadPixel(d, 400, 300);
  }
  static void ExpectGrey(DWORD pixel, int level) {
    // Checks the blue, green and red bytes, each within 2 of level, and prints the pixel in hex on
    // failure.
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), level, 2) << std::hex << pixel;
  }
};

// Halfway through a 30-frame fade to black, white shows at half strength.
TEST_F(ScreenPixelTest, FadeToBlackAtItsMidpoint) {
  ASSERT_EQ(Add(11, 30, nullptr), S_OK);
  StepTo(15);
  // Black at alpha 0.5 over white leaves 255 x 0.5, about 128.
  ExpectGrey(DrawOver(0xFFFFFFFF), 128);
  // At the start almost nothing of the colour shows.
  manager_.DeleteByKey(0);
  ASSERT_EQ(Add(11, 30, nullptr), S_OK);
  StepTo(1);
  // Alpha 1/30 leaves 255 - 255 / 30 = 255 - 8 = 247 in integer terms.
  ExpectGrey(DrawOver(0xFFFFFFFF), 255 - 255 / 30);
}

// The first frame of a fade-in has alpha 31/30: it saturates to a fully
// opaque colour instead of overshooting into the background.
TEST_F(ScreenPixelTest, AlphaAboveOneSaturates) {
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  ASSERT_EQ(Add(10, 30, grey), S_OK);
  StepTo(1);
  // Grey 0.5 at an alpha clamped to 1 gives 128. Unclamped, 127.5 x 31/30 - 255 / 30 would come to
  // about 123.
  ExpectGrey(DrawOver(0xFFFFFFFF), 128);
}

}  // namespace
