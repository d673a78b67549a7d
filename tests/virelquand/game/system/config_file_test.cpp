// "config.dat" of the earlier edition as bytes: the file a first run writes,
// each word's read rule, the magic's letter case, short and foreign files,
// the round trip, the frame rate's one store, and whole-or-nothing saves.
#include "virelquand/game/system/config_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/config_writer.h"
#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "virelquand/game/system/code_point_hooks.h"

using namespace vq3;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the file from the writer's word array and a four-letter magic; the default magic is one
// the reader accepts.
Bytes FileBytes(const writers::ConfigFileWords& words, const char* magic = "cfg_") {
  return writers::ConfigFileBytes(words, magic);
}

// Starts from the defaults, so a refused file, or a word the reader replaces, leaves default
// values to check. The block is returned even when ReadConfigImage fails, and ok tells which
// happened.
ConfigBlock Read(const Bytes& bytes, bool* ok = nullptr) {
  ConfigBlock block;
  SetDefaultConfig(block);
  const bool read = ReadConfigImage(bytes.data(), bytes.size(), block);
  if (ok) *ok = read;
  return block;
}

TEST(ConfigFileTest, DefaultsWriteTheFileOfTheLayout) {
  ConfigBlock block;
  SetDefaultConfig(block);
  BYTE image[kConfigFileSize];
  // Building from the defaults must give, byte for byte, the file the writer lays out for the
  // earlier edition.
  BuildConfigImage(block, image);
  const Bytes expected = FileBytes(writers::EarlierConfigFileWords());
  // A writer of another length fails here, before the byte comparison below.
  ASSERT_EQ(expected.size(), kConfigFileSize);
  EXPECT_EQ(Bytes(image, image + kConfigFileSize), expected);
  // The first run opens full screen at 800 x 600, 24 bits, 60 frames.
  EXPECT_EQ(block.word[kConfigWindowed], 0);
  EXPECT_EQ(block.word[kConfigHeight], 600);
  EXPECT_EQ(DrawRateOf(block), 60u);
}

// fileWord indexes the file's words and blockWord the block's. The two numberings differ, as file
// word 13 sets both width and height.
struct WordCase {
  int fileWord;
  std::int32_t value;
  int blockWord;
  std::int32_t expected;
};

// Each file word read alone into the defaults.
const WordCase kWordCases[] = {
    {1, 1, kConfigWindowed, 1},      {1, 2, kConfigWindowed, 0},       {1, -1, kConfigWindowed, 0},
    {2, 16, kConfigColourDepth, 16}, {2, 32, kConfigColourDepth, 24},  {3, 30, kConfigFrameRate, 30},
    {3, 45, kConfigFrameRate, 60},   {3, 0, kConfigFrameRate, 60},     {4, 0x7F, kConfigEffectFlags, 0x7F},
    {5, 0, kConfigFilter, 0},        {5, 7, kConfigFilter, 1},         {5, -3, kConfigFilter, 1},
    {6, 2, kConfigSound, 2},         {6, 3, kConfigSound, 2},          {7, 0, kConfigMusic, 0},
    {7, 9, kConfigMusic, 2},         {8, 3, kConfigLevel, 3},          {8, 4, kConfigLevel, 1},
    {8, -1, kConfigLevel, 1},        {9, 0, kConfigRounds, 2},         {9, 3, kConfigRounds, 3},
    {9, 4, kConfigRounds, 2},        {9, -2, kConfigRounds, 2},        {10, 2, kConfigLife, 2},
    {10, 3, kConfigLife, 0},         {11, 1, kConfigSpare, 1},         {11, 2, kConfigSpare, 0},
    {12, 2, kConfigSpeed, 2},        {12, 3, kConfigSpeed, 1},         {13, 1024, kConfigWidth, 1024},
    {13, 1024, kConfigHeight, 768},  {13, 800, kConfigHeight, 600},    {13, 1280, kConfigWidth, 640},
    {13, 1280, kConfigHeight, 480},  {21, 0x10, kConfigPlayer0Keys, 0x10}, {52, 9, kConfigPlayer1Keys + 15, 9},
};

class ConfigWordTable : public testing::TestWithParam<WordCase> {};

// Each case changes one word of the earlier defaults, so every other word keeps a value the reader
// accepts. Examples from the table: only 1 means windowed; 32 bits becomes 24; a frame rate of 45
// or 0 becomes 60; width 1024 gives 1024 x 768, 800 gives 600 high, and 1280 falls back to 640 x
// 480.
TEST_P(ConfigWordTable, ReadsTheWordByItsRule) {
  const WordCase& c = GetParam();
  writers::ConfigFileWords words = writers::EarlierConfigFileWords();
  words[c.fileWord] = c.value;
  bool ok = false;
  const ConfigBlock block = Read(FileBytes(words), &ok);
  // An out-of-range value is replaced; it is not a reason to refuse the file.
  ASSERT_TRUE(ok);
  EXPECT_EQ(block.word[c.blockWord], c.expected);
}

// Row 52 lands on player 1's key 15, so player 1's keys begin at file word 37, sixteen after
// player 0's at 21.
INSTANTIATE_TEST_SUITE_P(Words, ConfigWordTable, testing::ValuesIn(kWordCases));

// The magic is compared without regard to letter case, so CFG_ passes while rcd_ does not. A file
// one byte under kConfigFileSize is refused even with a good magic.
TEST(ConfigFileTest, TheMagicInAnyCaseIsAcceptedAndAForeignOneRefused) {
  bool ok = false;
  Read(FileBytes(writers::EarlierConfigFileWords(), "CFG_"), &ok);
  EXPECT_TRUE(ok);
  Read(FileBytes(writers::EarlierConfigFileWords(), "rcd_"), &ok);
  EXPECT_FALSE(ok);
  Bytes cut = FileBytes(writers::EarlierConfigFileWords());
  cut.resize(kConfigFileSize - 1);
  Read(cut, &ok);
  EXPECT_FALSE(ok);
}

TEST(ConfigFileTest, LoadingThenSavingKeepsTheFileButTheZeroWordsAndTheDefaultsPutIn) {
  writers::ConfigFileWords words = writers::EarlierConfigFileWords();
  words[1] = 1;
  words[3] = 30;
  words[8] = 3;
  words[9] = 7;  // rounds out of range: 2
  words[10] = 2;  // life setting: half
  words[11] = 1;  // the spare switch, apart from the life setting
  words[12] = 0;  // game speed
  words[15] = 1234;  // a word written as zero
  // Reading applies each rule: word 9's 7 becomes the default 2 rounds, and word 15 comes back as
  // zero. The expected words are changed to those two values, and every other byte must match.
  ConfigBlock block = Read(FileBytes(words));
  BYTE image[kConfigFileSize];
  BuildConfigImage(block, image);
  words[9] = 2;
  words[15] = 0;
  EXPECT_EQ(Bytes(image, image + kConfigFileSize), FileBytes(words));
}

// The hook lambda captures nothing, so it reports the rate it was given through this global.
std::int32_t g_storedRate = 0;

TEST(ConfigFileTest, TheFrameRateGoesThroughItsOneStore) {
  CodePointHooks hooks;
  hooks.storeFrameRate = [](std::int32_t* word, std::int32_t rate) {
    g_storedRate = rate;
    *word = 45;  // a controller's own rate
  };
  writers::ConfigFileWords words = writers::EarlierConfigFileWords();
  words[3] = 30;
  const Bytes bytes = FileBytes(words);
  ConfigBlock block;
  SetDefaultConfig(block);
  // The hook receives the file's 30 and stores 45 itself. Read through the range rule, 45 would
  // become 60, so the 45 left afterwards shows that no rule is applied to what the hook stores.
  ASSERT_TRUE(ReadConfigImage(bytes.data(), bytes.size(), block, &hooks));
  EXPECT_EQ(g_storedRate, 30);
  EXPECT_EQ(block.word[kConfigFrameRate], 45);
  EXPECT_EQ(DrawRateOf(block), 45u);
}

TEST(ConfigFileTest, TheDrawingRateStaysWithinOneToSixty) {
  ConfigBlock block;
  SetDefaultConfig(block);
  // Rates from 1 to 60 pass unchanged; 0, negatives and anything above 60 give 60.
  for (const auto& [word, rate] : std::vector<std::pair<int, unsigned>>{{1, 1}, {60, 60}, {0, 60}, {-30, 60}, {61, 60}, {25, 25}}) {
    block.word[kConfigFrameRate] = word;
    EXPECT_EQ(DrawRateOf(block), rate) << word;
  }
}

class ConfigLoadTest : public testing::Test {
 protected:
  // Each test runs in its own scratch directory and starts with no message boxes recorded.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    platform::ClearShownBoxes();
  }
  // Faults are cleared even when a test fails, so a write limit cannot carry into later tests.
  void TearDown() override { platform::ClearFileFaults(); }
  // The read's result is not checked, so only the comparison against the expected bytes reveals a
  // missing or unreadable file.
  Bytes FileOnDisk() {
    std::vector<BYTE> data;
    platform::ReadWholeFile(kConfigFileName, data);
    return Bytes(data.begin(), data.end());
  }
  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
};

TEST_F(ConfigLoadTest, AMissingFileIsWrittenWithTheDefaultsAndANotice) {
  ConfigBlock block{};
  // With no file, loading writes one from the defaults, logs the creation notice once and still
  // reports kConfigLoaded.
  EXPECT_EQ(LoadConfigFile(block), kConfigLoaded);
  EXPECT_TRUE(log_.Has("コンフィグファイルを作成します。\n", 1));
  EXPECT_EQ(FileOnDisk(), FileBytes(writers::EarlierConfigFileWords()));
  ConfigBlock defaults;
  SetDefaultConfig(defaults);
  // The block started zeroed, so matching the defaults shows that loading filled it in.
  EXPECT_EQ(std::memcmp(block.word, defaults.word, sizeof block.word), 0);
}

TEST_F(ConfigLoadTest, AShortFileIsRefusedTheDefaultsAreUsedAndTheFileIsKept) {
  Bytes cut = FileBytes(writers::EarlierConfigFileWords());
  cut[12] = 30;  // frame rate 30 in what is there
  // The file is cut to 100 bytes, well under kConfigFileSize. With 4-byte words, byte 12 is the
  // low byte of file word 3.
  cut.resize(100);
  ASSERT_TRUE(writers::WriteBytes(kConfigFileName, cut));
  ConfigBlock block{};
  block.word[kConfigFrameRate] = 30;
  // A short file gives kConfigShortFile. Both the 30 in the read bytes and the 30 set in the block
  // beforehand give way to the default 60.
  EXPECT_EQ(LoadConfigFile(block), kConfigShortFile);
  EXPECT_TRUE(log_.Has("メイン：コンフィグの読み込み：コンフィグ情報が不正です。\n", 1));
  EXPECT_EQ(block.word[kConfigFrameRate], 60);
  EXPECT_EQ(block.word[kConfigRounds], 2);
  // The short file is not overwritten with the defaults.
  EXPECT_EQ(FileOnDisk(), cut);
}

TEST_F(ConfigLoadTest, AForeignFileFailsAndIsKept) {
  const Bytes foreign = FileBytes(writers::EarlierConfigFileWords(), "xyz_");
  ASSERT_TRUE(writers::WriteBytes(kConfigFileName, foreign));
  ConfigBlock block{};
  // A wrong magic gives E_FAIL, unlike a short file, but logs the same line and leaves the file as
  // it was.
  EXPECT_EQ(LoadConfigFile(block), E_FAIL);
  EXPECT_TRUE(log_.Has("メイン：コンフィグの読み込み：コンフィグ情報が不正です。\n", 1));
  EXPECT_EQ(FileOnDisk(), foreign);
}

Bytes g_seenBytes;

TEST_F(ConfigLoadTest, TheWholeFileIsHandedOverBeforeItIsRead) {
  writers::ConfigFileWords words = writers::EarlierConfigFileWords();
  words[8] = 0;
  const Bytes bytes = FileBytes(words);
  ASSERT_TRUE(writers::WriteBytes(kConfigFileName, bytes));
  CodePointHooks hooks;
  // The hook sees the file's raw bytes and may change them; byte 32 is file word 8, the level.
  hooks.settingsLoaded = [](std::uint8_t* data, std::size_t length) {
    g_seenBytes.assign(data, data + length);
    data[32] = 3;  // the level, as a controller writes it
  };
  ConfigBlock block{};
  EXPECT_EQ(LoadConfigFile(block, kConfigFileName, &hooks), kConfigLoaded);
  EXPECT_EQ(g_seenBytes, bytes);
  // The file held level 0, so ending at 3 shows the words are read from the buffer after the hook
  // changed it.
  EXPECT_EQ(block.word[kConfigLevel], 3);
}

TEST_F(ConfigLoadTest, AFailedSaveLeavesTheOldFileWhole) {
  const Bytes old = FileBytes(writers::EarlierConfigFileWords());
  ASSERT_TRUE(writers::WriteBytes(kConfigFileName, old));
  platform::FileFault fault;
  fault.nameFragment = "config";
  // Writes to files whose name holds "config" stop after 100 bytes, short of a whole file.
  fault.writeLimit = 100;
  platform::SetFileFault(fault);
  ConfigBlock block;
  SetDefaultConfig(block);
  block.word[kConfigLevel] = 3;
  // The save fails and logs the open failure, and the bytes on disk must still be the old file, so
  // the cut-off write did not replace it.
  EXPECT_EQ(SaveConfigFile(block), E_FAIL);
  EXPECT_TRUE(log_.Has("メイン：コンフィグの保存：ファイルのオープンに失敗しました。\n", 1));
  platform::ClearFileFaults();
  EXPECT_EQ(FileOnDisk(), old);
}

}  // namespace
