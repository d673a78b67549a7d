// The status display of two demo fighters (created headless, as a headless
// battle has them) drawn from the demo data on a headless device: both
// vitality bars show where they belong, each as long as its vitality; and
// the demo pictures hold something in every region the display, the number
// drawer and the pause menu read.
// With VQ_STATUS_PNG set to a path the screens are also written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_screenshot.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/log_capture.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/status/battle_menu.h"
#include "virelquand4/battle/status/battle_status.h"
#include "virelquand4/battle/status/draw_number.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"

using namespace vq4;

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr DWORD kClear = 0xFF000000u;

int Red(DWORD c) { return c >> 16 & 0xFF; }
int Green(DWORD c) { return c >> 8 & 0xFF; }
int Blue(DWORD c) { return c & 0xFF; }
// The vitality bar's yellow, whatever its shading and stripes.
bool IsVitality(DWORD c) { return Red(c) > 170 && Green(c) > 120 && Blue(c) < 90; }
// The dark background under a bar (half over the black screen).
bool IsBackground(DWORD c) { return Red(c) < 40 && Green(c) < 40 && Blue(c) < 40; }

class StatusPixels : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(archives_.missing(), "");
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    environment_.SetScreenSize(800.0f, 600.0f);
    // The states the application frame sets before anything draws: blend
    // mode 2 and texture stage 0 modulating the texture by the diffuse colour.
    environment_.SetBlendMode(BLEND_ALPHA);
    for (auto [type, value] : {std::pair{D3DTSS_COLOROP, DWORD{D3DTOP_MODULATE}}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                               {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, DWORD{D3DTOP_MODULATE}},
                               {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}}) {
      environment_.SetTextureStageState(0, type, value);
    }
    for (int p = 0; p < 2; ++p) {
      SideSelection side{p, 0, kCharacters[p], p, 0, 0};
      ASSERT_EQ(fighters_[p].CreateHeadless(p, &side, 0, &context_), S_OK);
      frame_.characters[p] = &fighters_[p];
    }
    ASSERT_EQ(numbers_.Create(&environment_), S_OK);
    ASSERT_EQ(status_.CreateIcons(&environment_, kCharacters), S_OK);
    ASSERT_EQ(status_.CreateGauges(&environment_, {{0, 1}, 0, 3600}, &numbers_), S_OK);
    frame_.phase = 4;
    frame_.timeLeft = 3600;
    frame_.winsNeeded = 2;
    frame_.frameRate = 60;
  }

  // Steps the display once and draws it on a cleared screen.
  void DrawScreen() {
    ASSERT_EQ(status_.Update(frame_), S_OK);
    IDirect3DDevice9* d = device_.device();
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0), S_OK);
    ASSERT_EQ(d->BeginScene(), S_OK);
    ASSERT_EQ(status_.Draw(frame_), S_OK);
    if (menu_) {
      ASSERT_EQ(menu_->Draw(), S_OK);
    }
    ASSERT_EQ(d->EndScene(), S_OK);
  }
  DWORD Pixel(int x, int y) { return platform::d3d9::ReadPixel(device_.device(), x, y); }
  void MaybeWritePng(const char* suffix) {
    const char* path = std::getenv("VQ_STATUS_PNG");
    if (!path) return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    ASSERT_TRUE(platform::d3d9::CoreOf(device_.device())->ReadPixels(gl::Rect{0, 0, kWidth, kHeight}, pixels.data()));
    ASSERT_TRUE(gl::WriteArgbPng(std::string(path) + suffix + ".png", kWidth, kHeight, pixels.data()));
  }

  static constexpr int kCharacters[2] = {1, 4};
  vq::test::LogCapture log_;
  vq::test::FolderArchives archives_{VQ_DEMO_DATA_DIR};
  vq::test::TestDevice device_{kWidth, kHeight};
  CManageD3D environment_;
  CManageSystem context_;
  CCharacter fighters_[2];
  CDrawNumber numbers_;
  CBattleStatus status_;
  BattleStatusFrame frame_;
  std::unique_ptr<CBattleMenu> menu_;
};

TEST_F(StatusPixels, BothVitalityBarsShowWhereTheyBelong) {
  // Player 0 at full vitality, player 1 at a quarter: its bar runs from 450 to 525.
  fighters_[1].vitality = fighters_[1].maxVitality / 4;
  DrawScreen();
  MaybeWritePng("");

  for (int x : {56, 120, 200, 280, 344}) EXPECT_TRUE(IsVitality(Pixel(x, 48))) << "player 0 at x " << x;
  for (int x : {456, 490, 520}) EXPECT_TRUE(IsVitality(Pixel(x, 48))) << "player 1 at x " << x;
  for (int x : {532, 600, 700, 744}) {
    EXPECT_FALSE(IsVitality(Pixel(x, 48))) << "player 1's lost vitality at x " << x;
    EXPECT_TRUE(IsBackground(Pixel(x, 48))) << std::hex << Pixel(x, 48) << " at x " << std::dec << x;
  }
  // Nothing of the bars above, below or between them.
  for (int y : {30, 64}) EXPECT_FALSE(IsVitality(Pixel(200, y))) << y;
  EXPECT_FALSE(IsVitality(Pixel(400, 48)));

  // A hit takes player 0 to 60 %: its bar now runs from 350 out to 170; the
  // combo's damage (a tenth) shows in red directly outside it, 140 to 170.
  fighters_[0].vitality = fighters_[0].maxVitality * 6 / 10;
  fighters_[0].comboDamage2 = fighters_[0].maxVitality / 10;
  fighters_[0].stepTimers[CCharacter::kTimerRegenerationBlock] = 120;
  DrawScreen();
  MaybeWritePng("-hit");
  EXPECT_TRUE(IsVitality(Pixel(200, 48)));
  EXPECT_TRUE(IsVitality(Pixel(344, 48)));
  const DWORD combo = Pixel(155, 48);
  EXPECT_GT(Red(combo), 150);
  EXPECT_LT(Green(combo), 100);
  EXPECT_TRUE(IsBackground(Pixel(100, 48)));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(StatusPixels, ThePauseMenuDimsTheStatusDisplay) {
  int block[battle_menu::kOptionCount] = {1};
  menu_ = std::make_unique<CBattleMenu>();
  ASSERT_EQ(menu_->Init(&environment_, block, nullptr), S_OK);
  for (int i = 0; i < battle_menu::kFadeSteps; ++i) ASSERT_EQ(menu_->Update(), 0);
  DrawScreen();
  MaybeWritePng("-menu");
  // The bar under the half-black fade: still yellow, about half as bright.
  const DWORD dimmed = Pixel(120, 48);
  EXPECT_GT(Red(dimmed), 80);
  EXPECT_LT(Red(dimmed), 160);
  EXPECT_GT(Red(dimmed), Blue(dimmed) + 40);
  EXPECT_TRUE(log_.Lines().empty());
}

// ---- the demo pictures ----

struct Region {
  int x, y, w, h;
};

class DemoPictures : public StatusPixels {
 protected:
  // Loads a picture through the texture manager; its size and texels.
  bool Load(const char* name, int width, int height) {
    int number = 0;
    if (FAILED(environment_.GetTextureManager()->GetTexture(&number, name)) || number == 0) return false;
    const TextureSlot& slot = environment_.GetTextureManager()->Slot(number);
    EXPECT_EQ(slot.width, static_cast<float>(width)) << name;
    EXPECT_EQ(slot.height, static_cast<float>(height)) << name;
    texels_ = vq::test::ReadTexels(slot.texture, 4);
    width_ = width;
    return texels_.size() == static_cast<std::size_t>(width) * height;
  }
  // The share of a region's texels that are not transparent.
  double Covered(const Region& r) const {
    int opaque = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (texels_[static_cast<std::size_t>(y) * width_ + x] >> 24) ++opaque;
    return static_cast<double>(opaque) / (r.w * r.h);
  }
  void ExpectPainted(const Region& r, const char* what, double least = 0.02) const {
    EXPECT_GE(Covered(r), least) << what << " at " << r.x << ", " << r.y;
  }

  std::vector<DWORD> texels_;
  int width_ = 0;
};

TEST_F(DemoPictures, TheGaugeRowsAndTheFrames) {
  ASSERT_TRUE(Load("obj/tex_sys46.bmt", 256, 256));
  for (int row : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) ExpectPainted({0, 20 * row, 256, 20}, "gauge row", 1.0);
  EXPECT_EQ(Covered({0, 200, 256, 20}), 0.0) << "row 10 is not used";

  ASSERT_TRUE(Load("obj/tex_sys45.bmt", 1024, 256));
  ExpectPainted({0, 0, 800, 120}, "top frame");
  ExpectPainted({0, 120, 800, 80}, "bottom frame");
  EXPECT_LT(Covered({60, 40, 280, 16}), 0.01) << "the vitality bar shows through the frame";
  for (int v = 0; v < 2; ++v) ExpectPainted({80 * v, 230, 80, 14}, "variant label", 0.5);
  for (int m = 0; m < 4; ++m) ExpectPainted({600 + 40 * m, 200, 40, 30}, "round mark", 0.3);
  ExpectPainted({800, 0, 190, 40}, "power-up bar", 0.5);

  ASSERT_TRUE(Load("obj/tex_sys80.bmt", 256, 256));
  for (int n = 0; n < 14; ++n) ExpectPainted({80 * (n / 7), 30 * (n % 7), 80, 30}, "link frame", 0.5);
  ExpectPainted({160, 60, 80, 30}, "delay plate", 0.5);

  ASSERT_TRUE(Load("obj/tex_sys69.bmt", 1024, 1024));
  ExpectPainted({720, 240, 80, 60}, "no-time-limit mark", 0.1);
}

TEST_F(DemoPictures, TheNumberSheet) {
  ASSERT_TRUE(Load("obj/tex_sys05.bmt", 512, 256));
  for (int v = 0; v < 10; ++v) ExpectPainted({50 * (v % 5), 55 * (v / 5), 50, 55}, "large digit", 0.1);
  for (int style = 1; style <= 3; ++style)
    for (int v = 0; v < 10; ++v) ExpectPainted({25 * v, 80 + 30 * style, 25, 29}, "small digit", 0.1);
  // Every label the number drawer reads (kind 33 is drawn by no screen).
  for (int kind = CDrawNumber::kFirstKind; kind <= CDrawNumber::kLastKind; ++kind) {
    int r[4];
    ASSERT_TRUE(CDrawNumber::LabelRegion(kind, r));
    if (kind != 33) ExpectPainted({r[0], r[1], r[2], r[3]}, "label", 0.04);
  }
}

TEST_F(DemoPictures, ThePauseMenuSheet) {
  ASSERT_TRUE(Load("obj/tex_sys21.bmt", 512, 512));
  for (int k = 0; k < 12; ++k) ExpectPainted({0, 30 * k, 256, 30}, "item label");
  for (int v = 0; v < 4; ++v) ExpectPainted({0, 360 + 30 * v, 256, 30}, "recovery choice");
  for (int v = 0; v < 8; ++v) ExpectPainted({256, 30 * v, 256, 30}, "dummy behaviour");
  for (int row = 8; row < 15; ++row) ExpectPainted({256, 30 * row, 256, 30}, "value word");
  for (int d = 1; d <= 3; ++d) ExpectPainted({256 + 25 * d, 450, 25, 30}, "level digit", 0.05);
  EXPECT_LT(Covered({256 + 63, 240, 26, 30}), 0.01) << "room for the level's digit";
}

TEST_F(DemoPictures, AnIconWithNameStripsForEveryCharacterNumber) {
  for (int number = 0; number < kCharacterCount; ++number) {
    SCOPED_TRACE(number);
    char name[32];
    std::snprintf(name, sizeof name, "obj/tex_ic%02d.bmt", number);
    ASSERT_TRUE(Load(name, 256, 128));
    ExpectPainted({0, 20, 256, 44}, "icon", 0.9);
    EXPECT_LT(Covered({0, 0, 256, 18}), 0.01) << "the rows under the vitality bar are clear";
    ExpectPainted({0, 64, 256, 30}, "left name strip");
    ExpectPainted({0, 96, 256, 30}, "right name strip");
  }
}

}  // namespace
