/*
 * Keeps an index of named entries from packed archive files and reads an entry's bytes back on
 * demand. AddArchive parses one archive's index into entries tagged with its archive number and
 * records its path. FindEntry and ReadEntry then serve lookups and reads, and LoadFile uses them
 * once an archive is loaded. ExtFileData loads through the global g_pExtFile and frees the buffer
 * it got.
 */
#include "virelquand4/engine/ext_file.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "platform/core/files.h"
#include "virelquand4/engine/log.h"

CExtFile* g_pExtFile = nullptr;

namespace {

// Little-endian, whatever the host byte order.
DWORD ReadU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

CExtFile::CExtFile() = default;
CExtFile::~CExtFile() = default;

HRESULT CExtFile::AddArchive(const char* path) {
  if (!path) return E_POINTER;
  if (archiveCount >= kMaxArchives) {
    // The path table is full; the archives already added stay usable.
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：結合ファイルが多すぎます。\n");
    return E_FAIL;
  }

  std::vector<BYTE> data;
  if (!platform::ReadWholeFile(path, data)) {
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：結合ファイルの読込に失敗しました。\n");
    return E_POINTER;
  }
  // The header is the tag "dat1" (any case) followed by the entry count; after it, each entry is a
  // name length, the name, an offset and a size.
  if (data.size() < 8 || ::strncasecmp(reinterpret_cast<const char*>(data.data()), "dat1", 4) != 0) {
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：結合ファイルの情報が不正です。\n");
    return E_FAIL;
  }

  // The index is trusted data, but a damaged file must not make us read past
  // its end: index entries are taken while they lie wholly inside the file.
  const DWORD count = ReadU32(data.data() + 4);
  const std::size_t end = data.size();
  std::size_t pos = 8;
  std::vector<ExtFileEntry> added;
  for (DWORD i = 0; i < count; ++i) {
    if (end - pos < 4) break;
    const DWORD length = ReadU32(data.data() + pos);
    pos += 4;
    // The name and the eight bytes of offset and size must both fit. Example: with 20 bytes left,
    // a length of 10 leaves 10 and is taken, while a length of 14 leaves 6 and stops the parse.
    if (end - pos < length || end - pos - length < 8) break;
    ExtFileEntry e;
    e.archive = archiveCount;
    const char* name = reinterpret_cast<const char*>(data.data() + pos);
    // The stored name stops at the first zero byte inside the field, while nameLength keeps the
    // full field length.
    e.name.assign(name, ::strnlen(name, length));
    e.nameLength = length;
    pos += length;
    e.offset = ReadU32(data.data() + pos);
    e.size = ReadU32(data.data() + pos + 4);
    pos += 8;
    added.push_back(std::move(e));
  }
  if (added.size() < count)
    WriteLog(0, 1, "拡張ファイルクラス：クラス生成：結合ファイルの目録が途中で切れています。\n");

  // Entries join the shared list only after the whole index is read, so a failed archive adds
  // nothing.
  entries.insert(entries.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  archivePaths[archiveCount] = path;
  archiveLoaded = 1;
  entryCount = static_cast<int>(entries.size());
  ++archiveCount;
  return S_OK;
}

const ExtFileEntry* CExtFile::FindEntry(const char* name) const {
  if (!name) return nullptr;
  for (const ExtFileEntry& e : entries)
    if (::strcasecmp(e.name.c_str(), name) == 0) return &e;
  return nullptr;
}

int CExtFile::Exists(const char* name) const { return archiveLoaded && FindEntry(name) ? 1 : 0; }

CExtFile::ReadResult CExtFile::ReadEntry(const ExtFileEntry& entry, BYTE** out, DWORD* size) const {
  platform::File file;
  if (!file.Open(archivePaths[entry.archive], platform::File::kRead)) return ReadResult::kOpenFailed;
  const long long fileSize = file.Size();
  // The offset is widened before the add, so an entry reaching past the file's end is refused
  // instead of wrapping.
  if (fileSize < 0 || static_cast<long long>(entry.offset) + entry.size > fileSize) return ReadResult::kReadFailed;
  // A size of 0 still gets one byte, so a successful read never hands back null.
  BYTE* buffer = static_cast<BYTE*>(::operator new(entry.size ? entry.size : 1, std::nothrow));
  if (!buffer) return ReadResult::kReadFailed;
  if (!file.Seek(entry.offset) || !file.Read(buffer, entry.size)) {
    ::operator delete(buffer);
    return ReadResult::kReadFailed;
  }
  *out = buffer;
  if (size) *size = entry.size;
  return ReadResult::kOk;
}

// Frees with the global operator delete, matching how the loaders allocate.
ExtFileData::~ExtFileData() { ::operator delete(data); }

bool ExtFileData::Load(const char* name) {
  return g_pExtFile && SUCCEEDED(g_pExtFile->LoadFile(&data, name, &size)) && data;
}

bool ExtFileData::HasMagic(const char* magic) const {
  // Files shorter than four bytes never match.
  return size >= 4 && strncasecmp(reinterpret_cast<const char*>(data), magic, 4) == 0;
}
