#pragma once
// FNV-1a over the bytes of a sequence of values: the battle digests of both
// editions fold their gameplay state through it, so two runs that differ in
// any value give different digests.
#include <cstdint>
#include <cstring>

namespace vq {

class StateDigest {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
      hash_ ^= b;
      hash_ *= 0x100000001B3ull;
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace vq
