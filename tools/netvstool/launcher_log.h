#pragma once
// The launcher's log: every line is appended to "log.txt" (an error as
// "  error!：" and the text), and a line with the show flag is also shown in a
// box captioned "Virelquand error" or "Virelquand notice". The program's
// WriteLog writes to the working folder's "log.txt".
#include <string>

namespace netvstool {

inline constexpr const char* kLogFileName = "log.txt";

// The same into `folder`'s "log.txt" ("" for the working folder). If the file
// cannot be opened nothing is appended, and the box is still shown.
void AppendLog(const std::string& folder, int show, int isError, const char* text);

// `name` inside `folder` ("" for the working folder).
std::string InFolder(const std::string& folder, const char* name);

}  // namespace netvstool
