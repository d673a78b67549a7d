/*
 * Loads a whole file into a byte vector and lets vorbisfile decode it through four static
 * callbacks, whose data pointer is this object. The callbacks read, seek and tell inside the
 * vector. Open reads the file, hands the callbacks to the decoder and takes the format through the
 * base class. Close tears down the decoder before freeing the bytes. size and position hold the
 * callbacks' cursor, which stays within 0..size.
 */
#include "virelquand4/engine/sound/ogg_mem_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/core/files.h"

COggMemSource::COggMemSource(const char* path) : COggFileSource(nullptr) {
  if (path) COggMemSource::Open(path);
}

COggMemSource::~COggMemSource() { COggMemSource::Close(); }

bool COggMemSource::Open(const char* path) {
  Close();
  if (!path) return false;
  platform::File file;
  if (!file.Open(path, platform::File::kRead)) return false;
  const long long fileSize = file.Size();
  // A negative size is a failure. A size of zero is accepted and gives an empty image.
  if (fileSize < 0) return false;
  try {
    image.resize(static_cast<std::size_t>(fileSize));
  } catch (const std::bad_alloc&) {
    return false;
  }
  size = fileSize;
  position = 0;
  const bool read = file.Read(image.data(), image.size());
  file.Close();
  if (!read) {
    // Close drops the partly read image and resets the cursor.
    Close();
    return false;
  }
  // The callbacks find this object through their data pointer, which holds
  // a full pointer on 64-bit systems.
  const ov_callbacks callbacks = {&COggMemSource::MemRead, &COggMemSource::MemSeek, &COggMemSource::MemClose,
                                  &COggMemSource::MemTell};
  if (ov_open_callbacks(this, &vorbisFile, nullptr, 0, callbacks) != 0) {
    // The failed decoder is zeroed so the closed state holds before Close runs.
    std::memset(&vorbisFile, 0, sizeof(vorbisFile));
    Close();
    return false;
  }
  TakeFormat(path);
  return true;
}

HRESULT COggMemSource::Close() {
  // The decoder goes first: clearing it may still call back into the image.
  HRESULT hr = COggFileSource::Close();
  // Swapping with an empty vector releases the memory, which clear alone would keep.
  std::vector<BYTE>().swap(image);
  size = 0;
  position = 0;
  return hr;
}

std::size_t COggMemSource::MemRead(void* destination, std::size_t elementSize, std::size_t count, void* source) {
  auto* self = static_cast<COggMemSource*>(source);
  if (!destination || !self || elementSize == 0) return 0;
  // Only whole elements are copied. For example, with 10 bytes left and elementSize 4, n is 2 and
  // 8 bytes are copied, leaving position 2 bytes short of the end.
  const std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(self->size - self->position) / elementSize);
  // An empty image has no bytes at all (its data pointer is null).
  if (n == 0) return 0;
  std::memcpy(destination, self->image.data() + self->position, n * elementSize);
  self->position += static_cast<long long>(n * elementSize);
  return n;
}

int COggMemSource::MemSeek(void* source, ogg_int64_t offset, int whence) {
  auto* self = static_cast<COggMemSource*>(source);
  if (!self) return -1;
  long long base;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = self->position; break;
    case SEEK_END: base = self->size; break;
    default: return -1;
  }
  // Offsets beyond any real file are refused before they can overflow.
  if (offset > self->size || offset < -self->size) {
    self->position = offset > 0 ? self->size : 0;
    return -1;
  }
  const long long target = base + offset;
  // A seek past either end fails but still clamps the cursor. For example, SEEK_CUR by 300 from
  // 900 in a 1000-byte image leaves position at 1000.
  if (target > self->size) {
    self->position = self->size;
    return -1;
  }
  if (target < 0) {
    self->position = 0;
    return -1;
  }
  self->position = target;
  return 0;
}

// There is nothing to free here: the image belongs to the object and is released in Close.
int COggMemSource::MemClose(void*) { return 0; }

long COggMemSource::MemTell(void* source) {
  auto* self = static_cast<COggMemSource*>(source);
  // The position is narrowed to long for vorbisfile's tell callback.
  return self ? static_cast<long>(self->position) : -1;
}
