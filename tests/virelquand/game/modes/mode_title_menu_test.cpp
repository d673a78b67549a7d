// The title logo and the title menu of the earlier edition, driven by
// scripted keys: the logo's fixed times; the title screen and its time-out,
// the wheel's paths and wraps, who chose, the options page's rows and
// bounds, the fades' lengths, the sounds, Escape with and without the focus
// and in a network battle, and what is drawn in each phase.
#include "virelquand/game/modes/mode_title_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/virelquand/game/modes/modes_fixture.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/game/app/net_link.h"
#include "virelquand/game/modes/mode_logo.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "tests/support/pixels.h"

using namespace vq3;
using vq3::test::kKeys;

namespace {

// Player 0's default keys from kKeys[0], named by role (up Y, down H, left G, right J, decide Z);
// kDecide1 is player 1's first button, Comma.
constexpr int kUp0 = DIK_Y, kDown0 = DIK_H, kLeft0 = DIK_G, kRight0 = DIK_J, kDecide0 = DIK_Z;
constexpr int kDecide1 = DIK_COMMA;

// ---- the title logo ----

using LogoTest = vq3::test::ModesFixture;

// Each null argument alone makes Init answer E_POINTER, and each is expected to leave its own line
// in the captured log.
TEST_F(LogoTest, RefusesMissingObjects) {
  CModeLogo logo;
  EXPECT_EQ(logo.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(logo.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has("タイトルロゴ：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  EXPECT_TRUE(log_.Has("タイトルロゴ：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n", 1));
}

// The logo ignores input. The first 59 steps, even with buttons held, add no effect; the 60th adds
// effect 1 and enters kPhaseRun. The logo then runs until FrameShift answers 1.
TEST_F(LogoTest, ShowsTheLogoAfterSixtyStepsAndEndsAfterTwoHundredSeventy) {
  CModeLogo logo;
  ASSERT_EQ(logo.Init(&environment_, &system_), S_OK);
  EXPECT_TRUE(effects_.Added().empty()) << "a black screen first, no fade";
  // Holding Z and X through the black steps must not skip ahead to the logo.
  for (int i = 1; i < 60; ++i) ASSERT_EQ(Step(logo, {kDecide0, DIK_X}), S_OK);
  EXPECT_TRUE(effects_.Added().empty());
  ASSERT_EQ(Step(logo, {kDecide0}), S_OK);
  ASSERT_EQ(effects_.Added().size(), 1u);
  EXPECT_EQ(effects_.Last().number, 1) << "the logo on the 60th step";
  EXPECT_EQ(logo.GetPhase(), CModeBase::kPhaseRun);
  // Buttons change nothing: the logo runs its fixed time.
  int steps = 60;
  HRESULT r = S_OK;
  // The cap of 1000 keeps a mode that never ends from hanging the test. The step on which
  // FrameShift answers 1 is still counted, so `steps` ends at 270.
  while (r == S_OK && steps < 1000) {
    // kKeys[steps % 2].b1 alternates Z and Comma, one button of each player, with X held
    // throughout. Presses and releases both happen, and none may shorten the logo.
    r = Step(logo, {kKeys[steps % 2].b1, kKeys[0].b2});
    ++steps;
  }
  EXPECT_EQ(r, 1);
  // 60 black steps, 180 of the logo (the last of which starts the fade-out
  // and counts its first step), then 30 more of the fade-out.
  EXPECT_EQ(steps, 60 + 180 + 30);
  // The fade-out adds none of the recorded effects, so the logo is still the only one.
  EXPECT_EQ(effects_.Added().size(), 1u);
  // Drawing once the logo has finished must still succeed.
  EXPECT_EQ(logo.Draw(), S_OK);
}

// ---- the title menu ----

class TitleMenuTest : public vq3::test::ModesFixture {
 protected:
  // The game type word in info_ is where the menu takes its starting cursor from. Each call builds
  // a fresh mode, so one test can run several starts in turn.
  void Start(int gameType = 0) {
    info_.word[kInfoGameType] = gameType;
    mode_ = std::make_unique<CModeTitleMenu>();
    ASSERT_EQ(mode_->Init(&environment_, &system_, &info_, &settings_), S_OK);
  }
  // Input is scripted per step: only the keys listed here are down for this one FrameShift.
  HRESULT Step(std::initializer_list<int> held = {}) { return ModesFixture::Step(*mode_, held); }
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(), S_OK) << "idle step " << i;
  }
  // The 14 idle steps let every repeat delay run out, so the next held key counts as a new press
  // rather than a repeat.
  void Press(int key) {
    ASSERT_EQ(Step({key}), S_OK);
    Idle(14);
  }
  // Past the fade-in, a button, then every repeat delay run out.
  void OpenMenu() {
    // 30 idle steps cover the 30-step fade-in. The 31st step, with a button down, opens the menu.
    // The 14 steps afterwards let the decide key's repeat delay expire.
    Idle(30);
    ASSERT_EQ(Step({kDecide0}), S_OK);
    ASSERT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseMenu);
    Idle(14);
  }
  // The cursor starts on the options item, and deciding starts kPhaseIntoOptions. After 28 more
  // steps the page is fully in. Sounds() drains the decide sound, so a test hears only its own
  // presses.
  void OpenOptions() {
    Start(kItemOptions);
    OpenMenu();
    ASSERT_EQ(Step({kDecide0}), S_OK);
    ASSERT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseIntoOptions);
    Idle(28);
    ASSERT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseOptions);
    Sounds();
  }
  // TellOutcome fills a fresh ModeOutcome, so each call shows the mode's state at that moment.
  ModeOutcome Outcome() const {
    ModeOutcome outcome;
    mode_->TellOutcome(&outcome);
    return outcome;
  }

  // Replaced by each Start; the old mode is destroyed then.
  std::unique_ptr<CModeTitleMenu> mode_;
};

TEST_F(TitleMenuTest, InitRefusesMissingObjects) {
  CModeTitleMenu mode;
  EXPECT_EQ(mode.Init(nullptr, &system_, &info_, &settings_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, nullptr, &info_, &settings_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, &system_, nullptr, &settings_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, &system_, &info_, nullptr), E_POINTER);
  const char* lines[] = {
      "タイトルメニュー：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n",
      "タイトルメニュー：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n",
      "タイトルメニュー：デバイス依存オブジェクトの初期化：バトル情報に NULL を指定しました。\n",
      "タイトルメニュー：デバイス依存オブジェクトの初期化：コンフィグ情報に NULL を指定しました。\n",
  };
  for (const char* line : lines) EXPECT_TRUE(log_.Has(line, 1)) << line;
}

// The archive built here holds only obj/other.bmt, not the title atlas obj/tex_sys44.bmt that the
// fixture provides. Init is expected to answer E_FAIL and log the failed picture load.
TEST_F(TitleMenuTest, InitFailsWithoutItsPicture) {
  vq::test::TestArchive other{{{"obj/other.bmt", vq3::test::Plain(0xFFFFFFFF)}}};
  CModeTitleMenu mode;
  EXPECT_EQ(mode.Init(&environment_, &system_, &info_, &settings_), E_FAIL);
  EXPECT_TRUE(log_.Has("タイトルメニュー：デバイス依存オブジェクトの初期化：アイテム画像の読み込みに失敗しました。\n", 0));
}

// The cursor starts on the stored game type. The title phase lasts 30 steps, matching the one
// fade-in added: effect 10 with 30 frames and colour 0.
TEST_F(TitleMenuTest, StartsOnTheLastGameTypeBehindAFadeFromBlack) {
  Start(kItemWatch);
  EXPECT_EQ(mode_->GetMenuCursor(), kItemWatch);
  EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseTitle);
  EXPECT_EQ(mode_->GetLength(), 30u);
  ASSERT_EQ(effects_.Added().size(), 1u);
  EXPECT_EQ(effects_.Last().number, 10);
  EXPECT_EQ(effects_.Last().param1, 30);
  EXPECT_EQ(effects_.Last().param2, 0);
}

// This runs for four buttons, spread over both players, each held from the first step. Steps 1 to
// 29 keep the title, and the 30th opens the menu with its frame counter reset to 0. No sound is
// heard across all four runs.
TEST_F(TitleMenuTest, ButtonsOpenTheMenuOnlyAfterTheFadeIn) {
  for (int key : {kKeys[0].b1, kKeys[0].b2, kKeys[1].b3, kKeys[1].b4}) {
    Start();
    for (int i = 0; i < 29; ++i) ASSERT_EQ(Step({key}), S_OK);
    EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseTitle) << "held through the fade-in: " << key;
    ASSERT_EQ(Step({key}), S_OK);
    EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseMenu) << key;
    EXPECT_EQ(mode_->GetFrameCounter(), 0u);
  }
  EXPECT_TRUE(Sounds().empty()) << "opening the menu is silent";
}

// Left idle, the title screen enters kPhaseFadeOut on its 602nd step. It marks the choice as timed
// out, adds fade-out effect 11, and reports the settings unchanged.
TEST_F(TitleMenuTest, TheTitleScreenTimesOutOnItsSixHundredAndSecondStep) {
  Start(kItemVersusHuman);
  int steps = 0;
  while (mode_->GetPhase() != CModeBase::kPhaseFadeOut && steps < 1000) {
    ASSERT_EQ(Step(), S_OK);
    ++steps;
  }
  EXPECT_EQ(steps, 602);
  EXPECT_EQ(mode_->GetChoosingSide(), CModeTitleMenu::kTimedOut);
  EXPECT_EQ(effects_.Last().number, 11);
  const ModeOutcome outcome = Outcome();
  EXPECT_EQ(outcome.choosingSide, kTitleTimedOut);
  EXPECT_EQ(outcome.settingsChanged, 0);
}

// The idle count restarts at each move. Before the move: 14 + 560 = 574 menu steps, still under
// the limit. After it: 14 idle steps inside Press, plus 586 more, make 600, so the next step is
// the 601st and times out.
TEST_F(TitleMenuTest, TheMenuTimesOutSixHundredAndOneStepsAfterTheLastMove) {
  Start();
  OpenMenu();  // 14 steps in the menu
  Idle(560);
  Press(kDown0);  // the wait starts again at the move
  Idle(586);
  EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseMenu);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut) << "the 601st step after the move";
  EXPECT_EQ(mode_->GetChoosingSide(), CModeTitleMenu::kTimedOut);
}

// A start cursor, then keys pressed one at a time with 14 idle steps each, then the cursor
// expected at the end.
struct WheelCase {
  int start;
  std::vector<int> keys;
  int expected;
};

class TitleWheelTable : public TitleMenuTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(TitleWheelTable, MovesAndWraps) {
  const WheelCase& c = GetParam();
  Start(c.start);
  OpenMenu();
  for (int key : c.keys) {
    ASSERT_EQ(Step({key}), S_OK);
    // On the step of a move the slide is -0.875 for up and 0.875 for down, and sound 2 plays.
    // After 14 idle steps the slide is back to 0.
    EXPECT_EQ(mode_->GetSlide(), key == kUp0 || key == DIK_UP ? -0.875f : 0.875f) << "the slide, a step settled";
    EXPECT_EQ(Sounds(), std::vector<int>{2});
    Idle(14);
  }
  EXPECT_EQ(mode_->GetMenuCursor(), c.expected);
  EXPECT_EQ(mode_->GetSlide(), 0.0f);
}

// Traces of a wheel of items 0 to 8 that wraps. 0 up goes to 8, and 8 down goes to 0. 3 down,
// down, up: 4, 5, then 4. 1 up three times: 0, 8, 7. 7 down four times: 8, 0, 1, 2. The arrow keys
// show that player 1's directions also move the wheel.
INSTANTIATE_TEST_SUITE_P(Paths, TitleWheelTable,
                         testing::Values(WheelCase{0, {kUp0}, 8}, WheelCase{8, {kDown0}, 0},
                                         WheelCase{3, {kDown0, kDown0, DIK_UP}, 4},
                                         WheelCase{1, {DIK_UP, DIK_UP, DIK_UP}, 7},
                                         WheelCase{7, {DIK_DOWN, kDown0, kDown0, kDown0}, 2}));

class TitleDecideTable : public TitleMenuTest, public testing::WithParamInterface<int> {};

// Either player's first button decides. It plays sound 1 and starts a fade-out of length 28, with
// effect 11 at 30 frames and colour 0. The outcome records who decided.
TEST_P(TitleDecideTable, TheChoosingSideAndTheFadeOutOfTwentyNineSteps) {
  const int side = GetParam();
  Start(kItemVersusComputer);
  OpenMenu();
  // Drops the fade-in that Start added, so only the fade-out is counted.
  effects_.Clear();
  ASSERT_EQ(Step({side == 0 ? kDecide0 : kDecide1}), S_OK);
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetLength(), 28u);
  ASSERT_EQ(effects_.Added().size(), 1u);
  EXPECT_EQ(effects_.Last().number, 11);
  EXPECT_EQ(effects_.Last().param1, 30);
  EXPECT_EQ(effects_.Last().param2, 0);
  // The step of the choice counts the fade-out's first step; the 29th ends it.
  for (int i = 2; i < 29; ++i) ASSERT_EQ(Step(), S_OK) << i;
  EXPECT_EQ(Step(), 1);
  const ModeOutcome outcome = Outcome();
  EXPECT_EQ(outcome.titleItem, kItemVersusComputer);
  EXPECT_EQ(outcome.choosingSide, side);
  EXPECT_EQ(outcome.settingsChanged, 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, TitleDecideTable, testing::Values(0, 1));

// A row of the options page, the key pressed on it, the settings word it edits, and that word's
// value before and after.
struct OptionCase {
  int row;
  int key;
  int word;       // the settings word the row changes
  int before;
  int after;
  bool sound;     // a change plays sound 2
};

class TitleOptionTable : public TitleMenuTest, public testing::WithParamInterface<OptionCase> {};

// settings_ is set before OpenOptions because the mode works on a copy. Only GetSettings() shows
// the change, and settings_ keeps `before`.
TEST_P(TitleOptionTable, LeftAndRightChangeTheCopyWithinItsBounds) {
  const OptionCase& c = GetParam();
  settings_.word[c.word] = c.before;
  OpenOptions();
  for (int i = 0; i < c.row; ++i) ASSERT_NO_FATAL_FAILURE(Press(kDown0));
  Sounds();
  ASSERT_EQ(mode_->GetOptionsCursor(), c.row);
  ASSERT_EQ(Step({c.key}), S_OK);
  EXPECT_EQ(mode_->GetSettings().word[c.word], c.after);
  EXPECT_EQ(Sounds(), c.sound ? std::vector<int>{2} : std::vector<int>{});
  EXPECT_EQ(settings_.word[c.word], c.before) << "the game's settings wait for the menu's end";
}

// Bounds traced by the table. The frame rate toggles between 30 and 60, and the effect flags move
// between 14 and 15. Sound stops at 2, music moves from 0 up to 1, and level holds at 0 and 3.
// Rounds hold at 1 and 3. Life runs backwards: right lowers it and stops at 0, left raises it.
// Speed stops at 2. A press that changes nothing is silent.
INSTANTIATE_TEST_SUITE_P(
    Rows, TitleOptionTable,
    testing::Values(OptionCase{kRowDisplay, kRight0, kConfigWindowed, 1, 1, false},
                    OptionCase{kRowDepth, kLeft0, kConfigColourDepth, 24, 24, false},
                    OptionCase{kRowFrameRate, kLeft0, kConfigFrameRate, 60, 30, true},
                    OptionCase{kRowFrameRate, kLeft0, kConfigFrameRate, 30, 30, false},
                    OptionCase{kRowFrameRate, kRight0, kConfigFrameRate, 30, 60, true},
                    OptionCase{kRowEffects, kLeft0, kConfigEffectFlags, 15, 14, true},
                    OptionCase{kRowEffects, kRight0, kConfigEffectFlags, 14, 15, true},
                    OptionCase{kRowEffects, kRight0, kConfigEffectFlags, 15, 15, false},
                    OptionCase{kRowFilter, kLeft0, kConfigFilter, 1, 0, true},
                    OptionCase{kRowSound, kRight0, kConfigSound, 2, 2, false},
                    OptionCase{kRowSound, kLeft0, kConfigSound, 2, 1, true},
                    OptionCase{kRowMusic, kLeft0, kConfigMusic, 0, 0, false},
                    OptionCase{kRowMusic, kRight0, kConfigMusic, 0, 1, true},
                    OptionCase{kRowLevel, kRight0, kConfigLevel, 3, 3, false},
                    OptionCase{kRowLevel, kLeft0, kConfigLevel, 0, 0, false},
                    OptionCase{kRowLevel, kRight0, kConfigLevel, 1, 2, true},
                    OptionCase{kRowRounds, kLeft0, kConfigRounds, 1, 1, false},
                    OptionCase{kRowRounds, kRight0, kConfigRounds, 3, 3, false},
                    OptionCase{kRowRounds, kLeft0, kConfigRounds, 2, 1, true},
                    OptionCase{kRowLife, kRight0, kConfigLife, 1, 0, true},
                    OptionCase{kRowLife, kRight0, kConfigLife, 0, 0, false},
                    OptionCase{kRowLife, kLeft0, kConfigLife, 1, 2, true},
                    OptionCase{kRowSpeed, kRight0, kConfigSpeed, 2, 2, false},
                    OptionCase{kRowSpeed, kLeft0, kConfigSpeed, 1, 0, true}));

// On the page, the item count becomes the option rows. Up from row 0 wraps to kRowBack, then
// reaches kRowSpeed. Right raises speed by one. Deciding on kRowBack plays sound 3 and starts the
// slide out, which takes 29 steps. The menu then picks up again on the options item, and the
// outcome reports the edited copy.
TEST_F(TitleMenuTest, TheOptionsPageSlidesInAndOutAndReportsTheEditedCopy) {
  OpenOptions();
  EXPECT_EQ(mode_->GetItemCount(), kOptionRowCount);
  EXPECT_EQ(mode_->IsSettingsOpened(), 1);
  ASSERT_NO_FATAL_FAILURE(Press(kUp0));  // wraps to the last row
  EXPECT_EQ(mode_->GetOptionsCursor(), kRowBack);
  ASSERT_NO_FATAL_FAILURE(Press(kUp0));
  EXPECT_EQ(mode_->GetOptionsCursor(), kRowSpeed);
  ASSERT_EQ(Step({kRight0}), S_OK);
  ASSERT_NO_FATAL_FAILURE(Idle(14));
  ASSERT_NO_FATAL_FAILURE(Press(kDown0));
  Sounds();
  ASSERT_EQ(Step({kDecide0}), S_OK);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseOutOfOptions);
  EXPECT_EQ(mode_->GetItemCount(), kTitleItemCount);
  for (int i = 0; i < 28; ++i) ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseOutOfOptions);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseMenu) << "back in the menu on the 29th step";
  EXPECT_EQ(mode_->GetMenuCursor(), kItemOptions);
  ASSERT_NO_FATAL_FAILURE(Idle(14));
  ASSERT_NO_FATAL_FAILURE(Press(kDown0));
  ASSERT_NO_FATAL_FAILURE(Press(kDown0));
  ASSERT_EQ(Step({kDecide0}), S_OK);
  const ModeOutcome outcome = Outcome();
  EXPECT_EQ(outcome.titleItem, kItemStory);
  EXPECT_EQ(outcome.settingsChanged, 1);
  EXPECT_EQ(outcome.settings.word[kConfigSpeed], settings_.word[kConfigSpeed] + 1);
}

// Unlike the other rows, the filter row reaches the texture manager on the press itself. Left
// (filter 1 to 0) sets HalfSize to 1, and right sets it back to 0.
TEST_F(TitleMenuTest, TheFilterActsOnTheTextureManagerAtOnce) {
  settings_.word[kConfigFilter] = 1;
  OpenOptions();
  for (int i = 0; i < kRowFilter; ++i) ASSERT_NO_FATAL_FAILURE(Press(kDown0));
  CManageTexture* textures = environment_.GetTextureManager();
  textures->SetHalfSize(0);
  ASSERT_EQ(Step({kLeft0}), S_OK);
  EXPECT_EQ(textures->HalfSize(), 1u) << "point sampling";
  ASSERT_NO_FATAL_FAILURE(Idle(14));
  ASSERT_EQ(Step({kRight0}), S_OK);
  EXPECT_EQ(textures->HalfSize(), 0u);
}

// A network battle that exchanges nothing.
class QuietLink : public CNetLink {
 public:
  int Side() const override { return kNetServer; }
  HRESULT ExchangeInput(WORD, DWORD) override { return S_OK; }
  WORD PeerInput() const override { return 0; }
  DWORD PeerRandomIndex(DWORD) const override { return 0; }
  void Close() override {}
};

class NetworkBattle {
 public:
  // Sets the global g_pNetBattle for this object's lifetime and clears it on destruction, so later
  // tests see no battle.
  NetworkBattle() { g_pNetBattle = &link_; }
  ~NetworkBattle() { g_pNetBattle = nullptr; }

 private:
  QuietLink link_;
};

// In a network battle, deciding on options or replays leaves the menu in place without a sound.
// Player 1's button on arcade still fades out, with choosing side 1.
TEST_F(TitleMenuTest, ANetworkBattleRefusesTheOptionsAndTheReplaysSilently) {
  NetworkBattle net;
  for (int item : {kItemOptions, kItemReplays}) {
    Start(item);
    OpenMenu();
    ASSERT_EQ(Step({kDecide0}), S_OK);
    EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseMenu) << item;
    EXPECT_TRUE(Sounds().empty());
  }
  Start(kItemArcade);
  OpenMenu();
  ASSERT_EQ(Step({kDecide1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetChoosingSide(), 1);
}

// Escape, while the game window has the focus, moves the cursor to kItemQuit and fades out. This
// happens both from the title after 40 steps and from the menu, whatever item was chosen.
TEST_F(TitleMenuTest, EscapeQuitsFromTheTitleAndTheMenuWhateverTheCursor) {
  vq3::test::EscapeKey escape;
  Start(kItemArcade);
  Idle(40);
  escape.Hold(true);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetMenuCursor(), kItemQuit);
  // Released before the next Start, so the held key does not carry over.
  escape.Hold(false);

  Start(kItemTraining);
  OpenMenu();
  escape.Hold(true);
  ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(mode_->GetMenuCursor(), kItemQuit);
  EXPECT_EQ(Outcome().titleItem, kItemQuit);
}

// The inner scope destroys the unfocused windows and releases Escape before the focused EscapeKey
// is made. Escape is ignored while another window has the focus, and also ignored during a network
// battle.
TEST_F(TitleMenuTest, EscapeCountsOnlyWithTheFocusAndNeverInANetworkBattle) {
  {
    vq3::test::EscapeKey elsewhere(false);
    Start();
    OpenMenu();
    elsewhere.Hold(true);
    Idle(3);
    EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseMenu) << "Escape for another window";
  }
  vq3::test::EscapeKey escape;
  NetworkBattle net;
  Start();
  OpenMenu();
  escape.Hold(true);
  Idle(3);
  EXPECT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseMenu) << "the other machine would be left alone";
}

TEST_F(TitleMenuTest, DrawsTheTitleTheWheelAndTheOptionsPage) {
  Start();
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  // Pixel (100, 100) lies on the title picture, cut from the atlas region coloured kTitleColour.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(100, 100), vq3::test::kTitleColour & 0xFFFFFF, 3)) << "the title picture";
  OpenMenu();
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  // The current item's label on the wheel, light grey over the title picture.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(400, 460), vq3::test::kLabelColour & 0xFFFFFF, 3));
  EXPECT_TRUE(vq::test::ColourNear(Pixel(100, 100), vq3::test::kTitleColour & 0xFFFFFF, 3));
  // The next item's label at half alpha, 30 below (y 475 to 505, below the
  // highlight bar), and nothing of the wheel under it.
  EXPECT_FALSE(vq::test::ColourNear(Pixel(400, 502), vq3::test::kTitleColour & 0xFFFFFF, 3)) << "the next item";
  // Pixel (400, 502) is covered by the next label and (400, 508) is not, so the label ends between
  // them.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(400, 508), vq3::test::kTitleColour & 0xFFFFFF, 3)) << "below the next item";

  Start(kItemOptions);
  OpenMenu();
  ASSERT_EQ(Step({kDecide0}), S_OK);
  Idle(28);
  ASSERT_EQ(mode_->GetPhase(), CModeTitleMenu::kPhaseOptions);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  // After the slide in, the corner at (20, 560) shows the options background colour.
  EXPECT_TRUE(vq::test::ColourNear(Pixel(20, 560), vq3::test::kOptionsColour & 0xFFFFFF, 3)) << "the options background";
  // Row 2's label (192 x 30 at (300, 168)) at half alpha over the background.
  EXPECT_FALSE(vq::test::ColourNear(Pixel(300, 168), vq3::test::kOptionsColour & 0xFFFFFF, 3));
}

}  // namespace
