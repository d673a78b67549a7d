// This edition's replay header by name, its file layout as the writer makes
// it from the layout table, and the ranges its values and the training
// settings word are brought into before a battle or the record viewer use
// them.
#include "virelquand/battle/replay/replay_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo/writers/replay3_writer.h"
#include "virelquand/battle/replay/replay_format.h"

using namespace vq3;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Six two-digit fields; ReplayFileName turns them into the stamp 091231_235958, with the first one
// printed as 09.
const ReplayDate kDate = {9, 12, 31, 23, 59, 58};

ReplaySetup SampleSetup() {
  // A value in nearly every field, most of them different between the two sides, so a value
  // written to the wrong side or offset shows in the byte comparison.
  ReplaySetup s;
  s.gameType = 3;
  s.character[0] = 12;
  s.character[1] = 4;
  s.variant[1] = 1;
  s.colour[0] = 3;
  s.colour[1] = 2;
  s.computerLevel[0] = 0;
  s.computerLevel[1] = 3;
  s.controlMode[1] = 1;
  s.strength[0] = 2;
  s.strength[1] = 3;
  s.lifeSetting = 1;
  s.roundsToWin = 3;
  s.field = 8;
  s.music = 28;
  s.seed = -123456;
  return s;
}

// The same battle written from the layout table.
writers::EarlierReplayContent SampleContent() {
  // Must hold SampleSetup's values plus the result fields and the frames given to
  // EncodeReplayFile, since the test compares the two files byte for byte.
  writers::EarlierReplayContent c;
  c.date = {9, 12, 31, 23, 59, 58};
  c.gameType = 3;
  c.character = {12, 4};
  c.variant = {0, 1};
  c.colour = {3, 2};
  c.computerLevel = {0, 3};
  c.controlMode = {0, 1};
  c.strength = {2, 3};
  c.lifeSetting = 1;
  c.roundsToWin = 3;
  c.field = 8;
  c.music = 28;
  c.winner = 1;
  c.playTime = 4321;
  c.seed = -123456;
  c.comboReceivedBySide1 = 77;
  c.comboReceivedBySide0 = 1500;
  // EncodeReplayFile writes the frame count it is given, here 4.
  c.frameCount = 4;
  // The test's frame vectors run-length coded: side 0's 0x11, 0x11, 0, 0 becomes two runs of 2,
  // side 1's four 4s one run, and the settings word 0x10205 three times then 4 two runs.
  c.inputRuns[0] = {{0x11, 2}, {0x0, 2}};
  c.inputRuns[1] = {{0x4, 4}};
  c.settingsRuns = {{0x10205, 3}, {0x4, 1}};
  return c;
}

TEST(ReplaySetupTest, TheManagersFileIsTheLayoutTablesFile) {
  ReplayHeader h;
  // Defaults first, so the fields the set-up does not cover have defined values before encoding.
  SetDefaultReplayHeader(&h);
  StoreReplaySetup(SampleSetup(), &h);
  h.winner = 1;
  h.battleTime = 4321;
  h.bestComboOfPlayer2 = 77;
  h.bestComboOfPlayer1 = 1500;
  const std::vector<WORD> side0 = {0x11, 0x11, 0, 0}, side1 = {4, 4, 4, 4};
  const std::vector<std::int32_t> settings = {0x10205, 0x10205, 0x10205, 4};
  const Bytes encoded = EncodeReplayFile(kReplayFormat3, kDate, h, side0.data(), side1.data(), settings.data(), 4);
  EXPECT_EQ(encoded, writers::EarlierReplayFileBytes(SampleContent()));
  // gameType 3 gives the Trn_ prefix.
  EXPECT_EQ(ReplayFileName(kReplayFormat3, h.gameType, kDate, 0), "replay/Trn_091231_235958.rep");

  // Read back by name, every value where it was put.
  ReplayDate date;
  ReplayHeader back;
  ASSERT_EQ(ParseReplayHeader(kReplayFormat3, encoded.data(), encoded.size(), date, back), ReplayParse::kOk);
  const ReplaySetup s = ReplaySetupOf(back);
  const ReplaySetup want = SampleSetup();
  EXPECT_EQ(std::memcmp(&s, &want, sizeof s), 0);
  EXPECT_EQ(back.bestComboOfPlayer2, 77) << "offset 43: what side 1 received";
}

TEST(ReplaySetupTest, ANewHeaderHoldsThisEditionsStartingValues) {
  ReplayHeader h;
  // A non-zero fill, so any byte SetDefaultReplayHeader leaves unset shows below or fails the
  // clamp.
  std::memset(&h, 0xCD, sizeof h);
  SetDefaultReplayHeader(&h);
  const ReplaySetup s = ReplaySetupOf(h);
  EXPECT_EQ(s.lifeSetting, 0) << "full life, not the later edition's wins byte";
  EXPECT_EQ(s.roundsToWin, 2);
  EXPECT_EQ(s.computerLevel[0], 1);
  EXPECT_EQ(s.computerLevel[1], 1);
  EXPECT_EQ(s.seed, 1);
  EXPECT_EQ(s.character[1] + s.colour[0] + s.strength[1] + s.field + s.music, 0);
  // The clamp returns how many values it changed.
  EXPECT_EQ(ClampReplayHeader(&h), 0) << "the starting values lie in their ranges";
}

// One header value set out of range, and the set-up the clamp leaves: the
// sample's with that one value at its starting value.
struct HeaderCase {
  const char* name;
  std::function<void(ReplayHeader&)> damage;
  // damage puts one value out of range; expect applies to SampleSetup the one change the clamp
  // should make.
  std::function<void(ReplaySetup&)> expect;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// The ranges are not all one span: game type 7 is kept but 5 is clamped, and music 12 and 28 are
// kept while 13 and 29 are clamped; computer level falls back to 1, rounds to 2, every other value
// here to 0.
const HeaderCase kHeaderCases[] = {
    {"Character13", [](ReplayHeader& h) { h.setup[kReplayCharacter][0] = 13; },
     [](ReplaySetup& s) { s.character[0] = 0; }},
    {"CharacterMinus1", [](ReplayHeader& h) { h.setup[kReplayCharacter][1] = 0xFF; },
     [](ReplaySetup& s) { s.character[1] = 0; }},
    {"Variant2", [](ReplayHeader& h) { h.setup[kReplayVariant][1] = 2; }, [](ReplaySetup& s) { s.variant[1] = 0; }},
    {"Colour4", [](ReplayHeader& h) { h.setup[kReplayColour][0] = 4; }, [](ReplaySetup& s) { s.colour[0] = 0; }},
    {"ComputerLevel4", [](ReplayHeader& h) { h.setup[kReplayComputerLevel][1] = 4; },
     [](ReplaySetup& s) { s.computerLevel[1] = 1; }},
    {"ControlMode2", [](ReplayHeader& h) { h.setup[kReplayControl][1] = 2; },
     [](ReplaySetup& s) { s.controlMode[1] = 0; }},
    {"Strength9", [](ReplayHeader& h) { h.setup[kReplayStrength][1] = 9; },
     [](ReplaySetup& s) { s.strength[1] = 0; }},
    {"Life3", [](ReplayHeader& h) { h.battleSettings[kReplayLifeSetting] = 3; },
     [](ReplaySetup& s) { s.lifeSetting = 0; }},
    {"Rounds0", [](ReplayHeader& h) { h.battleSettings[kReplayRoundsToWin] = 0; },
     [](ReplaySetup& s) { s.roundsToWin = 2; }},
    {"Rounds4", [](ReplayHeader& h) { h.battleSettings[kReplayRoundsToWin] = 4; },
     [](ReplaySetup& s) { s.roundsToWin = 2; }},
    {"GameType5", [](ReplayHeader& h) { h.gameType = 5; }, [](ReplaySetup& s) { s.gameType = 0; }},
    {"GameType255", [](ReplayHeader& h) { h.gameType = 255; }, [](ReplaySetup& s) { s.gameType = 0; }},
    {"Field9", [](ReplayHeader& h) { h.stage = 9; }, [](ReplaySetup& s) { s.field = 0; }},
    {"Music13", [](ReplayHeader& h) { h.music = 13; }, [](ReplaySetup& s) { s.music = 0; }},
    {"Music29", [](ReplayHeader& h) { h.music = 29; }, [](ReplaySetup& s) { s.music = 0; }},
};

class ReplayHeaderClampTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReplayHeaderClampTest, AValueOutOfItsRangeBecomesItsStartingValue) {
  ReplayHeader h;
  SetDefaultReplayHeader(&h);
  StoreReplaySetup(SampleSetup(), &h);
  GetParam().damage(h);
  // Exactly one value changed.
  EXPECT_EQ(ClampReplayHeader(&h), 1);
  ReplaySetup want = SampleSetup();
  GetParam().expect(want);
  const ReplaySetup got = ReplaySetupOf(h);
  EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "only the damaged value changes";
  // A second clamp changes nothing.
  EXPECT_EQ(ClampReplayHeader(&h), 0) << "a clamped header is in range";
}

INSTANTIATE_TEST_SUITE_P(Fields, ReplayHeaderClampTest, ::testing::ValuesIn(kHeaderCases),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(ReplaySetupTest, EveryEdgeOfTheRangesIsKept) {
  ReplayHeader h;
  SetDefaultReplayHeader(&h);
  ReplaySetup high = SampleSetup();  // characters 12, colour 3, level 3, strength 3, rounds 3, field 8, music 28
  high.gameType = 7;                 // a story battle
  high.lifeSetting = 2;
  high.variant[0] = 1;
  high.controlMode[0] = 1;
  StoreReplaySetup(high, &h);
  EXPECT_EQ(ClampReplayHeader(&h), 0);
  const ReplaySetup back = ReplaySetupOf(h);
  EXPECT_EQ(std::memcmp(&back, &high, sizeof back), 0);

  // Starts from ReplaySetup's own defaults; roundsToWin 1 is kept although 0 is clamped, and music
  // 12 although 13 is clamped.
  ReplaySetup low;
  low.roundsToWin = 1;
  low.music = 12;
  low.computerLevel[0] = low.computerLevel[1] = 0;
  // Stored over the same header, replacing every set-up field written before.
  StoreReplaySetup(low, &h);
  EXPECT_EQ(ClampReplayHeader(&h), 0);
  EXPECT_EQ(ReplaySetupOf(h).roundsToWin, 1);
  EXPECT_EQ(ReplaySetupOf(h).music, 12);
}

TEST(ReplaySetupTest, AWhollyDamagedHeaderCountsEveryValue) {
  ReplayHeader h;
  std::memset(&h, 0xEE, sizeof h);
  // 17 = game type 1 + six per-side values for two sides 12 + life and rounds 2 + field and music
  // 2, the values the header cases damage one at a time.
  EXPECT_EQ(ClampReplayHeader(&h), 1 + 6 * 2 + 2 + 2);
  const ReplaySetup s = ReplaySetupOf(h);
  EXPECT_EQ(s.gameType, 0);
  EXPECT_EQ(s.character[0], 0);
  EXPECT_EQ(s.computerLevel[1], 1);
  EXPECT_EQ(s.roundsToWin, 2);
  EXPECT_EQ(s.field, 0);
}

TEST(ReplaySetupTest, TheSummaryIsBroughtIntoTheViewersRanges) {
  ReplaySummary s;
  std::memset(&s, 0, sizeof s);
  s.gameType = 4;
  s.character[0] = 12;
  s.character[1] = 40;
  s.computerLevel[0] = 3;
  s.computerLevel[1] = 200;
  s.winner = 7;
  s.battleTime = -5;
  s.bestComboOfPlayer2 = -1;
  s.bestComboOfPlayer1 = 300;
  // Five changes: character[1] 40 to 0, computerLevel[1] 200 to 1, winner 7 to -1, battleTime -5
  // to 0 and bestComboOfPlayer2 -1 to 0; the combo of 300 and the rest are kept.
  EXPECT_EQ(ClampReplaySummary(&s), 5);
  EXPECT_EQ(s.gameType, 4);
  EXPECT_EQ(s.character[0], 12);
  EXPECT_EQ(s.character[1], 0);
  EXPECT_EQ(s.computerLevel[0], 3);
  EXPECT_EQ(s.computerLevel[1], 1);
  EXPECT_EQ(s.winner, -1);
  EXPECT_EQ(s.battleTime, 0);
  EXPECT_EQ(s.bestComboOfPlayer2, 0);
  EXPECT_EQ(s.bestComboOfPlayer1, 300);

  // The mark of a file that is not this edition's replay stays.
  ReplaySummary foreign = ForeignReplaySummary();
  // The foreign marker is left in place and counts as no change.
  EXPECT_EQ(ClampReplaySummary(&foreign), 0);
  EXPECT_EQ(foreign.gameType, kReplayForeignGameType);
}

struct WordCase {
  std::int32_t word;
  std::int32_t expected;
};

class TrainingWordClampTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(TrainingWordClampTest, EachFieldStaysInTheMenusRange) {
  EXPECT_EQ(ClampTrainingSettingsWord(GetParam().word), GetParam().expected);
}

// Tracing -1: each of the four 4-bit fields reads 15, above its range, and becomes 0, the switch
// bits 16 to 19 stay set and every higher bit is cleared, giving 0x000F0000.
INSTANTIATE_TEST_SUITE_P(
    Words, TrainingWordClampTest,
    ::testing::Values(WordCase{0, 0},
                      // behaviour 7, guard 3, juggle 3, automatic 3, all four switches: kept
                      WordCase{0xF3337, 0xF3337},
                      // behaviour 8 and 15 -> 0, the rest kept
                      WordCase{0x31238, 0x31230}, WordCase{0x0000F, 0},
                      // guard (bits 4-7) 4 -> 0
                      WordCase{0x00045, 0x00005},
                      // juggle (bits 8-11) 9 -> 0
                      WordCase{0x00902, 0x00002},
                      // automatic (bits 12-15) 12 -> 0
                      WordCase{0x0C001, 0x00001},
                      // bits above the switches are cleared; a negative word is no exception
                      WordCase{0x7FFF0003, 0x000F0003}, WordCase{-1, 0x000F0000}));

}  // namespace
