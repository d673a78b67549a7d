/*
 * Converts player names between the dialog's UTF-8 and code page 932 and cuts either encoding to a
 * byte limit on character boundaries; NameBytes converts and then cuts, and NameText walks the
 * bytes back into UTF-8.
 */
#include "tools/netvstool/name_text.h"

#include "platform/gdi/mbstring.h"

namespace netvstool {
namespace {

// Encodes one code point in 1 to 4 bytes; for example U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string NameBytes(const std::string& utf8, std::size_t limit) {
  return CutCp932(platform::Utf8ToCp932(utf8), limit);
}

std::string CutCp932(const std::string& all, std::size_t limit) {
  std::size_t end = 0;
  while (end < all.size()) {
    // A lead byte with no byte after it counts as one byte, so it is kept when it fits. Example:
    // limit 3 over "a" and two two-byte characters keeps 3 bytes.
    const std::size_t width = _ismbblead(static_cast<unsigned char>(all[end])) && end + 1 < all.size() ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return all.substr(0, end);
}

std::string NameText(const std::string& cp932, std::size_t limit) {
  std::string out;
  const std::size_t size = cp932.size() < limit ? cp932.size() : limit;
  std::size_t i = 0;
  while (i < size) {
    const unsigned lead = static_cast<unsigned char>(cp932[i]);
    unsigned code = lead;
    std::size_t width = 1;
    if (_ismbblead(lead)) {
      // Because size is already cut to limit, a two-byte character that straddles the limit also
      // ends here as '?'.
      if (i + 1 >= size) {  // half a character at the end
        out += '?';
        break;
      }
      code = (lead << 8) | static_cast<unsigned char>(cp932[i + 1]);
      width = 2;
    }
    const char32_t c = code < 0x80 ? static_cast<char32_t>(code) : platform::Cp932ToUnicode(code);
    if (c < 0x20 || c == 0x7F)
      out += '?';
    else
      AppendUtf8(out, c);
    i += width;
  }
  return out;
}

std::string CutUtf8(const std::string& utf8, std::size_t limit) {
  if (utf8.size() <= limit) return utf8;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return utf8.substr(0, end);
}

}  // namespace netvstool
