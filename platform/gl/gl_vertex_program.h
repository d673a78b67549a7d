#pragma once
// A vertex program made from Direct3D shader bytecode: MojoShader translates it into
// GLSL, and a small wrapper around the translated main adapts the outputs to GL
// (depth range, pixel centres, saturated colours).
#include <cstdint>
#include <string>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_types.h"

namespace gl {

class Device;

struct ProgramAttribute {
  AttribUsage usage;
  std::uint8_t usageIndex;
  char name[24];  // the GLSL attribute name
};

class VertexProgram {
 public:
  ~VertexProgram();
  VertexProgram(const VertexProgram&) = delete;
  VertexProgram& operator=(const VertexProgram&) = delete;

  // Null with a message in `error` when the bytecode cannot be translated or compiled.
  static VertexProgram* Create(Device& device, const std::uint32_t* tokens, std::string* error);

  GLuint shader() const { return shader_; }
  std::uint32_t serial() const { return serial_; }
  int attributeCount() const { return attributeCount_; }
  const ProgramAttribute& attribute(int index) const { return attributes_[index]; }
  // Float registers the program reads, in the order of its uniform array.
  int registerCount() const { return registerCount_; }
  const std::uint16_t* registers() const { return registers_; }
  const std::string& glsl() const { return glsl_; }

 private:
  explicit VertexProgram(Device& device) : device_(device) {}

  Device& device_;
  GLuint shader_ = 0;
  std::uint32_t serial_ = 0;
  int attributeCount_ = 0;
  ProgramAttribute attributes_[kMaxAttributes] = {};
  int registerCount_ = 0;
  std::uint16_t registers_[kMaxConstants] = {};
  std::string glsl_;
};

// Compiles one shader object; 0 and the GL log in `error` on failure.
GLuint CompileShader(GLenum stage, const std::string& source, std::string* error);

}  // namespace gl
