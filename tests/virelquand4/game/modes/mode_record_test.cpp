// Record viewer: the character page, the versus table and its reset, and the
// replay list (paging, deleting, choosing a replay, files it must refuse),
// on a temporary "replay" folder.
#include "virelquand4/game/modes/mode_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "demo/writers/replay_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/virelquand4/game/mode_fixture.h"
#include "virelquand4/battle/status/draw_number.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/game/modes/mode_outcome.h"

using namespace vq4;

namespace {

namespace fs = std::filesystem;
using vq::test::kKeys;
using Mode = CModeRecord;

// Fixture for the record viewer. SetUp creates the "replay" folder that the mode lists; dir_ is
// declared before mode_, so the mode is destroyed before dir_.
class RecordTest : public vq::test::ModeFixture {
 protected:
  // The base SetUp runs first, so the folder is made only after the fixture's own preparation.
  void SetUp() override {
    ModeFixture::SetUp();
    fs::create_directory("replay");
  }
  // A replay of this edition with the given fighters.
  void WriteReplay(const std::string& name, int character0 = 0, int character1 = 4) {
    // Byte 0 and byte 6 of setup carry the two fighters. Each input and settings run spans all 10
    // frames, so the file is complete.
    writers::ReplayFileContent content;
    content.setup[0] = static_cast<std::uint8_t>(character0);
    content.setup[6] = static_cast<std::uint8_t>(character1);
    content.frameCount = 10;
    content.inputRuns[0] = {{0, 10}};
    content.inputRuns[1] = {{0, 10}};
    content.settingsRuns = {{0, 10}};
    const fs::path path = fs::path("replay") / name;
    // Creating the parent lets names with a folder, such as "sub/c.rep", be written.
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(writers::WriteBytes(path.string(), writers::ReplayFileBytes(content)));
  }
  // Names count up from vsH_090110_000000.rep; i = 10 gives vsH_090120_000000.rep, the eleventh
  // file. Counts up to 90 keep the six-digit middle part.
  void WriteReplays(int count) {
    for (int i = 0; i < count; ++i) WriteReplay("vsH_0901" + std::to_string(10 + i) + "_000000.rep");
  }
  // 50 idle steps must bring the mode to kPhaseRun before any key is pressed.
  void Start() {
    mode_ = std::make_unique<Mode>();
    ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
    ASSERT_TRUE(IdleMode(*mode_, 50));
    ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  }
  bool Press(int key) { return PressMode(*mode_, key); }
  int Index() const { return 10 * mode_->GetListPage() + mode_->GetLine(); }

  fixtures::ScratchDir dir_;
  std::unique_ptr<Mode> mode_;
};

// Besides E_POINTER from both calls, the expected message must reach the log.
TEST_F(RecordTest, InitRefusesMissingObjects) {
  Mode a, b;
  EXPECT_EQ(a.Init(nullptr, &system_), E_POINTER);
  EXPECT_EQ(b.Init(&environment_, nullptr), E_POINTER);
  EXPECT_TRUE(
      log_.Has("レコード閲覧：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n", 1));
}

// The played total sums column 0 over the first ten rows only: 3 + 5 = 8, and row 15 is not
// counted. After the idle fade the portrait has finished sliding in and stands at x 550.
TEST_F(RecordTest, OpensOnTheFirstCharactersRecord) {
  system_.records.rows[0][0] = 3;
  system_.records.rows[4][0] = 5;
  system_.records.rows[15][0] = 100;  // beyond the ten characters
  Start();
  EXPECT_EQ(mode_->GetPage(), Mode::kPageCharacter);
  EXPECT_EQ(mode_->GetCharacter(), 0);
  EXPECT_EQ(mode_->GetPlayedTotal(), 8);
  EXPECT_EQ(mode_->GetPortraitSlide(), 0) << "slid in during the fade";
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetPosition().x, 550.0f);
}

// With no battles recorded, the total reads 1 rather than 0, and the page must still draw.
TEST_F(RecordTest, WithoutBattlesTheTotalIsOne) {
  Start();
  EXPECT_EQ(mode_->GetPlayedTotal(), 1);
  EXPECT_EQ(mode_->Draw(), S_OK);
}

// Left on character 0 wraps to 9 and starts the slide at -19, placing the portrait at 550 − 20 ×
// 19 = 170. After 19 idle steps the slide is back to 0, one unit per step. The right presses come
// from kKeys[1] and wrap 9 back to 0. Character 9 is drawn with red diffuse 0 and character 1 with
// 1.
TEST_F(RecordTest, CharacterPageTurnsBothWays) {
  Start();
  ASSERT_EQ(StepMode(*mode_, {kKeys[0].left}), S_OK);
  EXPECT_EQ(mode_->GetCharacter(), 9) << "from 0 to the last";
  EXPECT_EQ(mode_->GetPortraitSlide(), -19);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetPosition().x, 550.0f - 20.0f * 19.0f);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetDiffuse()[0], 0.0f) << "a locked character is drawn black";
  ASSERT_TRUE(IdleMode(*mode_, 19));
  EXPECT_EQ(mode_->GetPortraitSlide(), 0);
  ASSERT_TRUE(Press(kKeys[1].right));
  EXPECT_EQ(mode_->GetCharacter(), 0);
  ASSERT_TRUE(Press(kKeys[1].right));
  EXPECT_EQ(mode_->GetCharacter(), 1);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetDiffuse()[0], 1.0f);
  EXPECT_EQ(mode_->Draw(), S_OK);
}

// Column 1 + c of row f holds f's wins against c, and column 0 holds times played. b4 opens the
// dialog on Yes, and right moves it to No. b1 on No closes without a reset, and b2 closes without
// leaving. b1 on Yes clears every versus cell, up to row 19, column 20, while column 0 keeps 9.
TEST_F(RecordTest, VersusResultsResetOnlyWhenConfirmed) {
  system_.records.rows[1][1 + 4] = 6;  // character 1 beat character 4 six times
  system_.records.rows[4][1 + 1] = 2;
  system_.records.rows[1][0] = 9;    // times played stay
  system_.records.rows[19][20] = 1;  // every row of the file, up to its last column
  Start();
  ASSERT_TRUE(Press(kKeys[0].up));
  EXPECT_EQ(mode_->GetPage(), Mode::kPageVersus);
  EXPECT_EQ(mode_->Draw(), S_OK);
  ASSERT_TRUE(Press(kKeys[0].b4));
  EXPECT_EQ(mode_->GetDialog(), Mode::kDialogYes);
  ASSERT_TRUE(Press(kKeys[0].right));
  EXPECT_EQ(mode_->GetDialog(), Mode::kDialogNo);
  EXPECT_EQ(mode_->Draw(), S_OK);
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(mode_->GetDialog(), Mode::kDialogNone);
  EXPECT_EQ(system_.records.rows[1][5], 6) << "no was chosen";
  ASSERT_TRUE(Press(kKeys[0].b4));
  ASSERT_TRUE(Press(kKeys[0].b2));
  EXPECT_EQ(mode_->GetDialog(), Mode::kDialogNone) << "button 2 closes the dialog";
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun) << "and does not leave";
  ASSERT_TRUE(Press(kKeys[0].b4));
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(system_.records.rows[1][5], 0);
  EXPECT_EQ(system_.records.rows[4][2], 0);
  EXPECT_EQ(system_.records.rows[19][20], 0);
  EXPECT_EQ(system_.records.rows[1][0], 9);
  ASSERT_TRUE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetPage(), Mode::kPageCharacter);
}

// Removing the folder leaves the list empty. b1 and b4 then neither open the dialog nor start
// playback.
TEST_F(RecordTest, AnEmptyListShowsNothingAndIgnoresItsButtons) {
  fs::remove("replay");
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetPage(), Mode::kPageReplays);
  EXPECT_EQ(mode_->GetLinesOnPage(), 0);
  ASSERT_TRUE(Press(kKeys[0].b1));
  ASSERT_TRUE(Press(kKeys[0].b4));
  EXPECT_EQ(mode_->GetDialog(), Mode::kDialogNone);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  EXPECT_EQ(mode_->IsPlaybackStarted(), 0);
  EXPECT_EQ(mode_->Draw(), S_OK);
}

TEST_F(RecordTest, TheListPagesTenLinesAtATime) {
  WriteReplays(25);
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetReplays().Count(), 25u);
  EXPECT_EQ(mode_->GetLinesOnPage(), 10);
  EXPECT_EQ(mode_->GetSummary(0).gameType, 2);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(Press(kKeys[0].down));
  EXPECT_EQ(Index(), 9);
  ASSERT_TRUE(Press(kKeys[0].down));
  EXPECT_EQ(Index(), 10) << "past the last line, the next page";
  ASSERT_TRUE(Press(kKeys[0].up));
  EXPECT_EQ(Index(), 9) << "and back to the last line of the page before";
  ASSERT_TRUE(Press(kKeys[0].left));
  EXPECT_EQ(mode_->GetListPage(), 2) << "left from the first page to the last";
  EXPECT_EQ(mode_->GetLinesOnPage(), 5);
  EXPECT_EQ(mode_->GetLine(), 4) << "pulled back to the page's last line";
  ASSERT_TRUE(Press(kKeys[0].right));
  EXPECT_EQ(mode_->GetListPage(), 0);
  ASSERT_TRUE(Press(kKeys[0].up));
  ASSERT_TRUE(Press(kKeys[0].up));
  ASSERT_TRUE(Press(kKeys[0].up));
  ASSERT_TRUE(Press(kKeys[0].up));
  ASSERT_TRUE(Press(kKeys[0].up));
  EXPECT_EQ(mode_->GetPage(), Mode::kPageCharacter) << "up from the first line goes back";
}

TEST_F(RecordTest, DeletingTheLastFileOfTheLastPageMovesBack) {
  WriteReplays(11);
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_TRUE(Press(kKeys[0].right));
  ASSERT_EQ(Index(), 10);
  ASSERT_TRUE(Press(kKeys[0].b4));
  EXPECT_EQ(mode_->GetDialog(), Mode::kDialogYes);
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_FALSE(fs::exists("replay/vsH_090120_000000.rep"));
  EXPECT_EQ(mode_->GetReplays().Count(), 10u);
  EXPECT_EQ(Index(), 9) << "the line moved back to the page before";
  EXPECT_EQ(mode_->GetLinesOnPage(), 10);
}

TEST_F(RecordTest, ChoosingAReplayLoadsItAndEndsTheMode) {
  WriteReplays(3);
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_EQ(StepMode(*mode_, {kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->IsPlaybackStarted(), 1);
  EXPECT_EQ(system_.recordCursor, 1);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetFadeLength(), 28u);
  EXPECT_EQ(system_.replay->Header().setup[0][1], 4) << "the replay is loaded";
  EXPECT_EQ(system_.replay->GetFrameCount(), 11u);
  ModeOutcome outcome;
  mode_->TellOutcome(&outcome);
  EXPECT_EQ(outcome.playbackStarted, 1);
  EXPECT_EQ(RunToEnd(*mode_), 28);
}

// A recordCursor of 12 set before Init opens the list at index 12 without any key press. That is
// page 1, holding 14 − 10 = 4 lines.
TEST_F(RecordTest, ComingBackFromAReplayReopensTheListAtIt) {
  WriteReplays(14);
  system_.recordCursor = 12;
  mode_ = std::make_unique<Mode>();
  ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
  EXPECT_EQ(mode_->GetPage(), Mode::kPageReplays);
  EXPECT_EQ(Index(), 12);
  EXPECT_EQ(mode_->GetLinesOnPage(), 4);
}

// A file that does not parse as a replay is still listed, marked with kReplayForeignGameType, and
// b1 on it is ignored.
TEST_F(RecordTest, FilesOfAnotherKindCannotBeChosen) {
  std::ofstream("replay/a_notes.rep") << "not a replay";
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_EQ(mode_->GetLinesOnPage(), 1);
  EXPECT_EQ(mode_->GetSummary(0).gameType, kReplayForeignGameType);
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(mode_->IsPlaybackStarted(), 0);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

// Each line is refused in turn. The log is cleared first, so the check sees only this line's
// message. recordCursor is reset to -1, and down moves to the next file.
TEST_F(RecordTest, AReplayWithFightersOutsideTheRosterIsRefused) {
  WriteReplay("a.rep", 0, 7);    // character 7 is not on the roster
  WriteReplay("b.rep", 0, 200);  // nor any character 200
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  for (int line = 0; line < 2; ++line) {
    log_.Clear();
    ASSERT_TRUE(Press(kKeys[0].b1)) << line;
    EXPECT_EQ(mode_->IsPlaybackStarted(), 0) << line;
    EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun) << line;
    EXPECT_TRUE(log_.Has("レコード閲覧：リプレイ再生：リプレイのキャラクター指定が不正です。\n", 1)) << line;
    EXPECT_EQ(system_.recordCursor, -1);
    ASSERT_TRUE(Press(kKeys[0].down));
  }
}

// Cutting 3 bytes leaves the runs incomplete. Loading must fail while the mode stays in kPhaseRun.
TEST_F(RecordTest, ADamagedReplayIsRefusedAndTheListStays) {
  writers::ReplayFileContent content;
  content.frameCount = 10;
  content.inputRuns[0] = {{0, 10}};
  content.inputRuns[1] = {{0, 10}};
  content.settingsRuns = {{0, 10}};
  std::vector<std::uint8_t> bytes = writers::ReplayFileBytes(content);
  bytes.resize(bytes.size() - 3);  // the runs cut short
  ASSERT_TRUE(writers::WriteBytes("replay/cut.rep", bytes));
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_TRUE(Press(kKeys[0].b1));
  EXPECT_EQ(mode_->IsPlaybackStarted(), 0);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

// recordCursor 3 makes the mode open on the list. kKeys[1].b2 leaves from there and resets
// recordCursor to -1; this fade reports 58 steps, against 28 after choosing a replay.
TEST_F(RecordTest, Button2LeavesAndForgetsTheSelection) {
  system_.recordCursor = 3;
  WriteReplays(4);
  mode_ = std::make_unique<Mode>();
  ASSERT_EQ(mode_->Init(&environment_, &system_), S_OK);
  ASSERT_TRUE(IdleMode(*mode_, 50));
  ASSERT_EQ(StepMode(*mode_, {kKeys[1].b2}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(system_.recordCursor, -1);
  EXPECT_EQ(RunToEnd(*mode_), 58);
}

// Covers the character, versus and replay pages, one file in a subfolder, and the delete dialog.
TEST_F(RecordTest, DrawsEveryPage) {
  WriteReplays(2);
  WriteReplay("sub/c.rep", 1, 5);
  Start();
  EXPECT_EQ(mode_->Draw(), S_OK);
  ASSERT_TRUE(Press(kKeys[0].up));
  EXPECT_EQ(mode_->Draw(), S_OK);
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_TRUE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->Draw(), S_OK);
  ASSERT_TRUE(Press(kKeys[0].b4));
  EXPECT_EQ(mode_->Draw(), S_OK) << "with the delete dialog";
}

// Where the pages put their numbers, glyphs and list lines, as drawn.
TEST_F(RecordTest, VersusPercentGlyphStandsAt730) {
  // A separate CDrawNumber draws glyph 19 where each row's glyph should stand; the page's draw
  // must contain that exact quad. Row f's y is 100 + 40f − 10, so row 2 stands at 170.
  Start();
  ASSERT_TRUE(Press(kKeys[0].up));
  ASSERT_TRUE(IdleMode(*mode_, 25));  // the page has slid in
  const auto drawn = DrawnBy([&] { EXPECT_EQ(mode_->Draw(), S_OK); });
  CDrawNumber reference;
  ASSERT_EQ(reference.Create(&environment_), S_OK);
  // One check per character, so every row of the table is covered.
  for (int f = 0; f < system_.rules.characterCount; ++f) {
    const float at[2] = {730.0f, 100.0f + 40.0f * static_cast<float>(f) - 10.0f};
    const auto glyph = DrawnBy([&] { reference.DrawChar(19, at, 1.0f, 1.0f, 0); });
    ASSERT_EQ(glyph.size(), 1u);
    EXPECT_TRUE(HasQuad(drawn, glyph[0])) << "row " << f;
  }
}

// Row f, column c: f's wins against c over all their battles, in tenths, in
// the style of who leads (2 ahead, 3 behind); each row's share then.
TEST_F(RecordTest, VersusCellsShowTheRowsWinsAgainstTheColumn) {
  // Cell positions follow x = 160 + 48 × column and y = 90 + 40 × row. Cells are scaled 0.7, and
  // the share column at x 680 is scaled 1.0.
  system_.records.rows[0][1 + 1] = 3;  // character 0 beat character 1 three times
  system_.records.rows[1][1 + 0] = 1;  // and lost to it once
  Start();
  ASSERT_TRUE(Press(kKeys[0].up));
  ASSERT_TRUE(IdleMode(*mode_, 25));
  const auto drawn = DrawnBy([&] { EXPECT_EQ(mode_->Draw(), S_OK); });
  CDrawNumber reference;
  ASSERT_EQ(reference.Create(&environment_), S_OK);
  struct Cell {
    int value, style;
    float x, y, scale;
  };
  const Cell cells[] = {
      {7, 2, 160.0f + 48.0f, 90.0f, 0.7f},   // row 0, column 1: 10 x 3 / 4
      {2, 3, 160.0f, 130.0f, 0.7f},          // row 1, column 0: 10 x 1 / 4
      {75, 2, 680.0f, 90.0f, 1.0f},          // row 0's share
      {25, 3, 680.0f, 130.0f, 1.0f},         // row 1's share
  };
  // Each value is drawn by the reference with 3 digits in its style, and every resulting quad must
  // appear among the page's quads.
  for (const Cell& c : cells) {
    const float at[2] = {c.x, c.y};
    const auto quads = DrawnBy([&] { reference.DrawNumber(c.value, 3, c.style, at, 1.0f, c.scale, 0); });
    ASSERT_FALSE(quads.empty());
    for (const auto& q : quads) EXPECT_TRUE(HasQuad(drawn, q)) << c.value << " at " << c.x << "," << c.y;
  }
}

// The x span times 400 gives a quad's width in screen units, and only the 512-wide ones are kept.
// 3 replays give 3 pairs, each a shadow with constant 0 followed by the line with 1. Both stand at
// x 298, and the shadow's screen y is 2 greater than the line's.
TEST_F(RecordTest, ReplayLinesCastTheirShadowStraightDown) {
  WriteReplays(3);
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_TRUE(IdleMode(*mode_, 25));
  const auto drawn = DrawnBy([&] { EXPECT_EQ(mode_->Draw(), S_OK); });
  // The list lines are the 512-unit quads: a black shadow, then the white line.
  std::vector<platform::d3d9::RecordedDraw> lines;
  for (const auto& d : drawn)
    if (d.vertices.size() == 4 && std::abs((d.At(1, 0) - d.At(0, 0)) * 400.0f - 512.0f) < 0.5f) lines.push_back(d);
  ASSERT_EQ(lines.size(), 6u);
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i].constants[0][0], 0.0f);
    EXPECT_EQ(lines[i + 1].constants[0][0], 1.0f);
    EXPECT_NEAR(lines[i].ScreenX(), 298.0f, 0.01f) << "line " << i / 2;
    EXPECT_NEAR(lines[i + 1].ScreenX(), 298.0f, 0.01f) << "line " << i / 2;
    EXPECT_NEAR(lines[i].ScreenY() - lines[i + 1].ScreenY(), 2.0f, 0.01f) << "line " << i / 2;
  }
}

// The small digits of one row of the replay page, left to right.
std::vector<float> DigitsInRow(const std::vector<platform::d3d9::RecordedDraw>& drawn, float top, float bottom,
                               float left = 0.0f, float right = 800.0f) {
  // Keeps 4-vertex quads 25 by 29 in screen units (x span × 400, y span × 300) inside the given
  // box, and returns their x positions sorted.
  std::vector<float> xs;
  for (const auto& d : drawn) {
    if (d.vertices.size() != 4) continue;
    const float w = (d.At(1, 0) - d.At(0, 0)) * 400.0f, h = (d.At(0, 1) - d.At(3, 1)) * 300.0f;
    if (std::abs(w - 25.0f) > 0.5f || std::abs(h - 29.0f) > 0.5f) continue;
    if (d.ScreenY() < top || d.ScreenY() > bottom || d.ScreenX() < left || d.ScreenX() > right) continue;
    xs.push_back(d.ScreenX());
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

// The single line's 12 digits are at least 20 apart. The day-to-hour gap (xs[5] to xs[6]) is at
// least 40. The last digit ends by x 750.
TEST_F(RecordTest, TheDateStandsApartFromTheTime) {
  WriteReplays(1);
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_TRUE(IdleMode(*mode_, 25));
  const auto drawn = DrawnBy([&] { EXPECT_EQ(mode_->Draw(), S_OK); });
  const std::vector<float> xs = DigitsInRow(drawn, 270.0f, 295.0f, 450.0f);
  ASSERT_EQ(xs.size(), 12u);  // two digits for each of the six parts
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) EXPECT_GE(xs[k + 1] - xs[k], 20.0f - 0.01f) << k;
  // A whole digit's width of empty space between the day and the hour.
  EXPECT_GE(xs[6] - xs[5], 40.0f - 0.01f);
  EXPECT_LE(xs[11], 750.0f);
}

// 12 files give page 1 of 2. Exactly one quad that is not 25 wide lies between the two digits, and
// it stands at least 12.5 from each.
TEST_F(RecordTest, PageSeparatorStandsBetweenThePageAndTheCount) {
  WriteReplays(12);
  Start();
  ASSERT_TRUE(Press(kKeys[0].down));
  ASSERT_TRUE(IdleMode(*mode_, 25));
  const auto drawn = DrawnBy([&] { EXPECT_EQ(mode_->Draw(), S_OK); });
  // Page 1 of 2: one digit each, the separator between them, clear of both.
  const std::vector<float> digits = DigitsInRow(drawn, 70.0f, 95.0f, 0.0f, 300.0f);
  ASSERT_EQ(digits.size(), 2u);
  std::vector<float> others;
  for (const auto& d : drawn)
    if (d.vertices.size() == 4 && d.ScreenY() > 70.0f && d.ScreenY() < 95.0f && d.ScreenX() > digits[0] &&
        d.ScreenX() < digits[1] && std::abs((d.At(1, 0) - d.At(0, 0)) * 400.0f - 25.0f) > 0.5f)
      others.push_back(d.ScreenX());
  ASSERT_EQ(others.size(), 1u);
  EXPECT_GE(others[0] - digits[0], 12.5f);
  EXPECT_GE(digits[1] - others[0], 12.5f);
}

}  // namespace

// Each array starts at -1, so a digit left unwritten fails. 2009 keeps only its last two digits
// (0, 9), and -3 gives 0, 0.
TEST(ModeRecordDateTest, EachPartShowsTwoDigitsWithItsLeadingZero) {
  struct Case {
    int value;
    int tens;
    int ones;
  };
  const Case cases[] = {{0, 0, 0}, {5, 0, 5}, {9, 0, 9}, {10, 1, 0}, {59, 5, 9}, {2009, 0, 9}, {-3, 0, 0}};
  for (const Case& c : cases) {
    int digits[2] = {-1, -1};
    CModeRecord::TwoDigitsOf(c.value, digits);
    EXPECT_EQ(digits[0], c.tens) << c.value;
    EXPECT_EQ(digits[1], c.ones) << c.value;
  }
}

