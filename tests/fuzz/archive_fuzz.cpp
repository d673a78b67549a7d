// The "dat1" archive reader: the index of an archive, then the files it
// names read back, checked against the bytes where the index points, with a
// second archive merged behind the first.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/files/ext_file.h"
#include "platform/core/le_bytes.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct Entry {
  std::string name;
  unsigned long long offset, size;
};

// The index as the format lays it out, read apart from the reader.
std::vector<Entry> Index(const std::uint8_t* data, std::size_t size) {
  std::vector<Entry> entries;
  if (size < 8) return entries;
  const unsigned long long count = platform::ReadLe32(data + 4);
  std::size_t pos = 8;
  while (entries.size() < count && size - pos >= 4) {
    const std::size_t length = platform::ReadLe32(data + pos);
    pos += 4;
    if (size - pos < length || size - pos - length < 8) break;
    const char* name = reinterpret_cast<const char*>(data + pos);
    pos += length;
    entries.push_back({std::string(name, ::strnlen(name, length)), platform::ReadLe32(data + pos),
                       platform::ReadLe32(data + pos + 4)});
    pos += 8;
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("archive.dat", data, size);
  fuzz::Run run(size, 16, 64 << 10);
  CExtFile reader;
  if (FAILED(reader.AddArchive(path.c_str()))) return 0;
  const std::vector<Entry> index = Index(data, size);
  fuzz::Expect(reader.EntryCount() == static_cast<int>(index.size()), "every whole entry of the index is taken");
  reader.AddArchive(path.c_str());
  for (std::size_t i = 0; i < index.size() && i < 8; ++i) {
    // The first entry of the name, letter case ignored, is the one served.
    const Entry* first = &index[i];
    for (const Entry& e : index) {
      if (strcasecmp(e.name.c_str(), index[i].name.c_str()) == 0) {
        first = &e;
        break;
      }
    }
    fuzz::Expect(reader.Exists(index[i].name.c_str()) == 1, "a name of the index exists");
    BYTE* file = nullptr;
    DWORD fileSize = 0;
    const bool loaded = SUCCEEDED(reader.LoadFile(&file, index[i].name.c_str(), &fileSize));
    fuzz::Expect(loaded == (first->offset + first->size <= size), "a file loads when it lies inside its archive");
    if (loaded) {
      fuzz::Expect(fileSize == first->size && std::memcmp(file, data + first->offset, fileSize) == 0,
                   "a loaded file holds the archive's bytes where its entry points");
    }
    ::operator delete(file);
  }
  return 0;
}
