#pragma once
// Little-endian words in byte buffers: every file and message format of the
// game stores its integers this way, whatever the host's byte order.
#include <cstdint>

#include "platform/core/win32_types.h"

namespace platform {

inline WORD ReadLe16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

inline DWORD ReadLe32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

inline std::int32_t ReadLeI32(const BYTE* p) { return static_cast<std::int32_t>(ReadLe32(p)); }

inline void WriteLe16(BYTE* p, DWORD value) {
  p[0] = static_cast<BYTE>(value);
  p[1] = static_cast<BYTE>(value >> 8);
}

inline void WriteLe32(BYTE* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(value >> (8 * i));
}

inline void WriteLeI32(BYTE* p, std::int32_t value) { WriteLe32(p, static_cast<std::uint32_t>(value)); }

}  // namespace platform
