#pragma once
// The random table: the fixed values of "dat/random.dat" handed out one after
// the other, cyclically. Both machines of a network battle load the same table
// and align their positions, so that their sequences match.
#include <cstdint>
#include <vector>

#include "platform/core/win32_types.h"

class CManageRandom {
 public:
  static constexpr char kFileName[] = "dat/random.dat";
  CManageRandom() = default;
  CManageRandom(const CManageRandom&) = delete;
  CManageRandom& operator=(const CManageRandom&) = delete;

  // Reads "dat/random.dat" through the process-wide archive reader; S_OK or E_FAIL.
  HRESULT Load();
  // Advances the position (wrapping at the count) and returns the value there,
  // so the first value after Load is values[1].
  WORD Next();
  // position := n mod count; S_OK.
  HRESULT Seed(DWORD n);

  // Read and set directly by their owners (the network code aligns position).
  DWORD count = 0;
  std::vector<WORD> values;
  DWORD position = 0;  // the index of the value handed out last

  // Where a controller may decide the position (the earlier edition's network
  // play); unset, the table moves as described above. advanceHook(position,
  // count) gives the position Next moves to, seedHook(position, seeded) the
  // one Seed stores (seeded = n mod count).
  std::uint32_t (*advanceHook)(std::uint32_t position, std::uint32_t count) = nullptr;
  std::uint32_t (*seedHook)(std::uint32_t position, std::uint32_t seeded) = nullptr;
};

// The process-wide table: null until the entry routine creates it.
extern CManageRandom* g_pManageRandom;
