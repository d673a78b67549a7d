/*
 * Keeps a shadow of the GL state and sends a setter's call to GL only when its value differs from
 * the shadow, counting each call sent. Initialise must run once on a fresh context so that the
 * shadow's defaults are really in place; the setters trust the shadow from then on. Texture binds
 * switch the active unit through ActiveTexture. The Forget methods clear shadowed bindings of
 * deleted objects, so that a name GL hands out again is bound for real.
 */
#include "platform/gl/gl_state_cache.h"

namespace gl {
namespace {
// Indexed by Cap, so this order must match the enum.
constexpr GLenum kCapNames[StateCache::kCapCount] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
}

void StateCache::Initialise() {
  // The shadow's caps start false and are disabled to match. None of the calls in Initialise is
  // counted in sent_.
  for (int cap = 0; cap < kCapCount; ++cap) glDisable(kCapNames[cap]);
  // The member defaults are sent rather than literals, so the shadow and GL agree.
  glBlendFunc(blendSrc_, blendDest_);
  glBlendEquation(blendEquation_);
  glDepthFunc(depthFunc_);
  glDepthMask(GL_TRUE);
  glCullFace(cullFace_);
  // Direct3D calls a triangle front-facing when it turns clockwise on screen.
  glFrontFace(GL_CW);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthRange(0.0, 1.0);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  // Alignment 1 keeps rows of any byte width packed, such as a 3-pixel Rgb565 row of 6 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

void StateCache::Enable(Cap cap, bool on) {
  if (caps_[cap] == on) return;
  caps_[cap] = on;
  on ? glEnable(kCapNames[cap]) : glDisable(kCapNames[cap]);
  ++sent_;
}

void StateCache::BlendFunc(GLenum src, GLenum dest) {
  if (blendSrc_ == src && blendDest_ == dest) return;
  blendSrc_ = src;
  blendDest_ = dest;
  glBlendFunc(src, dest);
  ++sent_;
}

void StateCache::BlendEquation(GLenum mode) {
  if (blendEquation_ == mode) return;
  blendEquation_ = mode;
  glBlendEquation(mode);
  ++sent_;
}

void StateCache::DepthFunc(GLenum func) {
  if (depthFunc_ == func) return;
  depthFunc_ = func;
  glDepthFunc(func);
  ++sent_;
}

void StateCache::DepthMask(bool write) {
  if (depthMask_ == write) return;
  depthMask_ = write;
  glDepthMask(write ? GL_TRUE : GL_FALSE);
  ++sent_;
}

void StateCache::CullFace(GLenum face) {
  if (cullFace_ == face) return;
  cullFace_ = face;
  glCullFace(face);
  ++sent_;
}

void StateCache::ColorMask(std::uint8_t bits) {
  if (colorMask_ == bits) return;
  colorMask_ = bits;
  // 0b0111 writes red, green and blue but leaves alpha untouched.
  glColorMask((bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0);
  ++sent_;
}

void StateCache::Viewport(int x, int y, int width, int height) {
  // The shadow starts at -1, so a first call with ordinary values reaches GL.
  if (viewport_[0] == x && viewport_[1] == y && viewport_[2] == width && viewport_[3] == height) return;
  viewport_[0] = x;
  viewport_[1] = y;
  viewport_[2] = width;
  viewport_[3] = height;
  glViewport(x, y, width, height);
  ++sent_;
}

void StateCache::DepthRange(float nearZ, float farZ) {
  // Floats are compared exactly; only identical values are skipped.
  if (depthRange_[0] == nearZ && depthRange_[1] == farZ) return;
  depthRange_[0] = nearZ;
  depthRange_[1] = farZ;
  glDepthRange(nearZ, farZ);
  ++sent_;
}

void StateCache::Scissor(int x, int y, int width, int height) {
  if (scissor_[0] == x && scissor_[1] == y && scissor_[2] == width && scissor_[3] == height) return;
  scissor_[0] = x;
  scissor_[1] = y;
  scissor_[2] = width;
  scissor_[3] = height;
  glScissor(x, y, width, height);
  ++sent_;
}

void StateCache::ClearColor(float r, float g, float b, float a) {
  if (clearColor_[0] == r && clearColor_[1] == g && clearColor_[2] == b && clearColor_[3] == a) return;
  clearColor_[0] = r;
  clearColor_[1] = g;
  clearColor_[2] = b;
  clearColor_[3] = a;
  glClearColor(r, g, b, a);
  ++sent_;
}

void StateCache::ClearDepth(float depth) {
  if (clearDepth_ == depth) return;
  clearDepth_ = depth;
  glClearDepth(depth);
  ++sent_;
}

void StateCache::UseProgram(GLuint program) {
  if (program_ == program) return;
  program_ = program;
  glUseProgram(program);
  ++sent_;
}

void StateCache::ActiveTexture(int unit) {
  if (activeUnit_ == unit) return;
  activeUnit_ = unit;
  glActiveTexture(GL_TEXTURE0 + unit);
  ++sent_;
}

void StateCache::BindTexture(int unit, GLuint texture) {
  // The active unit changes only when a binding changes, and it is left on that unit afterwards.
  if (textures_[unit] == texture) return;
  ActiveTexture(unit);
  textures_[unit] = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
  ++sent_;
}

void StateCache::BindSampler(int unit, GLuint sampler) {
  // glBindSampler takes the unit index itself, so the active unit is not switched.
  if (samplers_[unit] == sampler) return;
  samplers_[unit] = sampler;
  glBindSampler(unit, sampler);
  ++sent_;
}

void StateCache::BindArrayBuffer(GLuint buffer) {
  if (arrayBuffer_ == buffer) return;
  arrayBuffer_ = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  ++sent_;
}

void StateCache::BindElementBuffer(GLuint buffer) {
  if (elementBuffer_ == buffer) return;
  elementBuffer_ = buffer;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  ++sent_;
}

void StateCache::BindFramebuffer(GLuint framebuffer) {
  if (framebuffer_ == framebuffer) return;
  framebuffer_ = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  ++sent_;
}

void StateCache::EnabledAttributes(std::uint32_t mask) {
  // Only the bits that differ are sent: going from 0b0101 to 0b0110 disables array 0 and enables
  // array 1, and each call is counted.
  std::uint32_t changed = attributes_ ^ mask;
  while (changed) {
    int index = __builtin_ctz(changed);
    // Clears the lowest set bit that __builtin_ctz just found, which ends the loop once every
    // change is sent.
    changed &= changed - 1;
    (mask >> index) & 1u ? glEnableVertexAttribArray(index) : glDisableVertexAttribArray(index);
    ++sent_;
  }
  attributes_ = mask;
}

void StateCache::ForgetTexture(GLuint texture) {
  // Every unit holding the texture is cleared, not just the first one found.
  for (GLuint& bound : textures_)
    if (bound == texture) bound = 0;
}

void StateCache::ForgetBuffer(GLuint buffer) {
  if (arrayBuffer_ == buffer) arrayBuffer_ = 0;
  if (elementBuffer_ == buffer) elementBuffer_ = 0;
}

void StateCache::ForgetProgram(GLuint program) {
  // Unlike the other Forget methods, this one also sends a call, glUseProgram(0), and does not
  // count it.
  if (program_ == program) {
    glUseProgram(0);
    program_ = 0;
  }
}

}  // namespace gl
