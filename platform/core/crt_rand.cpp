/*
 * Keeps the generator state and the optional script in thread_local variables, so calls on one
 * thread never move another thread's sequence.
 */
#include "platform/core/crt_rand.h"

namespace vq {
namespace {
thread_local std::uint32_t t_state = 1;
thread_local const int* t_script = nullptr;
thread_local std::size_t t_scriptCount = 0;
thread_local std::size_t t_scriptDraws = 0;
}  // namespace

void SRand(std::uint32_t seed) { t_state = seed; }

int Rand() {
  // The draw counter keeps rising past the count and the modulo wraps the index, so with three
  // values the fourth draw returns values[0].
  if (t_script) return t_script[t_scriptDraws++ % t_scriptCount];
  t_state = t_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
  return static_cast<int>((t_state >> 16) & 0x7FFFu);
}

void SetRandScript(const int* values, std::size_t count) {
  t_script = count > 0 ? values : nullptr;
  t_scriptCount = t_script ? count : 0;
  t_scriptDraws = 0;
}

std::size_t RandScriptDraws() { return t_scriptDraws; }

}  // namespace vq
