// "record2.dat" as bytes: the file a first run writes, the take-over of the
// older "record.dat" from its offsets, short and foreign files, the story
// record's share in the roster, and the counting of finished battles.
#include "virelquand/game/system/record_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/record2_writer.h"
#include "platform/core/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "virelquand/game/modes/battle_info.h"
#include "virelquand/game/system/code_point_hooks.h"

using namespace vq3;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the named file back through the platform reader and copies it into the same byte type the
// writers produce, so the two can be compared with EXPECT_EQ.
Bytes OnDisk(const char* name) {
  std::vector<BYTE> data;
  platform::ReadWholeFile(name, data);
  return Bytes(data.begin(), data.end());
}

// Each test runs in a fresh scratch directory, with the log captured and records_ and roster_
// starting value-initialised. SetUp stops the test if the directory could not be made, so no test
// writes its files anywhere else.
class RecordLoadTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  // Uses the two-argument form; the hook test below passes the paths and hooks itself.
  HRESULT Load() { return LoadRecordFile(records_, roster_); }
  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
  RecordFile records_{};
  RosterLimits roster_;
};

// With no file at all the load still succeeds: it logs the creation once and writes the default
// words, 2804 bytes in all. Each character's highest colour is 2, so the colours 0 to 2 are open,
// and 11 characters can be picked.
TEST_F(RecordLoadTest, AFirstRunWritesTheNewFileAndOffersElevenCharactersOfThreeColours) {
  EXPECT_EQ(Load(), kRecordLoaded);
  EXPECT_TRUE(log_.Has("レコードファイルを作成します。\n", 1));
  const Bytes file = OnDisk(kRecordFileName);
  EXPECT_EQ(file, writers::Record2FileBytes(writers::DefaultRecord2Words()));
  EXPECT_EQ(file.size(), 2804u);
  // Record2Offset turns word 663 into its byte offset in the file, and the default words hold 1
  // there.
  EXPECT_EQ(writers::ReadI32(file, writers::Record2Offset(663)), 1);
  EXPECT_EQ(roster_.selectableCount, 11);
  for (int c = 0; c < kCharacterCount; ++c) EXPECT_EQ(roster_.highestColour[c], 2);
}

// Every word gets its own value (word 0 is -300, word 1 is -293, and so on), so a word read from a
// neighbouring offset would not match. The upper-case magic "RCD_" is still accepted.
TEST_F(RecordLoadTest, TheFileIsReadWordForWordWithTheMagicInAnyCase) {
  writers::Record2Words words = writers::DefaultRecord2Words();
  for (int i = 0; i < writers::kRecord2Words; ++i) words[i] = i * 7 - 300;
  ASSERT_TRUE(writers::WriteBytes(kRecordFileName, writers::Record2FileBytes(words, "RCD_")));
  EXPECT_EQ(Load(), kRecordLoaded);
  // The index is streamed on failure, so the first word that went wrong is named.
  for (int i = 0; i < kRecordWords; ++i) ASSERT_EQ(records_.word[i], words[i]) << i;
  // Saving gives the same bytes back (in the magic's own case).
  ASSERT_EQ(SaveRecordFile(records_), S_OK);
  // The expected bytes use the writer's default magic rather than the "RCD_" that was read in.
  EXPECT_EQ(OnDisk(kRecordFileName), writers::Record2FileBytes(words));
}

// Only three things come over from record.dat: word 1, row word 0 of the 20 rows, and word 665.
// Every other word keeps its default value, the take-over is logged once, and the result is
// written to record2.dat.
TEST_F(RecordLoadTest, TheOlderFileIsTakenOverFromItsOffsets) {
  std::array<std::int32_t, 20> plays{};
  for (int r = 0; r < 20; ++r) plays[r] = 100 + r;
  // Every other byte is 0x5A: nothing but the three fields may reach the records.
  ASSERT_TRUE(writers::WriteBytes(kOldRecordFileName, writers::OldRecordFileBytes(77, plays, 3600, "rcd_", -1, 0x5A)));
  EXPECT_EQ(Load(), kRecordLoaded);
  EXPECT_TRUE(log_.Has("レコードファイルを引き継ぎます。\n", 1));
  writers::Record2Words expected = writers::DefaultRecord2Words();
  expected[1] = 77;
  // For rows 0 to 19 this sets the values 100 to 119.
  for (int r = 0; r < 20; ++r) expected[writers::Record2RowWord(r, 0)] = 100 + r;
  expected[665] = 3600;
  EXPECT_EQ(OnDisk(kRecordFileName), writers::Record2FileBytes(expected));
}

// One truncated file: the test name, whether it is the older record.dat or record2.dat, and how
// many bytes of the built file are written.
struct ShortCase {
  const char* name;
  bool old;
  long long keep;
};

class ShortRecordTable : public RecordLoadTest, public testing::WithParamInterface<ShortCase> {};

// A cut file logs the message for its own kind once and is left on disk untouched, while the
// records fall back to the defaults (version word 200, no battles). The two kinds end differently.
// A short old file only means there is nothing to take over, so the load succeeds and writes a new
// record2.dat. A short new file makes the load return kRecordShortFile.
TEST_P(ShortRecordTable, IsRefusedTheNewRecordsAreUsedAndTheFileIsKept) {
  const ShortCase& c = GetParam();
  std::array<std::int32_t, 20> plays{};
  plays.fill(5);
  const Bytes cut = c.old ? writers::OldRecordFileBytes(9, plays, 99, "rcd_", c.keep)
                          : writers::Record2FileBytes(writers::Record2Words{}, "rcd_", c.keep);
  ASSERT_TRUE(writers::WriteBytes(c.old ? kOldRecordFileName : kRecordFileName, cut));
  const HRESULT result = Load();
  EXPECT_TRUE(log_.Has(c.old ? "メイン：レコードの読み込み：旧レコード情報が不正です。\n"
                             : "メイン：レコードの読み込み：レコード情報が不正です。\n",
                       1));
  EXPECT_EQ(OnDisk(c.old ? kOldRecordFileName : kRecordFileName), cut);
  EXPECT_EQ(records_.word[kRecordVersion], 200);
  EXPECT_EQ(records_.word[kRecordBattles], 0);
  if (c.old) {
    // Nothing taken over; the new file is made.
    EXPECT_EQ(result, kRecordLoaded);
    EXPECT_EQ(OnDisk(kRecordFileName), writers::Record2FileBytes(writers::DefaultRecord2Words()));
  } else {
    EXPECT_EQ(result, kRecordShortFile);
  }
}

// The new-file cases run from one byte short of the full 2804 down to an empty file.
INSTANTIATE_TEST_SUITE_P(Files, ShortRecordTable,
                         testing::Values(ShortCase{"record2_2803", false, 2803}, ShortCase{"record2_3", false, 3},
                                         ShortCase{"record2_empty", false, 0}, ShortCase{"record_1887", true, 1887},
                                         ShortCase{"record_1000", true, 1000}),
                         [](const testing::TestParamInfo<ShortCase>& info) { return info.param.name; });

// A full-length file with another magic fails with E_FAIL. It logs the same message as a short new
// file and is also kept unchanged.
TEST_F(RecordLoadTest, AForeignFileFailsAndIsKept) {
  const Bytes foreign = writers::Record2FileBytes(writers::DefaultRecord2Words(), "cfg_");
  ASSERT_TRUE(writers::WriteBytes(kRecordFileName, foreign));
  EXPECT_EQ(Load(), E_FAIL);
  EXPECT_TRUE(log_.Has("メイン：レコードの読み込み：レコード情報が不正です。\n", 1));
  EXPECT_EQ(OnDisk(kRecordFileName), foreign);
}

// The hook below captures nothing, so it hands the bytes it was given out through this file-scope
// vector.
Bytes g_recordBytes;

// The hook gets all of the file's bytes before any word is taken from them. A byte it changes in
// the buffer (2652 here) therefore shows up in the loaded records.
TEST_F(RecordLoadTest, TheWholeFileIsHandedOverBeforeItIsRead) {
  const Bytes bytes = writers::Record2FileBytes(writers::DefaultRecord2Words());
  ASSERT_TRUE(writers::WriteBytes(kRecordFileName, bytes));
  CodePointHooks hooks;
  hooks.recordsLoaded = [](std::uint8_t* data, std::size_t length) {
    g_recordBytes.assign(data, data + length);
    data[2652] = 7;  // player 0's last character, as a controller writes it
  };
  EXPECT_EQ(LoadRecordFile(records_, roster_, RecordPaths{}, &hooks), kRecordLoaded);
  EXPECT_EQ(g_recordBytes, bytes);
  EXPECT_EQ(records_.word[kRecordLastCharacter], 7);
}

// A story record whose word 7 is -1 raises the roster from 11 to 13 characters. A won extra battle
// lifts that character's highest colour from 2 to 3 only at levels 1 and 3 here (characters 4 and
// 5); the wins at level 0 and 4 leave characters 6 and 7 at 2.
TEST_F(RecordLoadTest, TheStoryRecordOpensTheWholeCastAndWonExtraBattlesAColour) {
  writers::Record2Words words = writers::DefaultRecord2Words();
  words[writers::Record2RowWord(4, 29)] = 1;  // extra battle won at level 1
  words[writers::Record2RowWord(5, 31)] = 2;  // at level 3
  words[writers::Record2RowWord(6, 28)] = 5;  // at level 0: no colour
  words[writers::Record2RowWord(7, 32)] = 5;  // at level 4: no colour
  ASSERT_TRUE(writers::WriteBytes(kRecordFileName, writers::Record2FileBytes(words)));
  // Two hundred words, all zero except word 7.
  std::array<std::int32_t, 200> novel{};
  novel[7] = -1;
  // The story record lives under savedata, so the directory is made before it is written.
  ASSERT_TRUE(platform::MakeDirectory("savedata"));
  ASSERT_TRUE(writers::WriteBytes(kNovelRecordFileName, writers::NovelRecordBytes(novel, "NVR_")));
  EXPECT_EQ(Load(), kRecordLoaded);
  EXPECT_EQ(roster_.selectableCount, 13);
  const int expected[kCharacterCount] = {2, 2, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2, 2};
  for (int c = 0; c < kCharacterCount; ++c) EXPECT_EQ(roster_.highestColour[c], expected[c]) << c;

  // A story record cut short is refused; the colours stay as they were.
  ASSERT_TRUE(writers::WriteBytes(kNovelRecordFileName, writers::NovelRecordBytes(novel, "nvr_", 803)));
  EXPECT_EQ(LoadNovelRecord(records_, roster_), E_FAIL);
  EXPECT_TRUE(log_.Has("ノベルデータファイルの読み込み：データ情報が不正です。\n", 1));
  // Refusing the cut story record takes away only the two extra characters. Character 4's colour 3
  // comes from the main records and so stays.
  EXPECT_EQ(roster_.selectableCount, 11);
  EXPECT_EQ(roster_.highestColour[4], 3);
}

// A finished battle in BattleInfo: type, the two characters, the winner, the
// human side and the course step.
BattleInfo Battle(int type, int c0, int c1, int winner, int human = 0, int step = 0) {
  // Value-initialised, so every word not set below is zero.
  BattleInfo info{};
  info.word[kInfoGameType] = type;
  info.word[kInfoCharacter] = c0;
  info.word[kInfoCharacter + 1] = c1;
  info.word[kInfoWinner] = winner;
  info.word[kInfoHumanSide] = human;
  info.word[kInfoCourseStep] = step;
  return info;
}

// One call of CountBattle: the battle, the value it must return, the row words to check afterwards
// and the battle count expected.
struct CountCase {
  const char* name;
  BattleInfo info;
  int result;
  // (character, row word, value) expected afterwards; battles counted.
  std::vector<std::array<int, 3>> rows;
  int battles;
};

class CountBattleTable : public testing::TestWithParam<CountCase> {};

// Every case starts from the default records, with character 2's combo-hits row already at 5. Side
// 0 received a combo of 3 hits for 40 damage and side 1 received 8 hits for 90.
TEST_P(CountBattleTable, ChangesTheRowsOfItsKind) {
  const CountCase& c = GetParam();
  RecordFile records;
  SetDefaultRecords(records);
  records.Row(2, kRowComboHits) = 5;  // a larger old value stays
  BattleComboStats combo;
  combo.hits[0] = 3;
  combo.hits[1] = 8;
  combo.damage[0] = 40;
  combo.damage[1] = 90;
  EXPECT_EQ(CountBattle(records, c.info, combo), c.result);
  EXPECT_EQ(records.word[kRecordBattles], c.battles);
  for (const auto& [character, word, value] : c.rows) EXPECT_EQ(records.Row(character, word), value) << character << "/" << word;
}

// A battle with no winner (-1), training, watching, or a character number outside the rows (20 or
// -1) returns 1 and counts nothing. Otherwise CountBattle returns 0 and adds one battle. In
// arcade, "played" rises only at course step 0, but the combo rows are still updated at a later
// step. Against the computer, only the human side's character counts. Character 2 on side 1 keeps
// its old 5 hits because 3 is smaller, and it takes the damage of 40. Between humans both
// characters count as played, and only the winner, character 2, gains a win against character 1.
const CountCase kCountCases[] = {
    {"no_winner", Battle(kGameArcade, 1, 2, -1), 1, {{1, kRowPlayed, 0}}, 0},
    {"training", Battle(kGameTraining, 1, 2, 0), 1, {{1, kRowPlayed, 0}}, 0},
    {"watch", Battle(kGameWatch, 1, 2, 1), 1, {{2, kRowPlayed, 0}}, 0},
    {"character_outside_the_rows", Battle(kGameVersusHuman, 1, 20, 0), 1, {{1, kRowPlayed, 0}}, 0},
    {"negative_character", Battle(kGameVersusHuman, -1, 3, 0), 1, {{3, kRowPlayed, 0}}, 0},
    // Side 1's combo received (8 hits, 90) is what side 0's character landed.
    {"arcade_first_battle",
     Battle(kGameArcade, 1, 2, 0, 0, 0),
     0,
     {{1, kRowPlayed, 1}, {1, kRowComboHits, 8}, {1, kRowComboDamage, 90}, {2, kRowPlayed, 0}},
     1},
    {"arcade_later_battle", Battle(kGameArcade, 1, 2, 0, 0, 4), 0, {{1, kRowPlayed, 0}, {1, kRowComboHits, 8}}, 1},
    {"versus_computer_lost_from_side_1",
     Battle(kGameVersusComputer, 3, 2, 0, 1, 0),
     0,
     {{2, kRowPlayed, 1}, {2, kRowComboHits, 5}, {2, kRowComboDamage, 40}, {3, kRowPlayed, 0}},
     1},
    {"versus_human",
     Battle(kGameVersusHuman, 1, 2, 1),
     0,
     {{1, kRowPlayed, 1},
      {2, kRowPlayed, 1},
      {2, kRowWinsAgainst + 1, 1},
      {1, kRowWinsAgainst + 2, 0},
      {1, kRowComboHits, 8},
      {1, kRowComboDamage, 90},
      {2, kRowComboHits, 5},
      {2, kRowComboDamage, 40}},
     1},
};

INSTANTIATE_TEST_SUITE_P(Battles, CountBattleTable, testing::ValuesIn(kCountCases),
                         [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

// At INT32_MAX the battle is still accepted (return 0), but the count stays at the largest value
// instead of wrapping round.
TEST(RecordFileTest, CountsStopAtTheLargestValue) {
  RecordFile records;
  SetDefaultRecords(records);
  records.word[kRecordBattles] = INT32_MAX;
  EXPECT_EQ(CountBattle(records, Battle(kGameArcade, 0, 1, 0), BattleComboStats{}), 0);
  EXPECT_EQ(records.word[kRecordBattles], INT32_MAX);
}

}  // namespace
