/*
 * Packs named files into one archive: the magic, the file count, an index of name, offset and size
 * entries, and then every file's data in index order. BuildRandomDat writes a table of 16-bit
 * values after its magic and a count.
 */
#include "demo/writers/dat1_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {

std::vector<std::uint8_t> BuildDat1(const std::vector<Dat1File>& files, const char* magic,
                                    std::vector<Dat1Placement>* placements) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  PutU32(out, static_cast<std::uint32_t>(files.size()));

  std::vector<Dat1Placement> placed;
  for (const Dat1File& f : files) {
    Dat1Placement p{};
    // Offsets are unknown until the whole index is written, so this first pass writes zero and
    // records where to patch it.
    p.indexEntry = out.size();
    // The length includes the terminating zero: "a.bin" is stored as 6.
    PutU32(out, static_cast<std::uint32_t>(f.name.size() + 1));
    out.insert(out.end(), f.name.begin(), f.name.end());
    out.push_back(0);
    p.offsetField = out.size();
    PutU32(out, 0);  // filled in once the data's place is known
    PutU32(out, static_cast<std::uint32_t>(f.data.size()));
    p.dataSize = static_cast<std::uint32_t>(f.data.size());
    placed.push_back(p);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    // One file named "a" gives 8 header bytes plus a 14-byte entry, so its data starts at 22.
    placed[i].dataOffset = static_cast<std::uint32_t>(out.size());
    SetU32(out, placed[i].offsetField, placed[i].dataOffset);
    out.insert(out.end(), files[i].data.begin(), files[i].data.end());
  }
  if (placements) *placements = placed;
  return out;
}

std::vector<std::uint8_t> BuildRandomDat(const std::vector<std::uint16_t>& values, const char* magic,
                                         long long countOverride) {
  std::vector<std::uint8_t> out;
  PutMagic(out, magic);
  // A count of zero or more replaces the real count in the header, but all the values are still
  // written; a negative count writes values.size().
  PutU32(out, countOverride >= 0 ? static_cast<std::uint32_t>(countOverride) : static_cast<std::uint32_t>(values.size()));
  for (std::uint16_t v : values) PutU16(out, v);
  return out;
}

}  // namespace writers
