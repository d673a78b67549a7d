#pragma once
// The GL state last sent, so that a state already in place is never sent again.
// Every call that does reach GL is counted, which lets tests prove that repeated
// draws with unchanged state cost no GL state calls.
#include <cstdint>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_types.h"

namespace gl {

class StateCache {
 public:
  enum Cap { kBlend, kDepthTest, kCullFace, kScissorTest, kCapCount };

  // Sends the whole known state once, after a context is made current for the first time.
  void Initialise();

  void Enable(Cap cap, bool on);
  void BlendFunc(GLenum src, GLenum dest);
  void BlendEquation(GLenum mode);
  void DepthFunc(GLenum func);
  void DepthMask(bool write);
  void CullFace(GLenum face);
  void ColorMask(std::uint8_t rgbaBits);  // bit 0 red, 1 green, 2 blue, 3 alpha
  void Viewport(int x, int y, int width, int height);
  void DepthRange(float nearZ, float farZ);
  void Scissor(int x, int y, int width, int height);
  void ClearColor(float r, float g, float b, float a);
  void ClearDepth(float depth);
  void UseProgram(GLuint program);
  void BindTexture(int unit, GLuint texture);
  void BindSampler(int unit, GLuint sampler);
  void BindArrayBuffer(GLuint buffer);
  void BindElementBuffer(GLuint buffer);
  void BindFramebuffer(GLuint framebuffer);
  // Enables exactly the attribute arrays whose bits are set.
  void EnabledAttributes(std::uint32_t mask);

  // GL forgets the bindings of objects it deletes; so does the cache.
  void ForgetTexture(GLuint texture);
  void ForgetBuffer(GLuint buffer);
  void ForgetProgram(GLuint program);
  // Counts GL state calls made outside the cache (attribute pointers, uniforms).
  void CountSent(int calls) { sent_ += calls; }

  GLuint arrayBuffer() const { return arrayBuffer_; }
  GLuint program() const { return program_; }
  // GL calls sent through the cache since the context was made.
  std::uint64_t sentCalls() const { return sent_; }

 private:
  void ActiveTexture(int unit);

  bool caps_[kCapCount] = {};
  GLenum blendSrc_ = GL_ONE, blendDest_ = GL_ZERO, blendEquation_ = GL_FUNC_ADD;
  GLenum depthFunc_ = GL_LESS, cullFace_ = GL_BACK;
  bool depthMask_ = true;
  std::uint8_t colorMask_ = 0xF;
  int viewport_[4] = {-1, -1, -1, -1};
  float depthRange_[2] = {0.0f, 1.0f};
  int scissor_[4] = {-1, -1, -1, -1};
  float clearColor_[4] = {0, 0, 0, 0};
  float clearDepth_ = 1.0f;
  GLuint program_ = 0;
  int activeUnit_ = 0;
  GLuint textures_[kSamplerCount] = {};
  GLuint samplers_[kSamplerCount] = {};
  GLuint arrayBuffer_ = 0, elementBuffer_ = 0, framebuffer_ = 0;
  std::uint32_t attributes_ = 0;
  std::uint64_t sent_ = 0;
};

}  // namespace gl
