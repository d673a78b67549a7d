#pragma once
// The drawing state of the GL core, in its own terms. Several enumerations keep the
// numbering of the Direct3D interfaces built on top, so that a facade maps a value
// with one range check.
#include <cstdint>

namespace gl {

enum class SurfaceFormat : std::uint8_t {
  Unknown,
  Bgra8,     // 32 bits, alpha
  Bgrx8,     // 32 bits, alpha unused (reads as 1)
  Rgb565,    // 16 bits
  Argb1555,  // 16 bits, one alpha bit
  Xrgb1555,  // 16 bits, alpha unused
  Argb4444,  // 16 bits, four alpha bits
  Xrgb4444,  // 16 bits, alpha unused
};
int BytesPerPixel(SurfaceFormat format);
bool HasAlpha(SurfaceFormat format);

enum class DepthFormat : std::uint8_t { None, Depth16, Depth24, Depth24Stencil8, Depth32 };

enum class CullMode : std::uint8_t { None = 1, Clockwise = 2, CounterClockwise = 3 };

enum class CompareFunc : std::uint8_t {
  Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always
};

enum class BlendFactor : std::uint8_t {
  Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha,
  DestColor, InvDestColor, SrcAlphaSat
};

enum class BlendOp : std::uint8_t { Add = 1, Subtract, RevSubtract, Min, Max };

// Texture stage operations.
enum class StageOp : std::uint8_t {
  Disable = 1, SelectArg1, SelectArg2, Modulate, Modulate2x, Modulate4x, Add, AddSigned,
  AddSigned2x, Subtract, AddSmooth, BlendDiffuseAlpha, BlendTextureAlpha, BlendFactorAlpha,
  BlendTextureAlphaPm, BlendCurrentAlpha
};
constexpr int kLastStageOp = static_cast<int>(StageOp::BlendCurrentAlpha);

// Texture stage arguments: a source in the low bits and two modifier bits.
namespace stage_arg {
constexpr std::uint8_t kDiffuse = 0, kCurrent = 1, kTexture = 2, kFactor = 3, kSpecular = 4;
constexpr std::uint8_t kSourceMask = 0x0F, kComplement = 0x10, kAlphaReplicate = 0x20;
}  // namespace stage_arg

enum class Filter : std::uint8_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
enum class AddressMode : std::uint8_t { Wrap = 1, Mirror, Clamp, Border, MirrorOnce };

enum class Primitive : std::uint8_t {
  PointList = 1, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan
};
// Vertices a draw of `count` primitives reads; 0 for an unknown primitive.
std::uint32_t VertexCountOf(Primitive primitive, std::uint32_t count);

enum class AttribType : std::uint8_t {
  Float1, Float2, Float3, Float4, Color, UByte4, Short2, Short4, UByte4N, Short2N, Short4N,
  UShort2N, UShort4N
};
constexpr int kLastAttribType = static_cast<int>(AttribType::UShort4N);

// Vertex input usages, numbered like shader bytecode declarations.
enum class AttribUsage : std::uint8_t {
  Position, BlendWeight, BlendIndices, Normal, PointSize, TexCoord, Tangent, Binormal,
  TessFactor, PositionT, Color, Fog, Depth, Sample
};

struct StageState {
  StageOp colorOp = StageOp::Disable;
  std::uint8_t colorArg1 = stage_arg::kTexture;
  std::uint8_t colorArg2 = stage_arg::kCurrent;
  StageOp alphaOp = StageOp::Disable;
  std::uint8_t alphaArg1 = stage_arg::kTexture;
  std::uint8_t alphaArg2 = stage_arg::kCurrent;
  bool operator==(const StageState&) const = default;
};

constexpr int kStageCount = 2;      // texture stages the pixel stage combines
constexpr int kSamplerCount = 8;    // texture units bound
constexpr int kMaxConstants = 256;  // vertex shader float registers
constexpr int kMaxStreams = 4;
constexpr int kMaxAttributes = 16;

// Everything the generated pixel program depends on.
struct PixelStageKey {
  StageState stage[kStageCount];
  bool alphaTest = false;
  CompareFunc alphaFunc = CompareFunc::Always;
  bool operator==(const PixelStageKey&) const = default;
};

struct SamplerState {
  Filter magFilter = Filter::Point;
  Filter minFilter = Filter::Point;
  Filter mipFilter = Filter::None;
  AddressMode addressU = AddressMode::Wrap;
  AddressMode addressV = AddressMode::Wrap;
  bool operator==(const SamplerState&) const = default;
};

struct BlendState {
  bool enable = false;
  BlendFactor src = BlendFactor::One;
  BlendFactor dest = BlendFactor::Zero;
  BlendOp op = BlendOp::Add;
  bool operator==(const BlendState&) const = default;
};

struct DepthState {
  bool test = false;
  bool write = true;
  CompareFunc func = CompareFunc::LessEqual;
  bool operator==(const DepthState&) const = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;  // top-left origin, y down
  bool operator==(const Rect&) const = default;
};

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;  // top-left origin, y down
  float minZ = 0.0f, maxZ = 1.0f;
  bool operator==(const Viewport&) const = default;
};

struct BackBufferDesc {
  int width = 0;
  int height = 0;
  SurfaceFormat format = SurfaceFormat::Bgrx8;
  DepthFormat depth = DepthFormat::None;
  int swapInterval = 1;
};

}  // namespace gl
