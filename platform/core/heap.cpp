#include "platform/core/heap.h"

#include <malloc.h>

namespace platform {

void ReturnLargeBlocksToSystem() {
  // A fixed threshold also keeps glibc from moving it.
  static const bool set = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
  (void)set;
}

void ReturnFreeHeapToSystem() { malloc_trim(0); }

}  // namespace platform
