// A fighter's data file "dat/skl_chr%02d.dat": its tables taken apart.
#include "tests/fuzz/fuzz_support.h"
#include "virelquand4/battle/character/character_data.h"

using namespace vq4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A record costs a few times its smallest form in memory (strings and
  // vectors beside the numbers).
  fuzz::Run run(size, 16, 64 << 10);
  CharacterFileData file;
  const bool read = ReadCharacterFile(data, size, &file);
  // The bytes the smallest form of every record kept takes in the file.
  const std::size_t tables[] = {file.weapons.size() * 24, file.points.size() * 16,  file.motions.size() * 8,
                                file.commands.size() * 200, file.scripts.size() * 4, file.computerPlay.size() * 40};
  std::size_t least = 0;
  for (std::size_t table : tables) {
    // Read whole or not, no table is made larger than the bytes left could hold.
    fuzz::Expect(table <= size, "a table's count fits in the file");
    least += table;
  }
  for (const CharacterCommand& c : file.commands) {
    fuzz::Expect(c.pattern.size() * 2 <= size, "a command's pattern fits in the file");
    least += c.pattern.size() * 2;
  }
  for (const std::vector<WORD>& script : file.scripts) {
    fuzz::Expect(script.size() * 2 <= size, "a script fits in the file");
    least += script.size() * 2;
  }
  if (!read) return 0;
  // The magic, eight header words, the mesh name's length, five point
  // numbers and six counts, then the records.
  fuzz::Expect(4 + 8 * 4 + 4 + 5 * 4 + 6 * 4 + least <= size, "a file read holds every record it gives");
  return 0;
}
