#pragma once
// Little-endian fields in byte vectors, for the writers and for tests that
// check the bytes a class wrote, and whole files in and out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace writers {

using ByteVector = std::vector<std::uint8_t>;

// The low `bytes` bytes of `value`, lowest first.
inline void PutLE(ByteVector& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void PutU16(ByteVector& out, std::uint32_t value) { PutLE(out, value, 2); }
inline void PutU32(ByteVector& out, std::uint32_t value) { PutLE(out, value, 4); }
inline void PutI32(ByteVector& out, std::int32_t value) { PutU32(out, static_cast<std::uint32_t>(value)); }
inline void PutFloat(ByteVector& out, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutU32(out, bits);
}
// The first four characters, as they are.
inline void PutMagic(ByteVector& out, const char* magic) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(magic[i]));
}
// A text as its 32-bit length and its bytes, without terminator.
inline void PutSizedText(ByteVector& out, const std::string& s) {
  PutU32(out, static_cast<std::uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
// Overwrites four bytes at `at` (a field filled in once its value is known).
inline void SetU32(ByteVector& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint16_t ReadU16(const ByteVector& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::int32_t ReadI32(const ByteVector& b, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
                                   static_cast<std::uint32_t>(b[at + 2]) << 16 |
                                   static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Writes bytes to a file, creating missing parent folders; false on failure.
bool WriteBytes(const std::string& path, const ByteVector& bytes);
// A whole file's bytes; empty when it cannot be read.
ByteVector ReadBytes(const std::string& path);

}  // namespace writers
