// The match settings: which file words they take, the files' checks with
// their texts, the host's normalisation and the guest's ranges.
#include "tools/netpilot/net_play_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/netpilot/failure.h"

namespace netpilot {
namespace {

// Writes v low byte first; going through uint32_t keeps a negative value's bits, and 0x00010002
// becomes 02 00 01 00.
void Put(std::vector<uint8_t>& b, size_t offset, int32_t v) {
  for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// A zero-filled buffer whose first bytes hold the magic; a size under four truncates it.
std::vector<uint8_t> File(const char* magic, size_t size) {
  std::vector<uint8_t> b(size, 0);
  for (int i = 0; i < 4 && i < static_cast<int>(size); ++i) b[i] = static_cast<uint8_t>(magic[i]);
  return b;
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Returning the Failure's text, or "read" on success, lets one string comparison cover both
// outcomes.
std::string ReadFailure(const std::string& path, const char* name, const char* magic, const char* kind,
                        size_t minSize) {
  try {
    ReadGameFile(path, name, magic, kind, minSize);
  } catch (const Failure& f) {
    return f.Text();
  }
  return "read";
}

TEST(NetpilotSettings, WordsComeFromTheirFileOffsets) {
  std::vector<uint8_t> config = File("cfg_", 212);
  // Offset 12 fills word 2; the other config offsets fill words 3 to 6 as their comments say.
  Put(config, 12, 30);
  Put(config, 32, 3);           // level -> word 6
  Put(config, 36, 0x00010002);  // rounds -> word 3, whole
  Put(config, 40, 1);           // life -> word 4
  Put(config, 48, 2);           // speed -> word 5
  std::vector<uint8_t> record = File("rcd_", 2804);
  const int32_t selections[7] = {4, 9, 1, 0, 3, 2, 6};
  // The seven selections land in words 7 to 13 in kRecordOffsets' order, although those offsets
  // are not ascending in the file.
  for (size_t i = 0; i < kRecordOffsets.size(); ++i) Put(record, kRecordOffsets[i], selections[i]);
  NetPlaySettings s;
  TakeConfigWords(config, s);
  TakeRecordWords(record, s);
  EXPECT_EQ(s.words, (std::array<int32_t, 14>{0, 0, 30, 0x00010002, 1, 2, 3, 4, 9, 1, 0, 3, 2, 6}));
  // Offsets 2652 2656 2708 2712 2716 2720 2660: last characters, variants,
  // colours, then the stage.
  EXPECT_EQ(kRecordOffsets[6], 2660u);
}

TEST(NetpilotSettings, FilesAreCheckedForPresenceSizeAndMagic) {
  fixtures::TempDir dir("netpilot_files");
  ASSERT_TRUE(dir.ok());
  const std::string config = dir.File("config.dat");
  // A missing file gives the open error before any size check.
  EXPECT_EQ(ReadFailure(config, "config.dat", "cfg_", "config", kConfigMinSize), "Can not open config.dat.");
  // 52 is the smallest config accepted and 8192 the largest; the magic comparison is
  // case-sensitive, as "CFG_" fails.
  const struct {
    size_t size;
    const char* magic;
    const char* text;
  } cases[] = {
      {212, "cfg_", "read"},
      {52, "cfg_", "read"},  // ends with the last word read
      {51, "cfg_", "config.dat size error."},
      {8192, "cfg_", "read"},
      {8193, "cfg_", "config.dat size error."},
      {212, "CFG_", "config.dat is Not a valid config file."},
      {212, "rcd_", "config.dat is Not a valid config file."},
  };
  for (const auto& c : cases) {
    Save(config, File(c.magic, c.size));
    EXPECT_EQ(ReadFailure(config, "config.dat", "cfg_", "config", kConfigMinSize), c.text) << c.size;
  }
  const std::string record = dir.File("record2.dat");
  // 2724 is the smallest record accepted: the word at the highest offset, 2720, ends at 2720 + 4.
  Save(record, File("rcd_", 2723));
  EXPECT_EQ(ReadFailure(record, "record2.dat", "rcd_", "record", kRecordMinSize), "record2.dat size error.");
  Save(record, File("rcd_", 2724));
  EXPECT_EQ(ReadFailure(record, "record2.dat", "rcd_", "record", kRecordMinSize), "read");
  Save(record, File("xxxx", 2804));
  EXPECT_EQ(ReadFailure(record, "record2.dat", "rcd_", "record", kRecordMinSize),
            "record2.dat is Not a valid record file.");
  // A folder fails with the size error, not the open error.
  EXPECT_EQ(ReadFailure(dir.path(), "record2.dat", "rcd_", "record", kRecordMinSize), "record2.dat size error.")
      << "a folder is no file";
}

// Every range-checked word lies inside its range; word 1, the side, has no range.
NetPlaySettings Valid() {
  NetPlaySettings s;
  s.words = {2, 1, 60, 2, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0};
  return s;
}

TEST(NetpilotSettings, GuestAdoptsOnlySettingsWithinTheMenusRanges) {
  EXPECT_TRUE(IsAdoptable(Valid()));
  const struct {
    int word;
    int32_t low, high;
  } ranges[] = {
      {0, 0, 4},  {2, 1, 60}, {3, 1, 3},  {4, 0, 2},  {5, 0, 2},  {6, 0, 3},  {7, 0, 12},
      {8, 0, 12}, {9, 0, 1},  {10, 0, 1}, {11, 0, 3}, {12, 0, 3}, {13, 0, 9},
  };
  for (const auto& r : ranges) {
    for (int32_t v : {r.low, r.high}) {
      NetPlaySettings s = Valid();
      s.words[r.word] = v;
      EXPECT_TRUE(IsAdoptable(s)) << "word " << r.word << " = " << v;
    }
    // high + 0x10000 equals high in its low 16 bits, and INT32_MIN is the most negative value, so
    // both are rejected only if the whole word is checked.
    for (int32_t v : {r.low - 1, r.high + 1, r.high + 0x10000, INT32_MIN}) {
      NetPlaySettings s = Valid();
      s.words[r.word] = v;
      EXPECT_FALSE(IsAdoptable(s)) << "word " << r.word << " = " << v;
    }
  }
  NetPlaySettings side = Valid();
  side.words[NetPlaySettings::kSide] = 77;
  EXPECT_TRUE(IsAdoptable(side)) << "the guest sets its own side";
}

TEST(NetpilotSettings, HostSendsTheValuesItsGameWouldUse) {
  NetPlaySettings s = Valid();
  // Rule words out of range become what the game reads them as; selections
  // outside the screens' ranges the values of a new records file.
  s.words = {1, 1, 60, 0, 3, -1, 4, 13, -2, 2, 5, 4, 9, 10};
  NormalizeHostWords(s);
  EXPECT_EQ(s.words, (std::array<int32_t, 14>{1, 1, 60, 2, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(IsAdoptable(s));
  NetPlaySettings kept = Valid();
  // Each word sits at an edge of its range, and normalisation leaves in-range values as they are.
  kept.words = {0, 1, 30, 3, 2, 2, 3, 12, 12, 1, 1, 3, 3, 9};
  const auto before = kept.words;
  NormalizeHostWords(kept);
  EXPECT_EQ(kept.words, before);
}

TEST(NetpilotSettings, EncodingIsLittleEndianWordsInOrder) {
  NetPlaySettings s;
  // Word 0 is 0x10203, encoded 03 02 01 00; odd words are negative, so the decode round trip
  // covers sign bits too.
  for (int i = 0; i < NetPlaySettings::kWords; ++i) s.words[i] = (i + 1) * 0x10203 * (i % 2 ? -1 : 1);
  uint8_t bytes[NetPlaySettings::kBytes];
  s.Encode(bytes);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(bytes[1], 0x02);
  EXPECT_EQ(bytes[2], 0x01);
  EXPECT_EQ(bytes[3], 0x00);
  EXPECT_EQ(NetPlaySettings::Decode(bytes).words, s.words);
}

}  // namespace
}  // namespace netpilot
