/*
 * Parses the reference-host text into a fixed table of networks by rows, collecting one message
 * per bad line instead of stopping. ParseHostTable works line by line: it strips '#' comments,
 * splits on whitespace, and checks the three fields in order, reporting only the first fault of
 * each line. LoadHostTable reads a whole file and hands its text to ParseHostTable;
 * DefaultHostTablePath puts the file name beside the running executable.
 */
#include "tools/pingboard/host_table.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace pingboard {
namespace {

// Letters, digits, '-', '_' and '.' (names and dotted addresses).
bool IsHostName(const std::string& host) {
  if (host.empty() || host.size() > kMaxHostLength) return false;
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool ReadNumber(const std::string& field, int low, int high, int& value) {
  // At most two digits, so "07" reads as 7 and "100" fails before the range test; a sign or any
  // other character fails too.
  if (field.empty() || field.size() > 2) return false;
  value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

}  // namespace

HRESULT ParseHostTable(const std::string& text, HostTable& table, std::vector<std::string>& problems) {
  const std::size_t problemsBefore = problems.size();
  // Marks the places filled by this text, so a second line for the same place is refused and the
  // first one kept; places not named in the text keep whatever `table` already held.
  std::array<std::array<bool, kRows>, kNetworks> given{};
  std::istringstream lines(text);
  std::string line;
  // Counts every line, blank and comment lines included, so the numbers in the problems match the
  // file.
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.empty()) continue;
    auto problem = [&](const std::string& why) {
      problems.push_back("line " + std::to_string(number) + ": " + why);
    };
    int network = 0, row = 0;
    if (fields.size() != 3) {
      problem("three fields expected: network, row, host");
    } else if (!ReadNumber(fields[0], 1, kNetworks, network)) {
      problem("the network is a number from 1 to 4");
    } else if (!ReadNumber(fields[1], 1, kRows, row)) {
      problem("the row is a number from 1 to 17");
    } else if (!IsHostName(fields[2])) {
      problem("not a host name or address");
    } else if (given[network - 1][row - 1]) {
      problem("network " + fields[0] + " row " + fields[1] + " is given twice");
    } else {
      given[network - 1][row - 1] = true;
      table[network - 1][row - 1] = fields[2];
    }
  }
  // Only problems added by this call count; entries already in `problems` do not turn S_OK into
  // S_FALSE.
  return problems.size() == problemsBefore ? S_OK : S_FALSE;
}

HRESULT LoadHostTable(const std::string& path, HostTable& table, std::vector<std::string>& problems) {
  // Binary mode passes the text unchanged; a '\r' left before each newline is whitespace to the
  // word splitting, so it never enters a field.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    problems.push_back(path + " cannot be read");
    return E_FAIL;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseHostTable(text.str(), table, problems);
}

std::string DefaultHostTablePath() {
  std::string self(4096, '\0');
  // readlink writes no terminating zero, so one byte is held back and the string is cut to the
  // length returned; on failure the bare file name is used, relative to the working directory.
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length <= 0) return kHostFileName;
  self.resize(static_cast<std::size_t>(length));
  const std::size_t slash = self.find_last_of('/');
  return slash == std::string::npos ? kHostFileName : self.substr(0, slash + 1) + kHostFileName;
}

}  // namespace pingboard
