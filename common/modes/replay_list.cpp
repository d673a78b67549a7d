/*
 * Builds the list of replay paths below a folder. Scan clears the names, and ScanFolder recurses,
 * visiting each folder's entries in filename order and descending into sub-folders as they come.
 */
#include "common/modes/replay_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vq {

namespace {

namespace fs = std::filesystem;

// Deeper folders than this are not walked.
constexpr int kMaxDepth = 32;

}  // namespace

// The match can be anywhere, so a name such as a.rep.bak is listed too.
bool ReplayList::Listed(const std::string& path) { return path.find(".rep") != std::string::npos; }

bool ReplayList::Scan(const std::string& folder) {
  names_.clear();
  return ScanFolder(folder, "", 0);
}

bool ReplayList::ScanFolder(const std::string& folder, const std::string& relative, int depth) {
  std::error_code ec;
  fs::directory_iterator it(relative.empty() ? fs::path(folder) : fs::path(folder) / relative, ec);
  if (ec) return true;  // a missing or unreadable folder lists nothing
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : it) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename() < b.path().filename();
  });

  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    const std::string path = relative.empty() ? name : relative + "/" + name;
    // symlink_status describes the link itself, so a link is skipped rather than followed.
    const fs::file_status status = entry.symlink_status(ec);
    if (ec || fs::is_symlink(status)) continue;
    if (fs::is_directory(status)) {
      // The root has depth 0, so folders down to depth 31 are walked. A full list found deeper
      // down is passed up and stops every level.
      if (depth + 1 < kMaxDepth && !ScanFolder(folder, path, depth + 1)) return false;
      continue;
    }
    if (!fs::is_regular_file(status) || !Listed(path)) continue;
    if (names_.size() >= kMaxFiles) return false;
    names_.push_back(path);
  }
  return true;
}

}  // namespace vq
