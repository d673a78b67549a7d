#pragma once
// Player names travel as code page 932 bytes (in "netvs.dat" and between the
// launchers); the dialog edits and shows UTF-8.
#include <cstddef>
#include <string>

namespace netvstool {

// The dialog's text as code page 932, cut to at most `limit` bytes without
// splitting a two-byte character.
std::string NameBytes(const std::string& utf8, std::size_t limit);

// Code page 932 bytes cut to at most `limit` bytes, never in the middle of a
// two-byte character.
std::string CutCp932(const std::string& cp932, std::size_t limit);

// Code page 932 bytes for the dialog: at most `limit` bytes are looked at
// (never half a character), control characters and bytes that name no
// character become '?'.
std::string NameText(const std::string& cp932, std::size_t limit);

// Text cut to at most `limit` bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& utf8, std::size_t limit);

}  // namespace netvstool
