/*
 * Creates and updates the GL objects behind Texture and Buffer. Each one keeps its contents in
 * system memory and pushes chosen ranges of that copy to GL on Upload. Every GL call comes after
 * making the device's context current and binding through the device's state cache, which keeps
 * the cache's bindings true. Destruction has the device forget the object before the GL name is
 * deleted. VertexLayout only stores its elements and takes a serial number.
 */
#include "platform/gl/gl_resources.h"

#include <algorithm>
#include <atomic>

#include "platform/gl/gl_device.h"

namespace gl {
namespace {

struct UploadFormat {
  GLint internal;
  GLenum format;
  GLenum type;
};

// Gives the internal format, pixel format and type passed to glTexImage2D and glTexSubImage2D;
// Unknown gives zeros.
UploadFormat UploadFormatOf(SurfaceFormat format) {
  switch (format) {
    case SurfaceFormat::Bgra8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    // The RGB internal format makes GL read alpha as 1, whatever the fourth byte holds.
    case SurfaceFormat::Bgrx8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case SurfaceFormat::Rgb565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case SurfaceFormat::Argb1555: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case SurfaceFormat::Xrgb1555: return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case SurfaceFormat::Argb4444: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case SurfaceFormat::Xrgb4444: return {GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case SurfaceFormat::Unknown: break;
  }
  return {0, 0, 0};
}

// Atomic and starting at 1, so layouts made on any thread get increasing, non-zero serials.
std::atomic<std::uint32_t> nextLayoutSerial{1};

}  // namespace

Texture::Texture(Device& device, int width, int height, int levels, SurfaceFormat format)
    : device_(device), width_(width), height_(height), format_(format) {
  // A non-positive size or a format with no pixel size leaves id_ at 0 and no levels, so valid()
  // is false and Upload returns at once.
  if (width <= 0 || height <= 0 || BytesPerPixel(format) == 0) return;
  int full = 1;
  // Counts the whole chain. For 256 x 64 the sizes are 256x64, 128x32, 64x16, 32x8, 16x4, 8x2,
  // 4x1, 2x1 and 1x1, which is nine levels.
  for (int w = width, h = height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2)) ++full;
  // A request longer than the chain is cut to the chain's length.
  int count = levels <= 0 ? full : std::min(levels, full);
  levels_.resize(count);
  for (int level = 0; level < count; ++level)
    levels_[level].assign(static_cast<size_t>(this->width(level)) * this->height(level) * BytesPerPixel(format), 0);
  device_.MakeCurrent();
  glGenTextures(1, &id_);
  device_.NoteMade();
  device_.cache().BindTexture(0, id_);
  // Capping the top level at count - 1 keeps a shortened chain complete for mipmapped sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
  UploadFormat upload = UploadFormatOf(format);
  for (int level = 0; level < count; ++level)
    glTexImage2D(GL_TEXTURE_2D, level, upload.internal, this->width(level), this->height(level), 0, upload.format,
                 upload.type, levels_[level].data());
}

Texture::~Texture() {
  if (!id_) return;
  device_.MakeCurrent();
  // The cache drops its binding first, as GL does when the name is deleted.
  device_.ForgetTexture(id_);
  glDeleteTextures(1, &id_);
}

// Each level halves and never drops below 1: a width of 5 gives 5, 2, 1.
int Texture::width(int level) const { return std::max(1, width_ >> level); }
int Texture::height(int level) const { return std::max(1, height_ >> level); }

void Texture::Upload(int level, const Rect* dirty) {
  if (!id_ || level < 0 || level >= levels()) return;
  int top = 0, rows = height(level);
  if (dirty) {
    // The rows are clipped to the level. With y -4 and height 10 on 8 rows, rows 0 to 5 are sent,
    // and a rect wholly outside sends nothing. Columns are ignored, so whole rows always go.
    top = std::clamp(dirty->y, 0, rows);
    rows = std::clamp(dirty->y + dirty->height, top, rows) - top;
  }
  if (rows == 0) return;
  device_.MakeCurrent();
  device_.cache().BindTexture(0, id_);
  UploadFormat upload = UploadFormatOf(format_);
  // The source starts at the first dirty row; the unpack alignment of 1 matches rows packed at
  // pitch.
  glTexSubImage2D(GL_TEXTURE_2D, level, 0, top, width(level), rows, upload.format, upload.type,
                  levels_[level].data() + static_cast<size_t>(top) * pitch(level));
  device_.NoteTextureUpload(*this, level, top, rows);
}

void Texture::Describe(CapturedTexture* out) const {
  UploadFormat upload = UploadFormatOf(format_);
  out->width = width_;
  out->height = height_;
  out->internalFormat = upload.internal;
  out->format = upload.format;
  out->type = upload.type;
  out->levels = levels_;
}

// A size of zero leaves the buffer without a GL object, so valid() is false.
Buffer::Buffer(Device& device, std::uint32_t size, Kind kind) : device_(device), kind_(kind), copy_(size, 0) {
  if (size == 0) return;
  device_.MakeCurrent();
  glGenBuffers(1, &id_);
  device_.NoteMade();
  // Element buffers are bound on the array target here so that the draw-time element
  // binding stays whatever the cache believes it is.
  device_.cache().BindArrayBuffer(id_);
  glBufferData(GL_ARRAY_BUFFER, size, copy_.data(), GL_DYNAMIC_DRAW);
}

Buffer::~Buffer() {
  if (!id_) return;
  device_.MakeCurrent();
  device_.ForgetBuffer(id_);
  glDeleteBuffers(1, &id_);
}

void Buffer::Upload(std::uint32_t offset, std::uint32_t length) {
  if (!id_ || offset >= size()) return;
  // The length is cut to the end of the copy: offset 90 with length 20 on 100 bytes sends 10
  // bytes.
  length = std::min(length, size() - offset);
  if (length == 0) return;
  device_.MakeCurrent();
  device_.cache().BindArrayBuffer(id_);
  glBufferSubData(GL_ARRAY_BUFFER, offset, length, copy_.data() + offset);
  device_.NoteBufferUpload(*this, offset, length);
}

VertexLayout::VertexLayout(std::vector<VertexElement> elements)
    : elements_(std::move(elements)), serial_(nextLayoutSerial++) {}

}  // namespace gl
