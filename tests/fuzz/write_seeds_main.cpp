// Writes the seeds of every fuzz target, made with the format writers, into
// <folder>/<target>/seed-<n>: where `make fuzz` starts each fuzzer from.
#include <cstdio>
#include <string>

#include "demo/writers/byte_io.h"
#include "tests/fuzz/fuzz_support.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (const std::string& target : fuzz::Targets()) {
    int n = 0;
    for (const fuzz::Bytes& seed : fuzz::Seeds(target)) {
      const std::string path = std::string(argv[1]) + "/" + target + "/seed-" + std::to_string(n++);
      if (!writers::WriteBytes(path, seed)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
