/*
 * Writes 0xAARRGGBB pixels as a PNG file and decides which frames get a screenshot, and under
 * which name. WriteArgbPng reorders each pixel into R, G, B, A bytes, has stb_image_write encode
 * them into memory through Append, and hands the encoded bytes to a replacing file write.
 * ScreenshotPlan parses its frame list once, and PathFor is asked about each frame.
 */
#include "platform/gl/gl_screenshot.h"

#include <cstdlib>
#include <vector>

#include "platform/core/files.h"

#include <stb/stb_image_write.h>

namespace gl {
namespace {

// Output callback for stbi_write_png_to_func: it appends each chunk it is given to the vector
// passed as context.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WriteArgbPng(const std::string& path, int width, int height, const std::uint32_t* pixels) {
  if (width <= 0 || height <= 0 || !pixels) return false;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  // 0xFF112233 becomes the bytes 11 22 33 FF.
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    std::uint32_t p = pixels[i];
    rgba[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
  }
  std::vector<std::uint8_t> png;
  // The stride is width * 4 because the rgba rows are packed, and a zero return from the encoder
  // means failure.
  if (stbi_write_png_to_func(&Append, &png, width, height, 4, rgba.data(), width * 4) == 0) return false;
  // Written beside the name and renamed: a program waiting for the picture
  // never finds a part of it.
  return platform::WriteFileReplacing(path, png.data(), png.size());
}

}  // namespace gl

namespace gl {

ScreenshotPlan::ScreenshotPlan(const std::string& path, const char* frames) : path_(path) {
  const char* p = frames ? frames : "";
  while (*p) {
    char* end = nullptr;
    // Parsing stops at the first item that is not a number or is not followed by a comma:
    // "10,20x,30" keeps 10 and 20.
    const unsigned long long n = std::strtoull(p, &end, 10);
    if (end == p) break;  // not a number: the rest is ignored
    // Zero is dropped because frames count from 1.
    if (n > 0) frames_.push_back(n);
    p = *end == ',' ? end + 1 : end;
    if (*end != ',') break;
  }
  // A list with nothing usable means frame 1.
  if (frames_.empty()) frames_.push_back(1);
}

std::string ScreenshotPlan::PathFor(std::uint64_t frame) const {
  if (path_.empty()) return "";
  bool wanted = false;
  for (std::uint64_t f : frames_) wanted = wanted || f == frame;
  if (!wanted) return "";
  // A single frame keeps the name as given, even when that frame is not 1.
  if (frames_.size() == 1) return path_;
  const std::size_t slash = path_.find_last_of('/');
  const std::size_t dot = path_.find_last_of('.');
  // The extension starts at the last dot after the last slash. "out.d/shot" has none, so frame 7
  // goes to "out.d/shot_7".
  const std::size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path_.size();
  return path_.substr(0, cut) + "_" + std::to_string(frame) + path_.substr(cut);
}

}  // namespace gl
