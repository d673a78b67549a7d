#pragma once
// The fixed-function pixel stage written as a GLSL fragment program: two texture
// stages, the texture factor and the alpha test, generated from the state key.
#include <cstddef>
#include <string>

#include "platform/gl/gl_types.h"

namespace gl {

std::string PixelStageSource(const PixelStageKey& key);

struct PixelStageKeyHash {
  std::size_t operator()(const PixelStageKey& key) const;
};

}  // namespace gl
