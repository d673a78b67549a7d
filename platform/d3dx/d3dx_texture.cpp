/*
 * Loads picture files into A8R8G8B8 or X8R8G8B8 textures and saves such textures as TGA. Loading
 * reads the whole file and guesses its kind from the first bytes. It checks a TGA header against
 * the file length, decodes to RGBA with stb_image, and patches TGA attribute-bit alpha. It then
 * resamples into texels of the requested size, fills level 0, and box-filters each smaller level
 * from the one above. Every load failure records a reason in a mutex-guarded string that
 * LastImageReadFault returns and a success empties. Saving reorders the texel bytes to RGB(A) and
 * writes an uncompressed TGA through stb_image_write.
 */
#include "platform/d3dx/d3dx_texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/le_bytes.h"

namespace platform::d3dx {
namespace {

// Guards g_fault, so loads on different threads can set and read the reason. The string holds only
// the most recent load's reason.
std::mutex g_faultMutex;
std::string g_fault;

void SetFault(std::string why) {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  g_fault = std::move(why);
}

// Only the leading bytes are compared. Anything without a known signature is reported as TGA, GIF
// included, which is why callers also test IsGif.
D3DXIMAGE_FILEFORMAT FormatOf(const std::vector<BYTE>& b) {
  auto starts = [&](std::initializer_list<BYTE> magic) {
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
  };
  if (starts({0x89, 'P', 'N', 'G'})) return D3DXIFF_PNG;
  if (starts({'B', 'M'})) return D3DXIFF_BMP;
  if (starts({0xFF, 0xD8, 0xFF})) return D3DXIFF_JPG;
  return D3DXIFF_TGA;  // TGA has no magic; the reader tries it last
}

// GIF files are decoded by stb_image too, but FormatOf reports them as TGA. This test keeps them
// out of the TGA checks.
bool IsGif(const std::vector<BYTE>& b) { return b.size() >= 4 && std::equal(b.begin(), b.begin() + 4, "GIF8"); }

// The reader drops the attribute bit of 16-bit TGA pixels (A1R5G5B5): where
// the header gives the pixels an attribute bit, it becomes alpha 0 or 255.
// Only true-colour pictures, plain or run-length coded, carry it in the pixel.
void ApplyTgaAlphaBit(const std::vector<BYTE>& b, stbi_uc* rgba, int w, int h) {
  // Only true-colour types 2 (plain) and 10 (run-length), at 16 bits with a non-zero attribute-bit
  // count in the low four bits of b[17], are patched. Every other file keeps the alpha stb
  // produced.
  if (b.size() < 18) return;
  const unsigned type = b[2], bits = b[16], attributeBits = b[17] & 0x0Fu;
  if ((type != 2 && type != 10) || bits != 16 || attributeBits == 0) return;
  const bool topDown = (b[17] & 0x20u) != 0;
  // Pixel data starts after the 18-byte header, the b[0]-byte image id and, when there is a colour
  // map, its entries. For example, id length 0 and a 256-entry 24-bit map give 18 + 768 = 786.
  std::size_t pos = 18 + b[0] + (b[1] == 1 ? platform::ReadLe16(&b[5]) * ((b[7] + 7u) / 8u) : 0u);
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // File pixel i belongs to file row i / w. Bottom-up files store the last picture row first, so
  // file row 0 goes to y = h - 1. The attribute bit is the high bit of the little-endian pixel's
  // second byte.
  auto put = [&](std::size_t i, BYTE high) {
    const std::size_t row = i / static_cast<std::size_t>(w), column = i % static_cast<std::size_t>(w);
    const std::size_t y = topDown ? row : static_cast<std::size_t>(h) - 1 - row;
    rgba[(y * static_cast<std::size_t>(w) + column) * 4 + 3] = (high & 0x80u) ? 255 : 0;
  };
  std::size_t done = 0;
  while (done < pixels) {
    std::size_t count = 1;
    bool repeated = false;
    // Each run-length packet head covers 1 to 128 pixels. Head 0x83 repeats the next pixel 4
    // times, and head 0x03 is followed by 4 literal pixels.
    if (type == 10) {
      if (pos >= b.size()) return;
      const BYTE head = b[pos++];
      count = (head & 0x7Fu) + 1;
      repeated = (head & 0x80u) != 0;
    }
    for (std::size_t k = 0; k < count && done < pixels; ++k, ++done) {
      const std::size_t at = repeated ? pos : pos + 2 * k;
      // Data that runs out before the pixel count is reached ends the pass, leaving the remaining
      // alpha as stb decoded it.
      if (at + 1 >= b.size()) return;
      put(done, b[at + 1]);
    }
    // A repeated packet holds one 2-byte pixel, and a literal packet holds count pixels.
    pos += repeated ? 2 : 2 * count;
  }
}

// Stops at 2^31 so the shift cannot overflow. 100 gives 128, 0 and 1 give 1, and anything above
// 2^31 gives 2^31.
UINT RoundUpToPowerOfTwo(UINT v) {
  UINT p = 1;
  while (p < v && p < 0x80000000u) p <<= 1;
  return p;
}

// For a 100-pixel-wide picture: 0, D3DX_DEFAULT_NONPOW2 or D3DX_FROM_FILE give 100, D3DX_DEFAULT
// gives 128, and any other value is used as asked.
UINT SizeOf(UINT asked, int own) {
  if (asked == 0 || asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) return static_cast<UINT>(own);
  if (asked == D3DX_DEFAULT) return RoundUpToPowerOfTwo(static_cast<UINT>(own));
  return asked;
}

// A8R8G8B8 texels of the requested size from the picture's RGBA bytes.
std::vector<DWORD> Texels(const stbi_uc* rgba, int w, int h, UINT width, UINT height, DWORD filter,
                          D3DCOLOR colorKey, bool opaque) {
  // Starts all zero, so texels outside the picture stay transparent black.
  std::vector<DWORD> out(static_cast<std::size_t>(width) * height, 0);
  const bool same = width == static_cast<UINT>(w) && height == static_cast<UINT>(h);
  // Only the low byte of filter is examined. D3DX_FILTER_NONE copies the picture unscaled to the
  // top left, clipping or padding it. Every other filter point-samples here.
  const bool place = (filter & 0xFF) == D3DX_FILTER_NONE;
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      UINT sx = x, sy = y;
      if (!same && !place) {
        // Takes the nearest lower source texel: shrinking width 100 to 64 maps x = 63 to 63 * 100
        // / 64 = 98. The 64-bit product keeps large sizes from overflowing.
        sx = static_cast<UINT>(static_cast<unsigned long long>(x) * w / width);
        sy = static_cast<UINT>(static_cast<unsigned long long>(y) * h / height);
      }
      if (sx >= static_cast<UINT>(w) || sy >= static_cast<UINT>(h)) continue;  // transparent black
      const stbi_uc* p = rgba + (static_cast<std::size_t>(sy) * w + sx) * 4;
      // The RGBA bytes are packed as ARGB in one DWORD.
      DWORD argb = static_cast<DWORD>(p[3]) << 24 | static_cast<DWORD>(p[0]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[2];
      // The key is compared with alpha included and before alpha is forced, so a key with alpha 0
      // matches only fully transparent pixels. A colorKey of 0 turns keying off.
      if (colorKey != 0 && argb == colorKey) argb = 0;
      // X8R8G8B8 targets get alpha 255 in every texel, keyed ones included.
      if (opaque) argb |= 0xFF000000u;
      out[static_cast<std::size_t>(y) * width + x] = argb;
    }
  }
  return out;
}

// Level `level` of the texture from the level above it, each texel the mean
// of the (up to) 2 x 2 texels it covers.
void FillSmallerLevel(IDirect3DTexture9* texture, UINT level) {
  D3DSURFACE_DESC big{}, small{};
  texture->GetLevelDesc(level - 1, &big);
  texture->GetLevelDesc(level, &small);
  D3DLOCKED_RECT src{}, dst{};
  // Level - 1 is locked read-only and this level for writing. A failed lock leaves this level as
  // the device created it.
  if (FAILED(texture->LockRect(level - 1, &src, nullptr, D3DLOCK_READONLY))) return;
  if (FAILED(texture->LockRect(level, &dst, nullptr, 0))) {
    texture->UnlockRect(level - 1);
    return;
  }
  for (UINT y = 0; y < small.Height; ++y) {
    DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(dst.pBits) + static_cast<std::size_t>(y) * dst.Pitch);
    for (UINT x = 0; x < small.Width; ++x) {
      DWORD sum[4] = {0, 0, 0, 0};
      DWORD count = 0;
      for (UINT dy = 0; dy < 2; ++dy)
        for (UINT dx = 0; dx < 2; ++dx) {
          // At odd sizes the 2 x 2 block is clipped. For a level one texel high above another one
          // texel high, the missing lower row is skipped and each texel is the mean of two.
          UINT sx = 2 * x + dx, sy = 2 * y + dy;
          if (sx >= big.Width || sy >= big.Height) continue;
          DWORD c = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(src.pBits) +
                                                   static_cast<std::size_t>(sy) * src.Pitch)[sx];
          // The four 8-bit channels are summed separately and divided with truncation, so 255 and
          // 0 average to 127.
          for (int ch = 0; ch < 4; ++ch) sum[ch] += (c >> (8 * ch)) & 0xFF;
          ++count;
        }
      DWORD v = 0;
      for (int ch = 0; ch < 4; ++ch) v |= (sum[ch] / count) << (8 * ch);
      row[x] = v;
    }
  }
  // Unlocked in the reverse order of locking.
  texture->UnlockRect(level);
  texture->UnlockRect(level - 1);
}

// The output callback for stb_image_write: each chunk it produces is appended to the vector passed
// as context.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<BYTE>*>(context);
  const BYTE* p = static_cast<const BYTE*>(data);
  out->insert(out->end(), p, p + size);
}

}  // namespace

std::string LastImageReadFault() {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  return g_fault;
}

// An uncompressed 24-bit 640 x 480 picture with no id or colour map needs 18 + 640 * 480 * 3 =
// 921618 bytes.
std::size_t TgaNeededLength(const BYTE* b, std::size_t size) {
  constexpr std::size_t kHeader = 18;
  // A null or short buffer gets the header length as the answer, so a caller can read 18 bytes
  // first and then ask again.
  if (!b || size < kHeader) return kHeader;
  const unsigned idLength = b[0], mapType = b[1], type = b[2];
  const std::size_t mapLength = platform::ReadLe16(b + 5), mapEntryBits = b[7];
  const std::size_t width = platform::ReadLe16(b + 12), height = platform::ReadLe16(b + 14), bits = b[16];
  const bool known = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  // An unknown image type, a colour-map type above 1, or zero bits per pixel marks the header as
  // no TGA header, and 0 is returned.
  if (!known || mapType > 1 || bits == 0) return 0;
  const std::size_t pixelBytes = (bits + 7) / 8;
  std::size_t pos = kHeader + idLength + (mapType == 1 ? mapLength * ((mapEntryBits + 7) / 8) : 0);
  const std::size_t pixels = width * height;
  if (type < 9) return pos + pixels * pixelBytes;
  // Run-length packets: a count byte, then one pixel repeated or `count` pixels.
  std::size_t done = 0;
  while (done < pixels) {
    // When the data ends before the next packet head, the answer is one past the end. That is
    // always larger than size, so callers see the file as short.
    if (pos >= size) return pos + 1;
    const BYTE head = b[pos++];
    const std::size_t count = (head & 0x7Fu) + 1;
    pos += (head & 0x80u) ? pixelBytes : count * pixelBytes;
    // A packet whose pixels run past the end likewise answers more than size.
    if (pos > size) return pos;
    done += count;
  }
  return pos;
}

}  // namespace platform::d3dx

using namespace platform::d3dx;

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR file, UINT width, UINT height, UINT mipLevels,
                                     DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                     IDirect3DTexture9** texture) {
  if (texture) *texture = nullptr;
  if (!device || !file || !texture) return D3DERR_INVALIDCALL;
  // Only the two 32-bit formats are produced, and any other format is refused before the file is
  // opened.
  if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE) format = D3DFMT_A8R8G8B8;
  if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;

  std::vector<BYTE> bytes;
  if (!platform::ReadWholeFile(file, bytes)) {
    SetFault("the file cannot be opened");
    return D3DERR_NOTFOUND;
  }
  const D3DXIMAGE_FILEFORMAT kind = FormatOf(bytes);
  // These checks cover only files without a recognised signature. Files shorter than the 18-byte
  // header are left to the decoder.
  if (kind == D3DXIFF_TGA && !IsGif(bytes)) {
    // Bytes the reader would take as another kind of picture are no TGA file.
    if (bytes.size() >= 18 && TgaNeededLength(bytes.data(), bytes.size()) == 0) {
      SetFault("the header is no TGA header");
      return D3DXERR_INVALIDDATA;
    }
    // The header stores the width at byte 12 and the height at byte 14.
    if (bytes.size() >= 18 && (platform::ReadLe16(&bytes[12]) == 0 || platform::ReadLe16(&bytes[14]) == 0)) {
      SetFault("the picture is 0 pixels wide or high");
      return D3DXERR_INVALIDDATA;
    }
    // The reader fills a short file's missing pixels with zeros; refuse it instead.
    std::size_t needed = TgaNeededLength(bytes.data(), bytes.size());
    if (needed > bytes.size()) {
      SetFault("the file is shorter than its header says");
      return D3DXERR_INVALIDDATA;
    }
  }
  // stb_image takes the length as an int, so larger files are refused before the cast.
  if (bytes.size() > 0x7FFFFFFFu) {
    SetFault("the file is too large");
    return D3DXERR_INVALIDDATA;
  }
  int w = 0, h = 0, channels = 0;
  // Always asks for four channels. channels receives the file's own count, which srcInfo uses
  // below.
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!rgba) {
    const char* why = stbi_failure_reason();
    SetFault(why ? why : "the picture cannot be read");
    return D3DXERR_INVALIDDATA;
  }
  // The alpha patch runs only after a successful decode, using the decoded w and h.
  if (kind == D3DXIFF_TGA && !IsGif(bytes)) ApplyTgaAlphaBit(bytes, rgba, w, h);
  const UINT texWidth = SizeOf(width, w), texHeight = SizeOf(height, h);
  // A level count of 0 asks the device for a full chain. D3DX_DEFAULT becomes 0, D3DX_FROM_FILE
  // becomes 1, and other values pass through.
  const UINT levels = mipLevels == D3DX_FROM_FILE ? 1 : mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
  std::vector<DWORD> texels = Texels(rgba, w, h, texWidth, texHeight, filter, colorKey, format == D3DFMT_X8R8G8B8);
  // The RGBA pixels are freed as soon as the texels exist, so no later return can leak them.
  stbi_image_free(rgba);

  IDirect3DTexture9* made = nullptr;
  HRESULT hr = device->CreateTexture(texWidth, texHeight, levels, usage, format, pool, &made, nullptr);
  if (FAILED(hr)) {
    SetFault("the texture cannot be created");
    return hr;
  }
  D3DLOCKED_RECT locked{};
  if (FAILED(hr = made->LockRect(0, &locked, nullptr, 0))) {
    made->Release();
    SetFault("the texture cannot be written");
    return hr;
  }
  // Rows are copied one at a time because the locked pitch can be wider than texWidth * 4.
  for (UINT y = 0; y < texHeight; ++y)
    std::memcpy(static_cast<BYTE*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                texels.data() + static_cast<std::size_t>(y) * texWidth, static_cast<std::size_t>(texWidth) * 4);
  made->UnlockRect(0);
  // Uses the level count the device actually created. Each level is built from the already filled
  // level above it.
  for (UINT level = 1; level < made->GetLevelCount(); ++level) FillSmallerLevel(made, level);

  // The reported format follows the file's own channels: four, or grey plus alpha, give A8R8G8B8.
  if (srcInfo)
    *srcInfo = D3DXIMAGE_INFO{static_cast<UINT>(w), static_cast<UINT>(h), 1, 1,
                              channels == 4 || channels == 2 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE,
                              kind};
  // The fault reason is cleared only on success.
  SetFault("");
  *texture = made;
  return D3D_OK;
}

HRESULT D3DXSaveTextureToFileA(LPCSTR file, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const PALETTEENTRY*) {
  // Only TGA output of a plain 2D texture is offered.
  if (!file || !texture || format != D3DXIFF_TGA || texture->GetType() != D3DRTYPE_TEXTURE)
    return D3DERR_INVALIDCALL;
  auto* plain = static_cast<IDirect3DTexture9*>(texture);
  D3DSURFACE_DESC desc{};
  if (FAILED(plain->GetLevelDesc(0, &desc))) return D3DERR_INVALIDCALL;
  if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  // A8R8G8B8 is written with alpha at four bytes per pixel. X8R8G8B8 drops the fourth byte and is
  // written at three.
  const int comps = desc.Format == D3DFMT_A8R8G8B8 ? 4 : 3;
  const std::size_t width = desc.Width, height = desc.Height;

  D3DLOCKED_RECT locked{};
  HRESULT hr = plain->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  // Rows are packed tightly, without the pitch padding, top row first.
  std::vector<BYTE> pixels(width * height * comps);
  for (std::size_t y = 0; y < height; ++y) {
    const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;  // blue, green, red, alpha
    BYTE* out = pixels.data() + y * width * comps;
    for (std::size_t x = 0; x < width; ++x, out += comps) {
      // Texels sit in memory as blue, green, red, alpha, and stb takes red first.
      out[0] = row[x * 4 + 2];
      out[1] = row[x * 4 + 1];
      out[2] = row[x * 4];
      if (comps == 4) out[3] = row[x * 4 + 3];
    }
  }
  // Unlocked before encoding, so the texture stays locked only while it is copied.
  plain->UnlockRect(0);

  std::vector<BYTE> encoded;
  encoded.reserve(18 + pixels.size() + 64);
  stbi_write_tga_with_rle = 0;  // D3DX writes plain pixels
  // The rle switch is a global of stb_image_write and stays off after this call. If encoding
  // fails, no file is written.
  if (!stbi_write_tga_to_func(AppendBytes, &encoded, static_cast<int>(width), static_cast<int>(height), comps,
                              pixels.data()))
    return E_FAIL;
  return platform::WriteFileReplacing(file, encoded.data(), encoded.size()) ? D3D_OK : E_FAIL;
}
