/*
 * Writes and reads the story's slot files and story record as little-endian byte images. A slot
 * image is the magic "nvd_", four words, a six-byte stamp, two length-prefixed texts and the
 * reserved bytes; the story record is a fixed image with the magic "nvr_". Each reader parses into
 * a local copy and passes it to the caller only when every check passes. The Load and Save
 * functions add the file name, the file system calls and the log line around these images, and
 * every write goes through WriteWhole.
 */
#include "virelquand/game/story/files/save_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/files.h"
#include "platform/core/le_bytes.h"
#include "common/core/log.h"

namespace vq3 {

namespace {

// Logged when a slot file or the story record cannot be written.
constexpr const char* kSaveFailed = "ノベルデータの保存：ファイルのオープンに失敗しました。\n";
// Logged when a file's data is refused while loading.
constexpr const char* kReadRefused = "データファイルの読み込み：データ情報が不正です。\n";

// The stored length of a field's text: up to its terminator, with it.
std::int32_t FieldLength(const char (&field)[kNovelTextBytes]) {
  // strnlen stops at kNovelTextBytes - 1, so a field with no zero still counts as full text plus
  // one terminator; "abc" gives 4.
  return static_cast<std::int32_t>(strnlen(field, kNovelTextBytes - 1)) + 1;
}

void PutI32(std::vector<BYTE>& out, std::int32_t value) {
  BYTE b[4];
  platform::WriteLeI32(b, value);
  out.insert(out.end(), b, b + 4);
}

void PutField(std::vector<BYTE>& out, const char (&field)[kNovelTextBytes]) {
  const std::int32_t length = FieldLength(field);
  PutI32(out, length);
  // Only length - 1 text bytes are copied and a zero is appended, so the stored text always ends
  // in a zero even when the field's last byte is not one.
  out.insert(out.end(), field, field + length - 1);
  out.push_back(0);
}

// A length-prefixed text at `at` into a field; false when the length or the
// text runs past the data or the field. `at` moves past the text.
bool TakeField(const BYTE* data, std::size_t size, std::size_t& at, char (&field)[kNovelTextBytes]) {
  // Callers keep at no greater than size: it starts at 26 after a size check and each call
  // advances it by at most size - at, so this subtraction cannot wrap.
  if (size - at < 4) return false;
  const std::int32_t length = platform::ReadLeI32(data + at);
  at += 4;
  if (length < 0 || length > kNovelTextBytes || static_cast<std::size_t>(length) > size - at) return false;
  // The text up to its terminator; what follows a zero is no text.
  std::memset(field, 0, sizeof field);
  const char* text = reinterpret_cast<const char*>(data + at);
  // The copy stops at a zero, at the stored length, or at kNovelTextBytes - 1, whichever comes
  // first, so the field keeps a terminator and nothing past the length is read.
  std::memcpy(field, text, strnlen(text, std::min<std::size_t>(static_cast<std::size_t>(length), kNovelTextBytes - 1)));
  // at moves past the whole stored length even when the text ended at an earlier zero.
  at += static_cast<std::size_t>(length);
  return true;
}

// The folder of a file path (empty when it has none).
std::string FolderOf(const char* path) {
  const std::string p(path);
  // Either slash separates folders: "savedata/nvsave00.dat" gives "savedata", "a.dat" gives an
  // empty folder.
  const std::size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

// Replaces the file whole, making its folder first when it is missing.
bool WriteWhole(const char* path, const void* data, std::size_t size) {
  const std::string folder = FolderOf(path);
  // A path with no folder skips the folder step; a folder that can neither be found nor made fails
  // the write before any file is touched.
  if (!folder.empty() && !platform::DirectoryExists(folder) && !platform::MakeDirectory(folder)) return false;
  return platform::WriteFileReplacing(path, data, size);
}

}  // namespace

bool NovelSaveFileName(int slot, char (&name)[32]) {
  // Emptied first so that a false result leaves an empty name.
  name[0] = '\0';
  if (slot < 0 || slot >= kNovelSlotCount) return false;
  // For example slot 7 gives "savedata/nvsave07.dat".
  std::snprintf(name, sizeof name, "%s/nvsave%02d.dat", kNovelSaveFolder, slot);
  return true;
}

std::vector<BYTE> BuildNovelSaveImage(const NovelSaveRecord& record) {
  // The fixed part adds up to kNovelSaveFixedBytes: 4 magic, 16 for the four words, 6 stamp, two
  // 4-byte length prefixes and 2000 reserved bytes, giving 2034.
  std::vector<BYTE> out = {'n', 'v', 'd', '_'};
  PutI32(out, record.kind);
  PutI32(out, record.scenario);
  PutI32(out, record.label);
  PutI32(out, record.position);
  out.insert(out.end(), record.stamp, record.stamp + 6);
  PutField(out, record.title);
  PutField(out, record.labelText);
  out.insert(out.end(), record.reserved, record.reserved + kNovelSaveReserved);
  return out;
}

NovelFileCheck ReadNovelSaveImage(const BYTE* data, std::size_t size, NovelSaveRecord& record) {
  // NovelMagicIs compares case-insensitively, so "NVD_" is accepted too.
  if (!NovelMagicIs(data, size, "nvd_")) return NovelFileCheck::kBadMagic;
  // 26 covers the magic, the four words and the stamp, which are read without further checks.
  if (size < 26) return NovelFileCheck::kDamaged;
  NovelSaveRecord read;
  read.kind = platform::ReadLeI32(data + 4);
  read.scenario = platform::ReadLeI32(data + 8);
  read.label = platform::ReadLeI32(data + 12);
  read.position = platform::ReadLeI32(data + 16);
  std::memcpy(read.stamp, data + 20, 6);
  std::size_t at = 26;
  if (!TakeField(data, size, at, read.title) || !TakeField(data, size, at, read.labelText))
    return NovelFileCheck::kDamaged;
  if (size - at < kNovelSaveReserved) return NovelFileCheck::kDamaged;
  std::memcpy(read.reserved, data + at, kNovelSaveReserved);
  // The scenario is checked only after the whole image has been parsed; a failure here still
  // leaves the caller's record unchanged.
  if (read.scenario < 0 || read.scenario >= kNovelScenarioCount) return NovelFileCheck::kDamaged;
  record = read;
  return NovelFileCheck::kRead;
}

bool MakeNovelSaveStamp(const std::tm& local, BYTE (&stamp)[6]) {
  const long long year = static_cast<long long>(local.tm_year) + 1900;
  const long long kept = std::clamp(year, 2000LL, 2255LL);
  // A tm_year of 125 is 2025 and stores 25 with a true result; 99 is 1999, is clamped to 2000,
  // stores 0 and returns false.
  stamp[0] = static_cast<BYTE>(kept - 2000);
  // tm_mon counts from 0, hence the + 1; each field is clamped into a byte.
  const int fields[5] = {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  for (int i = 0; i < 5; ++i) stamp[i + 1] = static_cast<BYTE>(std::clamp(fields[i], 0, 255));
  return kept == year;
}

void BuildNovelStoryRecordImage(const NovelStoryRecord& record, BYTE (&image)[kNovelStoryRecordBytes]) {
  std::memset(image, 0, sizeof image);
  std::memcpy(image, "nvr_", 4);
  // The 200 read positions fill bytes 4 to 803; the settings follow at 804 to 823, and the memset
  // leaves the rest of the image zero.
  for (int i = 0; i < kNovelScenarioCount; ++i) platform::WriteLeI32(image + 4 + 4 * i, record.readPosition[i]);
  std::uint32_t speedBits;
  // The float's bits are stored as a little-endian 32-bit word.
  std::memcpy(&speedBits, &record.textSpeed, 4);
  platform::WriteLe32(image + 804, speedBits);
  platform::WriteLeI32(image + 808, record.skipRead);
  platform::WriteLeI32(image + 812, record.seVolume);
  platform::WriteLeI32(image + 816, record.musicVolume);
  platform::WriteLeI32(image + 820, record.battleVariant);
}

NovelFileCheck ReadNovelStoryRecordImage(const BYTE* data, std::size_t size, NovelStoryRecord& record) {
  if (!NovelMagicIs(data, size, "nvr_")) return NovelFileCheck::kBadMagic;
  if (size < 804) return NovelFileCheck::kDamaged;
  for (int i = 0; i < kNovelScenarioCount; ++i) record.readPosition[i] = platform::ReadLeI32(data + 4 + 4 * i);
  // Each settings word is taken only when its four bytes lie inside the data, so a record that
  // ends at byte 812 keeps the caller's seVolume, musicVolume and battleVariant.
  auto whole = [size](std::size_t at) { return size >= at + 4; };
  if (whole(804)) {
    const std::uint32_t bits = platform::ReadLe32(data + 804);
    float speed;
    std::memcpy(&speed, &bits, 4);
    // A NaN becomes 7; infinities are clamped to 1 or 10.
    record.textSpeed = std::isnan(speed) ? 7.0f : std::clamp(speed, 1.0f, 10.0f);
  }
  // Any nonzero word is stored as 1.
  if (whole(808)) record.skipRead = platform::ReadLeI32(data + 808) != 0 ? 1 : 0;
  if (whole(812)) record.seVolume = std::clamp(platform::ReadLeI32(data + 812), 0, 100);
  if (whole(816)) record.musicVolume = std::clamp(platform::ReadLeI32(data + 816), 0, 100);
  if (whole(820)) record.battleVariant = platform::ReadLeI32(data + 820) != 0 ? 1 : 0;
  return NovelFileCheck::kRead;
}

NovelFileLoad LoadNovelSlotFile(int slot, NovelSaveRecord& record, bool report) {
  char name[32];
  if (!NovelSaveFileName(slot, name)) return kNovelFileBadSlot;
  if (!platform::FileExists(name)) return kNovelFileMissing;
  std::vector<BYTE> data;
  if (!platform::ReadWholeFile(name, data) ||
      ReadNovelSaveImage(data.data(), data.size(), record) != NovelFileCheck::kRead) {
    // A read failure and a refused image give the same line, and only when report is true.
    if (report) WriteLog(1, 1, kReadRefused);
    return kNovelFileDamaged;
  }
  return kNovelFileRead;
}

HRESULT SaveNovelSlotFile(int slot, const NovelSaveRecord& record) {
  char name[32];
  if (!NovelSaveFileName(slot, name)) return E_FAIL;
  const std::vector<BYTE> image = BuildNovelSaveImage(record);
  if (!WriteWhole(name, image.data(), image.size())) {
    WriteLog(1, 1, kSaveFailed);
    return E_FAIL;
  }
  return S_OK;
}

NovelFileLoad LoadNovelStoryRecordFile(NovelStoryRecord& record, const char* path, const char* keptPath) {
  if (!path || !platform::FileExists(path)) return kNovelFileMissing;
  std::vector<BYTE> data;
  // The copy starts from the caller's values, so the settings words a short file lacks keep them;
  // record is assigned only after a successful read.
  NovelStoryRecord read = record;
  if (!platform::ReadWholeFile(path, data) ||
      ReadNovelStoryRecordImage(data.data(), data.size(), read) != NovelFileCheck::kRead) {
    WriteLog(1, 1, kReadRefused);
    // Kept aside: the record the story writes next must not destroy it.
    if (keptPath) std::rename(platform::ResolvePath(path).c_str(), platform::ResolvePath(keptPath).c_str());
    return kNovelFileDamaged;
  }
  record = read;
  return kNovelFileRead;
}

HRESULT SaveNovelStoryRecordFile(const NovelStoryRecord& record, const char* path) {
  BYTE image[kNovelStoryRecordBytes];
  BuildNovelStoryRecordImage(record, image);
  // A null path logs the same line as a failed write.
  if (!path || !WriteWhole(path, image, sizeof image)) {
    WriteLog(1, 1, kSaveFailed);
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3
