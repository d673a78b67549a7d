#pragma once
// Textures, buffers and vertex layouts of the GL core. Each keeps a system-memory copy
// that callers write through Lock and that is sent to GL when the write ends, so a
// resource survives anything that happens to the GL context.
#include <cstdint>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_frame_capture.h"
#include "platform/gl/gl_types.h"

namespace gl {

class Device;

class Texture {
 public:
  // levels 0 asks for the whole chain down to 1 x 1.
  Texture(Device& device, int width, int height, int levels, SurfaceFormat format);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  bool valid() const { return id_ != 0; }
  int width(int level = 0) const;
  int height(int level = 0) const;
  int levels() const { return static_cast<int>(levels_.size()); }
  SurfaceFormat format() const { return format_; }
  int pitch(int level) const { return width(level) * BytesPerPixel(format_); }
  std::uint8_t* data(int level) { return levels_[level].data(); }
  const std::uint8_t* data(int level) const { return levels_[level].data(); }
  // Sends the rows of `dirty` (the whole level when null) from the copy to GL.
  void Upload(int level, const Rect* dirty);
  GLuint id() const { return id_; }
  // Size, GL formats and every level's texels, for a frame capture.
  void Describe(CapturedTexture* out) const;

 private:
  Device& device_;
  GLuint id_ = 0;
  int width_, height_;
  SurfaceFormat format_;
  std::vector<std::vector<std::uint8_t>> levels_;
};

class Buffer {
 public:
  enum class Kind { Vertex, Index16, Index32 };
  Buffer(Device& device, std::uint32_t size, Kind kind);
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  bool valid() const { return id_ != 0; }
  std::uint32_t size() const { return static_cast<std::uint32_t>(copy_.size()); }
  Kind kind() const { return kind_; }
  std::uint8_t* data() { return copy_.data(); }
  const std::uint8_t* data() const { return copy_.data(); }
  // Sends bytes [offset, offset + length) of the copy to GL.
  void Upload(std::uint32_t offset, std::uint32_t length);
  GLuint id() const { return id_; }

 private:
  Device& device_;
  GLuint id_ = 0;
  Kind kind_;
  std::vector<std::uint8_t> copy_;
};

struct VertexElement {
  std::uint8_t stream = 0;
  std::uint16_t offset = 0;
  AttribType type = AttribType::Float3;
  AttribUsage usage = AttribUsage::Position;
  std::uint8_t usageIndex = 0;
};

class VertexLayout {
 public:
  explicit VertexLayout(std::vector<VertexElement> elements);
  const std::vector<VertexElement>& elements() const { return elements_; }
  std::uint32_t serial() const { return serial_; }

 private:
  std::vector<VertexElement> elements_;
  std::uint32_t serial_;
};

}  // namespace gl
