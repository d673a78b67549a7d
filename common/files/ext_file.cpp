/*
 * Builds one merged index from up to ten archives and serves files by name from it. Each added
 * archive appends its entries, tagged with its slot, after those of earlier archives, so a name
 * search finds the earliest archive's copy. A file's bytes are read only on demand, by reopening
 * the archive's path and seeking to the entry's offset. Once an archive has been added, loading
 * goes only through the index; before that, names are opened as plain files. Buffers come from
 * operator new and belong to the caller.
 */
#include "common/files/ext_file.h"

#include <strings.h>

#include <cstring>
#include <new>
#include <string>

#include "common/core/log.h"
#include "platform/core/files.h"
#include "platform/core/le_bytes.h"

CExtFile* g_pExtFile = nullptr;

CExtFile::CExtFile() = default;
CExtFile::~CExtFile() = default;

HRESULT CExtFile::AddArchive(const char* path) {
  if (!path) return E_POINTER;
  if (archiveCount >= kMaxArchives) {
    // The path table is full; the archives already added stay usable.
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：結合ファイルが多すぎます。\n");
    return E_FAIL;
  }

  // Only the index is read here; the files' bytes are read when they are loaded.
  platform::File file;
  // A failed open becomes a negative size, so a single check covers both cases.
  const long long fileSize = file.Open(path, platform::File::kRead) ? file.Size() : -1;
  BYTE header[8];
  // A file shorter than eight bytes skips the header read and is refused below as malformed rather
  // than as unreadable.
  if (fileSize < 0 || (fileSize >= 8 && !file.Read(header, sizeof header))) {
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：結合ファイルの読込に失敗しました。\n");
    return E_POINTER;
  }
  if (fileSize < 8 || ::strncasecmp(reinterpret_cast<const char*>(header), "dat1", 4) != 0) {
    WriteLog(1, 1, "拡張ファイルクラス：クラス生成：結合ファイルの情報が不正です。\n");
    return E_FAIL;
  }

  // The index is trusted data, but a damaged file must not make us read past
  // its end: index entries are taken while they lie wholly inside the file.
  const DWORD count = platform::ReadLe32(header + 4);
  const unsigned long long end = static_cast<unsigned long long>(fileSize);
  unsigned long long pos = 8;
  std::vector<ExtFileEntry> added;
  for (DWORD i = 0; i < count; ++i) {
    BYTE field[8];
    // end - pos cannot wrap, because pos only advances over bytes already checked to lie inside
    // the file.
    if (end - pos < 4 || !file.Read(field, 4)) break;
    const DWORD length = platform::ReadLe32(field);
    pos += 4;
    // Example: in a 100-byte file with pos at 40 and a length of 60, the name fits but no bytes
    // remain for offset and size, so the walk stops.
    if (end - pos < length || end - pos - length < 8) break;
    ExtFileEntry e;
    e.name.resize(length);
    if (!file.Read(e.name.data(), length) || !file.Read(field, 8)) break;
    // The name is cut at its first zero byte, while nameLength keeps the stored count.
    e.name.resize(::strnlen(e.name.c_str(), length));
    e.archive = archiveCount;
    e.nameLength = length;
    e.offset = platform::ReadLe32(field);
    e.size = platform::ReadLe32(field + 4);
    pos += length + 8ull;
    added.push_back(std::move(e));
  }
  // A short index still keeps the entries read so far, and the archive is added with them.
  if (added.size() < count)
    WriteLog(0, 1, "拡張ファイルクラス：クラス生成：結合ファイルの目録が途中で切れています。\n");

  entries.insert(entries.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  archivePaths[archiveCount] = path;
  // From now on ReadFile serves names only from the index, never from plain files.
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
  // The offset is widened before the addition, so no offset and size pair can wrap past the check.
  if (fileSize < 0 || static_cast<long long>(entry.offset) + entry.size > fileSize) return ReadResult::kReadFailed;
  // A zero-size entry still gets a one-byte buffer, so a success always hands back a non-null
  // pointer.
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

HRESULT CExtFile::ReadFile(BYTE** out, const char* name, DWORD* size, const ExtFileTexts& texts) {
  // The outputs are cleared first, so every failure leaves *size at 0 and *out null.
  if (size) *size = 0;
  if (!out) return E_POINTER;
  *out = nullptr;

  if (archiveLoaded) {
    const ExtFileEntry* entry = FindEntry(name);
    if (!entry) {
      std::string text = texts.notFound;
      if (texts.nameAfterNotFound) {
        text += "  FileName = ";
        text += name ? name : "(null)";
        text += "\n";
      }
      WriteLog(1, 1, text.c_str());
      return E_FAIL;
    }
    switch (ReadEntry(*entry, out, size)) {
      case ReadResult::kOk:
        return S_OK;
      case ReadResult::kOpenFailed:
        WriteLog(1, 1, texts.archiveOpenFailed);
        return E_FAIL;
      case ReadResult::kReadFailed:
        WriteLog(1, 1, texts.archiveReadFailed);
        return E_FAIL;
    }
    // Reached only for a value outside the enumeration.
    return E_FAIL;
  }

  platform::File file;
  if (!name || !file.Open(name, platform::File::kRead)) {
    WriteLog(1, 1, texts.plainOpenFailed);
    return E_FAIL;
  }
  const long long fileSize = file.Size();
  // Sizes beyond 32 bits are refused, because the size is reported as a DWORD.
  BYTE* buffer = fileSize < 0 || fileSize > 0xFFFFFFFFLL
                     ? nullptr
                     : static_cast<BYTE*>(::operator new(fileSize ? static_cast<std::size_t>(fileSize) : 1, std::nothrow));
  if (!buffer || !file.Read(buffer, static_cast<std::size_t>(fileSize))) {
    // A file that opens but cannot be read is a failure, not an empty success.
    ::operator delete(buffer);
    WriteLog(1, 1, texts.plainReadFailed);
    return E_FAIL;
  }
  *out = buffer;
  if (size) *size = static_cast<DWORD>(fileSize);
  return S_OK;
}

ExtFileData::~ExtFileData() { ::operator delete(data); }

bool ExtFileData::Load(const char* name) {
  return g_pExtFile && SUCCEEDED(g_pExtFile->LoadFile(&data, name, &size)) && data;
}

bool ExtFileData::HasMagic(const char* magic) const {
  // Nothing is compared unless at least four bytes were loaded.
  return size >= 4 && strncasecmp(reinterpret_cast<const char*>(data), magic, 4) == 0;
}
