#pragma once
// The replay files the record viewers list, named by their path below the
// replay folder with slashes ("sub/vsH_090905_070809.rep"). Folders are
// walked in name order, each sub-folder where it is found; symbolic links are
// never followed, so a link back up cannot loop. At most 1000 names are kept.
// Both editions list every path below the folder that contains ".rep".
#include <cstddef>
#include <string>
#include <vector>

namespace vq {

class ReplayList {
 public:
  static constexpr std::size_t kMaxFiles = 1000;

  // Lists the folder afresh. False when a further file found the list full:
  // the listing stopped there and the names found so far stay.
  bool Scan(const std::string& folder);
  void Clear() { names_.clear(); }

  const std::vector<std::string>& Names() const { return names_; }
  std::size_t Count() const { return names_.size(); }

  // Whether a file at this path below the folder is listed: ".rep"
  // anywhere in it.
  static bool Listed(const std::string& path);

 private:
  bool ScanFolder(const std::string& folder, const std::string& relative, int depth);

  std::vector<std::string> names_;
};

}  // namespace vq
