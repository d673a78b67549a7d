/*
 * Replays one captured frame with plain GL on a hidden window and a context of its own. Open
 * builds everything once: the linked programs, the textures, the buffers, a 1x1 white texture and
 * an offscreen framebuffer the size of the capture. Frame then walks the captured commands in
 * order, each kind indexing its own array. Draw and Raster compare each wanted state with what GL
 * holds now (raster_, the enable flags, program_, bound_, attributes_, arrayBuffer_,
 * elementBuffer_) and send only the differences. Pixels reads the offscreen image back. Frame and
 * Pixels both dereference capture_, so Open must have been called with a capture that outlives
 * them.
 */
#include "benchmarks/gl_frame_replay.h"

#include <algorithm>
#include <cstring>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_vertex_program.h"
#include "platform/gl/gl_window.h"

namespace bench {
namespace {

// Compares bit patterns, not values, so 0.0 and -0.0 count as different and the value is sent
// again.
bool SameFloats(const float* a, const float* b, std::size_t count) { return std::memcmp(a, b, count * sizeof(float)) == 0; }

}  // namespace

GlFrameReplay::~GlFrameReplay() {
  // GL deletes act on the current context, so it is made current before anything is freed; GL
  // ignores names that are 0, which covers objects never made.
  if (!context_) return;
  SDL_GL_MakeCurrent(window_, context_);
  for (const Program& program : programs_) glDeleteProgram(program.name);
  glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  glDeleteTextures(1, &white_);
  glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
  glDeleteVertexArrays(1, &vao_);
  glDeleteRenderbuffers(2, renderbuffers_);
  glDeleteFramebuffers(1, &framebuffer_);
  // The context is released before it and its window are destroyed.
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

bool GlFrameReplay::Open(const gl::FrameCapture& capture, std::string* error) {
  capture_ = &capture;
  if (capture.width <= 0 || capture.height <= 0) {
    *error = "nothing was captured";
    return false;
  }
  if (!platform::EnsureVideo()) {
    *error = "no video";
    return false;
  }
  // The window fits the first present's rectangle {x, y, w, h} with equal margins on both sides: a
  // target of {80, 0, 640, 600} gives an 800x600 window.
  int windowWidth = capture.width, windowHeight = capture.height;
  if (!capture.presents.empty()) {
    const gl::CapturedPresent& present = capture.presents.front();
    windowWidth = present.target[0] * 2 + present.target[2];
    windowHeight = present.target[1] * 2 + present.target[3];
  }
  window_ = SDL_CreateWindow("replay", 0, 0, windowWidth, windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    *error = SDL_GetError();
    return false;
  }
  // The captured pixel programs read the fixed varyings: a compatibility context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  // SDL applies the context attributes only to contexts created after they are set.
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    *error = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Swaps do not wait for a vertical blank, so timing a frame measures only its GL work.
  SDL_GL_SetSwapInterval(0);
  // Captured rows are tightly packed; an alignment of 1 lets uploads and read-backs handle any
  // width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  for (const gl::CapturedProgram& source : capture.programs) {
    GLuint vertex = gl::CompileShader(GL_VERTEX_SHADER, source.vertexSource, error);
    // The pixel shader is compiled only when the vertex shader compiled, so either failure leaves
    // pixel at 0 and returns false, with CompileShader's message in error.
    GLuint pixel = vertex ? gl::CompileShader(GL_FRAGMENT_SHADER, source.pixelSource, error) : 0;
    if (!pixel) return false;
    Program program;
    program.name = glCreateProgram();
    glAttachShader(program.name, vertex);
    glAttachShader(program.name, pixel);
    // Each captured attribute name is bound to its index before linking, so draw.attributes[i] in
    // Draw feeds location i.
    for (std::size_t i = 0; i < source.attributes.size(); ++i)
      glBindAttribLocation(program.name, static_cast<GLuint>(i), source.attributes[i].c_str());
    glLinkProgram(program.name);
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
    if (!linked) {
      *error = "a program did not link";
      return false;
    }
    // A location stays -1 when the program lacks that uniform, and Draw then never sends it.
    program.constantsAt = glGetUniformLocation(program.name, "vs_uniforms_vec4");
    program.alphaRefAt = glGetUniformLocation(program.name, "vq_alphaRef");
    program.factorAt = glGetUniformLocation(program.name, "vq_textureFactor");
    program.pixelAdjustAt = glGetUniformLocation(program.name, "vq_pixelAdjust");
    // glUniform writes to the program in use, so the program is made current before its two
    // samplers are tied to units 0 and 1.
    glUseProgram(program.name);
    glUniform1i(glGetUniformLocation(program.name, "vq_texture0"), 0);
    glUniform1i(glGetUniformLocation(program.name, "vq_texture1"), 1);
    programs_.push_back(program);
  }

  for (const gl::CapturedTexture& source : capture.textures) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // MAX_LEVEL stops at the last captured level, so the texture is complete with only those
    // levels. Each level halves the size, with a floor of 1: a 256x64 texture has 2x1 at level 7.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(source.levels.size()) - 1);
    for (std::size_t level = 0; level < source.levels.size(); ++level)
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), source.internalFormat,
                   std::max(1, source.width >> level), std::max(1, source.height >> level), 0, source.format,
                   source.type, source.levels[level].data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    textures_.push_back(texture);
  }
  // Holds, per texture, the sampling Draw last sent. It starts at default values, so a draw that
  // wants exactly the defaults sends nothing.
  textureSampling_.assign(textures_.size(), gl::CapturedSampler{});
  const std::uint32_t white = 0xFFFFFFFFu;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Units whose draw names no texture sample this opaque white pixel.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  glBindTexture(GL_TEXTURE_2D, 0);

  // A single vertex array stays bound for the replay's life, so the attribute pointers and element
  // buffer binding it stores persist across draws.
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  // Uploads with a negative level write buffers, and their target is a buffer index. Buffers
  // written during the frame get the dynamic usage hint and the rest the static one.
  std::vector<bool> written(capture.buffers.size(), false);
  for (const gl::CapturedUpload& upload : capture.uploads)
    if (upload.level < 0) written[upload.target] = true;
  for (std::size_t i = 0; i < capture.buffers.size(); ++i) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capture.buffers[i].bytes.size()),
                 capture.buffers[i].bytes.data(), written[i] ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    buffers_.push_back(buffer);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // This framebuffer stands in for the back buffer at the capture's size; presents blit it to the
  // window.
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(2, renderbuffers_);
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, capture.colorFormat, capture.width, capture.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
  if (capture.depthFormat) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, capture.depthFormat, capture.width, capture.height);
    // A combined depth-stencil format must be attached as both depth and stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              capture.depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT
                                                                         : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, renderbuffers_[1]);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "back buffer incomplete";
    return false;
  }
  // Front faces turn clockwise, as Direct3D's do.
  glFrontFace(GL_CW);
  // The cache starts from default raster state, and its viewport and scissor are set to the full
  // size in GL at the same moment, so both agree before the first draw.
  raster_ = gl::CapturedRaster{};
  raster_.viewport[2] = capture.width;
  raster_.viewport[3] = capture.height;
  raster_.scissorRect[2] = capture.width;
  raster_.scissorRect[3] = capture.height;
  glViewport(0, 0, capture.width, capture.height);
  glScissor(0, 0, capture.width, capture.height);
  return true;
}

// The flags start false, which matches GL's default of blend, depth test, culling and scissor all
// disabled.
void GlFrameReplay::Enable(GLenum cap, bool on, bool* current) {
  if (on == *current) return;
  *current = on;
  on ? glEnable(cap) : glDisable(cap);
}

// Each sub-state, such as blend function, depth function and mask, cull face and scissor
// rectangle, is compared only while its switch is on. A stale cached value is therefore sent when
// the switch comes back on and differs.
void GlFrameReplay::Raster(const gl::CapturedRaster& want) {
  gl::CapturedRaster& have = raster_;
  Enable(GL_BLEND, want.blend, &blendOn_);
  if (want.blend) {
    if (want.blendSrc != have.blendSrc || want.blendDest != have.blendDest) {
      glBlendFunc(want.blendSrc, want.blendDest);
      have.blendSrc = want.blendSrc;
      have.blendDest = want.blendDest;
    }
    if (want.blendEquation != have.blendEquation) glBlendEquation(have.blendEquation = want.blendEquation);
  }
  Enable(GL_DEPTH_TEST, want.depthTest, &depthOn_);
  if (want.depthTest) {
    if (want.depthFunc != have.depthFunc) glDepthFunc(have.depthFunc = want.depthFunc);
    // With the depth test off, GL writes no depth anyway, so the mask can wait until the test is
    // on.
    if (want.depthWrite != have.depthWrite) glDepthMask((have.depthWrite = want.depthWrite) ? GL_TRUE : GL_FALSE);
  }
  Enable(GL_CULL_FACE, want.cull, &cullOn_);
  if (want.cull && want.cullFace != have.cullFace) glCullFace(have.cullFace = want.cullFace);
  if (want.colorMask != have.colorMask) {
    have.colorMask = want.colorMask;
    // Bit 0 is red, 1 green, 2 blue and 3 alpha: 0x7 writes colour but not alpha.
    glColorMask(want.colorMask & 1, (want.colorMask >> 1) & 1, (want.colorMask >> 2) & 1, (want.colorMask >> 3) & 1);
  }
  Enable(GL_SCISSOR_TEST, want.scissor, &scissorOn_);
  if (want.scissor && std::memcmp(want.scissorRect, have.scissorRect, sizeof have.scissorRect) != 0) {
    std::memcpy(have.scissorRect, want.scissorRect, sizeof have.scissorRect);
    glScissor(want.scissorRect[0], want.scissorRect[1], want.scissorRect[2], want.scissorRect[3]);
  }
  if (std::memcmp(want.viewport, have.viewport, sizeof have.viewport) != 0) {
    std::memcpy(have.viewport, want.viewport, sizeof have.viewport);
    glViewport(want.viewport[0], want.viewport[1], want.viewport[2], want.viewport[3]);
  }
  if (!SameFloats(want.depthRange, have.depthRange, 2)) {
    std::memcpy(have.depthRange, want.depthRange, sizeof have.depthRange);
    glDepthRange(want.depthRange[0], want.depthRange[1]);
  }
}

void GlFrameReplay::Draw(const gl::CapturedDraw& draw) {
  Raster(draw.raster);
  Program& program = programs_[draw.program];
  if (program_ != draw.program) {
    program_ = draw.program;
    glUseProgram(program.name);
  }
  // Uniform values belong to the program object, so the cache lives in each Program and survives
  // switching programs. The constants go as vec4s: 32 floats make 8.
  if (program.constantsAt >= 0 && program.constants != draw.constants) {
    program.constants = draw.constants;
    glUniform4fv(program.constantsAt, static_cast<GLsizei>(draw.constants.size() / 4), draw.constants.data());
  }
  if (program.alphaRefAt >= 0 && program.alphaRef != draw.alphaRef)
    glUniform1f(program.alphaRefAt, program.alphaRef = draw.alphaRef);
  if (program.factorAt >= 0 && !SameFloats(program.factor, draw.factor, 4)) {
    std::memcpy(program.factor, draw.factor, sizeof program.factor);
    glUniform4fv(program.factorAt, 1, draw.factor);
  }
  if (program.pixelAdjustAt >= 0 && !SameFloats(program.pixelAdjust, draw.pixelAdjust, 4)) {
    std::memcpy(program.pixelAdjust, draw.pixelAdjust, sizeof program.pixelAdjust);
    glUniform4fv(program.pixelAdjustAt, 1, draw.pixelAdjust);
  }
  // Binding is per unit, but sampling parameters are texture state, so they are cached per texture
  // index and set on this unit's texture.
  for (int unit = 0; unit < gl::kCapturedUnits; ++unit) {
    const int index = draw.textures[unit];
    const GLuint texture = index >= 0 ? textures_[index] : white_;
    if (bound_[unit] != texture) {
      bound_[unit] = texture;
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (index < 0 || textureSampling_[index] == draw.samplers[unit]) continue;
    // The unit is activated again because the bind above may have been skipped while another unit
    // was active.
    glActiveTexture(GL_TEXTURE0 + unit);
    const gl::CapturedSampler& s = textureSampling_[index] = draw.samplers[unit];
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, s.wrapT);
  }
  if (attributes_ != draw.attributes) {
    // The loop covers the longer of the old and new lists, so locations the previous draw used and
    // this one does not, or whose buffer is negative, get disabled.
    for (std::size_t i = 0; i < std::max(attributes_.size(), draw.attributes.size()); ++i) {
      const GLuint location = static_cast<GLuint>(i);
      if (i >= draw.attributes.size() || draw.attributes[i].buffer < 0) {
        glDisableVertexAttribArray(location);
        continue;
      }
      const gl::CapturedAttribute& a = draw.attributes[i];
      if (arrayBuffer_ != buffers_[a.buffer]) glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer_ = buffers_[a.buffer]);
      glVertexAttribPointer(location, a.size, a.type, a.normalized, a.stride,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset)));
      glEnableVertexAttribArray(location);
    }
    attributes_ = draw.attributes;
  }
  // A negative index buffer means a non-indexed draw of count vertices from first.
  if (draw.indexBuffer < 0) {
    glDrawArrays(draw.mode, draw.first, draw.count);
    return;
  }
  // The element buffer binding lives in the vertex array; with only one array, caching its index
  // holds. The -2 start forces the first indexed draw to bind.
  if (elementBuffer_ != draw.indexBuffer) {
    elementBuffer_ = draw.indexBuffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[draw.indexBuffer]);
  }
  // first acts as the base vertex added to every index read.
  glDrawElementsBaseVertex(draw.mode, draw.count, draw.indexType,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(draw.indexOffset)), draw.first);
}

void GlFrameReplay::Frame() {
  SDL_GL_MakeCurrent(window_, context_);
  const gl::FrameCapture& capture = *capture_;
  for (const gl::FrameCapture::Command& command : capture.commands) {
    switch (command.kind) {
      case gl::FrameCapture::Kind::Clear: {
        const gl::CapturedClear& clear = capture.clears[command.index];
        // A clear writes all channels and depth whatever masks the draws left, limited to the
        // captured rectangle through the scissor. The cache is updated too, so the next draw's
        // Raster restores its own masks and rectangle.
        if (raster_.colorMask != 0xF) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (!raster_.depthWrite) glDepthMask(GL_TRUE);
        raster_.colorMask = 0xF;
        raster_.depthWrite = true;
        Enable(GL_SCISSOR_TEST, true, &scissorOn_);
        raster_.scissor = true;
        std::memcpy(raster_.scissorRect, clear.rect, sizeof clear.rect);
        glScissor(clear.rect[0], clear.rect[1], clear.rect[2], clear.rect[3]);
        glClearColor(clear.color[0], clear.color[1], clear.color[2], clear.color[3]);
        glClearDepth(clear.depth);
        glClear(clear.bits);
        break;
      }
      case gl::FrameCapture::Kind::Upload: {
        const gl::CapturedUpload& upload = capture.uploads[command.index];
        if (upload.level < 0) {
          if (arrayBuffer_ != buffers_[upload.target]) glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer_ = buffers_[upload.target]);
          glBufferSubData(GL_ARRAY_BUFFER, upload.offset, static_cast<GLsizeiptr>(upload.bytes.size()),
                          upload.bytes.data());
        } else {
          const gl::CapturedTexture& texture = capture.textures[upload.target];
          // Texture uploads go through unit 0, and recording that in bound_[0] lets Draw rebind
          // whatever it needs there.
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, bound_[0] = textures_[upload.target]);
          // Uploads are whole rows from row offset at the level's width: level 1 of a 256-wide
          // texture takes 128-pixel rows.
          glTexSubImage2D(GL_TEXTURE_2D, upload.level, 0, static_cast<GLint>(upload.offset),
                          std::max(1, texture.width >> upload.level), static_cast<GLsizei>(upload.rows),
                          texture.format, texture.type, upload.bytes.data());
        }
        break;
      }
      case gl::FrameCapture::Kind::Draw: Draw(capture.draws[command.index]); break;
      case gl::FrameCapture::Kind::Present: {
        const gl::CapturedPresent& present = capture.presents[command.index];
        // The scissor test also clips blits, so it is turned off before copying to the window.
        Enable(GL_SCISSOR_TEST, false, &scissorOn_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The clear hits the window's framebuffer, which is bound for drawing, leaving black bars
        // around the target rectangle.
        if (present.clearBars) {
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          raster_.colorMask = 0xF;
          glClearColor(0, 0, 0, 1);
          glClear(GL_COLOR_BUFFER_BIT);
        }
        glBlitFramebuffer(0, 0, capture.width, capture.height, present.target[0], present.target[1],
                          present.target[0] + present.target[2], present.target[1] + present.target[3],
                          GL_COLOR_BUFFER_BIT, present.linear ? GL_LINEAR : GL_NEAREST);
        SDL_GL_SwapWindow(window_);
        // Rebinding both read and draw to the offscreen framebuffer sends later commands there
        // again.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        break;
      }
    }
  }
  // A frame without a present leaves its work with the renderer, as the end of a scene does.
  if (capture.presents.empty()) glFlush();
}

std::vector<std::uint32_t> GlFrameReplay::Pixels() {
  SDL_GL_MakeCurrent(window_, context_);
  const int width = capture_->width, height = capture_->height;
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height), out(rows.size());
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  // GL returns rows bottom first, so they are flipped: with a height of 600, output row 0 comes
  // from row 599.
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(y) * width,
                rows.data() + static_cast<std::size_t>(height - 1 - y) * width, sizeof(std::uint32_t) * width);
  return out;
}

}  // namespace bench
