// Bitmap files: the file header, the 40-byte (or longer) info header, then
// the pixel rows, bottom-up unless the height is negative.
#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/le_bytes.h"
#include "platform/gdi/gdi_objects.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::int64_t kMaxPixels = 1 << 26;

// Decodes a 24-bit uncompressed bitmap file into bottom-up rows; null when
// the file is of another kind or shorter than its header says.
platform::gdi::Bitmap* Decode(const std::vector<BYTE>& file) {
  if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return nullptr;
  const BYTE* info = file.data() + kFileHeaderSize;
  std::uint32_t offBits = platform::ReadLe32(file.data() + 10);
  std::uint32_t infoSize = platform::ReadLe32(info);
  auto width = static_cast<std::int32_t>(platform::ReadLe32(info + 4));
  auto height = static_cast<std::int32_t>(platform::ReadLe32(info + 8));
  std::uint16_t bitCount = platform::ReadLe16(info + 14);
  std::uint32_t compression = platform::ReadLe32(info + 16);
  if (infoSize < kInfoHeaderSize || bitCount != 24 || compression != kUncompressed) return nullptr;
  bool topDown = height < 0;
  std::int64_t rows = topDown ? -static_cast<std::int64_t>(height) : height;
  if (width <= 0 || rows <= 0 || static_cast<std::int64_t>(width) * rows > kMaxPixels) return nullptr;
  std::int64_t rowBytes = ((static_cast<std::int64_t>(width) * 24 + 31) / 32) * 4;
  std::int64_t imageBytes = rowBytes * rows;
  if (offBits < kFileHeaderSize + infoSize || offBits + imageBytes > static_cast<std::int64_t>(file.size()))
    return nullptr;

  auto* bitmap = new platform::gdi::Bitmap;
  bitmap->width = width;
  bitmap->height = static_cast<LONG>(rows);
  bitmap->rowBytes = static_cast<LONG>(rowBytes);
  bitmap->bits.resize(static_cast<std::size_t>(imageBytes));
  const BYTE* src = file.data() + offBits;
  for (std::int64_t r = 0; r < rows; ++r) {
    // A DIB section keeps its rows bottom-up whatever order the file used.
    std::int64_t stored = topDown ? rows - 1 - r : r;
    std::memcpy(bitmap->bits.data() + stored * rowBytes, src + r * rowBytes, static_cast<std::size_t>(rowBytes));
  }
  return bitmap;
}

}  // namespace

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT flags) {
  if (!name || type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE)) return nullptr;
  std::vector<BYTE> file;
  if (!platform::ReadWholeFile(name, file)) return nullptr;
  platform::gdi::Bitmap* bitmap = Decode(file);
  if (!bitmap) return nullptr;
  std::lock_guard<std::mutex> lock(platform::gdi::Lock());
  platform::gdi::Register(bitmap);
  return static_cast<HANDLE>(static_cast<platform::gdi::Object*>(bitmap));
}
