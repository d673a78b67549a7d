// record.dat: loading, saving and the record rules of UpdateRecord.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/record_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/log_capture.h"
#include "virelquand4/game/system/manage_system.h"

using namespace vq4;

namespace {

using Words = std::array<std::int32_t, writers::kRecordWords>;

// Each test runs in its own scratch directory with a fresh CManageSystem; the object is reset in
// TearDown, or earlier, so its destructor runs before the file faults are cleared.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch.ok()); }
  void TearDown() override {
    system.reset();
    platform::ClearFileFaults();
  }
  // Writes record.dat with the given magic; keep, when not -1, cuts the file to that many bytes,
  // which the damaged cases use.
  void Write(const Words& words, const char* magic = "rcd_", long long keep = -1) {
    ASSERT_TRUE(writers::WriteBytes("record.dat", writers::RecordFileBytes(words, magic, keep)));
  }
  // Reads the saved file back as record words after checking its full size of 3164 bytes; RawDisk
  // skips the size check so damaged files can be compared byte for byte.
  Words OnDisk() {
    std::vector<BYTE> bytes;
    EXPECT_TRUE(platform::ReadWholeFile("record.dat", bytes));
    EXPECT_EQ(bytes.size(), 3164u);
    return writers::RecordWordsOf(bytes);
  }
  std::vector<BYTE> RawDisk() {
    std::vector<BYTE> bytes;
    platform::ReadWholeFile("record.dat", bytes);
    return bytes;
  }

  fixtures::ScratchDir scratch;
  vq::test::LogCapture log;
  std::unique_ptr<CManageSystem> system = std::make_unique<CManageSystem>();
};

// With no record.dat, LoadRecord writes one holding the default words and reports it; the rules
// table then makes characters 0, 1, 4 and 5 selectable, with two colours each.
TEST_F(RecordTest, AMissingFileIsCreatedWithTheDefaults) {
  ASSERT_EQ(system->LoadRecord(), S_OK);
  EXPECT_TRUE(log.Has("レコードファイルを作成します。\n", 0));
  std::vector<BYTE> raw = RawDisk();
  ASSERT_EQ(raw.size(), 3164u);
  EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4), "rcd_");
  EXPECT_EQ(OnDisk(), writers::DefaultRecordWords());
  EXPECT_EQ(system->records.header, 390);
  EXPECT_EQ(system->records.lastSelection[1][0], 1);
  const int selectable[10] = {1, 1, 0, 0, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(system->rules.selectable[i], selectable[i]);
    EXPECT_EQ(system->rules.colourCount[i], 2);
  }
  EXPECT_EQ(system->recordCursor, -1);
}

// An upper-case magic is accepted on load, but SaveRecord writes it lower-case; words not checked
// here, such as the reserved word and the last word, must still come back unchanged.
TEST_F(RecordTest, EveryWordIsReadAndWrittenBackAsItWas) {
  Words w = writers::DefaultRecordWords();
  w[writers::kRecordWordHeader] = 123;
  w[writers::kRecordWordBattles] = 12;
  w[writers::RecordRowWord(3, 0)] = 4;
  w[writers::RecordRowWord(19, 32)] = -7;
  w[writers::kRecordWordLastSelection + 0] = 5;
  w[writers::kRecordWordLastSelection + 1] = 1;
  w[writers::kRecordWordLastSelection + 2] = 1;
  w[writers::kRecordWordLastSelection + 3] = 4;
  w[writers::kRecordWordLastStage] = 3;
  w[writers::kRecordWordPlayTime] = 3600;
  w[writers::kRecordWordReserved] = 77;
  w[writers::kRecordWords - 1] = 99;
  Write(w, "RCD_");
  ASSERT_EQ(system->LoadRecord(), S_OK);
  EXPECT_EQ(system->records.header, 123);
  EXPECT_EQ(system->records.battles, 12);
  EXPECT_EQ(system->records.rows[3][0], 4);
  EXPECT_EQ(system->records.rows[19][32], -7);
  EXPECT_EQ(system->records.lastSelection[0][0], 5);
  EXPECT_EQ(system->records.lastSelection[1][0], 4);
  EXPECT_EQ(system->records.lastStage, 3);
  EXPECT_EQ(system->records.playTime, 3600);
  ASSERT_EQ(system->SaveRecord(), S_OK);
  EXPECT_EQ(OnDisk(), w);
  std::vector<BYTE> raw = RawDisk();
  EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4), "rcd_");
}

struct DamagedCase {
  const char* what;
  const char* magic;
  long long keep;
};

class RecordDamaged : public RecordTest, public ::testing::WithParamInterface<DamagedCase> {};

// A file with a wrong magic or cut short makes LoadRecord fail and show an error, and the file on
// disk must keep its earlier bytes even after the object is destroyed.
TEST_P(RecordDamaged, IsRefusedWithABoxAndLeftAlone) {
  Write(writers::DefaultRecordWords(), GetParam().magic, GetParam().keep);
  std::vector<BYTE> before = RawDisk();
  EXPECT_EQ(system->LoadRecord(), E_FAIL);
  EXPECT_TRUE(log.Has("メイン：レコードの読み込み：レコード情報が不正です。\n", 1));
  system.reset();  // never saves records it could not load
  EXPECT_EQ(RawDisk(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, RecordDamaged,
                         ::testing::Values(DamagedCase{"bad magic", "rcdX", -1}, DamagedCase{"config magic", "cfg_", -1},
                                           DamagedCase{"one byte short", "rcd_", 3163},
                                           DamagedCase{"magic only", "rcd_", 4}, DamagedCase{"two bytes", "rcd_", 2},
                                           DamagedCase{"empty", "rcd_", 0}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // description's spaces are replaced.
                           std::string n = info.param.what;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

// Stored last stage and the two sides' last selections, three words per side with the character
// first, followed by the values LoadRecord must leave after checking them.
struct SelectionCase {
  std::int32_t stage, c0, v0, k0, c1, v1, k1;
  std::int32_t wantStage, wantC0, wantV0, wantK0, wantC1, wantV1, wantK1;
};

class RecordSelection : public RecordTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(RecordSelection, LastStageAndSelectionAreCheckedBeforeUse) {
  const SelectionCase& c = GetParam();
  Words w = writers::DefaultRecordWords();
  w[writers::kRecordWordLastStage] = c.stage;
  const std::int32_t sel[6] = {c.c0, c.v0, c.k0, c.c1, c.v1, c.k1};
  for (int i = 0; i < 6; ++i) w[writers::kRecordWordLastSelection + i] = sel[i];
  Write(w);
  ASSERT_EQ(system->LoadRecord(), S_OK);
  EXPECT_EQ(system->records.lastStage, c.wantStage);
  const std::int32_t want[6] = {c.wantC0, c.wantV0, c.wantK0, c.wantC1, c.wantV1, c.wantK1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(system->records.lastSelection[i / 3][i % 3], want[i]) << "word " << i;
}

// In this table stages 7 and -1 become 0; a character that is out of range or not selectable
// becomes the side's default, 0 for side 0 and 1 for side 1, while the side's other words are
// kept; a second word of 2 and third words of 2 and 0x7FFFFFFF become 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordSelection,
    ::testing::Values(SelectionCase{2, 4, 1, 1, 5, 0, 1, 2, 4, 1, 1, 5, 0, 1},
                      SelectionCase{7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0},
                      SelectionCase{-1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0},
                      SelectionCase{3, 12, 0, 0, -3, 0, 0, 3, 0, 0, 0, 1, 0, 0},
                      SelectionCase{0, 9, 2, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},
                      SelectionCase{1, 2, 0, 1, 7, 1, 1, 1, 0, 0, 1, 1, 1, 1},
                      SelectionCase{0, 4, 1, 2, 5, 1, 0x7FFFFFFF, 0, 4, 1, 0, 5, 1, 0}));

TEST_F(RecordTest, AFailedSaveKeepsTheOldFile) {
  ASSERT_EQ(system->LoadRecord(), S_OK);
  std::vector<BYTE> before = RawDisk();
  system->records.battles = 55;
  // SaveRecord fails to open its file, leaving record.dat untouched and no record.dat.tmp behind;
  // once the fault is cleared, destroying the object saves the changed battle count.
  platform::SetFileFault({"record.dat", false, 100});
  EXPECT_EQ(system->SaveRecord(), E_FAIL);
  EXPECT_TRUE(log.Has("メイン：レコードの保存：ファイルのオープンに失敗しました。\n", 1));
  EXPECT_EQ(RawDisk(), before);
  EXPECT_FALSE(platform::FileExists("record.dat.tmp"));
  platform::ClearFileFaults();
  system.reset();  // the destructor saves what was loaded
  EXPECT_EQ(OnDisk()[writers::kRecordWordBattles], 55);
}

TEST_F(RecordTest, UpdateRecordNeedsBothStatistics) {
  RoundStats s{};
  const RoundStats* one[2] = {&s, nullptr};
  // UpdateRecord needs an array of two statistics pointers; a null array or a null second entry is
  // refused with E_POINTER and shows an error.
  EXPECT_EQ(system->UpdateRecord(nullptr), E_POINTER);
  EXPECT_EQ(system->UpdateRecord(one), E_POINTER);
  EXPECT_TRUE(log.Has("レコードの更新：バトル結果構造体に NULL を指定しました。\n", 1));
}

struct Change {
  int row, word, value;
};

// One UpdateRecord situation; a result of 1 is S_FALSE, meaning nothing is counted, and changes
// lists only the row words expected to differ.
struct UpdateCase {
  const char* what;
  int gameType, courseStage, winner, chooser, character0, character1;
  HRESULT result;
  std::vector<Change> changes;  // row words that differ from the starting records
};

class RecordUpdate : public RecordTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(RecordUpdate, FollowsGameTypeCourseStageAndWinner) {
  const UpdateCase& c = GetParam();
  ASSERT_EQ(system->LoadRecord(), S_OK);
  // Earlier bests of character 4, to see that only larger values replace them.
  system->records.rows[4][21] = 5;
  system->records.rows[4][22] = 1000;
  // The snapshot is taken after the earlier bests are set, so the expected rows start from them.
  RecordData start = system->records;
  system->gameType = c.gameType;
  system->courseStage = c.courseStage;
  system->battleResult.winner = c.winner;
  system->chooserSide = c.chooser;
  system->sides[0].character = c.character0;
  system->sides[1].character = c.character1;
  // Side 0's character was hit for combos of 7 and 900, side 1's for 3 and 2500.
  RoundStats s0{}, s1{};
  s0.bestComboCount = 7;
  s0.bestComboDamage = 900;
  s1.bestComboCount = 3;
  s1.bestComboDamage = 2500;
  const RoundStats* stats[2] = {&s0, &s1};
  ASSERT_EQ(system->UpdateRecord(stats), c.result);

  RecordData want = start;
  if (c.result == S_OK) want.battles += 1;
  for (const Change& ch : c.changes) want.rows[ch.row][ch.word] = ch.value;
  // Every row word is compared, not only the listed ones, so an update that touches the wrong
  // character fails.
  for (int r = 0; r < kRecordCharacters; ++r)
    for (int w = 0; w < kRecordRowWords; ++w)
      EXPECT_EQ(system->records.rows[r][w], want.rows[r][w]) << "row " << r << " word " << w;
  EXPECT_EQ(system->records.battles, want.battles);
  // A counted battle is saved at once: the file shows one battle and row 4's best damage.
  if (c.result == S_OK) {
    EXPECT_EQ(OnDisk()[writers::kRecordWordBattles], 1);
    EXPECT_EQ(OnDisk()[writers::RecordRowWord(4, 22)], want.rows[4][22]);
  }
}

// Row word 0 counts battles, word 1 plus the opponent counts wins over that opponent, and words 21
// and 22 take the opposite side's best combo count and damage when larger. Arcade counts word 0
// only at course stage 0, and arcade and versus computer touch only the chooser's character;
// versus human counts both sides and the winner's win. Draws, out-of-range values and game types
// 3, 4, 5 and -1 return S_FALSE and change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordUpdate,
    ::testing::Values(
        UpdateCase{"arcade first battle", 0, 0, 0, 0, 4, 5, S_OK, {{4, 0, 1}, {4, 22, 2500}}},
        UpdateCase{"arcade later battle", 0, 2, 1, 0, 4, 5, S_OK, {{4, 22, 2500}}},
        UpdateCase{"versus computer on side 1", 1, 0, 1, 1, 4, 5, S_OK, {{5, 0, 1}, {5, 21, 7}, {5, 22, 900}}},
        // Each battle against the computer is chosen anew on character
        // select: it counts however many battles came before it.
        UpdateCase{"versus computer after two battles", 1, 2, 0, 0, 4, 5, S_OK, {{4, 0, 1}, {4, 22, 2500}}},
        UpdateCase{"versus human side 0 wins", 2, 3, 0, 0, 4, 5, S_OK,
                   {{4, 0, 1}, {5, 0, 1}, {4, 1 + 5, 1}, {4, 22, 2500}, {5, 21, 7}, {5, 22, 900}}},
        UpdateCase{"versus human side 1 wins", 2, 0, 1, 0, 4, 5, S_OK,
                   {{4, 0, 1}, {5, 0, 1}, {5, 1 + 4, 1}, {4, 22, 2500}, {5, 21, 7}, {5, 22, 900}}},
        UpdateCase{"versus human mirror match", 2, 0, 1, 1, 4, 4, S_OK, {{4, 0, 2}, {4, 1 + 4, 1}, {4, 21, 7}, {4, 22, 2500}}},
        UpdateCase{"draw", 0, 0, -1, 0, 4, 5, 1, {}}, UpdateCase{"abandoned", 2, 0, -2, 0, 4, 5, 1, {}},
        UpdateCase{"winner out of range", 1, 0, 2, 0, 4, 5, 1, {}},
        UpdateCase{"network", 3, 0, 0, 0, 4, 5, 1, {}}, UpdateCase{"training", 4, 0, 0, 0, 4, 5, 1, {}},
        UpdateCase{"watch", 5, 0, 1, 0, 4, 5, 1, {}}, UpdateCase{"negative game type", -1, 0, 0, 0, 4, 5, 1, {}},
        UpdateCase{"character beyond the rows", 2, 0, 0, 0, 4, 20, 1, {}},
        UpdateCase{"chooser beyond the sides", 0, 0, 0, 2, 4, 5, 1, {}}),
    [](const auto& info) {
      // Spaces become underscores because test names may hold only letters, digits and
      // underscores.
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// A record file can hold any count; one that is already at the largest
// value stays there instead of overflowing.
TEST_F(RecordTest, CountsAtTheirLargestValueStayThere) {
  constexpr std::int32_t kMax = 0x7FFFFFFF;
  Words w = writers::DefaultRecordWords();
  w[writers::kRecordWordBattles] = kMax;
  w[writers::RecordRowWord(4, 0)] = kMax;
  // kMax - 1 plus one reaches kMax exactly, while the counts already at kMax would overflow if
  // simply incremented.
  w[writers::RecordRowWord(5, 0)] = kMax - 1;
  w[writers::RecordRowWord(4, 1 + 5)] = kMax;
  Write(w);
  ASSERT_EQ(system->LoadRecord(), S_OK);
  system->gameType = 2;
  system->battleResult.winner = 0;
  system->chooserSide = 0;
  system->sides[0].character = 4;
  system->sides[1].character = 5;
  RoundStats s{};
  const RoundStats* stats[2] = {&s, &s};
  ASSERT_EQ(system->UpdateRecord(stats), S_OK);
  EXPECT_EQ(system->records.battles, kMax);
  EXPECT_EQ(system->records.rows[4][0], kMax);
  EXPECT_EQ(system->records.rows[5][0], kMax);
  EXPECT_EQ(system->records.rows[4][1 + 5], kMax);
  EXPECT_EQ(OnDisk()[writers::kRecordWordBattles], kMax);
}

TEST_F(RecordTest, AFailedSaveFailsTheUpdate) {
  ASSERT_EQ(system->LoadRecord(), S_OK);
  system->gameType = 0;
  system->battleResult.winner = 0;
  system->sides[1].character = 1;
  RoundStats s{};
  const RoundStats* stats[2] = {&s, &s};
  // With the save failing, the update itself returns E_FAIL and shows a save error.
  platform::SetFileFault({"record.dat", true, -1});
  EXPECT_EQ(system->UpdateRecord(stats), E_FAIL);
  EXPECT_TRUE(log.Has("メイン：レコードファイルの保存に失敗\n", 0));
}

}  // namespace
