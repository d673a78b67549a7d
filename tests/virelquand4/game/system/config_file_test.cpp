/*
 * Checks how the config file is read into a ConfigBlock and a DisplaySettings and how a block is
 * written back, using byte images built by the demo writers. Each load goes through LoadBytes,
 * which writes config.dat and fills the block and display with sentinels first, so a refused file
 * shows up as untouched sentinels. Parameterised suites cover the per-word read rules, the display
 * words, the accepted magic spellings, refused files and injected save faults. Error reports are
 * checked through the boxes recorded by the platform layer and through the captured log. File
 * faults are cleared around every test so that one case's fault cannot leak into the next.
 */
#include "virelquand4/game/system/config_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "demo/writers/byte_io.h"
#include "demo/writers/config_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/log_capture.h"

using namespace vq4;

namespace {

// Text of the error box for a refused file; BoxShown compares it exactly, trailing newline
// included.
constexpr const char* kBadConfig = "メイン：コンフィグの読み込み：コンフィグ情報が不正です。\n";
// Box text for a save that fails; the missing-file test expects it too, because creating the
// default file is a save.
constexpr const char* kSaveFailed = "メイン：コンフィグの保存：ファイルのオープンに失敗しました。\n";

// Each word gets its own value, 0x5A5A0000 plus its index, so a word that a refused load
// overwrites fails with its index named.
ConfigBlock Sentinel() {
  ConfigBlock b;
  for (int i = 0; i < kConfigBlockWords; ++i) b.word[i] = 0x5A5A0000 + i;
  return b;
}

// Every field is distinct and matches no size the loader picks, so any write to the display by a
// refused load is seen.
const DisplaySettings kSentinelDisplay = {1, 2, 3, 4, 5};

void ExpectSameBlock(const ConfigBlock& a, const ConfigBlock& b) {
  for (int i = 0; i < kConfigBlockWords; ++i) EXPECT_EQ(a.word[i], b.word[i]) << "word " << i;
}

void ExpectSameDisplay(const DisplaySettings& a, const DisplaySettings& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.drawRate, b.drawRate);
  EXPECT_EQ(a.colourDepth, b.colourDepth);
  EXPECT_EQ(a.windowed, b.windowed);
}

// Fixture for every suite here. The recorded boxes and file faults are platform state that
// outlives a test, so SetUp clears both before use.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    platform::ClearShownBoxes();
    platform::ClearFileFaults();
  }
  // Clearing again on tear-down keeps a fault from a failing save case out of later tests in the
  // same process.
  void TearDown() override { platform::ClearFileFaults(); }

  // Loads a file made of `bytes` into a sentinel block and display.
  HRESULT LoadBytes(const std::vector<std::uint8_t>& bytes) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void.
    EXPECT_TRUE(writers::WriteConfigFile("config.dat", bytes));
    // Sentinels go in before the load, so afterwards every unchanged word proves that the loader
    // left it alone.
    block_ = Sentinel();
    display_ = kSentinelDisplay;
    return LoadConfigFile(block_, display_);
  }

  // Only a box captioned "Error" with exactly this text counts.
  bool BoxShown(const char* text) const {
    for (const auto& box : platform::ShownBoxes())
      if (box.text == text && box.caption == "Error") return true;
    return false;
  }

  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
  ConfigBlock block_;
  DisplaySettings display_;
};

// One word of the file set to a value, and what one word of the block becomes.
struct ReadRule {
  const char* name;
  // Index of a 4-byte word in the file, counting the magic as word 0; blockWord indexes
  // ConfigBlock::word.
  int fileWord;
  std::int32_t fileValue;
  int blockWord;
  std::int32_t expected;
};

// gtest uses this overload to print the parameter in failure messages, showing only the case name.
void PrintTo(const ReadRule& r, std::ostream* os) { *os << r.name; }

class ConfigReadRuleTest : public ConfigFileTest, public ::testing::WithParamInterface<ReadRule> {};

// Two loads: the default file gives the baseline block, then the file with one word changed; only
// the named block word may differ from the baseline.
TEST_P(ConfigReadRuleTest, ReplacesOnlyWhatTheRuleSays) {
  const ReadRule& rule = GetParam();
  ASSERT_EQ(LoadBytes(writers::ConfigFileBytes(writers::DefaultConfigFileWords())), S_OK);
  const ConfigBlock defaults = block_;

  writers::ConfigFileWords words = writers::DefaultConfigFileWords();
  words[rule.fileWord] = rule.fileValue;
  ASSERT_EQ(LoadBytes(writers::ConfigFileBytes(words)), S_OK);

  EXPECT_EQ(block_.word[rule.blockWord], rule.expected);
  for (int i = 0; i < kConfigBlockWords; ++i) {
    // File word 2 sets both width and height, so for the width rules both words are excused. For
    // example, Width1024 yields 1024 and 768, and each case asserts only one of the two.
    const bool derived = rule.fileWord == 2 && (i == kConfigWidth || i == kConfigHeight);
    if (i != rule.blockWord && !derived) {
      EXPECT_EQ(block_.word[i], defaults.word[i]) << "block word " << i;
    }
  }
}

// The cases trace the loader's clamps. The windowed and reserved words keep 1 and turn anything
// else into 0. A width of 800 or 1024 gives 800×600 or 1024×768, and any other width, 1280 or 0
// alike, gives 640×480. Texture 2 and -1, level 4 and -1, and speed 3 become 1, and round time 4
// becomes 0. Rate and wins pass unchecked. Key and button words 20 to 51 land six lower in the
// block; for example, file word 29 becomes block word 23.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConfigReadRuleTest,
    ::testing::Values(
        ReadRule{"WindowedOne", 1, 1, kConfigWindowed, 1}, ReadRule{"WindowedTwo", 1, 2, kConfigWindowed, 0},
        ReadRule{"WindowedMinus", 1, -1, kConfigWindowed, 0},
        ReadRule{"Width800", 2, 800, kConfigHeight, 600}, ReadRule{"Width1024", 2, 1024, kConfigWidth, 1024},
        ReadRule{"Height1024", 2, 1024, kConfigHeight, 768}, ReadRule{"Width1280", 2, 1280, kConfigWidth, 640},
        ReadRule{"Height1280", 2, 1280, kConfigHeight, 480}, ReadRule{"Width640", 2, 640, kConfigHeight, 480},
        ReadRule{"WidthZero", 2, 0, kConfigWidth, 640}, ReadRule{"Depth16", 3, 16, kConfigColourDepth, 16},
        ReadRule{"Rate30", 4, 30, kConfigFrameRate, 30}, ReadRule{"RateZeroKept", 4, 0, kConfigFrameRate, 0},
        ReadRule{"Rate45Kept", 4, 45, kConfigFrameRate, 45}, ReadRule{"RateMinusKept", 4, -30, kConfigFrameRate, -30},
        ReadRule{"Effects", 5, 4, kConfigEffectFlags, 4}, ReadRule{"TextureHalf", 6, 0, kConfigTextureSize, 0},
        ReadRule{"TextureTwo", 6, 2, kConfigTextureSize, 1}, ReadRule{"TextureMinus", 6, -1, kConfigTextureSize, 1},
        ReadRule{"ReservedOne", 7, 1, kConfigReserved, 1}, ReadRule{"ReservedTwo", 7, 2, kConfigReserved, 0},
        ReadRule{"ReservedMinus", 7, -1, kConfigReserved, 0}, ReadRule{"SeVolume", 8, 30, kConfigSeVolume, 30},
        ReadRule{"BgmVolume", 9, 0, kConfigBgmVolume, 0}, ReadRule{"Level3", 10, 3, kConfigComputerLevel, 3},
        ReadRule{"Level4", 10, 4, kConfigComputerLevel, 1}, ReadRule{"LevelMinus", 10, -1, kConfigComputerLevel, 1},
        ReadRule{"Speed2", 11, 2, kConfigGameSpeed, 2}, ReadRule{"Speed3", 11, 3, kConfigGameSpeed, 1},
        ReadRule{"WinsUnchecked", 12, 7, kConfigWinsNeeded, 7}, ReadRule{"WinsMinus", 12, -5, kConfigWinsNeeded, -5},
        ReadRule{"RoundTime3", 13, 3, kConfigRoundTime, 3}, ReadRule{"RoundTime4", 13, 4, kConfigRoundTime, 0},
        ReadRule{"P1FirstKey", 20, 99, kConfigPlayer1Keys, 99}, ReadRule{"P1LastKey", 29, 98, 23, 98},
        ReadRule{"P1FirstButton", 30, 97, kConfigPlayer1Buttons, 97}, ReadRule{"P1LastButton", 35, 96, 29, 96},
        ReadRule{"P2FirstKey", 36, 95, kConfigPlayer2Keys, 95}, ReadRule{"P2LastKey", 45, 94, 39, 94},
        ReadRule{"P2FirstButton", 46, 93, kConfigPlayer2Buttons, 93}, ReadRule{"P2LastButton", 51, 92, 45, 92}),
    [](const ::testing::TestParamInfo<ReadRule>& info) { return std::string(info.param.name); });

// Words 14 to 19 and word 52 carry nothing into the block: with them set to odd values, the loaded
// block still equals the default one.
TEST_F(ConfigFileTest, IgnoresTheFillerAndTheReservedWord) {
  ASSERT_EQ(LoadBytes(writers::ConfigFileBytes(writers::DefaultConfigFileWords())), S_OK);
  const ConfigBlock defaults = block_;
  writers::ConfigFileWords words = writers::DefaultConfigFileWords();
  for (int w = 14; w <= 19; ++w) words[w] = -1000 - w;
  words[52] = 12345;
  ASSERT_EQ(LoadBytes(writers::ConfigFileBytes(words)), S_OK);
  ExpectSameBlock(block_, defaults);
}

// The file words come in the order windowed, width, depth, rate; expected is in DisplaySettings
// order: width, height, draw rate, colour depth, windowed.
struct DisplayCase {
  std::int32_t windowed, width, depth, rate;
  DisplaySettings expected;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << "width " << c.width << " rate " << c.rate; }

class ConfigDisplayTest : public ConfigFileTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(ConfigDisplayTest, AppliesTheDisplayWords) {
  const DisplayCase& c = GetParam();
  writers::ConfigFileWords words = writers::DefaultConfigFileWords();
  words[1] = c.windowed;
  words[2] = c.width;
  words[3] = c.depth;
  words[4] = c.rate;
  ASSERT_EQ(LoadBytes(writers::ConfigFileBytes(words)), S_OK);
  ExpectSameDisplay(display_, c.expected);
}

// Windowed 2 comes out as 0, width 1280 falls back to 640×480, and rate 45 is passed on unchanged.
INSTANTIATE_TEST_SUITE_P(Sizes, ConfigDisplayTest,
                         ::testing::Values(DisplayCase{1, 1024, 24, 60, {1024, 768, 60, 24, 1}},
                                           DisplayCase{0, 1280, 16, 30, {640, 480, 30, 16, 0}},
                                           DisplayCase{2, 800, 24, 45, {800, 600, 45, 24, 0}}));

// The frame decides what it can pace (a 45 runs at 45, a 0 at 60); the
// settings hand the word on as it stands.
TEST(ConfigDisplayFromBlock, HandsTheFrameRateOnAsItStands) {
  // Built straight from a block, with no file involved. A negative rate such as -60 goes through
  // the same cast to UINT on both sides, so the expectation wraps along with it.
  ConfigBlock block;
  SetDefaultConfig(block);
  for (std::int32_t rate : {0, 1, 30, 45, 60, 120, 121, -60}) {
    block.word[kConfigFrameRate] = rate;
    EXPECT_EQ(DisplayFromConfig(block).drawRate, static_cast<UINT>(rate)) << rate;
  }
}

class ConfigMagicTest : public ConfigFileTest, public ::testing::WithParamInterface<const char*> {};

// The magic is compared without regard to case. Width 800 comes from the default words and shows
// that the rest was read; no box may appear.
TEST_P(ConfigMagicTest, AcceptsTheMagicInAnyCase) {
  EXPECT_EQ(LoadBytes(writers::ConfigFileBytes(writers::DefaultConfigFileWords(), GetParam())), S_OK);
  EXPECT_EQ(block_.word[kConfigWidth], 800);
  EXPECT_TRUE(platform::ShownBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigMagicTest, ::testing::Values("cfg_", "CFG_", "Cfg_", "cFG_"));

// Files that must be refused without touching the block or the display.
struct BadFile {
  const char* name;
  std::size_t size;  // bytes kept of the default file
  const char* magic;
};

void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class ConfigBadFileTest : public ConfigFileTest, public ::testing::WithParamInterface<BadFile> {};

// The block and display must still equal their sentinels, so a refused file may not be partly
// applied before it is rejected.
TEST_P(ConfigBadFileTest, IsRefusedWithABox) {
  const BadFile& c = GetParam();
  std::vector<std::uint8_t> bytes = writers::ConfigFileBytes(writers::DefaultConfigFileWords(), c.magic);
  // Keeps the first size bytes of the 212-byte default image; at 4 bytes the magic is there but no
  // words follow.
  bytes.resize(c.size);
  EXPECT_EQ(LoadBytes(bytes), E_FAIL);
  ExpectSameBlock(block_, Sentinel());
  ExpectSameDisplay(display_, kSentinelDisplay);
  EXPECT_TRUE(BoxShown(kBadConfig));
}

// With a good magic, every length below 212 is refused, down to one byte short; a wrong magic
// fails even at full length.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigBadFileTest,
    ::testing::Values(BadFile{"OtherMagic", 212, "cfgx"}, BadFile{"ReplayMagic", 212, "rep_"},
                      BadFile{"ZeroMagic", 212, "\0\0\0\0"}, BadFile{"Empty", 0, "cfg_"},
                      BadFile{"ThreeBytes", 3, "cfg_"}, BadFile{"MagicOnly", 4, "cfg_"},
                      BadFile{"HalfFile", 100, "cfg_"}, BadFile{"OneByteShort", 211, "cfg_"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Bytes past 212 are ignored: with the file padded to 400 with 0xFF, the last button word still
// reads 5 from the default words.
TEST_F(ConfigFileTest, ReadsOnlyTheFileWordsOfALongerFile) {
  std::vector<std::uint8_t> bytes = writers::ConfigFileBytes(writers::DefaultConfigFileWords());
  bytes.resize(400, 0xFF);
  EXPECT_EQ(LoadBytes(bytes), S_OK);
  EXPECT_EQ(block_.word[kConfigPlayer2Buttons + 5], 5);
}

// With no config.dat, the loader saves the default words and then reads them back into the block
// and display.
TEST_F(ConfigFileTest, MissingFileIsWrittenWithTheDefaultsAndRead) {
  block_ = Sentinel();
  display_ = kSentinelDisplay;
  ASSERT_EQ(LoadConfigFile(block_, display_), S_OK);

  EXPECT_EQ(writers::ReadBytes("config.dat"), writers::ConfigFileBytes(writers::DefaultConfigFileWords()));
  // No temporary file may be left behind by the save.
  EXPECT_FALSE(std::filesystem::exists("config.dat.tmp"));
  ConfigBlock defaults;
  SetDefaultConfig(defaults);
  ExpectSameBlock(block_, defaults);
  // The defaults read as 800×600 at rate 60, depth 24, not windowed.
  ExpectSameDisplay(display_, DisplaySettings{800, 600, 60, 24, 0});

  ASSERT_FALSE(log_.Lines().empty());
  // The creation notice goes to the log with show 0 and raises no box.
  EXPECT_EQ(log_.Lines()[0].text, "コンフィグファイルを作成します。\n");
  EXPECT_EQ(log_.Lines()[0].show, 0);
  EXPECT_TRUE(platform::ShownBoxes().empty());
}

TEST_F(ConfigFileTest, MissingFileThatCannotBeCreatedFails) {
  // The fault stays set for the whole test, so the default file cannot be written: the load fails
  // with the save box and the display keeps its sentinels.
  platform::SetFileFault({"config.dat", true, -1});
  block_ = Sentinel();
  display_ = kSentinelDisplay;
  EXPECT_EQ(LoadConfigFile(block_, display_), E_FAIL);
  EXPECT_TRUE(BoxShown(kSaveFailed));
  ExpectSameDisplay(display_, kSentinelDisplay);
  EXPECT_FALSE(std::filesystem::exists("config.dat"));
}

// Round trip: save a block, check the raw file words, then load it back.
TEST_F(ConfigFileTest, SavedBlockReadsBackTheSame) {
  ConfigBlock saved;
  SetDefaultConfig(saved);
  saved.word[kConfigWindowed] = 5;  // any non-zero word is written as 1
  saved.word[kConfigWidth] = 1024;
  // On load the height is rebuilt from the width, so this 1 comes back as 768 for width 1024.
  saved.word[kConfigHeight] = 1;    // not kept by the file
  saved.word[kConfigFrameRate] = 30;
  saved.word[kConfigSeVolume] = 40;
  saved.word[kConfigWinsNeeded] = 3;
  for (int w = kConfigPlayer1Keys; w < kConfigBlockWords; ++w) saved.word[w] = 300 + w;
  ASSERT_EQ(SaveConfigFile(saved), S_OK);

  const std::vector<std::uint8_t> bytes = writers::ReadBytes("config.dat");
  ASSERT_EQ(bytes.size(), kConfigFileSize);
  auto fileWord = [&](int i) { return writers::ReadI32(bytes, static_cast<std::size_t>(i) * 4); };
  EXPECT_EQ(std::memcmp(bytes.data(), "cfg_", 4), 0);
  EXPECT_EQ(fileWord(1), 1);
  // The filler words are written as their own index, 14 to 19.
  for (int w = 14; w <= 19; ++w) EXPECT_EQ(fileWord(w), w);
  // Block words from kConfigPlayer1Keys on hold 300 plus their index. File word 20 reading 314
  // places block word 14 there, and file word 51 reading 345 holds block word 45.
  EXPECT_EQ(fileWord(20), 314);
  EXPECT_EQ(fileWord(51), 345);

  block_ = Sentinel();
  display_ = kSentinelDisplay;
  ASSERT_EQ(LoadConfigFile(block_, display_), S_OK);
  ConfigBlock expected = saved;
  expected.word[kConfigWindowed] = 1;
  // Only the windowed word, normalized to 1, and the rebuilt height differ from what was saved.
  expected.word[kConfigHeight] = 768;
  ExpectSameBlock(block_, expected);
}

// A rate the options mode cannot show (it toggles 30 and 60) stays in the
// file until the player changes it: read and written back unchanged.
TEST_F(ConfigFileTest, AnUnusualFrameRateSurvivesReadingAndWritingBack) {
  // Each rate, zero and negative included, must survive load and save unchanged, and the display
  // receives it as an unsigned value.
  for (std::int32_t rate : {45, 0, -30, 500}) {
    writers::ConfigFileWords words = writers::DefaultConfigFileWords();
    words[4] = rate;
    ASSERT_EQ(LoadBytes(writers::ConfigFileBytes(words)), S_OK);
    EXPECT_EQ(block_.word[kConfigFrameRate], rate);
    EXPECT_EQ(display_.drawRate, static_cast<UINT>(rate));
    ASSERT_EQ(SaveConfigFile(block_), S_OK);
    // File word 4 starts at byte 16.
    EXPECT_EQ(writers::ReadI32(writers::ReadBytes("config.dat"), 4 * 4), rate);
  }
}

struct SaveFault {
  const char* name;
  platform::FileFault fault;
};

void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.name; }

class ConfigSaveFaultTest : public ConfigFileTest, public ::testing::WithParamInterface<SaveFault> {};

// A file with SE volume 10 goes in first, so a save that replaced it with the default block would
// show.
TEST_P(ConfigSaveFaultTest, KeepsTheOldFileAndReportsTheFailure) {
  writers::ConfigFileWords words = writers::DefaultConfigFileWords();
  words[8] = 10;
  const std::vector<std::uint8_t> old = writers::ConfigFileBytes(words);
  ASSERT_TRUE(writers::WriteConfigFile("config.dat", old));

  // The fault is set only around the save; clearing it right after lets the checks read the files
  // without the fault.
  platform::SetFileFault(GetParam().fault);
  ConfigBlock block;
  SetDefaultConfig(block);
  EXPECT_EQ(SaveConfigFile(block), E_FAIL);
  platform::ClearFileFaults();

  EXPECT_TRUE(BoxShown(kSaveFailed));
  // The old bytes must be intact and no temporary file left, whichever fault was set.
  EXPECT_EQ(writers::ReadBytes("config.dat"), old);
  EXPECT_FALSE(std::filesystem::exists("config.dat.tmp"));
}

// Three faults on config.dat, differing in the flag and count they carry; each must leave the
// earlier file as it was.
INSTANTIATE_TEST_SUITE_P(Faults, ConfigSaveFaultTest,
                         ::testing::Values(SaveFault{"CannotCreate", {"config.dat", true, -1}},
                                           SaveFault{"DiskFullAtOnce", {"config.dat", false, 0}},
                                           SaveFault{"DiskFullMidway", {"config.dat", false, 100}}),
                         [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

}  // namespace
