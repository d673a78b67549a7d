// "dat/random.dat", served from an archive as the game serves it.
#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "demo/writers/dat1_writer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Bytes archive = writers::BuildDat1({{"dat/random.dat", fuzz::Bytes(data, data + size)}});
  const std::string path = fuzz::WriteInput("random_archive.dat", archive.data(), archive.size());
  fuzz::Run run(size, 4, 64 << 10);
  CExtFile reader;
  if (FAILED(reader.AddArchive(path.c_str()))) return 0;
  // The global reader points at this archive only while the table is loaded and used; the early
  // return above comes before the swap, so it has nothing to restore.
  CExtFile* plain = g_pExtFile;
  g_pExtFile = &reader;
  CManageRandom table;
  if (SUCCEEDED(table.Load())) {
    fuzz::Expect(table.count > 0 && table.values.size() == table.count, "a table holds its count of values");
    for (int i = 0; i < 5; ++i) table.Next();
    // Seeding with the largest 32-bit value must still leave the position inside the table.
    table.Seed(0xFFFFFFFFu);
    fuzz::Expect(table.position < table.count, "the position stays in the table");
    table.Next();
  }
  g_pExtFile = plain;
  return 0;
}
