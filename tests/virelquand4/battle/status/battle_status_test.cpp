// The status display on a headless device with plain pictures: creation and
// its failures, the per-step planes, and what each draw puts on the screen.
#include "virelquand4/battle/status/battle_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/writers/texture_writers.h"
#include "platform/core/messagebox.h"
#include "tests/support/d3d_test_env.h"
#include "tests/support/drawn_quads.h"
#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/status/draw_number.h"
#include "virelquand4/battle/status/status_layout.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/manage_system.h"

using namespace vq4;

namespace {

using platform::d3d9::Call;

// Builds a picture of w by h texels whose pixel words are all zero. The size is all the status
// tests depend on, through the texture coordinates the display derives from it. The product is
// taken in std::size_t so large sizes are not multiplied in int.
std::vector<std::uint8_t> Sheet(int w, int h) {
  return writers::BuildBmt(w, h, {0xFFFFFFFFu}, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0));
}

// Returns the seven pictures the status display can load, minus any whose name is in leaveOut.
// Names in leaveOut that match none of the seven are ignored, and a name listed twice removes its
// picture once, just as listing it once would.
std::vector<writers::Dat1File> Pictures(const std::vector<std::string>& leaveOut = {}) {
  std::vector<writers::Dat1File> files;
  const std::pair<const char*, std::pair<int, int>> all[] = {
      {"obj/tex_sys05.bmt", {512, 256}}, {"obj/tex_sys45.bmt", {1024, 256}}, {"obj/tex_sys46.bmt", {256, 256}},
      {"obj/tex_sys69.bmt", {64, 64}},   {"obj/tex_sys80.bmt", {256, 256}},  {"obj/tex_ic01.bmt", {256, 128}},
      {"obj/tex_ic04.bmt", {256, 128}},
  };
  for (const auto& [name, size] : all) {
    bool skip = false;
    // skip stays true once any entry matches, so the later comparisons cannot clear it.
    for (const std::string& out : leaveOut) skip = skip || out == name;
    if (!skip) files.push_back({name, Sheet(size.first, size.second)});
  }
  return files;
}

// A fighter whose gauge slots can be made to fail, and that counts their calls.
class GaugeFighter : public CCharacter {
 public:
  HRESULT DrawGauge() override {
    ++gaugeCalls;
    return failGauge ? E_FAIL : S_OK;
  }
  HRESULT DrawGaugeFrame() override {
    ++frameCalls;
    return failFrame ? E_FAIL : S_OK;
  }
  int gaugeCalls = 0, frameCalls = 0;
  bool failGauge = false, failFrame = false;
};

class BattleStatusTest : public testing::Test {
 protected:
  // Message boxes are turned off, so creation failures only reach the log that log_ reads.
  // environment_ must be created before numbers_, whose Create takes it. Phase 4, 3600 steps left
  // and a frame rate of 60 are the quiet state that kQuietDraws counts.
  void SetUp() override {
    platform::SetMessageBoxesEnabled(false);
    ASSERT_NE(device_.device(), nullptr);
    ASSERT_EQ(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    environment_.SetScreenSize(800.0f, 600.0f);
    ASSERT_EQ(numbers_.Create(&environment_), S_OK);
    // Each fighter is linked into frame_ at its own index, so that playerIndex and the frame's
    // slot agree.
    for (int p = 0; p < 2; ++p) {
      frame_.characters[p] = &fighters_[p];
      fighters_[p].playerIndex = p;
    }
    frame_.phase = 4;
    frame_.timeLeft = 3600;
    frame_.frameRate = 60;
  }
  void TearDown() override { platform::d3d9::ResetTestSurface(); }

  // Icons are created before gauges, and the gauges get numbers_ for their digits. The default
  // setup has no network and a time limit.
  void Make(const BattleStatusSetup& setup = {}) {
    ASSERT_EQ(status_.CreateIcons(&environment_, kNumbers), S_OK);
    ASSERT_EQ(status_.CreateGauges(&environment_, setup, &numbers_), S_OK);
  }
  // The draws of one Draw.
  int Draws(HRESULT expected = S_OK) {
    // Recording is cleared before Update and Draw, so the count holds only this call's
    // DrawPrimitive calls. Update runs first so the planes match frame_ when Draw reads them.
    platform::d3d9::StartRecording();
    platform::d3d9::ClearRecordedCalls();
    EXPECT_EQ(status_.Update(frame_), S_OK);
    EXPECT_EQ(status_.Draw(frame_), expected);
    const int n = static_cast<int>(vq::test::RecordedCallsOf(Call::DrawPrimitive).size());
    platform::d3d9::StopRecording();
    return n;
  }
  // A plane's centre and size on the 800 x 600 screen.
  static float CentreX(const CD3DSquare& s) { return ((s.Corner(0).x + s.Corner(1).x) / 2 + 1.0f) * 400.0f; }
  // Clip y grows upward and screen y downward, so the value is flipped. A centre at clip y 0.76
  // gives (1 - 0.76) * 300 = 72.
  static float CentreY(const CD3DSquare& s) { return (1.0f - (s.Corner(0).y + s.Corner(3).y) / 2) * 300.0f; }
  static float Width(const CD3DSquare& s) { return (s.Corner(1).x - s.Corner(0).x) * 400.0f; }

  static constexpr int kNumbers[2] = {1, 4};
  vq::test::LogCapture log_;
  vq::test::TestDevice device_;
  // The archive sits behind a pointer so a test can swap it for one that lacks a picture. The
  // reset comes first, so the old archive is destroyed before the new one is built.
  std::unique_ptr<vq::test::TestArchive> archive_ = std::make_unique<vq::test::TestArchive>(Pictures());
  CManageD3D environment_;
  CDrawNumber numbers_;
  GaugeFighter fighters_[2];
  BattleStatusFrame frame_;
  CBattleStatus status_;
};

// The name strips are mirrored about the screen's middle: 203 and 597 add up to 800. Each side's
// strip is 30 texels tall in the 128-row picture, and player 1's starts 32 rows lower.
TEST_F(BattleStatusTest, IconsShowTheUpperHalfAndTheNameStripOfTheirSide) {
  Make();
  for (int p = 0; p < 2; ++p) {
    const CD3DSquare& icon = *status_.GetPlane(p, CBattleStatus::kIcon);
    const CD3DSquare& name = *status_.GetPlane(p, CBattleStatus::kName);
    EXPECT_NEAR(CentreX(icon), p == 0 ? 64.0f : 736.0f, 1e-3f);
    EXPECT_NEAR(CentreY(icon), 72.0f, 1e-3f);
    EXPECT_NEAR(Width(icon), 128.0f, 1e-3f);
    EXPECT_NEAR(icon.Corner(2).v, 0.5039f, 1e-6f);
    EXPECT_NEAR(CentreX(name), 203.0f + 394.0f * p, 1e-3f);
    EXPECT_NEAR(CentreY(name), 91.0f, 1e-3f);
    EXPECT_NEAR(name.Corner(0).v * 128, 64.5f + 32 * p, 1e-3f);
    EXPECT_NEAR(name.Corner(2).v * 128, 94.5f + 32 * p, 1e-3f);
  }
}

TEST_F(BattleStatusTest, EachMissingPictureFailsWithItsMessage) {
  struct Case {
    const char* missing;
    BattleStatusSetup setup;
    bool icons;  // the failure is the icons'
    const char* message;
  };
  // The network picture is only needed with network set to 1 in the setup, and the no-limit
  // picture only with timeLeft -1. Those cases choose their setups for that reason.
  const Case cases[] = {
      {"obj/tex_ic04.bmt", {}, true,
       "タイトルメニュー：デバイス依存オブジェクトの初期化：キャラクターアイコン画像の読み込みに失敗しました。\n"},
      {"obj/tex_sys45.bmt", {}, false,
       "バトル：デバイス依存オブジェクトの初期化：ゲージ枠のテクスチャ画像の読み込みに失敗しました。\n"},
      {"obj/tex_sys46.bmt", {}, false,
       "バトル：デバイス依存オブジェクトの初期化：ゲージのテクスチャ画像の読み込みに失敗しました。\n"},
      {"obj/tex_sys80.bmt", {{0, 0}, 1, 3600}, false,
       "バトル：デバイス依存オブジェクトの初期化：ネット対戦のテクスチャ画像の読み込みに失敗しました。\n"},
      {"obj/tex_sys69.bmt", {{0, 0}, 0, -1}, false,
       "バトル：デバイス依存オブジェクトの初期化：時間無制限のテクスチャ画像の読み込みに失敗しました。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    archive_.reset();
    archive_ = std::make_unique<vq::test::TestArchive>(Pictures({c.missing}));
    // A new manager with nothing loaded is used, so a picture environment_ already loaded cannot
    // stand in for the missing one.
    CManageD3D fresh;  // nothing loaded yet
    ASSERT_EQ(fresh.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
    // The log is cleared so Has only sees this case's message.
    log_.Clear();
    CBattleStatus status;
    const HRESULT icons = status.CreateIcons(&fresh, kNumbers);
    // When the icons fail, CreateGauges is not attempted at all.
    if (c.icons) {
      EXPECT_EQ(icons, E_FAIL);
    } else {
      EXPECT_EQ(icons, S_OK);
      EXPECT_EQ(status.CreateGauges(&fresh, c.setup, &numbers_), E_FAIL);
    }
    EXPECT_TRUE(log_.Has(c.message, 0));
  }
  // Without a network battle or an endless round those pictures are not needed.
  archive_.reset();
  archive_ = std::make_unique<vq::test::TestArchive>(Pictures({"obj/tex_sys80.bmt", "obj/tex_sys69.bmt"}));
  CManageD3D fresh;
  ASSERT_EQ(fresh.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f), S_OK);
  CBattleStatus status;
  ASSERT_EQ(status.CreateIcons(&fresh, kNumbers), S_OK);
  // Player 0 gets variant 1, player 1 variant 0. Neither optional picture is requested, so their
  // shared planes stay null.
  EXPECT_EQ(status.CreateGauges(&fresh, {{1, 0}, 0, 3600}, &numbers_), S_OK);
  EXPECT_EQ(status.GetShared(CBattleStatus::kNetwork), nullptr);
  EXPECT_EQ(status.GetShared(CBattleStatus::kNoTimeLimit), nullptr);
  // Variant 1's label is the second one; a variant the picture lacks shows the first.
  EXPECT_NEAR(status.GetPlane(0, CBattleStatus::kVariantLabel)->Corner(0).u * 1024, 80.5f, 1e-3f);
  // CreateGauges is called here without CreateIcons. Variants 7 and -2 both fall back to the label
  // at texel 0.
  CBattleStatus odd;
  ASSERT_EQ(odd.CreateGauges(&fresh, {{7, -2}, 0, 3600}, &numbers_), S_OK);
  EXPECT_NEAR(odd.GetPlane(0, CBattleStatus::kVariantLabel)->Corner(0).u * 1024, 0.5f, 1e-3f);
  EXPECT_NEAR(odd.GetPlane(1, CBattleStatus::kVariantLabel)->Corner(0).u * 1024, 0.5f, 1e-3f);
}

// A fixture-wide status_ is updated once, and its planes are then read through the getters.
TEST_F(BattleStatusTest, UpdatePutsEachGaugeWhereItsValueSays) {
  Make();
  fighters_[1].vitality = 2500;
  fighters_[0].spirit = 4000;
  fighters_[0].stepTimers[CCharacter::kTimerSpiritLoss] = 60;
  fighters_[0].finish = 1;  // player 1's power shows in colour
  fighters_[1].finish = 1;
  fighters_[1].powerUpMode = 1;
  fighters_[1].powerUpTimer = 450;
  frame_.pulsePhase = 0.25f;
  frame_.pulseValue = 0.5f;
  ASSERT_EQ(status_.Update(frame_), S_OK);

  for (int p = 0; p < 2; ++p) {
    const CCharacter& c = fighters_[p];
    // Both bars are checked against the layout helper, not against literal numbers. Player 0 stays
    // at its starting vitality and player 1 is at 2500.
    const status_layout::Quad want = status_layout::VitalityBar(p, c.vitality, c.maxVitality);
    const CD3DSquare& bar = *status_.GetPlane(p, CBattleStatus::kVitality);
    EXPECT_NEAR(CentreX(bar), want.x, 1e-3f);
    EXPECT_NEAR(Width(bar), want.width, 1e-3f);
    EXPECT_NEAR(CentreY(bar), 48.0f, 1e-3f);
  }
  const CD3DSquare& power0 = *status_.GetPlane(0, CBattleStatus::kPower);
  EXPECT_TRUE(power0.GetVisible());
  // (0.5 - 128) / 256 is about -0.498, so player 0's power gauge starts left of the picture's
  // edge.
  EXPECT_NEAR(power0.Corner(0).u, (0.5f - 128.0f) / 256, 1e-6f);
  EXPECT_EQ(power0.GetDiffuse()[0], 0.5f) << "the opponent is in power-up mode";
  EXPECT_EQ(status_.GetPlane(1, CBattleStatus::kPower)->GetDiffuse()[0], 1.0f);
  // 20 * 6 + 0.5 puts player 1's power gauge at the top of the seventh 20-texel row, index 6.
  EXPECT_NEAR(status_.GetPlane(1, CBattleStatus::kPower)->Corner(0).v * 256, 20.0f * 6 + 0.5f, 1e-3f);
  const CD3DSquare& loss = *status_.GetPlane(0, CBattleStatus::kSpiritLoss);
  EXPECT_TRUE(loss.GetVisible());
  EXPECT_NEAR(Width(loss), -150.0f, 1e-3f);
  EXPECT_FALSE(status_.GetPlane(0, CBattleStatus::kComboDamage)->GetVisible());
  EXPECT_FALSE(status_.GetPlane(1, CBattleStatus::kSpirit)->GetVisible());
  EXPECT_FALSE(status_.GetPlane(0, CBattleStatus::kPowerUpA)->GetVisible());
  const CD3DSquare& a = *status_.GetPlane(1, CBattleStatus::kPowerUpA);
  const CD3DSquare& b = *status_.GetPlane(1, CBattleStatus::kPowerUpB);
  const CD3DSquare& c = *status_.GetPlane(1, CBattleStatus::kPowerUpC);
  EXPECT_TRUE(a.GetVisible() && b.GetVisible() && c.GetVisible());
  EXPECT_NEAR(CentreX(a), 597.5f, 1e-3f);
  EXPECT_EQ(b.GetDiffuse()[0], 1.0f);
  EXPECT_EQ(b.GetDiffuse()[1], 0.0f);
  EXPECT_EQ(b.GetDiffuse()[3], 0.5f);
  EXPECT_EQ(c.GetDiffuse()[3], 0.5f);

  // Back to ordinary: the planes of passing displays hide again.
  fighters_[0].stepTimers[CCharacter::kTimerSpiritLoss] = 0;
  fighters_[1].powerUpMode = 0;
  ASSERT_EQ(status_.Update(frame_), S_OK);
  EXPECT_FALSE(loss.GetVisible());
  EXPECT_FALSE(a.GetVisible() || b.GetVisible() || c.GetVisible());
}

// A fresh pair of fighters in the fight: icons and names 4, backgrounds 5,
// vitality bars 2, power gauges 2 (half full), frames and labels 4, one empty
// mark a side 2, the spirit percentages 2 (a single 0 each), the timer 2
// digits and the frame rate 2.
constexpr int kQuietDraws = 4 + 5 + 2 + 2 + 4 + 2 + 2 + 2 + 2;

TEST_F(BattleStatusTest, WhatEachStateAddsToTheScreen) {
  // The setup asks for both optional pictures: network 1 and timeLeft -1. frame_ still carries
  // 3600 steps, so the digits are drawn.
  Make({{0, 0}, 1, -1});
  EXPECT_EQ(Draws(), kQuietDraws + 0) << "time left 3600 while the picture exists still shows digits";
  // Each fighter's gauge and frame slots are called once per Draw.
  EXPECT_EQ(fighters_[0].gaugeCalls, 1);
  EXPECT_EQ(fighters_[1].frameCalls, 1);

  struct Case {
    const char* what;
    void (*change)(BattleStatusFrame&, GaugeFighter*);
    int added;
  };
  const Case cases[] = {
      {"a round won: a filled mark", [](BattleStatusFrame&, GaugeFighter* f) { f[0].stats.roundsWon = 1; }, 1},
      {"wins needed 3: a second empty mark a side", [](BattleStatusFrame& fr, GaugeFighter*) { fr.winsNeeded = 3; }, 2},
      {"wins needed 90: only three slots", [](BattleStatusFrame& fr, GaugeFighter*) { fr.winsNeeded = 90; }, 2},
      {"no time limit: the picture for the digits", [](BattleStatusFrame& fr, GaugeFighter*) { fr.timeLeft = -1; }, -1},
      {"a combo of 3 taken by player 0 (1234 damage)",
       [](BattleStatusFrame&, GaugeFighter* f) {
         f[0].comboCount = 3;
         f[0].comboDamage = 1234;
         f[0].stepTimers[CCharacter::kTimerRegenerationBlock] = 60;
       },
       1 + 1 + 4 + 1 + 3 + 1 + 1 + 1},
      {"a combo count of 1 shows nothing",
       [](BattleStatusFrame&, GaugeFighter* f) {
         f[0].comboCount = 1;
         f[0].actionFlags = 0x10;
       },
       0},
      {"a counter hit: its label and level",
       [](BattleStatusFrame&, GaugeFighter* f) { f[1].stepTimers[CCharacter::kTimerCounterHit] = 100; }, 2},
      {"three power spends at once",
       [](BattleStatusFrame&, GaugeFighter* f) {
         for (int t : {0, 3, 5}) f[1].stepTimers[CCharacter::kTimerPowerSpend1 + t] = 30;
       },
       3},
      {"power-up mode: three planes", [](BattleStatusFrame&, GaugeFighter* f) { f[0].powerUpMode = 1; }, 3},
      {"the intro: the stage number",
       [](BattleStatusFrame& fr, GaugeFighter*) {
         fr.phase = 1;
         fr.courseStage = 11;
       },
       1 + 2},
      {"the intro of training shows no stage", [](BattleStatusFrame& fr, GaugeFighter*) {
         fr.phase = 1;
         fr.training = 1;
       },
       0},
      {"the network marker", [](BattleStatusFrame& fr, GaugeFighter*) {
         fr.netActive = 1;
         fr.linkState = 2;
         fr.inputDelay = 3;
       },
       3},
      {"a network marker without a link state", [](BattleStatusFrame& fr, GaugeFighter*) {
         fr.netActive = 1;
         fr.linkState = 0;
       },
       0},
      {"the result panel: 75% left, 12 hits, 3456 damage",
       [](BattleStatusFrame& fr, GaugeFighter*) {
         fr.phase = 6;
         fr.winner = 1;
         fr.winnerLastVitality = 7500;
         fr.loserComboCount = 12;
         fr.loserComboDamage = 3456;
       },
       4 + 2 + 2 + 4},
      {"no result panel once both are down",
       [](BattleStatusFrame& fr, GaugeFighter* f) {
         fr.phase = 6;
         f[0].vitality = 0;
         f[1].vitality = -10;
       },
       0},
      {"no result panel for a winner that is no side", [](BattleStatusFrame& fr, GaugeFighter*) {
         fr.phase = 6;
         fr.winner = -1;
       },
       0},
  };
  // Each case changes a copy of frame_ and the real fighters. The copy is swapped in only for
  // Draws, so frame_ comes back unchanged. The fighters are reset by hand afterwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleStatusFrame frame = frame_;
    GaugeFighter* f = fighters_;
    c.change(frame, f);
    std::swap(frame, frame_);
    const int draws = Draws();
    std::swap(frame, frame_);
    EXPECT_EQ(draws, kQuietDraws + c.added);
    // Put the fighters back as they were.
    for (GaugeFighter& g : fighters_) {
      g.stats.roundsWon = 0;
      g.comboCount = 0;
      g.comboDamage = 0;
      g.actionFlags = 0;
      g.powerUpMode = 0;
      g.vitality = g.maxVitality;
      for (int& t : g.stepTimers) t = 0;
    }
  }
}

// Where the numbers of each state land: the combo a player takes shows in the
// other player's column, the counter label on its own side, the frame rate
// under the timer.
TEST_F(BattleStatusTest, NumbersStandWhereTheirRowsSay) {
  // Each case draws the status once and then draws the expected numbers directly with numbers_. It
  // passes if the reference quads are among the status's quads, so other draws in the same frame
  // do not matter.
  Make();
  struct Case {
    const char* what;
    void (*change)(BattleStatusFrame&, GaugeFighter*);
    void (*reference)(CDrawNumber&);
  };
  const Case cases[] = {
      {"player 0's combo, in the right-hand column",
       [](BattleStatusFrame&, GaugeFighter* f) {
         f[0].comboCount = 3;
         f[0].comboDamage = 1234;
         f[0].stepTimers[CCharacter::kTimerRegenerationBlock] = 60;
       },
       [](CDrawNumber& n) {
         // The taker is player 0, so the hits stand at x 730 and the damage at 690, 40 pixels to
         // its left. Player 1's combo uses 110 and 70.
         const float hits[2] = {730, 200}, damage[2] = {690, 240};
         n.DrawChar(10, hits, 1.0f, 1.0f, 1);
         n.DrawNumber(1234, 5, 1, damage, 1.0f, 1.0f, 1);
       }},
      {"player 1's combo, in the left-hand column",
       [](BattleStatusFrame&, GaugeFighter* f) {
         f[1].comboCount = 4;
         f[1].comboDamage = 321;
         f[1].stepTimers[CCharacter::kTimerRegenerationBlock] = 60;
       },
       [](CDrawNumber& n) {
         const float hits[2] = {110, 200}, damage[2] = {70, 240};
         n.DrawChar(10, hits, 1.0f, 1.0f, 1);
         n.DrawNumber(321, 5, 1, damage, 1.0f, 1.0f, 1);
       }},
      {"player 1's counter hit, on its own side",
       [](BattleStatusFrame&, GaugeFighter* f) {
         f[1].stepTimers[CCharacter::kTimerCounterHit] = 100;
         f[1].counterLevel = 2;
       },
       [](CDrawNumber& n) {
         // The pop scale for a counter timer of 100 is applied to the label. The level digit uses
         // 0.7 of that same scale, 55 pixels right of the label at x 65.
         const float pop = status_layout::PopScale(100, 0.9f);
         const float label[2] = {65, 320}, level[2] = {120, 320};
         n.DrawChar(12, label, 1.0f, pop, 1);
         n.DrawNumber(2, 1, 1, level, 1.0f, 0.7f * pop, 1);
       }},
      {"player 0's counter hit",
       [](BattleStatusFrame&, GaugeFighter* f) { f[0].stepTimers[CCharacter::kTimerCounterHit] = 100; },
       [](CDrawNumber& n) {
         const float label[2] = {725, 320};
         n.DrawChar(12, label, 1.0f, status_layout::PopScale(100, 0.9f), 1);
       }},
      {"the frame rate", [](BattleStatusFrame& fr, GaugeFighter*) { fr.frameRate = 57; },
       [](CDrawNumber& n) {
         // The frame rate is drawn as two digits at scale 0.45, at (390, 68) under the timer.
         const float at[2] = {390, 68};
         n.DrawNumber(57, 2, 1, at, 1.0f, 0.45f, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleStatusFrame frame = frame_;
    c.change(frame, fighters_);
    const auto drawn = vq::test::DrawnBy([&] {
      EXPECT_EQ(status_.Update(frame), S_OK);
      EXPECT_EQ(status_.Draw(frame), S_OK);
    });
    const auto expected = vq::test::DrawnBy([&] { c.reference(numbers_); });
    EXPECT_TRUE(vq::test::HasQuads(drawn, expected));
    // The fighters are reset here because each case changes them directly, while frame changes go
    // to a per-case copy.
    for (GaugeFighter& g : fighters_) {
      g.comboCount = 0;
      g.comboDamage = 0;
      g.counterLevel = 0;
      for (int& t : g.stepTimers) t = 0;
    }
  }
}

TEST_F(BattleStatusTest, AFailingGaugeSlotEndsTheDraw) {
  Make();
  fighters_[1].failGauge = true;
  // Icons, names and the gauge planes were drawn; the frames and numbers not.
  EXPECT_EQ(Draws(E_FAIL), 4 + 5 + 2 + 2);
  fighters_[1].failGauge = false;
  fighters_[0].failFrame = true;
  // 25 - 6 = 19 draws before the failing frame slot ends the Draw.
  EXPECT_EQ(Draws(E_FAIL), kQuietDraws - 2 - 2 - 2);
  EXPECT_EQ(fighters_[0].frameCalls, 1);
  EXPECT_EQ(fighters_[1].frameCalls, 0) << "the second frame slot is not called after the first failed";
}

// Draw runs here without Update. The cull mode must be set exactly twice: to none for the display,
// then back to counter-clockwise.
TEST_F(BattleStatusTest, DrawsWithoutCullingAndRestoresIt) {
  Make();
  platform::d3d9::StartRecording();
  platform::d3d9::ClearRecordedCalls();
  ASSERT_EQ(status_.Draw(frame_), S_OK);
  std::vector<DWORD> cull;
  for (const auto& call : vq::test::RecordedCallsOf(Call::SetRenderState))
    if (call.a == D3DRS_CULLMODE) cull.push_back(call.b);
  ASSERT_EQ(cull.size(), 2u);
  EXPECT_EQ(cull[0], static_cast<DWORD>(D3DCULL_NONE));
  EXPECT_EQ(cull[1], static_cast<DWORD>(D3DCULL_CCW));
}

TEST(BattleStatusFrame, SetupAndFrameFromTheSystemManager) {
  CManageSystem system;
  system.battleResult.winner = 1;
  // Stat i is set to 100 + i, so the expected values reveal the indices read: 3 for the winner's
  // last vitality, 5 and 7 for the loser's combo.
  for (int i = 0; i < CManageSystem::kBattleStats; ++i) system.battleStats[i] = 100 + i;
  system.courseStage = 4;
  BattleStatusFrame frame;
  // The preset 9 shows that FillFromSystem writes netActive even when there is no network manager.
  frame.netActive = 9;
  FillFromSystem(&system, &frame);
  EXPECT_EQ(frame.winner, 1);
  EXPECT_EQ(frame.winnerLastVitality, 103);
  EXPECT_EQ(frame.loserComboCount, 105);
  EXPECT_EQ(frame.loserComboDamage, 107);
  EXPECT_EQ(frame.courseStage, 4);
  EXPECT_EQ(frame.netActive, 0) << "no network manager";
  system.sides[1].variant = 1;
  // The -1 passed in comes back as the setup's timeLeft. Without a network manager, network stays
  // 0.
  BattleStatusSetup setup = SetupFromSystem(&system, -1);
  EXPECT_EQ(setup.variants[0], 0);
  EXPECT_EQ(setup.variants[1], 1);
  EXPECT_EQ(setup.network, 0);
  EXPECT_EQ(setup.timeLeft, -1);

  system.net = new CManageNet;
  system.net->battleActive = 1;
  system.net->linkState = 2;
  // The first agreed settings word is what FillFromSystem reports as the input delay.
  system.net->agreedSettings.word[0] = 3;
  FillFromSystem(&system, &frame);
  EXPECT_EQ(frame.netActive, 1);
  EXPECT_EQ(frame.linkState, 2);
  EXPECT_EQ(frame.inputDelay, 3);
  EXPECT_EQ(SetupFromSystem(&system, 3600).network, 1);
  delete system.net;
  // The pointer is cleared after the delete so system is not left holding freed memory.
  system.net = nullptr;
}

}  // namespace
