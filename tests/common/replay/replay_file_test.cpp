/*
 * Checks the replay file codec in both directions. EncodeReplayFile output is compared byte for
 * byte with writers::ReplayFileBytes built from the same fields, and DecodeReplayFile must give
 * the streams back. ReplayFileName and ReplayDateFromTime must build names from a game type, a
 * date and a serial. A second ReplayFormat shows that the edition code, the tags, the setup byte
 * order and trailing-byte tolerance follow the format argument while the header offsets stay put.
 * A refused decode must leave the caller's header and streams as they were.
 */
#include "common/replay/replay_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/replay_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Year, month, day, hour, minute and second; in file names this prints as 090905_070809.
const ReplayDate kDate = {9, 9, 5, 7, 8, 9};

ReplayHeader SampleHeader() {
  ReplayHeader h{};
  h.gameType = 4;
  for (int k = 0; k < 6; ++k)
    for (int p = 0; p < 2; ++p) h.setup[k][p] = static_cast<BYTE>(0x10 * (p + 1) + k);
  h.battleSettings[0] = 2;
  h.battleSettings[1] = 1;
  h.stage = 3;
  h.music = 7;
  h.winner = 1;
  h.battleTime = 1234;
  h.randomSeed = 99;
  h.bestComboOfPlayer2 = 50;
  h.bestComboOfPlayer1 = 60;
  return h;
}

// The same streams written by the fixture from the layout table.
TEST(ReplayFileTest, EncodingMatchesTheLayoutTable) {
  const std::vector<std::uint16_t> in1 = {1, 1, 1, 2, 2, 0, 0, 0, 0, 7};
  const std::vector<std::uint16_t> in2 = {5, 6, 5, 6, 5, 6, 5, 6, 5, 6};
  const std::vector<std::int32_t> set = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  const ReplayHeader h = SampleHeader();
  const Bytes encoded = EncodeReplayFile(kReplayFormat4, kDate, h, in1.data(), in2.data(), set.data(), 10);

  writers::ReplayFileContent c;
  c.edition = 3904;
  c.date = {9, 9, 5, 7, 8, 9};
  c.gameType = 4;
  c.setup = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25};
  // battleSettings[0] and [1] of the header land in these two fields.
  c.winsNeeded = 2;
  c.roundTime = 1;
  c.stage = 3;
  c.music = 7;
  c.winner = 1;
  c.battleTime = 1234;
  c.seed = 99;
  c.bestComboOfPlayer2 = 50;
  c.bestComboOfPlayer1 = 60;
  c.frameCount = 10;
  // Inputs are stored as runs of equal words: in1 gives 1×3, 2×2, 0×4 and 7×1, which is four runs;
  // in2 alternates, so each of its ten frames is its own run.
  c.inputRuns[0] = writers::InputRunsOf(in1);
  c.inputRuns[1] = writers::InputRunsOf(in2);
  c.settingsRuns = writers::SettingsRunsOf(set);
  EXPECT_EQ(encoded, writers::ReplayFileBytes(c));
  EXPECT_EQ(c.inputRuns[0].size(), 4u);
  EXPECT_EQ(c.inputRuns[1].size(), 10u);
}

TEST(ReplayFileTest, DecodeGivesBackTheStreams) {
  const std::vector<WORD> in1 = {3, 3, 4, 4, 4, 4, 9};
  const std::vector<WORD> in2 = {0, 0, 0, 0, 0, 0, 0};
  const std::vector<std::int32_t> set = {1, 2, 3, 4, 5, 6, 7};
  const Bytes file = EncodeReplayFile(kReplayFormat4, kDate, SampleHeader(), in1.data(), in2.data(), set.data(), 7);
  ReplayHeader h{};
  ReplayStreams s;
  ASSERT_EQ(DecodeReplayFile(kReplayFormat4, file.data(), file.size(), h, s), ReplayParse::kOk);
  EXPECT_EQ(s.input[0], in1);
  EXPECT_EQ(s.input[1], in2);
  EXPECT_EQ(s.settings, set);
  // 0x24 is setup[4][1] in SampleHeader, so this passes only if kReplayControl is 4 and player 1's
  // byte was decoded into its own slot.
  EXPECT_EQ(h.setup[kReplayControl][1], 0x24);
  EXPECT_EQ(h.bestComboOfPlayer1, 60);
}

struct TagCase {
  int gameType;
  const char* name;
};

// Test output names each parameter by its game type only.
void PrintTo(const TagCase& c, std::ostream* os) { *os << "type " << c.gameType; }

class ReplayNameTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(ReplayNameTest, NamesTheFileByTagAndTime) {
  EXPECT_EQ(ReplayFileName(kReplayFormat4, static_cast<BYTE>(GetParam().gameType), kDate, 0), GetParam().name);
}

// Types 0 to 5 have tags of their own; 6 and 255 both fall back to xxx.
INSTANTIATE_TEST_SUITE_P(Tags, ReplayNameTest,
                         ::testing::Values(TagCase{0, "replay/Arc_090905_070809.rep"},
                                           TagCase{1, "replay/vsC_090905_070809.rep"},
                                           TagCase{2, "replay/vsH_090905_070809.rep"},
                                           TagCase{3, "replay/vsN_090905_070809.rep"},
                                           TagCase{4, "replay/Trn_090905_070809.rep"},
                                           TagCase{5, "replay/Wtc_090905_070809.rep"},
                                           TagCase{6, "replay/xxx_090905_070809.rep"},
                                           TagCase{255, "replay/xxx_090905_070809.rep"}));

TEST(ReplayFileTest, LaterSavesInTheSameSecondGetASerial) {
  EXPECT_EQ(ReplayFileName(kReplayFormat4, 3, ReplayDate{10, 12, 31, 23, 59, 58}, 0), "replay/vsN_101231_235958.rep");
  // A serial of 0 adds nothing; any other serial is appended after an underscore with as many
  // digits as it needs, as 12 shows.
  EXPECT_EQ(ReplayFileName(kReplayFormat4, 3, kDate, 1), "replay/vsN_090905_070809_1.rep");
  EXPECT_EQ(ReplayFileName(kReplayFormat4, 3, kDate, 12), "replay/vsN_090905_070809_12.rep");
}

TEST(ReplayFileTest, DateComesFromTheLocalTime) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 must come out as 25 and 1.
  t.tm_year = 125;
  t.tm_mon = 0;
  t.tm_mday = 31;
  t.tm_hour = 23;
  t.tm_min = 1;
  t.tm_sec = 2;
  const ReplayDate d = ReplayDateFromTime(t);
  EXPECT_EQ(Bytes({d.year, d.month, d.day, d.hour, d.minute, d.second}), (Bytes{25, 1, 31, 23, 1, 2}));
}

// Another edition's parameters: its own code and tags, setup bytes stored in
// pairs, and bytes after the runs tolerated.
const char* const kOtherTags[] = {"Nrm", "vsC", "vsH", "Trn", "Wtc"};
// Its edition code 3011 is checked at offset 4 below; with only five tags, game type 5 already
// falls back to xxx.
const ReplayFormat kOtherFormat = {3011, kOtherTags, 5, 3600, 2, 1, true};

TEST(ReplayFileTest, AnotherFormatKeepsTheSameHeaderOffsetsWithItsOwnDetails) {
  const std::vector<WORD> in = {1, 2};
  const std::vector<std::int32_t> set = {0, 0};
  const Bytes file = EncodeReplayFile(kOtherFormat, kDate, SampleHeader(), in.data(), in.data(), set.data(), 2);
  auto word32 = [&](std::size_t at) { return writers::ReadI32(file, at); };
  EXPECT_EQ(word32(4), 3011);
  // Setup bytes at offsets 15 to 26 come in pairs per row: setup[0][0], setup[0][1], setup[1][0]
  // and so on.
  EXPECT_EQ(Bytes(file.begin() + 15, file.begin() + 27),
            (Bytes{0x10, 0x20, 0x11, 0x21, 0x12, 0x22, 0x13, 0x23, 0x14, 0x24, 0x15, 0x25}));
  // The frame count of 2 sits at offset 51, the same place kReplayFormat4 uses.
  EXPECT_EQ(word32(51), 2);
  EXPECT_EQ(ReplayFileName(kOtherFormat, 3, kDate, 0), "replay/Trn_090905_070809.rep");
  EXPECT_EQ(ReplayFileName(kOtherFormat, 5, kDate, 0), "replay/xxx_090905_070809.rep");

  // Its summary reads the character and level from its own places.
  ReplayDate date;
  ReplayHeader h;
  ASSERT_EQ(ParseReplayHeader(kOtherFormat, file.data(), file.size(), date, h), ReplayParse::kOk);
  const ReplaySummary s = MakeReplaySummary(date, h);
  EXPECT_EQ(s.character[0], 0x10);
  EXPECT_EQ(s.character[1], 0x20);
  // Character comes from setup row 0 and computer level from row 3 of each player, as the 0x1 and
  // 0x2 prefixes show.
  EXPECT_EQ(s.computerLevel[0], 0x13);
  EXPECT_EQ(s.computerLevel[1], 0x23);
  // The code at offset 4 is 3011, not kReplayFormat4's, so that format's parser reports another
  // edition rather than damage.
  EXPECT_EQ(ParseReplayHeader(kReplayFormat4, file.data(), file.size(), date, h), ReplayParse::kOtherEdition);

  // Trailing bytes: tolerated by that format only.
  Bytes longer = file;
  longer.push_back(0xEE);
  ReplayStreams streams;
  EXPECT_EQ(DecodeReplayFile(kOtherFormat, longer.data(), longer.size(), h, streams), ReplayParse::kOk);
  EXPECT_EQ(streams.input[0], in);
  // kReplayFormat4 treats the same extra byte as damage.
  EXPECT_EQ(DecodeReplayFile(kReplayFormat4, longer.data(), longer.size(), h, streams), ReplayParse::kDamaged);
}

TEST(ReplayFileTest, RefusedDecodeLeavesTheOutputsAlone) {
  const std::vector<WORD> in = {1, 2, 3};
  const std::vector<std::int32_t> set = {0, 0, 0};
  Bytes file = EncodeReplayFile(kReplayFormat4, kDate, SampleHeader(), in.data(), in.data(), set.data(), 3);
  // Offset 51 holds the frame count; 4 against runs that add up to three frames makes the file
  // inconsistent.
  file[51] = 4;  // frame count no longer the sum of the runs
  ReplayHeader h{};
  h.stage = 42;
  ReplayStreams s;
  s.settings = {5};
  EXPECT_EQ(DecodeReplayFile(kReplayFormat4, file.data(), file.size(), h, s), ReplayParse::kDamaged);
  // Values set before the call must survive the refused decode, so no partial header or stream
  // reaches the caller.
  EXPECT_EQ(h.stage, 42);
  EXPECT_EQ(s.settings, std::vector<std::int32_t>{5});
  EXPECT_TRUE(s.input[0].empty());
}

}  // namespace
