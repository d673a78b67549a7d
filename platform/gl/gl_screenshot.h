#pragma once
// PNG pictures of the back buffer.
#include <cstdint>
#include <string>

namespace gl {

// Writes width x height pixels of 0xAARRGGBB, rows from the top; false when the file
// cannot be written. The file appears under its name only whole (written beside it,
// then renamed), so a program may stop waiting as soon as the name exists.
bool WriteArgbPng(const std::string& path, int width, int height, const std::uint32_t* pixels);

}  // namespace gl
