// Loads the thread-local library, makes glibc place its block 16 bytes into a
// page of the heap (the place whose front the leak checker misreads) and
// returns, so that the leak check at exit runs. Run with the allocator's
// quarantine off, so that a freed chunk is the next one handed out.
// Exit 0 when the block sat there and the check survived; 3 when the block
// could not be placed.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  void* library = dlopen(argv[1], RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  auto touch = reinterpret_cast<long* (*)()>(dlsym(library, "TouchThreadBlock"));
  if (!touch) return 2;
  // Chunks of the block's size until one starts 16 bytes into a page; freed,
  // it is the one glibc's malloc gets for the block.
  std::vector<void*> kept;
  kept.reserve(100000);
  for (int i = 0; i < 100000; ++i) {
    void* chunk = std::malloc(3 * sizeof(long));
    if ((reinterpret_cast<std::uintptr_t>(chunk) & 4095) == 16) {
      std::free(chunk);
      break;
    }
    kept.push_back(chunk);
  }
  const long* block = touch();
  for (void* chunk : kept) std::free(chunk);
  const unsigned offset = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(block) & 4095);
  std::printf("block %u bytes into its page\n", offset);
  return offset == 16 ? 0 : 3;
}
