// The status display of the earlier edition on a headless device: its planes
// made with the battle's failure texts, the demo data's sheets drawn where the
// layout puts them (both life bars where they belong, each as long as its
// life, the combo's damage beside it), the pause menu dimming the display,
// the characters' own gauge drawings stopping it on failure, and nothing of
// the display or the frame rate once the battle has ended.
// With VQ3_STATUS_PNG set to a path the screens are also written there.
#include "virelquand/battle/status/battle_status.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "demo/writers/texture_writers.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_screenshot.h"
#include "tests/support/d3d8_test_env.h"
#include "tests/support/pixels.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/menu/battle_menu.h"
#include "virelquand/battle/status/draw_number.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"

using namespace vq3;
using namespace vq3::status_layout;

namespace {

constexpr int kWidth = 800, kHeight = 600;

int Red(DWORD c) { return vq::test::Channel(c, 16); }
int Green(DWORD c) { return vq::test::Channel(c, 8); }
int Blue(DWORD c) { return vq::test::Channel(c, 0); }
// The life bar's yellow, whatever its shading and stripes.
bool IsLife(DWORD c) { return Red(c) > 130 && Green(c) > 100 && Blue(c) < 80 && Red(c) > Blue(c) + 80; }
// The dark background under a bar (half over the black screen).
bool IsBackground(DWORD c) { return Red(c) < 40 && Green(c) < 40 && Blue(c) < 40 && Red(c) + Blue(c) > 0; }
bool IsDamage(DWORD c) { return Red(c) > 150 && Green(c) < 90 && Blue(c) < 90; }

void SetModulate(CManageD3D& environment) {
  for (auto [type, value] : {std::pair{D3DTSS_COLOROP, DWORD{D3DTOP_MODULATE}}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                             {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, DWORD{D3DTOP_MODULATE}},
                             {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}})
    environment.SetTextureStageState(0, type, value);
}

BattleView Standing() {
  BattleView v;
  v.state = 4;
  for (SideView& s : v.sides) {
    s.maxLife = 1000;
    s.life = 1000;
    s.guardRuleA = 1;
    s.gaugeP = 5000.0f;
    s.gaugeB = 4000;
  }
  return v;
}

class DemoStatus : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(archives_.missing(), "");
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    SetModulate(environment_);
    ASSERT_EQ(status_.Create(&environment_), S_OK);
    ASSERT_EQ(status_.CreateIcon(0, 1), S_OK);
    ASSERT_EQ(status_.CreateIcon(1, 4), S_OK);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  void DrawScreen(const BattleView& view, CBattleMenu* menu = nullptr) {
    IDirect3DDevice8* d = device_.device();
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), S_OK);
    ASSERT_EQ(d->BeginScene(), S_OK);
    ASSERT_EQ(status_.Draw(view, characters_), S_OK);
    ASSERT_EQ(status_.DrawFps(60, view.state), S_OK);
    if (menu) {
      ASSERT_EQ(menu->Draw(), S_OK);
    }
    ASSERT_EQ(d->EndScene(), S_OK);
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(device_.device(), x, y); }
  void MaybeWritePng(const char* suffix) {
    const char* path = std::getenv("VQ3_STATUS_PNG");
    if (!path) return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    ASSERT_TRUE(platform::d3d8::CoreOf(device_.device())->ReadPixels(gl::Rect{0, 0, kWidth, kHeight}, pixels.data()));
    ASSERT_TRUE(gl::WriteArgbPng(std::string(path) + suffix + ".png", kWidth, kHeight, pixels.data()));
  }

  vq::test::LogCapture log_;
  vq::test::FolderArchives archives_{VQ3_DEMO_DATA_DIR, {"vsobj.dat"}};
  vq::test::TestDevice8 device_{kWidth, kHeight};
  CManageD3D environment_;
  CBattleStatus status_;
  CCharacter* characters_[2] = {nullptr, nullptr};
};

TEST_F(DemoStatus, BothLifeBarsShowWhereTheyBelong) {
  // Side 0 at full life, side 1 at a quarter: its bar runs from 450 to 525.
  BattleView view = Standing();
  view.sides[1].life = 250;
  view.roundsToWin = 2;
  view.sides[0].roundsWon = 1;
  DrawScreen(view);
  MaybeWritePng("");

  for (int x : {56, 120, 200, 280, 344}) EXPECT_TRUE(IsLife(Pixel(x, 48))) << std::hex << Pixel(x, 48) << " side 0 at x " << std::dec << x;
  for (int x : {456, 490, 520}) EXPECT_TRUE(IsLife(Pixel(x, 48))) << "side 1 at x " << x;
  for (int x : {532, 600, 700, 744}) {
    EXPECT_FALSE(IsLife(Pixel(x, 48))) << "side 1's lost life at x " << x;
    EXPECT_TRUE(IsBackground(Pixel(x, 48))) << std::hex << Pixel(x, 48) << " at x " << std::dec << x;
  }
  // Nothing of the bars above, below or between them.
  for (int y : {30, 66}) EXPECT_FALSE(IsLife(Pixel(200, y))) << y;
  EXPECT_FALSE(IsLife(Pixel(400, 48)));

  // A hit takes side 0 to 60 %: its bar now runs from 350 out to 170; the
  // combo's damage (a tenth) shows in red directly outside it, 140 to 170.
  view.sides[0].life = 600;
  view.sides[0].appliedComboDamage = 100;
  view.sides[0].regenPause = 120;
  DrawScreen(view);
  MaybeWritePng("-hit");
  EXPECT_TRUE(IsLife(Pixel(200, 48)));
  EXPECT_TRUE(IsLife(Pixel(344, 48)));
  EXPECT_TRUE(IsDamage(Pixel(155, 48))) << std::hex << Pixel(155, 48);
  EXPECT_FALSE(IsLife(Pixel(155, 48)));
  EXPECT_TRUE(IsBackground(Pixel(100, 48))) << std::hex << Pixel(100, 48);
  // After a knock-out with life below 0, no bar and no damage reaches out of the frame.
  view.sides[1].life = -400;
  view.sides[1].appliedComboDamage = 5000;
  view.sides[1].regenPause = 100;
  DrawScreen(view);
  for (int x : {456, 600, 744}) EXPECT_FALSE(IsLife(Pixel(x, 48))) << x;
  for (int x : {456, 600, 744}) EXPECT_TRUE(IsDamage(Pixel(x, 48))) << x;
  for (int x : {420, 770, 790}) EXPECT_FALSE(IsDamage(Pixel(x, 48))) << x;
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DemoStatus, ThePauseMenuDimsTheDisplay) {
  const BattleView view = Standing();
  DrawScreen(view);
  const DWORD bright = Pixel(120, 48);
  ASSERT_TRUE(IsLife(bright));

  {
    std::int32_t training[battle_menu::kWords] = {};
    CBattleMenu menu;
    ASSERT_EQ(menu.Init(&environment_, training), S_OK);
    for (int i = 0; i < battle_menu::kFadeSteps; ++i) ASSERT_EQ(menu.Update(nullptr), 0);
    DrawScreen(view, &menu);
    MaybeWritePng("-menu");
  }
  // The bar under the 70 % black: still yellow, at 30 % of its brightness.
  const DWORD dimmed = Pixel(120, 48);
  EXPECT_NEAR(Red(dimmed), Red(bright) * 0.3, 4.0);
  EXPECT_NEAR(Green(dimmed), Green(bright) * 0.3, 4.0);
  EXPECT_GT(Red(dimmed), Blue(dimmed) + 20);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DemoStatus, NothingOnceTheBattleHasEnded) {
  platform::d3d8::StartRecording();
  EXPECT_EQ(status_.DrawFps(60, 7), S_OK);
  EXPECT_TRUE(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).empty());
  EXPECT_EQ(status_.DrawFps(60, 4), S_OK);
  // Two digits.
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).size(), 2u);
}

// A fighter whose own gauge or gauge frame drawing fails.
class FailingFighter : public CCharacter {
 public:
  explicit FailingFighter(int which) : which_(which) {}
  HRESULT DrawGauge() override { return which_ == 0 ? E_FAIL : S_OK; }
  HRESULT DrawGaugeFrame() override { return which_ == 1 ? E_FAIL : S_OK; }

 private:
  int which_;
};

TEST_F(DemoStatus, AFightersFailingGaugeStopsTheDisplay) {
  FailingFighter gauge(0), frame(1), fine(2);
  const BattleView view = Standing();
  CCharacter* const both[2] = {&fine, &gauge};
  platform::d3d8::StartRecording();
  EXPECT_EQ(status_.Draw(view, both), E_FAIL);
  const std::size_t beforeGauges = platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).size();
  std::vector<Piece> pieces, frames, marks;
  std::vector<Text> counters, results;
  LayOutStatus(view, &pieces, &frames, &marks, &counters, &results);
  // Everything up to the gauges was drawn, nothing after.
  EXPECT_EQ(beforeGauges, pieces.size());

  platform::d3d8::ClearRecordedCalls();
  CCharacter* const other[2] = {&frame, &fine};
  EXPECT_EQ(status_.Draw(view, other), E_FAIL);
  EXPECT_EQ(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).size(), pieces.size() + frames.size());

  platform::d3d8::ClearRecordedCalls();
  CCharacter* const good[2] = {&fine, &fine};
  EXPECT_EQ(status_.Draw(view, good), S_OK);
  EXPECT_GT(platform::d3d8::RecordedCallsOf(platform::d3d8::Call::DrawPrimitive).size(), pieces.size() + frames.size());
}

// ---- creation failures, on an archive of chosen sheets ----

struct Missing {
  const char* name;
  const char* log;
};

TEST(StatusCreate, EachMissingSheetFailsWithTheBattlesText) {
  const Missing cases[] = {
      {"obj/tex_sys05.bmt", "バトル：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n"},
      {"obj/tex_sys45.bmt", "バトル：デバイス依存オブジェクトの初期化：ゲージ枠のテクスチャ画像の読み込みに失敗しました。\n"},
      {"obj/tex_sys46.bmt", "バトル：デバイス依存オブジェクトの初期化：ゲージのテクスチャ画像の読み込みに失敗しました。\n"},
      {"obj/tex_sys23.bmt",
       "バトル：デバイス依存オブジェクトの初期化：超必殺技中のテクスチャ画像の読み込みに失敗しました。\n"},
  };
  const std::vector<const char*> names = {"obj/tex_sys05.bmt", "obj/tex_sys45.bmt", "obj/tex_sys46.bmt",
                                          "obj/tex_sys23.bmt", "obj/tex_ic03.bmt"};
  for (const Missing& m : cases) {
    std::vector<writers::Dat1File> files;
    for (const char* n : names)
      if (std::string(n) != m.name) files.push_back({n, writers::BuildBmt(2, 2, {0xFFFFFFFF}, {0, 0, 0, 0})});
    vq::test::TestArchive archive{files};
    vq::test::TestDevice8 device{64, 64};
    CManageD3D environment;
    ASSERT_EQ(environment.Create(device.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    vq::test::LogCapture log;
    CBattleStatus status;
    EXPECT_EQ(status.Create(&environment), E_FAIL) << m.name;
    EXPECT_TRUE(log.Has(m.log, 0)) << m.name;
  }
  std::vector<writers::Dat1File> files;
  for (const char* n : names) files.push_back({n, writers::BuildBmt(2, 2, {0xFFFFFFFF}, {0, 0, 0, 0})});
  vq::test::TestArchive archive{files};
  vq::test::TestDevice8 device{64, 64};
  CManageD3D environment;
  ASSERT_EQ(environment.Create(device.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  vq::test::LogCapture log;
  CBattleStatus status;
  ASSERT_EQ(status.Create(&environment), S_OK);
  EXPECT_EQ(status.CreateIcon(1, 3), S_OK);
  ASSERT_NE(status.GetIconPlane(1), nullptr);
  EXPECT_FLOAT_EQ(status.GetIconPlane(1)->GetPosition().x, 736.0f);
  EXPECT_EQ(status.CreateIcon(0, 7), E_FAIL);
  EXPECT_TRUE(log.Has("バトル：デバイス依存オブジェクトの初期化：キャラクターアイコン画像の読み込みに失敗しました。\n", 0));
  platform::d3d8::ResetTestSurface();
}

}  // namespace
