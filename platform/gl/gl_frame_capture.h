#pragma once
// A record of the GL work a device sends while a capture is set on it: every
// clear, upload, draw and present of a frame, with the GL state, programs,
// uniforms and vertex, index and texture data each needs. A frame captured
// this way can be drawn again on a context of its own by plain GL calls, as
// a measure of what the device itself costs over the GL it sends.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_api.h"

namespace gl {

struct CapturedProgram {
  std::string vertexSource, pixelSource;
  std::vector<std::string> attributes;  // bound to locations 0, 1, ...
};

struct CapturedTexture {
  int width = 0, height = 0;
  GLint internalFormat = 0;
  GLenum format = 0, type = 0;
  std::vector<std::vector<std::uint8_t>> levels;  // as the device holds them at the capture's start
};

struct CapturedBuffer {
  std::vector<std::uint8_t> bytes;  // as the device holds them when first seen
};

struct CapturedSampler {
  GLint magFilter = GL_NEAREST, minFilter = GL_NEAREST, wrapS = GL_REPEAT, wrapT = GL_REPEAT;
  bool operator==(const CapturedSampler&) const = default;
};

struct CapturedAttribute {
  int buffer = -1;
  GLint size = 4;
  GLenum type = GL_FLOAT;
  GLboolean normalized = GL_FALSE;
  GLsizei stride = 0;
  std::uint32_t offset = 0;
  bool operator==(const CapturedAttribute&) const = default;
};

struct CapturedRaster {
  bool blend = false;
  GLenum blendSrc = GL_ONE, blendDest = GL_ZERO, blendEquation = GL_FUNC_ADD;
  bool depthTest = false;
  GLenum depthFunc = GL_LESS;
  bool depthWrite = true;
  bool cull = false;
  GLenum cullFace = GL_BACK;
  std::uint8_t colorMask = 0xF;
  bool scissor = false;
  int scissorRect[4] = {};
  int viewport[4] = {};
  float depthRange[2] = {0.0f, 1.0f};
  bool operator==(const CapturedRaster&) const = default;
};

static constexpr int kCapturedUnits = 2;

struct CapturedDraw {
  int program = -1;
  CapturedRaster raster;
  std::vector<float> constants;  // the program's registers, four floats each, in its order
  float alphaRef = 0.0f;
  float factor[4] = {};
  float pixelAdjust[4] = {};
  int textures[kCapturedUnits] = {-1, -1};  // -1: the device's white texture
  CapturedSampler samplers[kCapturedUnits];
  std::vector<CapturedAttribute> attributes;  // location i reads attributes[i]
  GLenum mode = GL_TRIANGLES;
  GLsizei count = 0;
  GLint first = 0;  // first vertex, or base vertex when indexed
  int indexBuffer = -1;  // -1 draws arrays
  GLenum indexType = GL_UNSIGNED_SHORT;
  std::uint32_t indexOffset = 0;
};

struct CapturedClear {
  GLbitfield bits = 0;
  float color[4] = {};
  float depth = 1.0f;
  int rect[4] = {};  // scissored, GL's rows
};

struct CapturedUpload {
  int target = -1;  // a buffer, or a texture when `level` is set
  int level = -1;
  std::uint32_t offset = 0;  // bytes into the buffer, or the first row
  std::uint32_t rows = 0;
  std::vector<std::uint8_t> bytes;
};

struct CapturedPresent {
  int target[4] = {};  // x, y, width, height in the window
  bool clearBars = false;
  bool linear = false;
};

class FrameCapture {
 public:
  enum class Kind : std::uint8_t { Clear, Upload, Draw, Present };
  struct Command {
    Kind kind;
    int index;
  };

  // The back buffer the frame was drawn to.
  int width = 0, height = 0;
  GLint colorFormat = GL_RGB8;
  GLenum depthFormat = 0;

  std::vector<CapturedProgram> programs;
  std::vector<CapturedTexture> textures;
  std::vector<CapturedBuffer> buffers;
  std::vector<CapturedDraw> draws;
  std::vector<CapturedClear> clears;
  std::vector<CapturedUpload> uploads;
  std::vector<CapturedPresent> presents;
  std::vector<Command> commands;

  // The capture's index of a GL object, made on first sight (false then, so
  // that the caller fills it).
  int ProgramIndex(GLuint program, bool* made);
  int TextureIndex(GLuint texture, bool* made);
  int BufferIndex(GLuint buffer, bool* made);

  void Add(CapturedDraw draw);
  void Add(CapturedClear clear);
  void Add(CapturedUpload upload);
  void Add(CapturedPresent present);

 private:
  std::unordered_map<GLuint, int> programIndex_, textureIndex_, bufferIndex_;
};

}  // namespace gl
