// The character classes' gauges and halo on a headless Direct3D 8 device:
// the planes made at creation (and the reason logged when a texture is
// missing), the quads read back as pixels at their places on the 800 x 600
// screen in their colours, the states each drawing sets or leaves, and
// character 10's halo put back after it is drawn.
#include <gtest/gtest.h>

#include "demo/writers/texture_writers.h"
#include "platform/d3d8/d3d8_test_surface.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/virelquand/battle/character/fighter_fixture.h"
#include "virelquand/battle/character/subclasses/character_subclasses.h"
#include "virelquand/engine/draw/manage_d3d.h"

namespace fighter3 {
namespace {

namespace d3d8 = platform::d3d8;

// A quarter of the logical screen: pixel = logical / 4.
constexpr int kWidth = 200, kHeight = 150;

std::vector<std::uint8_t> Solid(DWORD argb) { return writers::BuildBmt(1, 1, {argb}, {0}); }

class ClassGauges : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(env_.Create(device_.device(), 32, 0, 0, 800, 600), S_OK);
    env_.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    env_.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    env_.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }
  void TearDown() override {
    d3d8::ResetTestSurface();
    FighterTest::TearDown();
  }
  // Character `number` on the test figure, with the status atlases unless left out.
  void ServeClass(int number, bool gaugeAtlas = true, bool frameAtlas = true) {
    std::vector<writers::Dat1File> files = {{"obj/tex_chrb020.bmt", Solid(0xFF0000FF)},
                                            {"obj/tex_chrf020.bmt", Solid(0xFF808080)},
                                            {"obj/tex_sys10.bmt", Solid(0xFFFFFFFF)}};
    if (gaugeAtlas) files.push_back({"obj/tex_sys46.bmt", Solid(0xFFFFFFFF)});
    if (frameAtlas) files.push_back({"obj/tex_sys45.bmt", Solid(0xFFFFFFFF)});
    ServeFighter(FighterFile(), number, files);
  }
  std::unique_ptr<CCharacter> Windowed(int number, HRESULT expected = S_OK) {
    std::unique_ptr<CCharacter> c = CreateCharacterClass(number);
    EXPECT_EQ(c->Create(&env_, number, 0, 0, 0, 0, 0), expected);
    return c;
  }
  void Clear() { device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0); }
  // The pixel under a point of the logical screen.
  DWORD At(float x, float y) {
    return d3d8::ReadPixel(device_.device(), static_cast<int>(x / 4.0f), static_cast<int>(y / 4.0f)) & 0xFFFFFF;
  }

  vq::test::TestDevice8 device_{kWidth, kHeight};
  CManageD3D env_;
};

TEST_F(ClassGauges, PlanesAreMadeOrTheirFailureLogged) {
  struct Case {
    int number;
    bool gaugeAtlas, frameAtlas;
    HRESULT result;
    const char* log;
  };
  const Case cases[] = {
      {11, true, true, S_OK, nullptr},
      {12, true, true, S_OK, nullptr},
      {11, true, false, E_FAIL, "キャラクタークラス：クラス生成：ゲージ用板ポリゴンの読み込みに失敗しました。\n"},
      {12, false, true, E_FAIL, "キャラクタークラス：クラス生成：ゲージ用板ポリゴンの読み込みに失敗しました。\n"},
      {6, true, false, E_FAIL, "キャラクタークラス：クラス生成：ゲージ用板ポリゴンの読み込みに失敗しました。\n"},
      {6, false, true, S_OK, nullptr},  // 6 has the frame plane alone
      {8, true, false, E_FAIL, "キャラクタークラス：クラス生成：ゲージ枠用板ポリゴンの読み込みに失敗しました。\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.number);
    ServeClass(k.number, k.gaugeAtlas, k.frameAtlas);
    log_.Clear();
    std::unique_ptr<CCharacter> c = Windowed(k.number, k.result);
    if (k.log) {
      EXPECT_TRUE(log_.Has(k.log, 0));
    }
  }
}

TEST_F(ClassGauges, Character12FrameOnScreen) {
  ServeClass(12);
  std::unique_ptr<CCharacter> made = Windowed(12);
  auto& c = static_cast<CCharacter12&>(*made);
  ASSERT_NE(c.framePlane, nullptr);
  c.variables[0] = 1;
  c.variables[2] = 1;
  c.variables[3] = 42;  // a full row of 40 and two above
  c.countdowns[1] = 15;
  env_.ChangeRenderState(D3DRS_ZENABLE, TRUE);
  Clear();
  ASSERT_EQ(c.DrawGaugeFrame(), S_OK);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZENABLE), FALSE);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZWRITEENABLE), FALSE);
  EXPECT_EQ(env_.GetBlendMode(), BLEND_ALPHA);
  EXPECT_EQ(At(50, 525), 0xFFFFFFu) << "bar 0";
  EXPECT_EQ(At(50 + 39 * 5, 525), 0xFFFFFFu) << "bar 39";
  EXPECT_EQ(At(50 + 5, 505), 0xFFFFFFu) << "bar 41, second row";
  EXPECT_EQ(At(50 + 20, 505), 0u) << "no bar 44";
  EXPECT_EQ(At(30, 470), 0xFFFFFFu) << "icon 0: S0 up";
  // Icon 1 counts down: red (1, 0.2, 0.2) under its ring, which keeps icon
  // 2's white at alpha 15 / 30: (1, 0.6, 0.6).
  const DWORD ringed = At(30, 500);
  EXPECT_EQ(ringed >> 16, 0xFFu);
  EXPECT_NEAR(static_cast<double>((ringed >> 8) & 0xFF), 0.6 * 255, 2.0);
  EXPECT_NEAR(static_cast<double>(ringed & 0xFF), 0.6 * 255, 2.0);
  EXPECT_EQ(At(30, 530), 0xFFFFFFu) << "icon 2: S2 up";
}

TEST_F(ClassGauges, Character05GaugeAndFrame) {
  ServeClass(5);
  writers::EarlierSklCharacter file = FighterFile();
  // Character 5 needs points 55 and 57: a figure with 58 bones.
  writers::BmdModel figure = Figure();
  for (int b = 4; b < 58; ++b)
    figure.bones.push_back({static_cast<std::uint16_t>(b), b - 1, {0, 14, -6.0f - (b - 4)}, {0, 14, -7.0f - (b - 4)}});
  for (writers::BmdMotion& m : figure.motions)
    for (writers::BmdKey& k : m.keys) k.angles.resize(figure.bones.size(), {0, 0, 0});
  file.mesh = "big.bmd";
  file.weapons = {{"fig.bmd", 2, 1.0f}};
  ServeFighter(file, 5,
               {{"obj/big.bmd", writers::BuildBmd(figure)},
                {"obj/tex_chrb020.bmt", Solid(0xFF0000FF)},
                {"obj/tex_chrb050.bmt", Solid(0xFF0000FF)},
                {"obj/tex_chrf020.bmt", Solid(0xFF808080)},
                {"obj/tex_sys10.bmt", Solid(0xFFFFFFFF)},
                {"obj/tex_sys46.bmt", Solid(0xFFFFFFFF)},
                {"obj/tex_sys45.bmt", Solid(0xFFFFFFFF)}});
  std::unique_ptr<CCharacter> made = Windowed(5);
  auto& c = static_cast<CCharacter05&>(*made);
  ASSERT_NE(c.gaugePlane, nullptr);
  c.variables[0] = 750;  // half the bar: 100 wide, centred at 100
  env_.ChangeRenderState(D3DRS_ZENABLE, TRUE);
  Clear();
  ASSERT_EQ(c.DrawGauge(), S_OK);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZENABLE), FALSE);
  EXPECT_EQ(At(60, 534), 0xFFFFFFu) << "the bar";
  EXPECT_EQ(At(200, 534) >> 16, 0x80u) << "the half-white background past it";
  // The frame sets no state of its own.
  env_.ChangeRenderState(D3DRS_ZENABLE, TRUE);
  env_.ChangeBlendMode(BLEND_ADD);
  ASSERT_EQ(c.DrawGaugeFrame(), S_OK);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZENABLE), TRUE);
  EXPECT_EQ(env_.GetBlendMode(), BLEND_ADD);
}

TEST_F(ClassGauges, Character10HaloIsPutBack) {
  ServeClass(10);
  std::unique_ptr<CCharacter> c = Windowed(10);
  c->alpha = 0.8f;
  c->frameCounter = 5;
  ASSERT_EQ(c->DrawExtra(), S_OK);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZWRITEENABLE), FALSE);
  EXPECT_EQ(env_.GetCachedRenderState(D3DRS_ZENABLE), TRUE);
  EXPECT_EQ(env_.GetBlendMode(), BLEND_ADD);
  EXPECT_FLOAT_EQ(c->mesh->GetScale().x, 1.0f);
  EXPECT_FLOAT_EQ(c->mesh->GetColor().a, 0.8f);
}

}  // namespace
}  // namespace fighter3
