// The battle end of the earlier edition: the portrait's slide and the
// message on the 50th step, the grade from the winner's life, the message
// chosen from "dat/msg_chr%02d.dat" by grade and loser (and the runtime's
// rand), bad message files, the continue question after a lost arcade
// battle, the replay-save request, the kept textures and voices, and the
// figures drawn.
#include "virelquand/game/modes/mode_battle_end.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/crt_rand.h"
#include "tests/support/pixels.h"
#include "tests/virelquand/game/modes/modes_fixture.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/rules/battle_end_layout.h"

using namespace vq3;
using vq3::test::kKeys;
using writers::MessageEntry;

namespace {

// Full-width letters: "\x82\x60" is Ａ, each next letter one more.
std::string Letters(const char* ascii) {
  // Each ASCII capital becomes a two-byte pair, lead byte 0x82 then 0x60 plus its distance from
  // 'A', so Letters("CD") gives 0x82 0x62 0x82 0x63; the tests pass only capitals.
  std::string out;
  for (const char* p = ascii; *p; ++p) {
    out += '\x82';
    out += static_cast<char>(0x60 + (*p - 'A'));
  }
  return out;
}

// Every test reads the mode through info_ words set here and in the test body before Start, and
// through the fixture's environment, system, effects and sounds.
class BattleEndTest : public vq3::test::ModesFixture {
 protected:
  void SetUp() override {
    ModesFixture::SetUp();
    // Defaults a test may overwrite before Start: a versus-computer battle of characters 2 and 5
    // won by side 0, which kept 1600 of 2000 life (80 %) over the battle and 900 of 1000 (90 %) in
    // the last round.
    info_.word[kInfoGameType] = kGameVersusComputer;
    info_.word[kInfoCharacter] = 2;
    info_.word[kInfoCharacter + 1] = 5;
    info_.word[kInfoWinner] = 0;
    info_.word[kInfoWinnerLifeMax] = 2000;
    info_.word[kInfoWinnerLifeLeft] = 1600;
    info_.word[kInfoLastRoundLifeMax] = 1000;
    info_.word[kInfoLastRoundLifeLeft] = 900;
  }
  void TearDown() override {
    // Drops any scripted rand results a test set, so none carry over into the next test.
    vq::SetRandScript(nullptr, 0);
    ModesFixture::TearDown();
  }
  void Start() {
    // Each call builds a fresh mode, so a test may change info_ and call Start again; the
    // unique_ptr destroys the previous mode.
    mode_ = std::make_unique<CModeBattleEnd>();
    ASSERT_EQ(mode_->Init(&environment_, &system_, &info_), S_OK);
  }
  HRESULT Step(std::initializer_list<int> held = {}) { return ModesFixture::Step(*mode_, held); }
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(), S_OK) << "idle step " << i;
  }
  void Press(int key) {
    // One step with the key held, then 14 steps with nothing held, so the next Press starts from
    // released keys.
    ASSERT_EQ(Step({key}), S_OK);
    Idle(14);
  }
  // Through the 50 steps of the first phase.
  void Arrive() {
    Start();
    Idle(50);
    ASSERT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
    // Drains the sounds played during arrival, so later Sounds() calls in a test see only what its
    // own steps caused.
    Sounds();
  }
  ModeOutcome Outcome() const {
    // A fresh ModeOutcome is filled by the mode itself through TellOutcome.
    ModeOutcome outcome;
    mode_->TellOutcome(&outcome);
    return outcome;
  }
  // Whether the message texture has text at (x, y).
  bool TextAt(int x, int y) {
    IDirect3DTexture8* texture = mode_->GetMessageTexture();
    D3DLOCKED_RECT locked{};
    // Lock failure reads as no text. Pitch is in bytes, so halving it gives the row length in
    // 16-bit texels.
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return false;
    const auto* row = static_cast<const std::uint16_t*>(locked.pBits) + y * (locked.Pitch / 2);
    bool text = false;
    // A texel counts as text when its top four bits are nonzero; the scan covers 28 texels from x,
    // one character's advance in the message layout tested below.
    for (int dx = 0; dx < 28 && !text; ++dx) text = (row[x + dx] >> 12) != 0;
    texture->UnlockRect(0);
    return text;
  }

  std::unique_ptr<CModeBattleEnd> mode_;
};

TEST_F(BattleEndTest, InitRefusesMissingObjects) {
  CModeBattleEnd mode;
  // Each pointer is left null alone, so every check is reached by itself.
  EXPECT_EQ(mode.Init(nullptr, &system_, &info_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, nullptr, &info_), E_POINTER);
  EXPECT_EQ(mode.Init(&environment_, &system_, nullptr), E_POINTER);
  EXPECT_TRUE(log_.Has("バトル終了：デバイス依存オブジェクトの初期化：バトル情報に NULL を指定しました。\n", 1));
}

TEST_F(BattleEndTest, ThePortraitSlidesInAndTheMessageComesOnTheFiftiethStep) {
  Start();
  EXPECT_EQ(effects_.Last().number, 10);
  EXPECT_EQ(effects_.Last().param2, 0xFFFFFF);
  EXPECT_EQ(mode_->GetLength(), 50u);
  EXPECT_EQ(system_.GetIntroTrack(), CModeBattleEnd::kEndTrack);
  // For winner 0 the portrait starts off the left edge.
  EXPECT_FLOAT_EQ(mode_->GetPortraitX(), -400.0f);
  // The portrait holds still while the counter runs from 0 to 14, then moves 26 per step from
  // counter 15, so the 16th step puts it at -400 + 26 = -374.
  Idle(15);
  EXPECT_FLOAT_EQ(mode_->GetPortraitX(), -400.0f);
  ASSERT_EQ(Step(), S_OK);  // counter 15
  EXPECT_FLOAT_EQ(mode_->GetPortraitX(), -374.0f);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetDiffuse()[3], 0.0f);
  Idle(33);  // counter 48
  // Counter 48 means 34 moves of 26: -400 + 884 = 484. The alpha climbs by 1/35 per step from 0 at
  // counter 15, giving 33/35 here.
  EXPECT_FLOAT_EQ(mode_->GetPortraitX(), -400.0f + 34 * 26.0f);
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetDiffuse()[3], 33.0f / 35.0f);
  EXPECT_TRUE(mode_->GetFirstLine().empty());
  ASSERT_EQ(Step(), S_OK);  // counter 49
  // The message arrives on counter 49, the 50th step, and the alpha is full from then on.
  EXPECT_FLOAT_EQ(mode_->GetPortrait()->GetDiffuse()[3], 1.0f);
  // Character 2 won with 80 %: grade 0, "Ａ" and the grade's digit, then "２".
  EXPECT_EQ(mode_->GetFirstLine(), "\x82\x60\x82\x4F");
  EXPECT_EQ(mode_->GetSecondLine(), "\x82\x51");
  // Lines start at x 20, at y 470 and 510, with characters 28 apart, so x 76 (the third slot)
  // stays empty for a two-character first line.
  EXPECT_TRUE(TextAt(20, 470)) << "the first line's first character";
  EXPECT_TRUE(TextAt(48, 470)) << "its second, 28 to the right";
  EXPECT_TRUE(TextAt(20, 510)) << "the second line";
  EXPECT_FALSE(TextAt(76, 470));
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

TEST_F(BattleEndTest, PlayerOnesWinSlidesFromTheRight) {
  info_.word[kInfoWinner] = 1;
  Start();
  // For winner 1 the portrait starts off the right edge and makes the same 34 moves leftwards,
  // ending at 1200 - 884 = 316; the statistics then sit at x 520 instead of 40.
  EXPECT_FLOAT_EQ(mode_->GetPortraitX(), 1200.0f);
  Idle(50);
  EXPECT_FLOAT_EQ(mode_->GetPortraitX(), 1200.0f - 34 * 26.0f);
  EXPECT_EQ(mode_->GetSecondLine(), "\x82\x54") << "character 5's message";
  EXPECT_FLOAT_EQ(mode_->StatisticsX(), 520.0f);
}

// One case: the winner's life maximum, the life left, and the grade expected from them.
struct GradeCase {
  int max;
  int left;
  int grade;
};

TEST_F(BattleEndTest, TheGradeFollowsTheLifeKept) {
  // Grades follow the share kept: above 75 % gives 0, above 50 % gives 1, above 25 % gives 2,
  // otherwise 3. 1520 of 2000 is 76 % and grade 0, and a zero maximum yields 3.
  const GradeCase cases[] = {{100, 76, 0}, {100, 75, 1}, {100, 51, 1}, {100, 50, 2},
                             {100, 26, 2}, {100, 25, 3}, {2000, 1520, 0}, {0, 0, 3}};
  for (const GradeCase& c : cases) {
    info_.word[kInfoWinnerLifeMax] = c.max;
    info_.word[kInfoWinnerLifeLeft] = c.left;
    // Start rebuilds the mode for each case, so every grade is computed from fresh info_ words.
    Start();
    EXPECT_EQ(mode_->GetGrade(), c.grade) << c.left << " of " << c.max;
  }
}

TEST_F(BattleEndTest, TheFirstMatchingEntryAndTheRuntimesRandChooseTheMessage) {
  // An entry holds the loser, the grade, message pairs and an optional field. The first entry
  // whose loser matches (99 matching any loser), whose grade matches and which has at least one
  // pair is chosen, so the LATE entry is never reached.
  const std::vector<MessageEntry> entries = {
      {5, 1, {{Letters("NO"), Letters("NO")}}, std::nullopt},             // another grade
      {7, 0, {{Letters("OTHER"), Letters("X")}}, std::nullopt},           // another loser
      {99, 0, {}, std::nullopt},                                         // no messages: passed over
      {99, 0, {{Letters("A"), Letters("B")}, {Letters("C"), Letters("D")}, {Letters("E"), Letters("F")}},
       std::nullopt},
      {5, 0, {{Letters("LATE"), Letters("LATE")}}, std::nullopt},         // comes after the match
  };
  // Only the winner's file (character 2, hence msg_chr02.dat) is rebuilt from these entries; the
  // other files stay as ModeFiles gives them.
  std::vector<writers::Dat1File> files = vq3::test::ModeFiles();
  for (auto& f : files)
    if (f.name == "dat/msg_chr02.dat") f.data = writers::BuildMessageFile(entries);
  vq::test::TestArchive archive(files);
  const int rolls[] = {7};  // 7 % 3 + 1: the second pair
  vq::SetRandScript(rolls, 1);
  Start();
  Idle(50);
  EXPECT_EQ(mode_->GetFirstLine(), Letters("C"));
  EXPECT_EQ(mode_->GetSecondLine(), Letters("D"));
}

TEST_F(BattleEndTest, LongLinesAreCutAndNoMatchShowsNoMessage) {
  const std::string longLine(3000, '\x82');
  std::vector<writers::Dat1File> files = vq3::test::ModeFiles();
  for (auto& f : files)
    if (f.name == "dat/msg_chr02.dat") f.data = writers::BuildMessageFile({{99, 0, {{longLine, ""}}, std::nullopt}});
  vq::test::TestArchive archive(files);
  Start();
  Idle(50);
  // A line of 3000 bytes comes back as 999.
  EXPECT_EQ(mode_->GetFirstLine().size(), 999u);
  info_.word[kInfoWinnerLifeLeft] = 100;  // grade 3: no entry
  Start();
  Idle(50);
  // With no matching entry the lines stay empty and the mode keeps running rather than failing.
  EXPECT_TRUE(mode_->GetFirstLine().empty());
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
}

TEST_F(BattleEndTest, AMissingOrForeignMessageFileFailsTheStep) {
  struct Case {
    const char* what;
    bool remove;
  };
  for (const Case c : {Case{"missing", true}, Case{"foreign", false}}) {
    std::vector<writers::Dat1File> files = vq3::test::ModeFiles();
    // The file is removed only in the missing case; in the foreign case it stays but is rebuilt
    // with the tag "gsm_", which the mode reads and rejects.
    std::erase_if(files, [&](const writers::Dat1File& f) { return c.remove && f.name == "dat/msg_chr02.dat"; });
    for (auto& f : files)
      if (f.name == "dat/msg_chr02.dat") f.data = writers::BuildMessageFile({}, "gsm_");
    vq::test::TestArchive archive(files);
    Start();
    Idle(49);
    // The file is read on the 50th step, the step on which the message comes, so that step fails
    // and the 49 before it pass.
    EXPECT_EQ(Step(), E_FAIL) << c.what;
  }
  EXPECT_TRUE(log_.Has("バトル終了：メッセージ：ファイルのオープンに失敗しました。\n", 1));
  EXPECT_TRUE(log_.Has("バトル終了：メッセージ：情報が不正です。\n", 1));
}

TEST_F(BattleEndTest, OutsideTheArcadeButton1Leaves) {
  info_.word[kInfoGameType] = kGameVersusHuman;
  info_.word[kInfoWinner] = 1;
  ASSERT_EQ(environment_.AddKeepTexture("obj/tex_sys12.bmt"), S_OK);
  Arrive();
  effects_.Clear();
  // Side 1's button 1 ends a non-arcade battle at once, with no question.
  ASSERT_EQ(Step({kKeys[1].b1}), S_OK);
  EXPECT_TRUE(Sounds().empty()) << "leaving is silent";
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  // Fade-out of 58 through effect 11 with param1 60; the battle's kept textures are released at
  // once.
  EXPECT_EQ(mode_->GetLength(), 58u);
  EXPECT_EQ(effects_.Last().number, 11);
  EXPECT_EQ(effects_.Last().param1, 60);
  EXPECT_EQ(environment_.GetKeepTextureCount(), 0) << "the battle's pictures go";
  // The press was step 1 of the fade-out; steps 2 to 58 return S_OK, and step 59 returns 1, which
  // ends the mode.
  for (int i = 2; i < 59; ++i) ASSERT_EQ(Step(), S_OK);
  EXPECT_EQ(Step(), 1);
  // Button 4 was never pressed, so no replay is requested.
  EXPECT_EQ(Outcome().saveReplay, 0);
}

TEST_F(BattleEndTest, AWonArcadeBattleLeavesWithoutAQuestion) {
  info_.word[kInfoGameType] = kGameArcade;
  info_.word[kInfoHumanSide] = 0;
  Arrive();
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  // Side 0 won and is the human side, so -1 (no question) stays.
  EXPECT_EQ(mode_->GetContinueChoice(), -1);
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
}

TEST_F(BattleEndTest, ALostArcadeBattleAsksAndContinuingKeepsTheBattle) {
  info_.word[kInfoGameType] = kGameArcade;
  info_.word[kInfoHumanSide] = 1;  // side 0 won: the player lost
  ASSERT_EQ(environment_.AddKeepTexture("obj/tex_sys12.bmt"), S_OK);
  Arrive();
  // Keys from either side drive the question: side 1's button 1 opens it with yes (0) selected.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].b1));
  EXPECT_EQ(mode_->GetContinueChoice(), 0) << "the question, yes selected";
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseRun);
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  EXPECT_EQ(mode_->GetContinueChoice(), 1);
  // Moving the choice plays sound 2.
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].left));
  EXPECT_EQ(mode_->GetContinueChoice(), 0);
  // Drains the cursor sound of the left press.
  Sounds();
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  // Confirming plays sound 1.
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
  EXPECT_EQ(environment_.GetKeepTextureCount(), 1) << "kept for the same battle again";
  EXPECT_EQ(Outcome().declinedContinue, 0);
}

TEST_F(BattleEndTest, DecliningTheContinueGivesTheBattleBack) {
  info_.word[kInfoGameType] = kGameArcade;
  info_.word[kInfoHumanSide] = 1;
  ASSERT_EQ(environment_.AddKeepTexture("obj/tex_sys12.bmt"), S_OK);
  Arrive();
  // Choice 1 is declining: confirming it releases the kept textures and reports declinedContinue
  // 1.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].right));
  ASSERT_EQ(Step({kKeys[0].b1}), S_OK);
  EXPECT_EQ(environment_.GetKeepTextureCount(), 0);
  EXPECT_EQ(Outcome().declinedContinue, 1);
}

TEST_F(BattleEndTest, Button4RequestsTheReplayOnce) {
  Arrive();
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[1].b4));
  EXPECT_EQ(mode_->GetSaveRequest(), 1);
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  // A second request, from the other side, plays nothing and changes nothing.
  ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b4));
  EXPECT_TRUE(Sounds().empty()) << "once only";
  EXPECT_EQ(Outcome().saveReplay, 1);
}

// The figures of a battle with distinct words: the winner kept 80 % over
// the battle and 90 % in the last round; the loser received at most 3 hits
// and 450 damage in one combo in the last round, 12 hits and 1875 damage
// over the battle.
struct FiguresCase {
  // Which side won and how many rounds the battle took, with the figures EndStatistics must return
  // in order.
  int winner;
  int rounds;
  std::vector<EndFigure> figures;
};

// Lets GoogleTest print a case by winner and rounds when a parameterised test fails.
void PrintTo(const FiguresCase& c, std::ostream* os) { *os << "winner " << c.winner << ", rounds " << c.rounds; }

// The battle's block at column x: label 18, the percentage 80 in 4 digits, label 19, then label 16
// with 12 hits and label 17 with 1875 in 5 digits; rows are 40 apart from y 280, each number 3
// above its label.
std::vector<EndFigure> BattleBlock(float x) {
  return {{18, 0, 0, x, 280.0f},       {0, 80, 4, x + 140.0f, 277.0f}, {19, 0, 0, x + 220.0f, 280.0f},
          {16, 0, 0, x, 320.0f},       {0, 12, 4, x + 140.0f, 317.0f}, {17, 0, 0, x, 360.0f},
          {0, 1875, 5, x + 120.0f, 357.0f}};
}

// Headings 23 (y 40) and 24 (y 240), then the last round's block with 90 %, 3 hits and 450 damage
// in the same layout from y 80, followed by the battle's block.
std::vector<EndFigure> BothBlocks(float x) {
  std::vector<EndFigure> f = {{23, 0, 0, x, 40.0f},          {24, 0, 0, x, 240.0f},
                              {18, 0, 0, x, 80.0f},          {0, 90, 4, x + 140.0f, 77.0f},
                              {19, 0, 0, x + 220.0f, 80.0f}, {16, 0, 0, x, 120.0f},
                              {0, 3, 4, x + 140.0f, 117.0f}, {17, 0, 0, x, 160.0f},
                              {0, 450, 5, x + 120.0f, 157.0f}};
  for (const EndFigure& e : BattleBlock(x)) f.push_back(e);
  return f;
}

// Combines the battle-end fixture with a FiguresCase parameter, so each instance gets a fresh
// info_.
class BattleEndFiguresTable : public BattleEndTest, public testing::WithParamInterface<FiguresCase> {};

TEST_P(BattleEndFiguresTable, EachRowShowsTheLosersComboOfItsBlockOnTheWinnersSide) {
  const FiguresCase& c = GetParam();
  info_.word[kInfoWinner] = c.winner;
  info_.word[kInfoRounds] = c.rounds;
  info_.word[kInfoComboHitsRound] = 3;
  info_.word[kInfoComboHitsBattle] = 12;
  info_.word[kInfoComboDamageRound] = 450;
  info_.word[kInfoComboDamageBattle] = 1875;
  // EndStatistics is called directly with info_ and the winner, with no mode built.
  const std::vector<EndFigure> got = EndStatistics(info_, c.winner);
  ASSERT_EQ(got.size(), c.figures.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const EndFigure& a = got[i];
    const EndFigure& e = c.figures[i];
    EXPECT_EQ(a.glyph, e.glyph) << i;
    EXPECT_EQ(a.value, e.value) << i;
    EXPECT_EQ(a.digits, e.digits) << i;
    EXPECT_FLOAT_EQ(a.x, e.x) << i;
    EXPECT_FLOAT_EQ(a.y, e.y) << i;
  }
  // The save hint sits on the winner's side too.
  EXPECT_FLOAT_EQ(EndSaveHintX(c.winner), c.winner == 0 ? 140.0f : 660.0f);
}

// Winner 0 uses column 40 and winner 1 column 520; a battle of one round gets only the battle's
// block, and two or three rounds get both.
INSTANTIATE_TEST_SUITE_P(Results, BattleEndFiguresTable,
                         testing::Values(FiguresCase{0, 2, BothBlocks(40.0f)}, FiguresCase{1, 3, BothBlocks(520.0f)},
                                         FiguresCase{1, 1, BattleBlock(520.0f)}, FiguresCase{0, 1, BattleBlock(40.0f)}));

// One player leaves with button 1 in the very step in which the other asks
// for the replay: the screen ends and the replay is saved all the same.
TEST_F(BattleEndTest, Button4InTheStepThatLeavesStillRequestsTheReplay) {
  // One case names a game type, the human side, and whether button 1 first opens the continue
  // question.
  struct Case {
    const char* what;
    int gameType;
    int humanSide;
    bool question;  // button 1 first opens the continue question
  };
  const Case cases[] = {
      {"versus", kGameVersusHuman, 0, false},
      {"the continue question answered", kGameArcade, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    info_.word[kInfoGameType] = c.gameType;
    info_.word[kInfoHumanSide] = c.humanSide;
    Arrive();
    if (c.question) {
      // In the arcade case this press opens the question, so the next button 1 answers it.
      ASSERT_NO_FATAL_FAILURE(Press(kKeys[0].b1));
    }
    Sounds();
    // Side 0's button 1 and side 1's button 4 are held in the same step.
    ASSERT_EQ(Step({kKeys[0].b1, kKeys[1].b4}), S_OK);
    EXPECT_EQ(mode_->GetPhase(), CModeBase::kPhaseFadeOut);
    EXPECT_EQ(mode_->GetSaveRequest(), 1);
    // Only the request plays a sound; leaving is silent.
    EXPECT_EQ(Sounds(), std::vector<int>{1}) << "the request's confirmation";
    // The request does not change the fade: 58 steps more, with step 59 ending the mode.
    for (int i = 2; i < 59; ++i) ASSERT_EQ(Step(), S_OK);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Outcome().saveReplay, 1);
  }
}

TEST_F(BattleEndTest, TheRoundBlockIsDrawnOnlyWhenMoreThanOneRoundWasNeeded) {
  for (int rounds : {1, 2}) {
    info_.word[kInfoRounds] = rounds;
    Arrive();
    // Arrive rebuilds the mode, so each round count is drawn from a fresh mode.
    ASSERT_EQ(DrawMode(*mode_), S_OK);
    // The heading of the last round at the column's top (the number sheet
    // is light grey in this archive), the battle's block always.
    const bool heading = vq::test::ColourNear(Pixel(60, 48), vq3::test::kLabelColour & 0xFFFFFF, 3);
    EXPECT_EQ(heading, rounds > 1) << rounds;
    EXPECT_TRUE(vq::test::ColourNear(Pixel(60, 288), vq3::test::kLabelColour & 0xFFFFFF, 3)) << rounds;
    // The portrait arrived right of the middle, over the background.
    EXPECT_TRUE(vq::test::ColourNear(Pixel(600, 200), vq3::test::PortraitColour(2) & 0xFFFFFF, 3));
  }
}

}  // namespace
