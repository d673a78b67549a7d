// This edition's replay manager: battles recorded the way the battle records
// them, saved, loaded and played back word for word in versus, training and
// watch; the save's folder, names and all-or-nothing writes; the damaged and
// foreign files it refuses (before anything is allocated) without keeping
// stale counts; and the header the record viewer reads.
#include "virelquand/battle/replay/replay_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/replay/manage_replay.h"
#include "demo/writers/byte_io.h"
#include "demo/writers/replay3_writer.h"
#include "platform/core/files.h"
#include "tests/support/heap_peak.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "virelquand/battle/replay/replay_format.h"
#include "virelquand/battle/replay/replay_setup.h"

using namespace vq3;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The three log lines the tests expect word for word through log_.Has: kNotAReplay when the magic
// or edition code is refused, kDamaged when a file passes those checks but its header or runs do
// not add up, and kSaveFailed when Save returns E_FAIL.
constexpr const char* kNotAReplay = "Virelquand用リプレイファイルではありません。\n";
constexpr const char* kDamaged = "リプレイ管理クラス：読み込み：リプレイデータが壊れています。\n";
constexpr const char* kSaveFailed = "リプレイデータの保存に失敗しました。\n";

// 14 March 2003, 15:09:26 local time.
bool FixedTime(std::tm& out) {
  // Zeroing first leaves no field of the caller's tm behind; tm_year counts from 1900 and tm_mon
  // from zero, as std::tm defines them, and together the fields below give the _030314_150926
  // stamp in the expected file names.
  out = std::tm{};
  out.tm_year = 103;
  out.tm_mon = 2;
  out.tm_mday = 14;
  out.tm_hour = 15;
  out.tm_min = 9;
  out.tm_sec = 26;
  return true;
}

// One battle's set-up and its per-step words.
struct Battle {
  ReplaySetup setup;
  // Called with side 0 or 1 and the step number; Record writes the result with SetInput and
  // ExpectPlaysBack compares it back.
  std::function<WORD(int side, UINT step)> input;
  // ExpectPlaysBack compares this word after ClampTrainingSettingsWord, so the words used here
  // must already lie in the menu's ranges.
  std::function<std::int32_t(UINT step)> settings;
  // Number of NextFrame calls Record makes; the saved file then counts steps + 1 frames, and a
  // manager that loads it counts steps + 2.
  UINT steps;
};

Battle Versus() {
  Battle b;
  // gameType 2 is saved under the vsH_ prefix, as the Battles instantiation expects.
  b.setup.gameType = 2;
  b.setup.character[0] = 3;
  b.setup.character[1] = 9;
  b.setup.colour[1] = 2;
  b.setup.strength[0] = 3;
  b.setup.field = 5;
  b.setup.music = 9;
  b.setup.seed = 0x12345;
  // Shift binds tighter than |, so the word is ((step / 7) % 5) << (side * 4) ORed with 0x10 on
  // every 13th step; at step 14 side 0 gets 2, and at step 13 side 1 gets 1 << 4 = 0x10, which the
  // extra 0x10 leaves as it is.
  b.input = [](int side, UINT step) { return static_cast<WORD>(((step / 7) % 5) << (side * 4) | (step % 13 == 0 ? 0x10 : 0)); };
  b.settings = [](UINT) { return 0; };
  b.steps = 500;
  return b;
}

Battle Training() {
  Battle b;
  b.setup.gameType = 3;
  b.setup.character[0] = 12;
  b.setup.controlMode[1] = 1;
  b.setup.computerLevel[1] = 2;
  b.setup.lifeSetting = 2;
  b.setup.roundsToWin = 1;
  // Side 0 records the step's low byte, 0 to 239 over these steps, so each of its words differs
  // from the one before; side 1 stays 0 throughout.
  b.input = [](int side, UINT step) { return static_cast<WORD>(side == 0 ? step & 0xFF : 0); };
  // The menu changes the dummy now and then: behaviour 6, guard 2, switches.
  b.settings = [](UINT step) { return static_cast<std::int32_t>(step < 100 ? 0x30001 : 0xF2126); };
  b.steps = 240;
  return b;
}

Battle Watch() {
  Battle b;
  b.setup.gameType = 4;
  b.setup.character[0] = 7;
  b.setup.character[1] = 7;
  b.setup.colour[1] = 1;
  b.setup.controlMode[0] = b.setup.controlMode[1] = 1;
  b.setup.computerLevel[0] = 3;
  b.setup.computerLevel[1] = 0;
  b.input = [](int, UINT) { return WORD{0}; };  // the computer plays both
  b.settings = [](UINT) { return 0; };
  b.steps = 3600;  // exactly the first allocation: the streams double on the last step
  return b;
}

class ReplayManagerTest : public ::testing::Test {
 protected:
  // replay_ is made by its member initializer before SetUp runs, so the null check belongs here;
  // clearing faults first keeps a fault left by an earlier test out of this one's saves.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    platform::ClearFileFaults();
    ASSERT_NE(replay_, nullptr);
    // With a fixed clock every name Save chooses can be written into the test beforehand.
    replay_->SetLocalTimeSource(FixedTime);
  }
  void TearDown() override {
    platform::ClearFileFaults();
    // The fixture owns the manager it made; a test that makes a second manager deletes that one
    // itself.
    delete replay_;
  }

  // What the battle does: the header at its start, then per step the
  // settings word and both input words, then the next frame.
  void Record(CManageReplay& r, const Battle& b) {
    ASSERT_EQ(r.StartRecording(1), S_OK);
    StoreReplaySetup(b.setup, &r.Header());
    for (UINT step = 0; step < b.steps; ++step) {
      // Per step the settings word comes first, then side 0 and side 1, and NextFrame closes the
      // step; a NextFrame that is not S_OK ends the test at once through ASSERT_EQ.
      r.SetSettings(b.settings(step));
      r.SetInput(0, b.input(0, step));
      r.SetInput(1, b.input(1, step));
      ASSERT_EQ(r.NextFrame(), S_OK);
    }
    // The result fields are set after the last step, as at the end of a battle; the combo received
    // by side 1 goes into bestComboOfPlayer2.
    r.Header().winner = 0;
    r.Header().battleTime = static_cast<std::int32_t>(b.steps);
    r.Header().bestComboOfPlayer2 = kReceivedBySide1;
    r.Header().bestComboOfPlayer1 = kReceivedBySide0;
  }
  // Two different values, so a swap of the two combo fields shows at file offsets 43 and 47.
  static constexpr std::int32_t kReceivedBySide1 = 1234;
  static constexpr std::int32_t kReceivedBySide0 = 567;

  // Plays a loaded replay back as the battle does: every step reads its
  // words while the next frame exists, then advances.
  void ExpectPlaysBack(CManageReplay& r, const Battle& b) {
    ASSERT_EQ(r.PreparePlayback(), S_OK);
    UINT step = 0;
    // For Versus the loaded frame count is 502, so the loop runs for frame indexes 0 to 500: 501
    // steps, the 500 recorded ones and the one after them.
    for (; r.GetFrameIndex() + 1 < r.GetFrameCount(); ++step) {
      // Bounds the loop, so a NextFrame that stops advancing fails the test instead of hanging it.
      ASSERT_LT(step, b.steps + 2);
      const bool recorded = step < b.steps;
      // Past the recorded steps each input word reads 0.
      ASSERT_EQ(r.GetInput(0), recorded ? b.input(0, step) : 0) << step;
      ASSERT_EQ(r.GetInput(1), recorded ? b.input(1, step) : 0) << step;
      // The clamp leaves the recorded words as they are: every field of Training's 0x30001 and
      // 0xF2126 is in range, so the raw recorded word is the expected one.
      ASSERT_EQ(ClampTrainingSettingsWord(r.GetSettings()), recorded ? b.settings(step) : 0) << step;
      r.NextFrame();
    }
    // Every recorded step and the one after it (where the battle ended).
    EXPECT_EQ(step, b.steps + 1);
    // Once no frame follows the current one, NextFrame returns 1 rather than S_OK and the index
    // stays on the last frame.
    EXPECT_EQ(r.NextFrame(), 1) << "past the end playback rests on the last frame";
    EXPECT_EQ(r.GetFrameIndex() + 1, r.GetFrameCount());
  }

  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
  // Made before SetUp and deleted in TearDown.
  CManageReplay* replay_ = NewReplayManager();
};

struct RoundTrip {
  const char* name;
  Battle (*battle)();
  const char* file;
};

// gtest prints a parameter with this in failure messages and test output; only the name is
// printed.
void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

class ReplayRoundTripTest : public ReplayManagerTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ReplayRoundTripTest, SavedBattlePlaysBackWordForWord) {
  const Battle b = GetParam().battle();
  Record(*replay_, b);
  ASSERT_EQ(replay_->Save(), S_OK);
  EXPECT_EQ(replay_->GetSavedName(), GetParam().file);
  // The file's bytes are checked at fixed offsets before a second manager reads them, so the
  // layout is tested apart from the manager's own reader.
  const Bytes file = writers::ReadBytes(GetParam().file);
  ASSERT_GE(file.size(), kReplayHeaderSize);
  EXPECT_EQ(writers::ReadI32(file, 4), 3011);
  // Offset 51 holds the frame count, one more than the steps: 501 for Versus.
  EXPECT_EQ(writers::ReadI32(file, 51), static_cast<std::int32_t>(b.steps + 1));
  EXPECT_EQ(writers::ReadI32(file, 35), static_cast<std::int32_t>(b.steps)) << "the play time";
  EXPECT_EQ(writers::ReadI32(file, 43), kReceivedBySide1) << "side 1's largest combo received first";
  EXPECT_EQ(writers::ReadI32(file, 47), kReceivedBySide0);

  // A fresh manager, so nothing left over in replay_ from recording can make the playback pass.
  CManageReplay* other = NewReplayManager();
  ASSERT_NE(other, nullptr);
  // Starts at -1 so that a LoadReplay which never writes the count fails the check; 0 means no
  // header value had to be clamped.
  int outside = -1;
  ASSERT_EQ(LoadReplay(other, GetParam().file, &outside), S_OK);
  EXPECT_EQ(outside, 0);
  // For Versus, 501 saved frames plus the resting one make 502.
  EXPECT_EQ(other->GetFrameCount(), b.steps + 2) << "N saved frames and the resting one";
  const ReplaySetup back = ReplaySetupOf(other->Header());
  // A byte comparison of the whole set-up, so every field must come back, not only the ones each
  // battle sets.
  EXPECT_EQ(std::memcmp(&back, &b.setup, sizeof back), 0);
  EXPECT_EQ(other->Header().battleTime, static_cast<std::int32_t>(b.steps));
  EXPECT_EQ(other->Header().bestComboOfPlayer2, kReceivedBySide1);
  EXPECT_EQ(other->Header().bestComboOfPlayer1, kReceivedBySide0);
  ExpectPlaysBack(*other, b);
  delete other;
  // Save, load and playback together log nothing.
  EXPECT_EQ(log_.Count(), 0u);
}

// The name prefix follows the game type: 2 gives vsH_, 3 gives Trn_ and 4 gives Wtc_; the last
// argument names the tests Versus, Training and Watch.
INSTANTIATE_TEST_SUITE_P(Battles, ReplayRoundTripTest,
                         ::testing::Values(RoundTrip{"Versus", Versus, "replay/vsH_030314_150926.rep"},
                                           RoundTrip{"Training", Training, "replay/Trn_030314_150926.rep"},
                                           RoundTrip{"Watch", Watch, "replay/Wtc_030314_150926.rep"}),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// These starting values are the ones the clamp falls back to in the setup tests' header cases:
// roundsToWin 2, computer level 1, life 0.
TEST_F(ReplayManagerTest, ANewManagerHasThisEditionsHeaderAndNoStreams) {
  const ReplaySetup s = ReplaySetupOf(replay_->Header());
  EXPECT_EQ(s.lifeSetting, 0);
  EXPECT_EQ(s.roundsToWin, 2);
  EXPECT_EQ(s.computerLevel[0], 1);
  EXPECT_EQ(s.seed, 1);
  EXPECT_FALSE(replay_->HasStreams());
  // With no streams there is nothing to play, so PreparePlayback fails.
  EXPECT_EQ(replay_->PreparePlayback(), E_FAIL);
  ASSERT_EQ(replay_->StartRecording(1), S_OK);
  EXPECT_EQ(replay_->GetCapacity(), 3600u);
}

TEST_F(ReplayManagerTest, ARecordingOfNoStepsSavesOneZeroFrame) {
  ASSERT_EQ(replay_->StartRecording(1), S_OK);
  ASSERT_EQ(replay_->Save(), S_OK);
  const Bytes file = writers::ReadBytes(replay_->GetSavedName());
  // 67 header bytes, one 6-byte run per input stream (a 2-byte word at offset 67 and its 4-byte
  // repeat count at 69) and one 8-byte settings run: 87 bytes for a single all-zero frame.
  EXPECT_EQ(file.size(), kReplayHeaderSize + 2 * 6 + 8u);
  EXPECT_EQ(writers::ReadI32(file, 51), 1);
  EXPECT_EQ(writers::ReadU16(file, 67), 0);
  EXPECT_EQ(writers::ReadI32(file, 69), 1);
}

TEST_F(ReplayManagerTest, SavesCreateTheFolderAndNeverReplaceEachOther) {
  // The folder must not exist yet, so the test shows that Save makes it.
  ASSERT_FALSE(fs::exists("replay"));
  Record(*replay_, Versus());
  ASSERT_EQ(replay_->Save(), S_OK);
  const std::string first = replay_->GetSavedName();
  const Bytes firstBytes = writers::ReadBytes(first);
  EXPECT_TRUE(fs::is_directory("replay"));

  // Saved again within the same second (the clock is fixed): a name of its own.
  Battle shorter = Versus();
  // 20 steps save 21 frames, which the last check reads back from the second file.
  shorter.steps = 20;
  Record(*replay_, shorter);
  ASSERT_EQ(replay_->Save(), S_OK);
  // Same game type and same clock second as the first save, so the name gets a _1 suffix instead
  // of overwriting the first file.
  EXPECT_EQ(replay_->GetSavedName(), "replay/vsH_030314_150926_1.rep");
  // The first file still matches byte for byte, so the second save did not rewrite it.
  EXPECT_EQ(writers::ReadBytes(first), firstBytes);
  EXPECT_EQ(writers::ReadI32(writers::ReadBytes(replay_->GetSavedName()), 51), 21);
}

TEST_F(ReplayManagerTest, AFailedSaveLeavesNoPartOfAFile) {
  Record(*replay_, Versus());
  // The three faults are set one at a time on paths under replay/; each is in force for one Save
  // only and is cleared straight after, so the file checks that follow run without it.
  for (const platform::FileFault& fault :
       {platform::FileFault{"replay/", true, -1}, platform::FileFault{"replay/", false, 0},
        platform::FileFault{"replay/", false, 200}}) {
    // Cleared each time, so the message found comes from this Save.
    log_.Clear();
    platform::SetFileFault(fault);
    EXPECT_EQ(replay_->Save(), E_FAIL);
    platform::ClearFileFaults();
    EXPECT_TRUE(log_.Has(kSaveFailed, 1));
    // A fault may keep the folder from being made; where it exists, it must hold no file, not even
    // a partly written one.
    if (fs::exists("replay")) {
      EXPECT_TRUE(fs::is_empty("replay")) << "nothing but whole files is left";
    }
  }
  // A failed Save keeps the recorded streams, so saving again with no faults succeeds.
  ASSERT_EQ(replay_->Save(), S_OK) << "the recording is still there to save";
}

// A valid ten-step replay of this edition from the layout table.
writers::EarlierReplayContent Valid() {
  // Ten frames on every stream: side 0 runs 4 + 6, side 1 3 + 7, settings one run of 10; a manager
  // that loads this has 11 frames, the last one resting at 0.
  writers::EarlierReplayContent c;
  c.character = {4, 11};
  c.frameCount = 10;
  c.inputRuns[0] = {{0x0001, 4}, {0x0010, 6}};
  c.inputRuns[1] = {{0x0000, 3}, {0x0102, 7}};
  c.settingsRuns = {{0x00AB, 10}};
  return c;
}

Bytes Changed(const std::function<void(writers::EarlierReplayContent&)>& change) {
  // Each case changes its own copy of Valid, so the rest of the file stays valid and only the
  // change can cause a refusal.
  writers::EarlierReplayContent c = Valid();
  change(c);
  return writers::EarlierReplayFileBytes(c);
}

Bytes Cut(std::size_t size) {
  // Every size used is at most the valid file's 99 bytes, so resize only drops bytes from the end.
  Bytes b = writers::EarlierReplayFileBytes(Valid());
  b.resize(size);
  return b;
}

TEST_F(ReplayManagerTest, LoadsUpperCaseMagicAndIgnoresBytesAfterTheRuns) {
  writers::EarlierReplayContent c = Valid();
  c.magic = {'R', 'E', 'P', '_'};
  // Bytes written after the last run; the load accepts the file and leaves them unread.
  c.trailing = {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3};
  ASSERT_TRUE(writers::WriteBytes("r.rep", writers::EarlierReplayFileBytes(c)));
  ASSERT_EQ(LoadReplay(replay_, "r.rep"), S_OK);
  EXPECT_EQ(replay_->GetFrameCount(), 11u);
  // Frame 3 is the last of side 0's first run of four, and frame 4 the first of its run of six.
  EXPECT_EQ(replay_->InputAt(0, 3), 0x0001);
  EXPECT_EQ(replay_->InputAt(0, 4), 0x0010);
  EXPECT_EQ(replay_->InputAt(1, 9), 0x0102);
  // Frame 10 is the resting frame after the ten recorded ones, and it reads 0.
  EXPECT_EQ(replay_->InputAt(1, 10), 0);
  EXPECT_EQ(replay_->SettingsAt(9), 0xAB);
  EXPECT_EQ(ReplaySetupOf(replay_->Header()).character[1], 11);
}

TEST_F(ReplayManagerTest, ALoadedHeaderIsClampedAndTheCountReported) {
  ASSERT_TRUE(writers::WriteBytes("r.rep", Changed([](auto& c) {
                                    c.character = {13, 255};
                                    c.computerLevel = {9, 1};
                                    c.roundsToWin = 0;
                                    c.field = 200;
                                  })));
  int outside = 0;
  ASSERT_EQ(LoadReplay(replay_, "r.rep", &outside), S_OK);
  // Five values lie outside their ranges: both characters, computer level 9, roundsToWin 0 and
  // field 200; side 1's computer level 1 is kept.
  EXPECT_EQ(outside, 5);
  const ReplaySetup s = ReplaySetupOf(replay_->Header());
  // Each clamped value takes its starting value: character 0, computer level 1, rounds 2, field 0.
  EXPECT_EQ(s.character[0], 0);
  EXPECT_EQ(s.character[1], 0);
  EXPECT_EQ(s.computerLevel[0], 1);
  EXPECT_EQ(s.roundsToWin, 2);
  EXPECT_EQ(s.field, 0);
  EXPECT_EQ(log_.Count(), 0u) << "reported to the caller, not shown";
}

// A malformed replay, how it is made, and the message it is refused with.
struct Malformed {
  const char* name;
  // make builds the file's bytes; message is the log line the refusal must write.
  std::function<Bytes()> make;
  const char* message;
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

// The valid file: 67 header bytes, 2 + 2 input runs of 6 bytes, 1 settings run of 8.
constexpr std::size_t kValidSize = 67 + 4 * 6 + 8;

// The first five cases fail the magic or edition check; every later one passes it and is refused
// as damaged. Cut(3) ends one byte short of the four-byte magic; 50, 66 and 67 end inside or right
// at the end of the header; frame counts of 9 and 11 disagree with runs that add up to 10; and
// RepeatsWrapAround's counts -1 and 11 would wrap to 10 in 32 bits yet are refused too.
const Malformed kMalformed[] = {
    {"Empty", [] { return Cut(0); }, kNotAReplay},
    {"ShorterThanTheMagic", [] { return Cut(3); }, kNotAReplay},
    {"OtherMagic", [] { return Changed([](auto& c) { c.magic = {'r', 'p', 'l', '_'}; }); }, kNotAReplay},
    {"LaterEditionCode", [] { return Changed([](auto& c) { c.edition = 3904; }); }, kNotAReplay},
    {"UnknownEditionCode", [] { return Changed([](auto& c) { c.edition = 0; }); }, kNotAReplay},
    {"ShorterThanTheHeader", [] { return Cut(50); }, kDamaged},
    {"HeaderOneByteShort", [] { return Cut(66); }, kDamaged},
    {"HeaderWithoutRuns", [] { return Cut(67); }, kDamaged},
    {"RunsCutShort", [] { return Cut(kValidSize - 1); }, kDamaged},
    {"InputRunCountPastTheEnd", [] { return Changed([](auto& c) { c.runCountOverride[0] = 1000; }); }, kDamaged},
    {"SettingsRunCountPastTheEnd", [] { return Changed([](auto& c) { c.runCountOverride[2] = 0x7FFFFFFF; }); },
     kDamaged},
    {"NegativeRunCount", [] { return Changed([](auto& c) { c.runCountOverride[1] = -1; }); }, kDamaged},
    {"FrameCountAllOnes", [] { return Changed([](auto& c) { c.frameCount = -1; }); }, kDamaged},
    {"FrameCountAllOnesWithRunsToMatch",
     [] {
       return Changed([](auto& c) {
         c.frameCount = -1;
         // 0x7FFFFFFF + 0x7FFFFFFF + 1 = 0xFFFFFFFF, the all-ones frame count read as 32 unsigned
         // bits, so a sum kept in 32 bits would match it; the file must still be refused.
         c.inputRuns[0] = {{1, 0x7FFFFFFF}, {2, 0x7FFFFFFF}, {3, 1}};
         c.inputRuns[1] = c.inputRuns[0];
         c.settingsRuns = {{1, 0x7FFFFFFF}, {2, 0x7FFFFFFF}, {3, 1}};
       });
     },
     kDamaged},
    {"ADayOfFramesInATinyFile",
     [] { return Changed([](auto& c) { c.frameCount = static_cast<std::int32_t>(kReplayMaxFrames); }); }, kDamaged},
    {"RunsAddUpToMore", [] { return Changed([](auto& c) { c.frameCount = 9; }); }, kDamaged},
    {"RunsAddUpToLess", [] { return Changed([](auto& c) { c.frameCount = 11; }); }, kDamaged},
    {"OneStreamShort", [] { return Changed([](auto& c) { c.settingsRuns = {{0xAB, 9}}; }); }, kDamaged},
    {"RepeatsWrapAround",
     [] { return Changed([](auto& c) { c.inputRuns[1] = {{0, -1}, {1, 11}}; }); }, kDamaged},
};

class ReplayMalformedTest : public ReplayManagerTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(ReplayMalformedTest, IsRefusedWithNothingAllocatedOrLeftBehind) {
  // The manager holds a replay when the malformed one comes.
  ASSERT_TRUE(writers::WriteBytes("good.rep", writers::EarlierReplayFileBytes(Valid())));
  // A good replay is held first, so the refusal must also drop the streams and counts already
  // there.
  ASSERT_EQ(LoadReplay(replay_, "good.rep"), S_OK);
  ASSERT_TRUE(replay_->HasStreams());
  // Cut(kValidSize) must be the whole valid file, so the cut sizes above measure that layout.
  ASSERT_EQ(Cut(kValidSize), writers::EarlierReplayFileBytes(Valid())) << "the cuts measure the valid file";

  const Bytes bad = GetParam().make();
  ASSERT_TRUE(writers::WriteBytes("bad.rep", bad));
  log_.Clear();
  // Measures the heap peak of this load alone; the bound allows for the file's bytes plus 64 KiB.
  vq::test::HeapPeak heap;
  EXPECT_EQ(LoadReplay(replay_, "bad.rep"), E_FAIL);
  // Where the peak cannot be measured, only that check is skipped.
  if (vq::test::HeapPeak::Available()) {
    EXPECT_LT(heap.Bytes(), bad.size() + 64 * 1024) << "no stream is allocated for a refused file";
  }
  EXPECT_TRUE(log_.Has(GetParam().message, 1));
  // After a refusal the manager acts as a new one: no streams, no frames, no playback, NextFrame
  // returning 1 at index 0, and zero input.
  EXPECT_FALSE(replay_->HasStreams());
  EXPECT_EQ(replay_->GetFrameCount(), 0u);
  EXPECT_EQ(replay_->GetFrameIndex(), 0u);
  EXPECT_EQ(replay_->PreparePlayback(), E_FAIL);
  EXPECT_EQ(replay_->NextFrame(), 1);
  EXPECT_EQ(replay_->GetFrameIndex(), 0u);
  EXPECT_EQ(replay_->GetInput(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ReplayMalformedTest, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

TEST_F(ReplayManagerTest, MissingFilesAndNamesAreReported) {
  // A null name gives E_FAIL with its own log line, a missing file E_POINTER with another, and a
  // null manager E_POINTER.
  EXPECT_EQ(LoadReplay(replay_, nullptr), E_FAIL);
  EXPECT_TRUE(log_.Has("読み込むファイル名が不正です。\n", 1));
  EXPECT_EQ(LoadReplay(replay_, "replay/none.rep"), E_POINTER);
  EXPECT_TRUE(log_.Has("拡張ファイルクラス：クラス生成：ポインタファイルの読込に失敗しました。\n", 1));
  EXPECT_EQ(LoadReplay(nullptr, "replay/none.rep"), E_POINTER);
}

TEST_F(ReplayManagerTest, TheViewerReadsThisEditionsHeaderAndSkipsOthers) {
  ASSERT_TRUE(writers::WriteBytes("mine.rep", Changed([](auto& c) {
                                    c.gameType = 4;
                                    c.computerLevel = {3, 0};
                                    c.winner = 1;
                                    c.playTime = 3333;
                                    c.comboReceivedBySide1 = 11;
                                    c.comboReceivedBySide0 = 22;
                                  })));
  ReplaySummary s;
  ASSERT_EQ(replay_->ReadHeader(&s, "mine.rep"), S_OK);
  EXPECT_EQ(s.gameType, 4);
  EXPECT_EQ(s.character[0], 4);
  EXPECT_EQ(s.character[1], 11);
  EXPECT_EQ(s.computerLevel[0], 3);
  EXPECT_EQ(s.computerLevel[1], 0);
  EXPECT_EQ(s.winner, 1);
  EXPECT_EQ(s.battleTime, 3333);
  EXPECT_EQ(s.bestComboOfPlayer2, 11);
  EXPECT_EQ(s.bestComboOfPlayer1, 22);
  EXPECT_EQ(s.date[0], 3);
  EXPECT_EQ(s.date[5], 9);
  // The values read already lie in the viewer's ranges, so the clamp changes none.
  EXPECT_EQ(ClampReplaySummary(&s), 0);

  ASSERT_TRUE(writers::WriteBytes("later.rep", Changed([](auto& c) { c.edition = 3904; })));
  // Another edition's replay returns 1 and marks the summary with kReplayForeignGameType, writing
  // no log line.
  ASSERT_EQ(replay_->ReadHeader(&s, "later.rep"), 1);
  EXPECT_EQ(s.gameType, kReplayForeignGameType);
  EXPECT_EQ(log_.Count(), 0u) << "another edition's replay is skipped silently";
  ASSERT_TRUE(writers::WriteBytes("text.rep", Bytes{'h', 'i'}));
  // A two-byte file also returns 1, but it logs kNotAReplay.
  ASSERT_EQ(replay_->ReadHeader(&s, "text.rep"), 1);
  EXPECT_TRUE(log_.Has(kNotAReplay, 0));
}

}  // namespace
