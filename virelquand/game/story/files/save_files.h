#pragma once
// The story's files in "savedata": a hundred save slots "nvsave%02d.dat" and
// the story record "nvrecord.dat" (the furthest word read per scenario and the
// menu's settings). Both are outside input: lengths are checked against the
// data and the fields, a damaged file is refused without touching what the
// caller holds, and writes replace a file whole or not at all (a temporary
// file renamed over it), creating the folder when it is missing.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/core/win32_types.h"
#include "virelquand/game/story/files/story_data.h"

namespace vq3 {

constexpr int kNovelSlotCount = 100;
constexpr std::size_t kNovelSaveReserved = 2000;
constexpr std::size_t kNovelSaveFixedBytes = 2034;  // a slot file is L1 + L2 + this
constexpr std::size_t kNovelStoryRecordBytes = 854;
constexpr const char* kNovelSaveFolder = "savedata";
constexpr const char* kNovelStoryRecordPath = "savedata/nvrecord.dat";
// Where a story record that cannot be read is kept before a new one replaces it.
constexpr const char* kNovelStoryRecordKeptPath = "savedata/nvrecord.dat.bad";

// A story position as the menu shows it and a slot file holds it.
struct NovelSaveRecord {
  std::int32_t kind = 0;  // 2 a story position; 0 an empty slot
  std::int32_t scenario = 0;
  std::int32_t label = 0;
  std::int32_t position = 0;  // word index
  BYTE stamp[6] = {};         // year - 2000, month, day, hour, minute, second (local time)
  char title[kNovelTextBytes] = {};
  char labelText[kNovelTextBytes] = {};
  BYTE reserved[kNovelSaveReserved] = {};
};

// The story record: read positions per scenario (-1 completed; compared as
// unsigned numbers) and words 5 to 9 of the menu variables.
struct NovelStoryRecord {
  std::int32_t readPosition[kNovelScenarioCount] = {};
  float textSpeed = 7.0f;
  std::int32_t skipRead = 0;
  std::int32_t seVolume = 70;
  std::int32_t musicVolume = 70;
  std::int32_t battleVariant = 0;
};

// "savedata/nvsave%02d.dat"; false (name empty) for a slot outside 0 to 99.
bool NovelSaveFileName(int slot, char (&name)[32]);

// The file image of a record: the texts up to their terminator (at most 73
// bytes with it).
std::vector<BYTE> BuildNovelSaveImage(const NovelSaveRecord& record);
// kDamaged also for a scenario outside 0 to 199, which no story can resume.
// The record is changed only when the image is read.
NovelFileCheck ReadNovelSaveImage(const BYTE* data, std::size_t size, NovelSaveRecord& record);

// The stamp of a local time; false when the year lay outside 2000 to 2255
// and was clamped to the nearest of them.
bool MakeNovelSaveStamp(const std::tm& local, BYTE (&stamp)[6]);

void BuildNovelStoryRecordImage(const NovelStoryRecord& record, BYTE (&image)[kNovelStoryRecordBytes]);
// The 200 positions need the first 804 bytes; each settings word is taken when
// the data holds it whole (a shorter record keeps the caller's values there).
// Settings are brought into the menu's ranges: text speed 1 to 10 (7 for a
// value that is no number), volumes 0 to 100, the two flags 0 or 1.
NovelFileCheck ReadNovelStoryRecordImage(const BYTE* data, std::size_t size, NovelStoryRecord& record);

// What loading a file found.
enum NovelFileLoad {
  kNovelFileBadSlot = -1,  // a slot outside 0 to 99
  kNovelFileRead = 0,
  kNovelFileMissing = 1,  // nothing changed
  kNovelFileDamaged = 2,  // refused after a shown line; nothing changed
};

// Slot files, by their names in the working folder. A damaged file is
// reported with a shown line unless `report` is false.
NovelFileLoad LoadNovelSlotFile(int slot, NovelSaveRecord& record, bool report = true);
// 0, or E_FAIL after the shown line when the file cannot be written (or
// without a line for a slot outside 0 to 99). The folder is made when it is
// missing.
HRESULT SaveNovelSlotFile(int slot, const NovelSaveRecord& record);

// The story record. A damaged file is renamed to `keptPath` (so that the
// record written later does not destroy it) and the record keeps its values.
NovelFileLoad LoadNovelStoryRecordFile(NovelStoryRecord& record, const char* path = kNovelStoryRecordPath,
                                       const char* keptPath = kNovelStoryRecordKeptPath);
HRESULT SaveNovelStoryRecordFile(const NovelStoryRecord& record, const char* path = kNovelStoryRecordPath);

}  // namespace vq3
