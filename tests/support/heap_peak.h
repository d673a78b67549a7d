#pragma once
// The most heap memory a piece of code holds at once, for checks that memory
// stays proportional to the file a reader is given. It counts through the
// sanitizer's allocation hooks, so it measures only in sanitized builds
// (Available() is false elsewhere). Allocations on other threads count too.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VQ_HEAP_PEAK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQ_HEAP_PEAK 1
#endif
#endif

#ifdef VQ_HEAP_PEAK
// The sanitizer runtime's allocator interface (gcc ships no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace vq::test {

class HeapPeak {
 public:
  // Starts measuring from the heap's present level.
  HeapPeak() {
    Install();
    start_ = Live().load();
    Peak().store(start_);
  }

  static bool Available() {
#ifdef VQ_HEAP_PEAK
    return Install();
#else
    return false;
#endif
  }

  // The most bytes held at once above the level at the start.
  std::size_t Bytes() const {
    const long long peak = Peak().load();
    return peak > start_ ? static_cast<std::size_t>(peak - start_) : 0;
  }

 private:
  static std::atomic<long long>& Live() {
    static std::atomic<long long> live{0};
    return live;
  }
  static std::atomic<long long>& Peak() {
    static std::atomic<long long> peak{0};
    return peak;
  }

#ifdef VQ_HEAP_PEAK
  static void OnMalloc(const volatile void*, std::size_t size) {
    const long long now = Live().fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = Peak().load();
    while (now > peak && !Peak().compare_exchange_weak(peak, now)) {
    }
  }
  static void OnFree(const volatile void* p) {
    Live().fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
  }
#endif

  static bool Install() {
#ifdef VQ_HEAP_PEAK
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    return installed;
#else
    return false;
#endif
  }

  long long start_ = 0;
};

}  // namespace vq::test
