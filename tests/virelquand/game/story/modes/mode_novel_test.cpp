// The story mode stepped frame by frame on given inputs: text glyph by glyph
// and its waits ended by the player, the hidden window, the backlog, the
// automatic mode, the script running without the player, the end of the
// story and a battle request with the story record they write, and what
// Init refuses.
#include "virelquand/game/story/modes/mode_novel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/files.h"
#include "tests/support/pixels.h"
#include "tests/support/texels.h"
#include "tests/virelquand/game/story/modes/story_fixture.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/game/story/modes/novel_menu.h"
#include "virelquand/game/story/modes/novel_sounds.h"
#include "common/sound/sound_bank.h"

using namespace vq3;
using story_test::Pressed;

namespace {

class NovelModeTest : public story_test::StoryModeTest {};

TEST_F(NovelModeTest, InitStartsRunningAtTheLabel) {
  ASSERT_EQ(Start(0, 0), S_OK);
  EXPECT_EQ(mode_->Script().Scenario(), 1) << "scenario 0 is taken as 1";
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(mode_->GetLength(), 50u);
  EXPECT_EQ(mode_->Script().Position(), 0u);
  EXPECT_EQ(mode_->MenuVariables().textSpeed, 7.0f);
  EXPECT_EQ(mode_->MenuVariables().seVolume, 70);
  EXPECT_EQ(env_.GetScreenWidth(), 800.0f);
  EXPECT_STREQ(mode_->Script().Title(), "\x91\xE6\x88\xEA\x98\x62");
  ASSERT_EQ(Start(1, 1), S_OK);
  EXPECT_EQ(mode_->Script().Position(), mode_->Script().Events().labels[1].position);
  EXPECT_STREQ(mode_->Script().LabelText(), "second");
}

TEST_F(NovelModeTest, InitRefusesWhatItCannotRun) {
  mode_ = std::make_unique<CModeNovel>();
  EXPECT_EQ(mode_->Init(nullptr, &system_, 1, 0), E_POINTER);
  EXPECT_TRUE(log_.Has("ノベル：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n", 1));
  mode_ = std::make_unique<CModeNovel>();
  EXPECT_EQ(mode_->Init(&env_, nullptr, 1, 0), E_POINTER);
  EXPECT_TRUE(log_.Has("ノベル：クラス生成：システム管理クラスに NULL を指定しました。\n", 1));
  EXPECT_EQ(Start(9, 0), E_FAIL) << "no such scenario file";
  EXPECT_TRUE(log_.Has("イベントデータの読み込みに失敗しました。\n", 1));
  EXPECT_EQ(Start(200, 0), E_FAIL) << "no such scenario number";
  // A label the scenario does not have starts at its first word.
  ASSERT_EQ(Start(1, 9), S_OK);
  EXPECT_EQ(mode_->Script().Position(), 0u);
}

// Traces the first line: one Frame lays one glyph and sets the wait counter, the next Frame only
// spends that wait, and RunToWait then reaches the line wait in fewer than 20 frames.
TEST_F(NovelModeTest, GlyphsComeOneByOneAndTheLineWaitEndsOnButtonOne) {
  ASSERT_EQ(Start(), S_OK);
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(mode_->Script().Position(), 1u) << "one glyph, then its wait of 12 tenths";
  EXPECT_EQ(mode_->Text().WaitCounter(), 12u);
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(mode_->Script().Position(), 1u) << "the wait takes a frame";
  EXPECT_LT(RunToWait(), 20);
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelLineWait);
  const float y = mode_->Text().Pen().y;
  // The icon stands after the last glyph and cycles its frames.
  EXPECT_EQ(mode_->Text().IconX(), 60.0f + 3 * 28.0f + 7.0f);
  // The icon's x, expected at 151, is three 28-pixel glyphs from x 60 (ending at 144) plus 7; the
  // five idle frames here show the line wait stays until the player acts.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelLineWait) << "waits for the player";
  // The icon frame advances every two run frames through eight frames, each 32 texels wide on a
  // 256-texel sheet and sampled half a texel in, so k = 3 gives 96.5 / 256.
  const unsigned k = (mode_->RunFrames() / 2) % 8;
  EXPECT_FLOAT_EQ(mode_->Text().IconRect()[0], (32.0f * k + 0.5f) / 256.0f);
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelNoWait);
  // Button 1 ends the line wait and feeds a line: the pen drops one 42-pixel line and returns to
  // the left margin at x 60.
  EXPECT_EQ(mode_->Text().Pen().y, y + 42.0f);
  EXPECT_EQ(mode_->Text().Pen().x, 60.0f);
  // The glyphs are on the text texture, from the box's top left.
  const std::vector<DWORD> texels = vq::test::ReadTexels(mode_->TextTexture().GetTexture(), 2);
  // The text texture is read with a row stride of 1024 texels; any nonzero texel counts as ink,
  // and all of it must lie in the first line's box, x 60 to 144 (three 28-pixel glyphs) and y 80
  // to 108.
  bool inside = false, elsewhere = false;
  for (int yy = 0; yy < 200; ++yy)
    for (int x = 0; x < 300; ++x) {
      if (texels[static_cast<std::size_t>(yy) * 1024 + x] == 0) continue;
      if (x >= 60 && x < 144 && yy >= 80 && yy < 108)
        inside = true;
      else
        elsewhere = true;
    }
  EXPECT_TRUE(inside);
  EXPECT_FALSE(elsewhere);
}

// Space held ends the first line wait; at the page wait a left click resets the pen to the box top
// at y 80 and sets the wait counter to 150.
TEST_F(NovelModeTest, PageWaitsEndOnAClickOrTheSpaceBarAndTheNextPageStartsClear) {
  ASSERT_EQ(Start(), S_OK);
  RunToWait();
  NovelInputs space = Pressed({});
  space.spaceHeld = true;
  ASSERT_EQ(Frame(space), S_OK);
  RunToWait();
  ASSERT_EQ(mode_->Text().WaitKind(), kNovelPageWait);
  NovelInputs click = Pressed({});
  click.leftPress = true;
  ASSERT_EQ(Frame(click), S_OK);
  EXPECT_EQ(mode_->Text().Pen().y, 80.0f);
  EXPECT_EQ(mode_->Text().WaitCounter(), 150u);
  // The text fades out over its 15 frames before the next page begins on a clear texture.
  for (int i = 0; i < 15; ++i) ASSERT_EQ(Frame(), S_OK);
  // After the fade the position stands on label 1's word; one more frame brings the text alpha
  // back to 1 and starts that label.
  EXPECT_EQ(mode_->Script().Position(), static_cast<std::uint32_t>(mode_->Script().Events().labels[1].position));
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(mode_->Text().TextAlpha().current, 1.0f);
  EXPECT_STREQ(mode_->Script().LabelText(), "second");
  // The old page's second line began at y 122 (80 + 42); that band must now hold no ink on the
  // text texture.
  const std::vector<DWORD> texels = vq::test::ReadTexels(mode_->TextTexture().GetTexture(), 2);
  for (int yy = 122; yy < 160; ++yy)
    for (int x = 60; x < 200; ++x) ASSERT_EQ(texels[static_cast<std::size_t>(yy) * 1024 + x], 0u) << x << "," << yy;
}

// Button 2 at a wait hides the window with sound 1; while hidden, button 1 only brings it back
// with sound 3 and the line wait stays, but a left click both shows the window and ends the wait.
TEST_F(NovelModeTest, AHiddenWindowComesBackAndOnlyAClickAlsoEndsTheWait) {
  ASSERT_EQ(Start(), S_OK);
  RunToWait();
  ASSERT_EQ(Frame(Pressed({kNovelButton2})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().windowHidden, 1);
  EXPECT_EQ(sounds_.calls.back(), "PlaySe(1)");
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().windowHidden, 0);
  EXPECT_EQ(sounds_.calls.back(), "PlaySe(3)");
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelLineWait) << "button 1 was taken to show the window";
  // Hidden by setting the variable directly, so no sound is played for this hide.
  mode_->MenuVariables().windowHidden = 1;
  NovelInputs click = Pressed({});
  click.leftPress = true;
  ASSERT_EQ(Frame(click), S_OK);
  EXPECT_EQ(mode_->MenuVariables().windowHidden, 0);
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelNoWait) << "the click also ends the wait";
}

// Whether the backlog texture holds any texel of a glyph.
bool BacklogDrawn(const CModeNovel& mode) {
  // Reads the whole backlog texture and treats any nonzero texel as drawn.
  const std::vector<DWORD> texels = vq::test::ReadTexels(mode.BacklogTexture().GetTexture(), 2);
  return std::any_of(texels.begin(), texels.end(), [](DWORD t) { return t != 0; });
}

// Follows the backlog from the first page, where it opens empty, through the second page's wait,
// where it shows the first page, to a restored first line, where it is empty again.
TEST_F(NovelModeTest, TheBacklogOpensOnThePageBeforeTheOneOnTheScreenAndEmptyOnTheFirstPage) {
  ASSERT_EQ(Start(), S_OK);
  RunToWait();
  const std::uint32_t firstWait = mode_->Script().Position();
  // On the first page: up opens an empty backlog, ends auto mode and confirms.
  mode_->MenuVariables().autoMode = 1;
  ASSERT_EQ(Frame(Pressed({kNovelUp})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().backlogPage, 1);
  EXPECT_EQ(mode_->MenuVariables().autoMode, 0);
  // Exactly one sound for opening the backlog; clearing auto mode adds none.
  EXPECT_EQ(sounds_.calls, std::vector<std::string>{"PlaySe(1)"});
  EXPECT_FALSE(BacklogDrawn(*mode_)) << "no page before the first";
  ASSERT_EQ(Frame(Pressed({kNovelUp})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().backlogPage, 1) << "no older page";
  // The second up changed nothing and so played nothing.
  EXPECT_EQ(sounds_.calls.size(), 1u);
  ASSERT_EQ(Frame(Pressed({kNovelButton2})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().backlogPage, 0);
  EXPECT_EQ(sounds_.calls.back(), "PlaySe(3)");
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelLineWait) << "the wait is still the player's";

  // Button 1 ends the first line wait and then the first page wait, leaving the mode at the second
  // page's wait.
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  RunToWait();
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);  // the first page wait
  RunToWait();                                       // the second page waits
  ASSERT_EQ(mode_->Text().WaitKind(), kNovelPageWait);
  NovelInputs wheel = Pressed({});
  // A positive wheel value opens the backlog as up does.
  wheel.wheel = 120;
  ASSERT_EQ(Frame(wheel), S_OK);
  EXPECT_EQ(mode_->MenuVariables().backlogPage, 1);
  EXPECT_EQ(sounds_.calls.back(), "PlaySe(1)");
  EXPECT_TRUE(BacklogDrawn(*mode_)) << "the first page";
  const std::uint32_t position = mode_->Script().Position();
  ASSERT_EQ(Frame(Pressed({kNovelUp})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().backlogPage, 1) << "no older page";
  // Five frames pass with the backlog open and the script must not move.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(mode_->Script().Position(), position) << "the story waits while the backlog is open";
  EXPECT_EQ(mode_->Text().BacklogPen().y, 80.0f + 42.0f) << "the first page's two lines";
  ASSERT_EQ(Frame(Pressed({kNovelButton2})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().backlogPage, 0);
  EXPECT_EQ(sounds_.calls.back(), "PlaySe(3)");

  // Back at the first line by a saved position: the backlog is empty again,
  // not the page shown before.
  NovelSaveRecord first{};
  // Kind 2 with scenario 1 and the first wait's position, the same fields the record handed to the
  // menu holds when it opens at a wait.
  first.kind = 2;
  first.scenario = 1;
  first.position = static_cast<std::int32_t>(firstWait);
  ASSERT_EQ(mode_->RestoreSavedPosition(&first), S_OK);
  // One frame lets the restore run up to the saved word before the backlog is opened.
  ASSERT_EQ(Frame(), S_OK);
  ASSERT_EQ(mode_->Script().Position(), firstWait);
  ASSERT_EQ(Frame(Pressed({kNovelUp})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().backlogPage, 1);
  EXPECT_FALSE(BacklogDrawn(*mode_)) << "an older opening's page";
  // The backlog pen still at y 80 shows that no line was laid on the backlog.
  EXPECT_EQ(mode_->Text().BacklogPen().y, 80.0f);
}

// For each mix of inputs in one frame, menu, backlog and hide each act on their own; each one that
// acts plays sound 1 once, and none of them ends the page wait.
TEST_F(NovelModeTest, MenuBacklogAndHideAreEachCheckedInTheirOrderInOneFrame) {
  struct Case {
    const char* name;
    std::initializer_list<int> keys;
    bool rightPress;
    int wheel;
    bool menu;
    int backlogPage;
    int hidden;
  };
  const Case cases[] = {
      {"menu alone", {kNovelMenuButton}, false, 0, true, 0, 0},
      {"backlog alone", {kNovelUp}, false, 0, false, 1, 0},
      {"hide alone", {kNovelButton2}, false, 0, false, 0, 1},
      {"all three", {kNovelMenuButton, kNovelUp, kNovelButton2}, false, 0, true, 1, 1},
      {"menu and backlog", {kNovelMenuButton, kNovelUp}, false, 0, true, 1, 0},
      {"menu and hide", {kNovelMenuButton, kNovelButton2}, false, 0, true, 0, 1},
      {"backlog and hide", {kNovelUp, kNovelButton2}, false, 0, false, 1, 1},
      {"right press and the wheel toward the player", {}, true, -120, true, 0, 1},
  };
  // The last case gives a right press and a wheel of -120 together, which open the menu and hide
  // the window but leave the backlog shut.
  for (const Case& c : cases) {
    // At the second page's wait: the first page lies before it.
    ASSERT_EQ(Start(), S_OK);
    RunToWait();
    ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
    RunToWait();
    ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
    RunToWait();
    ASSERT_EQ(mode_->Text().WaitKind(), kNovelPageWait) << c.name;
    // Auto mode is forced off so that only the inputs under test could end the wait, and the sound
    // log is cleared so it counts this one frame alone.
    mode_->MenuVariables().autoMode = 0;
    sounds_.calls.clear();
    NovelInputs in = Pressed(c.keys);
    in.rightPress = c.rightPress;
    in.wheel = c.wheel;
    ASSERT_EQ(Frame(in), S_OK) << c.name;
    EXPECT_EQ(mode_->Menu() != nullptr, c.menu) << c.name;
    EXPECT_EQ(mode_->MenuVariables().backlogPage, c.backlogPage) << c.name;
    EXPECT_EQ(mode_->MenuVariables().windowHidden, c.hidden) << c.name;
    // The expected number of sound 1 calls is the number of effects the case asks for, so all
    // three gives three.
    const std::size_t asked = (c.menu ? 1u : 0u) + (c.backlogPage ? 1u : 0u) + (c.hidden ? 1u : 0u);
    EXPECT_EQ(sounds_.calls, std::vector<std::string>(asked, "PlaySe(1)")) << c.name;
    EXPECT_EQ(mode_->Text().WaitKind(), kNovelPageWait) << c.name << ": none of them ends the wait";
  }
}

// Auto mode ends a line wait within one frame with no input; a press of button 2 then only clears
// auto mode with sound 3 and does not hide the window.
TEST_F(NovelModeTest, AutoModeEndsWaitsUntilThePlayerPresses) {
  ASSERT_EQ(Start(), S_OK);
  mode_->MenuVariables().autoMode = 1;
  RunToWait();
  ASSERT_EQ(mode_->Text().WaitKind(), kNovelLineWait);
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelNoWait) << "auto mode ends the wait";
  ASSERT_EQ(Frame(Pressed({kNovelButton2})), S_OK);
  EXPECT_EQ(mode_->MenuVariables().autoMode, 0);
  EXPECT_EQ(sounds_.calls.back(), "PlaySe(3)");
  EXPECT_EQ(mode_->MenuVariables().windowHidden, 0) << "the press only ended auto mode";
}

// Scenario 3 runs to its end with the menu button held every frame, for at most 100 frames; Frame
// returns 1 at the end, the menu never opens and no battle is asked for.
TEST_F(NovelModeTest, WithoutInteractionTheScriptRunsOnAndEndsTheStory) {
  ASSERT_EQ(Start(3), S_OK);
  HRESULT r = S_OK;
  int frames = 0;
  for (; frames < 100 && r == S_OK; ++frames) r = Frame(Pressed({kNovelMenuButton}));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(mode_->Menu(), nullptr) << "the menu cannot open";
  EXPECT_EQ(mode_->Request().ask, 0);
  // The story record holds one 32-bit value per scenario at offset 4 + 4n, so scenario 3's value
  // is read at 16, and -1 there marks it completed.
  const auto record = writers::ReadBytes(kNovelStoryRecordPath);
  ASSERT_EQ(record.size(), kNovelStoryRecordBytes);
  EXPECT_EQ(writers::ReadI32(record, 4 + 4 * 3), -1) << "scenario 3 completed";
}

// Scenario 2 asks for a battle on its first frame: Frame returns 1 and TellOutcome copies the
// request's stage, music, rounds and both sides' character, variant and colour, with the scenario
// and label to resume at.
TEST_F(NovelModeTest, ABattleRequestEndsTheModeWithItsWords) {
  ASSERT_EQ(Start(2), S_OK);
  EXPECT_EQ(Frame(), 1);
  ModeOutcome outcome;
  mode_->TellOutcome(&outcome);
  const StoryBattleRequest& s = outcome.story;
  EXPECT_EQ(s.ask, 1);
  EXPECT_EQ(s.stage, 2);
  EXPECT_EQ(s.music, 3);
  EXPECT_EQ(s.rounds, 0);
  EXPECT_EQ(s.character[0], 1);
  EXPECT_EQ(s.character[1], 4);
  EXPECT_EQ(s.variant[0], 1);
  EXPECT_EQ(s.variant[1], 0);
  EXPECT_EQ(s.colour[0], 2);
  EXPECT_EQ(s.colour[1], 1);
  EXPECT_EQ(s.scenario, 2);
  EXPECT_EQ(s.label, 1);
  // Scenario 2's value, at offset 12, holds 14, the position reached at the request, instead of
  // -1.
  const auto record = writers::ReadBytes(kNovelStoryRecordPath);
  ASSERT_EQ(record.size(), kNovelStoryRecordBytes);
  EXPECT_EQ(writers::ReadI32(record, 4 + 4 * 2), 14) << "read up to the request, not completed";
  // The story then starts again after the battle at the resume label.
  ASSERT_EQ(Start(2, 1), S_OK);
  EXPECT_STREQ(mode_->Script().LabelText(), "after");
}

// A record written beforehand with scenario 1 marked -1, text speed 1 and skip-read on is taken up
// by Start.
TEST_F(NovelModeTest, TheStoryRecordIsReadAtStartWithItsSettings) {
  writers::StoryRecord saved;
  saved.positions[1] = -1;
  saved.textSpeed = 1.0f;
  saved.skipRead = 1;
  ASSERT_TRUE(writers::WriteBytes(kNovelStoryRecordPath, writers::StoryRecordBytes(saved)));
  ASSERT_EQ(Start(), S_OK);
  EXPECT_EQ(mode_->MenuVariables().textSpeed, 1.0f);
  EXPECT_EQ(mode_->MenuVariables().skipRead, 1);
  EXPECT_EQ(mode_->Script().ReadPositions()[1], -1);
  // Read before: the first line comes at once, though each glyph would wait 36 tenths.
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelLineWait);
  // A damaged record is kept aside; the story starts on fresh values.
  ASSERT_TRUE(writers::WriteBytes(kNovelStoryRecordPath, {'n', 'v', 'r', '_', 1, 2}));
  ASSERT_EQ(Start(), S_OK);
  // Scenario 1's read position is back to 0 and the damaged file exists under the kept path.
  EXPECT_EQ(mode_->Script().ReadPositions()[1], 0);
  EXPECT_TRUE(platform::FileExists(kNovelStoryRecordKeptPath));
}

// Every expected level fits -((105 - v)² / 2) with integer division: 70 gives 35² = 1225, halved
// to -612, and 0 gives 11025, halved to -5512; the menu's level differs only at 0, where it is
// -10000.
TEST(NovelVolumes, LevelsInHundredthsOfADecibel) {
  EXPECT_EQ(NovelVolumeLevel(70), -612);
  EXPECT_EQ(NovelVolumeLevel(0), -5512);
  EXPECT_EQ(NovelVolumeLevel(100), -12);
  EXPECT_EQ(NovelVolumeLevel(10), -4512);
  EXPECT_EQ(NovelMenuVolumeLevel(0), -10000);
  EXPECT_EQ(NovelMenuVolumeLevel(10), -4512);
  // The sound-effect level is the one the sound bank then plays every
  // effect and voice at, and the one effects are added at from then on; the
  // music level goes with every track.
  CSoundBank bank;
  CManageGameSystem system;
  system.SetSoundBank(&bank, 1);
  CNovelSounds sounds;
  sounds.SetGameSystem(&system);
  // Each volume sets the sound effects to its own level and the music to the level of 100 minus
  // it; the bank's play volume and the system's effect volume must both equal the effect level.
  for (const auto& [volume, level] : {std::pair{70, -612}, std::pair{10, -4512}, std::pair{0, -10000}}) {
    sounds.ApplyLevels(NovelMenuVolumeLevel(volume), NovelMenuVolumeLevel(100 - volume));
    EXPECT_EQ(bank.GetPlayVolume(), level) << volume;
    EXPECT_EQ(system.GetSeVolume(), level) << volume;
    EXPECT_EQ(system.GetMusicWord(), NovelMenuVolumeLevel(100 - volume)) << volume;
  }
}

// Each of the six vertices holds x and y in clip space at indices 0 and 1 and u and v at 3 and 4;
// vertex 0 is the top left and vertex 2 the bottom right.
TEST(NovelTextQuads, TheScreenInClipSpaceShiftedByPixels) {
  float v[6][5];
  NovelTextQuad(0, 0, v);
  EXPECT_FLOAT_EQ(v[0][0], -1.0f);
  EXPECT_FLOAT_EQ(v[0][1], 1.0f);
  EXPECT_FLOAT_EQ(v[2][0], 1.0f);
  EXPECT_NEAR(v[2][1], -1.0f, 1e-5f);
  // The 800 by 600 screen maps onto a 1024-texel texture with half a texel added, so u runs from
  // 0.5 / 1024 to 800.5 / 1024.
  EXPECT_FLOAT_EQ(v[0][3], 0.5f / 1024.0f);
  EXPECT_FLOAT_EQ(v[2][3], 800.5f / 1024.0f);
  EXPECT_FLOAT_EQ(v[2][4], 600.5f / 1024.0f);
  // A shift of 2 pixels right and 1 down moves x by 2 × 2 / 800 = 0.005 and y by 2 / 600, while u
  // and v stay as they were.
  NovelTextQuad(2, 1, v);
  EXPECT_FLOAT_EQ(v[0][0], 2 * 0.0025f - 1.0f);
  EXPECT_FLOAT_EQ(v[0][1], 1.0f - 0.0033333334f);
  EXPECT_FLOAT_EQ(v[0][3], 0.5f / 1024.0f) << "the texture does not move";
}

// After the line wait and fifteen more frames the window plane's alpha is 0.5; the cursor plane
// stands 12 pixels right of and below the cursor, at 112, 62 for 100, 50.
TEST_F(NovelModeTest, DrawingShowsTheWindowTheTextAndTheCursor) {
  ASSERT_EQ(Start(), S_OK);
  RunToWait();
  for (int i = 0; i < 15; ++i) ASSERT_EQ(Frame(), S_OK);
  EXPECT_FLOAT_EQ(mode_->WindowPlane()->GetDiffuse()[3], 0.5f);
  NovelInputs at = Pressed({});
  at.cursorX = 100;
  at.cursorY = 50;
  ASSERT_EQ(Frame(at), S_OK);
  EXPECT_EQ(mode_->CursorPlane()->GetPosition().x, 112.0f);
  EXPECT_EQ(mode_->CursorPlane()->GetPosition().y, 62.0f);
  // Cleared to 0x808080 so the window shows as 0x404040 inside it, within 3 per channel, while a
  // pixel outside it keeps the grey.
  device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
  ASSERT_EQ(mode_->Draw(), S_OK);
  // The window darkens the grey by half; outside it the grey stays.
  EXPECT_TRUE(vq::test::ColourNear(platform::d3d8::ReadPixel(device_.device(), 150, 100), 0x404040, 3));
  EXPECT_TRUE(vq::test::ColourNear(platform::d3d8::ReadPixel(device_.device(), 2, 2), 0x808080, 3));
  // Hidden: neither window nor text nor cursor.
  mode_->MenuVariables().windowHidden = 1;
  device_.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
  ASSERT_EQ(mode_->Draw(), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(platform::d3d8::ReadPixel(device_.device(), 150, 100), 0x808080, 3));
}

// Steps the mode until its menu is in the state.
void MenuReaches(NovelModeTest& t, std::function<HRESULT()> frame, CModeNovel& mode, int state) {
  // At most 40 frames, stopping early if the menu closes; an ASSERT here returns from this helper
  // only, so the calling test goes on after a failure.
  for (int i = 0; i < 40 && mode.Menu() && mode.Menu()->GetState() != state; ++i) ASSERT_EQ(frame(), S_OK);
  ASSERT_NE(mode.Menu(), nullptr);
  ASSERT_EQ(mode.Menu()->GetState(), state);
}

// The menu opens on the close item, 7; five downs reach item 4, save, and on the save page three
// rights reach page 3 and eight downs take the row from 10 round to 7, which writes nvsave37.
TEST_F(NovelModeTest, SavedInSlot37AndLoadedBackTheStoryResumesThere) {
  ASSERT_EQ(Start(), S_OK);
  RunToWait();
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  RunToWait();  // the first page wait, after five glyphs
  const std::uint32_t savedAt = mode_->Script().Position();
  const auto frame = [this] { return Frame(); };
  ASSERT_EQ(Frame(Pressed({kNovelMenuButton})), S_OK);
  ASSERT_NE(mode_->Menu(), nullptr);
  EXPECT_EQ(sounds_.calls.back(), "PlaySe(1)");
  // The record handed to the menu is taken when it opens, at the page wait's position.
  EXPECT_EQ(mode_->CurrentRecord().kind, 2);
  EXPECT_EQ(mode_->CurrentRecord().position, static_cast<std::int32_t>(savedAt));
  MenuReaches(*this, frame, *mode_, CNovelMenu::kMain);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(Pressed({kNovelDown})), S_OK);  // 7 -> 4, save
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  MenuReaches(*this, frame, *mode_, CNovelMenu::kSave);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Frame(Pressed({kNovelRight})), S_OK);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Frame(Pressed({kNovelDown})), S_OK);  // 10 -> 7
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  ASSERT_TRUE(platform::FileExists("savedata/nvsave37.dat"));
  EXPECT_EQ(mode_->Script().Position(), savedAt) << "the story waits while the menu is open";
  // Close the menu and read on to the end of the next page.
  ASSERT_EQ(Frame(Pressed({kNovelButton2})), S_OK);
  MenuReaches(*this, frame, *mode_, CNovelMenu::kMain);
  ASSERT_EQ(Frame(Pressed({kNovelButton2})), S_OK);
  for (int i = 0; i < 20 && mode_->Menu(); ++i) ASSERT_EQ(Frame(), S_OK);
  ASSERT_EQ(mode_->Menu(), nullptr);
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  RunToWait();
  ASSERT_GT(mode_->Script().Position(), savedAt);
  // Load slot 37.
  ASSERT_EQ(Frame(Pressed({kNovelMenuButton})), S_OK);
  MenuReaches(*this, frame, *mode_, CNovelMenu::kMain);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(Frame(Pressed({kNovelDown})), S_OK);  // 7 -> 5, load
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  MenuReaches(*this, frame, *mode_, CNovelMenu::kLoad);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Frame(Pressed({kNovelRight})), S_OK);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Frame(Pressed({kNovelDown})), S_OK);
  ASSERT_EQ(Frame(Pressed({kNovelButton1})), S_OK);
  for (int i = 0; i < 20 && mode_->Menu(); ++i) ASSERT_EQ(Frame(), S_OK);
  ASSERT_EQ(mode_->Menu(), nullptr);
  // Once the menu is gone the mode is restoring; one frame runs the script silently up to the
  // saved word, stopping at that page wait with two entries in the history.
  EXPECT_TRUE(mode_->Restoring());
  sounds_.calls.clear();
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_FALSE(mode_->Restoring());
  EXPECT_EQ(mode_->Script().Position(), savedAt) << "run up to the saved word";
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelPageWait);
  EXPECT_EQ(mode_->Text().History().Size(), 2u) << "the backlog starts again";
  EXPECT_TRUE(sounds_.calls.empty()) << "no sound while restoring";
}

// Up from the close item selects item 6; button 1 there ends the mode with 1, asks for no battle
// and writes scenario 1's value, at offset 8, as the current position.
TEST_F(NovelModeTest, ReturningToTheTitleSavesTheRecordAndAsksNothing) {
  ASSERT_EQ(Start(), S_OK);
  RunToWait();
  const auto frame = [this] { return Frame(); };
  ASSERT_EQ(Frame(Pressed({kNovelMenuButton})), S_OK);
  MenuReaches(*this, frame, *mode_, CNovelMenu::kMain);
  ASSERT_EQ(Frame(Pressed({kNovelUp})), S_OK);  // 7 -> 6
  EXPECT_EQ(Frame(Pressed({kNovelButton1})), 1);
  ModeOutcome outcome;
  mode_->TellOutcome(&outcome);
  EXPECT_EQ(outcome.story.ask, 0);
  const auto record = writers::ReadBytes(kNovelStoryRecordPath);
  ASSERT_EQ(record.size(), kNovelStoryRecordBytes);
  EXPECT_EQ(writers::ReadI32(record, 4 + 4 * 1), static_cast<std::int32_t>(mode_->Script().Position()));
}

// A slot naming a scenario with no file is refused with S_FALSE, and the story keeps its scenario,
// position and line wait; a null slot gives E_FAIL.
TEST_F(NovelModeTest, ASlotWhoseScenarioCannotBeReadLeavesTheStoryWhereItStands) {
  ASSERT_EQ(Start(), S_OK);
  RunToWait();
  const std::uint32_t at = mode_->Script().Position();
  NovelSaveRecord foreign;
  foreign.kind = 2;
  foreign.scenario = 9;  // no such file
  foreign.position = 3;
  EXPECT_EQ(mode_->RestoreSavedPosition(&foreign), S_FALSE);
  EXPECT_TRUE(log_.Has("イベントデータの読み込みに失敗しました。\n", 1));
  EXPECT_FALSE(mode_->Restoring());
  EXPECT_EQ(mode_->Script().Scenario(), 1);
  EXPECT_EQ(mode_->Script().Position(), at);
  EXPECT_EQ(mode_->Text().WaitKind(), kNovelLineWait);
  EXPECT_EQ(mode_->RestoreSavedPosition(nullptr), E_FAIL);
  // A position past the scenario's end is refused: it would run the scenario
  // to its end and mark it completed. One at its last word (a save at a wait
  // that ends the words) restores.
  struct Case {
    int scenario;
    std::int32_t position;
    bool restores;
  };
  // Scenario 4's cases use the word count of the fixture's EndsAtAWait script: that count is
  // accepted as a position, one past it is not.
  const std::int32_t words = static_cast<std::int32_t>(story_test::EndsAtAWait().words.size());
  const Case cases[] = {{4, words, true}, {4, words + 1, false}, {1, 100000, false}, {1, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scenario " << c.scenario << " at " << c.position);
    ASSERT_EQ(Start(), S_OK);
    RunToWait();
    // Cleared so the log check sees only this restore's message.
    log_.Clear();
    // Copied from the refused slot to keep kind 2.
    NovelSaveRecord slot = foreign;
    slot.scenario = c.scenario;
    slot.position = c.position;
    ASSERT_EQ(mode_->RestoreSavedPosition(&slot), c.restores ? S_OK : S_FALSE);
    EXPECT_EQ(log_.Has("データファイルの読み込み：データ情報が不正です。\n", 1), !c.restores);
    EXPECT_EQ(mode_->Restoring(), c.restores);
    EXPECT_EQ(Frame(), S_OK);
    // A good restore lands on the saved position at a page wait after one frame; a refused one
    // leaves scenario 1 at read position 0 and the position where it stood.
    if (c.restores) {
      EXPECT_EQ(mode_->Script().Scenario(), c.scenario);
      EXPECT_EQ(mode_->Script().Position(), static_cast<std::uint32_t>(c.position));
      EXPECT_EQ(mode_->Text().WaitKind(), kNovelPageWait) << "at the wait it was saved at";
    } else {
      EXPECT_EQ(mode_->Script().Scenario(), 1);
      EXPECT_EQ(mode_->Script().ReadPositions()[1], 0);
      EXPECT_EQ(mode_->Script().Position(), at);
    }
  }
}

// Positions are scaled from the client size to 800 by 600 and cut toward zero: 319 × 800 / 640 =
// 398.75 gives 398, and 239 × 600 / 480 = 298.75 gives 298.
TEST(NovelCursor, TheClientPositionScaledToTheScreen) {
  struct Case {
    long x, y;
    int w, h;
    int sx, sy;
  };
  const Case cases[] = {
      {400, 300, 800, 600, 400, 300}, {640, 480, 1280, 960, 400, 300}, {319, 239, 640, 480, 398, 298},
      {0, 0, 0, 0, 0, 0},             {100, 50, 0, 0, 100, 50},  // a client of no size counts as 800 x 600
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    ScaleNovelCursor(c.x, c.y, c.w, c.h, x, y);
    EXPECT_EQ(x, c.sx) << c.x << "," << c.y;
    EXPECT_EQ(y, c.sy) << c.x << "," << c.y;
  }
}

}  // namespace
