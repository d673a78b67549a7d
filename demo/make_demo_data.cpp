// Writes the demo data set into a folder: the archives the game opens at
// start ("vsobj.dat" textures and meshes, "vsdat.dat" data tables, "vswav.dat"
// sounds) and the plain files beside them. Every file is made with the format
// writers of demo/writers; each concern adds its files from its own source.
//
// usage: make_demo_data <folder> [<stand-ins list>]
// The list, when asked for, names each file that only a stand-in fills
// ("<archive> <name>" a line), so that a check can tell a set whose pictures
// are all painted from one still waiting for some.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo_set.h"
#include "demo/writers/dat1_writer.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!writers::WriteBytes(path.string(), bytes)) {
    std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_demo_data <folder> [<stand-ins list>]\n");
    return 2;
  }
  const std::filesystem::path out(argv[1]);
  demo::DemoSet set;
  demo::RunContributors(set);
  if (!set.ok()) return 1;

  bool ok = true;
  for (const auto& [archive, files] : set.archives()) {
    std::vector<writers::Dat1File> entries;
    for (const auto& [name, bytes] : files) entries.push_back({name, bytes});
    ok = Write(out / archive, writers::BuildDat1(entries)) && ok;
  }
  for (const auto& [path, bytes] : set.plainFiles()) ok = Write(out / path, bytes) && ok;
  if (argc == 3) {
    std::string list;
    for (const auto& [name, archive] : set.standIns()) list += archive + " " + name + "\n";
    ok = Write(argv[2], std::vector<std::uint8_t>(list.begin(), list.end())) && ok;
  }
  return ok ? 0 : 1;
}
