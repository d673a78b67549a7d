#pragma once
// Plain-file access with the Windows behaviour the game relies on: "/" or "\"
// separators, and names matched to existing files and folders without regard
// to letter case (the game's data was made on a case-insensitive file system).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/win32_types.h"

namespace platform {

// Maps a Windows-style name to the path of the existing file or folder it
// names; parts that do not exist yet are kept as written (for creating them).
std::string ResolvePath(const std::string& name);

bool FileExists(const std::string& name);
bool DirectoryExists(const std::string& name);
// Creates one folder (its parent must exist); true when it exists afterwards.
bool MakeDirectory(const std::string& name);
bool RemoveFile(const std::string& name);

// An open file. Every operation reports failure instead of throwing.
class File {
 public:
  enum Mode { kRead, kWrite, kReadWrite };
  File() = default;
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool Open(const std::string& name, Mode mode);
  // False when buffered data could not be written out.
  bool Close();
  bool IsOpen() const { return fp_ != nullptr; }
  // Size in bytes, or -1.
  long long Size();
  bool Seek(long long offset);
  // Reads exactly n bytes; false when fewer were there.
  bool Read(void* buffer, std::size_t n);
  // Writes exactly n bytes; false on any shortfall (disk full included).
  bool Write(const void* buffer, std::size_t n);
  // Writes buffered data through to the disk.
  bool Flush();

 private:
  std::FILE* fp_ = nullptr;
  std::string path_;
  long long written_ = 0;
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& name, std::vector<BYTE>& out);

// Replaces a file without ever losing the old one: writes a temporary file
// beside it, checks every write, then renames it over the old name.
bool WriteFileReplacing(const std::string& name, const void* data, std::size_t size);

// Failure injection for tests: names containing `nameFragment` fail to open
// (failOpen) or accept only `writeLimit` bytes before writes fail (disk full).
struct FileFault {
  std::string nameFragment;
  bool failOpen = false;
  long long writeLimit = -1;
};
void SetFileFault(const FileFault& fault);
void ClearFileFaults();

}  // namespace platform
