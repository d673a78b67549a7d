#pragma once
// The GL core of the graphics layer: one GL context on one window, an off-screen back
// buffer with its depth buffer, the drawing state, the generated pixel programs, and
// the read-back and screenshot of finished frames. Direct3D facades sit on top of it.
//
// State setters only record what the next draw needs; a draw sends through the state
// cache what differs from what GL already has.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_frame_capture.h"
#include "platform/gl/gl_pixel_stage.h"
#include "platform/gl/gl_resources.h"
#include "platform/gl/gl_screenshot.h"
#include "platform/gl/gl_state_cache.h"
#include "platform/gl/gl_types.h"
#include "platform/gl/gl_vertex_program.h"

namespace gl {

class Device {
 public:
  // Null with a message in `error` when no context or back buffer can be made.
  static std::unique_ptr<Device> Create(SDL_Window* window, const BackBufferDesc& backBuffer, std::string* error);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Makes this device's context current on the calling thread when it is not.
  void MakeCurrent();

  // Remakes the back buffer (size, format, depth) and forgets the frame in it.
  bool ResetBackBuffer(const BackBufferDesc& backBuffer);
  const BackBufferDesc& backBuffer() const { return backBuffer_; }

  // Drawing state.
  void SetBlend(const BlendState& blend) { blend_ = blend; }
  void SetDepth(const DepthState& depth) { depth_ = depth; }
  void SetCull(CullMode cull) { cull_ = cull; }
  void SetColorWriteMask(std::uint8_t rgbaBits) { colorMask_ = rgbaBits; }
  void SetScissor(bool enable, const Rect& rect) { scissorOn_ = enable; scissor_ = rect; }
  void SetAlphaTest(bool enable, CompareFunc func, std::uint8_t reference);
  void SetTextureFactor(std::uint32_t argb);
  void SetStage(int stage, const StageState& state);
  void SetSampler(int unit, const SamplerState& state);
  void SetTexture(int unit, Texture* texture);
  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
  const Viewport& viewport() const { return viewport_; }

  void SetVertexProgram(VertexProgram* program) { program_ = program; }
  // Float registers, four floats each.
  void SetVertexConstants(int start, const float* values, int count);
  const float* vertexConstant(int index) const { return constants_[index]; }
  void SetVertexLayout(const VertexLayout* layout) { layout_ = layout; }
  void SetStream(int stream, Buffer* buffer, std::uint32_t offset, std::uint32_t stride);
  void SetIndices(Buffer* buffer) { indices_ = buffer; }

  bool Draw(Primitive primitive, std::uint32_t startVertex, std::uint32_t primitiveCount);
  bool DrawIndexed(Primitive primitive, int baseVertex, std::uint32_t startIndex, std::uint32_t primitiveCount);

  // Clears the viewport, or the parts of it inside the rectangles.
  // A clear of the whole colour buffer hands queued work over first.
  void Clear(bool color, bool depth, std::uint32_t argb, float z, const Rect* rects, int rectCount);

  // Hands the commands drawn so far to the renderer without waiting for them,
  // as the end of a Direct3D scene does: a software renderer then draws the
  // scene on its own threads while the caller goes on (waits for its frame's
  // time), and the present only shows what is done. The renderer keeps the
  // data of every scene it has not drawn yet, so at most kScenesAhead scenes
  // wait behind the one it draws: past that, the call waits for the oldest.
  void Flush();
  static constexpr int kScenesAhead = 1;
  // A caller that never ends its scenes nor presents still keeps the renderer's
  // queue short: the work is handed over when the whole colour buffer is
  // cleared (a new frame), and whenever this much is queued.
  static constexpr std::uint64_t kQueuedBytesLimit = 8u << 20;
  static constexpr std::uint32_t kQueuedDrawsLimit = 1024;

  // Shows the back buffer in the window, stretched over the drawable area, or with
  // `keepAspect` as large as fits with its own aspect, centred between black bars.
  // Writes the screenshots asked for by VQ_SCREENSHOT (file) and VQ_SCREENSHOT_FRAME
  // (frame numbers from 1, default 1; see ScreenshotPlan).
  void Present(bool keepAspect = false);
  std::uint64_t presentedFrames() const { return frames_; }

  // Back-buffer pixels as 0xAARRGGBB, rows from the top.
  bool ReadPixels(const Rect& rect, std::uint32_t* out);
  std::uint32_t ReadPixel(int x, int y);
  bool WritePng(const std::string& path);

  StateCache& cache() { return cache_; }
  std::uint64_t drawCalls() const { return draws_; }
  std::uint64_t linkedPrograms() const { return programs_.size(); }
  // What the renderer holds for this device: GL objects alive (textures,
  // buffers, linked programs), bytes uploaded and draws sent since the work
  // was last handed over, and scenes handed over but not yet known to be drawn.
  std::uint64_t liveObjects() const { return resources_ + programs_.size(); }
  std::uint64_t queuedBytes() const { return queuedBytes_; }
  std::uint32_t queuedDraws() const { return queuedDraws_; }
  int scenesQueued() const { return fenceCount_; }

  // Records every clear, upload, draw and present into `capture` until set to null.
  void SetCapture(FrameCapture* capture) { capture_ = capture; }

  // Resources tell the device when their GL names are made, written and go away.
  void NoteMade() { ++resources_; }
  void NoteBufferUpload(const Buffer& buffer, std::uint32_t offset, std::uint32_t length);
  void NoteTextureUpload(const Texture& texture, int level, int top, int rows);
  void ForgetTexture(GLuint id);
  void ForgetBuffer(GLuint id);
  void ForgetVertexProgram(std::uint32_t serial);

 private:
  struct LinkedProgram {
    GLuint program = 0;
    GLint constantsAt = -1, alphaRefAt = -1, factorAt = -1, pixelAdjustAt = -1;
    const VertexProgram* vertex = nullptr;
    std::uint64_t constantsSeen = 0;
    float alphaRef = -1.0f;
    float factor[4] = {-1, -1, -1, -1};
    float pixelAdjust[4] = {0, 0, 0, 0};
  };
  struct ProgramKey {
    std::uint32_t vertexSerial;
    PixelStageKey pixel;
    bool operator==(const ProgramKey&) const = default;
  };
  struct ProgramKeyHash {
    std::size_t operator()(const ProgramKey& key) const {
      return PixelStageKeyHash()(key.pixel) * 131 + key.vertexSerial;
    }
  };
  struct Stream {
    Buffer* buffer = nullptr;
    std::uint32_t offset = 0, stride = 0;
  };

  Device() = default;
  bool MakeBackBuffer(std::string* error);
  void DeleteBackBuffer();
  bool Prepare();
  LinkedProgram* ProgramFor(const PixelStageKey& key);
  CapturedRaster GlRaster() const;
  void ApplyRaster(const CapturedRaster& raster);
  void HandOver();
  void CountQueued(std::uint64_t bytes, std::uint32_t draws);
  void CaptureDraw(GLenum mode, GLsizei count, GLint first, GLenum indexType, std::uint32_t indexOffset);
  int CapturedBufferIndex(const Buffer& buffer);
  int CapturedTextureIndex(const Texture& texture);
  void ApplyTextures();
  void ApplyUniforms(LinkedProgram& program);
  bool ApplyAttributes(std::int64_t baseVertex);
  void MaybeScreenshot();
  Rect GlRect(const Rect& rect) const;  // y flipped into GL's bottom-up rows

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  BackBufferDesc backBuffer_;
  GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  GLuint whiteTexture_ = 0;
  GLuint samplerObjects_[kSamplerCount] = {};
  SamplerState samplerSent_[kSamplerCount];
  StateCache cache_;

  BlendState blend_;
  DepthState depth_;
  CullMode cull_ = CullMode::CounterClockwise;
  std::uint8_t colorMask_ = 0xF;
  bool scissorOn_ = false;
  Rect scissor_;
  bool alphaTest_ = false;
  CompareFunc alphaFunc_ = CompareFunc::Always;
  float alphaRef_ = 0.0f;
  float factor_[4] = {1, 1, 1, 1};
  StageState stages_[kStageCount];
  bool pixelKeyStale_ = true;
  PixelStageKey pixelKey_;
  SamplerState samplers_[kSamplerCount];
  Texture* textures_[kSamplerCount] = {};
  Viewport viewport_;

  VertexProgram* program_ = nullptr;
  float constants_[kMaxConstants][4] = {};
  std::uint64_t constantsVersion_ = 1;
  const VertexLayout* layout_ = nullptr;
  Stream streams_[kMaxStreams];
  Buffer* indices_ = nullptr;

  // What the attribute pointers were last set up for.
  const LinkedProgram* attributesProgram_ = nullptr;
  std::uint32_t attributesLayout_ = 0;
  Stream attributesStreams_[kMaxStreams];
  std::int64_t attributesBase_ = -1;

  std::unordered_map<ProgramKey, LinkedProgram, ProgramKeyHash> programs_;
  LinkedProgram* current_ = nullptr;
  std::uint32_t currentVertexSerial_ = 0;

  std::uint64_t draws_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t resources_ = 0;
  std::uint64_t queuedBytes_ = 0;
  std::uint32_t queuedDraws_ = 0;
  // The fences of the scenes handed over, oldest first (no allocation per frame).
  GLsync fences_[kScenesAhead + 1] = {};
  int fenceCount_ = 0;
  FrameCapture* capture_ = nullptr;
  ScreenshotPlan screenshots_;
};

}  // namespace gl
