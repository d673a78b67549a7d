#pragma once
// Multibyte strings of the Japanese code page (932, Shift-JIS): a byte 0x81 to
// 0x9F or 0xE0 to 0xFC leads a two-byte character; every other byte is one
// character by itself.
#include <string>

#include "platform/core/win32_types.h"

// Non-zero when the byte leads a two-byte character.
int _ismbblead(unsigned int byte);

// The character at `text`: lead << 8 | trail for a two-byte character, else
// the byte. A lead byte followed by the terminating zero is returned alone.
unsigned int _mbsnextc(const unsigned char* text);

// The character after the one at `text`. A lead byte followed by the
// terminating zero advances one byte only, so the zero is never skipped.
unsigned char* _mbsinc(const unsigned char* text);

namespace platform {

// Program text (UTF-8) as code page 932 bytes; characters that the code page
// lacks become '?'.
std::string Utf8ToCp932(const std::string& utf8);

// A code page 932 character code (as _mbsnextc returns it) as a Unicode code
// point; 0 when the code names no character.
char32_t Cp932ToUnicode(unsigned int code);

}  // namespace platform
