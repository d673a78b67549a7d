#pragma once

namespace vq4 {

// The version text shown in the window title and on the title menu.
constexpr const char* kGameVersion = "t4.00-03a";

}  // namespace vq4
