/*
 * Tests CManageReplay, which records two players' per-frame inputs and one per-frame settings
 * value into streams. It saves them as runs of a value and a repeat count in a "rep_" file under
 * replay/, loads such files back for playback, and can read just the header into a summary.
 * Recording starts with StartRecording(1). Each step stores values with SetInput and SetSettings,
 * then advances with NextFrame, and Save writes the header and runs. The fixture pins the clock
 * through SetLocalTimeSource so saved names are predictable, and clears shown boxes and injected
 * file faults around each test.
 */
#include "common/replay/manage_replay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "demo/writers/replay_writer.h"
#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The tests match these texts byte for byte against the boxes and log lines CManageReplay
// produces.
constexpr const char* kSaveFailed = "リプレイデータの保存に失敗しました。\n";
constexpr const char* kNotAReplay = "Virelquand用リプレイファイルではありません。\n";
constexpr const char* kDamaged = "リプレイ管理クラス：読み込み：リプレイデータが壊れています。\n";

using Bytes = std::vector<std::uint8_t>;
using writers::ReadBytes;
using writers::ReadI32;
using writers::ReadU16;

// 5 September 2009, 07:08:09 local time.
bool FixedTime(std::tm& out) {
  // Clearing first leaves every field not set below at zero. tm_year and tm_mon follow std::tm,
  // counting from 1900 and from zero.
  out = std::tm{};
  out.tm_year = 109;
  out.tm_mon = 8;
  out.tm_mday = 5;
  out.tm_hour = 7;
  out.tm_min = 8;
  out.tm_sec = 9;
  return true;
}

// Compares every header field that Save writes and Load reads back.
void ExpectSameHeader(const ReplayHeader& a, const ReplayHeader& b) {
  EXPECT_EQ(a.gameType, b.gameType);
  for (int k = 0; k < 6; ++k)
    for (int p = 0; p < 2; ++p) EXPECT_EQ(a.setup[k][p], b.setup[k][p]) << k << " " << p;
  EXPECT_EQ(a.battleSettings[0], b.battleSettings[0]);
  EXPECT_EQ(a.battleSettings[1], b.battleSettings[1]);
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.music, b.music);
  EXPECT_EQ(a.winner, b.winner);
  EXPECT_EQ(a.battleTime, b.battleTime);
  EXPECT_EQ(a.randomSeed, b.randomSeed);
  EXPECT_EQ(a.bestComboOfPlayer2, b.bestComboOfPlayer2);
  EXPECT_EQ(a.bestComboOfPlayer1, b.bestComboOfPlayer1);
}

// A small valid replay: ten frames, runs in every stream.
writers::ReplayFileContent ValidContent() {
  writers::ReplayFileContent c;
  c.gameType = 1;
  c.setup = {3, 1, 2, 2, 0, 7, 5, 0, 4, 3, 1, 9};  // player 1's six bytes, then player 2's
  c.winsNeeded = 3;
  c.roundTime = 2;
  c.stage = 6;
  c.music = 4;
  c.winner = 1;
  c.battleTime = 5432;
  c.seed = 777;
  c.bestComboOfPlayer2 = 120;
  c.bestComboOfPlayer1 = 340;
  // frameCount must equal each stream's total repeats: 4 + 6, 3 + 5 + 2 and 10 all make 10. Load
  // refuses files where these disagree.
  c.frameCount = 10;
  c.inputRuns[0] = {{0x0001, 4}, {0x0010, 6}};
  c.inputRuns[1] = {{0x0000, 3}, {0x0102, 5}, {0x0004, 2}};
  c.settingsRuns = {{0x00AB, 10}};
  return c;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests use relative paths and expect no replay folder at the start.
    ASSERT_TRUE(dir_.ok());
    platform::ClearShownBoxes();
    platform::ClearFileFaults();
    // A fixed clock gives the same saved names and date bytes on every run.
    replay_.SetLocalTimeSource(FixedTime);
  }
  void TearDown() override { platform::ClearFileFaults(); }

  bool BoxShown(const char* text) const {
    for (const auto& box : platform::ShownBoxes())
      if (box.text == text) return true;
    return false;
  }

  // Records `frames` battle steps the way the battle does: store, then advance.
  void Record(UINT frames, const std::function<WORD(int, UINT)>& input, const std::function<std::int32_t(UINT)>& settings) {
    // Recording has to be on before the first frame is stored, or the values have no streams to go
    // into.
    ASSERT_EQ(replay_.StartRecording(1), S_OK);
    for (UINT i = 0; i < frames; ++i) {
      replay_.SetInput(0, input(0, i));
      replay_.SetInput(1, input(1, i));
      replay_.SetSettings(settings(i));
      ASSERT_EQ(replay_.NextFrame(), S_OK);
    }
  }

  // This is what a manager with no streams reports: zero capacity, count and index, and zero for
  // any input or settings read.
  void ExpectEmpty(const CManageReplay& r) {
    EXPECT_FALSE(r.HasStreams());
    EXPECT_EQ(r.GetCapacity(), 0u);
    EXPECT_EQ(r.GetFrameCount(), 0u);
    EXPECT_EQ(r.GetFrameIndex(), 0u);
    EXPECT_EQ(r.InputAt(0, 0), 0);
    EXPECT_EQ(r.SettingsAt(0), 0);
  }

  fixtures::ScratchDir dir_;
  vq::test::LogCapture log_;
  CManageReplay replay_;
};

TEST_F(ReplayTest, StartsIdleWithTheDefaultSetUp) {
  ExpectEmpty(replay_);
  EXPECT_EQ(replay_.IsRecording(), 0);
  const ReplayHeader& h = replay_.Header();
  // A new manager's header already holds computer level 1 for both players, battleSettings {2, 0},
  // seed 1, winner 0 and gameType 0.
  EXPECT_EQ(h.setup[kReplayComputerLevel][0], 1);
  EXPECT_EQ(h.setup[kReplayComputerLevel][1], 1);
  EXPECT_EQ(h.setup[kReplayCharacter][0], 0);
  EXPECT_EQ(h.battleSettings[0], 2);
  EXPECT_EQ(h.battleSettings[1], 0);
  EXPECT_EQ(h.randomSeed, 1);
  EXPECT_EQ(h.winner, 0);
  EXPECT_EQ(h.gameType, 0);
}

TEST_F(ReplayTest, StartRecordingAllocatesZeroedStreamsAndStopDropsThem) {
  ASSERT_EQ(replay_.StartRecording(1), S_OK);
  EXPECT_EQ(replay_.IsRecording(), 1);
  // StartRecording(1) sets up room for 1800 frames, all zero. StartRecording(0) turns recording
  // off and drops the streams, even after a frame was stored.
  EXPECT_EQ(replay_.GetCapacity(), 1800u);
  EXPECT_EQ(replay_.GetFrameIndex(), 0u);
  for (UINT f : {0u, 900u, 1799u}) {
    EXPECT_EQ(replay_.InputAt(0, f), 0);
    EXPECT_EQ(replay_.InputAt(1, f), 0);
    EXPECT_EQ(replay_.SettingsAt(f), 0);
  }
  replay_.SetInput(0, 0x55);
  replay_.NextFrame();
  ASSERT_EQ(replay_.StartRecording(0), S_OK);
  EXPECT_EQ(replay_.IsRecording(), 0);
  ExpectEmpty(replay_);
}

// The frames recorded and the capacity expected afterwards.
struct Doubling {
  UINT frames;
  UINT capacity;
};

void PrintTo(const Doubling& d, std::ostream* os) { *os << d.frames << " frames"; }

class ReplayDoublingTest : public ReplayTest, public ::testing::WithParamInterface<Doubling> {};

TEST_P(ReplayDoublingTest, DoublesWhenTheStreamsAreFullAndKeepsEveryFrame) {
  const Doubling& d = GetParam();
  // Each frame gets values that differ per player and per frame, so a frame lost or shifted while
  // the streams grow would show up.
  Record(d.frames, [](int p, UINT i) { return static_cast<WORD>(i * 3 + p + 1); },
         [](UINT i) { return static_cast<std::int32_t>(i) - 5; });
  EXPECT_EQ(replay_.GetCapacity(), d.capacity);
  EXPECT_EQ(replay_.GetFrameIndex(), d.frames);
  for (UINT i = 0; i < d.frames; ++i) {
    ASSERT_EQ(replay_.InputAt(0, i), static_cast<WORD>(i * 3 + 1)) << i;
    ASSERT_EQ(replay_.InputAt(1, i), static_cast<WORD>(i * 3 + 2)) << i;
    ASSERT_EQ(replay_.SettingsAt(i), static_cast<std::int32_t>(i) - 5) << i;
  }
  // The frames beyond the ones recorded must still be zero after the streams grow.
  for (UINT i = d.frames; i < d.capacity; ++i) {
    ASSERT_EQ(replay_.InputAt(0, i), 0) << i;
    ASSERT_EQ(replay_.SettingsAt(i), 0) << i;
  }
}

// Capacity doubles once the stored frames reach it. 1799 frames stay at 1800 and 1800 frames go to
// 3600. 10800 frames pass through 3600 and 7200 to end at 14400.
INSTANTIATE_TEST_SUITE_P(Frames, ReplayDoublingTest,
                         ::testing::Values(Doubling{1, 1800}, Doubling{1799, 1800}, Doubling{1800, 3600},
                                           Doubling{3600, 7200}, Doubling{10800, 14400}));

TEST_F(ReplayTest, SavedRecordingLoadsBackFrameForFrame) {
  const UINT frames = 2500;  // past one doubling
  auto input = [](int p, UINT i) { return static_cast<WORD>(p == 0 ? (i / 7) & 0x3F : (i % 90 < 30 ? 0x0100 : 0x0002)); };
  auto settings = [](UINT i) { return static_cast<std::int32_t>(i < 1000 ? 0x1111 : -2); };
  Record(frames, input, settings);
  // The header is filled only after recording; Save writes whatever it holds at that moment.
  ReplayHeader& h = replay_.Header();
  h.gameType = 2;
  for (int k = 0; k < 6; ++k)
    for (int p = 0; p < 2; ++p) h.setup[k][p] = static_cast<BYTE>(10 * k + p);
  h.battleSettings[0] = 3;
  h.battleSettings[1] = 1;
  h.stage = 8;
  h.music = 5;
  h.winner = 0;
  h.battleTime = 9999;
  h.randomSeed = 424242;
  h.bestComboOfPlayer2 = 77;
  h.bestComboOfPlayer1 = 88;
  ASSERT_EQ(replay_.Save(), S_OK);
  // gameType 2 gives the "vsH" prefix here, where gameType 3 gives "vsN" below. The digits come
  // from FixedTime.
  EXPECT_EQ(replay_.GetSavedName(), "replay/vsH_090905_070809.rep");
  const UINT saved = frames + 1;  // Save keeps the frame after the last step
  EXPECT_EQ(replay_.GetFrameCount(), saved);

  CManageReplay loaded;
  ASSERT_EQ(loaded.Load("replay/vsH_090905_070809.rep"), S_OK);
  EXPECT_EQ(loaded.IsRecording(), 0);
  // Load adds one zero frame after the saved count, so 2501 saved frames load as 2502, with the
  // capacity equal to that count.
  EXPECT_EQ(loaded.GetFrameCount(), saved + 1);
  EXPECT_EQ(loaded.GetCapacity(), saved + 1);
  for (UINT i = 0; i < saved + 1; ++i) {
    for (int p = 0; p < 2; ++p) ASSERT_EQ(loaded.InputAt(p, i), replay_.InputAt(p, i)) << p << " " << i;
    ASSERT_EQ(loaded.SettingsAt(i), replay_.SettingsAt(i)) << i;
  }
  EXPECT_EQ(loaded.InputAt(0, saved), 0);
  ExpectSameHeader(loaded.Header(), replay_.Header());
}

TEST_F(ReplayTest, PlaybackRunsToTheRestingFrameAndReportsTheEnd) {
  ASSERT_TRUE(writers::WriteBytes("r.rep", writers::ReplayFileBytes(ValidContent())));
  ASSERT_EQ(replay_.Load("r.rep"), S_OK);
  ASSERT_EQ(replay_.PreparePlayback(), S_OK);
  // Player 1's runs expanded: 0x0001 for four frames, then 0x0010 for six.
  const WORD expected1[10] = {1, 1, 1, 1, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10};
  for (UINT i = 0; i < 10; ++i) {
    EXPECT_EQ(replay_.GetInput(0), expected1[i]) << i;
    EXPECT_EQ(replay_.GetSettings(), 0xAB);
    // Each frame is read before NextFrame moves on, the same order the battle uses when recording.
    ASSERT_EQ(replay_.NextFrame(), S_OK) << i;
  }
  EXPECT_EQ(replay_.GetInput(0), 0);  // the zero frame after the data
  // After ten steps the index rests on frame 10, the zero frame Load added. NextFrame returns 1
  // there and does not move.
  EXPECT_EQ(replay_.NextFrame(), 1);
  EXPECT_EQ(replay_.GetFrameIndex(), 10u);
  EXPECT_EQ(replay_.NextFrame(), 1);
  EXPECT_EQ(replay_.GetFrameIndex(), 10u);
}

TEST_F(ReplayTest, NextFrameWithoutStreamsStaysAtFrameZero) {
  // With no streams, NextFrame reports the end at once.
  EXPECT_EQ(replay_.NextFrame(), 1);
  EXPECT_EQ(replay_.GetFrameIndex(), 0u);
  EXPECT_EQ(replay_.GetInput(0), 0);
}

TEST_F(ReplayTest, PreparePlaybackNeedsFrames) {
  EXPECT_EQ(replay_.PreparePlayback(), E_FAIL);
  ASSERT_EQ(replay_.StartRecording(1), S_OK);
  EXPECT_EQ(replay_.PreparePlayback(), E_FAIL);  // recorded, never saved: no frame count yet
  EXPECT_TRUE(BoxShown("再生するリプレイデータが指定されていません。\n"));
}

TEST_F(ReplayTest, SaveWithoutARecordingFails) {
  // Save fails before any file or folder is made.
  EXPECT_EQ(replay_.Save(), E_FAIL);
  EXPECT_TRUE(BoxShown("保存するリプレイデータがありません。\n"));
  EXPECT_FALSE(fs::exists("replay"));
}

// Streams of F frames (the last one stored without a following step, as the
// battle's last step does) and the runs that must appear in the file.
TEST_F(ReplayTest, ConstantStreamsAreOneRunAndAlternatingOnesOneRunPerFrame) {
  const UINT frames = 500;
  ASSERT_EQ(replay_.StartRecording(1), S_OK);
  for (UINT i = 0; i < frames; ++i) {
    replay_.SetInput(0, 0x0044);
    replay_.SetInput(1, (i % 2) ? 0x0001 : 0x0200);
    replay_.SetSettings(-7);
    if (i + 1 < frames) replay_.NextFrame();
  }
  ASSERT_EQ(replay_.Save(), S_OK);
  const Bytes b = ReadBytes(replay_.GetSavedName());

  // Offsets 51, 55, 59 and 63 hold the frame count and the run counts for player 1, player 2 and
  // settings. The constant streams take one run each and the alternating stream takes one run per
  // frame.
  ASSERT_EQ(ReadI32(b, 51), static_cast<std::int32_t>(frames));
  ASSERT_EQ(ReadI32(b, 55), 1);
  ASSERT_EQ(ReadI32(b, 59), static_cast<std::int32_t>(frames));
  ASSERT_EQ(ReadI32(b, 63), 1);
  // An input run is a two-byte value and a four-byte repeat, and a settings run is two four-byte
  // fields: 67 + 6 × (1 + 500) + 8 = 3081 bytes.
  ASSERT_EQ(b.size(), 67 + 6 * (1 + frames) + 8);
  EXPECT_EQ(ReadU16(b, 67), 0x0044);
  EXPECT_EQ(ReadI32(b, 69), static_cast<std::int32_t>(frames));
  for (UINT i = 0; i < frames; ++i) {
    // Player 2's runs start at 73, right after player 1's single run at 67.
    const std::size_t at = 73 + 6 * i;
    ASSERT_EQ(ReadU16(b, at), (i % 2) ? 0x0001 : 0x0200) << i;
    ASSERT_EQ(ReadI32(b, at + 2), 1) << i;
  }
  const std::size_t s = 73 + 6 * frames;
  EXPECT_EQ(ReadI32(b, s), -7);
  EXPECT_EQ(ReadI32(b, s + 4), static_cast<std::int32_t>(frames));
}

TEST_F(ReplayTest, SaveWritesTheHeaderAtItsOffsets) {
  ASSERT_EQ(replay_.StartRecording(1), S_OK);
  ReplayHeader& h = replay_.Header();
  h.gameType = 3;
  for (int k = 0; k < 6; ++k)
    for (int p = 0; p < 2; ++p) h.setup[k][p] = static_cast<BYTE>(0x10 * (p + 1) + k);
  h.battleSettings[0] = 1;
  h.battleSettings[1] = 3;
  h.stage = 4;
  h.music = 9;
  h.winner = -1;
  h.battleTime = 3600;
  h.randomSeed = 0;
  h.bestComboOfPlayer2 = 250;
  h.bestComboOfPlayer1 = 410;
  ASSERT_EQ(replay_.Save(), S_OK);
  EXPECT_EQ(replay_.GetSavedName(), "replay/vsN_090905_070809.rep");
  const Bytes b = ReadBytes("replay/vsN_090905_070809.rep");
  ASSERT_GE(b.size(), 67u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "rep_");
  // The value at offset 4 is 3904 here. The six bytes after it are FixedTime's two-digit year, its
  // month counted from one, then day, hour, minute and second.
  EXPECT_EQ(ReadI32(b, 4), 3904);
  EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 14), (Bytes{9, 9, 5, 7, 8, 9}));
  EXPECT_EQ(b[14], 3);
  // The struct is indexed [kind][player], but the file holds player 1's six bytes and then player
  // 2's.
  EXPECT_EQ(Bytes(b.begin() + 15, b.begin() + 27),
            (Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25}));
  // battleSettings, stage and music take one byte each. The values from winner on take four bytes
  // each, little-endian, and winner -1 keeps its sign.
  EXPECT_EQ(Bytes(b.begin() + 27, b.begin() + 31), (Bytes{1, 3, 4, 9}));
  EXPECT_EQ(ReadI32(b, 31), -1);
  EXPECT_EQ(ReadI32(b, 35), 3600);
  EXPECT_EQ(ReadI32(b, 39), 0);
  EXPECT_EQ(ReadI32(b, 43), 250);
  EXPECT_EQ(ReadI32(b, 47), 410);
  EXPECT_EQ(ReadI32(b, 51), 1);  // a recording of no steps keeps one zero frame
}

TEST_F(ReplayTest, CreatesTheReplayFolderWhenMissing) {
  ASSERT_FALSE(fs::exists("replay"));
  ASSERT_EQ(replay_.StartRecording(1), S_OK);
  ASSERT_EQ(replay_.Save(), S_OK);
  EXPECT_TRUE(fs::is_directory("replay"));
  EXPECT_TRUE(fs::exists(replay_.GetSavedName()));
}

// A plain file named replay takes the folder's place, so the save cannot make its file.
TEST_F(ReplayTest, ReplayFolderThatIsAFileFailsTheSave) {
  std::ofstream("replay") << "not a folder";
  ASSERT_EQ(replay_.StartRecording(1), S_OK);
  EXPECT_EQ(replay_.Save(), E_FAIL);
  EXPECT_TRUE(BoxShown(kSaveFailed));
}

// Under the fixed clock every save falls in the same second. Later saves get _1 and _2, and the
// first file is left untouched. The gameType set before the first save still applies after
// StartRecording is called again.
TEST_F(ReplayTest, TwoSavesInOneSecondKeepBothFiles) {
  Record(20, [](int, UINT) { return WORD{1}; }, [](UINT) { return 0; });
  replay_.Header().gameType = 3;
  ASSERT_EQ(replay_.Save(), S_OK);
  const std::string first = replay_.GetSavedName();
  const Bytes firstBytes = ReadBytes(first);

  Record(40, [](int, UINT) { return WORD{2}; }, [](UINT) { return 0; });
  ASSERT_EQ(replay_.Save(), S_OK);
  const std::string second = replay_.GetSavedName();
  ASSERT_EQ(replay_.Save(), S_OK);
  const std::string third = replay_.GetSavedName();

  EXPECT_EQ(first, "replay/vsN_090905_070809.rep");
  EXPECT_EQ(second, "replay/vsN_090905_070809_1.rep");
  EXPECT_EQ(third, "replay/vsN_090905_070809_2.rep");
  EXPECT_EQ(ReadBytes(first), firstBytes);
  // The 40 steps of the second recording save as 41 frames.
  EXPECT_EQ(ReadI32(ReadBytes(second), 51), 41);
}

struct SaveFault {
  const char* name;
  platform::FileFault fault;
};

void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.name; }

class ReplaySaveFaultTest : public ReplayTest, public ::testing::WithParamInterface<SaveFault> {};

// Injecting the fault only after the first save means only the second save fails.
TEST_P(ReplaySaveFaultTest, LeavesNoFileBehindAndKeepsTheOldOnes) {
  Record(30, [](int p, UINT i) { return static_cast<WORD>(i + p); }, [](UINT) { return 0; });
  ASSERT_EQ(replay_.Save(), S_OK);
  const std::string old = replay_.GetSavedName();
  const Bytes oldBytes = ReadBytes(old);

  platform::SetFileFault(GetParam().fault);
  EXPECT_EQ(replay_.Save(), E_FAIL);
  platform::ClearFileFaults();

  EXPECT_TRUE(BoxShown(kSaveFailed));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator("replay")) left.push_back(e.path().filename().string());
  // Only the first file is left, so a save that fails midway removes what it started.
  EXPECT_EQ(left, std::vector<std::string>{fs::path(old).filename().string()});
  EXPECT_EQ(ReadBytes(old), oldBytes);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReplaySaveFaultTest,
                         ::testing::Values(SaveFault{"CannotCreate", {"replay/", true, -1}},
                                           SaveFault{"DiskFullAtOnce", {"replay/", false, 0}},
                                           SaveFault{"DiskFullMidway", {"replay/", false, 100}}),
                         [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, LoadAcceptsTheMagicInAnyCaseAndAnyEditionCode) {
  writers::ReplayFileContent c = ValidContent();
  c.magic = {'R', 'E', 'P', '_'};
  // Load matches the magic without case and accepts this edition value as well.
  c.edition = 3011;
  ASSERT_TRUE(writers::WriteBytes("r.rep", writers::ReplayFileBytes(c)));
  ASSERT_EQ(replay_.Load("r.rep"), S_OK);
  EXPECT_EQ(replay_.GetFrameCount(), 11u);
  const ReplayHeader& h = replay_.Header();
  EXPECT_EQ(h.gameType, 1);
  // From ValidContent's setup, character is the first of each player's six bytes and the spare is
  // the sixth. battleSettings takes winsNeeded and roundTime.
  EXPECT_EQ(h.setup[kReplayCharacter][0], 3);
  EXPECT_EQ(h.setup[kReplayCharacter][1], 5);
  EXPECT_EQ(h.setup[kReplaySpare][0], 7);
  EXPECT_EQ(h.setup[kReplaySpare][1], 9);
  EXPECT_EQ(h.battleSettings[0], 3);
  EXPECT_EQ(h.battleSettings[1], 2);
  EXPECT_EQ(h.stage, 6);
  EXPECT_EQ(h.music, 4);
  EXPECT_EQ(h.randomSeed, 777);
  EXPECT_EQ(replay_.InputAt(1, 2), 0);
  // Player 2's runs {0, 3}, {0x0102, 5}, {0x0004, 2} put the first change between frames 2 and 3,
  // and 0x0004 on frames 8 and 9.
  EXPECT_EQ(replay_.InputAt(1, 3), 0x0102);
  EXPECT_EQ(replay_.InputAt(1, 9), 0x0004);
}

TEST_F(ReplayTest, LoadReportsMissingFilesAndNames) {
  EXPECT_EQ(replay_.Load(nullptr), E_FAIL);
  EXPECT_TRUE(BoxShown("読み込むファイル名が不正です。\n"));
  // A missing file gives E_POINTER and a different box from a null name, and neither call leaves
  // streams behind.
  EXPECT_EQ(replay_.Load("replay/none.rep"), E_POINTER);
  EXPECT_TRUE(BoxShown("拡張ファイルクラス：クラス生成：ポインタファイルの読込に失敗しました。\n"));
  ExpectEmpty(replay_);
}

TEST_F(ReplayTest, LoadTakesTheLongestBattleThereIs) {
  writers::ReplayFileContent c = ValidContent();
  // kReplayMaxFrames is the most frames Load accepts. The extra zero frame then sits at index
  // kReplayMaxFrames. One frame more is refused in FramesBeyondADay.
  const std::int32_t frames = static_cast<std::int32_t>(kReplayMaxFrames);
  c.frameCount = frames;
  c.inputRuns[0] = {{0x0008, frames - 1}, {0x0009, 1}};
  c.inputRuns[1] = {{0x0000, frames}};
  c.settingsRuns = {{3, frames}};
  ASSERT_TRUE(writers::WriteBytes("long.rep", writers::ReplayFileBytes(c)));
  ASSERT_EQ(replay_.Load("long.rep"), S_OK);
  EXPECT_EQ(replay_.GetFrameCount(), kReplayMaxFrames + 1);
  EXPECT_EQ(replay_.InputAt(0, kReplayMaxFrames - 2), 0x0008);
  EXPECT_EQ(replay_.InputAt(0, kReplayMaxFrames - 1), 0x0009);
  EXPECT_EQ(replay_.InputAt(0, kReplayMaxFrames), 0);
  EXPECT_EQ(replay_.SettingsAt(kReplayMaxFrames - 1), 3);
}

// A damaged replay: how it is made from the valid one, and the message it gets.
struct Damage {
  const char* name;
  std::function<Bytes()> make;
  const char* message;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

Bytes Truncated(std::size_t size) {
  Bytes b = writers::ReplayFileBytes(ValidContent());
  // resize cuts the valid file to size bytes, or pads it with zeros if size is larger.
  b.resize(size);
  return b;
}

Bytes With(const std::function<void(writers::ReplayFileContent&)>& change) {
  writers::ReplayFileContent c = ValidContent();
  change(c);
  return writers::ReplayFileBytes(c);
}

// The valid file: 67 header bytes, 2 + 3 input runs of 6 bytes, 1 settings run of 8.
constexpr std::size_t kP2Runs = 67 + 2 * 6;
// Player 2's runs start at 79 and the settings runs at 97, and the whole valid file is 105 bytes.
constexpr std::size_t kSettingsRuns = kP2Runs + 3 * 6;
constexpr std::size_t kValidSize = kSettingsRuns + 8;

// Fewer than four bytes or another magic gives kNotAReplay. A correct magic with any other fault
// gives kDamaged. The file must end exactly after the last run, so one extra byte is refused too.
// In each stream the run count and the repeats must add up to the frame count.
const Damage kDamages[] = {
    {"Empty", [] { return Truncated(0); }, kNotAReplay},
    {"ThreeBytes", [] { return Truncated(3); }, kNotAReplay},
    {"OtherMagic", [] { return With([](auto& c) { c.magic = {'r', 'e', 'p', 'x'}; }); }, kNotAReplay},
    {"MagicOnly", [] { return Truncated(4); }, kDamaged},
    {"InTheHeader", [] { return Truncated(30); }, kDamaged},
    {"BeforeTheLastCount", [] { return Truncated(63); }, kDamaged},
    {"HeaderOneShort", [] { return Truncated(66); }, kDamaged},
    {"HeaderOnly", [] { return Truncated(67); }, kDamaged},
    {"InPlayer1Runs", [] { return Truncated(67 + 3); }, kDamaged},
    {"AfterPlayer1Runs", [] { return Truncated(kP2Runs); }, kDamaged},
    {"InPlayer2Runs", [] { return Truncated(kP2Runs + 8); }, kDamaged},
    {"AfterPlayer2Runs", [] { return Truncated(kSettingsRuns); }, kDamaged},
    {"InSettingsRuns", [] { return Truncated(kSettingsRuns + 5); }, kDamaged},
    {"OneByteShort", [] { return Truncated(kValidSize - 1); }, kDamaged},
    {"OneByteLong",
     [] {
       Bytes b = Truncated(kValidSize);
       b.push_back(0);
       return b;
     },
     kDamaged},
    {"NegativeFrames", [] { return With([](auto& c) { c.frameCount = -1; }); }, kDamaged},
    {"NegativePlayer1Runs", [] { return With([](auto& c) { c.runCountOverride[0] = -1; }); }, kDamaged},
    {"NegativePlayer2Runs", [] { return With([](auto& c) { c.runCountOverride[1] = -1; }); }, kDamaged},
    {"NegativeSettingsRuns", [] { return With([](auto& c) { c.runCountOverride[2] = -1; }); }, kDamaged},
    {"Player1RunsBeyondFile", [] { return With([](auto& c) { c.runCountOverride[0] = 1000; }); }, kDamaged},
    {"SettingsRunsBeyondFile", [] { return With([](auto& c) { c.runCountOverride[2] = 0x10000000; }); }, kDamaged},
    {"RunCountsTradedBetweenStreams",
     [] {
       // Swapped counts make player 1 read one of player 2's runs, so neither stream's repeats add
       // up to 10.
       return With([](auto& c) {
         c.runCountOverride[0] = 3;
         c.runCountOverride[1] = 2;
       });
     },
     kDamaged},
    {"RunsShortOfFrames", [] { return With([](auto& c) { c.frameCount = 11; }); }, kDamaged},
    {"RunsBeyondFrames", [] { return With([](auto& c) { c.frameCount = 9; }); }, kDamaged},
    {"SettingsRunsShort", [] { return With([](auto& c) { c.settingsRuns = {{1, 9}}; }); }, kDamaged},
    {"NegativeRepeat", [] { return With([](auto& c) { c.inputRuns[0] = {{1, 4}, {2, 8}, {3, -2}}; }); }, kDamaged},
    {"WrappingRepeats",
     [] { return With([](auto& c) { c.inputRuns[1] = {{1, 0x7FFFFFFF}, {2, 0x7FFFFFFF}, {3, 12}}; }); }, kDamaged},
    {"FramesBeyondADay",
     [] {
       return With([](auto& c) {
         // One frame more than kReplayMaxFrames, with every stream adding up correctly, so only
         // the limit is broken.
         const std::int32_t frames = static_cast<std::int32_t>(kReplayMaxFrames) + 1;
         c.frameCount = frames;
         c.inputRuns[0] = {{0, frames}};
         c.inputRuns[1] = {{0, frames}};
         c.settingsRuns = {{0, frames}};
       });
     },
     kDamaged},
};

class ReplayDamageTest : public ReplayTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ReplayDamageTest, IsRefusedAndLeavesTheManagerEmpty) {
  // The manager holds a replay before the damaged one comes.
  ASSERT_TRUE(writers::WriteBytes("good.rep", writers::ReplayFileBytes(ValidContent())));
  ASSERT_EQ(replay_.Load("good.rep"), S_OK);
  ASSERT_TRUE(replay_.HasStreams());
  // Truncated(kValidSize) has to be the whole valid file, or the offsets in kDamages would point
  // at the wrong fields.
  ASSERT_EQ(Truncated(kValidSize).size(), writers::ReplayFileBytes(ValidContent()).size());

  ASSERT_TRUE(writers::WriteBytes("bad.rep", GetParam().make()));
  // Removes the good load's boxes so that only the bad load's message is checked.
  platform::ClearShownBoxes();
  EXPECT_EQ(replay_.Load("bad.rep"), E_FAIL);
  EXPECT_TRUE(BoxShown(GetParam().message));
  // A refused load also drops the replay that was loaded before it.
  ExpectEmpty(replay_);
  EXPECT_EQ(replay_.PreparePlayback(), E_FAIL);
  EXPECT_EQ(replay_.NextFrame(), 1);
  EXPECT_EQ(replay_.GetFrameIndex(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, ReplayDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, ReadHeaderSummarisesAReplay) {
  ASSERT_TRUE(writers::WriteBytes("r.rep", writers::ReplayFileBytes(ValidContent())));
  ReplaySummary s;
  // Filling the summary with 0xAB first shows that each checked field was written by ReadHeader.
  std::memset(&s, 0xAB, sizeof s);
  ASSERT_EQ(replay_.ReadHeader(&s, "r.rep"), S_OK);
  EXPECT_EQ(s.gameType, 1);
  EXPECT_EQ(s.character[0], 3);
  EXPECT_EQ(s.character[1], 5);
  // computerLevel comes from the fourth of each player's six setup bytes, which are 2 and 3 in
  // ValidContent.
  EXPECT_EQ(s.computerLevel[0], 2);
  EXPECT_EQ(s.computerLevel[1], 3);
  EXPECT_EQ(s.winner, 1);
  EXPECT_EQ(s.battleTime, 5432);
  EXPECT_EQ(Bytes(s.date, s.date + 6), (Bytes{9, 9, 5, 7, 8, 9}));
  EXPECT_EQ(s.bestComboOfPlayer2, 120);
  EXPECT_EQ(s.bestComboOfPlayer1, 340);
  ExpectEmpty(replay_);  // the manager's own data is not touched
}

TEST_F(ReplayTest, ReadHeaderNeedsOnlyTheHeader) {
  // ReadHeader accepts the 67-byte header alone, which Load refuses as HeaderOnly.
  ASSERT_TRUE(writers::WriteBytes("r.rep", Truncated(67)));
  ReplaySummary s;
  EXPECT_EQ(replay_.ReadHeader(&s, "r.rep"), S_OK);
  EXPECT_EQ(s.battleTime, 5432);
}

struct Foreign {
  const char* name;
  std::function<Bytes()> make;
  // Whether the log should hold the kNotAReplay line for this file.
  bool logged;  // the silent "not a replay" line
};

void PrintTo(const Foreign& f, std::ostream* os) { *os << f.name; }

class ReplayForeignTest : public ReplayTest, public ::testing::WithParamInterface<Foreign> {};

TEST_P(ReplayForeignTest, ReadHeaderMarksTheFileWithGameType255) {
  ASSERT_TRUE(writers::WriteBytes("x.rep", GetParam().make()));
  ReplaySummary s;
  std::memset(&s, 0xAB, sizeof s);
  // A file that is not a replay returns 1 rather than a failure code. gameType becomes 255, every
  // other field is zeroed and no box is shown. Short headers count as not a replay here, though
  // Load calls them damaged. The edition is checked here, though Load accepts any.
  EXPECT_EQ(replay_.ReadHeader(&s, "x.rep"), 1);
  EXPECT_EQ(s.gameType, 255);
  EXPECT_EQ(s.character[0] | s.character[1] | s.computerLevel[0] | s.computerLevel[1], 0);
  EXPECT_EQ(Bytes(s.date, s.date + 6), Bytes(6, 0));
  EXPECT_EQ(s.winner, 0);
  EXPECT_EQ(s.battleTime, 0);
  EXPECT_EQ(s.bestComboOfPlayer2, 0);
  EXPECT_EQ(s.bestComboOfPlayer1, 0);
  EXPECT_EQ(log_.Has(kNotAReplay, 0), GetParam().logged);
  EXPECT_TRUE(platform::ShownBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayForeignTest,
    ::testing::Values(Foreign{"Empty", [] { return Truncated(0); }, true},
                      Foreign{"ThreeBytes", [] { return Truncated(3); }, true},
                      Foreign{"OtherMagic", [] { return With([](auto& c) { c.magic = {'c', 'f', 'g', '_'}; }); }, true},
                      Foreign{"ShortHeader", [] { return Truncated(40); }, true},
                      Foreign{"HeaderOneShort", [] { return Truncated(66); }, true},
                      Foreign{"OtherEdition", [] { return With([](auto& c) { c.edition = 3011; }); }, false}),
    [](const ::testing::TestParamInfo<Foreign>& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, ReadHeaderReportsBadArgumentsAndMissingFiles) {
  ReplaySummary s;
  // A null summary and a null name each give E_FAIL with their own box. A missing file gives
  // E_POINTER.
  EXPECT_EQ(replay_.ReadHeader(nullptr, "r.rep"), E_FAIL);
  EXPECT_TRUE(BoxShown("リプレイ管理クラス：ヘッダ読み込み：ポインタが無効です。\n"));
  EXPECT_EQ(replay_.ReadHeader(&s, nullptr), E_FAIL);
  EXPECT_TRUE(BoxShown("読み込むファイル名が不正です。\n"));
  EXPECT_EQ(replay_.ReadHeader(&s, "replay/none.rep"), E_POINTER);
  EXPECT_TRUE(BoxShown("リプレイ管理クラス：ヘッダ読み込み：ポインタファイルの読込に失敗しました。\n"));
}

}  // namespace
