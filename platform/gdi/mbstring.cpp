/*
 * Steps through Shift-JIS text and converts between code page 932 and Unicode with iconv.
 * _mbsnextc and _mbsinc treat a lead byte and its trail as one character but never step past a
 * terminating zero; Convert runs a whole string through a fresh descriptor, putting one
 * replacement for each bad character, and Cp932ToUnicode converts one character code on its own.
 */
#include "platform/gdi/mbstring.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

int _ismbblead(unsigned int byte) {
  // Only the low byte counts, so a sign-extended 0xFFFFFF81 classifies as 0x81, a lead.
  byte &= 0xFFu;
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

unsigned int _mbsnextc(const unsigned char* text) {
  if (_ismbblead(text[0]) && text[1] != 0) return (static_cast<unsigned>(text[0]) << 8) | text[1];
  return text[0];
}

unsigned char* _mbsinc(const unsigned char* text) {
  const unsigned char* next = text + 1;
  if (_ismbblead(text[0]) && text[1] != 0) ++next;
  return const_cast<unsigned char*>(next);
}

namespace platform {
namespace {

// One conversion through iconv; false when the descriptor cannot be opened.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out,
             const char* replacement) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    std::size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r != static_cast<std::size_t>(-1)) continue;
    // E2BIG only means the 256-byte buffer filled; it was appended above, so the loop goes on.
    if (errno == E2BIG) continue;
    // An unconvertible or broken sequence: one replacement, skip one character.
    out += replacement;
    std::size_t skip = 1;
    // From UTF-8 the whole sequence is skipped by its lead byte, clipped to what remains; other
    // encodings skip one byte.
    if (std::strcmp(from, "UTF-8") == 0) {
      unsigned char lead = static_cast<unsigned char>(*src);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (skip > srcLeft) skip = srcLeft;
    }
    src += skip;
    srcLeft -= skip;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  ::iconv_close(cd);
  return true;
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) {
  std::string out;
  if (!Convert("CP932", "UTF-8", utf8, out, "?")) return utf8;
  return out;
}

char32_t Cp932ToUnicode(unsigned int code) {
  std::string in;
  // A two-byte code is split into lead then trail.
  if (code > 0xFF) in += static_cast<char>((code >> 8) & 0xFF);
  in += static_cast<char>(code & 0xFF);
  iconv_t cd = ::iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char* src = in.data();
  std::size_t srcLeft = in.size();
  unsigned char buffer[8] = {};
  char* dst = reinterpret_cast<char*>(buffer);
  std::size_t dstLeft = sizeof buffer;
  std::size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  ::iconv_close(cd);
  // Success needs all input used and exactly one 4-byte UTF-32 unit written, read little-endian.
  if (r == static_cast<std::size_t>(-1) || srcLeft != 0 || dstLeft != 4) return 0;
  return static_cast<char32_t>(buffer[0] | (buffer[1] << 8) | (buffer[2] << 16) |
                               (static_cast<std::uint32_t>(buffer[3]) << 24));
}

}  // namespace platform
