/*
 * Checks the platform layer's Windows-style calls: result codes and the FAILED and SUCCEEDED
 * macros, a hand-driven clock that wraps at 32 bits, timer period counting, message boxes that are
 * recorded and answered from a queue instead of shown, and file access that ignores case and
 * separator, refuses short reads, replaces files through a temporary and can be made to fail.
 * Several tests change process-wide state (clock source, box record, answer queue, file faults)
 * and set it back before they end, so later tests start clean.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "platform/core/mmtime.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream is closed and flushed at the end of the statement, so the file is complete
// before the next line reads it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TEST(ResultCodes, HaveTheirRealValues) {
  EXPECT_EQ(static_cast<std::uint32_t>(E_FAIL), 0x80004005u);
  EXPECT_EQ(static_cast<std::uint32_t>(E_POINTER), 0x80004003u);
  EXPECT_EQ(static_cast<std::uint32_t>(E_INVALIDARG), 0x80070057u);
  EXPECT_EQ(static_cast<std::uint32_t>(E_OUTOFMEMORY), 0x8007000Eu);
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_FALSE(FAILED(S_OK));
  // S_FALSE counts as success despite its name, since SUCCEEDED looks only at whether the code is
  // negative.
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

TEST(TimeTest, DrivenClockWrapsLikeA32BitCounter) {
  // The clock starts 16 ticks short of the wrap, so a 0x20-tick sleep ends at 0xFFFFFFF0 + 0x20 =
  // 0x10 after passing zero.
  platform::DrivenClock clock(0xFFFFFFF0u);
  platform::SetClockSource(&clock);
  DWORD start = timeGetTime();
  Sleep(0x20);
  DWORD end = timeGetTime();
  // The driven clock is removed before the expectations, so no later test reads time from it.
  platform::SetClockSource(nullptr);
  EXPECT_EQ(end, 0x10u);
  EXPECT_EQ(end - start, 0x20u);  // unsigned difference survives the wrap
  EXPECT_EQ(clock.Sleeps(), 1);
}

TEST(TimeTest, TimerPeriodsBalance) {
  // The count is taken relative to its value at the start, not to zero, so periods held elsewhere
  // in the process do not matter.
  int before = platform::ActiveTimerPeriods();
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(platform::ActiveTimerPeriods(), before + 1);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(platform::ActiveTimerPeriods(), before);
  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
}

TEST(MessageBoxTest, RecordsWithoutBlockingHeadless) {
  platform::ClearShownBoxes();
  EXPECT_EQ(MessageBoxA(nullptr, "text\n", "Error", MB_OK), IDOK);
  auto boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].text, "text\n");
  EXPECT_FALSE(platform::DisplayAvailable());  // tests run with the offscreen driver
}

TEST(MessageBoxTest, KeepsOnlyTheNewestBoxes) {
  platform::ClearShownBoxes();
  // Ten more boxes than are kept, so the oldest ten, "0" to "9", drop out and the first one kept
  // reads "10".
  const std::size_t shown = platform::kKeptBoxes + 10;
  for (std::size_t i = 0; i < shown; ++i) MessageBoxA(nullptr, std::to_string(i).c_str(), "Error", MB_OK);
  auto boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), platform::kKeptBoxes);
  EXPECT_EQ(boxes.front().text, "10");
  EXPECT_EQ(boxes.back().text, std::to_string(shown - 1));
  platform::ClearShownBoxes();
}

TEST(MessageBoxTest, QuestionsAnswerWithTheQueuedAnswerElseTheirFirstButton) {
  platform::ClearShownBoxes();
  // With nothing queued, a question returns its first button: Yes for MB_YESNO, OK for
  // MB_OKCANCEL.
  EXPECT_EQ(MessageBoxA(nullptr, "a?", "Q", MB_YESNO), IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "b?", "Q", MB_OKCANCEL), IDOK);
  // Queued answers are used in order, one per box, whatever buttons that box has.
  platform::QueueMessageBoxAnswer(IDNO);
  platform::QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, "c?", "Q", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "d?", "Q", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, "e?", "Q", MB_YESNO), IDYES);  // the queue is used up
  EXPECT_EQ(platform::ShownBoxes().size(), 5u);
  // Clearing the record forgets answers nobody asked for.
  platform::QueueMessageBoxAnswer(IDNO);
  platform::ClearShownBoxes();
  EXPECT_EQ(MessageBoxA(nullptr, "f?", "Q", MB_YESNO), IDYES);
  platform::ClearShownBoxes();
}

TEST(FilesTest, ResolvesNamesWithoutRegardToCaseAndSeparator) {
  fixtures::TempDir dir("vq_core");
  fs::create_directories(dir.path() + "/Dat/Sub");
  WriteText(dir.path() + "/Dat/Sub/Random.DAT", "x");
  // Each component is matched to the entry on disk without regard to case, backslashes count as
  // separators, and the result carries the spelling found on disk.
  EXPECT_EQ(platform::ResolvePath(dir.path() + "\\dat\\sub\\random.dat"), dir.path() + "/Dat/Sub/Random.DAT");
  EXPECT_TRUE(platform::FileExists(dir.path() + "/DAT/SUB/RANDOM.dat"));
  EXPECT_TRUE(platform::DirectoryExists(dir.path() + "/dat"));
  // A missing tail keeps its spelling behind the resolved folders.
  EXPECT_EQ(platform::ResolvePath(dir.path() + "/dat/New.txt"), dir.path() + "/Dat/New.txt");
}

TEST(FilesTest, ReadWholeFileAndShortReads) {
  fixtures::TempDir dir("vq_core");
  WriteText(dir.path() + "/a.bin", "abc");
  std::vector<BYTE> data;
  ASSERT_TRUE(platform::ReadWholeFile(dir.path() + "/A.BIN", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "abc");
  EXPECT_FALSE(platform::ReadWholeFile(dir.path() + "/missing.bin", data));

  platform::File f;
  ASSERT_TRUE(f.Open(dir.path() + "/a.bin", platform::File::kRead));
  EXPECT_EQ(f.Size(), 3);
  char buf[8];
  EXPECT_TRUE(f.Seek(1));
  // From offset 1 of a 3-byte file only 2 bytes remain, so a 4-byte read fails outright.
  EXPECT_FALSE(f.Read(buf, 4));  // only two bytes are left
}

TEST(FilesTest, ReplacingKeepsTheOldFileWhenAWriteFails) {
  fixtures::TempDir dir("vq_core");
  std::string name = dir.path() + "/config.dat";
  WriteText(name, "old");
  // The fault names the temporary file, so the replace fails while the original must survive and
  // no temporary may be left behind.
  platform::SetFileFault({"config.dat.tmp", false, 2});
  EXPECT_FALSE(platform::WriteFileReplacing(name, "newer", 5));
  platform::ClearFileFaults();
  std::vector<BYTE> data;
  ASSERT_TRUE(platform::ReadWholeFile(name, data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "old");
  EXPECT_FALSE(fs::exists(name + ".tmp"));

  // With faults cleared, the same replace succeeds over the old file.
  EXPECT_TRUE(platform::WriteFileReplacing(name, "newer", 5));
  ASSERT_TRUE(platform::ReadWholeFile(name, data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "newer");
}

TEST(FilesTest, InjectedOpenFailure) {
  fixtures::TempDir dir("vq_core");
  WriteText(dir.path() + "/vsobj.dat", "x");
  // The fault matches on the file name, so the open fails although the file exists; after
  // clearing, the same File object opens it.
  platform::SetFileFault({"vsobj.dat", true, -1});
  platform::File f;
  EXPECT_FALSE(f.Open(dir.path() + "/vsobj.dat", platform::File::kRead));
  platform::ClearFileFaults();
  EXPECT_TRUE(f.Open(dir.path() + "/vsobj.dat", platform::File::kRead));
}
