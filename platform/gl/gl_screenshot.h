#pragma once
// PNG pictures of the back buffer.
#include <cstdint>
#include <string>
#include <vector>

namespace gl {

// Writes width x height pixels of 0xAARRGGBB, rows from the top; false when the file
// cannot be written. The file appears under its name only whole (written beside it,
// then renamed), so a program may stop waiting as soon as the name exists.
bool WriteArgbPng(const std::string& path, int width, int height, const std::uint32_t* pixels);

// The screenshots asked for by VQ_SCREENSHOT (a file) and VQ_SCREENSHOT_FRAME
// (frame numbers from 1, separated by commas; 1 when empty). One frame is
// written under the file's own name; with several, frame n goes to the name
// with "_n" before its extension ("shot.png" -> "shot_120.png").
class ScreenshotPlan {
 public:
  ScreenshotPlan() = default;
  ScreenshotPlan(const std::string& path, const char* frames);
  // The file for a frame, or "" when that frame is not asked for.
  std::string PathFor(std::uint64_t frame) const;

 private:
  std::string path_;
  std::vector<std::uint64_t> frames_;
};

}  // namespace gl
