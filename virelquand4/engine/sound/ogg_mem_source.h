#pragma once
// An Ogg Vorbis piece read whole from a plain file into memory and decoded
// from there, so the disk is read once per piece.
#include <vector>

#include "virelquand4/engine/sound/ogg_file_source.h"

class COggMemSource : public COggFileSource {
 public:
  explicit COggMemSource(const char* path = nullptr);
  ~COggMemSource() override;

  bool Open(const char* path) override;
  HRESULT Close() override;

  // The decoder's callbacks; their data pointer is the source itself.
  static std::size_t MemRead(void* destination, std::size_t size, std::size_t count, void* source);
  static int MemSeek(void* source, ogg_int64_t offset, int whence);
  static int MemClose(void* source);
  static long MemTell(void* source);

  long long GetSize() const { return size; }
  long long GetPosition() const { return position; }

 private:
  std::vector<BYTE> image;  // the file's bytes
  long long size = 0;
  long long position = 0;
};
