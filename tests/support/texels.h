#pragma once
// Reading back the texels of a texture of either Direct3D version.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/d3d/d3d_types.h"

namespace vq::test {

// The record a member function fills through its second argument.
template <class Function>
struct FilledRecord;
template <class Class, class Result, class First, class Second>
struct FilledRecord<Result (Class::*)(First, Second)> {
  using type = std::remove_pointer_t<Second>;
};

// The texels of level 0 of a texture, row by row (2 or 4 bytes each).
template <class Texture>
std::vector<DWORD> ReadTexels(Texture* texture, int bytesPerTexel) {
  std::vector<DWORD> out;
  typename FilledRecord<decltype(&Texture::GetLevelDesc)>::type desc{};
  D3DLOCKED_RECT locked{};
  if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) || FAILED(texture->LockRect(0, &locked, nullptr, 0)))
    return out;
  for (UINT y = 0; y < desc.Height; ++y) {
    const BYTE* row = static_cast<const BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch;
    for (UINT x = 0; x < desc.Width; ++x) {
      DWORD v = 0;
      for (int b = 0; b < bytesPerTexel; ++b) v |= static_cast<DWORD>(row[x * bytesPerTexel + b]) << (8 * b);
      out.push_back(v);
    }
  }
  texture->UnlockRect(0);
  return out;
}

}  // namespace vq::test
