#pragma once
// A frame captured from the GL core (gl::FrameCapture), drawn again by plain GL
// calls on a hidden window and context of its own: the programs linked, the
// textures and buffers made once, then each frame the captured clears,
// uploads, draws and present in order, sending only what changes from one
// draw to the next, as a program written straight against GL would.
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl_frame_capture.h"

namespace bench {

class GlFrameReplay {
 public:
  GlFrameReplay() = default;
  ~GlFrameReplay();
  GlFrameReplay(const GlFrameReplay&) = delete;
  GlFrameReplay& operator=(const GlFrameReplay&) = delete;

  // False with a message when the context, a program or the back buffer cannot be made.
  bool Open(const gl::FrameCapture& capture, std::string* error);
  void Frame();
  // The back buffer as 0xAARRGGBB, rows from the top.
  std::vector<std::uint32_t> Pixels();

 private:
  struct Program {
    GLuint name = 0;
    GLint constantsAt = -1, alphaRefAt = -1, factorAt = -1, pixelAdjustAt = -1;
    std::vector<float> constants;
    float alphaRef = -1.0f, factor[4] = {-1, -1, -1, -1}, pixelAdjust[4] = {-1, -1, -1, -1};
  };
  void Draw(const gl::CapturedDraw& draw);
  void Raster(const gl::CapturedRaster& raster);
  void Enable(GLenum cap, bool on, bool* current);

  const gl::FrameCapture* capture_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint vao_ = 0, framebuffer_ = 0, renderbuffers_[2] = {}, white_ = 0;
  std::vector<Program> programs_;
  std::vector<GLuint> textures_, buffers_;
  std::vector<gl::CapturedSampler> textureSampling_;

  // What GL holds now, so that each draw sends only its differences.
  gl::CapturedRaster raster_;
  bool blendOn_ = false, depthOn_ = false, cullOn_ = false, scissorOn_ = false;
  int program_ = -2;
  GLuint bound_[gl::kCapturedUnits] = {};
  std::vector<gl::CapturedAttribute> attributes_;
  GLuint arrayBuffer_ = 0;
  int elementBuffer_ = -2;
};

}  // namespace bench
