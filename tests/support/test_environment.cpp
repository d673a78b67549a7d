// Defaults every test program starts with, whether CTest or a developer runs
// it: headless SDL drivers, no blocking message boxes, and the sanitizer
// options. Variables already set in the environment win.
#include <cstdlib>

#include "tests/support/sanitizer_options.h"

#define VQ_EXPORT extern "C" __attribute__((visibility("default"), used))

// The slow unwinder takes a lock that llvmpipe's shader compiler also holds,
// so a test that draws would deadlock under it.
VQ_EXPORT const char* __asan_default_options() { return VQ_ASAN_OPTIONS; }
VQ_EXPORT const char* __lsan_default_options() { return VQ_LSAN_OPTIONS; }
VQ_EXPORT const char* __ubsan_default_options() { return VQ_UBSAN_OPTIONS; }
// The ThreadSanitizer tree (VQ_TSAN): the first race fails the test.
VQ_EXPORT const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

namespace {

struct TestEnvironment {
  TestEnvironment() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("VQ_NO_MESSAGEBOX", "1", 0);
  }
};

const TestEnvironment g_environment;

}  // namespace
