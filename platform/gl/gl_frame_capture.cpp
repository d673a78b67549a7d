/*
 * Gives each GL program, texture and buffer name a dense index on first sight, appending an empty
 * record for the caller to fill, and appends each command to its kind's list while `commands`
 * keeps the overall order.
 */
#include "platform/gl/gl_frame_capture.h"

#include <utility>

namespace gl {
namespace {

// emplace leaves an existing entry alone, so a repeated name keeps its first index with *made
// false; a new name gets `next`, the current record count.
int IndexOf(std::unordered_map<GLuint, int>& table, GLuint name, int next, bool* made) {
  auto [at, inserted] = table.emplace(name, next);
  *made = inserted;
  return at->second;
}

}  // namespace

int FrameCapture::ProgramIndex(GLuint program, bool* made) {
  int index = IndexOf(programIndex_, program, static_cast<int>(programs.size()), made);
  if (*made) programs.emplace_back();
  return index;
}

int FrameCapture::TextureIndex(GLuint texture, bool* made) {
  int index = IndexOf(textureIndex_, texture, static_cast<int>(textures.size()), made);
  if (*made) textures.emplace_back();
  return index;
}

int FrameCapture::BufferIndex(GLuint buffer, bool* made) {
  int index = IndexOf(bufferIndex_, buffer, static_cast<int>(buffers.size()), made);
  if (*made) buffers.emplace_back();
  return index;
}

void FrameCapture::Add(CapturedDraw draw) {
  // The size is read before the push, so the index names the record appended next: the third draw
  // gets 2.
  commands.push_back(Command{Kind::Draw, static_cast<int>(draws.size())});
  draws.push_back(std::move(draw));
}

void FrameCapture::Add(CapturedClear clear) {
  commands.push_back(Command{Kind::Clear, static_cast<int>(clears.size())});
  clears.push_back(clear);
}

void FrameCapture::Add(CapturedUpload upload) {
  commands.push_back(Command{Kind::Upload, static_cast<int>(uploads.size())});
  uploads.push_back(std::move(upload));
}

void FrameCapture::Add(CapturedPresent present) {
  commands.push_back(Command{Kind::Present, static_cast<int>(presents.size())});
  presents.push_back(present);
}

}  // namespace gl
