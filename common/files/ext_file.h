#pragma once
// The archive reader: serves every data file of the game by name, from the
// "dat1" archives that have been added (the first archive holding a name wins)
// or, while no archive has been added, from the plain file system.
#include <string>
#include <vector>

#include "platform/core/win32_types.h"

// What a failed load reports; each edition's LoadFile has its own texts.
struct ExtFileTexts {
  const char* notFound;       // no archive holds the name
  bool nameAfterNotFound;     // "  FileName = <name>" follows that text
  const char* archiveOpenFailed;
  const char* archiveReadFailed;
  const char* plainOpenFailed;
  const char* plainReadFailed;
};

// One file of an archive's index.
struct ExtFileEntry {
  int archive = 0;         // index into CExtFile::archivePaths
  std::string name;        // as stored, up to its terminating zero
  DWORD nameLength = 0;    // as stored, counting the terminating zero
  DWORD reserved = 0;
  DWORD offset = 0;        // from the start of the archive
  DWORD size = 0;
};

class CExtFile {
 public:
  static constexpr int kMaxArchives = 10;

  CExtFile();
  ~CExtFile();
  CExtFile(const CExtFile&) = delete;
  CExtFile& operator=(const CExtFile&) = delete;

  // Reads the archive's index and appends it; S_OK, E_POINTER or E_FAIL.
  HRESULT AddArchive(const char* path);
  // Reads one file whole into a new buffer (exactly the file's bytes) that
  // the caller frees with operator delete; S_OK, or E_FAIL with *out null.
  // The size in bytes goes to *size when size is given (0 on failure).
  HRESULT LoadFile(BYTE** out, const char* name, DWORD* size = nullptr);
  // 1 when an added archive holds the name; always 0 without archives.
  int Exists(const char* name) const;
  // The loading behind both editions' LoadFile, each failure shown in a box
  // with the given texts.
  HRESULT ReadFile(BYTE** out, const char* name, DWORD* size, const ExtFileTexts& texts);

  int ArchiveCount() const { return archiveCount; }
  int EntryCount() const { return entryCount; }

 private:
  enum class ReadResult { kOk, kOpenFailed, kReadFailed };

  // The first entry with the name (letter case ignored), or null.
  const ExtFileEntry* FindEntry(const char* name) const;
  // Reads an entry from its archive into a new buffer. An entry that reaches
  // past the end of its archive (a damaged install) is a read failure.
  ReadResult ReadEntry(const ExtFileEntry& entry, BYTE** out, DWORD* size) const;

  int archiveLoaded = 0;
  std::string archivePaths[kMaxArchives];
  int archiveCount = 0;
  int entryCount = 0;
  std::vector<ExtFileEntry> entries;
};

// The process-wide reader: null until the entry routine creates it.
extern CExtFile* g_pExtFile;

// One file loaded whole through the process-wide reader, freed on every path.
class ExtFileData {
 public:
  ExtFileData() = default;
  ~ExtFileData();
  ExtFileData(const ExtFileData&) = delete;
  ExtFileData& operator=(const ExtFileData&) = delete;

  // False when there is no reader or it cannot load the file.
  bool Load(const char* name);
  // Whether the file starts with the four-character magic, in any letter case.
  bool HasMagic(const char* magic) const;

  BYTE* data = nullptr;
  DWORD size = 0;
};
