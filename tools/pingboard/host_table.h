#pragma once
// The reference hosts: one per network and province, read from a text file
// beside the program ("pingboard-hosts.txt"), one host a line:
//
//   <network 1-4> <row 1-17> <address or host name>   # comment
//
// Blank lines and text after '#' are ignored. A host missing from the file is
// never asked: its row shows no answer.
#include <array>
#include <string>
#include <vector>

#include "platform/core/win32_types.h"
#include "tools/pingboard/board.h"

namespace pingboard {

inline constexpr const char* kHostFileName = "pingboard-hosts.txt";
// The longest host name a line may give (DNS allows no more).
inline constexpr std::size_t kMaxHostLength = 253;

using HostRow = std::array<std::string, kRows>;
using HostTable = std::array<HostRow, kNetworks>;

// Reads the table from text. Good lines fill their place; a bad line (not
// three fields, a number out of range, a place given twice, a name too long
// or with characters no host name has) is left out and told in `problems`
// ("line N: why"). S_OK when every line was good, S_FALSE otherwise.
HRESULT ParseHostTable(const std::string& text, HostTable& table, std::vector<std::string>& problems);
// The same from a file; E_FAIL (and one problem) when it cannot be read.
HRESULT LoadHostTable(const std::string& path, HostTable& table, std::vector<std::string>& problems);
// The table's file beside the running program.
std::string DefaultHostTablePath();

}  // namespace pingboard
