// The record viewer of the earlier edition: the versus table's figures, the
// replay list's paging rules, and the mode driven by scripted keys over a
// replay tree with sub-folders, files that are no replays and files that
// vanish, choosing, deleting and leaving, the place kept across a playback,
// and the pages drawn.
#include "virelquand/game/modes/mode_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "demo/writers/replay_writer.h"
#include "tests/support/pixels.h"
#include "tests/virelquand/game/modes/modes_fixture.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/battle/replay/replay_manager.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/rules/record_pages.h"

using namespace vq3;
using vq3::test::kKeys;

namespace {

namespace fs = std::filesystem;

// ---- the versus table ----

struct CellCase {
  int winsRow;     // row character 0's wins against 1
  int winsColumn;  // 1's wins against 0
  // The figure in the cell: tenths of the row's wins over both sides' wins, rounded down.
  int value;
  // 1 when both sides have the same wins, 2 when the row has more, 3 when it has fewer.
  int style;
};

TEST(VersusTable, CellsAreTenthsOfTheWinsAndFiveForAPairThatNeverMet) {
  // 3 wins to 1 is 0.75 of four battles, shown as 7; 0 to 0 is shown as 5, styled like an even
  // pair.
  const CellCase cases[] = {{0, 0, 5, 1}, {3, 1, 7, 2}, {1, 3, 2, 3}, {2, 2, 5, 1}, {1, 0, 10, 2}, {0, 4, 0, 3}};
  for (const CellCase& c : cases) {
    RecordFile records{};
    // The cell reads row 0's wins against 1 and row 1's wins against 0; a fresh RecordFile per
    // case keeps every other word at zero.
    records.Row(0, kRowWinsAgainst + 1) = c.winsRow;
    records.Row(1, kRowWinsAgainst + 0) = c.winsColumn;
    const VersusFigure f = VersusCell(records, 0, 1);
    EXPECT_EQ(f.value, c.value) << c.winsRow << ":" << c.winsColumn;
    EXPECT_EQ(f.style, c.style) << c.winsRow << ":" << c.winsColumn;
  }
}

TEST(VersusTable, RowTotalsAreThePercentOfAllTheRowsBattles) {
  RecordFile records{};
  // With no battle at all the total is 0 with the even style 1.
  EXPECT_EQ(VersusRowTotal(records, 0, 11).value, 0);
  EXPECT_EQ(VersusRowTotal(records, 0, 11).style, 1) << "no battle";
  records.Row(0, kRowWinsAgainst + 1) = 3;
  records.Row(0, kRowWinsAgainst + 2) = 1;
  records.Row(2, kRowWinsAgainst + 0) = 2;
  records.Row(0, kRowWinsAgainst + 12) = 50;  // beyond the 11 shown characters
  // Row 0 won 3 + 1 and lost 2, row 2's wins against it: 4 of 6 is 66 percent, rounded down; the
  // 50 wins against character 12 lie outside the 11 counted and change nothing.
  EXPECT_EQ(VersusRowTotal(records, 0, 11).value, 66);
  EXPECT_EQ(VersusRowTotal(records, 0, 11).style, 2);
  // Row 2 won 2 and lost 1 to row 0: again 66.
  EXPECT_EQ(VersusRowTotal(records, 2, 11).value, 66);
  // Row 1 has only losses, 3 to row 0, so it takes style 3.
  EXPECT_EQ(VersusRowTotal(records, 1, 11).style, 3);
  records.Row(1, kRowWinsAgainst + 0) = 1;
  records.Row(1, kRowWinsAgainst + 3) = 2;
  // Three wins against three losses give 50 with the even style 1.
  EXPECT_EQ(VersusRowTotal(records, 1, 11).value, 50);
  EXPECT_EQ(VersusRowTotal(records, 1, 11).style, 1);
  // The spacing narrows when more characters must fit: 50 by 41 for 11, 40 by 33 for 13.
  EXPECT_FLOAT_EQ(VersusColumnStep(11), 50.0f);
  EXPECT_FLOAT_EQ(VersusRowStep(11), 41.0f);
  EXPECT_FLOAT_EQ(VersusColumnStep(13), 40.0f);
  EXPECT_FLOAT_EQ(VersusRowStep(13), 33.0f);
  // After clearing, every cell is back to the never-met 5, column 12 beyond the shown 11 included.
  ClearVersusRecords(records);
  EXPECT_EQ(VersusCell(records, 0, 1).value, 5);
  EXPECT_EQ(VersusRowTotal(records, 0, 13).value, 0);
  EXPECT_EQ(records.Row(0, kRowWinsAgainst + 12), 0);
}

TEST(VersusTable, TotalPlaysNeverDividesByZero) {
  RecordFile records{};
  // An empty record still counts 1 play, so a division by the total never divides by zero.
  EXPECT_EQ(TotalPlays(records), 1);
  records.Row(0, kRowPlayed) = 4;
  records.Row(12, kRowPlayed) = 6;
  records.Row(13, kRowPlayed) = 100;  // not a character of the cast
  // Rows 0 to 12 are summed, 4 + 6 = 10; row 13 is left out.
  EXPECT_EQ(TotalPlays(records), 10);
}

// ---- the replay list's paging ----

struct PageCase {
  // Printed with each failure so the case can be told apart.
  const char* what;
  // Page and line, ten lines to a page.
  ListPlace before;
  // Entries in the list.
  int count;
  char move;  // 'f' fit, 'l' left, 'r' right, 'u' up, 'd' down
  ListPlace after;
  bool flag;  // up left the list / down turned the page
};

TEST(ReplayPaging, PlacesAfterEachMove) {
  // Fitting moves a page past the end to the last page, and a line past the end of its page to
  // that page's last line, so {2, 4} among 12 entries (two pages, the second with two lines)
  // becomes {1, 1}, and an empty list gives {0, 9}. Down past the last line of the last page wraps
  // to {0, 0}, setting the flag only when there is more than one page; up on the first line of the
  // first page sets the flag and stays put.
  const PageCase cases[] = {
      {"fits", {1, 3}, 25, 'f', {1, 3}, false},
      {"entry gone: a line back", {1, 0}, 10, 'f', {0, 9}, false},
      {"last line gone", {2, 4}, 24, 'f', {2, 3}, false},
      {"many gone: the last page's last line", {2, 4}, 12, 'f', {1, 1}, false},
      {"all gone", {0, 0}, 0, 'f', {0, 9}, false},
      {"right wraps", {1, 0}, 11, 'r', {0, 0}, false},
      {"left wraps and fits the line", {0, 7}, 11, 'l', {1, 0}, false},
      {"down wraps on a full single page", {0, 9}, 10, 'd', {0, 0}, false},
      {"down past a page turns it", {0, 9}, 11, 'd', {1, 0}, true},
      {"down past the last page wraps", {1, 0}, 11, 'd', {0, 0}, true},
      {"down within the page", {1, 0}, 13, 'd', {1, 1}, false},
      {"up on line 0 of the first page leaves", {0, 0}, 30, 'u', {0, 0}, true},
      {"up on line 0 of a later page", {1, 0}, 11, 'u', {0, 9}, false},
      {"up within the page", {2, 5}, 30, 'u', {2, 4}, false},
  };
  for (const PageCase& c : cases) {
    bool flag = false;
    ListPlace got;
    switch (c.move) {
      case 'f': got = FitToList(c.before, c.count); break;
      case 'l': got = TurnPage(c.before, -1, c.count); break;
      case 'r': got = TurnPage(c.before, 1, c.count); break;
      case 'u': got = LineUp(c.before, c.count, &flag); break;
      default: got = LineDown(c.before, c.count, &flag); break;
    }
    EXPECT_EQ(got.page, c.after.page) << c.what;
    EXPECT_EQ(got.line, c.after.line) << c.what;
    EXPECT_EQ(flag, c.flag) << c.what;
    // Whatever the move, the place ends on a line that exists, unless the list is empty.
    if (c.count > 0) {
      EXPECT_LT(got.line, LinesOnPage(c.count, got.page)) << c.what << ": on a line that is there";
    }
  }
  // Pages hold ten lines each, rounded up; a page beyond the last has no lines.
  EXPECT_EQ(ListPageCount(0), 0);
  EXPECT_EQ(ListPageCount(10), 1);
  EXPECT_EQ(ListPageCount(11), 2);
  EXPECT_EQ(LinesOnPage(11, 1), 1);
  EXPECT_EQ(LinesOnPage(11, 3), 0);
}

// ---- the mode ----

std::vector<std::uint8_t> Replay(int gameType, int character0, int character1, int winner) {
  writers::ReplayFileContent r;
  r.edition = 3011;
  r.gameType = static_cast<std::uint8_t>(gameType);
  r.setup[0] = static_cast<std::uint8_t>(character0);
  r.setup[1] = static_cast<std::uint8_t>(character1);
  r.winner = winner;
  r.battleTime = 3725;
  r.frameCount = 2;
  r.inputRuns[0] = {{0, 2}};
  r.inputRuns[1] = {{0x10, 2}};
  r.settingsRuns = {{0, 2}};
  return writers::ReplayFileBytes(r);
}

class RecordTest : public vq3::test::ModesFixture {
 protected:
  // Each test gets a new replay manager, whose loaded header is read after a replay is chosen.
  void SetUp() override {
    ModesFixture::SetUp();
    replay_.reset(NewReplayManager());
    ASSERT_NE(replay_, nullptr);
  }
  // Files go below the replay folder, sub-folders created as needed, so the relative path is also
  // the name the list should show.
  void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = fs::path("replay") / relative;
    fs::create_directories(path.parent_path());
    writers::WriteBytes(path.string(), bytes);
  }
  // Init followed by 50 idle steps, the fade-in's length, so the mode takes keys; the sounds heard
  // so far are drained.
  void Start() {
    mode_ = std::make_unique<CModeRecord>();
    ASSERT_EQ(mode_->Init(&environment_, &system_, &records_, replay_.get()), S_OK);
    Idle(50);
    ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
    Sounds();
  }
  HRESULT Step(std::initializer_list<int> held = {}) { return ModesFixture::Step(*mode_, held); }
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(), S_OK) << "idle step " << i;
  }
  void Press(int key) {
    ASSERT_EQ(Step({key}), S_OK);
    Idle(14);
  }
  // n replays "r000.rep" ... of versus human.
  void Replays(int n) {
    // Game type 2, character i modulo 11 against 1, winner 0; the three-digit names sort in number
    // order.
    for (int i = 0; i < n; ++i) Write(vq3::test::Numbered("r%03d.rep", i), Replay(2, i % 11, 1, 0));
  }

  std::unique_ptr<CManageReplay> replay_;
  std::unique_ptr<CModeRecord> mode_;
};

TEST_F(RecordTest, InitRefusesMissingObjects) {
  CModeRecord mode;
  EXPECT_EQ(mode.Init(nullptr, &system_, &records_, replay_.get()), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, nullptr, &records_, replay_.get()), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, &system_, nullptr, replay_.get()), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, &system_, &records_, nullptr), E_POINTER);
  // Only the null record and the null replay manager have their own lines checked here, each once.
  EXPECT_TRUE(log_.Has("レコード閲覧：デバイス依存オブジェクトの初期化：レコード情報に NULL を指定しました。\n", 1));
  EXPECT_TRUE(log_.Has("レコード閲覧：デバイス依存オブジェクトの初期化：リプレイ管理クラスに NULL を指定しました。\n", 1));
}

TEST_F(RecordTest, OpensOnTheRecordPageAndTurnsTheCharactersAndPages) {
  // A texture kept before Init is released by it: the keep count reads 0 afterwards.
  ASSERT_EQ(environment_.AddKeepTexture("obj/tex_sys12.bmt"), S_OK);
  records_.Row(0, kRowPlayed) = 3;
  records_.Row(4, kRowPlayed) = 5;
  mode_ = std::make_unique<CModeRecord>();
  ASSERT_EQ(mode_->Init(&environment_, &system_, &records_, replay_.get()), S_OK);
  EXPECT_EQ(environment_.GetKeepTextureCount(), 0);
  EXPECT_EQ(mode_->GetLength(), 50u);
  EXPECT_EQ(effects_.Last().number, 10);
  // Rows 0 and 4 played 3 and 5 times, so the total is 8.
  EXPECT_EQ(mode_->GetTotalPlays(), 8);
  EXPECT_EQ(mode_->GetPage(), CModeRecord::kPageRecord);
  // Keys are ignored while the 50-step fade-in runs: button 2 on its first step leaves the phase
  // at FadeIn.
  ASSERT_EQ(Step({kKeys[0].b2}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeIn) << "no input during the fade-in";
  Idle(49);
  // After 1 + 49 steps the fade-in is over; left from character 0 wraps to 10 with sound 2.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].left));
  EXPECT_EQ(mode_->GetCharacter(), 10) << "wraps over the 11 characters";
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  // Player 1's keys turn the characters as well.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].right));
  EXPECT_EQ(mode_->GetCharacter(), 0);
  // Up and down walk the pages: up from the record page to versus, then down twice back through
  // record to the replay list, which is empty here.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  EXPECT_EQ(mode_->GetPage(), CModeRecord::kPageVersus);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetPage(), CModeRecord::kPageRecord);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetPage(), CModeRecord::kPageReplays);
  EXPECT_EQ(mode_->GetLinesOnPage(), 0);
}

TEST_F(RecordTest, ANewPortraitSlidesInFromTheRight) {
  Start();
  // After one step the portrait has 19 steps left: x is 550 plus 20 per step left, the scale 1.25
  // plus 0.03 per step.
  ASSERT_EQ(Step({kKeys[0].right}), S_OK);
  EXPECT_EQ(mode_->GetRecordSlide(), 19);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetPosition().x, 550.0f + 20.0f * 19);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetScale(), 1.25f + 0.03f * 19);
  Idle(19);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetPosition().x, 550.0f);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetDiffuse()[3], 1.0f);
}

TEST_F(RecordTest, ClearingTheVersusRecordsAsksFirst) {
  records_.Row(0, kRowWinsAgainst + 1) = 4;
  Start();
  // Up to the versus page, where button 4 opens the question with yes preselected.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b4));
  EXPECT_EQ(mode_->GetQuestion(), CModeRecord::kQuestionYes);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  EXPECT_EQ(mode_->GetQuestion(), CModeRecord::kQuestionNo);
  // Button 1 on no closes the question and leaves the wins at 4.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_EQ(mode_->GetQuestion(), CModeRecord::kQuestionClosed);
  EXPECT_EQ(records_.Row(0, kRowWinsAgainst + 1), 4) << "answered no";
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b4));
  // Button 2 closes the question too, without leaving the mode.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b2));
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun) << "button 2 closes the question, the mode stays";
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b4));
  Sounds();
  // Player 1 may answer: button 1 on yes sounds 1 and clears the row.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].b1));
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  EXPECT_EQ(records_.Row(0, kRowWinsAgainst + 1), 0);
}

TEST_F(RecordTest, ListsEveryPathWithRepByItsPathBelowTheFolder) {
  Write("Arc_250101_101010.rep", Replay(0, 3, 4, 1));
  Write("old/Wtc_240101_000000.rep", Replay(4, 5, 6, 0));
  Write("old/deeper/vsH_230101_000000.rep", Replay(2, 7, 8, 1));
  // notes.txt has no .rep anywhere in its path and is the only file left out.
  Write("notes.txt", {'x'});
  Write("saved.rep.bak", Replay(1, 1, 2, 0));
  // A folder named kept.rep makes the text file inside it count.
  Write("kept.rep/inside.txt", {'x'});
  Write("foreign.rep", {'r', 'e', 'p'});
  Start();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  // ".rep" anywhere in the path counts, in the name or in a folder's name.
  ASSERT_EQ(mode_->GetReplays().Count(), 6u);
  // Names sort by byte value, so the upper-case W of old/Wtc comes before old/deeper.
  const std::vector<std::string> expected = {"Arc_250101_101010.rep",     "foreign.rep",
                                             "kept.rep/inside.txt",       "old/Wtc_240101_000000.rep",
                                             "old/deeper/vsH_230101_000000.rep", "saved.rep.bak"};
  EXPECT_EQ(mode_->GetReplays().Names(), expected);
  EXPECT_EQ(mode_->GetLinesOnPage(), 6);
  EXPECT_EQ(mode_->GetLineText(3), "old/Wtc_240101_000000.rep");
  EXPECT_EQ(mode_->GetSummary(0).gameType, 0);
  EXPECT_EQ(mode_->GetSummary(0).character[0], 3);
  // foreign.rep and kept.rep/inside.txt cannot be read as replays and are marked with
  // kReplayForeignGameType.
  EXPECT_EQ(mode_->GetSummary(1).gameType, kReplayForeignGameType);
  EXPECT_EQ(mode_->GetSummary(2).gameType, kReplayForeignGameType);
  EXPECT_EQ(mode_->GetSummary(4).gameType, 2) << "read below its sub-folders";
  EXPECT_EQ(mode_->GetSummary(5).gameType, 1) << "a replay whatever its name ends in";
}

TEST_F(RecordTest, AWorkingFolderNamedAfterReplaysChangesNothing) {
  fs::create_directories("my_replay_box");
  // The working folder's own name contains replay, yet only the path below the replay folder is
  // listed.
  fs::current_path("my_replay_box");
  Write("sub/Trn_250101_000000.rep", Replay(3, 0, 1, -1));
  Start();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  ASSERT_EQ(mode_->GetReplays().Count(), 1u);
  EXPECT_EQ(mode_->GetReplays().Names()[0], "sub/Trn_250101_000000.rep");
  EXPECT_EQ(mode_->GetSummary(0).gameType, 3);
}

TEST_F(RecordTest, ChoosingAReplayLoadsItAndRemembersItsPlace) {
  Replays(12);
  Start();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  EXPECT_EQ(mode_->GetPlace().page, 1);
  EXPECT_EQ(mode_->GetPlace().line, 1);
  Sounds();
  effects_.Clear();
  // Button 1 on a readable replay loads it into the replay manager, stores its index 10 × 1 + 1 =
  // 11 in the game system, and fades out over 30 with a phase of 28 steps.
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  EXPECT_EQ(mode_->IsReplayChosen(), 1);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(mode_->GetLength(), 28u);
  EXPECT_EQ(effects_.Last().number, 11);
  EXPECT_EQ(effects_.Last().param1, 30);
  EXPECT_EQ(system_.replayListPosition, 11);
  EXPECT_EQ(replay_->Header().setup[0][0], 11 % 11) << "r011.rep is loaded";
  ModeOutcome outcome;
  mode_->TellOutcome(&outcome);
  EXPECT_EQ(outcome.replayChosen, 1);
  // The step after the 28 returns 1, ending the mode.
  for (int i = 2; i < 29; ++i) ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(Step(), 1);

  // After the playback the list opens at that replay.
  mode_ = std::make_unique<CModeRecord>();
  ASSERT_EQ(mode_->Init(&environment_, &system_, &records_, replay_.get()), S_OK);
  EXPECT_EQ(mode_->GetPage(), CModeRecord::kPageReplays);
  EXPECT_EQ(mode_->GetPlace().page, 1);
  EXPECT_EQ(mode_->GetPlace().line, 1);
  EXPECT_EQ(mode_->GetLinesOnPage(), 2);
  Idle(50);
  // Leaving forgets it.
  Sounds();
  effects_.Clear();
  // Leaving with button 2 uses a longer fade, 60 with a phase of 58, and sets the stored index
  // back to -1.
  ASSERT_EQ(Step({kKeys[1].b2}), S_OK);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  EXPECT_EQ(mode_->GetLength(), 58u);
  EXPECT_EQ(effects_.Last().param1, 60);
  EXPECT_EQ(system_.replayListPosition, -1);
  EXPECT_EQ(mode_->IsReplayChosen(), 0);
}

TEST_F(RecordTest, AFileThatIsNoReplayOfThisEditionOrIsDamagedCannotBeChosen) {
  Write("a_foreign.rep", {'x', 'y'});
  std::vector<std::uint8_t> damaged = Replay(1, 0, 1, 0);
  // Three bytes cut from the end of a readable replay.
  damaged.resize(damaged.size() - 3);
  Write("b_damaged.rep", damaged);
  std::vector<std::uint8_t> later = Replay(1, 0, 1, 0);
  // Bytes 4 and 5 rewritten with 3904, low byte first.
  later[4] = static_cast<std::uint8_t>(3904 & 0xFF);
  later[5] = static_cast<std::uint8_t>(3904 >> 8);
  Write("c_later.rep", later);
  Start();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  Sounds();
  // On the foreign file button 1 does nothing at all: no sound, and the phase stays Run.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_TRUE(Sounds().empty()) << "not a replay: button 1 does nothing";
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  // On the damaged one the load fails: nothing is chosen and the stored index stays -1.
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun) << "the damaged replay is reported, the list stays";
  EXPECT_EQ(mode_->IsReplayChosen(), 0);
  EXPECT_EQ(system_.replayListPosition, -1);
  // Fourteen more idle steps before the next key.
  ASSERT_NO_FATAL_FAILURE(Idle(14));
  // The later edition's replay keeps other set-ups at the same places.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun) << "another edition's replay is not played";
  EXPECT_EQ(mode_->IsReplayChosen(), 0);
}

TEST_F(RecordTest, DeletingAsksAndRemovesTheFileAndAFailedDeleteSaysSo) {
  Replays(11);
  Start();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));  // page 2: r010.rep alone
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b4));
  EXPECT_EQ(mode_->GetQuestion(), CModeRecord::kQuestionYes);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_FALSE(fs::exists("replay/r010.rep"));
  EXPECT_EQ(mode_->GetReplays().Count(), 10u);
  EXPECT_EQ(mode_->GetPlace().page, 0) << "the only entry of the last page: line 9 of the one before";
  EXPECT_EQ(mode_->GetPlace().line, 9);
  // The file under the cursor vanishes before the delete: the delete fails and says so.
  fs::remove("replay/r009.rep");
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b4));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  EXPECT_TRUE(log_.Has("レコード閲覧：リプレイの削除：ファイルの削除に失敗しました。\n", 1));
  EXPECT_EQ(mode_->GetReplays().Count(), 9u);
  EXPECT_EQ(mode_->GetPlace().line, 8);
}

TEST_F(RecordTest, FilesRemovedFromOutsideKeepThePageWithinTheList) {
  Replays(25);
  Start();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].left));  // the last page, 5 lines
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));  // page 1, line 9
  ASSERT_EQ(mode_->GetPlace().page, 1);
  // 22 of the 25 files removed outside the mode leave r000 to r002.
  for (int i = 3; i < 25; ++i) fs::remove(vq3::test::Numbered("replay/r%03d.rep", i));
  // FindReplays reads the folder again and MakeFileList fits the place from page 1 to page 0's
  // last line, 2.
  ASSERT_EQ(mode_->FindReplays(), S_OK);
  ASSERT_EQ(mode_->MakeFileList(), S_OK);
  EXPECT_EQ(mode_->GetPlace().page, 0);
  EXPECT_EQ(mode_->GetPlace().line, 2);
  EXPECT_EQ(mode_->GetLinesOnPage(), 3);
  EXPECT_EQ(mode_->GetLineText(2), "r002.rep");
  EXPECT_TRUE(mode_->GetLineText(3).empty());
  // A file gone between the listing and the reading of its header stays on
  // its line, as a file that cannot be played.
  fs::remove("replay/r001.rep");
  // MakeFileList alone keeps the three names of the last FindReplays; r001's header can no longer
  // be read, so its line shows it as foreign while r000 still reads game type 2.
  ASSERT_EQ(mode_->MakeFileList(), S_OK);
  EXPECT_EQ(mode_->GetLinesOnPage(), 3);
  EXPECT_EQ(mode_->GetSummary(1).gameType, kReplayForeignGameType);
  EXPECT_EQ(mode_->GetSummary(0).gameType, 2);
}

TEST_F(RecordTest, ExactlyTenReplaysNeverTurnThePage) {
  Replays(10);
  Start();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  Sounds();
  // With a single page, right neither moves the place nor makes a sound.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(mode_->GetPlace().page, 0);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  EXPECT_EQ(mode_->GetPage(), CModeRecord::kPageRecord) << "up from line 0 of the first page";
}

TEST_F(RecordTest, MoreThanAThousandFilesAreReportedAndTheFirstThousandListed) {
  // 1001 files that are no replays; only their number matters here.
  for (int i = 0; i < 1001; ++i) Write(vq3::test::Numbered("x%04d.rep", i), {'x'});
  Start();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  // Listing stops at 1000 and logs its line once; the replay page still opens.
  EXPECT_TRUE(log_.Has("リプレイファイル数が許容数を超えました。\n", 1));
  EXPECT_EQ(mode_->GetReplays().Count(), 1000u);
  EXPECT_EQ(mode_->GetPage(), CModeRecord::kPageReplays);
}

TEST_F(RecordTest, DrawsEachPage) {
  Write("Arc_250101_101010.rep", Replay(0, 3, 4, 1));
  Start();
  // On the record page character 0's portrait covers (700, 300).
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  // The portrait of character 0 at scale 1.25 around (550, 300).
  EXPECT_TRUE(vq::test::ColourNear(Pixel(700, 300), vq3::test::PortraitColour(0) & 0xFFFFFF, 3));
  // On the versus page there is no portrait, and the background shows at the same spot.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].up));
  Idle(20);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  EXPECT_TRUE(vq::test::ColourNear(Pixel(700, 300), vq3::test::kBackgroundColour & 0xFFFFFF, 3)) << "no portrait";
  // The row heading of character 0 in the name list at (84, 150).
  EXPECT_TRUE(vq::test::ColourNear(Pixel(84, 150), vq3::test::kLabelColour & 0xFFFFFF, 3));
  // Down twice from versus, through the record page to the replay list, whose one entry is under
  // the cursor.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].down));
  Idle(20);
  ASSERT_EQ(DrawMode(*mode_), S_OK);
  // The game-type label of the replay under the cursor at (608, 170).
  EXPECT_TRUE(vq::test::ColourNear(Pixel(608, 170), vq3::test::kLabelColour & 0xFFFFFF, 3));
}

}  // namespace
