#pragma once
// The C runtime's pseudo-random generator as the game's Windows runtime has
// it: 15-bit results (0 to 32767, RAND_MAX 0x7FFF), the linear congruential
// step state = state * 214013 + 2531011 and the result (state >> 16) & 0x7FFF.
// glibc's rand() has a 31-bit range and another sequence, so the game code
// calls these instead for every visual or audible random choice.
//
// As in the multithreaded Windows runtime, each thread has its own state,
// starting at seed 1, so the sequence a thread sees depends only on its own
// calls in order (SRand resets it, every Rand advances it once).
#include <cstddef>
#include <cstdint>

namespace vq {

constexpr int kRandMax = 0x7FFF;

// Restarts the calling thread's sequence.
void SRand(std::uint32_t seed);
// The next value of the calling thread's sequence, 0 to kRandMax.
int Rand();

// Test surface: while a script is set on the calling thread, Rand returns
// its values in turn, starting again at the first after the last, and the
// generator's own state does not move. A null script (or count 0) ends it.
// The values are not copied: they must outlive the script.
void SetRandScript(const int* values, std::size_t count);
// How many values Rand has given on this thread since the script was set.
std::size_t RandScriptDraws();

}  // namespace vq
