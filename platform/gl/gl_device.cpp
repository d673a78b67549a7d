/*
 * Drives an OpenGL 3.0 compatibility context, made through SDL, from Direct3D-shaped state. The
 * setters only record stages, samplers, textures, constants, streams and the alpha test. Draw and
 * DrawIndexed run Prepare, which binds the back-buffer framebuffer, applies raster state through
 * the StateCache, finds or links the program for the current vertex program and pixel-stage key,
 * and sends changed uniforms and textures; ApplyAttributes then checks stream bounds and points
 * the attributes. Queued work is handed over behind fences, and Present blits the back buffer onto
 * the window. With capture_ set, draws, clears, uploads and presents are also recorded with the
 * resources they use.
 */
#include "platform/gl/gl_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/heap.h"
#include "platform/gl/gl_screenshot.h"
#include "platform/gl/gl_window.h"

namespace gl {
namespace {


GLenum BlendFactorToGl(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha: return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor: return GL_DST_COLOR;
    case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
  }
  // Reached only by a value outside the enumerators; the other mappings fall back the same way.
  return GL_ONE;
}

GLenum BlendOpToGl(BlendOp op) {
  switch (op) {
    case BlendOp::Add: return GL_FUNC_ADD;
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
  }
  return GL_FUNC_ADD;
}

GLenum CompareToGl(CompareFunc func) {
  switch (func) {
    case CompareFunc::Never: return GL_NEVER;
    case CompareFunc::Less: return GL_LESS;
    case CompareFunc::Equal: return GL_EQUAL;
    case CompareFunc::LessEqual: return GL_LEQUAL;
    case CompareFunc::Greater: return GL_GREATER;
    case CompareFunc::NotEqual: return GL_NOTEQUAL;
    case CompareFunc::GreaterEqual: return GL_GEQUAL;
    case CompareFunc::Always: return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

GLenum PrimitiveToGl(Primitive primitive) {
  switch (primitive) {
    case Primitive::PointList: return GL_POINTS;
    case Primitive::LineList: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::TriangleList: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

// Mip None turns mipmapping off, and anisotropic counts as linear here: min Linear with mip Point
// gives GL_LINEAR_MIPMAP_NEAREST.
GLint MinFilterToGl(Filter min, Filter mip) {
  bool linear = min == Filter::Linear || min == Filter::Anisotropic;
  switch (mip) {
    case Filter::Point: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case Filter::Linear:
    case Filter::Anisotropic: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    case Filter::None: break;
  }
  return linear ? GL_LINEAR : GL_NEAREST;
}

GLint AddressToGl(AddressMode mode) {
  switch (mode) {
    case AddressMode::Wrap: return GL_REPEAT;
    case AddressMode::Mirror: return GL_MIRRORED_REPEAT;
    case AddressMode::Clamp: return GL_CLAMP_TO_EDGE;
    case AddressMode::Border: return GL_CLAMP_TO_BORDER;
    case AddressMode::MirrorOnce: return GL_MIRROR_CLAMP_TO_EDGE;
  }
  return GL_REPEAT;
}

// The arguments glVertexAttribPointer takes for one element, plus its size in bytes, which
// ApplyAttributes uses to check that the last vertex fits in its buffer.
struct AttribFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
  int bytes;
};

AttribFormat AttribFormatOf(AttribType type) {
  switch (type) {
    case AttribType::Float1: return {1, GL_FLOAT, GL_FALSE, 4};
    case AttribType::Float2: return {2, GL_FLOAT, GL_FALSE, 8};
    case AttribType::Float3: return {3, GL_FLOAT, GL_FALSE, 12};
    case AttribType::Float4: return {4, GL_FLOAT, GL_FALSE, 16};
    // GL_BGRA as the size reads the four colour bytes as blue, green, red, alpha and hands them to
    // the program as normalised RGBA.
    case AttribType::Color: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case AttribType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE, 4};
    case AttribType::Short2: return {2, GL_SHORT, GL_FALSE, 4};
    case AttribType::Short4: return {4, GL_SHORT, GL_FALSE, 8};
    case AttribType::UByte4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case AttribType::Short2N: return {2, GL_SHORT, GL_TRUE, 4};
    case AttribType::Short4N: return {4, GL_SHORT, GL_TRUE, 8};
    case AttribType::UShort2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE, 4};
    case AttribType::UShort4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE, 8};
  }
  return {4, GL_FLOAT, GL_FALSE, 16};
}

GLenum DepthFormatToGl(DepthFormat format) {
  switch (format) {
    case DepthFormat::Depth16: return GL_DEPTH_COMPONENT16;
    case DepthFormat::Depth24: return GL_DEPTH_COMPONENT24;
    case DepthFormat::Depth24Stencil8: return GL_DEPTH24_STENCIL8;
    case DepthFormat::Depth32: return GL_DEPTH_COMPONENT32;
    case DepthFormat::None: break;
  }
  // Zero means no depth attachment to MakeBackBuffer and no depth format to the capture.
  return 0;
}

// Stages after the first disabled one, and arguments nobody reads, do not change the
// generated program; clearing them keeps equal programs under one key.
PixelStageKey NormalisedKey(const StageState* stages, bool alphaTest, CompareFunc alphaFunc) {
  PixelStageKey key;
  bool ended = false;
  for (int i = 0; i < kStageCount; ++i) {
    StageState stage = stages[i];
    // From the first stage whose colour op is disabled, every stage becomes the same fixed value:
    // with stage 1 disabled, whatever stage 2 holds no longer changes the key.
    if (ended || stage.colorOp == StageOp::Disable) {
      ended = true;
      stage = StageState{};
      stage.colorArg1 = stage.colorArg2 = stage.alphaArg1 = stage.alphaArg2 = 0;
    } else if (stage.alphaOp == StageOp::Disable) {
      stage.alphaArg1 = stage.alphaArg2 = 0;
    }
    key.stage[i] = stage;
  }
  // An alpha test that always passes is the same as none, so both give one key with the function
  // Always.
  key.alphaTest = alphaTest && alphaFunc != CompareFunc::Always;
  key.alphaFunc = key.alphaTest ? alphaFunc : CompareFunc::Always;
  return key;
}

}  // namespace

int BytesPerPixel(SurfaceFormat format) {
  switch (format) {
    case SurfaceFormat::Bgra8:
    case SurfaceFormat::Bgrx8: return 4;
    case SurfaceFormat::Rgb565:
    case SurfaceFormat::Argb1555:
    case SurfaceFormat::Xrgb1555:
    case SurfaceFormat::Argb4444:
    case SurfaceFormat::Xrgb4444: return 2;
    case SurfaceFormat::Unknown: break;
  }
  return 0;
}

bool HasAlpha(SurfaceFormat format) {
  return format == SurfaceFormat::Bgra8 || format == SurfaceFormat::Argb1555 || format == SurfaceFormat::Argb4444;
}

// The vertices a primitive count implies: 4 strip triangles need 6 vertices, 4 lines need 8. Zero
// gives 0, which the draw calls treat as nothing to do.
std::uint32_t VertexCountOf(Primitive primitive, std::uint32_t count) {
  if (count == 0) return 0;
  switch (primitive) {
    case Primitive::PointList: return count;
    case Primitive::LineList: return count * 2;
    case Primitive::LineStrip: return count + 1;
    case Primitive::TriangleList: return count * 3;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan: return count + 2;
  }
  return 0;
}

// Each failure returns null with a reason in error when one is given; the partly built device is
// then destroyed by its unique_ptr, and its destructor skips GL cleanup when no context was made.
// The context is created before any GL call and the cache initialised before anything is bound.
std::unique_ptr<Device> Device::Create(SDL_Window* window, const BackBufferDesc& backBuffer, std::string* error) {
  if (!window) {
    if (error) *error = "no window";
    return nullptr;
  }
  // Textures, their copies and the driver's storage for them are the large
  // blocks that come and go with every battle.
  platform::ReturnLargeBlocksToSystem();
  std::unique_ptr<Device> device(new Device);
  device->window_ = window;
  // A compatibility context: the pixel stage reads the fixed varyings.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  device->context_ = SDL_GL_CreateContext(window);
  if (!device->context_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  platform::PinLoadedLibraries();
  device->cache_.Initialise();

  // Units with no texture sample this opaque white texel, so a stage that multiplies by its
  // texture leaves the colour unchanged.
  const std::uint32_t white = 0xFFFFFFFFu;
  glGenTextures(1, &device->whiteTexture_);
  device->cache_.BindTexture(0, device->whiteTexture_);
  // A single level with a maximum level of 0 keeps the texture complete under the mipmapped
  // minification filters a sampler may ask for.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  // Each sampler object starts with the parameters of samplerSent_'s default state, so
  // ApplyTextures only has to send what later differs.
  glGenSamplers(kSamplerCount, device->samplerObjects_);
  for (int unit = 0; unit < kSamplerCount; ++unit) {
    GLuint sampler = device->samplerObjects_[unit];
    const SamplerState& state = device->samplerSent_[unit];
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, state.magFilter == Filter::Point ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilterToGl(state.minFilter, state.mipFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressToGl(state.addressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressToGl(state.addressV));
    device->cache_.BindSampler(unit, sampler);
  }

  device->backBuffer_ = backBuffer;
  if (!device->MakeBackBuffer(error)) return nullptr;

  const char* driver = SDL_GetCurrentVideoDriver();
  // The offscreen video driver has nothing to synchronise with, so its swaps never wait.
  bool headless = driver && std::strcmp(driver, "offscreen") == 0;
  SDL_GL_SetSwapInterval(headless ? 0 : backBuffer.swapInterval);

  // Present asks this plan for a path on each frame and writes a PNG of the back buffer when one
  // is given.
  if (const char* path = std::getenv("VQ_SCREENSHOT"); path && *path)
    device->screenshots_ = ScreenshotPlan(path, std::getenv("VQ_SCREENSHOT_FRAME"));
  return device;
}

// GL objects are deleted while this context is current; only then is the context released from the
// window and destroyed.
Device::~Device() {
  if (!context_) return;
  MakeCurrent();
  for (auto& entry : programs_) glDeleteProgram(entry.second.program);
  programs_.clear();
  for (int i = 0; i < fenceCount_; ++i) glDeleteSync(fences_[i]);
  fenceCount_ = 0;
  DeleteBackBuffer();
  glDeleteSamplers(kSamplerCount, samplerObjects_);
  glDeleteTextures(1, &whiteTexture_);
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
}

void Device::MakeCurrent() {
  // Asked of SDL each time, so that contexts made current elsewhere are noticed.
  if (SDL_GL_GetCurrentContext() == context_) return;
  SDL_GL_MakeCurrent(window_, context_);
}

// Drawing goes to this framebuffer, not to the window; Present scales it onto the window. A size
// of zero or less fails before any GL object is made, and an incomplete framebuffer is deleted
// again before returning false.
bool Device::MakeBackBuffer(std::string* error) {
  if (backBuffer_.width <= 0 || backBuffer_.height <= 0) {
    if (error) *error = "back buffer has no size";
    return false;
  }
  MakeCurrent();
  glGenFramebuffers(1, &framebuffer_);
  cache_.BindFramebuffer(framebuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  // Formats without alpha read destination alpha as 1, as Direct3D's X formats do.
  glRenderbufferStorage(GL_RENDERBUFFER, HasAlpha(backBuffer_.format) ? GL_RGBA8 : GL_RGB8, backBuffer_.width,
                        backBuffer_.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  // DepthFormat::None makes no depth attachment; GlRaster and Clear then keep depth testing and
  // depth clears off.
  if (GLenum depthFormat = DepthFormatToGl(backBuffer_.depth)) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, backBuffer_.width, backBuffer_.height);
    GLenum attachment =
        backBuffer_.depth == DepthFormat::Depth24Stencil8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depthBuffer_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "back buffer incomplete";
    DeleteBackBuffer();
    return false;
  }
  // The viewport covers the whole new buffer, origin top left, depth 0 to 1.
  viewport_ = Viewport{0, 0, backBuffer_.width, backBuffer_.height, 0.0f, 1.0f};
  // A fresh back buffer starts black, its depth at the far plane.
  cache_.Enable(StateCache::kScissorTest, false);
  cache_.ColorMask(0xF);
  cache_.DepthMask(true);
  cache_.ClearColor(0, 0, 0, 1);
  cache_.ClearDepth(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

// Unbinds before deleting and zeroes the ids, so every method that checks framebuffer_ sees the
// buffer as gone and a second call deletes nothing.
void Device::DeleteBackBuffer() {
  cache_.BindFramebuffer(0);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
}

// When MakeBackBuffer fails here, framebuffer_ stays 0, so draws, clears, reads and presents do
// nothing until a later reset succeeds.
bool Device::ResetBackBuffer(const BackBufferDesc& backBuffer) {
  MakeCurrent();
  DeleteBackBuffer();
  backBuffer_ = backBuffer;
  const char* driver = SDL_GetCurrentVideoDriver();
  bool headless = driver && std::strcmp(driver, "offscreen") == 0;
  SDL_GL_SetSwapInterval(headless ? 0 : backBuffer.swapInterval);
  return MakeBackBuffer(nullptr);
}

void Device::SetAlphaTest(bool enable, CompareFunc func, std::uint8_t reference) {
  // Only the enable and the function change the generated program; the reference is a uniform that
  // ApplyUniforms sends.
  if (enable != alphaTest_ || func != alphaFunc_) pixelKeyStale_ = true;
  alphaTest_ = enable;
  alphaFunc_ = func;
  alphaRef_ = reference;
}

// ARGB to RGBA floats: 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255, about 0.502.
void Device::SetTextureFactor(std::uint32_t argb) {
  factor_[0] = ((argb >> 16) & 0xFF) / 255.0f;
  factor_[1] = ((argb >> 8) & 0xFF) / 255.0f;
  factor_[2] = (argb & 0xFF) / 255.0f;
  factor_[3] = (argb >> 24) / 255.0f;
}

void Device::SetStage(int stage, const StageState& state) {
  // Setting an unchanged stage leaves the key as it is, so repeating the same state costs no
  // rebuild.
  if (stage < 0 || stage >= kStageCount || stages_[stage] == state) return;
  stages_[stage] = state;
  pixelKeyStale_ = true;
}

void Device::SetSampler(int unit, const SamplerState& state) {
  if (unit >= 0 && unit < kSamplerCount) samplers_[unit] = state;
}

void Device::SetTexture(int unit, Texture* texture) {
  if (unit >= 0 && unit < kSamplerCount) textures_[unit] = texture;
}

// Four floats per register. The count is clipped to the registers left after start, and every
// change bumps constantsVersion_ so each program resends its registers on its next draw.
void Device::SetVertexConstants(int start, const float* values, int count) {
  if (start < 0 || count <= 0 || start >= kMaxConstants) return;
  count = std::min(count, kMaxConstants - start);
  std::memcpy(constants_[start], values, sizeof(float) * 4 * count);
  ++constantsVersion_;
}

void Device::SetStream(int stream, Buffer* buffer, std::uint32_t offset, std::uint32_t stride) {
  if (stream < 0 || stream >= kMaxStreams) return;
  streams_[stream] = Stream{buffer, offset, stride};
}

// Turns a rectangle with a top-left origin into GL's bottom-left one: in a 480-pixel-high buffer,
// y 10 with height 20 becomes y 450.
Rect Device::GlRect(const Rect& rect) const {
  return Rect{rect.x, backBuffer_.height - rect.y - rect.height, rect.width, rect.height};
}

// The GL state a draw needs, from the Direct3D-shaped state set on the device.
CapturedRaster Device::GlRaster() const {
  CapturedRaster r;
  r.blend = blend_.enable;
  if (r.blend) {
    r.blendSrc = BlendFactorToGl(blend_.src);
    r.blendDest = BlendFactorToGl(blend_.dest);
    r.blendEquation = BlendOpToGl(blend_.op);
  }
  // Without a depth buffer the depth test stays off whatever the state asks.
  r.depthTest = depth_.test && depthBuffer_ != 0;
  if (r.depthTest) {
    r.depthFunc = CompareToGl(depth_.func);
    r.depthWrite = depth_.write;
  }
  // Front faces turn clockwise (see StateCache::Initialise).
  r.cull = cull_ != CullMode::None;
  // Front faces are the clockwise ones, so culling clockwise faces culls GL's front faces.
  if (r.cull) r.cullFace = cull_ == CullMode::Clockwise ? GL_FRONT : GL_BACK;
  r.colorMask = colorMask_;
  r.scissor = scissorOn_;
  if (r.scissor) {
    Rect g = GlRect(scissor_);
    r.scissorRect[0] = g.x, r.scissorRect[1] = g.y, r.scissorRect[2] = g.width, r.scissorRect[3] = g.height;
  }
  Rect v = GlRect(Rect{viewport_.x, viewport_.y, viewport_.width, viewport_.height});
  r.viewport[0] = v.x, r.viewport[1] = v.y, r.viewport[2] = v.width, r.viewport[3] = v.height;
  r.depthRange[0] = viewport_.minZ;
  r.depthRange[1] = viewport_.maxZ;
  return r;
}

// Blend factors, depth function and mask, cull face and scissor box are sent only while their
// feature is on; otherwise the cache keeps what it last held.
void Device::ApplyRaster(const CapturedRaster& r) {
  cache_.Enable(StateCache::kBlend, r.blend);
  if (r.blend) {
    cache_.BlendFunc(r.blendSrc, r.blendDest);
    cache_.BlendEquation(r.blendEquation);
  }
  cache_.Enable(StateCache::kDepthTest, r.depthTest);
  if (r.depthTest) {
    cache_.DepthFunc(r.depthFunc);
    cache_.DepthMask(r.depthWrite);
  }
  cache_.Enable(StateCache::kCullFace, r.cull);
  if (r.cull) cache_.CullFace(r.cullFace);
  cache_.ColorMask(r.colorMask);
  cache_.Enable(StateCache::kScissorTest, r.scissor);
  if (r.scissor) cache_.Scissor(r.scissorRect[0], r.scissorRect[1], r.scissorRect[2], r.scissorRect[3]);
  cache_.Viewport(r.viewport[0], r.viewport[1], r.viewport[2], r.viewport[3]);
  cache_.DepthRange(r.depthRange[0], r.depthRange[1]);
}

// Programs are cached by vertex program serial and normalised pixel key. A new one compiles the
// pixel stage, binds vertex attribute i to location i, links, and keeps only the linked program. A
// failed compile or link returns null and caches nothing, so the next draw tries again.
Device::LinkedProgram* Device::ProgramFor(const PixelStageKey& key) {
  ProgramKey programKey{program_->serial(), key};
  auto found = programs_.find(programKey);
  if (found != programs_.end()) return &found->second;

  GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, PixelStageSource(key), nullptr);
  if (!fragment) return nullptr;
  GLuint program = glCreateProgram();
  glAttachShader(program, program_->shader());
  glAttachShader(program, fragment);
  for (int i = 0; i < program_->attributeCount(); ++i) glBindAttribLocation(program, i, program_->attribute(i).name);
  glLinkProgram(program);
  glDetachShader(program, fragment);
  glDetachShader(program, program_->shader());
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  platform::PinLoadedLibraries();
  if (!linked) {
    glDeleteProgram(program);
    return nullptr;
  }
  LinkedProgram linkedProgram;
  linkedProgram.program = program;
  linkedProgram.vertex = program_;
  linkedProgram.constantsAt = glGetUniformLocation(program, "vs_uniforms_vec4");
  linkedProgram.alphaRefAt = glGetUniformLocation(program, "vq_alphaRef");
  linkedProgram.factorAt = glGetUniformLocation(program, "vq_textureFactor");
  linkedProgram.pixelAdjustAt = glGetUniformLocation(program, "vq_pixelAdjust");
  // glUniform1i acts on the program in use, so the program is made current before its two texture
  // samplers are tied to units 0 and 1.
  cache_.UseProgram(program);
  glUniform1i(glGetUniformLocation(program, "vq_texture0"), 0);
  glUniform1i(glGetUniformLocation(program, "vq_texture1"), 1);
  return &programs_.emplace(programKey, linkedProgram).first->second;
}

// Uniforms belong to each program, so each LinkedProgram remembers what it last received and only
// changed values are resent.
void Device::ApplyUniforms(LinkedProgram& program) {
  if (program.constantsAt >= 0 && program.constantsSeen != constantsVersion_) {
    float gathered[kMaxConstants][4];
    const VertexProgram& vertex = *program.vertex;
    // The program reads its constants packed in its own order; registers() names the device
    // register that fills each slot.
    for (int i = 0; i < vertex.registerCount(); ++i)
      std::memcpy(gathered[i], constants_[vertex.registers()[i]], sizeof gathered[i]);
    glUniform4fv(program.constantsAt, vertex.registerCount(), &gathered[0][0]);
    cache_.CountSent(1);
  }
  // Marked seen even without a constants uniform, so the version check skips this program until
  // constants change again.
  program.constantsSeen = constantsVersion_;
  if (program.alphaRefAt >= 0 && program.alphaRef != alphaRef_) {
    program.alphaRef = alphaRef_;
    glUniform1f(program.alphaRefAt, alphaRef_);
    cache_.CountSent(1);
  }
  if (program.factorAt >= 0 && std::memcmp(program.factor, factor_, sizeof factor_) != 0) {
    std::memcpy(program.factor, factor_, sizeof factor_);
    glUniform4fv(program.factorAt, 1, factor_);
    cache_.CountSent(1);
  }
  // Half a pixel in clip units, so that whole screen coordinates land on pixel centres.
  float adjust[4] = {viewport_.width > 0 ? 1.0f / viewport_.width : 0.0f,
                     viewport_.height > 0 ? -1.0f / viewport_.height : 0.0f, 0.0f, 0.0f};
  // With a 640-pixel-wide viewport x is 1/640, half of one pixel's 2/640 in clip units; y is
  // negative because clip space grows upward.
  if (program.pixelAdjustAt >= 0 && std::memcmp(program.pixelAdjust, adjust, sizeof adjust) != 0) {
    std::memcpy(program.pixelAdjust, adjust, sizeof adjust);
    glUniform4fv(program.pixelAdjustAt, 1, adjust);
    cache_.CountSent(1);
  }
}

// Binds each stage's texture, or the white one when none is set, then sends only the sampler
// parameters that differ from what that unit's sampler object last received.
void Device::ApplyTextures() {
  for (int unit = 0; unit < kStageCount; ++unit) {
    cache_.BindTexture(unit, textures_[unit] ? textures_[unit]->id() : whiteTexture_);
    const SamplerState& want = samplers_[unit];
    SamplerState& sent = samplerSent_[unit];
    if (want == sent) continue;
    GLuint sampler = samplerObjects_[unit];
    if (want.magFilter != sent.magFilter)
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, want.magFilter == Filter::Point ? GL_NEAREST : GL_LINEAR);
    if (want.minFilter != sent.minFilter || want.mipFilter != sent.mipFilter)
      glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilterToGl(want.minFilter, want.mipFilter));
    if (want.addressU != sent.addressU) glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressToGl(want.addressU));
    if (want.addressV != sent.addressV) glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressToGl(want.addressV));
    cache_.CountSent(1);
    sent = want;
  }
}

// Sets up a draw in a fixed order: framebuffer, raster state, program, uniforms, textures. Fails
// with no program, layout or back buffer, or when no program links. A stale pixel key is rebuilt
// and forces a new program lookup, as does a change of vertex program.
bool Device::Prepare() {
  if (!program_ || !layout_ || !framebuffer_) return false;
  MakeCurrent();
  cache_.BindFramebuffer(framebuffer_);
  ApplyRaster(GlRaster());
  if (pixelKeyStale_) {
    pixelKey_ = NormalisedKey(stages_, alphaTest_, alphaFunc_);
    pixelKeyStale_ = false;
    current_ = nullptr;
  }
  if (!current_ || currentVertexSerial_ != program_->serial()) {
    current_ = ProgramFor(pixelKey_);
    currentVertexSerial_ = program_->serial();
  }
  if (!current_) return false;
  cache_.UseProgram(current_->program);
  ApplyUniforms(*current_);
  ApplyTextures();
  return true;
}

// Checks bounds first, then re-points the attributes only when the program, the layout or any
// stream differs from the last time they were pointed.
bool Device::ApplyAttributes(std::int64_t lastVertex) {
  // Every attribute the program reads must come from a stream that holds the vertices drawn.
  for (int i = 0; i < current_->vertex->attributeCount(); ++i) {
    const ProgramAttribute& attribute = current_->vertex->attribute(i);
    for (const VertexElement& element : layout_->elements()) {
      if (element.usage != attribute.usage || element.usageIndex != attribute.usageIndex) continue;
      const Stream& stream = streams_[element.stream];
      // A matched element on a stream with no buffer fails the draw; an attribute with no matching
      // element is not checked.
      if (!stream.buffer) return false;
      // The byte after the last vertex's element: offset 0, stride 32, last vertex 99, element
      // offset 12 and a Float3 give 3168 + 12 + 12 = 3192, which must not exceed the buffer size.
      std::int64_t end = static_cast<std::int64_t>(stream.offset) + lastVertex * stream.stride + element.offset +
                         AttribFormatOf(element.type).bytes;
      if (end > stream.buffer->size()) return false;
      break;
    }
  }
  bool same = attributesProgram_ == current_ && attributesLayout_ == layout_->serial();
  for (int s = 0; same && s < kMaxStreams; ++s)
    same = attributesStreams_[s].buffer == streams_[s].buffer && attributesStreams_[s].offset == streams_[s].offset &&
           attributesStreams_[s].stride == streams_[s].stride;
  if (same) return true;

  // Location i takes attribute i, as ProgramFor bound it; attributes with no matching element stay
  // disabled.
  std::uint32_t enabled = 0;
  for (int i = 0; i < current_->vertex->attributeCount(); ++i) {
    const ProgramAttribute& attribute = current_->vertex->attribute(i);
    for (const VertexElement& element : layout_->elements()) {
      if (element.usage != attribute.usage || element.usageIndex != attribute.usageIndex) continue;
      const Stream& stream = streams_[element.stream];
      AttribFormat format = AttribFormatOf(element.type);
      cache_.BindArrayBuffer(stream.buffer->id());
      glVertexAttribPointer(i, format.size, format.type, format.normalized, stream.stride,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(stream.offset + element.offset)));
      cache_.CountSent(1);
      enabled |= 1u << i;
      break;
    }
  }
  cache_.EnabledAttributes(enabled);
  attributesProgram_ = current_;
  attributesLayout_ = layout_->serial();
  std::copy(std::begin(streams_), std::end(streams_), std::begin(attributesStreams_));
  return true;
}

bool Device::Draw(Primitive primitive, std::uint32_t startVertex, std::uint32_t primitiveCount) {
  std::uint32_t count = VertexCountOf(primitive, primitiveCount);
  // Zero primitives succeed without touching GL.
  if (count == 0) return primitiveCount == 0;
  if (!Prepare()) return false;
  if (!ApplyAttributes(static_cast<std::int64_t>(startVertex) + count - 1)) return false;
  glDrawArrays(PrimitiveToGl(primitive), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
  ++draws_;
  if (capture_) CaptureDraw(PrimitiveToGl(primitive), static_cast<GLsizei>(count), static_cast<GLint>(startVertex), 0, 0);
  // Each draw counts toward the queued-draw limit at which work is handed over.
  CountQueued(0, 1);
  return true;
}

bool Device::DrawIndexed(Primitive primitive, int baseVertex, std::uint32_t startIndex, std::uint32_t primitiveCount) {
  std::uint32_t count = VertexCountOf(primitive, primitiveCount);
  if (count == 0) return primitiveCount == 0;
  if (!indices_ || indices_->kind() == Buffer::Kind::Vertex) return false;
  bool wide = indices_->kind() == Buffer::Kind::Index32;
  std::uint32_t indexBytes = wide ? 4 : 2;
  // The indices read must lie in the index buffer: start 10 with 6 two-byte indices needs 32
  // bytes.
  if ((static_cast<std::uint64_t>(startIndex) + count) * indexBytes > indices_->size()) return false;
  // The highest index read bounds the vertices fetched; GL does not check them.
  std::uint32_t highest = 0;
  const std::uint8_t* indexData = indices_->data() + static_cast<size_t>(startIndex) * indexBytes;
  if (wide) {
    const std::uint32_t* p = reinterpret_cast<const std::uint32_t*>(indexData);
    for (std::uint32_t i = 0; i < count; ++i) highest = std::max(highest, p[i]);
  } else {
    const std::uint16_t* p = reinterpret_cast<const std::uint16_t*>(indexData);
    for (std::uint32_t i = 0; i < count; ++i) highest = std::max<std::uint32_t>(highest, p[i]);
  }
  std::int64_t lastVertex = static_cast<std::int64_t>(baseVertex) + highest;
  // With a negative base vertex the draw fails when even the highest index lands before vertex 0:
  // base -10 with highest 5 gives -5.
  if (static_cast<std::int64_t>(baseVertex) < 0 && lastVertex < 0) return false;
  if (!Prepare()) return false;
  if (!ApplyAttributes(lastVertex)) return false;
  cache_.BindElementBuffer(indices_->id());
  glDrawElementsBaseVertex(PrimitiveToGl(primitive), static_cast<GLsizei>(count),
                           wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * indexBytes),
                           baseVertex);
  ++draws_;
  if (capture_)
    CaptureDraw(PrimitiveToGl(primitive), static_cast<GLsizei>(count), baseVertex,
                wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, startIndex * indexBytes);
  CountQueued(0, 1);
  return true;
}

// Clears through the scissor, one rectangle at a time, each clipped to the viewport and flipped to
// GL's origin. Depth is skipped without a depth buffer, and both masks are opened first so earlier
// draw state cannot mask the clear.
void Device::Clear(bool color, bool depth, std::uint32_t argb, float z, const Rect* rects, int rectCount) {
  GLbitfield bits = (color ? GL_COLOR_BUFFER_BIT : 0u) | (depth && depthBuffer_ ? GL_DEPTH_BUFFER_BIT : 0u);
  if (!bits || !framebuffer_) return;
  MakeCurrent();
  // Clearing the whole colour buffer starts a new frame: work still queued from
  // one that never ended its scene nor presented is handed over first.
  const bool wholeFrame = color && (!rects || rectCount <= 0) && viewport_.x == 0 && viewport_.y == 0 &&
                          viewport_.width == backBuffer_.width && viewport_.height == backBuffer_.height;
  if (wholeFrame && queuedDraws_ > 0) HandOver();
  cache_.BindFramebuffer(framebuffer_);
  cache_.ColorMask(0xF);
  cache_.DepthMask(true);
  cache_.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                    (argb >> 24) / 255.0f);
  cache_.ClearDepth(std::clamp(z, 0.0f, 1.0f));
  cache_.Enable(StateCache::kScissorTest, true);
  Rect view{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
  auto clearPart = [&](const Rect& part) {
    int left = std::max(part.x, view.x), top = std::max(part.y, view.y);
    int right = std::min(part.x + part.width, view.x + view.width);
    int bottom = std::min(part.y + part.height, view.y + view.height);
    // A rectangle wholly outside the viewport clears nothing.
    if (right <= left || bottom <= top) return;
    Rect r = GlRect(Rect{left, top, right - left, bottom - top});
    cache_.Scissor(r.x, r.y, r.width, r.height);
    glClear(bits);
    if (capture_)
      capture_->Add(CapturedClear{bits,
                                  {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                                   (argb >> 24) / 255.0f},
                                  std::clamp(z, 0.0f, 1.0f),
                                  {r.x, r.y, r.width, r.height}});
  };
  if (rects && rectCount > 0)
    for (int i = 0; i < rectCount; ++i) clearPart(rects[i]);
  else
    clearPart(view);
}

// Does nothing without a back buffer; otherwise fences and flushes the queued work.
void Device::Flush() {
  if (!framebuffer_) return;
  MakeCurrent();
  HandOver();
}

// A fence after the work marks its end; once more scenes are queued than
// allowed, the oldest is waited for, and its fence is deleted.
void Device::HandOver() {
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_[fenceCount_++] = fence;
  glFlush();
  queuedBytes_ = 0;
  queuedDraws_ = 0;
  // The oldest fence is waited on for up to one second (the timeout is in nanoseconds), deleted
  // whatever the wait returned, and the rest move down one.
  while (fenceCount_ > kScenesAhead) {
    glClientWaitSync(fences_[0], 0, 1000000000ull);
    glDeleteSync(fences_[0]);
    std::copy(fences_ + 1, fences_ + fenceCount_, fences_);
    --fenceCount_;
  }
}

// When either running total reaches its limit the work is handed over, which restarts both totals
// from 0.
void Device::CountQueued(std::uint64_t bytes, std::uint32_t draws) {
  queuedBytes_ += bytes;
  queuedDraws_ += draws;
  if (queuedBytes_ >= kQueuedBytesLimit || queuedDraws_ >= kQueuedDrawsLimit) HandOver();
}

// Counts the frame and writes any screenshot before the blit, so the image is the finished back
// buffer; then copies it onto the window, letterboxed when keepAspect is set.
void Device::Present(bool keepAspect) {
  if (!framebuffer_) return;
  MakeCurrent();
  ++frames_;
  if (const std::string shot = screenshots_.PathFor(frames_); !shot.empty()) WritePng(shot);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  Rect target{0, 0, width, height};
  if (keepAspect && width > 0 && height > 0) {
    // Compare width / backWidth with height / backHeight without rounding.
    std::int64_t across = static_cast<std::int64_t>(width) * backBuffer_.height;
    std::int64_t down = static_cast<std::int64_t>(height) * backBuffer_.width;
    // A 1920x1080 window over a 640x480 buffer: across 921600 exceeds down 691200, so the target
    // is 1440 wide, starting at x 240.
    if (across > down)
      target.width = static_cast<int>(down / backBuffer_.height);
    else
      target.height = static_cast<int>(across / backBuffer_.width);
    target.x = (width - target.width) / 2;
    target.y = (height - target.height) / 2;
  }
  // The scissor test also limits glClear and glBlitFramebuffer, so it is turned off first.
  cache_.Enable(StateCache::kScissorTest, false);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The bars around a letterboxed target are cleared black on the window's framebuffer.
  if (target.width != width || target.height != height) {
    cache_.ColorMask(0xF);
    cache_.ClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Equal sizes copy pixel for pixel; any scaling filters linearly.
  bool sameSize = backBuffer_.width == target.width && backBuffer_.height == target.height;
  if (capture_)
    capture_->Add(CapturedPresent{{target.x, target.y, target.width, target.height},
                                  target.width != width || target.height != height,
                                  !sameSize});
  glBlitFramebuffer(0, 0, backBuffer_.width, backBuffer_.height, target.x, target.y, target.x + target.width,
                    target.y + target.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(window_);
  // Rebinds the back buffer for both reading and drawing once the swap is done.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The swap hands the frame's work over.
  queuedBytes_ = 0;
  queuedDraws_ = 0;
}

// The rectangle must lie inside the buffer, in top-left coordinates. GL returns rows bottom-up, so
// they are reversed and out starts with the top row, each pixel one 32-bit ARGB word.
bool Device::ReadPixels(const Rect& rect, std::uint32_t* out) {
  if (!framebuffer_ || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
      rect.x + rect.width > backBuffer_.width || rect.y + rect.height > backBuffer_.height)
    return false;
  MakeCurrent();
  cache_.BindFramebuffer(framebuffer_);
  Rect r = GlRect(rect);
  std::vector<std::uint32_t> rows(static_cast<size_t>(rect.width) * rect.height);
  glReadPixels(r.x, r.y, r.width, r.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  for (int y = 0; y < rect.height; ++y)
    std::memcpy(out + static_cast<size_t>(y) * rect.width,
                rows.data() + static_cast<size_t>(rect.height - 1 - y) * rect.width, sizeof(std::uint32_t) * rect.width);
  return true;
}

// Returns 0 for a point outside the buffer.
std::uint32_t Device::ReadPixel(int x, int y) {
  std::uint32_t pixel = 0;
  ReadPixels(Rect{x, y, 1, 1}, &pixel);
  return pixel;
}

bool Device::WritePng(const std::string& path) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(backBuffer_.width) * backBuffer_.height);
  if (!ReadPixels(Rect{0, 0, backBuffer_.width, backBuffer_.height}, pixels.data())) return false;
  return WriteArgbPng(path, backBuffer_.width, backBuffer_.height, pixels.data());
}

// Unsets every unit still naming the deleted texture, so no later draw binds the freed id.
void Device::ForgetTexture(GLuint id) {
  --resources_;
  for (Texture*& texture : textures_)
    if (texture && texture->id() == id) texture = nullptr;
  cache_.ForgetTexture(id);
}

// Unsets streams and index buffer that name the deleted buffer, and clears attributesProgram_ so
// the next draw re-points every attribute.
void Device::ForgetBuffer(GLuint id) {
  --resources_;
  for (Stream& stream : streams_)
    if (stream.buffer && stream.buffer->id() == id) stream.buffer = nullptr;
  if (indices_ && indices_->id() == id) indices_ = nullptr;
  attributesProgram_ = nullptr;
  cache_.ForgetBuffer(id);
}

// Deletes every linked program built with that vertex program; current_ and attributesProgram_ are
// cleared first when they point into an entry, since erasing it leaves them dangling.
void Device::ForgetVertexProgram(std::uint32_t serial) {
  for (auto it = programs_.begin(); it != programs_.end();) {
    if (it->first.vertexSerial != serial) {
      ++it;
      continue;
    }
    if (current_ == &it->second) current_ = nullptr;
    if (attributesProgram_ == &it->second) attributesProgram_ = nullptr;
    cache_.ForgetProgram(it->second.program);
    glDeleteProgram(it->second.program);
    it = programs_.erase(it);
  }
  if (program_ && program_->serial() == serial) program_ = nullptr;
}

void Device::NoteBufferUpload(const Buffer& buffer, std::uint32_t offset, std::uint32_t length) {
  if (capture_) {
    int index = CapturedBufferIndex(buffer);
    const std::uint8_t* bytes = buffer.data() + offset;
    capture_->Add(CapturedUpload{index, -1, offset, 0, std::vector<std::uint8_t>(bytes, bytes + length)});
  }
  // Uploads count as queued bytes toward the hand-over limit.
  CountQueued(length, 0);
}

void Device::NoteTextureUpload(const Texture& texture, int level, int top, int rows) {
  if (capture_) {
    int index = CapturedTextureIndex(texture);
    const std::uint8_t* bytes = texture.data(level) + static_cast<std::size_t>(top) * texture.pitch(level);
    capture_->Add(CapturedUpload{index, level, static_cast<std::uint32_t>(top), static_cast<std::uint32_t>(rows),
                                 std::vector<std::uint8_t>(bytes, bytes + static_cast<std::size_t>(rows) *
                                                                              texture.pitch(level))});
  }
  CountQueued(static_cast<std::uint64_t>(rows) * texture.pitch(level), 0);
}

// The first reference to a buffer in a capture copies its whole contents, so uploads recorded
// later apply on top of them.
int Device::CapturedBufferIndex(const Buffer& buffer) {
  bool made = false;
  int index = capture_->BufferIndex(buffer.id(), &made);
  if (made) capture_->buffers[index].bytes.assign(buffer.data(), buffer.data() + buffer.size());
  return index;
}

int Device::CapturedTextureIndex(const Texture& texture) {
  bool made = false;
  int index = capture_->TextureIndex(texture.id(), &made);
  if (made) texture.Describe(&capture_->textures[index]);
  return index;
}

// Runs after a successful draw, so current_, samplerSent_ and the streams are what GL just used.
// Program sources are stored only the first time a linked program appears in the capture.
void Device::CaptureDraw(GLenum mode, GLsizei count, GLint first, GLenum indexType, std::uint32_t indexOffset) {
  FrameCapture& capture = *capture_;
  capture.width = backBuffer_.width;
  capture.height = backBuffer_.height;
  capture.colorFormat = HasAlpha(backBuffer_.format) ? GL_RGBA8 : GL_RGB8;
  capture.depthFormat = DepthFormatToGl(backBuffer_.depth);
  CapturedDraw draw;
  bool made = false;
  draw.program = capture.ProgramIndex(current_->program, &made);
  const VertexProgram& vertex = *current_->vertex;
  if (made) {
    CapturedProgram& program = capture.programs[draw.program];
    program.vertexSource = vertex.glsl();
    program.pixelSource = PixelStageSource(pixelKey_);
    for (int i = 0; i < vertex.attributeCount(); ++i) program.attributes.emplace_back(vertex.attribute(i).name);
  }
  draw.raster = GlRaster();
  for (int i = 0; i < vertex.registerCount(); ++i)
    draw.constants.insert(draw.constants.end(), constants_[vertex.registers()[i]], constants_[vertex.registers()[i]] + 4);
  draw.alphaRef = alphaRef_;
  std::memcpy(draw.factor, factor_, sizeof factor_);
  std::memcpy(draw.pixelAdjust, current_->pixelAdjust, sizeof draw.pixelAdjust);
  for (int unit = 0; unit < kCapturedUnits; ++unit) {
    draw.textures[unit] = textures_[unit] ? CapturedTextureIndex(*textures_[unit]) : -1;
    const SamplerState& sent = samplerSent_[unit];
    draw.samplers[unit] = CapturedSampler{sent.magFilter == Filter::Point ? GL_NEAREST : GL_LINEAR,
                                          MinFilterToGl(sent.minFilter, sent.mipFilter), AddressToGl(sent.addressU),
                                          AddressToGl(sent.addressV)};
  }
  for (int i = 0; i < vertex.attributeCount(); ++i) {
    const ProgramAttribute& read = vertex.attribute(i);
    CapturedAttribute attribute;  // buffer -1: the program reads nothing there
    for (const VertexElement& element : layout_->elements()) {
      if (element.usage != read.usage || element.usageIndex != read.usageIndex) continue;
      const Stream& stream = streams_[element.stream];
      AttribFormat format = AttribFormatOf(element.type);
      // ApplyAttributes has already refused any draw whose matched stream lacks a buffer.
      attribute = CapturedAttribute{CapturedBufferIndex(*stream.buffer), format.size, format.type,
                                    format.normalized, static_cast<GLsizei>(stream.stride),
                                    stream.offset + element.offset};
      break;
    }
    draw.attributes.push_back(attribute);
  }
  draw.mode = mode;
  draw.count = count;
  draw.first = first;
  // indexType 0 marks a draw without indices.
  if (indexType) {
    draw.indexBuffer = CapturedBufferIndex(*indices_);
    draw.indexType = indexType;
    draw.indexOffset = indexOffset;
  }
  capture.Add(std::move(draw));
}

}  // namespace gl
