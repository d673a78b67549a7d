// Save slots and the story record as bytes and as files: images built from
// the layouts, every shortened length, foreign magics and overlong texts
// refused, the slot file names, the stamp's year range, the folder made when
// missing, and failed or damaged files that leave what the caller holds.
#include "virelquand/game/story/files/save_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/story_writers.h"
#include "platform/core/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

using namespace vq3;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the story's save slots and its read-position record against byte images built separately
// by the demo writers. An image built from a record must equal the writer's bytes, and reading it
// under either case of magic must give back the same fields. Reads are then driven through every
// truncation, bad length field, out-of-range scenario and out-of-range setting. Each read is
// expected to give kBadMagic, kDamaged or kRead, and a refused read must leave the caller's record
// as it was. The file tests save and load by slot number and inject platform file faults to make
// saves fail, while a log capture counts the lines written on refusals and failed saves.
constexpr const char* kRefused = "データファイルの読み込み：データ情報が不正です。\n";
// kRefused is the line expected once when a damaged slot or record is refused on loading, and
// kSaveFailed the line expected once when a fault makes a save fail.
constexpr const char* kSaveFailed = "ノベルデータの保存：ファイルのオープンに失敗しました。\n";

// Every field is set away from its default, and the reserved block holds i * 7, so a field that is
// dropped or misplaced by the builder or the reader shows up as a mismatch.
writers::StorySaveSlot SomeSlot() {
  writers::StorySaveSlot s;
  s.kind = 2;
  s.scenario = 12;
  s.label = 3;
  s.position = 4567;
  s.stamp = {24, 12, 31, 23, 59, 58};
  s.title = "\x91\xE6\x88\xEA\x8F\xCD";  // 第一章
  s.labelText = "label";
  for (std::size_t i = 0; i < s.reserved.size(); ++i) s.reserved[i] = static_cast<std::uint8_t>(i * 7);
  return s;
}

// Each text is copied at most one byte short of its field by strncpy, so the field's last byte is
// never filled from the text.
NovelSaveRecord RecordOf(const writers::StorySaveSlot& s) {
  NovelSaveRecord r;
  r.kind = s.kind;
  r.scenario = s.scenario;
  r.label = s.label;
  r.position = s.position;
  std::memcpy(r.stamp, s.stamp.data(), 6);
  std::strncpy(r.title, s.title.c_str(), sizeof r.title - 1);
  std::strncpy(r.labelText, s.labelText.c_str(), sizeof r.labelText - 1);
  std::memcpy(r.reserved, s.reserved.data(), s.reserved.size());
  return r;
}

// The text fields are compared whole, bytes past the terminator included, so a reader that leaves
// stray bytes after a text is caught.
bool SameRecord(const NovelSaveRecord& a, const NovelSaveRecord& b) {
  return a.kind == b.kind && a.scenario == b.scenario && a.label == b.label && a.position == b.position &&
         std::memcmp(a.stamp, b.stamp, 6) == 0 && std::memcmp(a.title, b.title, sizeof a.title) == 0 &&
         std::memcmp(a.labelText, b.labelText, sizeof a.labelText) == 0 &&
         std::memcmp(a.reserved, b.reserved, sizeof a.reserved) == 0;
}

NovelFileCheck ReadSlot(const Bytes& b, NovelSaveRecord& r) { return ReadNovelSaveImage(b.data(), b.size(), r); }

TEST(NovelSaveImage, TheImageIsTheLayoutAndReadsBack) {
  const writers::StorySaveSlot slot = SomeSlot();
  const NovelSaveRecord record = RecordOf(slot);
  const std::vector<BYTE> image = BuildNovelSaveImage(record);
  EXPECT_EQ(Bytes(image.begin(), image.end()), writers::StorySaveSlotBytes(slot));
  // L1 = 7 (six bytes and the zero), L2 = 6: the file is L1 + L2 + 2034 bytes.
  EXPECT_EQ(image.size(), 7u + 6u + kNovelSaveFixedBytes);
  // The title length is stored at offset 26 and counts the terminator: six bytes of title plus the
  // zero give 7.
  EXPECT_EQ(writers::ReadI32(Bytes(image.begin(), image.end()), 26), 7);
  // Reading accepts the slot magic in lower and in upper case alike.
  for (const char* magic : {"nvd_", "NVD_"}) {
    NovelSaveRecord read;
    ASSERT_EQ(ReadSlot(writers::StorySaveSlotBytes(slot, magic), read), NovelFileCheck::kRead) << magic;
    EXPECT_TRUE(SameRecord(read, record)) << magic;
  }
}

TEST(NovelSaveImage, AnEmptyLabelTextIsStoredAsItsTerminatorAlone) {
  writers::StorySaveSlot slot = SomeSlot();
  slot.labelText.clear();
  const std::vector<BYTE> image = BuildNovelSaveImage(RecordOf(slot));
  const Bytes bytes(image.begin(), image.end());
  EXPECT_EQ(bytes, writers::StorySaveSlotBytes(slot));
  // Title bytes start at 30, so with a 7-byte title the label length sits at 37. An empty label
  // still counts its terminator, which gives 1.
  EXPECT_EQ(writers::ReadI32(bytes, 30 + 7), 1);  // L2
  // This is L1 + L2 + 2034 with L1 = 7 and L2 = 1.
  EXPECT_EQ(bytes.size(), 7u + 2035u);
  NovelSaveRecord read;
  ASSERT_EQ(ReadSlot(bytes, read), NovelFileCheck::kRead);
  EXPECT_STREQ(read.labelText, "");
}

TEST(NovelSaveImage, AFullFieldIsWrittenWithSeventyTwoBytesAndItsTerminator) {
  NovelSaveRecord record;
  record.kind = 2;
  // The title fills all its bytes with no zero. The builder writes 72 of them plus a terminator
  // and stores the length 73.
  std::memset(record.title, 'A', sizeof record.title);  // no terminator at all
  const std::vector<BYTE> image = BuildNovelSaveImage(record);
  EXPECT_EQ(writers::ReadI32(Bytes(image.begin(), image.end()), 26), 73);
  EXPECT_EQ(image[26 + 4 + 72], 0);
  EXPECT_EQ(image.size(), 73u + 1u + kNovelSaveFixedBytes);
}

TEST(NovelSaveImage, ATextEndsAtItsFirstZeroAndWritesBackTheSame) {
  writers::StorySaveSlot slot = SomeSlot();
  slot.title = std::string("ab\0cd", 5);
  slot.labelText = std::string("\0x", 2);
  NovelSaveRecord read;
  ASSERT_EQ(ReadSlot(writers::StorySaveSlotBytes(slot), read), NovelFileCheck::kRead);
  // The title keeps only "ab", and the rest of its 73 bytes reads as zero. The label, whose first
  // byte is zero, reads as empty.
  EXPECT_EQ(std::string(read.title, sizeof read.title), std::string("ab") + std::string(71, '\0'));
  EXPECT_EQ(read.labelText[1], '\0');
  const std::vector<BYTE> image = BuildNovelSaveImage(read);
  NovelSaveRecord again;
  ASSERT_EQ(ReadNovelSaveImage(image.data(), image.size(), again), NovelFileCheck::kRead);
  EXPECT_TRUE(SameRecord(again, read));
  // Written back, the title is "ab" plus its zero, 3 bytes, and the label is its zero alone, 1
  // byte.
  EXPECT_EQ(image.size(), 3u + 1u + kNovelSaveFixedBytes);
}

TEST(NovelSaveImage, EveryShortenedLengthIsRefusedAndTheRecordKept) {
  const Bytes whole = writers::StorySaveSlotBytes(SomeSlot());
  // The record comes from a default slot, so a refused read that wrote any field would no longer
  // match it.
  const NovelSaveRecord before = RecordOf(writers::StorySaveSlot{});
  for (std::size_t keep = 0; keep < whole.size(); ++keep) {
    NovelSaveRecord read = before;
    const NovelFileCheck check = ReadSlot(Bytes(whole.begin(), whole.begin() + keep), read);
    // Fewer bytes than the four of the magic give a bad magic. From four bytes on, any cut inside
    // the image is damage.
    EXPECT_EQ(check, keep < 4 ? NovelFileCheck::kBadMagic : NovelFileCheck::kDamaged) << keep;
    EXPECT_TRUE(SameRecord(read, before)) << keep;
  }
  // Bytes after the reserved block are no damage.
  Bytes longer = whole;
  longer.push_back(1);
  NovelSaveRecord read;
  EXPECT_EQ(ReadSlot(longer, read), NovelFileCheck::kRead);
}

TEST(NovelSaveImage, LengthsPastTheFieldsOrTheDataAndForeignScenariosAreRefused) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> titleLength;
    std::optional<std::int32_t> labelLength;
    std::int32_t scenario;
    const char* magic;
    NovelFileCheck expected;
  };
  // Title lengths of 73 and 0 are read, while 74, -1 and a huge label length are damage. Scenarios
  // 0 to 199 are read, and 200 and -1 are damage. The story record's magic in a slot is a bad
  // magic.
  const Case cases[] = {
      {"title 73", 73, {}, 1, "nvd_", NovelFileCheck::kRead},
      {"title 74", 74, {}, 1, "nvd_", NovelFileCheck::kDamaged},
      {"label 74", {}, 74, 1, "nvd_", NovelFileCheck::kDamaged},
      {"title -1", -1, {}, 1, "nvd_", NovelFileCheck::kDamaged},
      {"label huge", {}, 0x7FFFFFFF, 1, "nvd_", NovelFileCheck::kDamaged},
      {"title 0", 0, {}, 1, "nvd_", NovelFileCheck::kRead},
      {"scenario 0", {}, {}, 0, "nvd_", NovelFileCheck::kRead},
      {"scenario 199", {}, {}, 199, "nvd_", NovelFileCheck::kRead},
      {"scenario 200", {}, {}, 200, "nvd_", NovelFileCheck::kDamaged},
      {"scenario -1", {}, {}, -1, "nvd_", NovelFileCheck::kDamaged},
      {"record magic", {}, {}, 1, "nvr_", NovelFileCheck::kBadMagic},
  };
  for (const Case& c : cases) {
    writers::StorySaveSlot slot = SomeSlot();
    // A length that is given has the bytes to go with it: only the field limits it.
    if (c.titleLength) slot.title = std::string(80, 'T');
    if (c.labelLength) slot.labelText = std::string(80, 'L');
    slot.titleLength = c.titleLength;
    slot.labelLength = c.labelLength;
    slot.scenario = c.scenario;
    NovelSaveRecord read;
    EXPECT_EQ(ReadSlot(writers::StorySaveSlotBytes(slot, c.magic), read), c.expected) << c.name;
  }
}

TEST(NovelSaveStamp, TheYearIsKeptWithinItsByteAndAClampIsReported) {
  struct Case {
    int year;
    BYTE stored;
    bool kept;
  };
  // The year is stored in one byte as year minus 2000, so 2024 gives 24 and 2255 gives 255. The
  // years 1999 and 1970 clamp to 0 and 2256 clamps to 255, and in those cases the call returns
  // false.
  const Case cases[] = {{2024, 24, true}, {2000, 0, true},    {2255, 255, true},
                        {1999, 0, false}, {2256, 255, false}, {1970, 0, false}};
  for (const Case& c : cases) {
    std::tm t{};
    t.tm_year = c.year - 1900;
    // tm_mon counts from 0, so this month is stored as 3. Day, hour, minute and second are stored
    // as they are.
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 6;
    t.tm_min = 7;
    t.tm_sec = 8;
    BYTE stamp[6];
    EXPECT_EQ(MakeNovelSaveStamp(t, stamp), c.kept) << c.year;
    const BYTE expected[6] = {c.stored, 3, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(stamp, expected, 6), 0) << c.year;
  }
}

TEST(NovelSaveFileNames, SlotsHaveTwoDigitsAndOnlyZeroToNinetyNineExist) {
  char name[32];
  ASSERT_TRUE(NovelSaveFileName(37, name));
  EXPECT_STREQ(name, "savedata/nvsave37.dat");
  ASSERT_TRUE(NovelSaveFileName(0, name));
  EXPECT_STREQ(name, "savedata/nvsave00.dat");
  ASSERT_TRUE(NovelSaveFileName(99, name));
  EXPECT_STREQ(name, "savedata/nvsave99.dat");
  // Slot 100 is refused, and the name is left empty.
  EXPECT_FALSE(NovelSaveFileName(100, name));
  EXPECT_STREQ(name, "");
  EXPECT_FALSE(NovelSaveFileName(-1, name));
}

class NovelSlotFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  // Faults are cleared here as well, so an assertion that ends a test before its own clear cannot
  // leave a fault armed for the next test.
  void TearDown() override { platform::ClearFileFaults(); }
  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
};

TEST_F(NovelSlotFileTest, SavingMakesTheMissingFolderAndLoadingGivesTheRecordBack) {
  // The folder must be absent at first, so the save itself has to create it.
  ASSERT_FALSE(platform::DirectoryExists("savedata"));
  const NovelSaveRecord record = RecordOf(SomeSlot());
  ASSERT_EQ(SaveNovelSlotFile(37, record), S_OK);
  EXPECT_EQ(writers::ReadBytes("savedata/nvsave37.dat"), writers::StorySaveSlotBytes(SomeSlot()));
  NovelSaveRecord read;
  EXPECT_EQ(LoadNovelSlotFile(37, read), kNovelFileRead);
  EXPECT_TRUE(SameRecord(read, record));
  // A save and load that succeed write nothing to the log.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(NovelSlotFileTest, MissingDamagedAndForeignSlotsLeaveTheRecordAlone) {
  const NovelSaveRecord before = RecordOf(SomeSlot());
  NovelSaveRecord read = before;
  EXPECT_EQ(LoadNovelSlotFile(5, read), kNovelFileMissing);
  EXPECT_TRUE(log_.Lines().empty());
  // A slot file cut to 40 bytes loads as damaged and logs the refusal once.
  ASSERT_TRUE(writers::WriteBytes("savedata/nvsave05.dat", writers::StorySaveSlotBytes(SomeSlot(), "nvd_", 40)));
  EXPECT_EQ(LoadNovelSlotFile(5, read), kNovelFileDamaged);
  EXPECT_TRUE(log_.Has(kRefused, 1));
  // At the file level, a foreign magic is reported as damaged too, not as a separate result.
  ASSERT_TRUE(writers::WriteBytes("savedata/nvsave06.dat", writers::StorySaveSlotBytes(SomeSlot(), "xxxx")));
  EXPECT_EQ(LoadNovelSlotFile(6, read), kNovelFileDamaged);
  EXPECT_TRUE(SameRecord(read, before));
  EXPECT_EQ(LoadNovelSlotFile(100, read), kNovelFileBadSlot);
  // Slot 100 fails both to load and to save, and no file is made for it.
  EXPECT_EQ(SaveNovelSlotFile(100, before), E_FAIL);
  EXPECT_FALSE(platform::FileExists("savedata/nvsave100.dat"));
}

TEST_F(NovelSlotFileTest, AFailedSaveSaysSoAndKeepsTheOldFileWhole) {
  const NovelSaveRecord first = RecordOf(SomeSlot());
  ASSERT_EQ(SaveNovelSlotFile(7, first), S_OK);
  const Bytes before = writers::ReadBytes("savedata/nvsave07.dat");
  NovelSaveRecord second = first;
  second.position = 1;
  // Two different faults are armed on the slot file in turn. Each save fails, logs once and leaves
  // the earlier file unchanged byte for byte.
  for (const platform::FileFault& fault :
       {platform::FileFault{"nvsave07", true, -1}, platform::FileFault{"nvsave07", false, 100}}) {
    // The log is cleared each round, so Has counts only the line from this save.
    log_.Clear();
    platform::SetFileFault(fault);
    EXPECT_EQ(SaveNovelSlotFile(7, second), E_FAIL);
    platform::ClearFileFaults();
    EXPECT_TRUE(log_.Has(kSaveFailed, 1));
    EXPECT_EQ(writers::ReadBytes("savedata/nvsave07.dat"), before);
  }
}

TEST(NovelStoryRecordImage, TheImageIsTheLayoutOf854Bytes) {
  writers::StoryRecord w;
  // The positions i * 13 - 1 start at -1 and differ from slot to slot. Slot 7 is also forced to
  // -1.
  for (int i = 0; i < 200; ++i) w.positions[i] = i * 13 - 1;
  w.positions[7] = -1;
  w.textSpeed = 4.5f;
  w.skipRead = 1;
  w.seVolume = 30;
  w.musicVolume = 100;
  w.battleVariant = 1;
  NovelStoryRecord r;
  std::copy(w.positions.begin(), w.positions.end(), r.readPosition);
  r.textSpeed = 4.5f;
  r.skipRead = 1;
  r.seVolume = 30;
  r.musicVolume = 100;
  r.battleVariant = 1;
  // The story record image has a fixed size, 854 bytes, magic included.
  BYTE image[kNovelStoryRecordBytes];
  BuildNovelStoryRecordImage(r, image);
  EXPECT_EQ(Bytes(image, image + sizeof image), writers::StoryRecordBytes(w));
  for (const char* magic : {"nvr_", "NVR_"}) {
    const Bytes file = writers::StoryRecordBytes(w, magic);
    NovelStoryRecord read;
    ASSERT_EQ(ReadNovelStoryRecordImage(file.data(), file.size(), read), NovelFileCheck::kRead) << magic;
    EXPECT_EQ(std::memcmp(read.readPosition, r.readPosition, sizeof r.readPosition), 0);
    EXPECT_EQ(read.textSpeed, 4.5f);
    EXPECT_EQ(read.skipRead, 1);
    EXPECT_EQ(read.seVolume, 30);
    EXPECT_EQ(read.musicVolume, 100);
    EXPECT_EQ(read.battleVariant, 1);
  }
}

TEST(NovelStoryRecordImage, ShortRecordsGiveThePositionsAndOnlyTheWholeSettings) {
  writers::StoryRecord w;
  w.positions[3] = 99;
  w.textSpeed = 2.0f;
  w.skipRead = 1;
  w.seVolume = 10;
  w.musicVolume = 20;
  w.battleVariant = 1;
  const Bytes whole = writers::StoryRecordBytes(w);
  for (std::size_t keep = 0; keep <= whole.size(); ++keep) {
    NovelStoryRecord read;  // the start values: speed 7, volumes 70
    read.readPosition[3] = -5;
    const NovelFileCheck check = ReadNovelStoryRecordImage(whole.data(), keep, read);
    if (keep < 4) {
      EXPECT_EQ(check, NovelFileCheck::kBadMagic) << keep;
    } else if (keep < 804) {
      EXPECT_EQ(check, NovelFileCheck::kDamaged) << keep;
      EXPECT_EQ(read.readPosition[3], -5) << keep;
    } else {
      ASSERT_EQ(check, NovelFileCheck::kRead) << keep;
      EXPECT_EQ(read.readPosition[3], 99) << keep;
      // From 804 on, each setting is taken only when all four of its bytes are present: speed
      // needs 808 bytes, the skip flag 812, the two volumes 816 and 820, and the battle variant
      // 824. Without them the start value stays.
      EXPECT_EQ(read.textSpeed, keep >= 808 ? 2.0f : 7.0f) << keep;
      EXPECT_EQ(read.skipRead, keep >= 812 ? 1 : 0) << keep;
      EXPECT_EQ(read.seVolume, keep >= 816 ? 10 : 70) << keep;
      EXPECT_EQ(read.musicVolume, keep >= 820 ? 20 : 70) << keep;
      EXPECT_EQ(read.battleVariant, keep >= 824 ? 1 : 0) << keep;
    }
  }
}

TEST(NovelStoryRecordImage, SettingsAreBroughtIntoTheMenusRanges) {
  struct Case {
    float speed;
    std::int32_t flag, se, music;
    float speedRead;
    std::int32_t flagRead, seRead, musicRead;
  };
  // Speed is clamped to 1..10, with NaN falling back to 7 and minus infinity giving 1. Any nonzero
  // flag reads as 1. Volumes are clamped to 0..100, so 150 gives 100 and the lowest int32 gives 0.
  const Case cases[] = {
      {0.0f, 5, -5, 150, 1.0f, 1, 0, 100},
      {11.0f, -1, 100, 0, 10.0f, 1, 100, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0, 55, 45, 7.0f, 0, 55, 45},
      {-std::numeric_limits<float>::infinity(), 1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), 1.0f, 1, 100, 0},
  };
  for (const Case& c : cases) {
    writers::StoryRecord w;
    w.textSpeed = c.speed;
    w.skipRead = c.flag;
    w.battleVariant = c.flag;
    w.seVolume = c.se;
    w.musicVolume = c.music;
    const Bytes file = writers::StoryRecordBytes(w);
    NovelStoryRecord read;
    ASSERT_EQ(ReadNovelStoryRecordImage(file.data(), file.size(), read), NovelFileCheck::kRead);
    EXPECT_EQ(read.textSpeed, c.speedRead) << c.speed;
    EXPECT_EQ(read.skipRead, c.flagRead);
    EXPECT_EQ(read.battleVariant, c.flagRead);
    EXPECT_EQ(read.seVolume, c.seRead);
    EXPECT_EQ(read.musicVolume, c.musicRead);
  }
}

class NovelStoryRecordFileTest : public NovelSlotFileTest {};

TEST_F(NovelStoryRecordFileTest, AMissingRecordChangesNothingAndSavingMakesTheFolder) {
  NovelStoryRecord record;
  record.readPosition[0] = 12;
  EXPECT_EQ(LoadNovelStoryRecordFile(record), kNovelFileMissing);
  EXPECT_EQ(record.readPosition[0], 12);
  record.readPosition[1] = -1;
  ASSERT_EQ(SaveNovelStoryRecordFile(record), S_OK);
  const Bytes file = writers::ReadBytes(kNovelStoryRecordPath);
  ASSERT_EQ(file.size(), kNovelStoryRecordBytes);
  // The second position follows the magic and the first position, at offset 8.
  EXPECT_EQ(writers::ReadI32(file, 4 + 4), -1);
  NovelStoryRecord read;
  EXPECT_EQ(LoadNovelStoryRecordFile(read), kNovelFileRead);
  EXPECT_EQ(read.readPosition[0], 12);
  EXPECT_EQ(read.readPosition[1], -1);
}

TEST_F(NovelStoryRecordFileTest, ADamagedRecordIsKeptAsideAndTheStoryGoesOnWithItsValues) {
  // The record is cut to 500 bytes, short of the 804 that hold the magic and the positions.
  const Bytes damaged = writers::StoryRecordBytes(writers::StoryRecord{}, "nvr_", 500);
  ASSERT_TRUE(writers::WriteBytes(kNovelStoryRecordPath, damaged));
  NovelStoryRecord record;
  record.readPosition[4] = 8;
  EXPECT_EQ(LoadNovelStoryRecordFile(record), kNovelFileDamaged);
  EXPECT_TRUE(log_.Has(kRefused, 1));
  EXPECT_EQ(record.readPosition[4], 8);
  // The damaged file is moved aside: it is gone from its own path and found whole at the kept
  // path.
  EXPECT_FALSE(platform::FileExists(kNovelStoryRecordPath));
  EXPECT_EQ(writers::ReadBytes(kNovelStoryRecordKeptPath), damaged);
  // The new record does not touch the one kept aside.
  ASSERT_EQ(SaveNovelStoryRecordFile(record), S_OK);
  EXPECT_EQ(writers::ReadBytes(kNovelStoryRecordKeptPath), damaged);
}

TEST_F(NovelStoryRecordFileTest, AFailedSaveSaysSoAndKeepsTheOldRecord) {
  NovelStoryRecord record;
  ASSERT_EQ(SaveNovelStoryRecordFile(record), S_OK);
  const Bytes before = writers::ReadBytes(kNovelStoryRecordPath);
  record.readPosition[0] = 77;
  // The fault is armed on the record file, and the file saved before must survive the failed save
  // unchanged.
  platform::SetFileFault({"nvrecord", false, 10});
  EXPECT_EQ(SaveNovelStoryRecordFile(record), E_FAIL);
  platform::ClearFileFaults();
  EXPECT_TRUE(log_.Has(kSaveFailed, 1));
  EXPECT_EQ(writers::ReadBytes(kNovelStoryRecordPath), before);
}

}  // namespace
