#pragma once
// Writers of the archive format ("dat1") and of the random table
// ("random.dat"), made from their byte layouts for tests and demo data.
#include <cstdint>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"  // WriteBytes, used with every archive

namespace writers {

struct Dat1File {
  std::string name;  // stored with its terminating zero, e.g. "dat/random.dat"
  std::vector<std::uint8_t> data;
};

// Where one file's index fields and bytes ended up in a built archive.
struct Dat1Placement {
  std::size_t indexEntry;   // offset of the entry's name-length field
  std::size_t offsetField;  // offset of the entry's data-offset field
  std::uint32_t dataOffset;
  std::uint32_t dataSize;
};

// Magic (4 bytes), little-endian count, the index (name length with the zero,
// name, data offset, data size), then every file's bytes in index order.
std::vector<std::uint8_t> BuildDat1(const std::vector<Dat1File>& files, const char* magic = "dat1",
                                    std::vector<Dat1Placement>* placements = nullptr);

// "rnd_" (or the given magic), a little-endian value count, then the values
// as little-endian 16-bit words. countOverride >= 0 writes that count instead.
std::vector<std::uint8_t> BuildRandomDat(const std::vector<std::uint16_t>& values, const char* magic = "rnd_",
                                         long long countOverride = -1);

}  // namespace writers
