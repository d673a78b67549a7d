#pragma once

namespace vq3 {

// The edition shown in the window title ("Virelquand   ver.3.01a  ").
constexpr const char* kGameVersion = "3.01a";

}  // namespace vq3
