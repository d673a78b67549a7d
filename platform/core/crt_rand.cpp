#include "platform/core/crt_rand.h"

namespace vq {
namespace {
thread_local std::uint32_t t_state = 1;
}

void SRand(std::uint32_t seed) { t_state = seed; }

int Rand() {
  t_state = t_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
  return static_cast<int>((t_state >> 16) & 0x7FFFu);
}

}  // namespace vq
