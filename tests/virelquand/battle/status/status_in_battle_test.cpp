// The status display and the pause menu inside a battle on the demo data:
// what the display reads of the battle, the battle's own Draw showing both
// life bars where they belong, and a training battle's pause menu showing
// the captions, values and cursor of the demo's menu picture in its places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "common/image/texture_pixels.h"
#include "tests/support/pixels.h"
#include "tests/support/vq3_battle_runner.h"
#include "virelquand/battle/mode/battle_hooks.h"

using namespace vq3;

namespace {

bool IsLife(DWORD c) {
  const int r = vq::test::Channel(c, 16), g = vq::test::Channel(c, 8), b = vq::test::Channel(c, 0);
  return r > 130 && g > 100 && b < 80 && r > b + 80;
}

class StatusInBattle : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runner_.ok()) << runner_.error();
    ASSERT_EQ(runner_.Start({}), S_OK);
    for (int i = 0; i < 2000 && runner_.battle().GetPhase() != CModeBattle::kFight; ++i)
      ASSERT_EQ(runner_.Step(0, 0), S_OK);
    ASSERT_EQ(runner_.battle().GetPhase(), CModeBattle::kFight);
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  void DrawFrame() {
    IDirect3DDevice8* d = runner_.environment().GetDevice();
    ASSERT_EQ(d->BeginScene(), S_OK);
    ASSERT_EQ(runner_.battle().Draw(), S_OK);
    ASSERT_EQ(runner_.battle().DrawFps(60), S_OK);
    ASSERT_EQ(runner_.battle().DrawMenu(), S_OK);
    ASSERT_EQ(d->EndScene(), S_OK);
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(runner_.environment().GetDevice(), x, y); }

  vq3::test::Vq3BattleRunner runner_{800, 600};
};

TEST_F(StatusInBattle, ReadsTheBattlesFightersAndRound) {
  CModeBattle& b = runner_.battle();
  b.GetCharacter(1)->life = b.GetCharacter(1)->maxLife / 2;
  const status_layout::BattleView view = StatusViewOf(b);
  EXPECT_EQ(view.state, CModeBattle::kFight);
  EXPECT_EQ(view.roundsToWin, b.GetRoundsToWin());
  EXPECT_EQ(view.sides[1].life, b.GetCharacter(1)->maxLife / 2);
  EXPECT_EQ(view.sides[0].maxLife, b.GetCharacter(0)->maxLife);
  EXPECT_FLOAT_EQ(view.phase, b.GetPhaseValue());
  EXPECT_EQ(view.winner, b.GetInfo().word[kInfoWinner]);
  EXPECT_EQ(view.playback, 0);
}

TEST_F(StatusInBattle, TheBattlesDrawShowsBothLifeBars) {
  CModeBattle& b = runner_.battle();
  // Side 1 at a quarter: its bar runs from 450 to 525.
  b.GetCharacter(0)->life = b.GetCharacter(0)->maxLife;
  b.GetCharacter(1)->life = b.GetCharacter(1)->maxLife / 4;
  DrawFrame();
  for (int x : {60, 200, 340, 460, 515}) EXPECT_TRUE(IsLife(Pixel(x, 48))) << std::hex << Pixel(x, 48) << " at " << std::dec << x;
  for (int x : {540, 650, 740}) EXPECT_FALSE(IsLife(Pixel(x, 48))) << x;
  // The pause button opens the menu, which the battle draws last.
  ASSERT_EQ(runner_.Step(0x4000, 0), S_OK);
  ASSERT_NE(b.GetMenu(), nullptr);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  const DWORD bright = Pixel(120, 48);
  DrawFrame();
  // The battle goes on under the menu, dimmed to 30 % (the 70 % black).
  const DWORD dimmed = Pixel(120, 48);
  EXPECT_NEAR(vq::test::Channel(dimmed, 16), vq::test::Channel(bright, 16) * 0.3, 12.0) << std::hex << dimmed;
  EXPECT_NEAR(vq::test::Channel(dimmed, 8), vq::test::Channel(bright, 8) * 0.3, 12.0) << std::hex << dimmed;
  EXPECT_GT(vq::test::Channel(dimmed, 16), 20);
}

// ---- the pause menu of a training battle ----

// What a texel or pixel shows of the menu's words: the captions are white,
// the values yellow, on darker bars.
enum Ink { kNoInk, kCaption, kValue };

Ink InkOfTexel(DWORD argb) {
  if ((argb >> 24) < 0x80) return kNoInk;
  const int r = vq::test::Channel(argb, 16), g = vq::test::Channel(argb, 8), b = vq::test::Channel(argb, 0);
  if (r > 200 && g > 200 && b > 200) return kCaption;
  if (r > 200 && g > 160 && b < 160) return kValue;
  return kNoInk;
}

// On the screen the words lie over the battle dimmed to 30 %, at full
// strength on the cursor's row and at half on the others, so even a half
// word is brighter than anything else there.
Ink InkOfPixel(DWORD rgb) {
  const int r = vq::test::Channel(rgb, 16), g = vq::test::Channel(rgb, 8), b = vq::test::Channel(rgb, 0);
  const int low = std::min({r, g, b}), high = std::max({r, g, b});
  if (low >= 110 && high - low < 45) return kCaption;
  if (r >= 110 && g >= 90 && r - b >= 40) return kValue;
  return kNoInk;
}

// One picture the menu draws: its place on the screen (centre and size) and
// the texels it shows (left, top, right, bottom), whether the cursor's.
struct MenuCell {
  std::string what;
  float x, y, width, height;
  float u0, v0, u1, v1;
  bool chosen;
};

class PauseMenuInTraining : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runner_.ok()) << runner_.error();
    // The settings the menu opens with: behaviour 5, guard 2, automatic
    // action 1, juggle level 2, the gauges and bonuses on, off, on, off.
    const int settings[8] = {5, 2, 1, 2, 1, 0, 1, 0};
    for (int w = 1; w <= 8; ++w) runner_.training().word[w] = settings[w - 1];
    test::Vq3BattleSetup setup;
    setup.gameType = kGameTraining;
    setup.kinds[1] = kKindChosen;
    ASSERT_EQ(runner_.Start(setup), S_OK);
    for (int i = 0; i < 200 && runner_.battle().GetPhase() != CModeBattle::kFight; ++i)
      ASSERT_EQ(runner_.Step(0, 0), S_OK);
    ASSERT_EQ(runner_.battle().GetPhase(), CModeBattle::kFight);
    ASSERT_TRUE(LoadSheet());
  }
  void TearDown() override { platform::d3d8::ResetTestSurface(); }

  // The menu's picture as the game's archive reader finds it.
  bool LoadSheet() {
    ExtFileData file;
    vq::BmtHeader header;
    if (!file.Load("obj/tex_sys21.bmt") || !file.HasMagic("BMT_") || !vq::ReadBmtHeader(file.data, file.size, header))
      return false;
    sheetWidth_ = static_cast<int>(header.width);
    sheetHeight_ = static_cast<int>(header.height);
    sheet_.assign(static_cast<std::size_t>(sheetWidth_) * sheetHeight_, 0);
    vq::ConvertBmt(file.data, header, vq::ReadBmtPalette(file.data, header), 32, 0, false,
                   reinterpret_cast<BYTE*>(sheet_.data()), sheetWidth_ * 4);
    return true;
  }
  // The texel at texture coordinates scaled to a 1024 x 512 sheet, as the
  // menu cuts it; an empty texel off the sheet.
  DWORD Texel(float u, float v) const {
    const int x = static_cast<int>(u / 1024.0f * static_cast<float>(sheetWidth_));
    const int y = static_cast<int>(v / 512.0f * static_cast<float>(sheetHeight_));
    if (x < 0 || y < 0 || x >= sheetWidth_ || y >= sheetHeight_) return 0;
    return sheet_[static_cast<std::size_t>(y) * sheetWidth_ + x];
  }

  void DrawFrame() {
    IDirect3DDevice8* d = runner_.environment().GetDevice();
    ASSERT_EQ(d->BeginScene(), S_OK);
    ASSERT_EQ(runner_.battle().Draw(), S_OK);
    ASSERT_EQ(runner_.battle().DrawMenu(), S_OK);
    ASSERT_EQ(d->EndScene(), S_OK);
  }
  DWORD Pixel(int x, int y) { return platform::d3d8::ReadPixel(runner_.environment().GetDevice(), x, y); }

  test::Vq3BattleRunner runner_{800, 600};
  std::vector<DWORD> sheet_;
  int sheetWidth_ = 0, sheetHeight_ = 0;
};

TEST_F(PauseMenuInTraining, ShowsTheCaptionsValuesAndCursorOfItsPicture) {
  CModeBattle& b = runner_.battle();
  ASSERT_EQ(runner_.Step(0x4000, 0), S_OK);
  ASSERT_NE(b.GetMenu(), nullptr);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  // From "back to the battle" down to row 0, then to the juggle row, each
  // press after the menu's repeat delay.
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(runner_.Step(0x0002, 0), S_OK);
    for (int k = 0; k < 20; ++k) ASSERT_EQ(runner_.Step(0, 0), S_OK);
  }
  DrawFrame();

  // Where the menu puts its pictures: row r at (256, 120 + 35r), from row 8
  // at (256, 135 + 35r), cut from the left half at 30 texels a row; each
  // setting's value at x 544 from the right half; the juggle level's digit
  // (level 2) at (492, 225). The cursor is on row 3.
  std::vector<MenuCell> cells;
  for (int r = 0; r < 12; ++r)
    cells.push_back({"row " + std::to_string(r), 256.0f, (r < 8 ? 120.0f : 135.0f) + 35.0f * static_cast<float>(r),
                     256.0f, 30.0f, 1.0f, 30.0f * static_cast<float>(r) + 0.5f, 513.0f,
                     30.0f * static_cast<float>(r) + 30.5f, r == 3});
  struct Value {
    int row;
    float y, top;
  };
  const Value values[] = {{0, 120, 150.5f}, {1, 155, 330.5f}, {2, 190, 390.5f}, {4, 260, 420.5f},
                          {5, 295, 390.5f}, {6, 330, 420.5f}, {7, 365, 390.5f}, {3, 225, 270.5f}};
  for (const Value& v : values)
    cells.push_back({"value of row " + std::to_string(v.row), 544.0f, v.y, 256.0f, 30.0f, 513.0f, v.top, 1025.0f,
                     v.top + 30.0f, v.row == 3});
  cells.push_back({"juggle digit", 492.0f, 225.0f, 25.0f, 30.0f, 901.0f, 306.5f, 961.0f, 331.5f, true});

  // What each pixel should show: the cells in drawing order, a later one
  // over an earlier where its texels are not empty.
  constexpr int kW = 800, kH = 600;
  std::vector<Ink> expected(kW * kH, kNoInk);
  std::vector<int> owner(kW * kH, -1);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const MenuCell& c = cells[i];
    const float left = c.x - c.width / 2.0f, top = c.y - c.height / 2.0f;
    // Pixel centres lie on whole coordinates.
    for (int y = static_cast<int>(std::ceil(top)); y < static_cast<int>(std::ceil(top + c.height)); ++y)
      for (int x = static_cast<int>(std::ceil(left)); x < static_cast<int>(std::ceil(left + c.width)); ++x) {
        const float u = c.u0 + (static_cast<float>(x) - left) / c.width * (c.u1 - c.u0);
        const float v = c.v0 + (static_cast<float>(y) - top) / c.height * (c.v1 - c.v0);
        const DWORD texel = Texel(u, v);
        if ((texel >> 24) == 0) continue;
        expected[y * kW + x] = InkOfTexel(texel);
        owner[y * kW + x] = static_cast<int>(i);
      }
  }
  // Each cell shows its words where its texels have them, at the strength
  // of its row; no words show where no cell has them (a pixel beside a
  // word's edge may go either way).
  std::vector<DWORD> screen(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) screen[y * kW + x] = Pixel(x, y);
  const auto nearInk = [&](int x, int y) {
    for (int j = std::max(y - 1, 0); j <= std::min(y + 1, kH - 1); ++j)
      for (int i = std::max(x - 1, 0); i <= std::min(x + 1, kW - 1); ++i)
        if (expected[j * kW + i] != kNoInk) return true;
    return false;
  };
  std::vector<int> inked(cells.size(), 0), matched(cells.size(), 0), strong(cells.size(), 0);
  int stray = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const DWORD pixel = screen[y * kW + x];
      const Ink seen = InkOfPixel(pixel);
      const Ink wanted = expected[y * kW + x];
      if (wanted == kNoInk) {
        stray += seen != kNoInk && !nearInk(x, y);
        continue;
      }
      const int i = owner[y * kW + x];
      ++inked[i];
      if (seen != wanted) continue;
      ++matched[i];
      strong[i] += std::max({vq::test::Channel(pixel, 16), vq::test::Channel(pixel, 8)}) >= 235;
    }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const MenuCell& c = cells[i];
    EXPECT_GT(inked[i], 40) << c.what << ": no words in its cell of the menu picture";
    EXPECT_GE(matched[i], inked[i] * 9 / 10) << c.what << ": " << matched[i] << " of " << inked[i] << " shown";
    if (c.chosen) {
      EXPECT_GE(strong[i], matched[i] * 9 / 10) << c.what << " is the cursor's, at full strength";
    } else {
      EXPECT_EQ(strong[i], 0) << c.what << " is not the cursor's, at half strength";
    }
  }
  EXPECT_EQ(stray, 0) << "pixels of words where no cell has them";
}

}  // namespace
