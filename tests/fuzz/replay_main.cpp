// Replays a fuzz target's inputs without fuzzing: its seeds made by the
// format writers, then every file of the folders (or files) named on the
// command line, in name order. The sanitizers, the target's own checks and
// its memory bound abort on a fault; the last input named is the one that
// showed it. Built for every target and run by CTest.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

void Run(const std::string& what, const fuzz::Bytes& input) {
  std::fprintf(stderr, "replaying %s (%zu bytes)\n", what.c_str(), input.size());
  // An exact copy, so that a read one past the end is caught.
  std::vector<std::uint8_t> exact(input);
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = 0;
  std::size_t seed = 0;
  for (const fuzz::Bytes& input : fuzz::Seeds(VQ_FUZZ_TARGET)) {
    Run(std::string("seed ") + std::to_string(seed++), input);
    ++count;
  }
  for (int i = 1; i < argc; ++i) {
    std::vector<fs::path> files;
    const fs::path place(argv[i]);
    if (fs::is_directory(place)) {
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(place))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (fs::is_regular_file(place)) {
      files.push_back(place);
    } else {
      std::fprintf(stderr, "%s: no such folder or file\n", argv[i]);
      return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      Run(file.string(), writers::ReadBytes(file.string()));
      ++count;
    }
  }
  if (count == 0) {
    std::fprintf(stderr, "%s: nothing to replay\n", VQ_FUZZ_TARGET);
    return 1;
  }
  std::printf("%s: %zu inputs replayed\n", VQ_FUZZ_TARGET, count);
  return 0;
}
